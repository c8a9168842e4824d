// Stale-reply soak: 10,000 reads of different registers with late replies and
// keep-alive replies injected; no read may ever return another request's value.
#include "stalesoak.h"

#include <QtTest>

class TestStaleReply : public QObject {
    Q_OBJECT
private slots:
    void soak()
    {
        LinkFixture f;
        QVERIFY(StaleSoak::prepare(f));
        StaleSoak soak;
        soak.run(f, 10000);
        qInfo("%d reads, %d late replies, %d keep-alives: %d wrong, %d failed", soak.reads, soak.late, soak.keepAlives,
              soak.wrong, soak.failed);
        QVERIFY(soak.injected);
        QCOMPARE(soak.wrong, 0);
        QCOMPARE(soak.failed, 0);
        QVERIFY(f.ui.messages.isEmpty());
    }

    // The same with slow periods: several replies in a row 1.5 to 10 time-outs
    // late, at random. A read in a slow period may fail; none may be wrong.
    void soakWithSlowPeriods()
    {
        LinkFixture f;
        QVERIFY(StaleSoak::prepare(f));
        StaleSoak soak;
        soak.slowPeriods = true;
        soak.run(f, 3000);
        qInfo("%d reads, %d slow periods, %d late replies: %d wrong, %d failed", soak.reads, soak.slow, soak.late,
              soak.wrong, soak.failed);
        QVERIFY(soak.injected);
        QVERIFY(soak.slow > 0);
        QCOMPARE(soak.wrong, 0);
        QVERIFY(f.ui.messages.isEmpty());
    }

    // A keep-alive's reply later than the wait for it (which gives up one
    // time-out past its own): it lands in the window of the next read, of
    // another register. That read must return its own register's value.
    void keepAliveReplyLaterThanItsWait()
    {
        LinkFixture f;
        QVERIFY(StaleSoak::prepare(f));
        const int reply = f.settings.replyTimeoutMs();
        for (int round = 0; round < 5; ++round) {
            QVERIFY(f.cmd(QStringLiteral("fault delay %1 1").arg(2 * reply + reply / 2)));
            f.link->sendKeepAlive(1);
            const RegisterRead r = f.link->readRegisterQuiet(StaleSoak::Registers[round]);
            QVERIFY(r.success);
            QCOMPARE(r.value, StaleSoak::Values[round]);
        }
        QVERIFY(f.ui.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStaleReply)
#include "tst_stalereply.moc"
