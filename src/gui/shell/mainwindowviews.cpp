// The main window's views: the terminal view, the keypad and "Go!" of the
// network bar.

#include "gui/shell/mainwindow.h"

#include "gui/app/linebackupwindow.h"
#include "gui/link/communicationtrafficwindow.h"
#include "link/linktracelog.h"

#include "app/networkgo.h"
#include "app/programstate.h"
#include "gui/edit/parameterwindows.h"
#include "gui/hmi/diagnosticswindow.h"
#include "gui/hmi/keypadwarningdialog.h"
#include "gui/hmi/keypadwindow.h"
#include "gui/hmi/terminalviewwindow.h"
#include "hmi/keypadcontroller.h"
#include "hmi/terminalview.h"
#include "link/keypadhost.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>

void MainWindow::buildViews()
{
    // Creates the Go handler, the terminal view and the keypad controller and wires their
    // callbacks. terminalViewWindow, keypadWindow, openDiagnostics and goNetworkClick dereference
    // these, so this must run before any of them.
    m_networkGo = std::make_unique<NetworkGo>(m_commands.steps);
    // The windows of the Startup menu open through their commands, with the
    // guards and modes those apply.
    m_networkGo->openWindow = [this](NetworkItem item) {
        switch (item) {
        case NetworkItem::MonitorPanel: monitorAct->trigger(); break;
        case NetworkItem::TrendRecorder: trendAct->trigger(); break;
        case NetworkItem::Keypad: keypadAct->trigger(); break;
        case NetworkItem::Diagnostics: diagnosticsAct->trigger(); break;
        // Other network items open nothing from here.
        default: break;
        }
    };

    m_terminalView =
        std::make_unique<TerminalView>(m_state.db, m_state.comm, m_state.network, m_state.link.get(), m_ui);
    // A scan asked for by the terminal view goes through the drive commands, like the one from the
    // menu.
    m_terminalView->runScan = [this] { m_commands.drive.scanNetwork(); };
    // The keypad, made once: the channels it kept live as long as the program.
    KeypadContext k{m_state.db, m_state.comm,       m_state.network,        m_state.settings,
                    m_ui,       m_state.link.get(), m_state.scheduler.get()};
    // The keypad controller is parented to the window, so Qt deletes it with the window.
    m_keypad = new KeypadController(k, this);
    m_keypad->runScan = [this] { m_commands.drive.scanNetwork(); };
    m_keypad->showNetworkTree = [this] {
        // The network tree is shown only when a link object exists; without one the request is
        // dropped.
        if (m_state.link)
            m_state.driveDiscovery(m_ui).showNetworkTree();
    };

    MainCommands &commands = m_commands;
    commands.events.openVisualSetup = [this] { openVisualSetup(); };
    // After a scan the network combo box is refilled. The terminal window is told as well, but
    // only once it has been built.
    commands.events.networkTreeChanged = [this] {
        fillNetworkTree();
        if (m_terminalWindow)
            m_terminalWindow->networkTreeChanged();
    };
}

// The terminal view's and the keypad's windows are made when first opened: a
// start-up that builds windows the user may never open is slower for nothing.
TerminalViewWindow *MainWindow::terminalViewWindow()
{
    if (m_terminalWindow)
        return m_terminalWindow;
    TerminalViewCommands c;
    // The table of actions is filled only on the first call. After that the cached window is
    // returned, and it is deleted with its parent, the main window.
    c.newProject = newAct;
    c.open = openAct;
    c.openBackup = openBackupAct;
    c.save = saveAct;
    c.saveAs = saveAsAct;
    c.projectInformation = projectInfoAct;
    c.programSetup = propertiesAct;
    c.serialSetup = commSetupAct;
    c.driveSelection = driveSelectionAct;
    c.online = onlineAct;
    c.readAll = readAct;
    c.writeAll = writeAct;
    c.compareProgram = compareProgramAct;
    c.compareFile = compareFileAct;
    c.overviewProgram = overviewProgramAct;
    c.overviewDrive = overviewDriveAct;
    c.modified = modifiedAct;
    c.search = searchAct;
    c.restore = restoreAct;
    c.initializeDrive = resetDriveAct;
    c.quickSetup = quickAct;
    c.simplyStart = simplyStartAct;
    c.keypad = keypadAct;
    c.monitor = monitorAct;
    c.diagnostics = diagnosticsAct;
    c.trend = trendAct;
    // The programming manual is the one that describes the terminals' settings.
    c.manual = manualActs[4];
    c.onlinePicture = connectionBtn;
    c.go = goAct;
    c.scan = scanNetworkAct;
    c.helpPicture = helpContentsAct;
    m_terminalWindow = new TerminalViewWindow(*m_terminalView, c, m_state.network, m_state.link.get(), m_store, this);
    TerminalViewWindow &w = *m_terminalWindow;
    w.help = [this](const QString &topic) { getHelp(topic); };
    w.editParameter = [this](int entry, const std::function<void()> &beforeShow) {
        // The overview-rebuild flag is cleared before the parameter is edited; beforeShow is
        // passed on unchanged.
        m_parameters->context().overviewNeedsRebuild = false;
        m_parameters->editParameter(entry, true, true, beforeShow);
    };
    w.searchOverview = [this](const QString &text) { m_parameters->searchResults(text); };
    // An item picked in the terminal window goes through the same NetworkGo as the Go button.
    w.goNetwork = [this](const QString &itemText) { m_networkGo->go(itemText); };
    w.viewNetwork = [this] {
        if (m_state.link)
            m_state.driveDiscovery(m_ui).showNetworkTree();
    };

    return m_terminalWindow;
}

KeypadWindow *MainWindow::keypadWindow()
{
    if (!m_keypadWindow) {
        m_keypadWindow = new KeypadWindow(*m_keypad, this);
        m_keypadWindow->help = [this](const QString &topic) { getHelp(topic); };
    }
    return m_keypadWindow;
}

void MainWindow::lineCommand(LineBackup::Operation operation)
{
    LineBackupWindow::run(operation, m_state, m_ui, m_commands.steps, this);
}

void MainWindow::openTraffic()
{
    if (!m_traffic) {
        // The trace log is made once at the default capacity and attached to the link. When the
        // log is destroyed the link's trace is cleared, so the link keeps no pointer to a deleted
        // log.
        m_traffic = new LinkTraceLog(LinkTraceLog::DefaultCapacity, this);
        ModbusLink *link = m_state.link.get();
        link->setTrace(m_traffic);
        connect(m_traffic, &QObject::destroyed, [link] { link->setTrace(nullptr); });
    }
    if (!m_trafficWindow) {
        m_trafficWindow = new CommunicationTrafficWindow(*m_traffic, this);
        // The traffic window deletes itself when closed.
        m_trafficWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Showing, raising and activating also bring an already open window to the front.
    m_trafficWindow->show();
    m_trafficWindow->raise();
    m_trafficWindow->activateWindow();
}

void MainWindow::openVisualSetup()
{
    // The setup runs modally, and the panels are refreshed once it closes.
    terminalViewWindow()->exec();
    refreshStatusPanels();
}

void MainWindow::openDiagnostics()
{
    // Does nothing while a transfer is busy or while a diagnostics window is running.
    // m_diagnostics points at the window on the stack only for the length of exec and is cleared
    // right after it.
    if (m_state.transfer.busy || m_diagnostics)
        return;
    // The window opens offline when there is no link or the link is not online.
    const bool offline = !(m_state.link && m_state.link->online());
    DiagnosticsContext context{m_state.comm,
                               m_state.network,
                               m_ui,
                               m_state.db.size(),
                               m_state.link.get(),
                               m_state.scheduler.get(),
                               this,
                               [this] { m_commands.drive.scanNetwork(); },
                               m_keypad};
    DiagnosticsWindow window(context, offline, m_state.project, this);
    window.help = [this](const QString &topic) { getHelp(topic); };
    window.viewNetwork = [this] {
        if (m_state.link)
            m_state.driveDiscovery(m_ui).showNetworkTree();
    };
    m_diagnostics = &window;
    window.exec();
    m_diagnostics = nullptr;
    refreshStatusPanels();
}

void MainWindow::goNetworkClick()
{
    // Nothing happens unless the drop-down shows an item.
    const QString text = networkBox->currentIndex() >= 0 ? networkBox->currentText() : QString();
    m_networkGo->go(text);
}

void MainWindow::keypadCommand()
{
    if (m_state.transfer.busy)
        return;
    // Nothing opens during a transfer or when the controller finds nothing to open.
    const KeypadController::Opening opening = m_keypad->openingFor();
    if (opening == KeypadController::Opening::Nothing)
        return;
    // An open keypad is closed first. If closing was refused and it is still visible, the command
    // stops.
    if (keypadOpen())
        closeKeypad();
    if (keypadOpen())
        return; // the user kept it open to give the drive back first
    // The warning appears only for an online opening while the setting is on. The opposite of the
    // dialog's hide choice is stored back, and rejecting the warning aborts the opening.
    if (opening == KeypadController::Opening::Online && m_state.settings.warnOnHmiActivation) {
        KeypadWarningDialog warning(this);
        warning.setHideDialog(!m_state.settings.warnOnHmiActivation);
        const bool accepted = warning.execute();
        m_state.settings.storeValue(m_store, QStringLiteral("L28"), !warning.hideDialog());
        if (!accepted)
            return;
    }
    keypadWindow()->execute();
}

bool MainWindow::keypadOpen() const
{
    // A keypad window that has been built but is hidden counts as closed.
    return m_keypadWindow && m_keypadWindow->isVisible();
}

void MainWindow::showKeypad()
{
    if (keypadOpen()) {
        m_keypadWindow->raise();
        m_keypadWindow->activateWindow();
        return;
    }
    // In front of the polling window that asked, which is modal.
    QWidget *owner = QApplication::activeModalWidget();
    KeypadWindow *keypad = keypadWindow();
    keypad->showBeside(owner && owner != keypad ? owner : this);
}

void MainWindow::closeKeypad()
{
    if (keypadOpen())
        m_keypadWindow->close();
}
