// The monitor panel's loop against kdsim: each signal kind converted, the PI
// chart from the drive's PI registers, two stations of a network, failures at
// Start and while running, the keypad's turn, demo mode, the start checks and
// monitor files through the panel.

#include "monitor/monitorkeys.h"
#include "monitorfixture.h"
#include "protocol/driveregisters.h"

#include <QTemporaryDir>
#include <QtTest>

namespace R = DriveRegister;

// Each test builds its own MonitorFixture, so kdsim's registers and the panel's choices never
// carry from one test to the next.
class TestMonitorController : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;

    // kdsim answers a successful command with text beginning "OK".
    static bool ok(const QString &answer) { return answer.startsWith(QLatin1String("OK")); }

private slots:
    // The member keeps the temporary directory alive for the whole test case, so stored meter
    // settings stay inside it.
    void initTestCase() { DriveFixture::isolateSettings(m_settings.path()); }

    void readsEachKindWithItsText()
    {
        MonitorFixture fx;
        QVERIFY(fx.start());
        QVERIFY(fx.drive.set(1, R::MotorCurrent, 123));      // kind 3, 12.3 A
        QVERIFY(fx.drive.set(1, R::OutputFrequency, 65036)); // kind 4: -50.0 Hz shown as 50.0
        QVERIFY(fx.drive.set(1, R::MotorTorque, 65516));     // kind 0 with a negative minimum: -2.0 %
        QVERIFY(fx.drive.set(1, R::MotorVoltage, 398));      // kind 6, 398 V
        MonitorController &m = *fx.monitor;
        const QStringList names = {"Motor Current", "Output Frequency", "Output Torque", "Motor Voltage"};
        for (int n = 0; n < 4; ++n) {
            // A choice above 0 proves the name is in the signal list; channel n gets names[n].
            QVERIFY2(fx.choice(names[n]) > 0, qPrintable(names[n]));
            m.setChoice(n, fx.choice(names[n]));
        }
        QVERIFY(fx.runCycles(2));
        // While the loop runs the signal lists are locked and the keypad item offered; stopping
        // unlocks the lists.
        QVERIFY(!m.listsEnabled());
        QVERIFY(m.keypadItemEnabled());
        QVERIFY(fx.stopAndWait());
        QVERIFY(m.listsEnabled());
        QVERIFY2(fx.drive.ui.messages.isEmpty(), qPrintable(fx.drive.ui.messages.value(0).text));
        // 65036 is -500 as a signed 16-bit value, -50.0 Hz shown without its sign; 65516 is -20,
        // shown as -2.0.
        const QStringList texts = {"12.3", "50.0", "-2.0", "398"};
        for (int n = 0; n < 4; ++n)
            QCOMPARE(m.channel(n).reading.text, texts[n]);
        // The references of Start: maximum frequency from 3104, motor voltage from 9601.
        QCOMPARE(m.channel(1).reading.maximum, fx.drive.get(1, 3104) / 10.0);
        QCOMPARE(m.channel(3).reading.maximum, double(fx.drive.get(1, 9601)));
        QCOMPARE(m.channel(2).reading.minimum, -200.0);
        QCOMPARE(m.unitText(0), QStringLiteral("A"));
    }

    // Only channel 3 chosen and the PI controller off: one register per cycle.
    void readsOnlyTheChosenChannel()
    {
        MonitorFixture fx;
        QVERIFY(fx.start());
        MonitorController &m = *fx.monitor;
        m.setChoice(2, fx.choice(QStringLiteral("Motor Current")));
        // The request count is taken before Start, so the five reads Start makes are inside the
        // difference.
        const int before = fx.drive.requests();
        QSignalSpy read(&m, &MonitorController::readingChanged);
        QVERIFY(fx.runCycles(5));
        QVERIFY(fx.stopAndWait());
        const int requests = fx.drive.requests() - before;
        // Start: 11901, then 3104, 9601, 3011 and 3016; then one read per cycle.
        QCOMPARE(requests, 5 + m.readsDone());
        QVERIFY(m.readsDone() >= 5);
        // Every readingChanged carries channel index 2, the only one chosen.
        for (const QList<QVariant> &args : read)
            QCOMPARE(args.value(0).toInt(), 2);
    }

    void piChartFromThePiRegisters()
    {
        MonitorFixture fx;
        QVERIFY(fx.start());
        QVERIFY(fx.drive.set(1, R::PiAssignment, 1));
        QVERIFY(fx.drive.set(1, R::PiGain, 150));    // P 1.50
        QVERIFY(fx.drive.set(1, R::PiIntegral, 25)); // I 2.5 s
        QVERIFY(fx.drive.set(1, R::PiFeedbackMax, 1000));
        QVERIFY(fx.drive.set(1, R::PiOutputMax, 600));
        QVERIFY(fx.drive.set(1, R::PiFeedback, 250)); // 25 %
        QVERIFY(fx.drive.set(1, R::PiError, 65436));  // -100: -10 %
        QVERIFY(fx.drive.set(1, R::PiOutput, 300));   // 50 %
        MonitorController &m = *fx.monitor;
        QSignalSpy points(&m, &MonitorController::piPointAdded);
        QVERIFY(fx.runCycles(3)); // no channel chosen: the PI controller alone starts the loop
        QVERIFY(fx.stopAndWait());
        QVERIFY(fx.drive.ui.messages.isEmpty());
        QVERIFY(m.piOn());
        QCOMPARE(m.pGain(), 1.5);
        QCOMPARE(m.iTime(), 2.5);
        QVERIFY(points.count() >= 3);
        // The last point carries feedback, error and output at indexes 1 to 3: 250 of 1000 is 25
        // %, -100 of 1000 is -10 % and 300 of 600 is 50 %.
        const QList<QVariant> p = points.last();
        QCOMPARE(p.value(1).toDouble(), 25.0);
        QCOMPARE(p.value(2).toDouble(), -10.0);
        QCOMPARE(p.value(3).toDouble(), 50.0);
        QCOMPARE(MonitorController::percentText(m.piReading().input), QStringLiteral("-10.0 %"));
        // A divisor of 0 gives 0.
        QVERIFY(fx.drive.set(1, R::PiFeedbackMax, 0));
        QVERIFY(fx.runCycles(2));
        QVERIFY(fx.stopAndWait());
        // With PiFeedbackMax at 0 the feedback percentage is 0 and prints as "0.0 %".
        QCOMPARE(m.piReading().feedback, 0.0);
        QCOMPARE(MonitorController::percentText(m.piReading().feedback), QStringLiteral("0.0 %"));
    }

    void networkWithTwoStations()
    {
        MonitorFixture fx;
        // kdsim simulates two stations, 1 and 5; station 5 is then given its own model.
        QVERIFY(fx.start({QStringLiteral("--stations"), QStringLiteral("1,5")}));
        QVERIFY(ok(fx.drive.sim.command(QStringLiteral("model 5 0x60010"))));
        ProgramState &s = fx.drive.state;
        // On a drive network Start first demands a scan, so the unscanned network is refused with
        // an Information message.
        s.comm.networkType = CommSettings::DriveNetwork;
        MonitorController &m = *fx.monitor;
        m.setChoice(0, fx.choice(QStringLiteral("Motor Current")));
        QVERIFY(!m.start());
        QCOMPARE(fx.drive.ui.messages.last().text, QStringLiteral("Please scan network first !"));
        QCOMPARE(fx.drive.ui.messages.last().kind, Ui::Information);
        // Marking both nodes present and the network scanned is what makes nodeAddresses list 1
        // and 5.
        s.network.node(1).present = true;
        s.network.node(5).present = true;
        s.network.networkScanned = true;
        QCOMPARE(m.nodeAddresses(), (QList<int>{1, 5}));
        QCOMPARE(MonitorController::addressOfNodeText(MonitorController::nodeText(5)), 5);
        QVERIFY(fx.drive.set(1, R::MotorCurrent, 111));
        QVERIFY(fx.drive.set(5, R::MotorCurrent, 222));
        // 500 tenths make station 5's maximum frequency 50.0 Hz, unlike station 1's.
        QVERIFY(fx.drive.set(5, 3104, 500));
        // A channel's station is set after its choice; channels 0 and 3 read the same signal from
        // different stations.
        m.channel(0).node = 1;
        m.setChoice(1, fx.choice(QStringLiteral("Output Frequency")));
        m.channel(1).node = 5;
        m.setChoice(3, fx.choice(QStringLiteral("Motor Current")));
        m.channel(3).node = 5;
        // Cleared so that the earlier "scan network" message does not fail the check after the
        // run.
        fx.drive.ui.messages.clear();
        QVERIFY(fx.runCycles(3));
        QVERIFY(fx.stopAndWait());
        QVERIFY(fx.drive.ui.messages.isEmpty());
        QCOMPARE(m.channel(0).reading.text, QStringLiteral("11.1"));
        QCOMPARE(m.channel(3).reading.text, QStringLiteral("22.2"));
        // Each channel's references come from its own station's 3104, so channels 1 and 0 differ.
        QCOMPARE(m.channel(1).references.maxFrequency, 50.0); // station 5's maximum frequency
        QCOMPARE(m.channel(0).references.maxFrequency, fx.drive.get(1, 3104) / 10.0);
        QCOMPARE(m.channelNodeText(4), QStringLiteral("Node 005"));
    }

    // A command's blocking reads beside the running loop: every one gets its
    // own answer, and no poll ever lands inside a transaction.
    void commandReadsBesideTheLoop()
    {
        MonitorFixture fx;
        QVERIFY(fx.start());
        QVERIFY(fx.drive.set(1, R::MotorCurrent, 123));
        QVERIFY(fx.drive.set(1, R::MotorTorque, 77));
        MonitorController &m = *fx.monitor;
        m.setChoice(0, fx.choice(QStringLiteral("Motor Current")));
        m.setChoice(1, fx.choice(QStringLiteral("Output Frequency")));
        QVERIFY(fx.runCycles(2));
        for (int i = 0; i < 30; ++i) {
            // readRegister is the loud, blocking read; thirty of them are made while the loop
            // keeps polling on the same line.
            const RegisterRead r = fx.drive.state.link->readRegister(1, R::MotorTorque);
            QVERIFY(r);
            QCOMPARE(r.value, quint16(77));
        }
        QVERIFY(fx.runCycles(2));
        QVERIFY(fx.stopAndWait());
        // The scheduler counts every poll that started while a transaction held the line; none may
        // have.
        QCOMPARE(fx.drive.state.scheduler->pollsInsideTransaction(), 0);
        QCOMPARE(m.channel(0).reading.text, QStringLiteral("12.3"));
        QVERIFY(fx.drive.ui.messages.isEmpty());
        QVERIFY(fx.drive.ui.commErrors.isEmpty());
    }

    void scanQuestionOnAnUnscannedNetwork()
    {
        MonitorFixture fx;
        QVERIFY(fx.startOffline());
        // offerScan asks only on a drive network that is not scanned, and returns true only when
        // the answer is Yes.
        QVERIFY(!fx.monitor->offerScan()); // a single drive: no question
        fx.drive.state.comm.networkType = CommSettings::DriveNetwork;
        fx.drive.ui.answers = {Ui::Yes};
        QVERIFY(fx.monitor->offerScan());
        QCOMPARE(fx.drive.ui.messages.last().text,
                 QStringLiteral("Network has not been scanned !, would you like to scan it now?"));
        QCOMPARE(fx.drive.ui.messages.last().buttons, int(Ui::Yes | Ui::No));
        fx.drive.ui.answers = {Ui::No};
        QVERIFY(!fx.monitor->offerScan());
        fx.drive.state.network.networkScanned = true;
        const int asked = int(fx.drive.ui.messages.size());
        // Once scanned no question is put, so the message count stays as it was.
        QVERIFY(!fx.monitor->offerScan());
        QCOMPARE(int(fx.drive.ui.messages.size()), asked);
    }

    void startChecks()
    {
        MonitorFixture fx;
        QVERIFY(fx.startOffline());
        MonitorController &m = *fx.monitor;
        QVERIFY(!m.start());
        // Offline, Start refuses with a confirmation message rather than an information one.
        QCOMPARE(fx.drive.ui.messages.last().text, MonitorText::Offline);
        QCOMPARE(fx.drive.ui.messages.last().kind, Ui::Confirmation);
        // The exact text is checked, including the carriage return between its sentences.
        QVERIFY(MonitorText::Offline.contains(QLatin1String("estabilish communication with the unit.\rSelect")));

        MonitorFixture online;
        QVERIFY(online.start());
        QVERIFY(!online.monitor->start()); // nothing chosen, PI controller off
        QCOMPARE(online.drive.ui.messages.last().text,
                 QStringLiteral("Please select any of the monitor signals on the left side of monitor screen or "
                                "enable the PID control inside the drive."));
        QCOMPARE(online.drive.ui.messages.last().kind, Ui::Information);
        QVERIFY(!online.monitor->loopActive());
        QVERIFY(online.monitor->listsEnabled());
    }

    void failureAtStartThenRetry()
    {
        MonitorFixture fx;
        QVERIFY(fx.start());
        MonitorController &m = *fx.monitor;
        m.setChoice(0, fx.choice(QStringLiteral("Motor Current")));
        // No reply at all from now on; the communication error dialog is answered with Abort.
        QVERIFY(ok(fx.drive.sim.command(QStringLiteral("fault noreply always"))));
        fx.drive.ui.commAnswers = {Ui::Abort};
        QVERIFY(!m.start());
        QCOMPARE(fx.drive.ui.messages.last().text,
                 QStringLiteral("Communication failed, monitor function stopped!, Press Start to Retry."));
        QCOMPARE(fx.drive.ui.messages.last().kind, Ui::Warning);
        QVERIFY(!m.loopActive());
        QVERIFY(m.listsEnabled());
        // The reads of Start failed, so the frequency reference keeps its default of 60 Hz.
        QCOMPARE(m.channel(0).references.maxFrequency, 60.0); // the default
        QVERIFY(ok(fx.drive.sim.command(QStringLiteral("fault off"))));
        // The failure may have taken the link offline; it is reopened before the retry.
        if (!fx.drive.state.link->online())
            fx.drive.state.link->openLink();
        fx.drive.ui.messages.clear();
        QVERIFY(fx.runCycles(2));
        QVERIFY(fx.stopAndWait());
        QVERIFY(fx.drive.ui.messages.isEmpty());
    }

    void driveStopsAnsweringWhileRunning()
    {
        MonitorFixture fx;
        QVERIFY(fx.start());
        MonitorController &m = *fx.monitor;
        m.setChoice(0, fx.choice(QStringLiteral("Motor Current")));
        m.setChoice(1, fx.choice(QStringLiteral("Output Frequency")));
        QVERIFY(fx.runCycles(2));
        QSignalSpy finished(&m, &MonitorController::loopFinished);
        QVERIFY(ok(fx.drive.sim.command(QStringLiteral("fault noreply always"))));
        // The loop must give up on its own within 20 s, with exactly one message.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QCOMPARE(fx.drive.ui.messages.size(), 1);
        QCOMPARE(fx.drive.ui.messages.last().id, MessageId::MonitorCommFailed);
        QVERIFY(fx.drive.ui.commErrors.isEmpty()); // the loop's reads are quiet
        QVERIFY(m.listsEnabled());
        QCOMPARE(m.channel(0).reading.text.isEmpty(), false); // the last reading stays
        QVERIFY(ok(fx.drive.sim.command(QStringLiteral("fault off"))));
        // After the fault is cleared the same panel starts and runs cycles again.
        QVERIFY(fx.runCycles(2));
        QVERIFY(fx.stopAndWait());
    }

    void linkClosedWhileRunning()
    {
        MonitorFixture fx;
        QVERIFY(fx.start());
        MonitorController &m = *fx.monitor;
        m.setChoice(0, fx.choice(QStringLiteral("Motor Current")));
        QVERIFY(fx.runCycles(2));
        QSignalSpy finished(&m, &MonitorController::loopFinished);
        // Closing the link under the running loop ends it with the communication failure text and
        // window polling off.
        fx.drive.state.link->closeLink();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QCOMPARE(fx.drive.ui.messages.last().text, MonitorText::CommFailed);
        QVERIFY(!fx.drive.state.scheduler->windowPolling());
    }

    // The keypad opened while running holds the line until it closes; then
    // reading resumes with the channel that was waiting.
    void keypadPausesTheLoop()
    {
        MonitorFixture fx;
        QVERIFY(fx.start());
        MonitorController &m = *fx.monitor;
        // With handsBack false the keypad keeps the line until closeKeypad is called.
        fx.keypad->handsBack = false;
        m.setChoice(0, fx.choice(QStringLiteral("Motor Current")));
        m.setChoice(1, fx.choice(QStringLiteral("Output Frequency")));
        QVERIFY(fx.runCycles(2));
        m.requestKeypad();
        QCOMPARE(fx.keypad->shown, 0); // opened by the loop at its next step
        QTRY_COMPARE_WITH_TIMEOUT(fx.keypad->shown, 1, 5000);
        // Paused, the loop makes no reads: readsDone must not move over 300 ms while the keypad
        // holds the turn.
        QTRY_VERIFY_WITH_TIMEOUT(m.paused(), 2000);
        const int reads = m.readsDone();
        QTest::qWait(300);
        QCOMPARE(m.readsDone(), reads);
        QVERIFY(fx.drive.state.scheduler->turnHeldBy(LinkScheduler::Role::Keypad));
        QSignalSpy read(&m, &MonitorController::readingChanged);
        fx.keypad->closeKeypad();
        // After the keypad closes, at least two readings arrive, so reading resumed with more than
        // one channel.
        QTRY_VERIFY_WITH_TIMEOUT(read.count() >= 2, 5000);
        QVERIFY(!m.paused());
        QVERIFY(fx.stopAndWait());
    }

    // A keypad that gives the line back after its poll takes turns with the panel.
    void keypadTakesTurns()
    {
        MonitorFixture fx;
        QVERIFY(fx.start());
        MonitorController &m = *fx.monitor;
        m.setChoice(0, fx.choice(QStringLiteral("Motor Current")));
        QVERIFY(fx.runCycles(1));
        m.requestKeypad();
        QTRY_COMPARE_WITH_TIMEOUT(fx.keypad->shown, 1, 5000);
        const int reads = m.readsDone();
        // The keypad and the panel each get at least five turns within 10 s: neither starves the
        // other.
        QTRY_VERIFY_WITH_TIMEOUT(fx.keypad->turns >= 5 && m.readsDone() >= reads + 5, 10000);
        QVERIFY(fx.stopAndWait());
        m.close();
        QCOMPARE(fx.keypad->closed, 1); // closing the panel closes the keypad
    }

    void demoMode()
    {
        MonitorFixture fx;
        QVERIFY(fx.startOffline());
        MonitorController &m = *fx.monitor;
        QSignalSpy points(&m, &MonitorController::piPointAdded);
        m.setDemo(true);
        QVERIFY(m.demo());
        QVERIFY(!m.listsEnabled());
        // Demo mode puts signals 2 to 5 on channels 0 to 3, whatever was chosen.
        for (int n = 0; n < 4; ++n)
            QCOMPARE(m.channel(n).choice, n + 2);
        QTRY_VERIFY_WITH_TIMEOUT(points.count() >= 8, 5000);
        const double f = m.channel(0).reading.value;
        // The demo frequency stays between 31.5 and 32.4 against a 60 Hz maximum.
        QVERIFY2(f >= 31.5 && f <= 32.4, qPrintable(QString::number(f)));
        QCOMPARE(m.channel(0).reading.maximum, 60.0);
        // Channels 1 and 2 follow the database's rated current and motor voltage: half the current
        // within 0.15, and exactly half the voltage rounded.
        QVERIFY(qAbs(m.channel(1).reading.value - fx.drive.state.db.size().in / 2) <= 0.15);
        QVERIFY(qAbs(m.channel(2).reading.value - qRound(fx.drive.state.db.size().umot / 2)) < 1e-9);
        QVERIFY(m.channel(3).reading.value >= 60.0 && m.channel(3).reading.value <= 60.4);
        QCOMPARE(m.statusLabel(), QStringLiteral("DEMO MODE"));
        // The PI loop climbs towards its set point.
        QVERIFY(m.piReading().feedback > 0 && m.piReading().feedback < 100);
        // Stopping ends demo mode, but the lists stay locked until prepare() is called again, as
        // when the panel is shown.
        m.stop();
        QVERIFY(!m.demo());
        QVERIFY(!m.listsEnabled()); // until the panel is shown again
        QVERIFY(m.prepare());
        QVERIFY(m.listsEnabled());
        // Start ends demo mode (and, offline, says so).
        m.setDemo(true);
        // Start while in demo mode ends demo mode, then refuses because the panel is offline.
        QVERIFY(!m.start());
        QVERIFY(!m.demo());
    }

    void filesThroughThePanel()
    {
        MonitorFixture fx;
        QVERIFY(fx.startOffline());
        MonitorController &m = *fx.monitor;
        QTemporaryDir dir;
        // Choices are set by raw number here, not looked up by name.
        m.setChoice(0, 2);
        m.setChoice(3, 5);
        MeterSelection digital = m.channel(2).meter;
        digital.meterType = MeterSelection::Digital;
        // Channel 2's meter is made digital; after loading, it is stored under the key MONITORMTR3
        // with the value 3.
        m.applyMeterSelection(2, digital);
        fx.drive.state.project.projectName = QStringLiteral("Pump 7");
        // A name with another extension: the warning, then the extension replaced.
        fx.drive.ui.fileAnswers = {dir.filePath(QStringLiteral("first.txt"))};
        QVERIFY(m.saveFile());
        QCOMPARE(fx.drive.ui.fileDialogs.last(),
                 QStringLiteral("save Save KD Monitor Files|KD Monitor Files (*.KDM)|*.KDM||Pump 7.KDM"));
        QCOMPARE(fx.drive.ui.messages.last().text, MonitorText::WrongExtension);
        const QString saved = dir.filePath(QStringLiteral("first.KDM"));
        QVERIFY(QFileInfo::exists(saved));
        // The next save proposes the last name; an existing file is replaced only on Yes.
        fx.drive.ui.fileAnswers = {saved};
        fx.drive.ui.answers = {Ui::No};
        m.setChoice(1, 4);
        // Choosing the existing file and answering No leaves the file untouched and the save
        // returns false.
        QVERIFY(!m.saveFile());
        QVERIFY(fx.drive.ui.fileDialogs.last().endsWith(QLatin1String("|") + saved));
        QCOMPARE(fx.drive.ui.messages.last().text,
                 saved + QStringLiteral(" already exists!\rDo you want to replace it?"));
        QCOMPARE(fx.drive.ui.messages.last().buttons, int(Ui::Yes | Ui::No));

        // Load into a fresh panel: the signals and meter types come back and are stored.
        MonitorFixture other;
        QVERIFY(other.startOffline());
        MonitorController &o = *other.monitor;
        other.drive.ui.fileAnswers = {saved};
        QVERIFY(o.loadFile());
        QCOMPARE(other.drive.ui.fileDialogs.last(), QStringLiteral("open Open File|KD Monitor Files (*.KDM)|*.KDM|"));
        QCOMPARE(o.channel(0).choice, 2);
        QCOMPARE(o.channel(1).choice, 0); // the refused replacement did not write channel 2's choice
        QCOMPARE(o.channel(3).choice, 5);
        QCOMPARE(o.channel(2).meter.meterType, int(MeterSelection::Digital));
        // Loading also writes the meter types to the settings store of the loading panel.
        QCOMPARE(other.store.value(MonitorKeys::SettingsGroup + "/MONITORMTR3").toString(), QStringLiteral("3"));

        // A refused file leaves the panel as it was.
        QFile junk(dir.filePath(QStringLiteral("junk.KDM")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("[FILE INFO]\r\n[DRIVE TYPE]\r\nN4007P5\r\n[FLASH NO.]\r\n4611\r\n[MONITOR SIGNALS KD]\r\nS1=junk "
                   "junk junk junk junk junk\r\n");
        junk.close();
        other.drive.ui.messages.clear();
        // loadFileFrom takes the path directly, with no file dialog, and reports one error
        // message.
        QVERIFY(!o.loadFileFrom(junk.fileName()));
        QCOMPARE(other.drive.ui.messages.size(), 1);
        QCOMPARE(other.drive.ui.messages.last().text, QStringLiteral("Error in line : 7 !"));
        QCOMPARE(o.channel(0).choice, 2);
        QCOMPARE(o.channel(3).choice, 5);
    }
};

QTEST_MAIN(TestMonitorController)
#include "tst_monitorcontroller.moc"
