// The transaction engine against the virtual drive, one test per failure mode.
#include "linkfixture.h"

#include "app/linkdisplay.h"
#include "drive/driveoperations.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Texts the scripted UI collects in commErrors from the retry dialog; when the dialog offers
// Ignore the text carries " [ignorable]" after it, as the comparisons below expect.
const QString kTimeout = QStringLiteral("Timeout: No message received from the KD Series Drive!");
const QString kShort = QStringLiteral("Not enough data received from the KD Series Drive!");
const QString kCrc = QStringLiteral("Received CRC does not match!");
const QString kStation = QStringLiteral("Station number returned does not match!");
// Seeded with "set 1 3017 …" before the reads, so a read's value shows whether it got this
// register's reply or some other one.
constexpr quint16 kReg = 3017;
constexpr quint16 kSpeedRef = 8602;    // takes any value
constexpr quint16 kMaxSpeedRef = 8609; // 1..30000
} // namespace

// Each test starts its own fixture and simulator. A fault command such as "fault noreply 4" spoils
// only that many following requests, so f.requests() taken before and after a call gives the
// number of attempts that call made.
class TestModbusLink : public QObject {
    Q_OBJECT

private slots:
    // Four silent requests, then an answered fifth: the read succeeds within the five attempts,
    // attemptCounter keeps the four failures, and no dialog is shown.
    void fourSilentFailuresThenSuccess()
    {
        LinkFixture f;
        QVERIFY(f.start({}));
        QVERIFY(f.cmd("set 1 3017 1234"));
        QVERIFY(f.cmd("fault noreply 4"));
        const int before = f.requests();
        const RegisterRead r = f.link->readRegister(kReg);
        QVERIFY(r.success);
        QCOMPARE(r.value, quint16(1234));
        QCOMPARE(f.link->attemptCounter(), 4);
        QVERIFY(f.ui.commErrors.isEmpty());
        QCOMPARE(f.requests() - before, 5);
        // The link is free again once the transaction ends, so the next call may start.
        QVERIFY(!f.link->linkBusy());
    }

    // Five bad CRCs use up the five attempts. The dialog comes once, after the last of them, and
    // Abort gives success false with value 0.
    void fiveFailuresShowTheDialog()
    {
        LinkFixture f;
        QVERIFY(f.start({}));
        QVERIFY(f.cmd("fault badcrc 5"));
        const int before = f.requests();
        // Scripted dialog buttons, taken one per dialog in order.
        f.ui.commAnswers = {Ui::Abort};
        const RegisterRead r = f.link->readRegister(kReg);
        QVERIFY(!r.success);
        QCOMPARE(r.value, quint16(0));
        // The last failure's text, without Ignore.
        QCOMPARE(f.ui.commErrors, QStringList{kCrc});
        QCOMPARE(f.requests() - before, 5);
    }

    // Worked count for "fault noreply 7": attempts 1 to 5 time out and the dialog shows. Retry
    // sends request 6 alone, which times out and shows the dialog again. A second Retry sends
    // request 7, and the third dialog gets Abort. That is seven requests and three dialogs, not
    // five more attempts per Retry.
    void retryShowsTheDialogAgainAtOnce()
    {
        LinkFixture f;
        QVERIFY(f.start({}));
        QVERIFY(f.cmd("set 1 3017 77"));
        QVERIFY(f.cmd("fault noreply 7"));
        const int before = f.requests();
        f.ui.commAnswers = {Ui::Retry, Ui::Retry, Ui::Abort};
        QVERIFY(!f.link->readRegister(kReg).success);
        QCOMPARE(f.ui.commErrors, (QStringList{kTimeout, kTimeout, kTimeout}));
        QCOMPARE(f.requests() - before, 7);

        // Retry after the dialog can succeed.
        QVERIFY(f.cmd("fault noreply 5"));
        // With five silences queued, the dialog comes after the fifth. Its Retry sends a sixth
        // request that is answered, so there is one dialog and the value is 77.
        f.ui.commErrors.clear();
        f.ui.commAnswers = {Ui::Retry};
        const RegisterRead r = f.link->readRegister(kReg);
        QVERIFY(r.success);
        QCOMPARE(r.value, quint16(77));
        QCOMPARE(f.ui.commErrors, QStringList{kTimeout});
    }

    void frameClosedRepeatsThePreviousDecision()
    {
        LinkFixture f;
        QVERIFY(f.start({}));
        QVERIFY(f.cmd("fault noreply 7"));
        // Closed by its frame before any decision: Abort.
        f.ui.commAnswers = {Ui::NoButton};
        QVERIFY(!f.link->readRegister(kReg).success);
        // After a Retry, closing the frame retries again.
        QVERIFY(f.cmd("fault off"));
        // The first read used five of the seven queued silences, and "fault off" dropped the other
        // two. With six now: five fail, dialog one gets Retry, the sixth fails, the closed second
        // dialog retries, and the seventh is answered, hence two dialogs.
        QVERIFY(f.cmd("fault noreply 6"));
        f.ui.commErrors.clear();
        f.ui.commAnswers = {Ui::Retry, Ui::NoButton};
        QVERIFY(f.link->readRegister(kReg).success);
        QCOMPARE(f.ui.commErrors.size(), 2);
    }

    void ignoreForReadsAndWrites()
    {
        LinkFixture f;
        QVERIFY(f.start({}));
        QVERIFY(f.cmd("set 1 3017 5"));
        // ReadRegisterOrSkip offers Ignore for every failure.
        QVERIFY(f.cmd("fault wrongstation 5"));
        f.ui.commAnswers = {Ui::Ignore};
        // Ignore on a skippable read reports success with skipped set and value 0, so a skipped
        // read can be told apart from a real zero.
        RegisterRead r = f.link->readRegisterOrSkip(kReg);
        QVERIFY(r.success);
        QVERIFY(r.skipped);
        QCOMPARE(r.value, quint16(0));
        QCOMPARE(f.ui.commErrors, QStringList{kStation + " [ignorable]"});

        // ReadRegister never offers it.
        QVERIFY(f.cmd("fault wrongstation 5"));
        f.ui.commErrors.clear();
        f.ui.commAnswers = {Ui::Abort};
        QVERIFY(!f.link->readRegister(kReg).success);
        QCOMPARE(f.ui.commErrors, QStringList{kStation});

        // A short write reply is ignorable after five attempts; Ignore counts as done.
        QVERIFY(f.cmd("fault short 5"));
        f.ui.commErrors.clear();
        f.ui.commAnswers = {Ui::Ignore};
        QVERIFY(f.link->writeRegister(kSpeedRef, 100));
        QCOMPARE(f.ui.commErrors, QStringList{kShort + " [ignorable]"});

        // A bad CRC on a write is not.
        QVERIFY(f.cmd("fault badcrc 5"));
        f.ui.commErrors.clear();
        f.ui.commAnswers = {Ui::Abort};
        QVERIFY(!f.link->writeRegister(kSpeedRef, 100));
        QCOMPARE(f.ui.commErrors, QStringList{kCrc});
    }

    // With the policy's ignoreParameterErrors set, a skippable read that fails five times is
    // skipped without any dialog, but still only after all five requests.
    void ignoreParameterErrors()
    {
        LinkFixture f;
        QVERIFY(f.start({}));
        f.policy.ignoreParameterErrors = true;
        QVERIFY(f.cmd("fault noreply 5"));
        const int before = f.requests();
        const RegisterRead r = f.link->readRegisterOrSkip(kReg);
        QVERIFY(r.success);
        QVERIFY(r.skipped);
        QCOMPARE(r.value, quint16(0));
        QVERIFY(f.ui.commErrors.isEmpty());
        QCOMPARE(f.requests() - before, 5);
        // It does not touch failures that are not ignorable.
        QVERIFY(f.cmd("fault noreply 5"));
        QVERIFY(!f.link->readRegister(kReg).success);
        QCOMPARE(f.ui.commErrors, QStringList{kTimeout});
        // A drive exception to a write is ignorable: taken as done without asking.
        QVERIFY(f.link->writeRegister(kMaxSpeedRef, 0));
        // Writing 0 is outside 8609's range of 1..30000, so the simulator refuses it. The count
        // staying at one shows that this write drew no second dialog.
        QCOMPARE(f.ui.commErrors.size(), 1);
    }

    // An injected exception 2 makes the write succeed with no dialog. The value 0 for kMaxSpeedRef
    // then draws the simulator's own limit exception.
    void exceptionTwoAndThree()
    {
        LinkFixture f;
        QVERIFY(f.start({}));
        QVERIFY(f.cmd("fault exception 2"));
        QVERIFY(f.link->writeRegister(kSpeedRef, 1));
        QVERIFY(f.ui.commErrors.isEmpty());

        // Exception 3 goes to the dialog at once, named by the parameter.
        const int before = f.requests();
        f.ui.commAnswers = {Ui::Abort};
        QVERIFY(!f.link->writeRegister(kMaxSpeedRef, 0));
        QCOMPARE(f.requests() - before, 1);
        const QString p = describeRegister(&f.db, kMaxSpeedRef);
        QCOMPARE(f.ui.commErrors, QStringList{p + " Write-in Upper/lower Limit Error [ignorable]"});
        // The refused write left the register at its earlier value of 1800.
        QCOMPARE(f.sim.command("get 1 8609"), QStringLiteral("VALUE 1800"));

        f.ui.commErrors.clear();
        f.ui.commAnswers = {Ui::Ignore};
        // Ignore on the same exception makes writeRegister return true.
        QVERIFY(f.link->writeRegister(kMaxSpeedRef, 0));

        // The quiet write counts exceptions as failed attempts.
        const int quietBefore = f.requests();
        // Quiet writes show no dialog. Each exception counts as one failed attempt, so all five
        // requests go out before the write returns false.
        QVERIFY(!f.link->writeRegisterQuiet(kMaxSpeedRef, 0));
        QCOMPARE(f.requests() - quietBefore, 5);
        QCOMPARE(f.ui.commErrors.size(), 1);

        QVERIFY(f.link->writeRegister(kMaxSpeedRef, 1500));
        QCOMPARE(f.sim.command("get 1 8609"), QStringLiteral("VALUE 1500"));
    }

    // --echo makes the simulator send each request back before its reply. With echoBack on, reads,
    // writes and exception texts behave as on a plain line, and attemptCounter stays 0.
    void echoMode()
    {
        LinkFixture f;
        QVERIFY(f.start({"--echo"}));
        QVERIFY(f.cmd("set 1 3017 4321"));
        const RegisterRead r = f.link->readRegister(kReg);
        QVERIFY(r.success);
        QCOMPARE(r.value, quint16(4321));
        QVERIFY(f.link->writeRegister(kSpeedRef, 250));
        QCOMPARE(f.sim.command("get 1 8602"), QStringLiteral("VALUE 250"));
        QCOMPARE(f.link->attemptCounter(), 0);
        f.ui.commAnswers = {Ui::Abort};
        QVERIFY(f.cmd("fault exception 3"));
        QVERIFY(!f.link->writeRegister(kSpeedRef, 1));
        QCOMPARE(f.ui.commErrors.size(), 1);
        QVERIFY(f.ui.commErrors.first().endsWith(" Write-in Upper/lower Limit Error [ignorable]"));
        // Without echo handling, the echo would be judged as the reply.
        f.settings.echoBack = false;
        f.ui.commErrors.clear();
        QVERIFY(!f.link->readRegisterQuiet(kReg).success);
    }

    void tcpRules()
    {
        LinkFixture f;
        QVERIFY(f.start({"--tcp", "127.0.0.1:0"}));
        QVERIFY(f.cmd("set 1 3017 900"));
        QCOMPARE(f.link->readRegister(kReg).value, quint16(900)); // offset -1 on the wire

        // A loud read goes to the dialog at once, without Ignore even when L22 is on.
        f.policy.ignoreParameterErrors = true;
        QVERIFY(f.cmd("fault noreply 1"));
        // "noreply 1" spoils one request. The dialog shows after it at once, and Retry sends a
        // second request that gets 900.
        f.ui.commAnswers = {Ui::Retry};
        RegisterRead r = f.link->readRegisterOrSkip(kReg);
        QVERIFY(r.success);
        QCOMPARE(r.value, quint16(900));
        QCOMPARE(f.ui.commErrors, QStringList{kTimeout});

        // Quiet operations make one attempt.
        QVERIFY(f.cmd("fault noreply 1"));
        int before = f.requests();
        QVERIFY(!f.link->readRegisterQuiet(kReg).success);
        QCOMPARE(f.requests() - before, 1);

        // Writes: exceptions are ignorable and shown at once.
        f.policy.ignoreParameterErrors = false;
        f.ui.commErrors.clear();
        f.ui.commAnswers = {Ui::Ignore};
        QVERIFY(f.link->writeRegister(kMaxSpeedRef, 0));
        QCOMPARE(f.ui.commErrors,
                 QStringList{describeRegister(&f.db, kMaxSpeedRef) + " Write-in Upper/lower Limit Error [ignorable]"});
        QVERIFY(f.link->writeRegister(kMaxSpeedRef, 1200));
        QCOMPARE(f.sim.command("get 1 8609"), QStringLiteral("VALUE 1200"));

        // The peer goes away: offline at once, and the next open finds it back.
        QSignalSpy online(f.link.get(), &ModbusLink::onlineChanged);
        // Stopping the simulator closes the TCP peer. The link goes offline by itself and emits
        // onlineChanged(false), which QTRY_VERIFY waits for while the event loop runs.
        f.sim.stop();
        QTRY_VERIFY(!f.link->online());
        QVERIFY(!online.isEmpty());
        QCOMPARE(online.last().at(0).toBool(), false);
        QVERIFY(!f.link->portOpen());
        f.ui.messages.clear();
        // Reopening with the peer gone leaves the link offline and shows IpInvalidText as the only
        // message.
        f.link->openLink();
        QVERIFY(!f.link->online());
        QCOMPARE(f.ui.texts(), QStringList{UiRetryPolicy::IpInvalidText});
    }

    void keepAlive()
    {
        LinkFixture f;
        // The simulator reports firmware word 0x1203, so a read answered with the keep-alive's
        // reply would be told apart from the 42 in 3017.
        QVERIFY(f.start({"--firmware", "0x1203"}));
        QVERIFY(f.cmd("set 1 3017 42"));
        const int before = f.requests();
        // Straight after a keep-alive, a read must get its own reply, not the firmware word.
        f.link->sendKeepAlive(1);
        const RegisterRead r = f.link->readRegister(kReg);
        QVERIFY(r.success);
        QCOMPARE(r.value, quint16(42));
        // Two requests: the keep-alive and the read, with no retry.
        QCOMPARE(f.requests() - before, 2);
        // No answer to a keep-alive is never a message.
        QVERIFY(f.cmd("fault noreply 1"));
        // The keep-alive goes unanswered. The next read and the firmware read still get their own
        // replies.
        f.link->sendKeepAlive(1);
        QVERIFY(f.ui.commErrors.isEmpty());
        QVERIFY(f.ui.messages.isEmpty());
        QCOMPARE(f.link->readRegister(kReg).value, quint16(42));
        QCOMPARE(DriveOperations(*f.link, f.ui).readFirmwareVersion(), 0x1203);
    }

    // A link that was never opened refuses each request here at once. It shows an error box
    // offering Ok only and opens the communication setup each time; nothing goes to the retry
    // dialog.
    void offlineSend()
    {
        CommSettings settings;
        ScriptedUi ui;
        UiRetryPolicy policy(ui);
        ModbusLink link(settings, policy);
        const RegisterRead r = link.readRegister(kReg);
        QVERIFY(!r.success);
        QCOMPARE(r.value, quint16(0));
        QCOMPARE(ui.texts(), QStringList{UiRetryPolicy::OfflineText});
        QCOMPARE(ui.messages.first().kind, Ui::Error);
        QCOMPARE(ui.messages.first().buttons, int(Ui::Ok));
        QCOMPARE(ui.setupOpened, 1);
        QVERIFY(link.requestFoundOffline);
        QVERIFY(ui.commErrors.isEmpty());
        QVERIFY(!link.writeRegister(kSpeedRef, 1));
        QCOMPARE(ui.setupOpened, 2);
        QVERIFY(!link.linkBusy());
    }

    // The link reads the settings object it was given: changing medium and ipAddress after
    // construction takes effect at the next openLink, as the later check relies on.
    void openFailures()
    {
        CommSettings settings;
        settings.portName = QStringLiteral("/nonexistent/ttyKD");
        ScriptedUi ui;
        UiRetryPolicy policy(ui);
        ModbusLink link(settings, policy);
        QSignalSpy online(&link, &ModbusLink::onlineChanged);
        link.openLink();
        QVERIFY(!link.online());
        QCOMPARE(ui.texts(), QStringList{UiRetryPolicy::PortOpenFailedText});
        QCOMPARE(ui.messages.first().kind, Ui::Warning);
        // onlineChanged fires once, with false, even though the link was never online.
        QCOMPARE(online.size(), 1);
        QCOMPARE(online.first().at(0).toBool(), false);
        settings.medium = CommSettings::ModbusTcp;
        settings.ipAddress = QStringLiteral("999.1.1.1");
        link.openLink();
        QCOMPARE(ui.texts().last(), UiRetryPolicy::IpInvalidText);
        QCOMPARE(LinkDisplay::For(true).mainCaption, QStringLiteral("&ONLINE"));
        QCOMPARE(LinkDisplay::For(false).terminalHint, QStringLiteral("Press here to go Online!"));
    }

    // After a full 1000 bytes, the next store starts again at index 0 and sets the count to 1,
    // while index 1 still holds the older byte. clearReceiveBuffer resets the count and
    // dataArrived, and index 0 reads 0 again.
    void receiveBufferWraps()
    {
        CommSettings settings;
        ScriptedUi ui;
        UiRetryPolicy policy(ui);
        ModbusLink link(settings, policy);
        link.storeReceived(QByteArray(1000, 'a'));
        QCOMPARE(link.receiveCount(), 1000);
        link.storeReceived(QByteArray("b"));
        QCOMPARE(link.receiveCount(), 1);
        QCOMPARE(link.receiveBuffer()[0], quint8('b'));
        QCOMPARE(link.receiveBuffer()[1], quint8('a'));
        QVERIFY(link.dataArrived());
        link.clearReceiveBuffer();
        QCOMPARE(link.receiveCount(), 0);
        QVERIFY(!link.dataArrived());
        QCOMPARE(link.receiveBuffer()[0], quint8(0));
    }

    // "fault delay 60 1" holds the next reply for 60 ms, so the 20 ms timer fires while the outer
    // read waits with the event loop running. The nested read is refused at once without a dialog:
    // its start values true and 99 become false and 0, and refusedCount records the refusal. The
    // outer read still gets 11.
    void nestedTransactionIsRefused()
    {
        LinkFixture f;
        QVERIFY(f.start({}));
        QVERIFY(f.cmd("set 1 3017 11"));
        QVERIFY(f.cmd("set 1 3250 3"));
        QVERIFY(f.cmd("fault delay 60 1"));
        // A timer fires during the wait and asks for another read.
        RegisterRead nested{true, 99, false};
        QTimer::singleShot(20, [&] { nested = f.link->readRegisterQuiet(3250); });
        const RegisterRead outer = f.link->readRegister(kReg);
        QVERIFY(outer.success);
        QCOMPARE(outer.value, quint16(11));
        QVERIFY(!nested.success);
        QCOMPARE(nested.value, quint16(0));
        QCOMPARE(f.link->refusedCount(), 1);
        QVERIFY(f.ui.commErrors.isEmpty());
    }

    void compositeOperations()
    {
        LinkFixture f;
        QVERIFY(f.start({}));
        // With 3250 at 4, requireDriveStopped refuses with DriveRunningText and one beep. At 3 it
        // passes without a new message.
        QVERIFY(f.cmd("set 1 3250 4"));
        QVERIFY(!DriveOperations(*f.link, f.ui).requireDriveStopped());
        QCOMPARE(f.ui.texts(), QStringList{DriveOperations::DriveRunningText});
        QCOMPARE(f.ui.beeps, 1);
        const DriveRunning running = DriveOperations(*f.link, f.ui).isDriveRunning();
        QVERIFY(running.success);
        QVERIFY(running.running);
        QVERIFY(f.cmd("set 1 3250 3"));
        QVERIFY(DriveOperations(*f.link, f.ui).requireDriveStopped());
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY(f.cmd("set 1 3201 7"));
        QVERIFY(f.cmd("set 1 3206 9"));
        // readKeypadStatus returns 3201, 3250 and 3206 in that order, as the values 7, 3 and 9
        // show.
        const KeypadStatus k = DriveOperations(*f.link, f.ui).readKeypadStatus();
        QVERIFY(k.success);
        QCOMPARE(k.words[0], quint16(7));
        QCOMPARE(k.words[1], quint16(3));
        QCOMPARE(k.words[2], quint16(9));
        QVERIFY(DriveOperations(*f.link, f.ui).initializeDrive(1));
        // initializeDrive returns false when its request fails five times and the dialog gets
        // Abort.
        QVERIFY(f.cmd("fault noreply 5"));
        f.ui.commAnswers = {Ui::Abort};
        QVERIFY(!DriveOperations(*f.link, f.ui).initializeDrive(1));
        QCOMPARE(f.ui.commErrors, QStringList{kTimeout});
    }

    // After the line is lost, openLink with the new simulator's pty path brings the link online
    // again, and reads work on the new line.
    void serialLineLostAndBack()
    {
        LinkFixture f;
        QVERIFY(f.start({}));
        QVERIFY(f.link->readRegister(kReg).success);
        f.sim.stop(); // the pseudo-terminal goes away like an unplugged adapter
        QTRY_VERIFY(!f.link->online());
        QVERIFY(!f.link->portOpen());
        SimProcess again;
        QVERIFY(again.start({}));
        f.settings.portName = again.ptyPath();
        f.link->openLink();
        QVERIFY(f.link->online());
        QVERIFY(again.command("set 1 3017 8").startsWith("OK"));
        QCOMPARE(f.link->readRegister(kReg).value, quint16(8));
    }
};

QTEST_GUILESS_MAIN(TestModbusLink)
#include "tst_modbuslink.moc"
