// Files that cannot be read and saves that cannot be finished, across every
// reader and writer of the program's files: a missing file, a directory, a
// FIFO, a device, a file without permission and a file larger than its
// format allows are refused at once with the path and the reason; a save
// that runs out of room says so in the system's words and leaves the file
// that was there; kdctl never waits on a FIFO.

#include "files/flashfile.h"
#include "files/projectinfo.h"
#include "files/settingsfile.h"
#include "files/tableactivation.h"
#include "monitor/monitorfile.h"
#include "params/parameterdatabase.h"
#include "platform/filesave.h"
#include "platform/userfile.h"
#include "trend/trendfile.h"

#include "kdctlrun.h"
#include "scriptedui.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class Reader { Settings, Flash, Trend, Monitor };

const QString FileError = QStringLiteral("FILE ERROR!");
const QString TrendFileError = QStringLiteral("TREND RECORDER DATA FILE ERROR!");

// What the reader said about the file, and whether it read it.
QStringList readWith(Reader reader, const QString &path, bool *read = nullptr)
{
    ScriptedUi ui;
    ParameterDatabase db;
    ProjectInfo project;
    bool ok = false;
    switch (reader) {
    case Reader::Settings: ok = readSettingsFile(path, false, db, project, ui); break;
    case Reader::Flash: ok = FlashFileLoader(db, ui).loadFlashFile(path, false); break;
    case Reader::Trend: {
        TrendFileData data;
        ok = TrendFileReader(ui).readTrendFile(path, &data);
        break;
    }
    case Reader::Monitor: {
        MonitorFileContent content;
        ok = MonitorFileReader(MonitorFileReader::reportTo(ui)).read(path, &content);
        break;
    }
    }
    if (read)
        *read = ok;
    QStringList texts;
    for (const ScriptedUi::Message &m : ui.messages)
        texts << m.text;
    return texts;
}

// A trend file of the given number of data lines, as the recorder writes it.
bool writeTrendFile(const QString &path, int dataLines)
{
    TrendFileHeader header;
    header.catalogueCode = QStringLiteral("N4007P5");
    header.signalIndexes[0] = 1;
    TrendFileWriter writer;
    if (!writer.writeHeader(path, header, QStringLiteral("12/13/26")))
        return false;
    const TrendValues values{1.5, 2, 3, 4, 5, 6};
    TrendFileScaling scaling;
    const int written = qMin(dataLines, TrendFileWriter::MaxDataLines);
    for (int i = 0; i < written; ++i)
        if (writer.writeLine(values, QTime(12, 0).addMSecs(i), scaling) != TrendFileWriter::LineResult::Written)
            return false;
    if (!writer.close())
        return false;
    QFile more(path);
    if (!more.open(QIODevice::Append))
        return false;
    for (int i = written; i < dataLines; ++i)
        more.write(TrendFileWriter::dataLine(values, QTime(13, 0)) + "\r\n");
    return more.error() == QFileDevice::NoError;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// Runs work in a child process and hands back the text it returned; the
// child is how a test gets a file-size limit, another user or a mount of its
// own without touching the test process. "skip:" starts a text the child
// could not set itself up for.
QString inChild(const std::function<QString()> &setUp, const std::function<QString()> &work)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return QStringLiteral("(no pipe)");
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        QString text = setUp();
        if (text.isEmpty())
            text = work();
        const QByteArray bytes = text.toUtf8();
        const bool sent = ::write(pipeEnds[1], bytes.constData(), size_t(bytes.size())) == bytes.size();
        _exit(sent ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    QByteArray got;
    char chunk[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        got.append(chunk, qsizetype(n));
    ::close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("(the child failed: status %1)").arg(status);
    return QString::fromUtf8(got);
}

// A limit on the size of any file written, as a full disk is met by a writer.
QString limitFileSize()
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 100;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? QString() : QStringLiteral("skip: no file size limit");
}

// A full disk for real: a small memory file system of the child's own, in a
// mount namespace nobody else sees, filled up to its last byte.
QString fillPrivateDisk(const QString &folder)
{
    const int flags = geteuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
    if (unshare(flags) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("kdtest", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
        return QStringLiteral("skip: this system lets no test mount a file system of its own");
    if (!writeBytes(folder + QStringLiteral("/old"), "the file saved yesterday\r\n"))
        return QStringLiteral("(no old file)");
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("(no filler)");
    const QByteArray block(512, 'x');
    while (filler.write(block) == block.size()) {
    }
    return QString();
}

} // namespace

class TestFileAccess : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_fifo;
    QString m_folder;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_fifo = m_dir.filePath(QStringLiteral("pipe.KDS"));
        QCOMPARE(mkfifo(QFile::encodeName(m_fifo).constData(), 0600), 0);
        m_folder = m_dir.filePath(QStringLiteral("folder.KDS"));
        QVERIFY(QDir().mkpath(m_folder));
    }

    // Every reader refuses at once what is no regular file: none of them
    // opens the FIFO, which would wait for a writer for ever.
    void refusedAtOnce_data()
    {
        QTest::addColumn<int>("reader");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        const struct {
            const char *name;
            Reader reader;
            QString headline;
        } readers[] = {{"settings", Reader::Settings, FileError},
                       {"flash", Reader::Flash, FileError},
                       {"trend", Reader::Trend, TrendFileError},
                       {"monitor", Reader::Monitor, FileError}};
        const QString absent = m_dir.filePath(QStringLiteral("absent.KDS"));
        const struct {
            const char *name;
            QString path;
            QString reason;
        } cases[] = {{"missing", absent, QStringLiteral("missing")},
                     {"folder missing", m_dir.filePath(QStringLiteral("nowhere/x.KDS")), QStringLiteral("missing")},
                     {"directory", m_folder, QStringLiteral("a directory")},
                     {"FIFO", m_fifo, QStringLiteral("not a regular file")},
                     {"device", QStringLiteral("/dev/null"), QStringLiteral("not a regular file")}};
        for (const auto &r : readers)
            for (const auto &c : cases)
                QTest::addRow("%s, %s", r.name, c.name)
                    << int(r.reader) << c.path
                    << r.headline + QLatin1Char('\r') + c.path + QStringLiteral(": ") + c.reason;
    }

    void refusedAtOnce()
    {
        QFETCH(int, reader);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        bool read = true;
        QCOMPARE(readWith(Reader(reader), path, &read), QStringList{expected});
        QVERIFY(!read);
    }

    // Without read permission (as root: as another user, in a child).
    void noPermission()
    {
        const QString path = m_dir.filePath(QStringLiteral("private.KDS"));
        QVERIFY(writeBytes(path, "[DRIVE TYPE]\r\n"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        const QString reason = inChild(
            [] {
                if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                    return QStringLiteral("skip: cannot become another user");
                return QString();
            },
            [&] {
                QFile file;
                QString why;
                return openUserFile(file, path, &why) ? QStringLiteral("(opened)") : why;
            });
        if (reason.startsWith(QLatin1String("skip:")))
            QSKIP(qPrintable(reason));
        QCOMPARE(reason, QStringLiteral("no permission"));
        QCOMPARE(fileErrorText(FileError, path, reason), QStringLiteral("FILE ERROR!\r") + path + ": no permission");
    }

    // More than the format allows is refused whole, never read in part.
    void tooLarge_data()
    {
        QTest::addColumn<int>("reader");
        QTest::addColumn<int>("size"); // data lines of a trend file, bytes of a monitor file
        QTest::addColumn<QString>("reason");
        QTest::newRow("trend file at its limit") << int(Reader::Trend) << 100000 << QString();
        QTest::newRow("trend file beyond")
            << int(Reader::Trend) << 100001 << QStringLiteral("too large: more than 100000 data lines");
        QTest::newRow("monitor file beyond")
            << int(Reader::Monitor) << (1 << 20) + 1 << QStringLiteral("too large: more than 1048576 bytes");
    }

    void tooLarge()
    {
        QFETCH(int, reader);
        QFETCH(int, size);
        QFETCH(QString, reason);
        const QString path = m_dir.filePath(QStringLiteral("large"));
        if (Reader(reader) == Reader::Trend)
            QVERIFY(writeTrendFile(path, size));
        else
            QVERIFY(writeBytes(path, QByteArray(size, '\n')));
        bool read = false;
        const QStringList said = readWith(Reader(reader), path, &read);
        if (reason.isEmpty()) {
            QVERIFY(read);
            QCOMPARE(said, QStringList());
        } else {
            QVERIFY(!read);
            const QString headline = Reader(reader) == Reader::Trend ? TrendFileError : FileError;
            QCOMPARE(said, QStringList{headline + QLatin1Char('\r') + path + QStringLiteral(": ") + reason});
        }
    }

    // A flash file line beyond any definition's length is refused, not read
    // into memory whole.
    void flashLineTooLong()
    {
        const QString path = m_dir.filePath(QStringLiteral("long.KDF"));
        QVERIFY(writeBytes(path, "[FLASH NO.]\r\n4359\r\n[FLASH NAME]\r\n" + QByteArray(1 << 20, 'n') + "\r\n"));
        bool read = true;
        QCOMPARE(readWith(Reader::Flash, path, &read),
                 QStringList{path + QStringLiteral(" Line too long in line : 4, flash file not loaded!")});
        QVERIFY(!read);
    }

    // Saves that run out of room: by a file size limit (the system says "File
    // too large") or on a disk that is really full ("No space left on
    // device"). The reason is the system's, the old file stays, and nothing
    // is left beside it.
    void saveRunsOutOfRoom_data()
    {
        QTest::addColumn<QString>("saver");
        QTest::addColumn<bool>("fullDisk");
        for (const char *saver : {"settings", "monitor", "flash skeleton", "writer on the device"}) {
            QTest::addRow("%s, file size limit", saver) << QString::fromLatin1(saver) << false;
            QTest::addRow("%s, full disk", saver) << QString::fromLatin1(saver) << true;
        }
    }

    void saveRunsOutOfRoom()
    {
        QFETCH(QString, saver);
        QFETCH(bool, fullDisk);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(folder));
        const QString old = folder + QStringLiteral("/old");
        const QByteArray oldBytes("the file saved yesterday\r\n");
        QVERIFY(writeBytes(old, oldBytes));
        ParameterDatabase db;
        QVERIFY2(db.buildAll(), qPrintable(db.buildError()));
        ScriptedUi ready;
        QVERIFY(activateParameterTable(db, ready));
        const QString flashPath = FlashFileLoader::fileNameFor(folder, 4359);

        const QString result = inChild([&] { return fullDisk ? fillPrivateDisk(folder) : limitFileSize(); },
                                       [&] {
                                           ScriptedUi ui;
                                           QString shown;
                                           if (saver == QLatin1String("settings")) {
                                               ProjectInfo project;
                                               if (writeSettingsFile(old, db, project, false, ui))
                                                   return QStringLiteral("(saved)");
                                               // "FILE ERROR!", then the path and the reason.
                                               const qsizetype n = ui.messages.size();
                                               if (n < 2 || ui.messages[n - 2].text != FileError)
                                                   return QStringLiteral("(told otherwise)");
                                               shown = ui.messages.last().text;
                                           } else if (saver == QLatin1String("monitor")) {
                                               MonitorFileData data;
                                               data.catalogueCode = QStringLiteral("N4007P5");
                                               if (writeMonitorFile(old, data, &shown))
                                                   return QStringLiteral("(saved)");
                                           } else if (saver == QLatin1String("flash skeleton")) {
                                               if (FlashFileLoader::writeFlashSkeleton(folder, 4359, ui))
                                                   return QStringLiteral("(saved)");
                                               shown = ui.messages.value(0).text;
                                           } else {
                                               FileSave save(old);
                                               if (!save.open())
                                                   return QStringLiteral("(not opened: %1)").arg(save.errorString());
                                               save.device().write(QByteArray(4000, 'z'));
                                               if (save.commit())
                                                   return QStringLiteral("(saved)");
                                               shown = save.errorString();
                                           }
                                           // What is on the disk afterwards, seen from inside.
                                           const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
                                           return shown + QLatin1Char('|') + QString::fromLatin1(readAll(old)) +
                                                  QLatin1Char('|') + left.join(QLatin1Char(','));
                                       });
        if (result.startsWith(QLatin1String("skip:")))
            QSKIP(qPrintable(result));
        const QStringList parts = result.split(QLatin1Char('|'));
        QCOMPARE(parts.size(), 3);
        const QString reason = fullDisk ? QStringLiteral("No space left on device") : QStringLiteral("File too large");
        QString expected = reason;
        if (saver == QLatin1String("settings"))
            expected = QStringLiteral("The settings could not be saved to %1 (%2). Nothing was written; a file already "
                                      "there is unchanged.")
                           .arg(old, reason);
        else if (saver == QLatin1String("flash skeleton"))
            expected = QStringLiteral("FILE ERROR!\r") + flashPath + QStringLiteral(": ") + reason;
        QCOMPARE(parts[0], expected);
        QCOMPARE(parts[1], QString::fromLatin1(oldBytes));
        QCOMPARE(parts[2], fullDisk ? QStringLiteral("filler,old") : QStringLiteral("old"));
    }

    // kdctl: every command that reads a file the user names refuses a FIFO at
    // once and exits with the path and the reason.
    void kdctlNeverWaitsOnAFifo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        const QString good = QStringLiteral(KD_TEST_DATA "/kds/partial.KDS");
        const QString noDrive = QStringLiteral("127.0.0.1:1");
        const QString fifoError = QStringLiteral("FILE ERROR!\n") + m_fifo + QStringLiteral(": not a regular file");
        QTest::newRow("show") << QStringList{"show", m_fifo} << fifoError;
        QTest::newRow("diff, first file") << QStringList{"diff", m_fifo, good} << fifoError;
        QTest::newRow("diff, second file") << QStringList{"diff", good, m_fifo} << fifoError;
        QTest::newRow("set") << QStringList{"set", m_fifo, "ACC=5"} << fifoError;
        QTest::newRow("write") << QStringList{"write", m_fifo, "--yes", "--tcp", noDrive} << fifoError;
        QTest::newRow("compare") << QStringList{"compare", m_fifo, "--tcp", noDrive} << fifoError;
        QTest::newRow("flash-check") << QStringList{"flash-check", m_fifo} << fifoError;
        QTest::newRow("trend-show") << QStringList{"trend-show", m_fifo}
                                    << QStringLiteral("TREND RECORDER DATA FILE ERROR!\n") + m_fifo +
                                           QStringLiteral(": not a regular file");
        QTest::newRow("monitor-show") << QStringList{"monitor-show", m_fifo} << fifoError;
    }

    void kdctlNeverWaitsOnAFifo()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        const KdctlResult r = runKdctl(args);
        QVERIFY2(r.code > 0, qPrintable(QStringLiteral("exit %1: %2").arg(r.code).arg(r.err)));
        // diff keeps 2 for "could not compare", as diff(1) does.
        if (args.first() != QLatin1String("diff"))
            QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        QCOMPARE(r.out, QString());
    }

    // kdctl on a file larger than its format allows: the reason, exit 1.
    void kdctlTooLarge()
    {
        const QString trend = m_dir.filePath(QStringLiteral("long.KDO"));
        QVERIFY(writeTrendFile(trend, TrendFileWriter::MaxDataLines + 1));
        KdctlResult r = runKdctl({QStringLiteral("trend-show"), trend});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("TREND RECORDER DATA FILE ERROR!\n") + trend +
                                QStringLiteral(": too large: more than 100000 data lines")),
                 qPrintable(r.err));
        QCOMPARE(r.out, QString());

        const QString monitor = m_dir.filePath(QStringLiteral("large.KDM"));
        QVERIFY(writeBytes(monitor, QByteArray((1 << 20) + 1, ' ')));
        r = runKdctl({QStringLiteral("monitor-show"), monitor});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("FILE ERROR!\n") + monitor +
                                QStringLiteral(": too large: more than 1048576 bytes")),
                 qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestFileAccess)
#include "tst_fileaccess.moc"
