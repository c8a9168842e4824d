// "Status and Fault Diagnoses" offscreen: against kdsim with the drive
// running and tripped, the pages' lamps and texts, Stop, the demo offline,
// the status bar texts, and the main window's "Diagnostics" command.

#include "app/programstate.h"
#include "gui/hmi/diagnosticswindow.h"
#include "gui/hmi/keypadwindow.h"
#include "gui/shell/mainwindow.h"
#include "gui/shell/splashscreen.h"
#include "gui/widgets/led.h"
#include "hmi/diagnosticsvalues.h"
#include "hmi/keypadcontroller.h"
#include "report/reportmodel.h"

#include "drivefixture.h"
#include "findcontrol.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using V = DiagnosticsValues;
using L = DiagnosticsValues::Lamp;
using S = DiagnosticsValues::Signal;

// The window's numbered controls, by the names it gives them.
Led *statusLamp(const QObject *window, L lamp)
{
    // Control names are one-based while the enums start at zero, so the lamp with value 0 is
    // looked up as "statusLamp1".
    return findControl<Led>(window, QStringLiteral("statusLamp%1").arg(int(lamp) + 1));
}
QLabel *signalLabel(const QObject *window, S signal)
{
    // Same one-based naming as the lamps: signal value 0 is found as "signal1".
    return findControl<QLabel>(window, QStringLiteral("signal%1").arg(int(signal) + 1));
}
QLabel *counterLabel(const QObject *window, V::Counter counter)
{
    // Counter labels are named by the counter's register number, not its position: a counter whose
    // register is 7103 is found as "counter7103".
    return findControl<QLabel>(window, QStringLiteral("counter%1").arg(V::counterRegister(counter)));
}

// Saves a picture of a window when KD_SHOTS_DIR names a folder.
void shoot(QWidget *w, const QString &name)
{
    // An unset or empty variable saves nothing; a failed save is ignored, so pictures never decide
    // a test's outcome.
    const QString dir = qEnvironmentVariable("KD_SHOTS_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Bundles a started drive fixture with a diagnostics window built on its state. Members are
// destroyed in reverse order, so the window goes before the fixture whose state and ui it was
// given.
struct DiagWindow {
    DriveFixture drive;
    std::unique_ptr<DiagnosticsWindow> window;

    // Returns false when the fixture fails to start or the window is never exposed; callers wrap
    // it in QVERIFY.
    bool start()
    {
        // The fixture's start takes an empty argument list here.
        if (!drive.start({}))
            return false;
        ProgramState &s = drive.state;
        // Set before the window is built; the report's "ProjectName" field is later compared with
        // this text.
        s.project.projectName = QStringLiteral("Conveyor line 3");
        // The context is filled from the fixture's program state and ui; its last two members are
        // left as nullptr and empty.
        DiagnosticsContext c{s.comm, s.network, drive.ui, s.db.size(), s.link.get(), s.scheduler.get(), nullptr, {}};
        window = std::make_unique<DiagnosticsWindow>(c, false, s.project);
        window->resize(940, 560);
        window->show();
        // Waiting for exposure lets the later grabs and visibility checks see a painted, shown
        // window.
        return QTest::qWaitForWindowExposed(window.get());
    }
    bool cycle()
    {
        // The spy exists before Start is clicked, so a cycle that completes during the click is
        // still counted.
        QSignalSpy done(&window->controller(), &DiagnosticsController::cycleCompleted);
        // Start is clicked only when no loop runs: once running, Start is disabled, and a second
        // call simply waits for the running loop's next completed cycle.
        if (!window->controller().loopActive())
            findControl<QPushButton>(window, "startButton")->click();
        // False when no cycle completes within 30 seconds.
        return done.wait(30000);
    }
};

// Acts on the first visible window of type T once it shows.
template<typename T> void whenShown(std::function<void(T *)> act)
{
    // The timer has no parent; it deletes itself once a matching window is found and keeps polling
    // every 20 ms until then.
    auto *timer = new QTimer;
    timer->setInterval(20);
    // The tests read what act captured right after the call that opened the window returns, so
    // they rely on act having run inside that call while the window was shown.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // Only visible windows count, and the first match in topLevelWidgets() order wins.
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible()) {
                // Stopped before act runs, because act spins nested event loops (signal waits,
                // QTRY); a still-running timer would fire again inside them and call act a second
                // time.
                timer->stop();
                timer->deleteLater();
                act(t);
                return;
            }
        }
    });
    timer->start();
}

} // namespace

// Each slot builds its own drive or main window and tears it down at its end; only the settings
// folder lasts for the whole run.
class TestDiagnosticsWindow : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
private slots:
    // Settings go to a temporary folder before any test, so no test reads or writes the user's own
    // settings.
    void initTestCase() { DriveFixture::isolateSettings(m_settings.path()); }

    void driveRunning()
    {
        DiagWindow w;
        QVERIFY(w.start());
        DriveFixture &d = w.drive;
        // Terminal control: LI1 runs forward to the reference on AI1.
        QVERIFY(d.set(1, 5222, 4096));
        // Each simulator command answers "OK" when it was accepted.
        QCOMPARE(d.sim.command(QStringLiteral("inputs 1 0x0009")), QStringLiteral("OK"));
        QVERIFY(d.set(1, 5211, 0x0103));
        // Register 3202 is read as the output frequency in the keypad-closing test; waiting here
        // for it to exceed 100 means the drive is already running before the window reads
        // anything.
        QTRY_VERIFY_WITH_TIMEOUT(d.get(1, 3202) > 100, 20000);
        QCOMPARE(w.window->objectName(), QStringLiteral("TStatFault"));
        QCOMPARE(w.window->windowTitle(), QStringLiteral("KD Series Drive Status : ONLINE"));
        // No network has been scanned, so the node list is disabled and shows only "No Network".
        QVERIFY(!findControl<QComboBox>(w.window, "nodeBox")->isEnabled());
        QCOMPARE(findControl<QComboBox>(w.window, "nodeBox")->currentText(), QStringLiteral("No Network"));
        // Nothing read yet: no lamp says anything of the running drive.
        for (int n = 0; n < DiagnosticsValues::LampCount; ++n)
            QVERIFY2(!statusLamp(w.window.get(), L(n))->isOn(), qPrintable(DiagnosticsValues::lampCaption(L(n))));

        // The first cycle is started with the Start button and completes one full read.
        QVERIFY(w.cycle());
        // While the loop runs, Start is disabled and Stop is enabled.
        QVERIFY(!findControl<QPushButton>(w.window, "startButton")->isEnabled());
        QVERIFY(findControl<QPushButton>(w.window, "stopButton")->isEnabled());
        // QTRY because the panel text may change after the cycle signal has arrived.
        QTRY_COMPARE(findControl<QLabel>(w.window, "statusPanel")->text(), QStringLiteral(" STATUS: ACTIVE"));
        QCOMPARE(findControl<QLabel>(w.window, "linkStatePanel")->text(), QStringLiteral("ONLINE"));
        QVERIFY(statusLamp(w.window.get(), L::DriveRunning)->isOn());
        QVERIFY(!statusLamp(w.window.get(), L::Stop)->isOn());
        QVERIFY(!statusLamp(w.window.get(), L::Fault)->isOn());
        // A lower bound rather than an exact value, since the drive may still be ramping.
        QVERIFY(signalLabel(w.window.get(), S::OutputFrequency)->text().toDouble() > 10.0);
        QCOMPARE(signalLabel(w.window.get(), S::HmiTorqueReference)->text(), QStringLiteral("0.0"));
        // LI1 and LI4 on and LI2 off; the report's "DIGIN_Label" below lists the same two inputs.
        QVERIFY(findControl<Led>(w.window, "logicInputLamp1")->isOn());
        QVERIFY(!findControl<Led>(w.window, "logicInputLamp2")->isOn());
        QVERIFY(findControl<Led>(w.window, "logicInputLamp4")->isOn());
        QVERIFY(findControl<Led>(w.window, "relayLamp1")->isOn() && findControl<Led>(w.window, "relayLamp2")->isOn());
        QVERIFY(findControl<Led>(w.window, "logicOutputLamp1")->isOn());
        QCOMPARE(findControl<QLabel>(w.window, "analogInput1")->text(), QStringLiteral("50.0 %"));
        QCOMPARE(findControl<QLabel>(w.window, "activeFaultMnemonic")->text(), QStringLiteral("NOF"));
        QCOMPARE(findControl<QLabel>(w.window, "activeFaultDescription")->text(), QStringLiteral("No fault memorized"));
        // With no fault memorized, the first history record shows a dash.
        QCOMPARE(findControl<QLabel>(w.window, "faultRecord1")->text(), QStringLiteral("-"));
        shoot(w.window.get(), QStringLiteral("diagnostics-running-status"));
        findControl<QTabWidget>(w.window, "pages")->setCurrentIndex(1);
        shoot(w.window.get(), QStringLiteral("diagnostics-running-io"));

        // The report as it would print now.
        const ReportModel r = w.window->report();
        QCOMPARE(r.text(QStringLiteral("LBL2")), QStringLiteral("ON"));
        // Each input that is on is written as "(LIn) " with a trailing space, so the text ends in
        // a space.
        QCOMPARE(r.text(QStringLiteral("DIGIN_Label")), QStringLiteral("(LI1) (LI4) "));
        QCOMPARE(r.text(QStringLiteral("ProjectName")), QStringLiteral("Conveyor line 3"));
        QCOMPARE(r.text(QStringLiteral("ONLINE_Label")), QStringLiteral("ONLINE"));

        // Stop: the run ends at its next step, without a message.
        QSignalSpy finished(&w.window->controller(), &DiagnosticsController::loopFinished);
        findControl<QPushButton>(w.window, "stopButton")->click();
        QVERIFY(finished.count() == 1 || finished.wait(10000));
        QVERIFY(findControl<QPushButton>(w.window, "startButton")->isEnabled());
        // The keypad command is available only while the loop runs.
        QVERIFY(!findControl<QAction>(w.window, "keypadAction")->isEnabled());
        QTRY_COMPARE(findControl<QLabel>(w.window, "statusPanel")->text(),
                     QStringLiteral(" STATUS: OFF (Click start button to activate real-time status and diagnostics)"));
        // Stopping raises no message to the user.
        QVERIFY(d.ui.messages.isEmpty());
    }

    void driveTripped()
    {
        DiagWindow w;
        QVERIFY(w.start());
        DriveFixture &d = w.drive;
        // Trips 9 and then 17 with a clear in between build a history read newest first: record 1
        // is 17's text, record 2 is 9's "Over current fault", record 3 is still a dash.
        QCOMPARE(d.sim.command(QStringLiteral("trip 1 9")), QStringLiteral("OK"));
        QCOMPARE(d.sim.command(QStringLiteral("clear 1")), QStringLiteral("OK"));
        QCOMPARE(d.sim.command(QStringLiteral("trip 1 17")), QStringLiteral("OK"));
        QVERIFY(w.cycle());
        QVERIFY(statusLamp(w.window.get(), L::Fault)->isOn());
        QVERIFY(findControl<Led>(w.window, "faultActiveLamp")->isOn());
        // A tripped drive lights both the Fault and the Stop lamps, and the fault-active lamp on
        // the faults page.
        QVERIFY(statusLamp(w.window.get(), L::Stop)->isOn());
        QCOMPARE(findControl<QLabel>(w.window, "activeFaultMnemonic")->text(), QStringLiteral("OLF"));
        QCOMPARE(findControl<QLabel>(w.window, "activeFaultDescription")->text(),
                 QStringLiteral("Motor overload fault"));
        // The last fault and the newest history record both repeat the active fault's text.
        QCOMPARE(findControl<QLabel>(w.window, "lastFault")->text(), QStringLiteral("Motor overload fault"));
        QCOMPARE(findControl<QLabel>(w.window, "faultRecord1")->text(), QStringLiteral("Motor overload fault"));
        QCOMPARE(findControl<QLabel>(w.window, "faultRecord2")->text(), QStringLiteral("Over current fault"));
        QCOMPARE(findControl<QLabel>(w.window, "faultRecord3")->text(), QStringLiteral("-"));
        shoot(w.window.get(), QStringLiteral("diagnostics-tripped-status"));
        findControl<QTabWidget>(w.window, "pages")->setCurrentIndex(2);
        shoot(w.window.get(), QStringLiteral("diagnostics-tripped-faults"));

        // A code this program does not know shows its number.
        QCOMPARE(d.sim.command(QStringLiteral("clear 1")), QStringLiteral("OK"));
        // Code 150 gives no mnemonic ("---") and a description built from the number; the history
        // takes the same text.
        QCOMPARE(d.sim.command(QStringLiteral("trip 1 150")), QStringLiteral("OK"));
        QVERIFY(w.cycle());
        QCOMPARE(findControl<QLabel>(w.window, "activeFaultMnemonic")->text(), QStringLiteral("---"));
        QCOMPARE(findControl<QLabel>(w.window, "activeFaultDescription")->text(),
                 QStringLiteral("Error (fault code 150)"));
        QCOMPARE(findControl<QLabel>(w.window, "faultRecord1")->text(), QStringLiteral("Error (fault code 150)"));
        findControl<QTabWidget>(w.window, "pages")->setCurrentIndex(3);
        shoot(w.window.get(), QStringLiteral("diagnostics-export"));

        // The counters are the drive's: three trips so far; a drive without
        // counter registers shows a dash, and the report says "not available".
        using C = V::Counter;
        // Trips 9, 17 and 150 make the three counted trips; the other counters are compared with
        // the simulator's own registers instead of fixed numbers.
        QCOMPARE(counterLabel(w.window.get(), C::Trips)->text(), QStringLiteral("3"));
        QCOMPARE(counterLabel(w.window.get(), C::PowerOnHours)->text(), QString::number(d.sim.value("get 1 7102")));
        QCOMPARE(counterLabel(w.window.get(), C::Starts)->text(), QString::number(d.sim.value("get 1 7104")));
        QCOMPARE(w.window->report().text(QStringLiteral("CNT1")), QStringLiteral("3"));
        // From now on the simulator has no counter registers; the next cycle must still complete.
        QCOMPARE(d.sim.command(QStringLiteral("counters 1 off")), QStringLiteral("OK"));
        QVERIFY(w.cycle());
        // U+2014, the em dash, replaces the value, and the tooltip names the missing register.
        QCOMPARE(counterLabel(w.window.get(), C::RunningHours)->text(), QStringLiteral("\u2014"));
        QCOMPARE(counterLabel(w.window.get(), C::RunningHours)->toolTip(),
                 QStringLiteral("Not available: the drive has no register 7103"));
        QCOMPARE(w.window->report().text(QStringLiteral("CNT3")), QStringLiteral("not available"));
        QVERIFY(w.window->controller().loopActive()); // the cycle goes on without them
        findControl<QTabWidget>(w.window, "pages")->setCurrentIndex(2);
        shoot(w.window.get(), QStringLiteral("diagnostics-no-counters"));
        // Closing the window also ends its read loop.
        w.window->close();
        QVERIFY(!w.window->controller().loopActive());
    }

    // The main window's command opens a new window, offline here, with its
    // demo; the window is gone when it closes.
    void openedFromMainWindowOffline()
    {
        // A bare program state with no link opened, so the main window and the diagnostics window
        // both start offline.
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        ProgramState state;
        QVERIFY(state.db.buildAll());
        state.db.setFlashDirectory(dir.path());
        ScriptedAppUi ui{state};
        SplashScreen splash(state.shell, {});
        state.createLink(ui);
        MainWindow form(state, ui, store);
        // URL opening is stubbed to succeed without starting anything.
        form.openUrl = [](const QUrl &) { return true; };
        form.commands().startup.prepareAtShow(dir.path());
        // The Diagnostics command is enabled even while offline.
        QVERIFY(form.diagnosticsAct->isEnabled());

        // Filled in by the callback; nodeBoxEnabled starts true, so the later check proves the
        // callback really set it.
        QString caption, status, demoStatus, online, frequency;
        bool nodeBoxEnabled = true;
        whenShown<DiagnosticsWindow>([&](DiagnosticsWindow *d) {
            caption = d->windowTitle();
            nodeBoxEnabled = findControl<QComboBox>(d, "nodeBox")->isEnabled();
            status = findControl<QLabel>(d, "statusPanel")->text();
            online = findControl<QLabel>(d, "linkStatePanel")->text();
            findControl<QPushButton>(d, "startButton")->click(); // offline: the message, nothing read
            // Demo mode shows values without a drive.
            d->demoCommand();
            // The wait's result is ignored; the QTRY that follows is what checks the demo state.
            QSignalSpy refreshed(&d->controller(), &DiagnosticsController::refreshed);
            refreshed.wait(3000);
            // A failing QTRY or QCOMPARE inside the lambda only returns from the lambda, leaving
            // later captures empty, so the outer compares fail instead.
            QTRY_COMPARE(findControl<QLabel>(d, "statusPanel")->text(), QStringLiteral(" STATUS: DEMO RUNNING"));
            demoStatus = findControl<QLabel>(d, "statusPanel")->text();
            frequency = signalLabel(d, S::OutputFrequency)->text();
            shoot(d, QStringLiteral("diagnostics-offline-demo"));
            // Closing the window ends its run inside trigger(), which lets trigger() return.
            d->close();
        });
        form.diagnosticsAct->trigger();
        QCOMPARE(caption, QStringLiteral("KD Series Drive Status : OFFLINE"));
        QVERIFY(!nodeBoxEnabled);
        QCOMPARE(status, QStringLiteral(" STATUS: OFF"));
        QCOMPARE(online, QStringLiteral("OFFLINE"));
        QCOMPARE(demoStatus, QStringLiteral(" STATUS: DEMO RUNNING"));
        // The demo's output frequency always reads 31.5.
        QCOMPARE(frequency, QStringLiteral("31.5"));
        // Exactly one message: the offline notice raised by Start; the demo raises none.
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.first().id, MessageId::DiagnosticsOffline);
        // The closed window is deleted: the main window holds no pointer to it and no child of
        // that type is left.
        QCOMPARE(form.diagnosticsWindow(), nullptr);
        QVERIFY(form.findChildren<DiagnosticsWindow *>().isEmpty());
        // Scripted answers are consumed in order by the questions the main window asks while
        // closing.
        ui.answers = {Ui::Ok, Ui::No};
        form.close();
    }

    // Closing with the keypad beside it under PC control while the drive
    // runs: the keypad's question once; the window waits visibly while the
    // drive ramps down, gives control back and closes with the keypad.
    void closingWaitsForTheStop()
    {
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        ProgramState state;
        QVERIFY(state.db.buildAll());
        state.db.setFlashDirectory(dir.path());
        ScriptedAppUi ui{state};
        SplashScreen splash(state.shell, {});
        state.createLink(ui);
        MainWindow form(state, ui, store);
        form.openUrl = [](const QUrl &) { return true; };
        form.commands().startup.prepareAtShow(dir.path());
        SimProcess sim;
        // The simulator serves a pseudo-terminal whose path becomes the port; the 20 ms response
        // delay stretches each exchange.
        QVERIFY(sim.start({QStringLiteral("--pty")}));
        state.comm.portName = sim.ptyPath();
        state.comm.responseDelayMs = 20;
        state.link->openLink();
        QVERIFY(state.link->online());
        // The command and reference registers are saved before the keypad changes them; the end of
        // the test checks that releasing control restores both.
        const int command = sim.value(QStringLiteral("get 1 8423"));
        const int reference = sim.value(QStringLiteral("get 1 8413"));
        // The register is read as signed 16-bit: 65535 becomes quint16 65535 and then qint16 -1,
        // so reverse running reads negative.
        auto frequency = [&] { return int(qint16(quint16(sim.value(QStringLiteral("get 1 3202"))))); };

        bool waitShown = false, closedAfterWait = false;
        whenShown<DiagnosticsWindow>([&](DiagnosticsWindow *d) {
            findControl<QPushButton>(d, "startButton")->click();
            // The keypad opens while the diagnostics loop is running, and both keep polling the
            // same link.
            findControl<QAction>(d, "keypadAction")->trigger(); // opens beside the running loop
            QTRY_VERIFY_WITH_TIMEOUT(form.keypadOpen(), 10000);
            KeypadController &k = form.keypad();
            // Taking PC control; the wait ends only when the keypad reports PC control and the
            // reference-channel lamp is lit.
            k.controlOn();
            QTRY_VERIFY_WITH_TIMEOUT(k.pcControl() && k.display().referenceChannelLamp, 15000);
            k.referenceEntered(QStringLiteral("1800"));
            k.runKey();
            // The drive must be clearly running before the close is tried.
            QTRY_VERIFY_WITH_TIMEOUT(frequency() >= 400, 20000);
            // Yes answers the keypad's close question.
            ui.answers = {Ui::Yes};
            // close() does not close at once: right after it, the window is still visible, shows
            // the release wait panel and has Start disabled.
            d->close();
            waitShown = d->isVisible() && findControl<QWidget>(d, "releaseWaitPanel")->isVisible() &&
                        !findControl<QPushButton>(d, "startButton")->isEnabled();
            QTRY_VERIFY_WITH_TIMEOUT(frequency() < 300, 20000); // ramping down
            shoot(d, QStringLiteral("diagnostics-waiting-for-stop"));
            shoot(form.keypadWindow(), QStringLiteral("keypad-waiting-for-stop"));
            // Up to 60 seconds for the drive to stop, control to be given back and the window to
            // close.
            QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), 60000);
            closedAfterWait = true;
        });
        form.diagnosticsAct->trigger();
        QVERIFY(waitShown);
        QVERIFY(closedAfterWait);
        // After the wait, the keypad is closed too, the drive stands still and both saved
        // registers hold their old values.
        QVERIFY(!form.keypadOpen());
        QCOMPARE(frequency(), 0);
        QCOMPARE(sim.value(QStringLiteral("get 1 8423")), command);
        QCOMPARE(sim.value(QStringLiteral("get 1 8413")), reference);
        // The close question is the only message in the whole sequence.
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.first().id, MessageId::KeypadCloseQuestion);
        ui.answers = {Ui::Ok, Ui::No};
        form.close();
    }

    // "Go!" on a drive's ": Diagnostics" item of a scanned network: the window
    // lists the network's drives with that drive chosen, and reads it.
    void goOnANetworkDrive()
    {
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        ProgramState state;
        QVERIFY(state.db.buildAll());
        state.db.setFlashDirectory(dir.path());
        // Scan results are not shown, so the scan ends without opening a result window.
        state.settings.showScanResults = false;
        ScriptedAppUi ui{state};
        SplashScreen splash(state.shell, {});
        state.createLink(ui);
        MainWindow form(state, ui, store);
        form.openUrl = [](const QUrl &) { return true; };
        form.commands().startup.prepareAtShow(dir.path());
        SimProcess sim;
        // Only stations 1 and 2 answer; scanning 3 nodes therefore finds two drives.
        QVERIFY(sim.start({QStringLiteral("--pty"), QStringLiteral("--stations"), QStringLiteral("1,2")}));
        state.comm.networkType = CommSettings::DriveNetwork;
        state.comm.portName = sim.ptyPath();
        state.comm.responseDelayMs = 20;
        state.settings.nodesToScan = 3;
        state.link->openLink();
        QVERIFY(state.link->online());
        form.commands().drive.scanNetwork();
        QVERIFY(state.network.networkScanned);
        // Station 2 is tripped with code 21, which the window is later expected to show as "PHF".
        QCOMPARE(sim.command(QStringLiteral("trip 2 21")), QStringLiteral("OK"));

        QComboBox *box = form.networkBox;
        auto *model = qobject_cast<QStandardItemModel *>(box->model());
        // The item lies below a node in the combo's tree model, hence the recursive search.
        const QList<QStandardItem *> found =
            model->findItems(QStringLiteral("002: Diagnostics"), Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        // Selecting a nested item: the root is moved to its parent so the row can be chosen, then
        // reset so the box shows the top level again with that item current.
        box->setRootModelIndex(found.first()->index().parent());
        box->setCurrentIndex(found.first()->row());
        box->setRootModelIndex(QModelIndex());

        QStringList nodes;
        QString node, mnemonic;
        bool enabled = false;
        whenShown<DiagnosticsWindow>([&](DiagnosticsWindow *d) {
            auto *nodeBox = findControl<QComboBox>(d, "nodeBox");
            // The node list fills in after the window shows, hence the wait for both drives.
            QTRY_VERIFY(nodeBox->count() == 2);
            for (int i = 0; i < nodeBox->count(); ++i)
                nodes << nodeBox->itemText(i);
            node = nodeBox->currentText();
            enabled = nodeBox->isEnabled() && findControl<QAction>(d, "scanNetworkAction")->isEnabled() &&
                      findControl<QAction>(d, "networkTreeAction")->isEnabled();
            QSignalSpy done(&d->controller(), &DiagnosticsController::cycleCompleted);
            findControl<QPushButton>(d, "startButton")->click();
            // The wait's result is ignored; the mnemonic compare below fails if no cycle read the
            // drive.
            done.wait(30000);
            mnemonic = findControl<QLabel>(d, "activeFaultMnemonic")->text();
            d->close();
        });
        form.goAct->trigger();
        QCOMPARE(nodes, (QStringList{QStringLiteral("Node 001"), QStringLiteral("Node 002")}));
        QCOMPARE(node, QStringLiteral("Node 002"));
        QVERIFY(enabled);
        QCOMPARE(mnemonic, QStringLiteral("PHF"));
        // Reading node 2 leaves the link addressed to drive 2.
        QCOMPARE(state.link->driveAddress(), 2);
        QVERIFY(ui.messages.isEmpty());
        // The scheduler's window polling has stopped once the window closed.
        QVERIFY(!state.scheduler->windowPolling());
        ui.answers = {Ui::Ok, Ui::No};
        form.close();
    }
};

QTEST_MAIN(TestDiagnosticsWindow)
#include "tst_diagnosticswindow.moc"
