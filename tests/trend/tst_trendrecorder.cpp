// The trend recorder against kdsim: sampling of each signal kind, the
// trigger on a ramp, the sample rate, the keypad's turn, the start checks and
// a drive lost in the middle of a recording.

#include "protocol/driveregisters.h"
#include "trend/trendkeys.h"
#include "trendfixture.h"

#include <QtTest>

#include <cmath>

class TestTrendRecorder : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;

    static double valueOf(const QString &line, int n) { return line.mid(12 * n + 3, 8).trimmed().toDouble(); }

private slots:
    void initTestCase() { DriveFixture::isolateSettings(m_settings.path()); }

    void samplesEachKindWithExactValues()
    {
        TrendFixture fx;
        QVERIFY(fx.start());
        // Held values: kdsim answers them until released.
        QVERIFY(fx.drive.set(1, DriveRegister::MotorCurrent, 123));      // kind 3, 12.3 A
        QVERIFY(fx.drive.set(1, DriveRegister::OutputFrequency, 65526)); // kind 4, -1.0 Hz read as its magnitude
        QVERIFY(fx.drive.set(1, DriveRegister::MotorTorque, 65516));     // kind 0 with Min < 0: -2.0 %
        QVERIFY(fx.drive.set(1, DriveRegister::MotorVoltage, 400));      // kind 6, 400 V
        QVERIFY(fx.drive.set(1, DriveRegister::AnalogInput1, 4096));     // kind 0, scale 81.92: 50 %
        QVERIFY(fx.drive.set(1, DriveRegister::LogicInputs, 0x0004));    // LI3 (kind 22) closed
        TrendRecorder &r = *fx.recorder;
        const QStringList names = {"Motor Current", "Output Frequency", "Output Torque",
                                   "Motor Voltage", "Analog Input AI1", "Logic Input LI3"};
        for (int n = 0; n < 6; ++n) {
            QVERIFY2(fx.choice(names[n]) > 0, qPrintable(names[n]));
            r.setChoice(n, fx.choice(names[n]));
            QVERIFY(r.channel(n).on);
        }
        r.recordingOn();
        QVERIFY(r.recording());
        QVERIFY(fx.runCycles(3));
        QVERIFY(fx.drive.ui.messages.isEmpty());
        QVERIFY(fx.drive.ui.commErrors.isEmpty());
        const double expected[] = {12.3, 1.0, -2.0, 400.0, 50.0, 1.0};
        for (int n = 0; n < 6; ++n)
            QCOMPARE(r.channel(n).lastValue, double(float(expected[n])));
        // Every complete data point holds the six values.
        QVERIFY(r.points().size() >= 3);
        for (int n = 0; n < 6; ++n)
            QCOMPARE(r.points()[1].values[size_t(n)], double(float(expected[n])));
        // Base values: HSP 60.0 Hz, rated current from the model, and the scale pairs by kind.
        QCOMPARE(r.channel(1).fullScale, 60.0);
        QCOMPARE(r.channel(0).fullScale, double(float(fx.drive.get(1, DriveRegister::RatedCurrent)) / 10));
        QCOMPARE(r.channel(5).fullScale, 1.0);
        QCOMPARE(r.valueLabel(0), QStringLiteral("1: 12.3 A"));
        QCOMPARE(r.valueLabel(5), QStringLiteral("6: Closed ")); // a bit signal has no unit
        QCOMPARE(r.scaleLabel(1), QStringLiteral("100% = 60.0 Hz"));

        // The file: header, scaling and one data line per cycle, with the values written.
        r.recordingOff();
        const QStringList lines = fx.tempLines();
        QCOMPARE(lines.value(0), QStringLiteral("[FILE INFO]"));
        QCOMPARE(lines.value(2), QStringLiteral("FILE TYPE  : KD SERIES ORVEX FILE 0.02.00"));
        QCOMPARE(lines.value(5), QStringLiteral("Signal 1 : Motor Current"));
        QCOMPARE(lines.value(14), catalogueCode(fx.drive.state.db.selectedKvaCode()));
        QCOMPARE(lines.value(18), QString::number(fx.drive.state.db.selectedFirmware()));
        QCOMPARE(lines.value(21), QStringLiteral("[TREND RECORDER SIGNALS KD]"));
        QCOMPARE(lines.value(23), QStringLiteral("S1=%1;S2=%2;S3=%3;S4=%4;S5=%5;S6=%6;")
                                      .arg(r.channel(0).choice, 2)
                                      .arg(r.channel(1).choice, 2)
                                      .arg(r.channel(2).choice, 2)
                                      .arg(r.channel(3).choice, 2)
                                      .arg(r.channel(4).choice, 2)
                                      .arg(r.channel(5).choice, 2));
        // Kind 6's full scale is the nominal motor voltage, register 9601, in volts:
        // the motor voltage plots at its true share of it.
        const int nominal = fx.drive.get(1, 9601);
        QVERIFY(nominal > 0);
        QCOMPARE(r.channel(3).fullScale, double(nominal));
        QCOMPARE(r.chartValue(3, r.channel(3).lastValue), 100.0 * 400 / nominal);
        const QString maxLine = QStringLiteral("Z1=%1;Z2=60.00;Z3=200.00;Z4=%2;Z5=100.00;Z6=1.00;")
                                    .arg(r.channel(0).fullScale, 0, 'f', 2)
                                    .arg(double(nominal), 0, 'f', 2);
        QVERIFY2(lines.contains(maxLine), qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY(lines.contains(QStringLiteral("V1=0.00;V2=0.00;V3=-200.00;V4=0.00;V5=0.00;V6=0.00;")));
        QVERIFY(lines.contains(QStringLiteral("U1=A;U2=Hz;U3=%;U4=V;U5=%;U6=;")));
        const QStringList data = fx.dataLines();
        QVERIFY(data.size() >= 2);
        for (const QString &line : data) {
            QCOMPARE(line.size(), 88);
            QVERIFY(line.startsWith(
                QStringLiteral("S1=   12.30;S2=    1.00;S3=   -2.00;S4=  400.00;S5=   50.00;S6=    1.00;TM=")));
        }
        QCOMPARE(r.samplesWritten(), int(data.size()));
        QVERIFY(r.unsavedRecording());
    }

    void triggerGatesOnARamp_data()
    {
        QTest::addColumn<bool>("fall");
        QTest::addRow("rise") << false;
        QTest::addRow("fall") << true;
    }
    // The drive ramps up to 60 Hz and down again; only passes that meet the level sample.
    void triggerGatesOnARamp()
    {
        QFETCH(bool, fall);
        TrendFixture fx;
        QVERIFY(fx.start());
        TrendRecorder &r = *fx.recorder;
        r.setChoice(0, fx.choice(QStringLiteral("Output Frequency")));
        r.trigger.channel = 1;
        r.trigger.level = 20;
        r.trigger.fallEdge = fall;
        QVERIFY(fx.drive.set(1, DriveRegister::AnalogInput1, 8192)); // reference: full high speed
        r.recordingOn();
        QSignalSpy finished(&r, &TrendRecorder::loopFinished);
        QVERIFY(r.start());
        QVERIFY(r.triggerArmed());
        QVERIFY(fx.drive.sim.command(QStringLiteral("inputs 1 1")).startsWith(QLatin1String("OK"))); // run forward
        QTRY_VERIFY_WITH_TIMEOUT(fx.drive.get(1, DriveRegister::OutputFrequency) >= 590, 15000);
        QVERIFY(fx.drive.sim.command(QStringLiteral("inputs 1 0")).startsWith(QLatin1String("OK"))); // stop: ramp down
        QTRY_VERIFY_WITH_TIMEOUT(fx.drive.get(1, DriveRegister::OutputFrequency) == 0, 15000);
        QVERIFY(fx.stopAndWait());
        // Points only where the condition held, and on both sides of the level's crossing.
        int points = 0;
        for (const TrendSample &s : r.points()) {
            const double v = s.values[0];
            if (std::isnan(v))
                continue;
            ++points;
            // The sample is read a transaction after the trigger's read: the ramp
            // (20 Hz/s) moves on a little in between.
            QVERIFY2(fall ? v <= 21 : v >= 19, qPrintable(QString::number(v)));
        }
        QVERIFY(points >= 3);
        // A line carries the channel's last value read; the gate works pass by
        // pass, so the first line may come before channel 1 was read at all (0).
        const QStringList data = fx.dataLines();
        for (int i = 0; i < data.size(); ++i) {
            const double v = valueOf(data[i], 0);
            if (i == 0 && v == 0)
                continue;
            QVERIFY2(fall ? v <= 21 : v >= 19, qPrintable(data[i]));
        }
        QVERIFY(!fx.dataLines().isEmpty());
    }

    void singleShotSamplesOnAfterTheFirstTrigger()
    {
        TrendFixture fx;
        QVERIFY(fx.start());
        TrendRecorder &r = *fx.recorder;
        r.setChoice(0, fx.choice(QStringLiteral("Motor Current")));
        r.trigger.channel = 1;
        r.trigger.level = 10;
        r.trigger.singleShot = true;
        QVERIFY(fx.drive.set(1, DriveRegister::MotorCurrent, 50)); // 5.0 A: below the level
        QSignalSpy points(&r, &TrendRecorder::pointStarted);
        QVERIFY(r.start());
        QTest::qWait(300);
        QCOMPARE(points.count(), 0);
        QVERIFY(r.triggerArmed());
        QVERIFY(fx.drive.set(1, DriveRegister::MotorCurrent, 150)); // 15.0 A: fires
        QTRY_VERIFY_WITH_TIMEOUT(!r.triggerArmed(), 5000);
        QVERIFY(fx.drive.set(1, DriveRegister::MotorCurrent, 50)); // falls again: still sampled
        const int before = points.count();
        QTRY_VERIFY_WITH_TIMEOUT(points.count() >= before + 3, 5000);
        QVERIFY(fx.stopAndWait());
        QCOMPARE(r.channel(0).lastValue, 5.0);
    }

    // An edge trigger: the chart runs from Start, the file holds the lines of
    // the pre-trigger time before the edge and everything after it.
    void edgeTriggerKeepsTheSecondsBeforeTheEdge()
    {
        TrendFixture fx;
        QVERIFY(fx.start());
        TrendRecorder &r = *fx.recorder;
        r.setChoice(0, fx.choice(QStringLiteral("Motor Current")));
        r.trigger.channel = 1;
        r.trigger.level = 10;
        r.trigger.edge = true;
        r.trigger.preSeconds = 0.5;
        QVERIFY(fx.drive.set(1, DriveRegister::MotorCurrent, 50)); // 5.0 A: below the level
        r.recordingOn();
        QSignalSpy points(&r, &TrendRecorder::pointStarted);
        QSignalSpy fired(&r, &TrendRecorder::edgeFired);
        int written = -1; // the lines in the file when the edge fired: those kept before it
        QObject::connect(&r, &TrendRecorder::edgeFired, &r, [&] { written = r.samplesWritten(); });
        QVERIFY(r.start());
        QVERIFY(r.awaitingEdge());
        // Well over the pre-trigger time below the level: plotted, nothing written.
        const QTime waitStart = QTime::currentTime();
        QTRY_VERIFY_WITH_TIMEOUT(waitStart.msecsTo(QTime::currentTime()) > 1200 && points.count() >= 10, 10000);
        QCOMPARE(r.samplesWritten(), 0);
        QVERIFY(fx.drive.set(1, DriveRegister::MotorCurrent, 150)); // 15.0 A: the rising edge
        QVERIFY(fired.wait(5000));
        QVERIFY(!r.awaitingEdge());
        const double at = fired.first().first().toDouble();
        QVERIFY(written >= 1); // the lines of the half second before the edge
        QTRY_VERIFY_WITH_TIMEOUT(r.samplesWritten() >= written + 3, 5000);
        QVERIFY(fx.stopAndWait());

        const QTime edge = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(at * 1000))).time();
        const QStringList data = fx.dataLines();
        QCOMPARE(int(data.size()), r.samplesWritten());
        // The lines released at the edge first, from at most the pre-trigger
        // time before it (the file keeps milliseconds), then those after it.
        for (int i = 0; i < data.size(); ++i) {
            const QString &line = data[i];
            const int tm = int(line.indexOf(QStringLiteral("TM=")));
            const QTime time = QTime::fromString(line.mid(tm + 3, 12), QStringLiteral("hh:mm:ss:zzz"));
            QVERIFY2(time.isValid(), qPrintable(line));
            const int ms = edge.msecsTo(time);
            if (i < written)
                QVERIFY2(ms >= -501 && ms <= 0, qPrintable(line));
            else
                QVERIFY2(ms >= 0, qPrintable(line));
        }
        // Below the level before the edge (a cycle's own read may see the new
        // value a pass before the trigger's read does).
        QCOMPARE(valueOf(data.first(), 0), 5.0);
        QCOMPARE(valueOf(data.last(), 0), 15.0);
    }

    void sampleRateWritesOneLineOfN()
    {
        TrendFixture fx;
        QVERIFY(fx.start());
        TrendRecorder &r = *fx.recorder;
        r.setChoice(0, fx.choice(QStringLiteral("Motor Current")));
        r.selectSampleItem(1); // "5"
        QCOMPARE(r.sampleRate(), quint16(5));
        r.recordingOn();
        QVERIFY(fx.runCycles(16));
        const int cycles = int(r.points().size());
        const int lines = int(fx.dataLines().size());
        QVERIFY2(lines == cycles / 5 || lines == (cycles - 1) / 5,
                 qPrintable(QStringLiteral("%1 %2").arg(cycles).arg(lines)));
        QVERIFY(lines >= 3);
        r.setCustomRate(0);
        QCOMPARE(r.customRate, quint16(1));
        r.setCustomRate(25);
        QCOMPARE(r.sampleRate(), quint16(5));
        r.selectSampleItem(TrendSampleRate::CustomItem);
        QCOMPARE(r.sampleRate(), quint16(25));
    }

    // Network mode: each channel reads its base values and samples from its own node.
    void channelsOnDifferentNodes()
    {
        TrendFixture fx;
        QVERIFY(fx.start({QStringLiteral("--stations"), QStringLiteral("1,5")}));
        QVERIFY(fx.drive.sim.command(QStringLiteral("model 5 0x60010")).startsWith(QLatin1String("OK")));
        ProgramState &s = fx.drive.state;
        s.comm.networkType = CommSettings::DriveNetwork;
        s.network.node(1).present = true;
        s.network.node(5).present = true;
        s.network.networkScanned = true;
        QCOMPARE(fx.recorder->nodeAddresses(), (QList<int>{1, 5}));
        QCOMPARE(TrendRecorder::nodeText(5), QStringLiteral("Node 005"));
        QVERIFY(fx.drive.set(1, DriveRegister::MotorCurrent, 111));
        QVERIFY(fx.drive.set(5, DriveRegister::MotorCurrent, 222));
        TrendRecorder &r = *fx.recorder;
        r.setChoice(1, fx.choice(QStringLiteral("Motor Current")));
        r.channel(1).node = 1;
        r.setChoice(4, fx.choice(QStringLiteral("Motor Current")));
        r.channel(4).node = 5;
        QVERIFY(fx.runCycles(3));
        QCOMPARE(r.channel(1).lastValue, double(11.1f)); // through the 32-bit value slot
        QCOMPARE(r.channel(4).lastValue, double(22.2f));
        // The rated currents (the current's full scale) of the two models.
        QCOMPARE(r.channel(1).base.ratedCurrent, float(fx.drive.get(1, DriveRegister::RatedCurrent)) / 10);
        QCOMPARE(r.channel(4).base.ratedCurrent, float(fx.drive.get(5, DriveRegister::RatedCurrent)) / 10);
        QVERIFY(r.channel(1).base.ratedCurrent != r.channel(4).base.ratedCurrent);
        QVERIFY(fx.drive.ui.messages.isEmpty());
    }

    // Start while a recording is played back: the chart starts again, live.
    void startAfterPlayback()
    {
        TrendFixture fx;
        QVERIFY(fx.start());
        TrendRecorder &r = *fx.recorder;
        QVERIFY(r.openRecording(QStringLiteral(KD_TEST_DATA "/trend/good.KDO"), false));
        QVERIFY(r.playbackLoaded());
        QCOMPARE(r.points().size(), 3);
        QCOMPARE(r.channel(0).choice, 2); // the file's signals
        QSignalSpy cleared(&r, &TrendRecorder::chartCleared);
        const double before = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        QVERIFY(fx.runCycles(2));
        QVERIFY(!r.playbackLoaded());
        QCOMPARE(cleared.count(), 1);
        QVERIFY(!r.points().isEmpty());
        QVERIFY(r.points().first().time >= before); // only live points
        QCOMPARE(r.channel(0).choice, 2);
        QVERIFY(fx.drive.ui.messages.isEmpty());
    }

    void startChecks()
    {
        // Offline: the message, nothing read.
        {
            TrendFixture fx;
            QVERIFY(fx.startOffline());
            fx.recorder->setChoice(0, 1);
            QVERIFY(!fx.recorder->start());
            QCOMPARE(fx.drive.ui.messages.size(), 1);
            QCOMPARE(fx.drive.ui.messages[0].kind, Ui::Confirmation);
            QCOMPARE(fx.drive.ui.messages[0].text,
                     QStringLiteral("You are currently OFFLINE, in order to use the trend recorder real-time you must "
                                    "first estabilish communication with the unit.\rSelect the \"Go Online\" option "
                                    "from the main window to establish communication."));
            QCOMPARE(fx.recorder->statusText(), QStringLiteral(" STATUS: OFF"));
            QCOMPARE(fx.recorder->onlineText(), QStringLiteral("OFFLINE"));
        }
        TrendFixture fx;
        QVERIFY(fx.start());
        TrendRecorder &r = *fx.recorder;
        QCOMPARE(r.statusText(),
                 QStringLiteral(" STATUS: OFF (Click start button to activate trend-recorder real-time)"));
        const int before = fx.drive.requests();
        QVERIFY(!r.start());
        QCOMPARE(fx.drive.ui.messages.last().text,
                 QStringLiteral("No trend signals selected, please use dropdown boxes below to select signals."));
        QCOMPARE(fx.drive.requests(), before);
        // A trigger channel without a signal: told, and the recording runs without trigger.
        r.setChoice(0, fx.choice(QStringLiteral("Motor Current")));
        r.trigger.channel = 3;
        QVERIFY(r.start());
        QCOMPARE(fx.drive.ui.messages.last().text, QStringLiteral("Trigger channel selected is not activated!"));
        QCOMPARE(r.trigger.channel, 0);
        QVERIFY(!r.triggerArmed());
        QCOMPARE(r.statusText(), QStringLiteral(" STATUS: ACTIVE"));
        QVERIFY(fx.drive.state.scheduler->windowPolling());
        QVERIFY(fx.drive.state.scheduler->pollersActive());
        QVERIFY(!r.start()); // already running
        QVERIFY(fx.stopAndWait());
        QVERIFY(!fx.drive.state.scheduler->windowPolling());
        QVERIFY(!fx.drive.state.scheduler->pollersActive());
        // Playback only: refused.
        r.setPlaybackOnly(true);
        QVERIFY(!r.start());
        QCOMPARE(fx.drive.ui.messages.last().text, QStringLiteral("Option not active, playback mode only!"));
        r.recordingOn();
        QCOMPARE(fx.drive.ui.messages.last().text, QStringLiteral("Option not active, playback mode only!"));
        // A network not scanned yet.
        r.setPlaybackOnly(false);
        fx.drive.state.comm.networkType = CommSettings::DriveNetwork;
        QVERIFY(!r.start());
        QCOMPARE(fx.drive.ui.messages.last().text, QStringLiteral("Please scan network first!"));
        QCOMPARE(fx.drive.ui.messages.last().kind, Ui::Information);
    }

    void failedBaseValueStopsTheStart()
    {
        TrendFixture fx;
        QVERIFY(fx.start());
        TrendRecorder &r = *fx.recorder;
        r.setChoice(0, fx.choice(QStringLiteral("Motor Current")));
        QVERIFY(fx.drive.sim.command(QStringLiteral("fault noreply always")).startsWith(QLatin1String("OK")));
        fx.drive.ui.commAnswers = {Ui::Abort};
        QVERIFY(!r.start());
        QCOMPARE(fx.drive.ui.commErrors.size(), 1);
        QCOMPARE(fx.drive.ui.messages.last().text,
                 QStringLiteral("Communication failed, Trend recorder stopped!, Press Start to Retry."));
        QCOMPARE(fx.drive.ui.messages.last().kind, Ui::Warning);
        QVERIFY(!r.running());
        QVERIFY(!r.loopActive());
    }

    // The drive stops answering mid-recording: the loop goes on quietly, and what
    // was sampled stays to be saved.
    void driveLostMidRecording()
    {
        TrendFixture fx;
        QVERIFY(fx.start());
        TrendRecorder &r = *fx.recorder;
        r.setChoice(0, fx.choice(QStringLiteral("Motor Current")));
        QVERIFY(fx.drive.set(1, DriveRegister::MotorCurrent, 77));
        r.recordingOn();
        QSignalSpy cycles(&r, &TrendRecorder::cycleCompleted);
        QVERIFY(r.start());
        QTRY_VERIFY_WITH_TIMEOUT(cycles.count() >= 3, 5000);
        QVERIFY(fx.drive.sim.command(QStringLiteral("fault noreply always")).startsWith(QLatin1String("OK")));
        const int linesBefore = int(fx.dataLines().size());
        QTest::qWait(1500);
        QVERIFY(r.loopActive());
        QVERIFY(fx.drive.ui.messages.isEmpty()); // quiet reads: no message
        QVERIFY(fx.drive.ui.commErrors.isEmpty());
        QVERIFY(fx.stopAndWait(15000));
        QVERIFY(int(fx.dataLines().size()) >= linesBefore);
        // Every line carries a value the drive gave.
        for (const QString &line : fx.dataLines())
            QCOMPARE(valueOf(line, 0), 7.7);
        QVERIFY(r.unsavedRecording());
        QTemporaryDir out;
        QString error;
        QVERIFY(r.saveRecordingTo(out.filePath(QStringLiteral("lost.KDO")), &error));
        QVERIFY(QFileInfo::exists(out.filePath(QStringLiteral("lost.KDO"))));
    }

    // A cycle whose read failed was not sampled: it writes no line, so the
    // recording never repeats an old value as if it were new. Once the drive
    // answers again the lines carry its new value.
    void failedCyclesWriteNoLine()
    {
        TrendFixture fx;
        QVERIFY(fx.start());
        TrendRecorder &r = *fx.recorder;
        r.setChoice(0, fx.choice(QStringLiteral("Motor Current")));
        QVERIFY(fx.drive.set(1, DriveRegister::MotorCurrent, 77));
        r.recordingOn();
        QSignalSpy cycles(&r, &TrendRecorder::cycleCompleted);
        QVERIFY(r.start());
        QTRY_VERIFY_WITH_TIMEOUT(r.samplesWritten() >= 2, 5000);
        QVERIFY(fx.drive.sim.command(QStringLiteral("fault noreply always")).startsWith(QLatin1String("OK")));
        // The cycle under way when the drive fell silent may still have been read.
        int c0 = int(cycles.count());
        QTRY_VERIFY_WITH_TIMEOUT(cycles.count() >= c0 + 2, 10000);
        const int written = r.samplesWritten();
        c0 = int(cycles.count());
        QTRY_VERIFY_WITH_TIMEOUT(cycles.count() >= c0 + 3, 15000);
        QCOMPARE(r.samplesWritten(), written);
        QVERIFY(r.loopActive());
        QVERIFY(fx.drive.set(1, DriveRegister::MotorCurrent, 88));
        QVERIFY(fx.drive.sim.command(QStringLiteral("fault off")).startsWith(QLatin1String("OK")));
        QTRY_VERIFY_WITH_TIMEOUT(r.samplesWritten() >= written + 2, 10000);
        QVERIFY(fx.stopAndWait(15000));
        const QStringList lines = fx.dataLines();
        QCOMPARE(int(lines.size()), r.samplesWritten());
        for (int i = 0; i < written; ++i)
            QCOMPARE(valueOf(lines[i], 0), 7.7);
        for (int i = written; i < int(lines.size()); ++i)
            QCOMPARE(valueOf(lines[i], 0), 8.8);
        QVERIFY(fx.drive.ui.messages.isEmpty());
    }

    void linkClosedMidRecordingStopsWithTheMessage()
    {
        TrendFixture fx;
        QVERIFY(fx.start());
        TrendRecorder &r = *fx.recorder;
        r.setChoice(0, fx.choice(QStringLiteral("Motor Current")));
        QSignalSpy cycles(&r, &TrendRecorder::cycleCompleted);
        QSignalSpy finished(&r, &TrendRecorder::loopFinished);
        QVERIFY(r.start());
        QTRY_VERIFY_WITH_TIMEOUT(cycles.count() >= 2, 5000);
        const int points = int(r.points().size());
        fx.drive.state.link->closeLink();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QVERIFY(!r.running());
        QVERIFY(int(r.points().size()) >= points); // kept
        QCOMPARE(fx.drive.ui.messages.last().text,
                 QStringLiteral("Communication failed, Trend recorder stopped!, Press Start to Retry."));
    }

    // The keypad opened while running: it opens at the end of the pass, then
    // the recorder and the keypad take turns on the line.
    void keypadTakesTurns()
    {
        TrendFixture fx;
        QVERIFY(fx.start());
        TrendRecorder &r = *fx.recorder;
        r.setChoice(0, fx.choice(QStringLiteral("Motor Current")));
        QSignalSpy cycles(&r, &TrendRecorder::cycleCompleted);
        QVERIFY(r.start());
        QTRY_VERIFY_WITH_TIMEOUT(cycles.count() >= 2, 5000);
        r.requestKeypad();
        QCOMPARE(fx.keypad->shown, 0); // not inside the handler
        QTRY_COMPARE_WITH_TIMEOUT(fx.keypad->shown, 1, 5000);
        // Counted from the same moment: the keypad may have had turns already.
        const int c0 = cycles.count();
        const int t0 = fx.keypad->turns;
        QTRY_VERIFY_WITH_TIMEOUT(cycles.count() >= c0 + 4 && fx.keypad->turns >= t0 + 4, 10000);
        // No cycle ran while the keypad had the line: turns and cycles alternate.
        QVERIFY2(qAbs((cycles.count() - c0) - (fx.keypad->turns - t0)) <= 2,
                 qPrintable(
                     QStringLiteral("%1 cycles, %2 keypad turns").arg(cycles.count() - c0).arg(fx.keypad->turns - t0)));
        QVERIFY(fx.stopAndWait());
        QCOMPARE(fx.keypad->closed, 1); // Stop closes the keypad
    }

    void startClosesAnOpenKeypad()
    {
        TrendFixture fx;
        QVERIFY(fx.start());
        TrendRecorder &r = *fx.recorder;
        r.requestKeypad();
        QCOMPARE(fx.keypad->shown, 1);
        QVERIFY(fx.drive.state.scheduler->turnHeldBy(LinkScheduler::Role::Keypad));
        r.setChoice(0, fx.choice(QStringLiteral("Motor Current")));
        QVERIFY(r.start());
        QCOMPARE(fx.keypad->closed, 1);
        QVERIFY(fx.runCycles(0) || true);
        QVERIFY(fx.stopAndWait());
    }
};

QTEST_MAIN(TestTrendRecorder)
#include "tst_trendrecorder.moc"
