// The transaction engine against the virtual drive, one test per failure mode.
#include "linkfixture.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
const QString kTimeout = QStringLiteral("Timeout: No message received from the KD Series Drive!");
const QString kShort = QStringLiteral("Not enough data received from the KD Series Drive!");
const QString kCrc = QStringLiteral("Received CRC does not match!");
const QString kStation = QStringLiteral("Station number returned does not match!");
constexpr quint16 kReg = 3017;
constexpr quint16 kSpeedRef = 8602;    // takes any value
constexpr quint16 kMaxSpeedRef = 8609; // 1..30000
} // namespace

class TestModbusLink : public QObject {
    Q_OBJECT

private slots:
    void fourSilentFailuresThenSuccess()
    {
        LinkFixture f;
        QVERIFY(f.start({}));
        QVERIFY(f.cmd("set 1 3017 1234"));
        QVERIFY(f.cmd("fault noreply 4"));
        const int before = f.requests();
        const RegisterRead r = f.link->ReadRegister(kReg);
        QVERIFY(r.Success);
        QCOMPARE(r.Value, quint16(1234));
        QCOMPARE(f.link->AttemptCounter(), 4);
        QVERIFY(f.ui.commErrors.isEmpty());
        QCOMPARE(f.requests() - before, 5);
        QVERIFY(!f.link->LinkBusy());
    }

    void fiveFailuresShowTheDialog()
    {
        LinkFixture f;
        QVERIFY(f.start({}));
        QVERIFY(f.cmd("fault badcrc 5"));
        const int before = f.requests();
        f.ui.commAnswers = {Ui::Abort};
        const RegisterRead r = f.link->ReadRegister(kReg);
        QVERIFY(!r.Success);
        QCOMPARE(r.Value, quint16(0));
        // The last failure's text, without Ignore.
        QCOMPARE(f.ui.commErrors, QStringList{kCrc});
        QCOMPARE(f.requests() - before, 5);
    }

    void retryShowsTheDialogAgainAtOnce()
    {
        LinkFixture f;
        QVERIFY(f.start({}));
        QVERIFY(f.cmd("set 1 3017 77"));
        QVERIFY(f.cmd("fault noreply 7"));
        const int before = f.requests();
        f.ui.commAnswers = {Ui::Retry, Ui::Retry, Ui::Abort};
        QVERIFY(!f.link->ReadRegister(kReg).Success);
        QCOMPARE(f.ui.commErrors, (QStringList{kTimeout, kTimeout, kTimeout}));
        QCOMPARE(f.requests() - before, 7);

        // Retry after the dialog can succeed.
        QVERIFY(f.cmd("fault noreply 5"));
        f.ui.commErrors.clear();
        f.ui.commAnswers = {Ui::Retry};
        const RegisterRead r = f.link->ReadRegister(kReg);
        QVERIFY(r.Success);
        QCOMPARE(r.Value, quint16(77));
        QCOMPARE(f.ui.commErrors, QStringList{kTimeout});
    }

    void frameClosedRepeatsThePreviousDecision()
    {
        LinkFixture f;
        QVERIFY(f.start({}));
        QVERIFY(f.cmd("fault noreply 7"));
        // Closed by its frame before any decision: Abort.
        f.ui.commAnswers = {Ui::NoButton};
        QVERIFY(!f.link->ReadRegister(kReg).Success);
        // After a Retry, closing the frame retries again.
        QVERIFY(f.cmd("fault off"));
        QVERIFY(f.cmd("fault noreply 6"));
        f.ui.commErrors.clear();
        f.ui.commAnswers = {Ui::Retry, Ui::NoButton};
        QVERIFY(f.link->ReadRegister(kReg).Success);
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
        RegisterRead r = f.link->ReadRegisterOrSkip(kReg);
        QVERIFY(r.Success);
        QVERIFY(r.Skipped);
        QCOMPARE(r.Value, quint16(0));
        QCOMPARE(f.ui.commErrors, QStringList{kStation + " [ignorable]"});

        // ReadRegister never offers it.
        QVERIFY(f.cmd("fault wrongstation 5"));
        f.ui.commErrors.clear();
        f.ui.commAnswers = {Ui::Abort};
        QVERIFY(!f.link->ReadRegister(kReg).Success);
        QCOMPARE(f.ui.commErrors, QStringList{kStation});

        // A short write reply is ignorable after five attempts; Ignore counts as done.
        QVERIFY(f.cmd("fault short 5"));
        f.ui.commErrors.clear();
        f.ui.commAnswers = {Ui::Ignore};
        QVERIFY(f.link->WriteRegister(kSpeedRef, 100));
        QCOMPARE(f.ui.commErrors, QStringList{kShort + " [ignorable]"});

        // A bad CRC on a write is not.
        QVERIFY(f.cmd("fault badcrc 5"));
        f.ui.commErrors.clear();
        f.ui.commAnswers = {Ui::Abort};
        QVERIFY(!f.link->WriteRegister(kSpeedRef, 100));
        QCOMPARE(f.ui.commErrors, QStringList{kCrc});
    }

    void ignoreParameterErrors()
    {
        LinkFixture f;
        QVERIFY(f.start({}));
        f.link->IgnoreParameterErrors = true;
        QVERIFY(f.cmd("fault noreply 5"));
        const int before = f.requests();
        const RegisterRead r = f.link->ReadRegisterOrSkip(kReg);
        QVERIFY(r.Success);
        QVERIFY(r.Skipped);
        QCOMPARE(r.Value, quint16(0));
        QVERIFY(f.ui.commErrors.isEmpty());
        QCOMPARE(f.requests() - before, 5);
        // It does not touch failures that are not ignorable.
        QVERIFY(f.cmd("fault noreply 5"));
        QVERIFY(!f.link->ReadRegister(kReg).Success);
        QCOMPARE(f.ui.commErrors, QStringList{kTimeout});
        // A drive exception to a write is ignorable: taken as done without asking.
        QVERIFY(f.link->WriteRegister(kMaxSpeedRef, 0));
        QCOMPARE(f.ui.commErrors.size(), 1);
    }

    void exceptionTwoAndThree()
    {
        LinkFixture f;
        QVERIFY(f.start({}));
        QVERIFY(f.cmd("fault exception 2"));
        QVERIFY(f.link->WriteRegister(kSpeedRef, 1));
        QVERIFY(f.ui.commErrors.isEmpty());

        // Exception 3 goes to the dialog at once, named by the parameter.
        const int before = f.requests();
        f.ui.commAnswers = {Ui::Abort};
        QVERIFY(!f.link->WriteRegister(kMaxSpeedRef, 0));
        QCOMPARE(f.requests() - before, 1);
        const QString p = DescribeRegister(&f.db, kMaxSpeedRef);
        QCOMPARE(f.ui.commErrors, QStringList{p + " Write-in Upper/lower Limit Error [ignorable]"});
        QCOMPARE(f.sim.command("get 1 8609"), QStringLiteral("VALUE 1800"));

        f.ui.commErrors.clear();
        f.ui.commAnswers = {Ui::Ignore};
        QVERIFY(f.link->WriteRegister(kMaxSpeedRef, 0));

        // The quiet write counts exceptions as failed attempts.
        const int quietBefore = f.requests();
        QVERIFY(!f.link->WriteRegisterQuiet(kMaxSpeedRef, 0));
        QCOMPARE(f.requests() - quietBefore, 5);
        QCOMPARE(f.ui.commErrors.size(), 1);

        QVERIFY(f.link->WriteRegister(kMaxSpeedRef, 1500));
        QCOMPARE(f.sim.command("get 1 8609"), QStringLiteral("VALUE 1500"));
    }

    void echoMode()
    {
        LinkFixture f;
        QVERIFY(f.start({"--echo"}));
        QVERIFY(f.cmd("set 1 3017 4321"));
        const RegisterRead r = f.link->ReadRegister(kReg);
        QVERIFY(r.Success);
        QCOMPARE(r.Value, quint16(4321));
        QVERIFY(f.link->WriteRegister(kSpeedRef, 250));
        QCOMPARE(f.sim.command("get 1 8602"), QStringLiteral("VALUE 250"));
        QCOMPARE(f.link->AttemptCounter(), 0);
        f.ui.commAnswers = {Ui::Abort};
        QVERIFY(f.cmd("fault exception 3"));
        QVERIFY(!f.link->WriteRegister(kSpeedRef, 1));
        QCOMPARE(f.ui.commErrors.size(), 1);
        QVERIFY(f.ui.commErrors.first().endsWith(" Write-in Upper/lower Limit Error [ignorable]"));
        // Without echo handling, the echo would be judged as the reply.
        f.settings.EchoBack = false;
        f.ui.commErrors.clear();
        QVERIFY(!f.link->ReadRegisterQuiet(kReg).Success);
    }

    void tcpRules()
    {
        LinkFixture f;
        QVERIFY(f.start({"--tcp", "127.0.0.1:0"}));
        QVERIFY(f.cmd("set 1 3017 900"));
        QCOMPARE(f.link->ReadRegister(kReg).Value, quint16(900)); // offset -1 on the wire

        // A loud read goes to the dialog at once, without Ignore even when L22 is on.
        f.link->IgnoreParameterErrors = true;
        QVERIFY(f.cmd("fault noreply 1"));
        f.ui.commAnswers = {Ui::Retry};
        RegisterRead r = f.link->ReadRegisterOrSkip(kReg);
        QVERIFY(r.Success);
        QCOMPARE(r.Value, quint16(900));
        QCOMPARE(f.ui.commErrors, QStringList{kTimeout});

        // Quiet operations make one attempt.
        QVERIFY(f.cmd("fault noreply 1"));
        int before = f.requests();
        QVERIFY(!f.link->ReadRegisterQuiet(kReg).Success);
        QCOMPARE(f.requests() - before, 1);

        // Writes: exceptions are ignorable and shown at once.
        f.link->IgnoreParameterErrors = false;
        f.ui.commErrors.clear();
        f.ui.commAnswers = {Ui::Ignore};
        QVERIFY(f.link->WriteRegister(kMaxSpeedRef, 0));
        QCOMPARE(f.ui.commErrors, QStringList{DescribeRegister(&f.db, kMaxSpeedRef)
                                              + " Write-in Upper/lower Limit Error [ignorable]"});
        QVERIFY(f.link->WriteRegister(kMaxSpeedRef, 1200));
        QCOMPARE(f.sim.command("get 1 8609"), QStringLiteral("VALUE 1200"));

        // The peer goes away: offline at once, and the next open finds it back.
        QSignalSpy online(f.link.get(), &ModbusLink::onlineChanged);
        f.sim.stop();
        QTRY_VERIFY(!f.link->Online());
        QVERIFY(!online.isEmpty());
        QCOMPARE(online.last().at(0).toBool(), false);
        QVERIFY(!f.link->PortOpen());
        f.ui.messages.clear();
        f.link->OpenLink();
        QVERIFY(!f.link->Online());
        QCOMPARE(f.ui.texts(), QStringList{ModbusLink::IpInvalidText});
    }

    void keepAlive()
    {
        LinkFixture f;
        QVERIFY(f.start({"--firmware", "0x1203"}));
        QVERIFY(f.cmd("set 1 3017 42"));
        const int before = f.requests();
        // Straight after a keep-alive, a read must get its own reply, not the firmware word.
        f.link->SendKeepAlive(1);
        const RegisterRead r = f.link->ReadRegister(kReg);
        QVERIFY(r.Success);
        QCOMPARE(r.Value, quint16(42));
        QCOMPARE(f.requests() - before, 2);
        // No answer to a keep-alive is never a message.
        QVERIFY(f.cmd("fault noreply 1"));
        f.link->SendKeepAlive(1);
        QVERIFY(f.ui.commErrors.isEmpty());
        QVERIFY(f.ui.messages.isEmpty());
        QCOMPARE(f.link->ReadRegister(kReg).Value, quint16(42));
        QCOMPARE(f.link->ReadFirmwareVersion(), 0x1203);
        QVERIFY(!f.link->IdentificationInProgress);
    }

    void offlineSend()
    {
        CommSettings settings;
        ScriptedUi ui;
        ModbusLink link(settings, ui);
        const RegisterRead r = link.ReadRegister(kReg);
        QVERIFY(!r.Success);
        QCOMPARE(r.Value, quint16(0));
        QCOMPARE(ui.texts(), QStringList{ModbusLink::OfflineText});
        QCOMPARE(ui.messages.first().kind, Ui::Error);
        QCOMPARE(ui.messages.first().buttons, int(Ui::Ok));
        QCOMPARE(ui.setupOpened, 1);
        QVERIFY(link.SetupShownWhileOffline);
        QVERIFY(ui.commErrors.isEmpty());
        QVERIFY(!link.WriteRegister(kSpeedRef, 1));
        QCOMPARE(ui.setupOpened, 2);
        QVERIFY(!link.LinkBusy());
    }

    void openFailures()
    {
        CommSettings settings;
        settings.PortName = QStringLiteral("/nonexistent/ttyKD");
        ScriptedUi ui;
        ModbusLink link(settings, ui);
        QSignalSpy online(&link, &ModbusLink::onlineChanged);
        link.OpenLink();
        QVERIFY(!link.Online());
        QCOMPARE(ui.texts(), QStringList{ModbusLink::PortOpenFailedText});
        QCOMPARE(ui.messages.first().kind, Ui::Warning);
        QCOMPARE(online.size(), 1);
        QCOMPARE(online.first().at(0).toBool(), false);
        settings.Medium = CommSettings::ModbusTcp;
        settings.IpAddress = QStringLiteral("999.1.1.1");
        link.OpenLink();
        QCOMPARE(ui.texts().last(), ModbusLink::IpInvalidText);
        QCOMPARE(LinkDisplay::For(true).MainCaption, QStringLiteral("&ONLINE"));
        QCOMPARE(LinkDisplay::For(false).TerminalHint, QStringLiteral("Press here to go Online!"));
    }

    void receiveBufferWraps()
    {
        CommSettings settings;
        ScriptedUi ui;
        ModbusLink link(settings, ui);
        link.StoreReceived(QByteArray(1000, 'a'));
        QCOMPARE(link.ReceiveCount(), 1000);
        link.StoreReceived(QByteArray("b"));
        QCOMPARE(link.ReceiveCount(), 1);
        QCOMPARE(link.ReceiveBuffer()[0], quint8('b'));
        QCOMPARE(link.ReceiveBuffer()[1], quint8('a'));
        QVERIFY(link.DataArrived());
        link.ClearReceiveBuffer();
        QCOMPARE(link.ReceiveCount(), 0);
        QVERIFY(!link.DataArrived());
        QCOMPARE(link.ReceiveBuffer()[0], quint8(0));
    }

    void nestedTransactionIsRefused()
    {
        LinkFixture f;
        QVERIFY(f.start({}));
        QVERIFY(f.cmd("set 1 3017 11"));
        QVERIFY(f.cmd("set 1 3250 3"));
        QVERIFY(f.cmd("fault delay 60 1"));
        // A timer fires during the wait and asks for another read.
        RegisterRead nested{true, 99, false};
        QTimer::singleShot(20, [&] { nested = f.link->ReadRegisterQuiet(3250); });
        const RegisterRead outer = f.link->ReadRegister(kReg);
        QVERIFY(outer.Success);
        QCOMPARE(outer.Value, quint16(11));
        QVERIFY(!nested.Success);
        QCOMPARE(nested.Value, quint16(0));
        QCOMPARE(f.link->RefusedCount(), 1);
        QVERIFY(f.ui.commErrors.isEmpty());
    }

    void compositeOperations()
    {
        LinkFixture f;
        QVERIFY(f.start({}));
        QVERIFY(f.cmd("set 1 3250 4"));
        QVERIFY(!f.link->RequireDriveStopped());
        QCOMPARE(f.ui.texts(), QStringList{ModbusLink::DriveRunningText});
        QCOMPARE(f.ui.beeps, 1);
        const DriveRunning running = f.link->IsDriveRunning();
        QVERIFY(running.Success);
        QVERIFY(running.Running);
        QVERIFY(f.cmd("set 1 3250 3"));
        QVERIFY(f.link->RequireDriveStopped());
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY(f.cmd("set 1 3201 7"));
        QVERIFY(f.cmd("set 1 3206 9"));
        const KeypadStatus k = f.link->ReadKeypadStatus();
        QVERIFY(k.Success);
        QCOMPARE(k.Words[0], quint16(7));
        QCOMPARE(k.Words[1], quint16(3));
        QCOMPARE(k.Words[2], quint16(9));
        QVERIFY(f.link->InitializeDrive(1));
        QVERIFY(f.cmd("fault noreply 5"));
        f.ui.commAnswers = {Ui::Abort};
        QVERIFY(!f.link->InitializeDrive(1));
        QCOMPARE(f.ui.commErrors, QStringList{kTimeout});
    }

    void serialLineLostAndBack()
    {
        LinkFixture f;
        QVERIFY(f.start({}));
        QVERIFY(f.link->ReadRegister(kReg).Success);
        f.sim.stop(); // the pseudo-terminal goes away like an unplugged adapter
        QTRY_VERIFY(!f.link->Online());
        QVERIFY(!f.link->PortOpen());
        SimProcess again;
        QVERIFY(again.start({}));
        f.settings.PortName = again.ptyPath();
        f.link->OpenLink();
        QVERIFY(f.link->Online());
        QVERIFY(again.command("set 1 3017 8").startsWith("OK"));
        QCOMPARE(f.link->ReadRegister(kReg).Value, quint16(8));
    }
};

QTEST_GUILESS_MAIN(TestModbusLink)
#include "tst_modbuslink.moc"
