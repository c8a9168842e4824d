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
        qInfo("%d reads, %d late replies, %d keep-alives: %d wrong, %d failed", soak.reads, soak.late,
              soak.keepAlives, soak.wrong, soak.failed);
        QVERIFY(soak.injected);
        QCOMPARE(soak.wrong, 0);
        QCOMPARE(soak.failed, 0);
        QVERIFY(f.ui.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStaleReply)
#include "tst_stalereply.moc"
