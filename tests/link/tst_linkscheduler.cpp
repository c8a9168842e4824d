// The link scheduler against kdsim: pollers share the line with a read-all
// without disturbing it, wait their turn, and hear about every request that
// could not run.

#include "drive/parametertransfer.h"
#include "drivefixture.h"
#include "link/linkscheduler.h"
#include "protocol/driveregisters.h"

#include <QtTest>

#include <functional>

using Scheduler = LinkScheduler;

class TestLinkScheduler : public QObject {
    Q_OBJECT

private slots:
    // Points the program's settings at a temporary directory. The directory lives as long as the
    // test object, so the path stays valid for every test.
    void initTestCase() { DriveFixture::isolateSettings(m_settings.path()); }

    void fullRatePollerBesideAReadAll()
    {
        DriveFixture fx;
        QVERIFY(fx.start({}));
        const ParameterDefinition *acc = fx.state.db.findByCode("ACC");
        QVERIFY(acc);
        // Sets the raw value 123. After the read-all, the value read back for ACC is 12.3, one
        // decimal place.
        QVERIFY(fx.set(1, acc->Register, 123));
        const int polledRegister = DriveRegister::RatedCurrent;
        const int polledValue = fx.get(1, polledRegister);
        QVERIFY(polledValue >= 0);

        // The poller asks again as soon as it has its answer: the line's full rate.
        Scheduler::Poller monitor(*fx.state.scheduler, Scheduler::Role::Monitor);
        int polls = 0, wrong = 0;
        // Each answer triggers the next read, until a Skipped result (as cancel produces) ends the
        // chain. Done answers are counted, and any that differ from the drive's value count as
        // wrong.
        std::function<void()> next = [&] {
            monitor.read(1, quint16(polledRegister), [&](const Scheduler::Result &r) {
                if (r.status == Scheduler::Status::Done) {
                    ++polls;
                    wrong += r.value == polledValue ? 0 : 1;
                }
                if (r.status != Scheduler::Status::Skipped)
                    next();
            });
        };
        next();
        const int before = fx.requests();
        ParameterTransfer t = fx.state.parameterTransfer(fx.ui);
        QVERIFY(t.readAll(ControlMode::VF));
        // The read waiting at cancel is reported Skipped, so next() is not called again.
        monitor.cancel();

        ParameterTransfer::Filter f{ParameterTransfer::ReadAllFirst, ParameterTransfer::ReadAllSecond, 0,
                                    ControlMode::VF};
        QVector<int> list;
        QVERIFY(t.buildList(f, &list));
        for (int n : list) {
            const ParameterDefinition &e = fx.state.db.entry(n);
            // Each value the read-all stored, encoded back to a raw number, must equal what the
            // drive holds.
            QCOMPARE(int(encodeNumber(e, fx.state.db.values().incoming(n))), fx.get(1, e.Register));
        }
        QCOMPARE(fx.state.db.values().incoming(fx.state.db.findByCode("ACC")->sequenceNo), 12.3f);
        QVERIFY(fx.ui.commErrors.isEmpty());
        // The poll and the read-all took turns: about one poll per transaction.
        QVERIFY2(polls >= list.size() - 2, qPrintable(QString::number(polls)));
        QCOMPARE(wrong, 0);
        QCOMPARE(fx.state.scheduler->pollsInsideTransaction(), 0);
        QCOMPARE(fx.state.link->refusedCount(), 0);
        // Every request the drive saw is accounted for: one per list entry, one per completed
        // poll, plus any the scheduler still holds.
        QCOMPARE(fx.requests() - before, int(list.size()) + polls + (fx.state.scheduler->pendingCount()));
    }

    void waitingRequestsAreReportedNotDropped()
    {
        DriveFixture fx;
        QVERIFY(fx.start({}));
        Scheduler::Poller monitor(*fx.state.scheduler, Scheduler::Role::Monitor);
        QList<Scheduler::Result> results;
        auto record = [&](const Scheduler::Result &r) { results << r; };

        // The same register asked again before the first ran: the first is superseded.
        monitor.read(1, DriveRegister::RatedCurrent, record);
        monitor.read(1, DriveRegister::RatedCurrent, record);
        // The superseded request is reported synchronously, before the second read call returns.
        // The second read finishes later, from the event loop.
        QCOMPARE(results.size(), 1);
        QCOMPARE(results[0].status, Scheduler::Status::Skipped);
        QCOMPARE(results[0].reason, Scheduler::SkipReason::Superseded);
        QTRY_COMPARE(results.size(), 2);
        QCOMPARE(results[1].status, Scheduler::Status::Done);

        // Withdrawn by the poller.
        results.clear();
        monitor.read(1, DriveRegister::RatedCurrent, record);
        QCOMPARE(monitor.pending(), 1);
        monitor.cancel();
        QCOMPARE(results.size(), 1);
        QCOMPARE(results[0].reason, Scheduler::SkipReason::Withdrawn);

        // The link closes while a request waits.
        results.clear();
        monitor.read(1, DriveRegister::RatedCurrent, record);
        fx.state.link->closeLink();
        // Closing the link reports the waiting request at once.
        QCOMPARE(results.size(), 1);
        QCOMPARE(results[0].status, Scheduler::Status::Skipped);
        QCOMPARE(results[0].reason, Scheduler::SkipReason::LinkClosed);

        // Offline: told from the event loop.
        results.clear();
        monitor.read(1, DriveRegister::RatedCurrent, record);
        // Offline, the skip is not reported during the read call; it arrives only once the event
        // loop runs.
        QVERIFY(results.isEmpty());
        QTRY_COMPARE(results.size(), 1);
        QCOMPARE(results[0].reason, Scheduler::SkipReason::Offline);
        QCOMPARE(fx.state.scheduler->pendingCount(), 0);
    }

    void keypadFirstThenTurns()
    {
        DriveFixture fx;
        QVERIFY(fx.start({}));
        Scheduler::Poller monitor(*fx.state.scheduler, Scheduler::Role::Monitor);
        Scheduler::Poller keypad(*fx.state.scheduler, Scheduler::Role::Keypad);
        QStringList order;
        int rounds = 0;
        std::function<void()> monitorNext = [&] {
            monitor.read(1, DriveRegister::OutputFrequency, [&](const Scheduler::Result &) {
                order << "M";
                // One counter is shared by both pollers, so the two chains together stop after six
                // answers.
                if (++rounds < 6)
                    monitorNext();
            });
        };
        std::function<void()> keypadNext = [&] {
            keypad.read(1, DriveRegister::StatusWord, [&](const Scheduler::Result &) {
                order << "K";
                if (++rounds < 6)
                    keypadNext();
            });
        };
        // The monitor asks first; the keypad still goes first.
        monitorNext();
        keypadNext();
        QTRY_VERIFY(rounds >= 6);
        // The keypad asked second but is served first, and after that the two alternate.
        QCOMPARE(order.mid(0, 4), (QStringList{"K", "M", "K", "M"}));
    }

    void heartbeatOnlyOnAQuietLine()
    {
        DriveFixture fx;
        QVERIFY(fx.start({}));
        Scheduler &s = *fx.state.scheduler;
        Scheduler::Poller heartbeat(s, Scheduler::Role::Heartbeat);
        QList<Scheduler::Result> results;
        auto record = [&](const Scheduler::Result &r) { results << r; };

        // Going online is traffic.
        heartbeat.keepAlive(1, record);
        // The traffic of going online is recent, so the first heartbeat finds the line in use.
        QTRY_COMPARE(results.size(), 1);
        QCOMPARE(results[0].reason, Scheduler::SkipReason::LineInUse);

        // Converts KeepAliveQuietMs into ticks; the extra tick makes up for the integer division,
        // so the wait outlasts the quiet period.
        fx.state.link->delay(int(Scheduler::KeepAliveQuietMs / ModbusLink::DelayTickMs) + 1);
        const int before = fx.requests();
        heartbeat.keepAlive(1, record);
        QTRY_COMPARE(results.size(), 2);
        QCOMPARE(results[1].status, Scheduler::Status::Done);
        fx.state.link->delay(4);
        // After a further wait there is still only one request: one keepAlive sends exactly one.
        QCOMPARE(fx.requests(), before + 1);

        // A polling window keeps the heartbeat quiet.
        {
            Scheduler::Poller monitor(s, Scheduler::Role::Monitor);
            // A live Monitor poller counts as a polling window. When it leaves scope at the
            // closing brace, pollersActive turns false again.
            QVERIFY(s.pollersActive());
            heartbeat.keepAlive(1, record);
            QTRY_COMPARE(results.size(), 3);
            QCOMPARE(results[2].reason, Scheduler::SkipReason::LineInUse);
        }
        QVERIFY(!s.pollersActive());
    }

private:
    QTemporaryDir m_settings;
};

QTEST_GUILESS_MAIN(TestLinkScheduler)
#include "tst_linkscheduler.moc"
