// Stale-reply soak: 10,000 reads of different registers with late replies and
// keep-alive replies injected; no read may ever return another request's value.
#include "linkfixture.h"

#include <QtTest>

class TestStaleReply : public QObject {
    Q_OBJECT
private slots:
    void soak()
    {
        LinkFixture f;
        f.settings.baudIndex = 3; // 38400
        QVERIFY(f.start({"--baud", "38400", "--firmware", "0x1203"}, 10));
        f.settings.transmissionDelayMs = 0;
        const quint16 regs[] = {3017, 3201, 3206, 3250, 8602};
        const quint16 values[] = {1017, 1201, 1206, 1250, 1602};
        for (int k = 0; k < 5; ++k)
            QVERIFY(f.cmd(QStringLiteral("set 1 %1 %2").arg(regs[k]).arg(values[k])));

        const int reply = f.settings.replyTimeoutMs();
        int wrong = 0, failed = 0, late = 0, keepAlives = 0;
        for (int i = 0; i < 10000; ++i) {
            const int k = (i * 7 + i / 5) % 5;
            if (i % 200 == 17) {
                // Late by half a time-out beyond it: it lands while the next request would wait.
                QVERIFY(f.cmd(QStringLiteral("fault delay %1 1").arg(reply + reply / 2)));
                ++late;
            } else if (i % 1000 == 500) {
                // Later than the retry: the retry's own reply queues up behind it.
                QVERIFY(f.cmd(QStringLiteral("fault delay %1 1").arg(2 * reply + reply / 2)));
                ++late;
            }
            if (i % 97 == 3) {
                f.link->sendKeepAlive(1);
                ++keepAlives;
            }
            const RegisterRead r = f.link->readRegisterQuiet(regs[k]);
            if (!r.success)
                ++failed;
            else if (r.value != values[k]) {
                ++wrong;
                qWarning("read %d of register %d returned %d", i, regs[k], r.value);
            }
        }
        qInfo("10000 reads, %d late replies, %d keep-alives: %d wrong, %d failed", late, keepAlives, wrong, failed);
        QCOMPARE(wrong, 0);
        QCOMPARE(failed, 0);
        QVERIFY(f.ui.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStaleReply)
#include "tst_stalereply.moc"
