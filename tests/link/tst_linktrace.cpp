// The link's trace of a fault-injected exchange with kdsim: every request and
// reply with its judgement, the counters per kind, the bounded ring, pause and
// clear; and the same through kdctl --trace.
#include "kdctlrun.h"
#include "link/linktracelog.h"
#include "linkfixture.h"
#include "protocol/driveregisters.h"
#include "protocol/rtuframe.h"

#include <QtTest>

namespace {

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ')).toUpper();
}

// "TX  01 03 ...  request" without the time stamp.
QStringList withoutStamps(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines) {
        if (!l.startsWith("00:00:00.000  "))
            return {QStringLiteral("unexpected time stamp: ") + l};
        out << l.mid(14);
    }
    return out;
}

} // namespace

class TestLinkTrace : public QObject {
    Q_OBJECT
private slots:
    void faultedExchange_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("judgement");
        QTest::addColumn<int>("kind");
        QTest::newRow("bad CRC") << "fault badcrc"
                                 << "bad CRC" << int(LinkTraceLog::Kind::BadCrc);
        QTest::newRow("wrong station") << "fault wrongstation"
                                       << "wrong station" << int(LinkTraceLog::Kind::WrongStation);
        QTest::newRow("no reply") << "fault noreply"
                                  << "time-out" << int(LinkTraceLog::Kind::Timeout);
        QTest::newRow("exception") << "fault exception 4"
                                   << "exception 4" << int(LinkTraceLog::Kind::Exception);
        QTest::newRow("short") << "fault short"
                               << "bad reply (Not enough data received from the KD Series Drive!)"
                               << int(LinkTraceLog::Kind::BadReply);
    }
    void faultedExchange()
    {
        QFETCH(QString, fault);
        QFETCH(QString, judgement);
        QFETCH(int, kind);
        LinkFixture f;
        QVERIFY(f.start({"--pty"}));
        LinkTraceLog log;
        log.clock = [] { return QStringLiteral("00:00:00.000"); };
        f.link->setTrace(&log);
        QVERIFY(f.cmd(fault));
        const RegisterRead r = f.link->readRegisterQuiet(DriveRegister::FirmwareWord);
        QVERIFY(r.success);
        const QString request = hex(RtuFrame::buildReadRequest(1, DriveRegister::FirmwareWord));
        QByteArray reply = QByteArray::fromHex("010302");
        reply.append(char(r.value >> 8)).append(char(r.value & 0xFF));
        const quint16 crc = RtuFrame::crc16(reply);
        reply.append(char(crc & 0xFF)).append(char(crc >> 8));
        const QString answer = hex(reply);
        const QStringList lines = withoutStamps(log.lines());
        // The request, the faulty reply, the retry; the answer last. (After a
        // silence the link may set a reply aside and ask once more.)
        QVERIFY2(lines.size() >= 4, qPrintable(log.text()));
        QCOMPARE(lines[0], QStringLiteral("TX  %1  request").arg(request));
        QVERIFY2(lines[1].startsWith("RX  ") && lines[1].endsWith("  " + judgement), qPrintable(lines[1]));
        QCOMPARE(lines[2], QStringLiteral("TX  %1  retry 1").arg(request));
        QCOMPARE(lines.last(), QStringLiteral("RX  %1  answer").arg(answer));
        QCOMPARE(log.count(LinkTraceLog::Kind(kind)), 1);
        QCOMPARE(log.count(LinkTraceLog::Kind::Request), 1);
        QCOMPARE(log.count(LinkTraceLog::Kind::Answer), 1);
        f.link->setTrace(nullptr);
    }

    // A keep-alive's reply is not awaited, but it is not lost from the
    // traffic either: the next request sets it aside and says so.
    void keepAliveReplyShown()
    {
        LinkFixture f;
        QVERIFY(f.start({"--pty"}));
        LinkTraceLog log;
        log.clock = [] { return QStringLiteral("00:00:00.000"); };
        f.link->setTrace(&log);
        // The first reply comes in while the program is idle (waited for: a
        // drive slowed by a busy machine may take longer than a time-out), the
        // second while the read waits for the line. (A read of the keep-alive's
        // own register would take the second reply as its answer: the same
        // request's reply is the right one.)
        f.link->sendKeepAlive(1);
        QTRY_COMPARE_WITH_TIMEOUT(f.link->receiveCount(), 7, 5000);
        f.link->sendKeepAlive(1);
        const RegisterRead r = f.link->readRegisterQuiet(DriveRegister::StatusWord);
        QVERIFY(r.success);
        const QStringList lines = withoutStamps(log.lines());
        // The two keep-alives and the read (asked again if a reply was still on
        // its way), the answer last. Every reply but the answer is set aside, in
        // one line or several as the bytes happened to come in: none is lost.
        const QString keepAlive = hex(RtuFrame::buildReadRequest(1, DriveRegister::FirmwareWord));
        QCOMPARE(lines.filter(QStringLiteral("TX  %1  request").arg(keepAlive)).size(), 2);
        const int requests = int(lines.filter(QRegularExpression(QStringLiteral("^TX  .*  request$"))).size());
        QVERIFY2(lines.last().endsWith("  answer"), qPrintable(log.text()));
        int setAside = 0;
        for (const QString &l : lines.filter(QStringLiteral("  late reply set aside")))
            setAside += int(l.mid(4).section(QStringLiteral("  "), 0, 0).split(' ').size());
        QVERIFY2(requests >= 3 && setAside == (requests - 1) * 7, qPrintable(log.text()));
        f.link->setTrace(nullptr);
    }

    // What the link's buffer still holds of the reply just judged is not
    // noted twice; only the bytes that came after it are a late reply.
    void lateReplySetAside()
    {
        LinkTraceLog log;
        log.clock = [] { return QStringLiteral("00:00:00.000"); };
        const QByteArray answer = QByteArray::fromHex("0103020000B844");
        const QByteArray late = QByteArray::fromHex("0103020021785C");
        ReplyJudgement good;
        good.result = ReplyJudgement::Good;
        log.replyJudged(answer, good);
        log.lateReplySetAside(answer);
        QCOMPARE(log.count(LinkTraceLog::Kind::LateReply), 0);
        log.lateReplySetAside(answer + late);
        QCOMPARE(withoutStamps(log.lines()).last(), QStringLiteral("RX  %1  late reply set aside").arg(hex(late)));
        log.requestSent(RtuFrame::buildReadRequest(1, 3201), 0);
        log.lateReplySetAside(late);
        QCOMPARE(log.count(LinkTraceLog::Kind::LateReply), 2);
    }

    void ringPauseClear()
    {
        LinkTraceLog log(3);
        const QByteArray frame = RtuFrame::buildReadRequest(1, 3201);
        for (int i = 0; i < 5; ++i)
            log.requestSent(frame, i);
        QCOMPARE(log.lines().size(), 3);
        QVERIFY(log.lines().first().endsWith("retry 2"));
        QCOMPARE(log.count(LinkTraceLog::Kind::Request), 1);
        QCOMPARE(log.count(LinkTraceLog::Kind::Retry), 4);
        log.setPaused(true);
        log.requestSent(frame, 0);
        QCOMPARE(log.count(LinkTraceLog::Kind::Request), 1);
        log.setPaused(false);
        log.clear();
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(log.count(LinkTraceLog::Kind::Retry), 0);
    }

    void kdctlTrace()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--pty"}));
        QVERIFY(sim.command("fault badcrc").startsWith("OK"));
        const KdctlResult r =
            runKdctl({"reg", "get", "3303", "--port", sim.ptyPath(), "--response-delay", "20", "--trace", "-"});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        const QRegularExpression stamp("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d  ");
        const QString request = hex(RtuFrame::buildReadRequest(1, DriveRegister::FirmwareWord));
        QVERIFY2(lines[0].contains(stamp) && lines[0].endsWith("TX  " + request + "  request"), qPrintable(r.err));
        QVERIFY(lines[1].endsWith("  bad CRC"));
        QVERIFY(lines[2].endsWith("TX  " + request + "  retry 1"));
        QVERIFY(lines[3].endsWith("  answer"));
        QCOMPARE(lines[4], QStringLiteral("# request 1, retry 1, answer 1, time-out 0, bad CRC 1, wrong station 0, "
                                          "exception 0, bad reply 0, late reply set aside 0"));
        // A trace file that cannot be made stops the command before it starts.
        const KdctlResult bad = runKdctl({"status", "--port", sim.ptyPath(), "--trace", "/nonexistent/dir/t.txt"});
        QCOMPARE(bad.code, 2);
        QVERIFY(bad.err.contains("kdctl status: the trace file /nonexistent/dir/t.txt could not be opened"));
    }
};

QTEST_GUILESS_MAIN(TestLinkTrace)
#include "tst_linktrace.moc"
