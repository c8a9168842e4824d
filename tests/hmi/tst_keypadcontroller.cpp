// The keypad against kdsim: PC control on and off, run, reverse, reference and
// stop seen in the drive's registers and ramp; a trip, its text and the reset;
// the link lost with commands waiting; closing while the drive runs; the
// status lamps; the monitor lines; the offline keypad.

#include "drive/driveoperations.h"
#include "keypadfixture.h"
#include "link/keypadhost.h"
#include "trend/trendrecorder.h"

#include <QtTest>

// The shell's part for the tests: the keypad opened and closed beside a
// polling window, with the closing question.
class ControllerHost : public KeypadHost {
public:
    // The host keeps only a reference, so the keypad controller must outlive it; in the trend test
    // the host is declared after the fixture and is destroyed first.
    explicit ControllerHost(KeypadController &keypad) : m_keypad(keypad) {}
    // Reports the controller's own active flag, so a keypad that open() left inactive, as the
    // offline one is, reads as closed to the shell.
    bool keypadOpen() const override { return m_keypad.active(); }
    void showKeypad() override
    {
        // Counts every request to show the keypad, even when it is already open; the trend test
        // expects exactly one request.
        ++shown;
        // Opening only an inactive keypad keeps a second request from restarting it.
        if (!m_keypad.active())
            m_keypad.open();
    }
    void closeKeypad() override
    {
        // closed() runs only when queryClose() agrees. With a PC-controlled drive running, the
        // user's Yes makes queryClose() return false and leaves the keypad open while it stops the
        // drive.
        if (m_keypad.active() && m_keypad.queryClose())
            m_keypad.closed();
    }
    // Public so the tests can read how often the shell was asked to show the keypad.
    int shown = 0;

private:
    KeypadController &m_keypad;
};

using namespace DriveRegister;

// Each test builds its own KeypadFixture, so kdsim, the keypad and the recorded UI messages start
// fresh in every test function and every data row.
class TestKeypadController : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;

private slots:
    // Points the program settings at the temporary directory, which lives as long as the test
    // object and so covers every test function.
    void initTestCase() { DriveFixture::isolateSettings(m_settings.path()); }

    void runReverseReferenceAndStop()
    {
        KeypadFixture fx;
        QVERIFY(fx.start());
        // Read before control is taken, so the test can later check that the keypad kept the
        // drive's own reference channel.
        const int referenceChannelBefore = fx.get(ReferenceChannel);
        QVERIFY(fx.openUnderControl());
        KeypadController &k = *fx.keypad;
        // Under PC control the keypad writes 10 and 164 into the two channel registers; the
        // restarted drive in the line-loss test is preset with the same pair.
        QCOMPARE(fx.get(CommandChannel), 10);
        QCOMPARE(fx.get(ReferenceChannel), 164);
        // 14 (0x000E) is the keypad's stopped command word under control; the stop key writes the
        // same value later in this test.
        QVERIFY(fx.until([&] { return fx.get(CommandWord) == 14; }));
        // keptChannels(1) is the pair (command channel, reference channel) that node 1 held before
        // control was taken. The command channel read 1 here, and the reference is the value read
        // above.
        QCOMPARE(k.keptChannels(1), qMakePair(1, referenceChannelBefore));
        QVERIFY(fx.until([&] { return k.display().caption == "KD Series Drive HMI : ONLINE (PC Control)"; }));
        // Under control, OFF is enabled and ON is disabled; controlOff() later reverses this.
        QVERIFY(k.display().offEnabled);
        QVERIFY(!k.display().onEnabled);

        // Half the knob: half the largest reference, in rpm.
        k.knobMoved(50);
        // The reference text follows the knob at once. Nothing is sent until knobReleased()
        // returns true, which it does only when the change is accepted.
        QCOMPARE(k.referenceText(), QStringLiteral("900"));
        QVERIFY(k.knobReleased());
        // The new reference reaches the drive on a later poll, so the test waits for it rather
        // than reading it at once.
        QVERIFY(fx.until([&] { return fx.get(SpeedReference) == 900; }));

        // Run changes the command word from 14 (0x000E) to 0x000F. The drive then shows ACC while
        // it ramps and RUN once it reaches speed.
        k.runKey();
        QVERIFY(fx.until([&] { return fx.get(CommandWord) == 0x000F; }));
        QVERIFY(fx.until([&] { return k.display().stateText == "ACC"; }));
        // 900 of 1800 rpm is half of the 60 Hz high speed.
        QVERIFY(fx.until([&] { return fx.frequency() == 300; }));
        QVERIFY(fx.until([&] { return k.display().stateText == "RUN"; }));
        QVERIFY(k.display().forwardLamp);
        QVERIFY(!k.display().reverseLamp);
        QVERIFY(k.display().runLamp);
        QVERIFY(!k.stopped());

        // The reverse word 0x080F is the run word with 0x0800 added; the direction-lamp test ties
        // 0x080F to reverse and 0x000F to forward.
        k.directionKey();
        QVERIFY(fx.until([&] { return fx.get(CommandWord) == 0x080F; }));
        QVERIFY(fx.until([&] { return fx.frequency() == -300; }));
        QVERIFY(fx.until([&] { return k.display().reverseLamp && !k.display().forwardLamp; }));
        // reverse() is the keypad's own direction state, checked after the lamps so that display
        // and state agree.
        QVERIFY(k.reverse());

        k.stopResetKey();
        // Stop returns the command word to 14. stopped() is true at once, even though the ramp
        // down to 0 takes several polls.
        QVERIFY(fx.until([&] { return fx.get(CommandWord) == 0x000E; }));
        QVERIFY(k.stopped());
        QVERIFY(fx.until([&] { return fx.frequency() == 0; }));
        QVERIFY(fx.until([&] { return k.display().stateText == "RDY" && !k.display().runLamp; }));
        // On failure this prints the first message's text; value(0) gives an empty message when
        // the list is empty, so the failure text itself cannot go out of range.
        QVERIFY2(fx.drive.ui.messages.isEmpty(), qPrintable(fx.drive.ui.messages.value(0).text));
        QVERIFY(fx.drive.ui.commErrors.isEmpty());
        // The scheduler must have counted no keypad polls inside a transaction across the whole
        // run.
        QCOMPARE(fx.drive.state.scheduler->pollsInsideTransaction(), 0);
    }

    void controlOffRestoresTheChannels_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("reference");
        QTest::addColumn<int>("commandAfter");
        QTest::addColumn<int>("referenceAfter");
        // The drive's own channels are kept and written back when control is turned off.
        QTest::newRow("terminals and AI1 come back") << 3 << 1 << 3 << 1;
        // When the drive already held the keypad's channels 10 and 164, turning control off writes
        // 1 and 1 instead of restoring the link channels.
        QTest::newRow("already the link: back to 1 and 1") << 10 << 164 << 1 << 1;
    }
    void controlOffRestoresTheChannels()
    {
        QFETCH(int, command);
        QFETCH(int, reference);
        KeypadFixture fx;
        QVERIFY(fx.start());
        // Writes node 1's registers directly in kdsim before the keypad opens, so these are the
        // channels it finds and keeps.
        QVERIFY(fx.drive.set(1, CommandChannel, command));
        QVERIFY(fx.drive.set(1, ReferenceChannel, reference));
        KeypadController &k = *fx.keypad;
        k.open();
        // One poll without control, so the keypad has read the drive before it takes control.
        QVERIFY(fx.polls(1));
        k.controlOn();
        // A negative first value means the channels have not been captured yet, so the test waits
        // until the pair is filled in.
        QVERIFY(fx.until([&] { return k.keptChannels(1).first >= 0; }));
        QCOMPARE(k.keptChannels(1), qMakePair(command, reference));
        QVERIFY(fx.until([&] { return fx.get(CommandWord) == 14; }));
        QVERIFY(fx.until([&] { return k.pcControl(); }));
        // After OFF the test waits for both channels to be restored, the command word to clear to
        // 0 and ON to be enabled again.
        k.controlOff();
        QFETCH(int, commandAfter);
        QFETCH(int, referenceAfter);
        QVERIFY(fx.until([&] { return fx.get(CommandChannel) == commandAfter; }));
        QVERIFY(fx.until([&] { return fx.get(ReferenceChannel) == referenceAfter; }));
        QVERIFY(fx.until([&] { return fx.get(CommandWord) == 0; }));
        QVERIFY(fx.until([&] { return !k.pcControl() && k.display().onEnabled; }));
        // Without control the caption loses its " (PC Control)" suffix.
        QCOMPARE(k.display().caption, QStringLiteral("KD Series Drive HMI : ONLINE"));
    }

    void controlOffRefusedWhileRunning()
    {
        KeypadFixture fx;
        QVERIFY(fx.start());
        QVERIFY(fx.openUnderControl());
        KeypadController &k = *fx.keypad;
        // 1800 is the full reference, so the drive is certainly turning when OFF is pressed.
        k.referenceEntered("1800");
        k.runKey();
        QVERIFY(fx.until([&] { return fx.frequency() > 0; }));
        // While the motor turns, OFF is refused with DriveOperations' running text; the channel
        // stays 10 and the run word 0x000F stays in place.
        k.controlOff();
        QVERIFY(fx.until([&] { return !fx.messageTexts(MessageId::DriveRunning).isEmpty(); }));
        QCOMPARE(fx.messageTexts(MessageId::DriveRunning).first(), DriveOperations::DriveRunningText);
        QCOMPARE(fx.get(CommandChannel), 10);
        QCOMPARE(fx.get(CommandWord), 0x000F);
    }

    void commandsRefusedWithoutControl_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        // The key column selects a branch of the switch below: 0 run, 1 stop, 2 direction, 3 knob,
        // 4 the typed reference field.
        QTest::newRow("run") << 0 << "Run command is only active while Online and Control is turned to ON!";
        QTest::newRow("stop") << 1 << "Stop/Reset command is only active while Online and Control is turned to ON!";
        QTest::newRow("direction") << 2 << "Direction command is only active while Online and Control is turned to ON!";
        // The knob and the typed field refuse with different texts, though both change the
        // reference.
        QTest::newRow("knob") << 3 << "Turn Control to ON before changing the reference!";
        QTest::newRow("field") << 4 << "Turn Control to ON before changing the Frequency reference!";
    }
    void commandsRefusedWithoutControl()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        KeypadFixture fx;
        QVERIFY(fx.start());
        KeypadController &k = *fx.keypad;
        k.open();
        // Two polls, so the keypad is online and has read the drive before any key is pressed.
        QVERIFY(fx.polls(2));
        switch (key) {
        case 0: k.runKey(); break;
        case 1: k.stopResetKey(); break;
        case 2: k.directionKey(); break;
        case 3:
            // Without control the knob move is undone: the release is refused and both position
            // and text return to 0.
            k.knobMoved(40);
            QVERIFY(!k.knobReleased());
            QCOMPARE(k.knobPosition(), 0.0);
            QCOMPARE(k.referenceText(), QStringLiteral("0"));
            break;
        default: k.referenceEntered("500"); break;
        }
        // Every refusal gives exactly one message and queues nothing. Two more polls then prove
        // that neither the command word nor the reference reached the drive.
        QCOMPARE(fx.drive.ui.messages.size(), 1);
        QCOMPARE(fx.drive.ui.messages.first().text, text);
        // RequestCount bounds the Request enum, so the loop checks every request kind.
        for (int r = 0; r < KeypadController::RequestCount; ++r)
            QVERIFY(!k.pending(KeypadController::Request(r)));
        QVERIFY(fx.polls(2));
        QCOMPARE(fx.get(CommandWord), 0);
        QCOMPARE(fx.get(SpeedReference), 0);
    }

    void confirmationsAskFirst_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("raised");
        const QString run = "This will send a RUN Command to the drive!, Continue?";
        const QString stop = "This will send a STOP Command to the drive!, Continue?";
        const QString dir = "This will send a direction change command to the drive!, Continue?";
        const QString ref = "This will send a change of REFERENCE command to the drive!, Continue?";
        // Yes queues the request and Abort drops it; each row has exactly one answer for the one
        // question asked.
        QTest::newRow("run yes") << 0 << run << int(Ui::Yes) << true;
        QTest::newRow("run abort") << 0 << run << int(Ui::Abort) << false;
        QTest::newRow("stop yes") << 1 << stop << int(Ui::Yes) << true;
        QTest::newRow("direction abort") << 2 << dir << int(Ui::Abort) << false;
        QTest::newRow("reference yes") << 3 << ref << int(Ui::Yes) << true;
    }
    void confirmationsAskFirst()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, answer);
        QFETCH(bool, raised);
        KeypadFixture fx;
        QVERIFY(fx.start());
        ProgramSettings &s = fx.drive.state.settings;
        // Turns on all four confirmations; only the one matching the pressed key should ask a
        // question.
        s.confirmRun = s.confirmStopReset = s.confirmDirection = s.confirmReferenceChange = true;
        QVERIFY(fx.openUnderControl());
        KeypadController &k = *fx.keypad;
        // Between two polls, so that the request is seen before it is carried out.
        QSignalSpy polled(&k, &KeypadController::polled);
        // Fails if no poll arrives within 5 s; once one has arrived, the key press falls between
        // two polls.
        QVERIFY(polled.wait(5000));
        // The queued answer is used by the next question; a second question would find no answer
        // left.
        fx.drive.ui.answers = {Ui::Button(answer)};
        KeypadController::Request request = KeypadController::RunRequest;
        switch (key) {
        case 0: k.runKey(); break;
        case 1:
            k.stopResetKey();
            request = KeypadController::StopRequest;
            break;
        case 2:
            k.directionKey();
            request = KeypadController::DirectionRequest;
            break;
        default:
            k.knobMoved(10);
            // The release's return value is not checked here; the question and the pending flag
            // carry the result.
            k.knobReleased();
            request = KeypadController::ReferenceRequest;
            break;
        }
        QCOMPARE(fx.drive.ui.messages.size(), 1);
        QCOMPARE(fx.drive.ui.messages.first().text, text);
        // Confirmations offer only Yes and Abort, unlike the three-button closing question.
        QCOMPARE(fx.drive.ui.messages.first().buttons, int(Ui::Yes | Ui::Abort));
        QCOMPARE(k.pending(request), raised);
    }

    void tripShowsItsTextAndResets_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("overload") << 17 << "Motor overload fault";
        // A code that has no text falls back to "- (fault code N)"; the faultTexts rows show more
        // such codes.
        QTest::newRow("a code without a text keeps its number") << 120 << "- (fault code 120)";
    }
    void tripShowsItsTextAndResets()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        KeypadFixture fx;
        QVERIFY(fx.start());
        QVERIFY(fx.openUnderControl());
        KeypadController &k = *fx.keypad;
        k.referenceEntered("900");
        k.runKey();
        QVERIFY(fx.until([&] { return fx.frequency() > 0; }));
        // kdsim's trip command on node 1 answers with a line starting with OK when accepted.
        QVERIFY(fx.drive.sim.command(QStringLiteral("trip 1 %1").arg(code)).startsWith("OK"));
        // faultShown is waited for; the state text, fault text and lamps are then read from the
        // same display update.
        QVERIFY(fx.until([&] { return k.display().faultShown; }));
        QCOMPARE(k.display().stateText, QStringLiteral("FLT"));
        QCOMPARE(k.display().faultText, text);
        QVERIFY(k.display().faultLamp);
        QVERIFY(!k.display().runLamp);
        // The tripped drive's output frequency is already 0 when the fault is shown.
        QCOMPARE(fx.frequency(), 0);

        // The reference the drive holds is replaced by the keypad's after the reset.
        QVERIFY(fx.drive.set(1, SpeedReference, 5));
        // During a fault the stop/reset key queues a reset, not a stop, as the two checks after it
        // prove.
        k.stopResetKey();
        QVERIFY(k.pending(KeypadController::ResetRequest));
        QVERIFY(!k.pending(KeypadController::StopRequest));
        // The keypad's fault lamp follows bit 0x0008 of StatusWord, as the lamp test checks, so a
        // clear bit means the reset went through.
        QVERIFY(fx.until([&] { return (fx.get(StatusWord) & 0x0008) == 0; }));
        // After the reset the keypad writes its own 900 over the 5 planted above.
        QVERIFY(fx.until([&] { return fx.get(SpeedReference) == 900; }));
        QCOMPARE(fx.get(CommandWord), 14);
        // The reset leaves the keypad stopped, with the command word at 14.
        QVERIFY(k.stopped());
        QVERIFY(fx.until([&] { return !k.display().faultShown && k.display().stateText == "RDY"; }));
        QVERIFY(!k.display().faultLamp);
        // The fault went into the drive's log.
        QCOMPARE(fx.get(FaultRecord1), code);
        // The run has to be given again: the drive stays stopped.
        QVERIFY(fx.polls(3));
        QCOMPARE(fx.frequency(), 0);
        QVERIFY(fx.drive.ui.messages.isEmpty());
    }

    void faultTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // 0 has its own text rather than the fallback.
        QTest::newRow("0") << 0 << "No fault memorized";
        QTest::newRow("5") << 5 << "Modbus local serial comm. fault";
        QTest::newRow("35") << 35 << "Brake's motor 3-phases loss";
        // 36, 74, 98 and 100 have no text and get the fallback; the rows beside them mark where
        // texts exist.
        QTest::newRow("36") << 36 << "- (fault code 36)";
        QTest::newRow("37") << 37 << "Hardware initialization fault";
        QTest::newRow("73") << 73 << "Hardware configuration fault";
        QTest::newRow("74") << 74 << "- (fault code 74)";
        QTest::newRow("98") << 98 << "- (fault code 98)";
        QTest::newRow("99") << 99 << "Channel switching fault";
        QTest::newRow("100") << 100 << "- (fault code 100)";
    }
    void faultTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        // keypadFaultText is a free function, so this test needs no fixture or drive.
        QCOMPARE(keypadFaultText(code), text);
    }

    void statusLampsWithoutControl_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("running");
        QTest::addColumn<int>("extended");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("run");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("reverse");
        // Only this row sets 0x0008 in the status word, and it shows FLT with every lamp off even
        // though its extended word is that of the accelerating row.
        QTest::newRow("fault over acceleration") << 0x0008 << 0x0000 << 0x0200 << "FLT" << false << false << false;
        // With the same status and running words, the extended word alone decides between ACC,
        // DEC, CLI and RUN in these rows.
        QTest::newRow("accelerating") << 0x0027 << 0x0004 << 0x0204 << "ACC" << true << true << false;
        QTest::newRow("decelerating") << 0x0027 << 0x0004 << 0x0404 << "DEC" << true << true << false;
        QTest::newRow("current limit") << 0x0027 << 0x0004 << 0x0804 << "CLI" << true << true << false;
        // Without control the direction comes from the drive's words; here the extended word turns
        // on the reverse lamp.
        QTest::newRow("running in reverse") << 0x0027 << 0x0004 << 0x8000 << "RUN" << true << false << true;
        QTest::newRow("ready") << 0x0021 << 0x0000 << 0x0000 << "RDY" << false << false << false;
    }
    void statusLampsWithoutControl()
    {
        QFETCH(int, status);
        QFETCH(int, running);
        QFETCH(int, extended);
        KeypadFixture fx;
        QVERIFY(fx.start());
        // All three status words are set in kdsim before opening, so the first polls read them.
        QVERIFY(fx.drive.set(1, StatusWord, status));
        QVERIFY(fx.drive.set(1, DriveStatusWord, running));
        QVERIFY(fx.drive.set(1, ExtendedStatusWord, extended));
        KeypadController &k = *fx.keypad;
        k.open();
        QVERIFY(fx.polls(2));
        // QTEST compares against the data column of that name in the current row.
        QTEST(k.display().stateText, "state");
        QTEST(k.display().runLamp, "run");
        QTEST(k.display().forwardLamp, "forward");
        QTEST(k.display().reverseLamp, "reverse");
        // In every row the fault lamp follows bit 0x0008 of the status word.
        QCOMPARE(k.display().faultLamp, (status & 0x0008) != 0);
        // No control was taken, so the caption has no PC Control suffix.
        QCOMPARE(k.display().caption, QStringLiteral("KD Series Drive HMI : ONLINE"));
    }

    void commandWordGivesTheDirectionUnderControl_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<bool>("reverse");
        QTest::newRow("0x080F reverse") << 0x080F << true;
        QTest::newRow("0x000F forward") << 0x000F << false;
    }
    void commandWordGivesTheDirectionUnderControl()
    {
        QFETCH(int, word);
        QFETCH(bool, reverse);
        KeypadFixture fx;
        QVERIFY(fx.start());
        QVERIFY(fx.openUnderControl());
        QVERIFY(fx.polls(1));
        // Written straight into the drive after one poll; two polls later the lamps and reverse()
        // follow the word the drive holds, not the one the keypad last sent.
        QVERIFY(fx.drive.set(1, CommandWord, word));
        QVERIFY(fx.polls(2));
        QCOMPARE(fx.keypad->display().reverseLamp, reverse);
        QCOMPARE(fx.keypad->display().forwardLamp, !reverse);
        QCOMPARE(fx.keypad->reverse(), reverse);
    }

    // The link lost with a run, a direction change, a reference change and a
    // stop waiting: the first three go, with a message; the stop is sent when
    // the drive answers again, and the drive never starts.
    void linkLostDropsMotionKeepsStop()
    {
        KeypadFixture fx;
        QVERIFY(fx.start());
        QVERIFY(fx.openUnderControl());
        KeypadController &k = *fx.keypad;
        // Waits until control has settled with the stopped word 14 before the line is broken.
        QVERIFY(fx.until([&] { return fx.get(CommandWord) == 14; }));
        QSignalSpy polled(&k, &KeypadController::polled);
        QVERIFY(polled.wait(5000));
        // The drive stops answering between two polls, with commands waiting.
        QVERIFY(fx.drive.sim.command("fault noreply always").startsWith("OK"));
        // Stop, run, direction and a reference change are queued back to back while the replies
        // are already gone.
        k.stopResetKey();
        k.runKey();
        k.directionKey();
        k.knobMoved(50);
        QVERIFY(k.knobReleased());
        // Queuing them raised no question and no message; the only message comes once the loss is
        // noticed.
        QVERIFY(fx.drive.ui.messages.isEmpty());
        // Up to 30 s is allowed for the keypad to notice the loss.
        QVERIFY(fx.until([&] { return k.display().communicationLost; }, 30000));
        QVERIFY(!k.pending(KeypadController::RunRequest));
        QVERIFY(!k.pending(KeypadController::DirectionRequest));
        QVERIFY(!k.pending(KeypadController::ReferenceRequest));
        // Of the four requests only the stop survives the loss.
        QVERIFY(k.pending(KeypadController::StopRequest));
        QVERIFY(fx.until([&] { return !fx.messageTexts(MessageId::KeypadCommandsCancelled).isEmpty(); }));
        QCOMPARE(fx.messageTexts(MessageId::KeypadCommandsCancelled).first(),
                 QStringLiteral("Communication with the drive was lost. Cancelled, and not sent when communication "
                                "returns: RUN command, direction change and reference change. Give the command again "
                                "once the drive answers. The waiting STOP command is kept and will be sent as soon as "
                                "the drive answers again."));
        // While the drive does not answer, a run is refused at once.
        k.runKey();
        // A run pressed while the link is lost is refused at once with LinkLostRefused and is not
        // queued.
        QCOMPARE(fx.drive.ui.messages.last().text, KeypadController::LinkLostRefused);
        QVERIFY(!k.pending(KeypadController::RunRequest));
        // No error dialog: the keypad only warns.
        QVERIFY(fx.drive.ui.commErrors.isEmpty());

        // kdsim replies again, so the kept stop can go out.
        QVERIFY(fx.drive.sim.command("fault off").startsWith("OK"));
        QVERIFY(fx.until([&] { return !k.display().communicationLost; }, 30000));
        // The stop is delivered once the drive answers: stopped() holds and the request is
        // cleared.
        QVERIFY(fx.until([&] { return k.stopped() && !k.pending(KeypadController::StopRequest); }));
        QVERIFY(fx.polls(3));
        QCOMPARE(fx.get(CommandWord), 14);
        // The reference change was dropped, so the drive still holds 0 and never ran.
        QCOMPARE(fx.get(SpeedReference), 0);
        QCOMPARE(fx.frequency(), 0);
    }

    // The line itself lost (kdsim ends: its pseudo-terminal closes, or its TCP
    // server goes) while the drive runs under PC control: the keypad shows the
    // loss at once with no reading left standing, takes a STOP and keeps it,
    // tries the line again quietly, and once the drive is back (at the same
    // port name or TCP port, still running under PC control as a real drive
    // would be) sends the STOP first and polls on.
    void lineLostUnderPcControl_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::newRow("serial port") << false;
        QTest::newRow("tcp") << true;
    }
    void lineLostUnderPcControl()
    {
        QFETCH(bool, tcp);
        KeypadFixture fx;
        // Each row runs on its own transport: kdsim on a pseudo-terminal or on a TCP server.
        QVERIFY(tcp ? fx.startTcp() : fx.start());
        QVERIFY(fx.openUnderControl());
        KeypadController &k = *fx.keypad;
        // Reaching 300 at RUN means the drive runs at the 900 reference under PC control before
        // the line goes.
        k.referenceEntered("900");
        k.runKey();
        QVERIFY(fx.until([&] { return fx.frequency() == 300 && k.display().stateText == "RUN"; }));
        QVERIFY(fx.polls(5)); // every monitor line has a reading
        // Saved so that the TCP row can restart kdsim on the same port.
        const quint16 port = fx.drive.sim.tcpPort();

        // Ends kdsim, so the serial or TCP line itself goes away.
        fx.drive.sim.stop();
        // The device is gone with it (a pseudo-terminal's number may go to another test's kdsim).
        if (!tcp)
            fx.drive.state.comm.portName = fx.drive.flashDir.filePath("ttyGone");
        // Loss of the line itself is noticed at once, without the 30 s allowed in the no-reply
        // test.
        QVERIFY(fx.until([&] { return k.linkLost(); }));
        // d is a reference, so later reads and the until() conditions see the live display, not a
        // copy.
        const KeypadDisplay &d = k.display();
        QVERIFY(d.communicationLost);
        // Nothing read before the loss stays shown: the main line and every small line read
        // NotCurrent, and the state text is empty.
        QVERIFY(!d.readingsCurrent);
        QCOMPARE(d.caption, QStringLiteral("KD Series Drive HMI : OFFLINE"));
        QCOMPARE(d.stateText, QString());
        QCOMPARE(d.mainText, KeypadController::NotCurrent);
        for (const QString &line : d.smallLines)
            QCOMPARE(line, KeypadController::NotCurrent);
        QVERIFY(!d.runLamp && !d.forwardLamp && !d.commandChannelLamp && !d.channelsKnown);
        // Both ON and OFF are disabled while the line is gone.
        QVERIFY(!d.onEnabled && !d.offEnabled);
        // The keypad remembers that the drive was under PC control when last seen.
        QVERIFY(k.lastSeenUnderControl());

        // STOP is taken and waits; a run is refused.
        k.stopResetKey();
        QVERIFY(k.pending(KeypadController::StopRequest));
        // stopWaiting is the display's sign that a stop is held for the drive.
        QVERIFY(d.stopWaiting);
        k.runKey();
        // This refusal is the only KeypadLinkLost message; a second copy would fail the list
        // comparison.
        QCOMPARE(fx.messageTexts(MessageId::KeypadLinkLost), QStringList{KeypadController::LinkLostRefused});
        // The line is tried again without a word while nothing answers.
        QTest::qWait(KeypadController::ReconnectMs * 2 + 500);
        QCOMPARE(fx.drive.ui.messages.size(), 1);
        QVERIFY(k.linkLost());

        // The drive is back, still running under PC control.
        const QStringList underControl{"--do", "set 1 8423 10",  "--do", "set 1 8413 164",
                                       "--do", "set 1 8602 900", "--do", "set 1 8501 15"};
        if (tcp) {
            // kdsim comes back on the same local TCP port that the keypad retries.
            QVERIFY(fx.drive.sim.start(QStringList{"--tcp", QStringLiteral("127.0.0.1:%1").arg(port)} + underControl));
        } else {
            // The adapter's device is there again under the port's name.
            QVERIFY(fx.drive.sim.start(QStringList{"--pty"} + underControl));
            // The keypad retries the port name it holds, so the new pseudo-terminal path is put
            // there.
            fx.drive.state.comm.portName = fx.drive.sim.ptyPath();
        }
        // The drive started at 15 (running): 14 is the keypad's STOP.
        QVERIFY(fx.until([&] { return fx.get(CommandWord) == 14; }));
        // Reconnected, with readings current again and the waiting stop gone from both the request
        // list and the display.
        QVERIFY(fx.until([&] { return !k.linkLost() && !d.communicationLost && d.readingsCurrent; }));
        QVERIFY(!k.pending(KeypadController::StopRequest));
        QVERIFY(!d.stopWaiting);
        QVERIFY(fx.until([&] { return fx.frequency() == 0; }));
        // The keypad is under PC control again, since lastSeenUnderControl was true when the line
        // went.
        QVERIFY(fx.until([&] { return d.stateText == "RDY" && k.pcControl(); }));
        QCOMPARE(d.caption, QStringLiteral("KD Series Drive HMI : ONLINE (PC Control)"));
        QVERIFY(fx.drive.state.link->online());
        // Still the single refusal message from before: the reconnection adds none, and no comm
        // error dialog appeared.
        QCOMPARE(fx.drive.ui.messages.size(), 1);
        QVERIFY(fx.drive.ui.commErrors.isEmpty());
    }

    // Closed while the line is gone with a STOP waiting: the user is told it was not sent.
    void closedWithTheStopStillWaiting()
    {
        KeypadFixture fx;
        QVERIFY(fx.start());
        QVERIFY(fx.openUnderControl());
        KeypadController &k = *fx.keypad;
        fx.drive.sim.stop();
        // Points the port at a path that does not exist, so no retry can reach any device.
        fx.drive.state.comm.portName = fx.drive.flashDir.filePath("ttyGone");
        QVERIFY(fx.until([&] { return k.linkLost(); }));
        k.stopResetKey();
        // queryClose() agrees to close while the link is lost; closed() then reports the stop that
        // was never sent.
        QVERIFY(k.queryClose());
        k.closed();
        // Exactly one KeypadStopNotSent message, holding the StopNotSent text.
        QCOMPARE(fx.messageTexts(MessageId::KeypadStopNotSent), QStringList{KeypadController::StopNotSent});
    }

    void closingWhileRunning_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        // Yes queues a stop and the OFF of PC control and leaves the keypad open, so queryClose()
        // returns false.
        QTest::newRow("yes: stop and remote control first") << int(Ui::Yes) << false;
        // No closes and leaves the drive running under PC control.
        QTest::newRow("no: closes under PC control") << int(Ui::No) << true;
        // Abort keeps the keypad open and queues nothing.
        QTest::newRow("abort: stays open") << int(Ui::Abort) << false;
    }
    void closingWhileRunning()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        KeypadFixture fx;
        QVERIFY(fx.start());
        QVERIFY(fx.openUnderControl());
        KeypadController &k = *fx.keypad;
        k.referenceEntered("900");
        k.runKey();
        QVERIFY(fx.until([&] { return fx.frequency() == 300; }));
        fx.drive.ui.answers = {Ui::Button(answer)};
        // The running drive makes queryClose() ask once, with three buttons.
        QCOMPARE(k.queryClose(), closes);
        QCOMPARE(fx.drive.ui.messages.size(), 1);
        QCOMPARE(fx.drive.ui.messages.first().text, KeypadController::CloseQuestion);
        QCOMPARE(fx.drive.ui.messages.first().buttons, int(Ui::Yes | Ui::No | Ui::Abort));
        if (answer == Ui::Yes) {
            QVERIFY(k.pending(KeypadController::StopRequest));
            QVERIFY(k.pending(KeypadController::ControlOffRequest));
            // The stop is sent first, and the drive ramps down to 0 before control is handed back.
            QVERIFY(fx.until([&] { return fx.get(CommandWord) == 14; }));
            QVERIFY(fx.until([&] { return fx.frequency() == 0; }));
            // Leaving PC control waited for the motor; once stopped, OFF completes it.
            k.controlOff();
            // Control is off once the reference channel lamp also goes dark.
            QVERIFY(fx.until([&] { return !k.pcControl() && !k.display().referenceChannelLamp; }));
            // The command channel is back to 1, the channel it held before control.
            QCOMPARE(fx.get(CommandChannel), 1);
            // With the drive stopped and control off, closing needs no question and is allowed.
            QVERIFY(k.queryClose());
        } else if (answer == Ui::No) {
            k.closed();
            // closed() makes the keypad inactive; over 400 ms the poll count must not change.
            QVERIFY(!k.active());
            const int polls = k.pollCount();
            QTest::qWait(400);
            QCOMPARE(k.pollCount(), polls);
            // As the user chose: the drive goes on under PC control.
            QCOMPARE(fx.get(CommandWord), 0x000F);
        } else {
            // Abort left nothing queued and the keypad open.
            QVERIFY(!k.pending(KeypadController::StopRequest));
            QVERIFY(k.active());
        }
    }

    void closingSendsAWaitingStop()
    {
        KeypadFixture fx;
        QVERIFY(fx.start());
        // Without the closing question, queryClose() agrees at once and shows no message.
        fx.drive.state.settings.confirmHmiCloseInPcControl = false;
        QVERIFY(fx.openUnderControl());
        KeypadController &k = *fx.keypad;
        k.referenceEntered("900");
        k.runKey();
        QVERIFY(fx.until([&] { return fx.frequency() > 0; }));
        // The stop is only queued here; closed() must still send it.
        k.stopResetKey();
        QVERIFY(k.queryClose());
        QVERIFY(fx.drive.ui.messages.isEmpty());
        k.closed();
        // After closing, the stop still reaches the drive, the motor ramps to 0, and no message is
        // shown.
        QVERIFY(fx.until([&] { return fx.get(CommandWord) == 14; }));
        QVERIFY(fx.until([&] { return fx.frequency() == 0; }));
        QVERIFY(fx.drive.ui.messages.isEmpty());
    }

    // The keypad beside a running trend recorder: they take turns on the line,
    // the keypad runs the drive meanwhile and the recording sees the motor
    // turn; stopping the recorder closes the keypad, which hands the drive
    // back as the user answers.
    void turnsWithTheTrendRecorder()
    {
        KeypadFixture fx;
        QVERIFY(fx.start());
        ProgramState &s = fx.drive.state;
        QTemporaryDir temp;
        ControllerHost host(*fx.keypad);
        // The recorder shares the program's link and scheduler with the keypad and reaches the
        // keypad through the host.
        TrendContext c{s.db,  s.comm,     s.network, s.project, fx.drive.ui, s.link.get(), s.scheduler.get(),
                       &host, temp.path()};
        TrendRecorder recorder(c);
        QVERIFY(recorder.prepare());
        // A result above 0 rules out both a missing name (-1) and index 0.
        const int frequency = int(recorder.signalList().names().indexOf("Output Frequency"));
        QVERIFY(frequency > 0);
        // Channel 0 records Output Frequency, which is read later to see the motor turn.
        recorder.setChoice(0, frequency);
        QSignalSpy cycles(&recorder, &TrendRecorder::cycleCompleted);
        QVERIFY(recorder.start());
        // At least two recorder cycles have finished before the keypad is asked for.
        QVERIFY(fx.until([&] { return cycles.count() >= 2; }));
        // The request reaches the keypad through the host's showKeypad(), hence shown == 1 below.
        recorder.requestKeypad();
        QVERIFY(fx.until([&] { return host.shown == 1 && fx.keypad->active(); }));
        KeypadController &k = *fx.keypad;
        // Turns: the keypad polls only on its turn and hands the line back.
        int keypadPolls = 0, windowTurnsAfterPoll = 0;
        QObject::connect(&k, &KeypadController::polled, [&] {
            ++keypadPolls;
            // After each keypad poll, the turn should already be away from the keypad role.
            windowTurnsAfterPoll += !s.scheduler->turnHeldBy(LinkScheduler::Role::Keypad) ? 1 : 0;
        });
        const int c0 = int(cycles.count());
        // Waits for four keypad polls and four more recorder cycles, so both kept using the line.
        QVERIFY(fx.until([&] { return keypadPolls >= 4 && cycles.count() >= c0 + 4; }));
        // Equal counts mean the keypad handed the turn back after every one of its polls.
        QCOMPARE(windowTurnsAfterPoll, keypadPolls);

        k.controlOn();
        QVERIFY(fx.until([&] { return k.pcControl() && k.display().referenceChannelLamp; }));
        k.referenceEntered("1800");
        k.runKey();
        // Above 20.0 in the recording shows the motor turning while the two take turns; up to 20 s
        // is allowed.
        QVERIFY(fx.until([&] { return recorder.channel(0).lastValue > 20.0; }, 20000));
        QVERIFY(fx.until([&] { return k.display().stateText == "RUN"; }, 20000));
        // Even while taking turns, no keypad poll ran inside a transaction.
        QCOMPARE(s.scheduler->pollsInsideTransaction(), 0);
        QVERIFY(fx.drive.ui.commErrors.isEmpty());

        // Stop closes the keypad: "Yes" stops the drive first and keeps it open.
        fx.drive.ui.answers = {Ui::Yes};
        // Stopping the recorder closes the keypad through the host, which asks the closing
        // question answered by the queued Yes.
        recorder.stop();
        QVERIFY(fx.until([&] { return !recorder.loopActive(); }));
        QVERIFY(k.active());
        // The last message is the closing question, and the keypad stays open to stop the drive.
        QCOMPARE(fx.drive.ui.messages.last().id, MessageId::KeypadCloseQuestion);
        QVERIFY(fx.until([&] { return fx.get(CommandWord) == 14; }));
        QVERIFY(fx.until([&] { return fx.frequency() == 0; }, 20000));
        // Alone on the line now: the keypad polls on its own timer.
        QVERIFY(fx.polls(2));
        QVERIFY(!s.scheduler->windowPolling());
    }

    // "Keypad (HMI)" on a drive network not yet scanned: the question, the
    // scan, then the node list of the drives found.
    void networkOpeningAsksToScan()
    {
        KeypadFixture fx;
        QVERIFY(fx.start());
        ProgramState &s = fx.drive.state;
        // Set after start(), so the keypad finds a drive network that has not been scanned.
        s.comm.networkType = CommSettings::DriveNetwork;
        KeypadController &k = *fx.keypad;
        int scans = 0;
        // runScan is replaced by a counter, so the test sees whether a scan was started without
        // scanning.
        k.runScan = [&] { ++scans; };
        fx.drive.ui.answers = {Ui::No};
        // No gives Opening::Nothing and starts no scan.
        QCOMPARE(k.openingFor(), KeypadController::Opening::Nothing);
        QCOMPARE(fx.drive.ui.messages.last().text,
                 QStringLiteral("Network has not been scanned!, would you like to scan the Drive Network now?\rNOTE: "
                                "It is not possible to use the operator when the Drive Network has not been scanned."));
        // An Information message with Yes and No.
        QCOMPARE(fx.drive.ui.messages.last().kind, Ui::Information);
        QCOMPARE(fx.drive.ui.messages.last().buttons, int(Ui::Yes | Ui::No));
        QCOMPARE(scans, 0);

        // This scan marks the network scanned and nodes 1 and 5 present, as a real scan would
        // leave them.
        k.runScan = [&] {
            ++scans;
            s.network.networkScanned = true;
            s.network.node(1).present = true;
            s.network.node(5).present = true;
        };
        fx.drive.ui.answers = {Ui::Yes};
        // Yes runs the scan once and then opens online.
        QCOMPARE(k.openingFor(), KeypadController::Opening::Online);
        QCOMPARE(scans, 1);
        k.open();
        // The node list shows only the nodes found, each with a three-digit number.
        QCOMPARE(k.display().nodeEntries, (QStringList{"Node 001", "Node 005"}));
        QCOMPARE(k.display().nodeIndex, 0);
        QVERIFY(k.display().nodeListEnabled);
        QVERIFY(k.display().networkCommandsEnabled);
        QVERIFY(fx.polls(1));
        // chooseNode takes an index into the list, so 1 picks "Node 005" and the link's address
        // becomes 5.
        k.chooseNode(1);
        QCOMPARE(s.link->driveAddress(), 5);
        QCOMPARE(k.display().nodeIndex, 1);
        k.closed();
        QVERIFY(!k.active());
    }

    void monitorLinesShowTheirSignals()
    {
        KeypadFixture fx;
        QVERIFY(fx.start());
        // 123 at scale 10 shows as 12.3 A on the main line.
        QVERIFY(fx.drive.set(1, MotorCurrent, 123));
        // As a signed 16-bit value 65516 is 65516 - 65536 = -20, which at scale 10 gives -2.0.
        QVERIFY(fx.drive.set(1, MotorTorque, 65516)); // -2.0 %
        KeypadController &k = *fx.keypad;
        k.open();
        const QStringList names = k.signalList().names();
        QVERIFY(names.size() > 5);
        // By default the five monitors show signals 1 to 5.
        QCOMPARE(k.display().monitorChoice, (std::array<int, 5>{{1, 2, 3, 4, 5}}));
        k.chooseMonitor(0, int(names.indexOf("Motor Current")));
        k.chooseMonitor(1, int(names.indexOf("Output Torque")));
        // Choice 0 leaves that small line empty.
        k.chooseMonitor(2, 0);
        // Six polls give every monitor line a reading of its new signal.
        QVERIFY(fx.polls(6));
        QCOMPARE(k.display().mainText, QStringLiteral("12.3"));
        QCOMPARE(k.display().mainTitle, QStringLiteral("Motor Current"));
        QCOMPARE(k.display().mainUnit, QStringLiteral("A"));
        QCOMPARE(k.display().smallLines[0], QStringLiteral("-2.0 %"));
        QCOMPARE(k.display().smallLines[1], QString());
        k.chooseMonitor(0, 0);
        QVERIFY(fx.polls(5));
        // With choice 0 the main line shows 999999 and has no title.
        QCOMPARE(k.display().mainText, QStringLiteral("999999"));
        QCOMPARE(k.display().mainTitle, QString());
        QCOMPARE(k.display().maxFrequencyText, QStringLiteral("60.0"));
        // The reference scale is 10 here; the monitor rows also use 10, except one that uses
        // 30000.
        QCOMPARE(k.referenceScale(), 10);
    }

    void offlineNeverPolls()
    {
        KeypadFixture fx;
        // The fixture starts without a drive, so the keypad opens offline.
        QVERIFY(fx.startOffline());
        KeypadController &k = *fx.keypad;
        k.open();
        QVERIFY(k.offlineMode());
        // Offline, open() leaves the keypad inactive.
        QVERIFY(!k.active());
        // The offline caption has no space before the colon, unlike the " : OFFLINE" caption shown
        // when the line is lost.
        QCOMPARE(k.display().caption, QStringLiteral("KD Series Drive HMI: OFFLINE"));
        QCOMPARE(k.display().maxFrequencyText, QStringLiteral("60.0"));
        // Offline the reference shows two decimals, while online it showed "0".
        QCOMPARE(k.referenceText(), QStringLiteral("0.00"));
        QVERIFY(!k.display().onEnabled);
        QVERIFY(!k.display().offEnabled);
        QCOMPARE(k.display().nodeEntries, QStringList{"No Network"});
        // 350 ms with no poll at all.
        QTest::qWait(350);
        QCOMPARE(k.pollCount(), 0);
        k.runKey();
        // Offline a run is refused with RunRefused rather than the link-lost text.
        QCOMPARE(fx.drive.ui.messages.last().text, KeypadController::RunRefused);
        // Offline, queryClose() agrees to close.
        QVERIFY(k.queryClose());
    }

    void mainMonitorKeysWrap()
    {
        KeypadFixture fx;
        QVERIFY(fx.startOffline());
        KeypadController &k = *fx.keypad;
        k.open();
        // The last index of the signal list; the wrap goes between it and 1.
        const int last = k.signalList().size() - 1;
        QCOMPARE(k.display().monitorChoice[0], 1);
        // Down from 1 wraps to the last signal, skipping 0.
        k.mainMonitorDown();
        QCOMPARE(k.display().monitorChoice[0], last);
        k.mainMonitorUp();
        // Up from the last signal wraps to 1.
        QCOMPARE(k.display().monitorChoice[0], 1);
        k.mainMonitorUp();
        QCOMPARE(k.display().monitorChoice[0], 2);
        k.chooseMonitor(0, 0);
        // From choice 0, down also goes to the last signal.
        k.mainMonitorDown();
        QCOMPARE(k.display().monitorChoice[0], last);
    }

    void monitorValues_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("min");
        QTest::addColumn<int>("raw");
        QTest::addColumn<int>("referenceScale");
        QTest::addColumn<QString>("text");
        // 123 / 10 = 12.3.
        QTest::newRow("plain, scale 10") << 0 << 10.0 << 0.0 << 123 << 10 << "12.3";
        // A negative minimum makes the raw value signed: 65516 becomes -20, and -20 / 10 = -2.0.
        QTest::newRow("plain negative") << 0 << 10.0 << -200.0 << 65516 << 10 << "-2.0";
        // With a minimum of 0 the same raw value stays unsigned and, at scale 1, shows whole.
        QTest::newRow("unsigned without negative minimum") << 0 << 1.0 << 0.0 << 65516 << 10 << "65516";
        // 4096 / 81.92 = 50.00, shown with two decimals.
        QTest::newRow("percent, scale 81.92") << 0 << 81.92 << 0.0 << 4096 << 10 << "50.00";
        QTest::newRow("current") << 3 << 10.0 << 0.0 << 87 << 10 << "8.7";
        QTest::newRow("frequency tenths") << 4 << 10.0 << -1600.0 << 600 << 10 << "60.0";
        QTest::newRow("frequency negative") << 4 << 10.0 << -1600.0 << 65526 << 10 << "-1.0";
        // The same kind gives 30.0 from 15000 when the reference scale is 30000.
        QTest::newRow("frequency of 30000") << 4 << 10.0 << 0.0 << 15000 << 30000 << "30.0";
        // 12345 / 100 = 123.45, shown as 123.5, because values of 100 and more get one decimal.
        QTest::newRow("100 and more: one decimal") << 0 << 100.0 << 0.0 << 12345 << 10 << "123.5";
        QTest::newRow("type 7 above 10000") << 7 << 100000.0 << 0.0 << 50000 << 10 << "0.50";
        QTest::newRow("type 9") << 9 << 1.0 << 0.0 << 30 << 10 << "0.5";
        QTest::newRow("type 10") << 10 << 1.0 << 0.0 << 4096 << 10 << "50.0";
    }
    void monitorValues()
    {
        QFETCH(int, kind);
        QFETCH(double, scale);
        QFETCH(double, min);
        QFETCH(int, raw);
        QFETCH(int, referenceScale);
        SignalDefinition s;
        s.kind = quint8(kind);
        s.scale = float(scale);
        s.min = float(min);
        // Each row uses 60.0 as the maximum frequency and its own reference scale; the value must
        // come back ok before it is formatted.
        const KeypadValue v = keypadMonitorValue(s, quint16(raw), 60.0, referenceScale);
        QVERIFY(v.ok);
        QTEST(keypadValueText(v), "text");
    }

    void zeroScaleIsATableError()
    {
        SignalDefinition s;
        s.kind = 3;
        s.scale = 0;
        // A current signal with scale 0 is reported as not ok rather than as a value.
        QVERIFY(!keypadMonitorValue(s, 10, 60.0, 10).ok);
    }
};

// Builds the application object and runs every private slot of TestKeypadController, once per data
// row where a _data function exists.
QTEST_MAIN(TestKeypadController)
#include "tst_keypadcontroller.moc"
