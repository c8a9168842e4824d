// The update check against a small HTTP server on the loopback interface:
// newer, same and older versions, a server that cannot be reached or answers
// with an error, unreadable files, a check already running, and the silent
// form that only reports its outcome.

#include "app/updatecheck.h"
#include "core/programsettings.h"

#include "loopbackhttpserver.h"
#include "scriptedui.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Owns everything one check needs; members are destroyed in reverse order, so the check goes
// before the scripted UI and the store it was built with, and the store before the directory
// holding its file.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<QSettings> store;
    ScriptedUi ui;
    std::unique_ptr<UpdateCheck> check;
    QList<QUrl> opened;

    explicit Fixture(const QString &address)
    {
        // The store is an INI file inside the temporary directory, so no test reads or writes
        // settings anywhere else.
        store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        // An empty address leaves the key unset, so the check falls back to its default address.
        if (!address.isEmpty())
            store->setValue(UpdateCheck::AddressKey, address);
        check = std::make_unique<UpdateCheck>(ui, *store, ProgramSettings::ProgramVersion);
        // Lets the http address of the loopback test server pass; without it such an address is
        // refused, as addressAllowed's rows show.
        check->allowLoopbackHttp = true;
        // Records each URL instead of opening a browser and reports success; the lambda captures
        // this, so a Fixture must stay where it was built.
        check->openUrl = [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
    }

    // Runs one check of the given form to its end; the outcome.
    UpdateCheck::Outcome run(UpdateCheck::Form form)
    {
        // The spy exists before start, so a finished signal sent from within start itself is still
        // caught and no wait is needed for it.
        QSignalSpy finished(check.get(), &UpdateCheck::finished);
        // A refused start ends the run at once and is reported as NotSecure, which the insecure
        // address test expects.
        if (!check->start(form))
            return UpdateCheck::Outcome::NotSecure;
        // Waits up to 15 seconds; qFatal aborts the whole run, since a function returning an
        // outcome cannot use QVERIFY.
        if (finished.isEmpty() && !finished.wait(15000))
            qFatal("the update check did not finish");
        // The first emission's first argument, read back as the outcome.
        return finished.first().first().value<UpdateCheck::Outcome>();
    }
};

} // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT
private slots:
    void compareVersions_data();
    void compareVersions();
    void parseVersionFile_data();
    void parseVersionFile();
    void addressAllowed_data();
    void addressAllowed();
    void defaultAddressIsWrittenToTheStore();
    void interactive_data();
    void interactive();
    void silentFormOnlyReports_data();
    void silentFormOnlyReports();
    void automaticCheckStillRunning();
    void secondCheckWhileOneRuns();
    void insecureAddressIsNotFetched();
    void tricklingServerIsGivenUp();
    void oversizedReplyIsCutShort_data();
    void oversizedReplyIsCutShort();
};

void TestUpdateCheck::compareVersions_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");
    QTest::newRow("same text") << "0.02.00"
                               << "0.02.00" << 0;
    QTest::newRow("leading zeros do not count") << "0.2"
                                                << "0.02.00" << 0;
    QTest::newRow("third number") << "0.02.01"
                                  << "0.02.00" << 1;
    QTest::newRow("by number, not by text") << "0.10.00"
                                            << "0.09.99" << 1;
    QTest::newRow("older") << "0.01.99"
                           << "0.02.00" << -1;
    // The first number decides alone: 1 beats 0 before the 99s are looked at.
    QTest::newRow("major") << "1"
                           << "0.99.99" << 1;
    QTest::newRow("missing numbers are zero") << "0.02"
                                              << "0.02.00.01" << -1;
}

void TestUpdateCheck::compareVersions()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    QCOMPARE(UpdateCheck::compareVersions(a, b), expected);
    // Each row is also checked with the arguments swapped, which must give the negated result.
    QCOMPARE(UpdateCheck::compareVersions(b, a), -expected);
}

// The rows set the file's rules: key=value lines ended by LF or CRLF, comment lines with ';' or
// '#' and a section header skipped, keys in any case with blanks trimmed, unknown keys ignored;
// exactly one VERSION with nothing after its numbers; DOWNLOAD only as an https page, else the
// home page.
void TestUpdateCheck::parseVersionFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("page");
    const QString home = UpdateCheck::HomePage;
    QTest::newRow("full") << QByteArray("; newest release\r\n[KDORVEX]\r\nVERSION=0.02.01\r\n"
                                        "DOWNLOAD=https://www.vantrel.com/kd/orvex/\r\n")
                          << true << "0.02.01"
                          << "https://www.vantrel.com/kd/orvex/";
    QTest::newRow("version only, blanks and small letters")
        << QByteArray("  version = 0.03.00 \n\n# no page yet\n") << true << "0.03.00" << home;
    QTest::newRow("later keys are skipped") << QByteArray("VERSION=1.0\nNOTES=faster scans\n") << true << "1.0" << home;
    QTest::newRow("no version") << QByteArray("DOWNLOAD=https://www.vantrel.com/\n") << false << ""
                                << "";
    QTest::newRow("not a version") << QByteArray("VERSION=0.02.01beta\n") << false << ""
                                   << "";
    QTest::newRow("two versions") << QByteArray("VERSION=0.02.01\nVERSION=0.02.02\n") << false << ""
                                  << "";
    QTest::newRow("plain page") << QByteArray("VERSION=0.02.01\nDOWNLOAD=http://www.vantrel.com/\n") << false << ""
                                << "";
    QTest::newRow("program, not a page") << QByteArray("VERSION=0.02.01\nDOWNLOAD=file:///tmp/setup.sh\n") << false
                                         << ""
                                         << "";
    QTest::newRow("a web page instead") << QByteArray("<html><body>Not here</body></html>\n") << false << ""
                                        << "";
    // The length 18 keeps the NUL and the 0x01 byte after the 16-byte version line; these bytes
    // make the file unreadable even after a good version line.
    QTest::newRow("binary") << QByteArray("VERSION=0.02.01\n\0\x01", 18) << false << ""
                            << "";
    // Sixteen bytes beyond MaxFileSize are refused even though the version line alone would be
    // readable.
    QTest::newRow("too large") << (QByteArray("VERSION=0.02.01\n") + QByteArray(UpdateCheck::MaxFileSize, ';')) << false
                               << ""
                               << "";
}

void TestUpdateCheck::parseVersionFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, readable);
    QFETCH(QString, version);
    QFETCH(QString, page);
    const auto info = UpdateCheck::parseVersionFile(content);
    // An unreadable file gives an empty optional; its version and page columns are then not
    // compared.
    QCOMPARE(info.has_value(), readable);
    if (readable) {
        QCOMPARE(info->version, version);
        QCOMPARE(info->downloadPage, QUrl(page));
    }
}

// Only https passes on its own; http passes only to the loopback address and only with
// allowLoopbackHttp set; a file address is refused even with it set, and an empty address is
// refused.
void TestUpdateCheck::addressAllowed_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("loopbackHttp");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << "https://www.vantrel.com/kd/KDCTRL.inf" << false << true;
    QTest::newRow("http") << "http://www.vantrel.com/kd/KDCTRL.inf" << false << false;
    QTest::newRow("http elsewhere, even in tests") << "http://www.vantrel.com/kd/KDCTRL.inf" << true << false;
    QTest::newRow("loopback http, program") << "http://127.0.0.1:8080/KDCTRL.inf" << false << false;
    QTest::newRow("loopback http, test") << "http://127.0.0.1:8080/KDCTRL.inf" << true << true;
    QTest::newRow("file") << "file:///tmp/KDCTRL.inf" << true << false;
    QTest::newRow("no address") << "" << false << false;
}

void TestUpdateCheck::addressAllowed()
{
    QFETCH(QString, address);
    QFETCH(bool, loopbackHttp);
    QFETCH(bool, allowed);
    Fixture f(QString{});
    f.check->allowLoopbackHttp = loopbackHttp;
    QCOMPARE(f.check->addressAllowed(QUrl(address)), allowed);
}

void TestUpdateCheck::defaultAddressIsWrittenToTheStore()
{
    Fixture f(QString{});
    // With no key in the store, address() gives the default and also writes it under
    // SETUP/UPDATE/ADDRESS.
    QCOMPARE(f.check->address(), QUrl(UpdateCheck::DefaultAddress));
    QCOMPARE(f.store->value(QStringLiteral("SETUP/UPDATE/ADDRESS")).toString(), UpdateCheck::DefaultAddress);
    QVERIFY(UpdateCheck::DefaultAddress.startsWith(QLatin1String("https://")));

    // address() reads the store on each call: a value set after the check was built is used at
    // once.
    f.store->setValue(UpdateCheck::AddressKey, QStringLiteral("https://mirror.example.org/kd/KDCTRL.inf"));
    QCOMPARE(f.check->address(), QUrl(QStringLiteral("https://mirror.example.org/kd/KDCTRL.inf")));
}

// Each row scripts the server's status and body, or a closed address when not reachable, the
// button answered to the one message, and the expected outcome, message kind, text and opened
// page; %1 in the text stands for the address.
void TestUpdateCheck::interactive_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<Ui::Button>("answer");
    QTest::addColumn<UpdateCheck::Outcome>("outcome");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("opened");

    // Lines in the message text are separated by a carriage return, not a newline.
    const QString newer = QStringLiteral(
        "A newer version of this program is available: version 0.02.01.\rYou are using version 0.02.00.\r\r"
        "Open the download page in your web browser?");
    const QByteArray newerFile("VERSION=0.02.01\nDOWNLOAD=https://www.vantrel.com/kd/orvex/download.html\n");
    QTest::newRow("newer, download page opened")
        << 200 << newerFile << true << Ui::Yes << UpdateCheck::Outcome::Newer << int(Ui::Confirmation) << newer
        << "https://www.vantrel.com/kd/orvex/download.html";
    QTest::newRow("newer, not now") << 200 << newerFile << true << Ui::No << UpdateCheck::Outcome::Newer
                                    << int(Ui::Confirmation) << newer << "";
    const QString current =
        QStringLiteral("A newer version was not found. You are using the most recent version of this program.");
    // Only a strictly newer version offers the download; the same and an older version both end as
    // Current with plain information.
    QTest::newRow("same version") << 200 << QByteArray("VERSION=0.02.00\n") << true << Ui::Ok
                                  << UpdateCheck::Outcome::Current << int(Ui::Information) << current << "";
    QTest::newRow("older version") << 200 << QByteArray("VERSION=0.01.07\n") << true << Ui::Ok
                                   << UpdateCheck::Outcome::Current << int(Ui::Information) << current << "";
    QTest::newRow("malformed file") << 200 << QByteArray("<html>moved</html>") << true << Ui::Ok
                                    << UpdateCheck::Outcome::Malformed << int(Ui::Warning)
                                    << "The update information at %1 is not readable. No update can be offered now."
                                    << "";
    // A body of over 200000 bytes is Malformed like an unreadable one, not Unreachable.
    QTest::newRow("file far too large") << 200 << (QByteArray("VERSION=0.09.00\n") + QByteArray(200000, '#')) << true
                                        << Ui::Ok << UpdateCheck::Outcome::Malformed << int(Ui::Warning)
                                        << "The update information at %1 is not readable. No update can be offered now."
                                        << "";
    // A 404 counts as Unreachable although the server answered.
    QTest::newRow("not on the server") << 404 << QByteArray("gone") << true << Ui::Ok
                                       << UpdateCheck::Outcome::Unreachable << int(Ui::Warning)
                                       << "The update information could not be fetched from %1."
                                       << "";
    QTest::newRow("server unreachable") << 200 << QByteArray() << false << Ui::Ok << UpdateCheck::Outcome::Unreachable
                                        << int(Ui::Warning) << "The update information could not be fetched from %1."
                                        << "";
}

void TestUpdateCheck::interactive()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, reachable);
    QFETCH(Ui::Button, answer);
    QFETCH(UpdateCheck::Outcome, outcome);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, opened);

    LoopbackHttpServer server;
    server.status = status;
    server.body = body;
    const QString address = reachable ? server.url() : LoopbackHttpServer::closedAddress();
    Fixture f(address);
    // One scripted answer for the single message each row expects.
    f.ui.answers = {answer};

    QCOMPARE(f.run(UpdateCheck::Form::Interactive), outcome);
    // A reachable server gets exactly one request, a plain GET for /kd/KDCTRL.inf; a closed
    // address gets none.
    QCOMPARE(server.requestLines.size(), reachable ? 1 : 0);
    if (reachable)
        QCOMPARE(server.requestLines.first(), QByteArray("GET /kd/KDCTRL.inf HTTP/1.1"));
    QCOMPARE(f.ui.messages.size(), 1);
    QCOMPARE(int(f.ui.messages.first().kind), kind);
    const QString shown = f.ui.messages.first().text;
    const QString expected = text.contains(QLatin1String("%1")) ? text.arg(address) : text;
    // Unreachable messages go on after a carriage return with the reason and advice, as the
    // trickling test shows, so only their first line is compared whole.
    if (outcome == UpdateCheck::Outcome::Unreachable)
        QVERIFY2(shown.startsWith(expected + QLatin1Char('\r')), qPrintable(shown));
    else
        QCOMPARE(shown, expected);
    QCOMPARE(f.opened, opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)});
    QVERIFY(!f.check->running());
}

void TestUpdateCheck::silentFormOnlyReports_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<UpdateCheck::Outcome>("outcome");
    QTest::newRow("newer") << 200 << QByteArray("VERSION=0.02.10\n") << UpdateCheck::Outcome::Newer;
    // "0.2.0" equals "0.02.00" number by number, so it is Current.
    QTest::newRow("same") << 200 << QByteArray("VERSION=0.2.0\n") << UpdateCheck::Outcome::Current;
    QTest::newRow("malformed") << 200 << QByteArray("VERSION=\n") << UpdateCheck::Outcome::Malformed;
    QTest::newRow("missing") << 404 << QByteArray() << UpdateCheck::Outcome::Unreachable;
}

void TestUpdateCheck::silentFormOnlyReports()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(UpdateCheck::Outcome, outcome);
    LoopbackHttpServer server;
    server.status = status;
    server.body = body;
    Fixture f(server.url());
    QCOMPARE(f.run(UpdateCheck::Form::Silent), outcome);
    QVERIFY(f.ui.messages.isEmpty());
    QVERIFY(f.opened.isEmpty());
}

// announceAutomatic marks an automatic check as due and runAutomatic starts it silently; while one
// is due or running, checkForUpdates only shows a note and sends nothing.
void TestUpdateCheck::automaticCheckStillRunning()
{
    LoopbackHttpServer server;
    server.body = "VERSION=0.02.00\n";
    // hold keeps the server from answering until release(), so the check stays running for as long
    // as the test needs.
    server.hold = true;
    Fixture f(server.url());
    QSignalSpy finished(f.check.get(), &UpdateCheck::finished);

    // Announced at start-up, before the delay is over: no request yet.
    f.check->announceAutomatic();
    f.check->checkForUpdates();
    QCOMPARE(f.ui.messages.size(), 1);
    QCOMPARE(f.ui.messages.first().text, QStringLiteral("Automatic Update is currently running."));
    QCOMPARE(int(f.ui.messages.first().kind), int(Ui::Information));

    // Running: the user's check starts no second request.
    f.check->runAutomatic();
    // QTRY_COMPARE spins the event loop until the request has reached the server, so the check is
    // known to be running.
    QTRY_COMPARE(server.requestLines.size(), 1);
    f.check->checkForUpdates();
    QCOMPARE(f.ui.messages.size(), 2);
    QCOMPARE(f.ui.messages.last().text, QStringLiteral("Automatic Update is currently running."));

    server.release();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().value<UpdateCheck::Outcome>(), UpdateCheck::Outcome::Current);
    QCOMPARE(f.ui.messages.size(), 2); // the silent form reported nothing
    QCOMPARE(server.requestLines.size(), 1);

    // Once it is over, "Check for updates" asks the server itself.
    f.check->checkForUpdates();
    QVERIFY(finished.wait(10000));
    QCOMPARE(server.requestLines.size(), 2);
    QCOMPARE(f.ui.messages.last().text,
             QStringLiteral("A newer version was not found. You are using the most recent version of this program."));
}

// Unlike an automatic check, a running user check makes a second checkForUpdates show nothing: one
// request, one finished signal and one message in all.
void TestUpdateCheck::secondCheckWhileOneRuns()
{
    LoopbackHttpServer server;
    server.body = "VERSION=0.02.00\n";
    server.hold = true;
    Fixture f(server.url());
    QSignalSpy finished(f.check.get(), &UpdateCheck::finished);
    f.check->checkForUpdates();
    QTRY_COMPARE(server.requestLines.size(), 1);
    QVERIFY(f.check->running());
    QVERIFY(!f.check->start(UpdateCheck::Form::Interactive));
    f.check->checkForUpdates();
    server.release();
    QVERIFY(finished.wait(10000));
    // A short extra wait gives a stray second finished signal time to arrive before the count.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(server.requestLines.size(), 1);
    QCOMPARE(f.ui.messages.size(), 1);
}

void TestUpdateCheck::insecureAddressIsNotFetched()
{
    LoopbackHttpServer server;
    server.body = "VERSION=9.0\n";
    Fixture f(server.url());
    f.check->allowLoopbackHttp = false; // as in the program
    QCOMPARE(f.run(UpdateCheck::Form::Interactive), UpdateCheck::Outcome::NotSecure);
    // The refusal comes before any connection: the server never sees a request, and the message
    // names the address.
    QCOMPARE(server.requestLines.size(), 0);
    QCOMPARE(f.ui.messages.size(), 1);
    QCOMPARE(
        f.ui.messages.first().text,
        QStringLiteral("The update address %1 is not a secure (https) address. No check was made.").arg(server.url()));
}

// A server that sends a byte now and then never lets the transfer time-out
// strike; the check's own time limit ends it.
void TestUpdateCheck::tricklingServerIsGivenUp()
{
    LoopbackHttpServer server;
    server.body = "VERSION=0.02.01\n";
    // A byte every 250 ms against a 1000 ms limit; the message gives the limit in whole seconds,
    // "1 seconds" here.
    server.trickleMs = 250;
    Fixture f(server.url());
    f.check->overallTimeoutMs = 1000;
    QCOMPARE(f.run(UpdateCheck::Form::Interactive), UpdateCheck::Outcome::Unreachable);
    QCOMPARE(f.ui.messages.size(), 1);
    QCOMPARE(f.ui.messages.first().kind, Ui::Warning);
    QCOMPARE(f.ui.messages.first().text,
             QStringLiteral("The update information could not be fetched from %1.\r"
                            "The server did not send it within 1 seconds.\r\r"
                            "Check the internet connection; a firewall must let this program reach the update server.")
                 .arg(server.url()));
    // A failed check leaves no version information behind.
    QVERIFY(!f.check->lastInfo());
    QVERIFY(!f.check->running());
}

void TestUpdateCheck::oversizedReplyIsCutShort_data()
{
    QTest::addColumn<bool>("announced");
    QTest::newRow("length not announced") << false;
    QTest::newRow("length announced") << true;
}

// A reply of 100 MB is given up at its first bytes beyond the version file's
// size, not after it arrived whole: the server gets to send only a small part.
void TestUpdateCheck::oversizedReplyIsCutShort()
{
    QFETCH(bool, announced);
    LoopbackHttpServer server;
    // 100 MiB offered, with or without its length announced depending on the row; both must end
    // Malformed.
    server.streamBytes = qint64(100) * 1024 * 1024;
    server.announceLength = announced;
    Fixture f(server.url());
    QCOMPARE(f.run(UpdateCheck::Form::Interactive), UpdateCheck::Outcome::Malformed);
    QCOMPARE(f.ui.messages.size(), 1);
    QCOMPARE(f.ui.messages.first().text,
             QStringLiteral("The update information at %1 is not readable. No update can be offered now.")
                 .arg(server.url()));
    // Less than a tenth of the stream, 10485760 bytes, may have left the server; the count sent is
    // shown on failure.
    QVERIFY2(server.bodyBytesSent < server.streamBytes / 10, qPrintable(QString::number(server.bodyBytesSent)));
}

// A core application's event loop is enough for the signal waits and the loopback connections.
QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
