// Every failure of kdctl's line commands is said: a drive that does not answer,
// one that refuses with an exception, a TCP peer that closes the connection in
// the middle of a command, and a serial device that vanishes. Each ends with
// exit status 1 and a line on standard error that names the reason and how far
// the command got. Also: a write that the drive answers "no such register" for,
// write --verify, watch's exact line count and record's file under Ctrl+C.
#include "kdctlrun.h"
#include "simprocess.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

// kdctl run without blocking this process's event loop, so that a peer
// served here can answer it.
struct AsyncKdctl {
    QProcess process;

    void start(const QStringList &args) { process.start(qEnvironmentVariable("KD_KDCTL"), args); }

    KdctlResult finish()
    {
        KdctlResult r;
        if (process.state() != QProcess::NotRunning) {
            QSignalSpy finished(&process, &QProcess::finished);
            if (!finished.wait(120000))
                return r;
        }
        r.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }
};

KdctlResult runAsync(const QStringList &args)
{
    AsyncKdctl k;
    k.start(args);
    return k.finish();
}

// The last line of a command's standard error.
QString lastLine(const QString &text)
{
    return text.trimmed().section(QLatin1Char('\n'), -1);
}

// A MODBUS/TCP peer in front of kdsim: passes kdctl's requests on one at a
// time and their replies back; it closes the connection when request number
// closeAt arrives, answers writes to `missing` wire addresses with exception 2
// (no such register), and acknowledges writes to `swallowed` addresses
// without passing them on (the drive keeps its value).
class TcpPeer : public QObject {
public:
    TcpPeer(const QString &host, quint16 port) : m_host(host), m_port(port)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, &TcpPeer::accept);
    }

    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }

    int closeAt = 0;
    QList<quint16> missing;
    QList<quint16> swallowed;
    int requests = 0;

private:
    void accept()
    {
        QTcpSocket *client = m_server.nextPendingConnection();
        if (m_client) {
            client->abort();
            return;
        }
        m_client = client;
        m_drive = std::make_unique<QTcpSocket>();
        m_drive->connectToHost(m_host, m_port);
        m_drive->waitForConnected(5000);
        connect(m_drive.get(), &QTcpSocket::readyRead, this, [this] {
            if (m_client)
                m_client->write(m_drive->readAll());
        });
        connect(m_client, &QTcpSocket::readyRead, this, &TcpPeer::forward);
    }

    void forward()
    {
        m_pending += m_client->readAll();
        while (m_pending.size() >= 7) {
            const int length = 6 + (quint8(m_pending[4]) << 8 | quint8(m_pending[5]));
            if (m_pending.size() < length)
                return;
            const QByteArray frame = m_pending.left(length);
            m_pending.remove(0, length);
            if (++requests == closeAt) {
                // In the middle of the command: the request gets no reply.
                m_client->disconnectFromHost();
                m_client = nullptr;
                return;
            }
            const quint8 function = quint8(frame[7]);
            const quint16 wire = quint16(quint8(frame[8]) << 8 | quint8(frame[9]));
            if (function == 6 && missing.contains(wire)) {
                QByteArray reply = frame.left(4);
                reply += QByteArray::fromHex("0003") + frame.mid(6, 1) + QByteArray::fromHex("8602");
                m_client->write(reply);
            } else if (function == 6 && swallowed.contains(wire)) {
                m_client->write(frame); // a write's reply repeats the request
            } else {
                m_drive->write(frame);
            }
        }
    }

    QString m_host;
    quint16 m_port;
    QTcpServer m_server;
    QTcpSocket *m_client = nullptr;
    std::unique_ptr<QTcpSocket> m_drive;
    QByteArray m_pending;
};

// The pseudo-terminal line; a short reply time-out where the drive is made silent on purpose.
QStringList pty(SimProcess &sim, int responseDelayMs = 20)
{
    return {"--port", sim.ptyPath(), "--response-delay", QString::number(responseDelayMs), "--tx-delay", "0"};
}

} // namespace

class TestKdctlFailures : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_project; // a project read from a fresh virtual drive
    SimProcess m_sim;  // that drive, on a pseudo-terminal, for the tests that only put faults on it

    // The arguments with FILE (the project) and OUT (a new file) put in.
    QStringList filled(QStringList args)
    {
        for (QString &a : args) {
            a.replace(QLatin1String("FILE"), m_project);
            a.replace(QLatin1String("OUT"), m_dir.filePath(QStringLiteral("out")));
        }
        return args;
    }
    QString filled(QString text)
    {
        text.replace(QLatin1String("FILE"), m_project);
        text.replace(QLatin1String("OUT"), m_dir.filePath(QStringLiteral("out")));
        return text;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_sim.start({"--pty"}));
        m_project = m_dir.filePath(QStringLiteral("drive.KDS"));
        const KdctlResult r = runKdctl(QStringList{"read", m_project} + pty(m_sim));
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }

    // A drive that does not answer, or answers every request with an exception.
    void driveFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        const QString noReply = QStringLiteral("fault noreply always");
        const QString silent = QStringLiteral("the drive did not answer: ");
        QTest::newRow("reg get") << noReply << QStringList{"reg", "get", "3017"}
                                 << "kdctl reg: " + silent + "register 3017 was not read";
        QTest::newRow("reg set") << noReply << QStringList{"reg", "set", "9001", "90"}
                                 << "kdctl reg: " + silent + "register 9001 was not written";
        QTest::newRow("identify") << noReply << QStringList{"identify"}
                                  << "kdctl identify: " + silent + "the drive was not identified";
        QTest::newRow("scan") << noReply << QStringList{"scan", "--max", "1"}
                              << "kdctl scan: no drive answered at addresses 1..1";
        QTest::newRow("read") << noReply << QStringList{"read", "OUT"}
                              << "kdctl read: " + silent + "the drive was not identified; OUT was not written";
        QTest::newRow("write") << noReply << QStringList{"write", "FILE", "--yes"}
                               << "kdctl write: " + silent + "the drive was not identified; nothing was written to it";
        QTest::newRow("compare") << noReply << QStringList{"compare", "FILE"}
                                 << "kdctl compare: " + silent + "the drive was not identified; no comparison was made";
        QTest::newRow("reset-drive") << noReply << QStringList{"reset-drive", "--scope", "settings", "--yes"}
                                     << "kdctl reset-drive: " + silent +
                                            "the drive took 0 of the 3 commands of the reset";
        QTest::newRow("faults") << noReply << QStringList{"faults"}
                                << "kdctl faults: " + silent + "0 of 11 fault registers read; nothing was printed";
        QTest::newRow("status") << noReply << QStringList{"status"}
                                << "kdctl status: " + silent + "0 of 40 status words read; nothing was printed";
        QTest::newRow("watch") << noReply << QStringList{"watch", "3204", "--count", "3"}
                               << "kdctl watch: " + silent + "the drive was not identified; nothing was watched";
        QTest::newRow("record") << noReply << QStringList{"record", "3204", "--out", "OUT"}
                                << "kdctl record: " + silent + "the drive was not identified; nothing was recorded";
        // The drive refuses: a write names the exception, a read cannot take the short reply.
        QTest::newRow("reg set, no such register")
            << "fault exception 2 always" << QStringList{"reg", "set", "9001", "90"}
            << "kdctl reg: the drive has no register 9001; nothing was written";
        QTest::newRow("reg get, no such register") << "fault exception 2 always" << QStringList{"reg", "get", "9001"}
                                                   << "kdctl reg: the drive has no register 9001; nothing was read";
        QTest::newRow("reg set, refused")
            << "fault exception 7 always" << QStringList{"reg", "set", "9001", "90"}
            << "kdctl reg: the drive refused the request with exception 7 (ACC: Acceleration ramp time Write-in Error "
               "reported by the KD Series Drive!): register 9001 was not written";
        QTest::newRow("status, refused")
            << "fault exception 7 always" << QStringList{"status"}
            << "kdctl status: the drive's reply could not be read (Not enough data received from the KD Series "
               "Drive!): 0 of 40 status words read; nothing was printed";
    }
    void driveFaults()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        const int acc = m_sim.value("get 1 9001");
        QVERIFY(m_sim.command(fault).startsWith("OK"));
        const KdctlResult r = runKdctl(filled(args) + pty(m_sim, 10));
        QVERIFY(m_sim.command("fault off").startsWith("OK"));
        QCOMPARE(r.code, 1);
        QCOMPARE(lastLine(r.err), filled(said));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("out"))));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("out.KDO"))));
        // Nothing the drive refused was carried out.
        QCOMPARE(m_sim.value("get 1 9001"), acc);
    }

    // A MODBUS/TCP peer that closes the connection in the middle of the command.
    void connectionClosed_data()
    {
        QTest::addColumn<int>("closeAt");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        const QString closed = QStringLiteral("the connection was closed by the drive or gateway: ");
        QTest::newRow("reg get") << 1 << QStringList{"reg", "get", "3017"}
                                 << "kdctl reg: " + closed + "register 3017 was not read";
        QTest::newRow("identify") << 2 << QStringList{"identify"}
                                  << "kdctl identify: " + closed + "the drive was not identified";
        QTest::newRow("scan") << 7 << QStringList{"scan", "--max", "4"}
                              << "kdctl scan: " + closed + "the scan stopped at address 2 of 1..4; 1 drive found";
        QTest::newRow("read") << 20 << QStringList{"read", "OUT"}
                              << "kdctl read: " + closed + "16 of 289 parameters read; OUT was not written";
        QTest::newRow("write") << 20 << QStringList{"write", "FILE", "--yes"}
                               << "kdctl write: " + closed +
                                      "15 of 274 parameters written; the drive now holds a mix of old and new values "
                                      "and stored none of them";
        QTest::newRow("compare") << 20 << QStringList{"compare", "FILE"}
                                 << "kdctl compare: " + closed + "16 of 289 parameters read; no comparison was made";
        QTest::newRow("reset-drive") << 2 << QStringList{"reset-drive", "--scope", "settings", "--yes"}
                                     << "kdctl reset-drive: " + closed +
                                            "the drive took 1 of the 3 commands of the reset";
        QTest::newRow("faults") << 3 << QStringList{"faults"}
                                << "kdctl faults: " + closed + "2 of 11 fault registers read; nothing was printed";
        QTest::newRow("status") << 13 << QStringList{"status"}
                                << "kdctl status: " + closed + "12 of 40 status words read; nothing was printed";
        QTest::newRow("watch") << 20 << QStringList{"watch", "3204", "--count", "100"}
                               << "kdctl watch: " + closed + "11 of 100 lines printed";
    }
    void connectionClosed()
    {
        QFETCH(int, closeAt);
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        SimProcess sim;
        QVERIFY(sim.start({"--tcp", "127.0.0.1:0"}));
        TcpPeer peer(sim.tcpHost(), sim.tcpPort());
        peer.closeAt = closeAt;
        const KdctlResult r = runAsync(filled(args) + QStringList{"--tcp", peer.address()});
        QCOMPARE(r.code, 1);
        QCOMPARE(lastLine(r.err), filled(said));
        // No window's words: there is no main window to go online from, no setup to choose.
        QVERIFY2(!r.err.contains(QLatin1String("main window")) && !r.err.contains(QLatin1String("OFFLINE")),
                 qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("out"))));
    }

    // A recording cut short keeps what it recorded, and says so.
    void recordingCutShort_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("said");
        QTest::newRow("connection closed")
            << "close"
            << "the connection was closed by the drive or gateway: the recording ended after ";
        QTest::newRow("drive silent") << "noreply"
                                      << "the drive did not answer: the recording ended after ";
        QTest::newRow("Ctrl+C") << "SIGINT"
                                << "interrupted after ";
        QTest::newRow("SIGTERM") << "SIGTERM"
                                 << "interrupted after ";
    }
    void recordingCutShort()
    {
        QFETCH(QString, how);
        QFETCH(QString, said);
        SimProcess sim;
        QVERIFY(sim.start({"--tcp", "127.0.0.1:0"}));
        QVERIFY(sim.command("set 1 3204 123").startsWith("OK"));
        TcpPeer peer(sim.tcpHost(), sim.tcpPort());
        if (how == QLatin1String("close"))
            peer.closeAt = 60;
        const QString out = m_dir.filePath(QStringLiteral("cut.KDO"));
        QFile::remove(out);
        AsyncKdctl k;
        k.start({"record", "3204", "--out", out, "--duration", "60", "--tcp", peer.address()});
        // Some samples first (a few cycles of one read each). A kdctl that ended
        // or stalled before them says what it printed.
        QTRY_VERIFY_WITH_TIMEOUT(peer.requests > 40 || k.process.state() == QProcess::NotRunning, 60000);
        QVERIFY2(peer.requests > 40,
                 qPrintable(QStringLiteral("%1 requests; kdctl %2; it printed: %3")
                                .arg(peer.requests)
                                .arg(k.process.state() == QProcess::NotRunning ? QStringLiteral("ended")
                                                                               : QStringLiteral("still running"))
                                .arg(QString::fromUtf8(k.process.readAllStandardError()))));
        if (how == QLatin1String("noreply"))
            QVERIFY(sim.command("fault noreply always").startsWith("OK"));
        else if (how == QLatin1String("SIGINT"))
            QCOMPARE(::kill(pid_t(k.process.processId()), SIGINT), 0);
        else if (how == QLatin1String("SIGTERM"))
            k.process.terminate();
        const KdctlResult r = k.finish();
        QCOMPARE(r.code, 1);
        const QString line = lastLine(r.err);
        const QRegularExpression form(
            QStringLiteral("^kdctl record: %1\\d+\\.\\d of 60\\.0 s; (\\d+) samples kept in %2$")
                .arg(QRegularExpression::escape(said), QRegularExpression::escape(out)));
        const QRegularExpressionMatch m = form.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        const int kept = m.captured(1).toInt();
        QVERIFY(kept > 0);
        // The file holds exactly those samples, each the drive's own value.
        const KdctlResult shown = runKdctl({"trend-show", out});
        QCOMPARE(shown.code, 0);
        const QStringList lines = shown.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), kept);
        for (const QString &l : lines)
            QCOMPARE(l.section('\t', 1, 1), QStringLiteral("12.30"));
    }

    void recordRefusesBeforeRecording_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        QTest::newRow("trigger on a channel not recorded")
            << QStringList{"record", "3204", "5201", "--out", "OUT", "--trigger", "3:rise:1"} << 2
            << "kdctl record: --trigger names channel 3, but only 2 signals are recorded";
        QTest::newRow("folder that does not exist")
            << QStringList{"record", "3204", "--out", "/nonexistent/folder/x.KDO"} << 1
            << "kdctl record: /nonexistent/folder/x.KDO cannot be written: ";
    }
    void recordRefusesBeforeRecording()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, said);
        const int before = m_sim.value("requests");
        const KdctlResult r = runKdctl(filled(args) + pty(m_sim));
        QCOMPARE(r.code, code);
        QVERIFY2(lastLine(r.err).startsWith(filled(said)), qPrintable(r.err));
        // Refused before the drive was asked anything.
        QCOMPARE(m_sim.value("requests"), before);
    }

    // A drive without some registers: the write goes on and says which it
    // left out; --verify reads back the others.
    void writeSaysMissingRegisters()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--tcp", "127.0.0.1:0"}));
        TcpPeer peer(sim.tcpHost(), sim.tcpPort());
        peer.missing = {9000}; // ACC, register 9001 (on TCP the wire address is one lower), on two pages
        QVERIFY(sim.command("set 1 9001 200").startsWith("OK"));
        const int stores = sim.value("stores 1");
        const KdctlResult r = runAsync({"write", m_project, "--yes", "--verify", "--tcp", peer.address()});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QString());
        const QStringList said = r.err.trimmed().split(QLatin1Char('\n'));
        QVERIFY(said.size() >= 2);
        QCOMPARE(said[said.size() - 2],
                 QStringLiteral("kdctl write: 272 of 274 parameters written to the drive and stored; the drive has no "
                                "register for 2 of them and left them out: 21-00 Acceleration ramp time (register "
                                "9001), 81-03 Acceleration ramp time (register 9001)"));
        QCOMPARE(said.last(),
                 QStringLiteral("kdctl write: verified 272 parameters: the drive holds the file's values"));
        QCOMPARE(sim.value("get 1 9001"), 200);
        QCOMPARE(sim.value("stores 1"), stores + 1);
    }

    // --verify reads back what was written: a value that did not reach the drive is listed.
    void writeVerify()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--tcp", "127.0.0.1:0"}));
        TcpPeer peer(sim.tcpHost(), sim.tcpPort());
        peer.swallowed = {9000}; // ACC is acknowledged but never reaches the drive
        const int acc = sim.value("get 1 9001");
        QVERIFY(sim.command(QStringLiteral("set 1 9001 %1").arg(acc + 7)).startsWith("OK"));
        const KdctlResult r = runAsync({"write", m_project, "--yes", "--verify", "--tcp", peer.address()});
        QCOMPARE(r.code, 1);
        // ACC stands on two pages.
        const QString file = QString::number(acc / 10.0, 'f', 1), drive = QString::number((acc + 7) / 10.0, 'f', 1);
        QCOMPARE(r.out, QStringLiteral("21-00\tACC\tAcceleration ramp time\t%1\t%2\tsec.\n"
                                       "81-03\tACC\tAcceleration ramp time\t%1\t%2\tsec\n")
                            .arg(file, drive));
        QCOMPARE(lastLine(r.err), QStringLiteral("kdctl write: verified 274 parameters: 2 differ from the file"));
    }

    // Slow replies: exactly the lines asked for (none while the loop winds
    // down), every one with all its values (none before every signal was read).
    void watchPrintsExactlyTheLinesAskedFor_data()
    {
        QTest::addColumn<QStringList>("timing");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("fromTheStart"); // else after the first line
        QTest::addColumn<int>("responseDelay");
        QTest::newRow("a line per cycle, one slow reply") << QStringList{} << "fault delay 1000 1" << false << 20;
        QTest::newRow("a line per interval, one slow reply")
            << QStringList{"--interval", "10"} << "fault delay 1000 1" << false << 20;
        QTest::newRow("a line per interval, every reply slow")
            << QStringList{"--interval", "10"} << "fault delay 300 always" << true << 100;
    }
    void watchPrintsExactlyTheLinesAskedFor()
    {
        QFETCH(QStringList, timing);
        QFETCH(QString, fault);
        QFETCH(bool, fromTheStart);
        QFETCH(int, responseDelay);
        SimProcess sim;
        QVERIFY(sim.start({"--pty", "--pace"})); // replies take a real line's time
        QVERIFY(sim.command("set 1 3204 123").startsWith("OK"));
        QVERIFY(sim.command("set 1 3202 65036").startsWith("OK"));
        if (fromTheStart)
            QVERIFY(sim.command(fault).startsWith("OK"));
        AsyncKdctl k;
        k.start(QStringList{"watch", "motor current", "3202", "--count", "150"} + timing + pty(sim, responseDelay));
        if (!fromTheStart) {
            QVERIFY(k.process.waitForReadyRead(60000)); // the first line
            QVERIFY(sim.command(fault).startsWith("OK"));
        }
        const KdctlResult r = k.finish();
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 150);
        for (const QString &l : lines)
            QCOMPARE(l.section('\t', 1), QStringLiteral("12.3 A\t50.0 Hz"));
    }

    // A command that proposes "run again with --yes" takes --yes.
    void questionsTakeYes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("asks");
        QTest::newRow("diff") << QStringList{"diff", "BAD", "BAD"} << true;
        QTest::newRow("set") << QStringList{"set", "BAD", "ACC=12.5"} << true;
        QTest::newRow("watch") << QStringList{"watch", "3204", "--count", "1", "LINE"} << false;
        QTest::newRow("record") << QStringList{"record", "3204", "--out", "OUT", "--duration", "0.3", "LINE"} << false;
    }
    void questionsTakeYes()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, asks);
        // A project with a syntax error in a line: reading it asks whether to go on.
        const QString bad = m_dir.filePath(QStringLiteral("bad.KDS"));
        QFile::remove(bad);
        QVERIFY(QFile::copy(QStringLiteral(KD_TEST_DATA "/kds/no_value.KDS"), bad));
        QFile(bad).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QStringList line;
        for (const QString &a : args)
            line += a == QLatin1String("LINE") ? pty(m_sim) : QStringList{QString(a).replace("BAD", bad)};
        line = filled(line);
        if (asks) {
            const KdctlResult r = runKdctl(line);
            QVERIFY(r.code != 0);
            QVERIFY2(r.err.contains("run again with --yes to answer Yes"), qPrintable(r.err));
        }
        const KdctlResult r = runKdctl(line + QStringList{"--yes"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile::remove(m_dir.filePath(QStringLiteral("out.KDO")));
    }

    // A serial device that vanishes in the middle of a command.
    void serialDeviceVanishes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        QTest::newRow("watch") << QStringList{"watch", "3204"} << " lines printed";
        QTest::newRow("record") << QStringList{"record", "3204", "--out", "OUT", "--duration", "60"}
                                << " samples kept in OUT.KDO";
        QTest::newRow("read") << QStringList{"read", "OUT", "--progress"} << " parameters read; OUT was not written";
    }
    void serialDeviceVanishes()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        SimProcess sim;
        QVERIFY(sim.start({"--pty"}));
        const QString device = sim.ptyPath();
        AsyncKdctl k;
        k.start(filled(args) + pty(sim));
        QTRY_VERIFY_WITH_TIMEOUT(sim.value("requests") > 40, 60000);
        sim.process().kill();
        sim.process().waitForFinished();
        const KdctlResult r = k.finish();
        QCOMPARE(r.code, 1);
        const QString line = lastLine(r.err);
        QVERIFY2(line.startsWith(QStringLiteral("kdctl %1: the serial device %2 vanished").arg(args[0], device)),
                 qPrintable(line));
        QVERIFY2(line.endsWith(filled(said)), qPrintable(line));
    }
};

QTEST_GUILESS_MAIN(TestKdctlFailures)
#include "tst_kdctl_failures.moc"
