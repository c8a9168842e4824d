// The e-mail hand-off: the argument list given to xdg-email, and the whole
// path from a report to the mail program, with a stand-in xdg-email on the
// PATH that records its arguments (never a real mail client).

#include "reportfixture.h"

#include "platform/mailhandoff.h"
#include "platform/runtimefolder.h"
#include "report/reportmailer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Registering MailFields as a metatype lets QTest::addColumn, QTest::newRow and QFETCH carry it
// inside a QVariant; without it the data-driven tests would not compile.
Q_DECLARE_METATYPE(MailFields)

namespace {

// Writes each argument followed by a NUL into $KD_MAIL_LOG; exits with $KD_MAIL_EXIT.
const char *const StandIn = "#!/bin/sh\n"
                            ": > \"$KD_MAIL_LOG\"\n"
                            "for a in \"$@\"; do printf '%s\\000' \"$a\" >> \"$KD_MAIL_LOG\"; done\n"
                            "if [ -n \"$KD_MAIL_COMPLAINT\" ]; then echo \"$KD_MAIL_COMPLAINT\" >&2; fi\n"
                            "exit ${KD_MAIL_EXIT:-0}\n";

} // namespace

// Each test runs the real MailHandoff and ReportMailer against an xdg-email script that
// initTestCase puts first on PATH. The tests then compare the arguments that script logged with
// the expected list.
class TestReportMail : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests. It sets PATH, KD_MAIL_LOG and KD_RUNTIME_DIR, which every later
    // test depends on.
    void initTestCase();
    // Runs before every test. It clears the exit code and stderr text that handoffOutcomes sets,
    // so they cannot leak into later tests. It also deletes the log, so a test that expects no
    // launch can check that the file is absent.
    void init();
    void arguments_data();
    void arguments();
    void handoffRunsTheMailProgramWithTheArguments();
    void handoffOutcomes_data();
    void handoffOutcomes();
    void missingMailProgramIsReported();
    void mailerAttachesThePdfFromThePrivateFolder();
    void mailerWithEmptyRecipientStillHandsOver();
    void mailerSaysClearlyWhenNoMailClientExists();
    void mailerWithoutPrivateFolderSaysSo();

private:
    // Reads back the NUL-separated arguments the script recorded for the latest run.
    QStringList loggedArguments() const;

    // Holds the xdg-email script and its argument log.
    QTemporaryDir m_bin;
    // Base of KD_RUNTIME_DIR, so the private folder and any PDFs written there disappear with the
    // test.
    QTemporaryDir m_runtime;
    QString m_log;
};

void TestReportMail::initTestCase()
{
    QVERIFY(m_bin.isValid());
    QVERIFY(m_runtime.isValid());
    QFile script(m_bin.filePath(QStringLiteral("xdg-email")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(StandIn);
    script.close();
    // The owner execute bit is needed for the process to start the script directly. Without it,
    // launching fails, much like the missing-program case.
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Prepending with the Unix ':' separator makes a bare "xdg-email" resolve to the script before
    // any installed mail helper.
    qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + qgetenv("PATH"));
    m_log = m_bin.filePath(QStringLiteral("arguments.log"));
    qputenv("KD_MAIL_LOG", QFile::encodeName(m_log));
    qputenv("KD_RUNTIME_DIR", QFile::encodeName(m_runtime.filePath(QStringLiteral("kdorvex"))));
}

void TestReportMail::init()
{
    qunsetenv("KD_MAIL_EXIT");
    qunsetenv("KD_MAIL_COMPLAINT");
    QFile::remove(m_log);
}

QStringList TestReportMail::loggedArguments() const
{
    QFile f(m_log);
    // A missing log returns a marker instead of an empty list. Every expected list starts with
    // "--utf8", so the comparison then fails visibly.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no log>")};
    // Every argument ends with a NUL, so splitting leaves one empty trailing element. For example,
    // "a\0b\0" splits to ["a","b",""], and the next step trims it to ["a","b"].
    QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0));
    if (!args.isEmpty() && args.last().isEmpty())
        args.removeLast();
    return args;
}

void TestReportMail::arguments_data()
{
    QTest::addColumn<MailFields>("fields");
    QTest::addColumn<QStringList>("expected");
    // The expected order is --utf8, then subject, body and attachment as options, and the address
    // last as a bare argument.
    QTest::newRow("all fields") << MailFields{{"to", "service@example.com"},
                                              {"subject", "Drive settings"},
                                              {"body", "Hello,\nthe settings.\n"},
                                              {"attachment0", "/tmp/x/KD PROJECT Parameters.pdf"}}
                                << QStringList{"--utf8",
                                               "--subject",
                                               "Drive settings",
                                               "--body",
                                               "Hello,\nthe settings.\n",
                                               "--attach",
                                               "/tmp/x/KD PROJECT Parameters.pdf",
                                               "service@example.com"};
    // xdg-email refuses options with empty values, so empty fields are left out.
    QTest::newRow("empty to, subject and body")
        << MailFields{{"to", ""}, {"subject", ""}, {"body", ""}, {"attachment0", "/tmp/a.pdf"}}
        << QStringList{"--utf8", "--attach", "/tmp/a.pdf"};
    // A semicolon-separated "to" field is expected to become two separate bare address arguments.
    QTest::newRow("two recipients") << MailFields{{"to", "a@example.com; b@example.com"}, {"subject", "S"}}
                                    << QStringList{"--utf8", "--subject", "S", "a@example.com", "b@example.com"};
    // A recipient that is not an e-mail address is expected to be passed with --to rather than as
    // a bare argument.
    QTest::newRow("name without address") << MailFields{{"to", "Service desk"}, {"attachment0", "/tmp/a.pdf"}}
                                          << QStringList{"--utf8", "--to", "Service desk", "--attach", "/tmp/a.pdf"};
    // The script records "$@" as it arrives, so any shell expansion of these characters would
    // change the logged subject.
    QTest::newRow("shell characters stay literal") << MailFields{{"subject", "$(rm -rf ~); `x` 'q' \"d\""}}
                                                   << QStringList{"--utf8", "--subject", "$(rm -rf ~); `x` 'q' \"d\""};
    // Non-ASCII text has to survive the process boundary. loggedArguments decodes the log as UTF-8
    // to match.
    QTest::newRow("non-ASCII") << MailFields{{"to", "jörg@example.de"}, {"subject", "Grüße µ"}}
                               << QStringList{"--utf8", "--subject", "Grüße µ", "jörg@example.de"};
}

void TestReportMail::arguments()
{
    QFETCH(MailFields, fields);
    QFETCH(QStringList, expected);
    QCOMPARE(MailHandoff::arguments(fields), expected);
}

void TestReportMail::handoffRunsTheMailProgramWithTheArguments()
{
    MailHandoff handoff;
    // The default program is the bare name, which is resolved through the PATH set in
    // initTestCase.
    QCOMPARE(handoff.program(), QStringLiteral("xdg-email"));
    QSignalSpy done(&handoff, &MailHandoff::finished);
    const MailFields fields{{"to", "service@example.com"}, {"subject", "Grüße; $HOME"}, {"body", "Line 1\nLine 2"}};
    QVERIFY(handoff.open(fields));
    QVERIFY(handoff.isRunning());
    // While the first process runs, a second open() is refused and returns false.
    QVERIFY(!handoff.open(fields)); // one hand-off at a time
    QVERIFY(done.wait(20000));
    QCOMPARE(done.first().at(0).value<MailOutcome>(), MailOutcome::Opened);
    QVERIFY(!handoff.isRunning());
    // Matching the log against arguments(fields) shows the process received exactly that list,
    // with no extra quoting.
    QCOMPARE(loggedArguments(), MailHandoff::arguments(fields));
}

void TestReportMail::handoffOutcomes_data()
{
    // The exit code is kept as bytes because it goes straight into qputenv.
    QTest::addColumn<QByteArray>("exitCode");
    QTest::addColumn<MailOutcome>("outcome");
    QTest::newRow("opened") << QByteArray("0") << MailOutcome::Opened;
    // Exit code 3 is the only one expected to map to NoMailProgram. Every other non-zero code in
    // these rows maps to Failed.
    QTest::newRow("no mail client") << QByteArray("3") << MailOutcome::NoMailProgram;
    QTest::newRow("syntax") << QByteArray("1") << MailOutcome::Failed;
    QTest::newRow("attachment missing") << QByteArray("2") << MailOutcome::Failed;
    QTest::newRow("client failed") << QByteArray("4") << MailOutcome::Failed;
}

void TestReportMail::handoffOutcomes()
{
    QFETCH(QByteArray, exitCode);
    QFETCH(MailOutcome, outcome);
    qputenv("KD_MAIL_EXIT", exitCode);
    qputenv("KD_MAIL_COMPLAINT", "xdg-email: no method available");
    MailHandoff handoff;
    QSignalSpy done(&handoff, &MailHandoff::finished);
    QVERIFY(handoff.open({{"to", "a@example.com"}}));
    QVERIFY(done.wait(20000));
    QCOMPARE(done.first().at(0).value<MailOutcome>(), outcome);
    QCOMPARE(done.first().at(1).toString(),
             outcome == MailOutcome::Opened ? QString() : QStringLiteral("xdg-email: no method available"));
}

void TestReportMail::missingMailProgramIsReported()
{
    // Pointing the handoff at a file that does not exist makes the process fail to start.
    MailHandoff handoff(m_bin.filePath(QStringLiteral("no-such-mail-program")), nullptr);
    QSignalSpy done(&handoff, &MailHandoff::finished);
    QVERIFY(handoff.open({{"to", "a@example.com"}}));
    // finished may already have been emitted inside open(), so the count is checked before
    // waiting.
    QVERIFY(done.count() == 1 || done.wait(20000));
    // A program that cannot start is reported the same way as exit code 3.
    QCOMPARE(done.first().at(0).value<MailOutcome>(), MailOutcome::NoMailProgram);
    QVERIFY(!handoff.isRunning());
}

void TestReportMail::mailerAttachesThePdfFromThePrivateFolder()
{
    const QString folder = privateRuntimeFolder();
    QVERIFY(!folder.isEmpty());
    QVERIFY(folder.startsWith(m_runtime.path()));
    MailHandoff handoff;
    ReportMailer mailer(handoff, folder);
    QSignalSpy status(&mailer, &ReportMailer::statusChanged);
    QSignalSpy finished(&mailer, &ReportMailer::finished);
    QSignalSpy failed(&mailer, &ReportMailer::failed);
    // Builds the report for the fixed title used below; its PDF should land in the private folder.
    const ReportModel report = ReportFixture::parameterReport(2, 5);
    QVERIFY(mailer.send(report, QStringLiteral("KD PROJECT Parameters"), QStringLiteral("service@example.com"),
                        QStringLiteral("Parameters of line 3"),
                        QStringLiteral("Please find the parameters attached.")));
    QVERIFY(mailer.isBusy());
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(failed.count(), 0);
    // Exactly two status messages are expected: the opening notice, then "-" once the handoff
    // finishes.
    QCOMPARE(status.count(), 2);
    QCOMPARE(status.at(0).at(0).toString(), QStringLiteral("Opening email program..."));
    QCOMPARE(status.at(1).at(0).toString(), QStringLiteral("-"));

    // The attachment file name is the title plus ".pdf", placed inside the private folder.
    const QString attachment = folder + QStringLiteral("/KD PROJECT Parameters.pdf");
    QCOMPARE(mailer.attachmentPath(QStringLiteral("KD PROJECT Parameters")), attachment);
    QFile pdf(attachment);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // Checking the "%PDF-" header confirms a real PDF was written, not just an empty file.
    QVERIFY(pdf.read(5) == "%PDF-");
    QCOMPARE(loggedArguments(),
             (QStringList{"--utf8", "--subject", "Parameters of line 3", "--body",
                          "Please find the parameters attached.", "--attach", attachment, "service@example.com"}));
}

void TestReportMail::mailerWithEmptyRecipientStillHandsOver()
{
    MailHandoff handoff;
    ReportMailer mailer(handoff, privateRuntimeFolder());
    QSignalSpy finished(&mailer, &ReportMailer::finished);
    // With recipient, subject and body all empty, send() still succeeds and hands over only the
    // attachment.
    QVERIFY(mailer.send(ReportFixture::formReport(), QStringLiteral("KD PROJECT Monitor"), QString(), QString(),
                        QString()));
    QVERIFY(finished.wait(20000));
    QCOMPARE(loggedArguments(),
             (QStringList{"--utf8", "--attach", mailer.attachmentPath(QStringLiteral("KD PROJECT Monitor"))}));
}

void TestReportMail::mailerSaysClearlyWhenNoMailClientExists()
{
    // Exit code 3 makes the handoff report NoMailProgram. The mailer turns that into a failed
    // message naming the saved path.
    qputenv("KD_MAIL_EXIT", "3");
    MailHandoff handoff;
    ReportMailer mailer(handoff, privateRuntimeFolder());
    QSignalSpy status(&mailer, &ReportMailer::statusChanged);
    QSignalSpy failed(&mailer, &ReportMailer::failed);
    QSignalSpy finished(&mailer, &ReportMailer::finished);
    QVERIFY(mailer.send(ReportFixture::formReport(), QStringLiteral("KD PROJECT Status"),
                        QStringLiteral("a@example.com"), QStringLiteral("Status"), QString()));
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().at(0).toBool(), false);
    QCOMPARE(failed.count(), 1);
    const QString path = mailer.attachmentPath(QStringLiteral("KD PROJECT Status"));
    QCOMPARE(failed.first().at(0).toString(),
             QStringLiteral("No e-mail program was found on this computer. The report was saved as \"%1\"; "
                            "attach it to a message by hand.")
                 .arg(path));
    // The PDF is expected to stay on disk after the failure, so the user can attach it by hand.
    QVERIFY(QFile::exists(path));
    // Even after a failure, the last status message resets to "-".
    QCOMPARE(status.last().at(0).toString(), QStringLiteral("-"));
}

void TestReportMail::mailerWithoutPrivateFolderSaysSo()
{
    MailHandoff handoff;
    // An empty folder makes send() fail synchronously. failed is already emitted by the time
    // send() returns, so no wait is needed.
    ReportMailer mailer(handoff, QString());
    QSignalSpy failed(&mailer, &ReportMailer::failed);
    QSignalSpy status(&mailer, &ReportMailer::statusChanged);
    QVERIFY(
        !mailer.send(ReportFixture::formReport(), QStringLiteral("KD PROJECT Trend"), QString(), QString(), QString()));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().at(0).toString(),
             QStringLiteral("No private temporary folder is available for the e-mail attachment."));
    // No status message and no process are expected, and init's removal of the log proves the
    // script never ran.
    QCOMPARE(status.count(), 0);
    QVERIFY(!handoff.isRunning());
    QVERIFY(!QFile::exists(m_log));
}

// QTEST_MAIN supplies main(). The .moc include is required because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestReportMail)
#include "tst_reportmail.moc"
