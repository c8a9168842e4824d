// Diagnostics without windows: the value texts, lamps and fault table; the
// read cycle against the virtual drive with its inputs, outputs and faults
// set through kdsim's control channel; the turn with the keypad; a link lost
// in the middle of a cycle; the offline and network messages; the demo.

#include "hmi/diagnosticscontroller.h"
#include "hmi/diagnosticsfaults.h"
#include "hmi/diagnosticstexts.h"
#include "hmi/diagnosticsvalues.h"
#include "hmi/keypadcontroller.h"
#include "link/keypadhost.h"
#include "protocol/driveregisters.h"

#include "drivefixture.h"
#include "keypadstandin.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using V = DiagnosticsValues;
using L = DiagnosticsValues::Lamp;
using S = DiagnosticsValues::Signal;

// The shell's part with the real keypad: opened beside the window, closed
// with its question.
class KeypadControllerHost : public KeypadHost {
public:
    // Holds a reference, so the keypad must outlive the host; in closingUnderPcControl the keypad
    // is declared first and so is destroyed last.
    explicit KeypadControllerHost(KeypadController &keypad) : m_keypad(keypad) {}
    bool keypadOpen() const override { return m_keypad.active(); }
    // Opens only a keypad that is not already active, so a repeated request does not open it
    // again.
    void showKeypad() override
    {
        if (!m_keypad.active())
            m_keypad.open();
    }
    // Asks queryClose only of an active keypad, and calls closed() only when that question lets it
    // close.
    void closeKeypad() override
    {
        if (m_keypad.active() && m_keypad.queryClose())
            m_keypad.closed();
    }

private:
    KeypadController &m_keypad;
};

struct DiagFixture {
    DriveFixture drive;
    std::unique_ptr<KeypadStandIn> keypad;
    std::unique_ptr<DiagnosticsController> diag;
    int scans = 0;

    bool start(const QStringList &simArgs = {})
    {
        if (!drive.start(simArgs))
            return false;
        make(false);
        return true;
    }
    bool startOffline()
    {
        if (!drive.state.db.buildAll())
            return false;
        make(true);
        return true;
    }
    void make(bool offline)
    {
        ProgramState &s = drive.state;
        keypad = std::make_unique<KeypadStandIn>(s.scheduler.get());
        // Besides the link, scheduler and keypad, the context carries a scan callback that counts
        // the call and then runs the program state's network scan.
        DiagnosticsContext c{
            s.comm, s.network, drive.ui, s.db.size(), s.link.get(), s.scheduler.get(), keypad.get(), [this] {
                ++scans;
                drive.state.networkScan(drive.ui).run(nullptr);
            }};
        // The offline flag decides the captions and the refusal checked in offlineStart.
        diag = std::make_unique<DiagnosticsController>(c, offline);
        // Opening happens here, so any question asked on opening, such as the scan question in
        // networkNodeList, is already recorded when make returns.
        diag->open();
    }
    // Runs until `cycles` whole cycles were read or the loop ended.
    bool runCycles(int cycles, int timeoutMs = 30000)
    {
        QSignalSpy done(diag.get(), &DiagnosticsController::cycleCompleted);
        QSignalSpy finished(diag.get(), &DiagnosticsController::loopFinished);
        if (!diag->start())
            return false;
        QDeadlineTimer deadline(timeoutMs);
        while (done.count() < cycles && finished.isEmpty() && !deadline.hasExpired())
            done.wait(int(qMax<qint64>(1, deadline.remainingTime())));
        // Returns true only when enough cycles completed; a run that ended early or timed out
        // returns false.
        return done.count() >= cycles;
    }
    bool stopAndWait()
    {
        // With no loop running there is nothing to wait for.
        if (!diag->loopActive())
            return true;
        QSignalSpy finished(diag.get(), &DiagnosticsController::loopFinished);
        diag->stop();
        // stop may end the loop before returning, so loopActive is checked before waiting for
        // loopFinished.
        return !diag->loopActive() || finished.wait(10000);
    }
};

} // namespace

class TestDiagnostics : public QObject {
    Q_OBJECT

private slots:
    // Steps are numbered from 1. Step 2 reads 3203 and step 3 reads 3202, so the read order is not
    // register order.
    void registerList()
    {
        // The order of the reads: status word first, the fault log last.
        QCOMPARE(V::registerOf(1), quint16(3201));
        QCOMPARE(V::registerOf(2), quint16(3203));
        QCOMPARE(V::registerOf(3), quint16(3202));
        QCOMPARE(V::registerOf(11), quint16(3234));
        QCOMPARE(V::registerOf(12), quint16(7121));
        QCOMPARE(V::registerOf(19), quint16(7105));
        QCOMPARE(V::registerOf(26), quint16(5253));
        QCOMPARE(V::registerOf(29), quint16(3250));
        QCOMPARE(V::registerOf(31), quint16(3206));
        QCOMPARE(V::registerOf(32), quint16(7200));
        QCOMPARE(V::registerOf(40), quint16(7208));
    }

    void signedTexts_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<bool>("tenths");
        QTest::addColumn<QString>("text");
        // 0xFF9C is -100 as a signed 16-bit word; read in tenths, that gives -10.0.
        QTest::newRow("torque -10.0") << 0xFF9C << true << "-10.0";
        QTest::newRow("31.5 Hz") << 315 << true << "31.5";
        QTest::newRow("zero") << 0 << true << "0.0";
        QTest::newRow("speed") << 945 << false << "945";
        // Without tenths, 0xFFFF reads as the plain integer -1.
        QTest::newRow("negative speed") << 0xFFFF << false << "-1";
        // 0x8000 is -32768, the lowest signed word, which gives -3276.8 in tenths.
        QTest::newRow("most negative") << 0x8000 << true << "-3276.8";
    }
    void signedTexts()
    {
        QFETCH(int, word);
        QFETCH(bool, tenths);
        QFETCH(QString, text);
        QCOMPARE(V::signedText(quint16(word), tenths), text);
    }

    void analogTexts_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<QString>("text");
        // 8192 is full scale, so 4096 gives 4096 / 8192 = 50.0 %.
        QTest::newRow("half") << 4096 << "50.0 %";
        QTest::newRow("full") << 8192 << "100.0 %";
        QTest::newRow("zero") << 0 << "0.0 %";
    }
    void analogTexts()
    {
        QFETCH(int, word);
        QFETCH(QString, text);
        QCOMPARE(V::analogPercentText(quint16(word)), text);
    }

    void energyUnit_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<QString>("unit");
        // The unit word alone picks the unit; both 2 and 3 give MWh.
        QTest::newRow("0") << 0 << "Wh";
        QTest::newRow("5") << 5 << "kWh";
        QTest::newRow("2") << 2 << "MWh";
        QTest::newRow("3") << 3 << "MWh";
    }
    void energyUnit()
    {
        QFETCH(int, word);
        QFETCH(QString, unit);
        V v;
        // Both words are set, so valueWithUnit joins the value 12 and the unit with one space.
        v.setWord(V::EnergyUnitEntry, quint16(word));
        v.setWord(V::EnergyEntry, 12);
        QCOMPARE(v.energyUnit(), unit);
        QCOMPARE(v.valueWithUnit(S::Energy), QStringLiteral("12 ") + unit);
    }

    void lamps()
    {
        V v;
        // A default-constructed set of values has read nothing, and no lamp may be lit.
        for (int n = 0; n < V::LampCount; ++n)
            QVERIFY2(!v.lamp(L(n)), qPrintable(V::lampCaption(L(n)))); // nothing read, nothing lit
        // Here the status word 0x0008 lights Fault and sets faultActive, while ReadyToSwitchOn
        // stays dark.
        v.setWord(V::StatusWordEntry, 0x0008);
        // The extended status 0x0200 lights InAcceleration but not ReverseRamp.
        v.setWord(V::ExtendedStatusEntry, 0x0200);
        QVERIFY(v.lamp(L::Fault));
        QVERIFY(v.faultActive());
        QVERIFY(!v.lamp(L::ReadyToSwitchOn));
        QVERIFY(v.lamp(L::InAcceleration));
        QVERIFY(!v.lamp(L::ReverseRamp));
        // 3250 not read yet: no lamp of it is lit.
        QVERIFY(!v.lamp(L::Stop));
        QVERIFY(!v.lamp(L::DriveRunning));
        // 3250 bit 2 clear: "Stop" lit, "Drive running" dark; set: the reverse.
        v.setWord(V::DriveStatusEntry, 0x0000);
        QVERIFY(v.lamp(L::Stop));
        QVERIFY(!v.lamp(L::DriveRunning));
        v.setWord(V::DriveStatusEntry, 0x0004);
        QVERIFY(!v.lamp(L::Stop));
        QVERIFY(v.lamp(L::DriveRunning));
        QCOMPARE(V::lampCaption(L::CurrentTorqueLimit), QStringLiteral("Current/Torque limit"));
        QCOMPARE(v.valueText(S::HmiTorqueReference), QStringLiteral("0.0"));
        // The unit text keeps its trailing full stop.
        QCOMPARE(v.unit(S::MotorCurrent), QStringLiteral("A."));
    }

    void inputsAndOutputsTexts()
    {
        V v;
        // Each list reads "<None>" until its word is set.
        QCOMPARE(v.logicInputsText(), QStringLiteral("<None>"));
        QCOMPARE(v.relaysText(), QStringLiteral("<None>"));
        QCOMPARE(v.logicOutputsText(), QStringLiteral("<None>"));
        // 0x2005 has bits 0, 2 and 13 set, giving LI1, LI3 and LI14, so bit n names LI n+1. Each
        // name is followed by a space.
        v.setWord(V::LogicInputsEntry, 0x2005);
        // 0x0A09 has low bits 0 and 3 set, giving R1 and R4. It also has bits 9 and 11 set, giving
        // LO2 and LO4, so logic outputs count from bit 8.
        v.setWord(V::OutputsEntry, 0x0A09);
        QCOMPARE(v.logicInputsText(), QStringLiteral("(LI1) (LI3) (LI14) "));
        QCOMPARE(v.relaysText(), QStringLiteral("(R1) (R4) "));
        QCOMPARE(v.logicOutputsText(), QStringLiteral("(LO2) (LO4) "));
    }

    void faultTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("record");
        // For code 0, the record text is "-" rather than the description.
        QTest::newRow("none") << 0 << "NOF"
                              << "No fault memorized"
                              << "-";
        QTest::newRow("over current") << 9 << "OCF"
                                      << "Over current fault"
                                      << "Over current fault";
        QTest::newRow("motor overload") << 17 << "OLF"
                                        << "Motor overload fault"
                                        << "Motor overload fault";
        // Codes with no table entry, whether in a gap like 36 and 74 or past the end like 150,
        // show "---" and a text carrying their number.
        QTest::newRow("gap 36") << 36 << "---"
                                << "Error (fault code 36)"
                                << "Error (fault code 36)";
        QTest::newRow("73") << 73 << "HCF"
                            << "Hardware configuration fault"
                            << "Hardware configuration fault";
        QTest::newRow("gap 74") << 74 << "---"
                                << "Error (fault code 74)"
                                << "Error (fault code 74)";
        QTest::newRow("99") << 99 << "CSF"
                            << "Channel switching fault"
                            << "Channel switching fault";
        QTest::newRow("150") << 150 << "---"
                             << "Error (fault code 150)"
                             << "Error (fault code 150)";
    }
    void faultTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, mnemonic);
        QFETCH(QString, description);
        QFETCH(QString, record);
        QCOMPARE(DiagnosticsFaults::mnemonic(code), mnemonic);
        QCOMPARE(DiagnosticsFaults::description(code), description);
        QCOMPARE(DiagnosticsFaults::recordText(code), record);
        // For every row, the active text is the mnemonic, a space and the description.
        QCOMPARE(DiagnosticsFaults::activeText(code), mnemonic + QLatin1Char(' ') + description);
    }

    // A whole cycle against kdsim with inputs, outputs, analog values and a
    // fault set through its control channel.
    void cycleReadsTheDrive()
    {
        DiagFixture fx;
        QVERIFY(fx.start());
        DriveFixture &d = fx.drive;
        // Input word 0x0005 sets LI1 and LI3, which the checks below read back.
        QCOMPARE(d.sim.command(QStringLiteral("inputs 1 0x0005")), QStringLiteral("OK"));
        // 0x0302 sets bit 1 for R2 and bits 8 and 9 for LO1 and LO2, following the bit layout of
        // inputsAndOutputsTexts.
        QVERIFY(d.set(1, 5211, 0x0302)); // R2, LO1, LO2
        // 4096 on register 5222 is checked below as 50.0 % on analog input 1.
        QVERIFY(d.set(1, 5222, 4096));
        // Trip 9, clear, then trip 17. The active fault becomes 17, record 1 holds 17, record 2
        // holds 9 and record 3 stays empty, so the log runs newest first.
        QCOMPARE(d.sim.command(QStringLiteral("trip 1 9")), QStringLiteral("OK"));
        QCOMPARE(d.sim.command(QStringLiteral("clear 1")), QStringLiteral("OK"));
        QCOMPARE(d.sim.command(QStringLiteral("trip 1 17")), QStringLiteral("OK"));
        // The request count before the run is the baseline for the check that every step was read.
        const int before = d.requests();

        QVERIFY(fx.runCycles(1));
        QVERIFY(fx.stopAndWait());
        const V &v = fx.diag->values();
        QVERIFY(v.logicInput(1));
        QVERIFY(!v.logicInput(2));
        QVERIFY(v.logicInput(3));
        QCOMPARE(v.logicInputsText(), QStringLiteral("(LI1) (LI3) "));
        QCOMPARE(v.relaysText(), QStringLiteral("(R2) "));
        QCOMPARE(v.logicOutputsText(), QStringLiteral("(LO1) (LO2) "));
        QCOMPARE(v.analogInputText(1), QStringLiteral("50.0 %"));
        QCOMPARE(v.activeFault(), 17);
        QVERIFY(v.faultActive());
        QCOMPARE(DiagnosticsFaults::activeText(v.activeFault()), QStringLiteral("OLF Motor overload fault"));
        QCOMPARE(DiagnosticsFaults::recordText(v.faultRecord(1)), QStringLiteral("Motor overload fault"));
        QCOMPARE(DiagnosticsFaults::recordText(v.faultRecord(2)), QStringLiteral("Over current fault"));
        QCOMPARE(DiagnosticsFaults::recordText(v.faultRecord(3)), QStringLiteral("-"));
        // The status word read in the cycle matches what the simulated drive now holds in 3201.
        QCOMPARE(int(v.word(V::StatusWordEntry)), d.get(1, 3201));
        // One read per step; the stop withdrew anything beyond the cycle.
        QVERIFY(d.requests() - before >= V::EntryCount);
        QVERIFY(fx.drive.ui.messages.isEmpty());
        // After the stop, the scheduler counts no polls inside a transaction and has given up
        // window polling.
        QCOMPARE(fx.drive.state.scheduler->pollsInsideTransaction(), 0);
        QVERIFY(!fx.drive.state.scheduler->windowPolling());

        // A fault code the table does not know keeps its number.
        QCOMPARE(d.sim.command(QStringLiteral("clear 1")), QStringLiteral("OK"));
        // A new trip shifts the log, so the earlier 17 moves to record 2.
        QCOMPARE(d.sim.command(QStringLiteral("trip 1 150")), QStringLiteral("OK"));
        QVERIFY(fx.runCycles(1));
        QVERIFY(fx.stopAndWait());
        QCOMPARE(fx.diag->values().activeFault(), 150);
        QCOMPARE(DiagnosticsFaults::activeText(fx.diag->values().activeFault()),
                 QStringLiteral("--- Error (fault code 150)"));
        QCOMPARE(DiagnosticsFaults::recordText(fx.diag->values().faultRecord(2)),
                 QStringLiteral("Motor overload fault"));
    }

    // Stop ends the run at its next step without a message; Start begins anew.
    void stopAndStartAgain()
    {
        DiagFixture fx;
        QVERIFY(fx.start());
        QSignalSpy refreshed(fx.diag.get(), &DiagnosticsController::refreshed);
        QVERIFY(fx.diag->start());
        // While running, Start is disabled, the status reads active and the scheduler is window
        // polling.
        QVERIFY(!fx.diag->startEnabled());
        QCOMPARE(fx.diag->statusText(), DiagnosticsText::StatusActive);
        QVERIFY(fx.drive.state.scheduler->windowPolling());
        QTRY_VERIFY(refreshed.count() > 3);
        // A second start during a run returns false and changes nothing.
        QVERIFY(!fx.diag->start()); // already running: nothing happens
        QVERIFY(fx.stopAndWait());
        QVERIFY(fx.diag->startEnabled());
        QVERIFY(!fx.diag->running());
        // After a stop, the keypad menu is disabled; after a failed run in linkLostMidCycle, it is
        // enabled.
        QVERIFY(!fx.diag->keypadMenuEnabled());
        QCOMPARE(fx.diag->statusText(), DiagnosticsText::StatusIdle);
        // A stop the user asked for raises no message.
        QVERIFY(fx.drive.ui.messages.isEmpty());
        QVERIFY(fx.runCycles(1));
        QVERIFY(fx.stopAndWait());
    }

    // The link lost or a drive that stops answering in the middle of a cycle
    // ends the run with the window's one warning.
    void linkLostMidCycle_data()
    {
        QTest::addColumn<bool>("closeLink");
        QTest::newRow("link closed") << true;
        QTest::newRow("drive silent") << false;
    }
    void linkLostMidCycle()
    {
        QFETCH(bool, closeLink);
        DiagFixture fx;
        QVERIFY(fx.start());
        QSignalSpy refreshed(fx.diag.get(), &DiagnosticsController::refreshed);
        // The spy exists before start, so an early end of the loop is still caught.
        QSignalSpy finished(fx.diag.get(), &DiagnosticsController::loopFinished);
        QVERIFY(fx.diag->start());
        QTRY_VERIFY(refreshed.count() > 5);
        // The two rows fail differently: the link is closed locally, or kdsim is told never to
        // answer.
        if (closeLink)
            fx.drive.state.link->closeLink();
        else
            QCOMPARE(fx.drive.sim.command(QStringLiteral("fault noreply always")), QStringLiteral("OK"));
        // Closing the link reports a waiting read at once: the loop may have ended already.
        QVERIFY(!finished.isEmpty() || finished.wait(20000));
        // Exactly one warning and one beep, however many reads were outstanding.
        QCOMPARE(fx.drive.ui.messages.size(), 1);
        QCOMPARE(fx.drive.ui.messages.first().id, MessageId::DiagnosticsCommFailed);
        QCOMPARE(fx.drive.ui.messages.first().kind, Ui::Warning);
        QCOMPARE(fx.drive.ui.messages.first().text, QStringLiteral("Communication failed no Status Report Available"));
        QCOMPARE(fx.drive.ui.beeps, 1);
        QVERIFY(!fx.diag->running());
        QVERIFY(fx.diag->startEnabled());
        QVERIFY(fx.diag->keypadMenuEnabled());
        // The failed run also gives up window polling.
        QVERIFY(!fx.drive.state.scheduler->windowPolling());
        // The idle status and the restart are checked only for the silent drive, whose link stays
        // open.
        if (!closeLink) {
            QCOMPARE(fx.diag->statusText(), DiagnosticsText::StatusIdle);
            // The drive answers again: Start begins a new run.
            QCOMPARE(fx.drive.sim.command(QStringLiteral("fault off")), QStringLiteral("OK"));
            QVERIFY(fx.runCycles(1));
            QVERIFY(fx.stopAndWait());
            // The new run adds no message: the count is still the one warning.
            QCOMPARE(fx.drive.ui.messages.size(), 1);
        }
    }

    // With the keypad open, diagnostics steps and keypad polls alternate.
    void keypadTakesTurns()
    {
        DiagFixture fx;
        QVERIFY(fx.start());
        fx.diag->requestKeypad(); // not running: the keypad opens at once with the line
        QCOMPARE(fx.keypad->shown, 1);
        QVERIFY(fx.drive.state.scheduler->turnHeldBy(LinkScheduler::Role::Keypad));
        QVERIFY(fx.runCycles(1));
        QVERIFY(fx.stopAndWait());
        // Every read was followed by the keypad's turn.
        QVERIFY2(fx.keypad->turns >= V::EntryCount, qPrintable(QString::number(fx.keypad->turns)));
        QVERIFY(fx.keypad->turns <= V::EntryCount + 3);
        // Closing diagnostics closes the keypad exactly once.
        fx.diag->close();
        QCOMPARE(fx.keypad->closed, 1);
        QVERIFY(!fx.keypad->open);
    }

    // Closing with the keypad open and the drive ramping under PC control:
    // the keypad's question is asked once. Yes stops the drive, waits until it
    // has stopped, gives control back and then closes both windows; a drive
    // that does not stop ends the wait with a message and the window open;
    // Abort keeps both open; No closes with the drive under PC control.
    void closingUnderPcControl_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stops");
        QTest::addColumn<int>("request");
        QTest::newRow("yes") << int(Ui::Yes) << true << int(DiagnosticsController::CloseRequest::Waiting);
        QTest::newRow("yes, the drive does not stop")
            << int(Ui::Yes) << false << int(DiagnosticsController::CloseRequest::Waiting);
        QTest::newRow("abort") << int(Ui::Abort) << true << int(DiagnosticsController::CloseRequest::Kept);
        QTest::newRow("no") << int(Ui::No) << true << int(DiagnosticsController::CloseRequest::Closed);
    }
    void closingUnderPcControl()
    {
        QFETCH(int, answer);
        QFETCH(bool, stops);
        QFETCH(int, request);
        using namespace DriveRegister;
        // Builds the real KeypadController and a host around it instead of DiagFixture, so the
        // keypad's close question and release are exercised.
        DriveFixture d;
        QVERIFY(d.start({}));
        ProgramState &s = d.state;
        KeypadContext kc{s.db, s.comm, s.network, s.settings, d.ui, s.link.get(), s.scheduler.get()};
        KeypadController keypad(kc);
        // A release timeout of 3000 ms; the timeout message below is checked with 3.
        keypad.setReleaseTimeoutMs(3000);
        // Declared after keypad, so the host is destroyed before the keypad it refers to.
        KeypadControllerHost host(keypad);
        // The host takes the keypad-host slot, the scan callback is empty and the real keypad is
        // passed as well.
        DiagnosticsContext c{s.comm, s.network, d.ui, s.db.size(), s.link.get(), s.scheduler.get(), &host, {}, &keypad};
        DiagnosticsController diag(c, false);
        diag.open();
        // The original channels are kept to check that they are given back. They must differ from
        // the Modbus channel, or a restore could not be told from no change.
        const int command = d.get(1, CommandChannel), reference = d.get(1, ReferenceChannel);
        QVERIFY(command != KeypadController::ModbusCommandChannel);

        diag.requestKeypad();
        // The keypad must have polled once before control is taken.
        QVERIFY(QTest::qWaitFor([&] { return keypad.pollCount() > 0; }, 15000));
        keypad.controlOn();
        QVERIFY(QTest::qWaitFor([&] { return keypad.pcControl() && keypad.display().referenceChannelLamp; }, 15000));
        keypad.referenceEntered("900");
        keypad.runKey();
        // Casting through quint16 to qint16 makes words above 0x7FFF read as negative tenths of a
        // hertz.
        auto frequency = [&] { return qint16(quint16(d.get(1, OutputFrequency))); };
        // Waits until the output frequency reads 300 tenths (30.0 Hz).
        QVERIFY(QTest::qWaitFor([&] { return frequency() == 300; }, 15000));
        QSignalSpy refreshed(&diag, &DiagnosticsController::refreshed);
        QVERIFY(diag.start());
        // One refresh proves the loop is running before the close is asked.
        QVERIFY(refreshed.wait(10000));
        if (!stops)
            QVERIFY(d.set(1, DriveStatusWord, 4)); // the drive goes on saying it runs

        // The scripted answer to the keypad's close question.
        d.ui.answers = {Ui::Button(answer)};
        QSignalSpy ready(&diag, &DiagnosticsController::closeReady);
        QSignalSpy released(&keypad, &KeypadController::releaseFinished);
        // requestClose answers at once: Waiting after Yes, Kept after Abort, Closed after No.
        QCOMPARE(int(diag.requestClose()), request);
        // Counts only the keypad close questions among all messages.
        auto questions = [&] {
            int n = 0;
            for (const ScriptedUi::Message &m : d.ui.messages)
                n += m.id == MessageId::KeypadCloseQuestion ? 1 : 0;
            return n;
        };
        QCOMPARE(questions(), 1);
        // After Yes with a stopping drive, the loop has stopped while the release goes on.
        // closeReady then comes with frequency 0, the channels restored and command word 0.
        if (answer == Ui::Yes && stops) {
            QVERIFY(diag.waitingForRelease());
            QVERIFY(!diag.loopActive());
            QVERIFY(ready.wait(30000));
            QVERIFY(!keypad.active());
            QCOMPARE(frequency(), qint16(0));
            QCOMPARE(d.get(1, CommandChannel), command);
            QCOMPARE(d.get(1, ReferenceChannel), reference);
            QCOMPARE(d.get(1, CommandWord), 0);
            // Nothing was refused on the way: the one question was all.
            QCOMPARE(d.ui.messages.size(), 1);
        } else if (answer == Ui::Yes) {
            // When the drive never reports stopped, releaseFinished carries false and closeReady
            // never fires. The keypad stays active, and the timeout message names 3 seconds.
            QVERIFY(released.wait(15000));
            QCOMPARE(released.first().first().toBool(), false);
            QVERIFY(!diag.waitingForRelease());
            QVERIFY(ready.isEmpty());
            QVERIFY(keypad.active());
            QCOMPARE(d.ui.messages.last().id, MessageId::KeypadReleaseTimedOut);
            QCOMPARE(d.ui.messages.last().text, KeypadController::ReleaseTimedOut.arg(3));
            // The stop command was written, but the command channel is still Modbus.
            QCOMPARE(d.get(1, CommandWord), int(KeypadController::ReadyCommand)); // the stop was sent
            QCOMPARE(d.get(1, CommandChannel), int(KeypadController::ModbusCommandChannel));
            QVERIFY(d.sim.command("release 1 3250").startsWith("OK"));
        } else {
            // As the user chose: the drive goes on under PC control.
            QCOMPARE(keypad.active(), answer == Ui::Abort);
            QCOMPARE(diag.loopActive(), answer == Ui::Abort);
            QCOMPARE(d.get(1, CommandChannel), int(KeypadController::ModbusCommandChannel));
            QCOMPARE(d.get(1, CommandWord), 0x000F);
        }
        // However the close went, the question was asked only once.
        QCOMPARE(questions(), 1);
    }

    // Asked for during a run, the keypad opens at the end of the step.
    void keypadRequestedWhileRunning()
    {
        DiagFixture fx;
        QVERIFY(fx.start());
        QSignalSpy refreshed(fx.diag.get(), &DiagnosticsController::refreshed);
        QVERIFY(fx.diag->start());
        QTRY_VERIFY(refreshed.count() > 1);
        fx.diag->requestKeypad();
        // The request during a run is served once the current step ends; turns then keep coming.
        QTRY_COMPARE(fx.keypad->shown, 1);
        QTRY_VERIFY(fx.keypad->turns > 2);
        QVERIFY(fx.stopAndWait());
    }

    void offlineStart()
    {
        DiagFixture fx;
        QVERIFY(fx.startOffline());
        // An offline controller disables the node list and shows OFFLINE captions.
        QCOMPARE(fx.diag->caption(), QStringLiteral("KD Series Drive Status : OFFLINE"));
        QVERIFY(!fx.diag->nodeListEnabled());
        QCOMPARE(fx.diag->nodeList(), QStringList{QStringLiteral("No Network")});
        QCOMPARE(fx.diag->statusText(), QStringLiteral(" STATUS: OFF"));
        QCOMPARE(fx.diag->linkStateText(), QStringLiteral("OFFLINE"));
        // Start is refused with a single Confirmation message.
        QVERIFY(!fx.diag->start());
        QCOMPARE(fx.drive.ui.messages.size(), 1);
        QCOMPARE(fx.drive.ui.messages.first().id, MessageId::DiagnosticsOffline);
        QCOMPARE(fx.drive.ui.messages.first().kind, Ui::Confirmation);
        QCOMPARE(fx.drive.ui.messages.first().text,
                 QStringLiteral("You are currently OFFLINE, in order to view status real-time you must first "
                                "estabilish communication with the unit.\rSelect the \"Go Online\" option from the "
                                "main window to establish communication."));
    }

    // A drive network: the scan question on opening, the node list, and the
    // refusal to start before a scan.
    void networkNodeList()
    {
        DiagFixture fx;
        // kdsim answers as stations 1 and 3; the scan covers 4 nodes.
        QVERIFY(fx.drive.start({"--stations", "1,3"}));
        ProgramState &s = fx.drive.state;
        s.comm.networkType = CommSettings::DriveNetwork;
        s.settings.nodesToScan = 4;
        // Answering No to the scan question leaves the scan count at 0 and the list at "No
        // Network".
        fx.drive.ui.answers = {Ui::No};
        fx.make(false);
        QCOMPARE(fx.drive.ui.messages.size(), 1);
        QCOMPARE(fx.drive.ui.messages.first().id, MessageId::DiagnosticsScanQuestion);
        QCOMPARE(fx.drive.ui.messages.first().text,
                 QStringLiteral("Network has not been scanned !, would you like to scan it now ?"));
        // The scan question offers Yes and No.
        QCOMPARE(fx.drive.ui.messages.first().buttons, int(Ui::Yes | Ui::No));
        QCOMPARE(fx.scans, 0);
        QVERIFY(fx.diag->nodeListEnabled());
        QCOMPARE(fx.diag->nodeList(), QStringList{QStringLiteral("No Network")});
        // With the network unscanned, Start is refused with an Information message.
        QVERIFY(!fx.diag->start());
        QCOMPARE(fx.drive.ui.messages.last().id, MessageId::DiagnosticsScanFirst);
        QCOMPARE(fx.drive.ui.messages.last().text, QStringLiteral("Please scan network first !"));
        QCOMPARE(fx.drive.ui.messages.last().kind, Ui::Information);

        fx.drive.ui.messages.clear();
        // The scan calls the fixture's callback once; found stations are listed as "Node" plus a
        // three-digit number.
        fx.diag->scanNetwork();
        QCOMPARE(fx.scans, 1);
        QVERIFY(s.network.networkScanned);
        QCOMPARE(fx.diag->nodeList(), (QStringList{QStringLiteral("Node 001"), QStringLiteral("Node 003")}));
        QCOMPARE(fx.diag->nodeIndex(), 0);
        // Selecting list index 1 points the link and the station at 3, so the trip on station 3 is
        // the one the cycle reads.
        fx.diag->selectNode(1);
        QCOMPARE(s.link->driveAddress(), 3);
        QCOMPARE(fx.diag->station(), 3);
        QCOMPARE(fx.drive.sim.command(QStringLiteral("trip 3 21")), QStringLiteral("OK"));
        QVERIFY(fx.runCycles(1));
        QVERIFY(fx.stopAndWait());
        QCOMPARE(fx.diag->values().activeFault(), 21);
    }

    void demo()
    {
        DiagFixture fx;
        QVERIFY(fx.startOffline());
        fx.drive.state.db.lookupModelRow(0x30009); // KD203: 8 A, a 230 V motor
        // The demo runs on the offline fixture, with no drive behind it.
        fx.diag->toggleDemo();
        QVERIFY(fx.diag->demoRunning());
        QCOMPARE(fx.diag->statusText(), QStringLiteral(" STATUS: DEMO RUNNING"));
        QCOMPARE(fx.diag->onlineStateText(), QStringLiteral("DEMO MODE"));
        QSignalSpy refreshed(fx.diag.get(), &DiagnosticsController::refreshed);
        // One refresh within two seconds fills the values checked below.
        QVERIFY(refreshed.wait(2000));
        const V &v = fx.diag->values();
        QVERIFY(v.lamp(L::ReadyToSwitchOn) && v.lamp(L::SwitchedOn) && v.lamp(L::OperationEnabled));
        QVERIFY(v.lamp(L::DriveRunning));
        QCOMPARE(v.valueWithUnit(S::OutputFrequency), QStringLiteral("31.5 Hz"));
        // Motor current and mains voltage may each be off by one count between refreshes.
        QVERIFY(v.word(V::MotorCurrentEntry) == 40 || v.word(V::MotorCurrentEntry) == 41);
        QCOMPARE(int(v.word(V::MotorVoltageEntry)), 115);
        QVERIFY(v.word(V::MainsVoltageEntry) == 2420 || v.word(V::MainsVoltageEntry) == 2421);
        QCOMPARE(v.logicInputsText(), QStringLiteral("(LI1) "));
        QCOMPARE(v.relaysText(), QStringLiteral("(R1) "));
        QCOMPARE(v.valueText(S::MotorThermal), QStringLiteral("60"));
        // Stop ends only the demo.
        fx.diag->stop();
        QVERIFY(!fx.diag->demoRunning());
        QCOMPARE(fx.diag->onlineStateText(), QStringLiteral("OFFLINE"));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widgets needed.
QTEST_GUILESS_MAIN(TestDiagnostics)
#include "tst_diagnostics.moc"
