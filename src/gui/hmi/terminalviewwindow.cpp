/*
 * Shows the terminal strip in a scroll area, with menus and tool bars whose actions stand in for
 * the main window's commands. exec runs the window modally in its own event loop, and closeEvent
 * ends that loop. The tool bar layout is restored in the constructor and saved on close under
 * LayoutKey. Clicks on the strip open the configuration dialog or call callbacks that are each
 * checked before use. After every command, the TerminalView is told through afterCommand and the
 * controls are reloaded from it by refreshControls.
 */
#include "gui/hmi/terminalviewwindow.h"

#include "app/linkdisplay.h"
#include "drive/networkstate.h"
#include "gui/drive/drivetreemodel.h"
#include "gui/hmi/terminalbutton.h"
#include "gui/hmi/terminalconfigurationdialog.h"
#include "gui/hmi/terminalstrip.h"
#include "hmi/terminalview.h"
#include "link/modbuslink.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

// The QSettings key under which saveState()'s tool bar layout is stored.
const QString TerminalViewWindow::LayoutKey = QStringLiteral("VISUAL/MENU/State");

TerminalViewWindow::TerminalViewWindow(TerminalView &view, const TerminalViewCommands &commands, NetworkState &network,
                                       ModbusLink *link, QSettings &store, QWidget *parent)
    : QMainWindow(parent), m_view(view), m_network(network), m_link(link), m_store(store),
      m_strip(new TerminalStrip(this)), m_dialog(new TerminalConfigurationDialog(this)),
      m_treeModel(new QStandardItemModel(this))
{
    setObjectName(TerminalView::FormName);
    setWindowTitle(TerminalView::Caption);
    setWindowFlag(Qt::Window);
    // Application modal, so the main window takes no input while this window is open.
    setWindowModality(Qt::ApplicationModal);

    auto *scroll = new QScrollArea(this);
    // A resizable widget lets the strip grow to fill the viewport. When the window is smaller than
    // the strip's minimum size, the area scrolls instead.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_strip->setObjectName(QStringLiteral("terminalStrip"));
    scroll->setWidget(m_strip);
    setCentralWidget(scroll);
    connect(m_strip, &TerminalStrip::ioTerminalClicked, this, &TerminalViewWindow::onIoTerminalClicked);
    connect(m_strip, &TerminalStrip::powerTerminalClicked, this, &TerminalViewWindow::onPowerTerminalClicked);
    connect(m_strip, &TerminalStrip::groupClicked, this, &TerminalViewWindow::onGroupClicked);

    buildMenusAndBars(commands);
    // Must come after buildMenusAndBars, because restoreState matches tool bars by the object
    // names set there. A missing value restores nothing.
    restoreState(m_store.value(LayoutKey).toByteArray());
    if (m_link)
        connect(m_link, &ModbusLink::onlineChanged, this, &TerminalViewWindow::onlineChanged);
    // Called once with the current state so the online button gets its caption and hint even when
    // there is no link (false).
    onlineChanged(m_link && m_link->online());
    fillTree();
    refreshHints();
    // The starting size. exec later shrinks it to fit the screen the first time the window opens.
    resize(QSize(1000, 720));
}

TerminalViewWindow::~TerminalViewWindow() = default;

// Makes a local action that stands in for target. It copies target's icon and follows target's
// enabled state. Triggering it triggers target and then runs afterCommand(search). A null target
// gives an action that stays disabled. Each action is added to the window, so its shortcut works
// wherever the action appears, and to m_actions, so action() can find it. Several local actions
// may forward to the same target.
QAction *TerminalViewWindow::forward(QAction *target, const QString &text, const QKeySequence &key, bool search)
{
    auto *a = new QAction(text, this);
    if (!key.isEmpty())
        a->setShortcut(key);
    // Removes mnemonic ampersands and outer spaces, so "Open... " gets the tip "Open..." and
    // "&Project information" gets "Project information".
    a->setToolTip(QString(text).remove(QLatin1Char('&')).trimmed());
    a->setStatusTip(a->toolTip());
    if (target) {
        a->setIcon(target->icon());
        // The main window's command decides whether it can run.
        const auto follow = [a, target] { a->setEnabled(target->isEnabled()); };
        follow();
        connect(target, &QAction::changed, a, follow);
        connect(a, &QAction::triggered, this, [this, target, search] {
            target->trigger();
            afterCommand(search);
        });
    } else {
        a->setEnabled(false);
    }
    addAction(a);
    m_actions << a;
    return a;
}

// Returns the first action whose text matches exactly, including ampersands and trailing spaces.
// The tool bar lookups must therefore spell the text exactly as it was given to forward. Returns
// null when nothing matches.
QAction *TerminalViewWindow::action(const QString &text) const
{
    for (QAction *a : m_actions)
        if (a->text() == text)
            return a;
    return nullptr;
}

void TerminalViewWindow::buildMenusAndBars(const TerminalViewCommands &c)
{
    // An empty key sequence, so forward sets no shortcut.
    const QKeySequence none;
    auto menu = [this](const QString &title) {
        QMenu *m = menuBar()->addMenu(title);
        m->setToolTipsVisible(true);
        return m;
    };
    QMenu *file = menu(QStringLiteral("&File"));
    file->addAction(forward(c.newProject, QStringLiteral("New"), QKeySequence(Qt::CTRL | Qt::Key_N)));
    file->addAction(forward(c.open, QStringLiteral("Open... "), QKeySequence(Qt::Key_F3)));
    file->addAction(forward(c.openBackup, QStringLiteral("Open backup"), none));
    file->addSeparator();
    file->addAction(forward(c.save, QStringLiteral("Save"), QKeySequence(Qt::Key_F2)));
    file->addAction(forward(c.saveAs, QStringLiteral("Save as..."), none));
    file->addSeparator();
    file->addAction(forward(c.projectInformation, QStringLiteral("&Project information"), QKeySequence(Qt::Key_F4)));
    file->addAction(forward(c.programSetup, QStringLiteral("Program setup"), none));
    file->addSeparator();
    // Not forwarded: Exit closes only this window. closeEvent then saves the layout and ends
    // exec's loop.
    auto *exitAct = new QAction(QStringLiteral("Exit"), this);
    exitAct->setObjectName(QStringLiteral("exitAction"));
    exitAct->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    exitAct->setToolTip(QStringLiteral("Close this window"));
    connect(exitAct, &QAction::triggered, this, &QWidget::close);
    addAction(exitAct);
    m_actions << exitAct;
    file->addAction(exitAct);

    QMenu *drive = menu(QStringLiteral("D&rive "));
    QAction *onlineAct = forward(c.online, QStringLiteral("Go Online/Offline"), QKeySequence(Qt::CTRL | Qt::Key_O));
    drive->addAction(onlineAct);
    drive->addSeparator();
    QAction *serial = forward(c.serialSetup, QStringLiteral("Serial setup"), QKeySequence(Qt::CTRL | Qt::Key_S));
    // Kept as a member so refreshControls can enable it later.
    m_driveSelectionAct = forward(c.driveSelection, QStringLiteral("Drive selection (voltage and size)"),
                                  QKeySequence(Qt::CTRL | Qt::Key_D));
    drive->addAction(serial);
    drive->addAction(m_driveSelectionAct);
    drive->addSeparator();
    drive->addAction(
        forward(c.readAll, QStringLiteral("Read all parameters from drive"), QKeySequence(Qt::CTRL | Qt::Key_R)));
    drive->addAction(
        forward(c.writeAll, QStringLiteral("Write all parameters to drive"), QKeySequence(Qt::CTRL | Qt::Key_W)));
    drive->addAction(forward(c.compareProgram, QStringLiteral("Compare drive settings to memory"),
                             QKeySequence(Qt::CTRL | Qt::Key_C)));
    drive->addAction(forward(c.compareFile, QStringLiteral("Compare drive settings to file"),
                             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)));
    drive->addSeparator();
    drive->addAction(forward(c.overviewProgram, QStringLiteral("Overview parameter settings program memory"),
                             QKeySequence(Qt::CTRL | Qt::Key_V)));
    drive->addAction(forward(c.overviewDrive, QStringLiteral("Overview parameters in the drive"),
                             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V)));
    drive->addAction(
        forward(c.modified, QStringLiteral("Modified parameter list"), QKeySequence(Qt::CTRL | Qt::Key_P)));
    drive->addAction(forward(c.search, QStringLiteral("Search for parameters"), QKeySequence(Qt::Key_F5), true));
    drive->addSeparator();
    drive->addAction(forward(c.simplyStart, QStringLiteral("Simply Start Parameters (View/Edit)"),
                             QKeySequence(Qt::CTRL | Qt::Key_B)));
    drive->addAction(forward(c.quickSetup, QStringLiteral("Quick setup"), QKeySequence(Qt::CTRL | Qt::Key_Q)));
    drive->addSeparator();
    drive->addAction(forward(c.restore, QStringLiteral("Restore program parameters to factory default"), none));
    drive->addAction(forward(c.initializeDrive, QStringLiteral("Initialize drive"), none));

    QMenu *startup = menu(QStringLiteral("&Startup"));
    // Created once and placed both in the Startup menu and on the Startup tool bar.
    QAction *keypad = forward(c.keypad, QStringLiteral("Keypad (HMI)"), QKeySequence(Qt::ALT | Qt::Key_K));
    QAction *monitor = forward(c.monitor, QStringLiteral("Monitor panel"), QKeySequence(Qt::ALT | Qt::Key_M));
    QAction *diagnostics = forward(c.diagnostics, QStringLiteral("Diagnostics"), QKeySequence(Qt::ALT | Qt::Key_D));
    QAction *trend = forward(c.trend, QStringLiteral("Trend recorder"), QKeySequence(Qt::ALT | Qt::Key_T));
    for (QAction *a : {keypad, monitor, diagnostics, trend})
        startup->addAction(a);

    QMenu *helpMenu = menu(QStringLiteral("&Help"));
    auto *helpAct = new QAction(QStringLiteral("Help Contents"), this);
    helpAct->setObjectName(QStringLiteral("helpContentsAction"));
    helpAct->setShortcut(QKeySequence(Qt::Key_F1));
    helpAct->setToolTip(QStringLiteral("Help Contents"));
    // Uses the main window's help picture when one is given, and otherwise the style's help icon.
    helpAct->setIcon(c.helpPicture ? c.helpPicture->icon() : style()->standardIcon(QStyle::SP_DialogHelpButton));
    connect(helpAct, &QAction::triggered, this, [this] {
        if (help)
            help(TerminalView::HelpTopic);
    });
    addAction(helpAct);
    m_actions << helpAct;
    helpMenu->addAction(helpAct);
    helpMenu->addAction(forward(c.manual, QStringLiteral("User manual (PDF)"), none));

    // ---- tool bars
    auto bar = [this](const QString &title, const char *name, Qt::ToolButtonStyle style) {
        QToolBar *b = addToolBar(title);
        b->setObjectName(QLatin1String(name));
        b->setIconSize(style == Qt::ToolButtonIconOnly ? QSize(24, 24) : QSize(28, 28));
        b->setToolButtonStyle(style);
        return b;
    };
    QToolBar *mainBar = bar(QStringLiteral("Main"), "VisualMainBar", Qt::ToolButtonIconOnly);
    // The Main bar reuses the menu's actions instead of creating new ones, so menu and bar share
    // one enabled state.
    mainBar->addAction(action(QStringLiteral("New")));
    mainBar->addAction(action(QStringLiteral("Open... ")));
    mainBar->addAction(action(QStringLiteral("Save")));
    mainBar->addSeparator();
    mainBar->addAction(serial);
    mainBar->addAction(m_driveSelectionAct);
    mainBar->addSeparator();
    mainBar->addAction(helpAct);

    QToolBar *parameters = bar(QStringLiteral("Parameters"), "VisualParametersBar", Qt::ToolButtonTextUnderIcon);
    // These are separate forwarded actions with shorter captions for the text-under-icon bar. They
    // trigger the same commands as the Drive menu.
    parameters->addAction(forward(c.overviewProgram, QStringLiteral("Parameters"), none));
    parameters->addAction(forward(c.simplyStart, QStringLiteral("Simply Start"), none));
    parameters->addAction(forward(c.readAll, QStringLiteral("Read"), none));
    parameters->addAction(forward(c.writeAll, QStringLiteral("Write"), none));

    QToolBar *connection = bar(QStringLiteral("Connection"), "VisualConnectionBar", Qt::ToolButtonTextUnderIcon);
    m_onlinePicture = c.onlinePicture;
    // onlineChanged sets its caption. Triggering it goes through the menu's forwarded action, so
    // afterCommand(false) also runs.
    m_onlineButton = new QAction(QStringLiteral("OFFLINE"), this);
    m_onlineButton->setObjectName(QStringLiteral("onlineButton"));
    if (c.online) {
        connect(m_onlineButton, &QAction::triggered, this, [onlineAct] { onlineAct->trigger(); });
    } else {
        m_onlineButton->setEnabled(false);
    }
    connection->addAction(m_onlineButton);
    if (auto *tb = qobject_cast<QToolButton *>(connection->widgetForAction(m_onlineButton))) {
        QFont f = tb->font();
        f.setBold(true);
        tb->setFont(f);
        // The bold caption and minimum width stop the button from resizing when the caption
        // switches between online and offline.
        tb->setMinimumWidth(84);
    }

    // The window is narrower than the main window: the Startup bar and the
    // network's bar each take a row of their own, so no button hides.
    addToolBarBreak();
    QToolBar *startupBar = bar(QStringLiteral("Startup"), "VisualStartupBar", Qt::ToolButtonTextBesideIcon);
    for (QAction *a : {keypad, monitor, diagnostics, trend})
        startupBar->addAction(a);
    addToolBarBreak();
    m_networkBar = bar(QStringLiteral("Networking Menu"), "VisualNetworkBar", Qt::ToolButtonTextBesideIcon);
    m_networkBar->addWidget(new QLabel(QStringLiteral(" Network "), m_networkBar));
    m_treeBox = new QComboBox(m_networkBar);
    m_treeBox->setObjectName(QStringLiteral("networkTreeBox"));
    m_treeBox->setToolTip(QStringLiteral("Select network item and then press 'Go' button"));
    m_treeBox->setMinimumWidth(260);
    // A tree view as the popup shows the network's hierarchy; fillTree expands it.
    auto *tree = new QTreeView(m_treeBox);
    tree->setHeaderHidden(true);
    m_treeBox->setModel(m_treeModel);
    m_treeBox->setView(tree);
    m_networkBar->addWidget(m_treeBox);
    m_goAct = new QAction(c.go ? c.go->icon() : QIcon(), QStringLiteral("Go!"), this);
    m_goAct->setToolTip(QStringLiteral("Open the selected item"));
    connect(m_goAct, &QAction::triggered, this, &TerminalViewWindow::onGoClicked);
    m_networkBar->addAction(m_goAct);
    m_scanAct = new QAction(c.scan ? c.scan->icon() : QIcon(), QStringLiteral("Scan Network"), this);
    m_scanAct->setToolTip(QStringLiteral("Scan the drive network"));
    connect(m_scanAct, &QAction::triggered, this, &TerminalViewWindow::onScanNetworkClicked);
    m_networkBar->addAction(m_scanAct);
    m_networkBar->addWidget(new QLabel(QStringLiteral(" Network: "), m_networkBar));
    m_nodeBox = new QComboBox(m_networkBar);
    m_nodeBox->setObjectName(QStringLiteral("nodeBox"));
    m_nodeBox->setToolTip(QStringLiteral("Select Node"));
    m_nodeBox->setMinimumWidth(110);
    // activated fires only on a user's choice. onNodeChosen also ignores calls while
    // refreshControls rebuilds the list.
    connect(m_nodeBox, &QComboBox::activated, this, &TerminalViewWindow::onNodeChosen);
    m_networkBar->addWidget(m_nodeBox);
    m_viewAct =
        new QAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("View Network"), this);
    m_viewAct->setToolTip(QStringLiteral("View the drive network"));
    // Calls the optional viewNetwork callback, then always runs afterCommand(false).
    connect(m_viewAct, &QAction::triggered, this, [this] {
        if (viewNetwork)
            viewNetwork();
        afterCommand(false);
    });
    m_networkBar->addAction(m_viewAct);
}

// m_loop is non-null while the window is running, so a second call made from inside it returns at
// once. The window is placed only on the first call. After show and prepare, the call blocks in a
// local loop until closeEvent quits it. The loop is skipped if the window is still not visible
// after show.
void TerminalViewWindow::exec()
{
    // Already showing (asked again from inside it): it stays as it is.
    if (m_loop)
        return;
    m_networkBar->setVisible(m_view.networkBarVisible());
    if (!m_placed) {
        // Within the screen of the window it opens from; the strip scrolls
        // where the screen is smaller than the picture.
        m_placed = true;
        const QWidget *over = parentWidget() ? parentWidget() : this;
        if (const QScreen *s = over->screen()) {
            const QRect area = s->availableGeometry();
            // On an available screen of 1366×768, 1000×720 stays as it is, since 1366−16 and
            // 768−40 are both larger. The window then moves to x = 183 and y = max(0,
            // (768−720−40)/2) = 4.
            resize(qMin(width(), area.width() - 16), qMin(height(), area.height() - 40));
            move(area.x() + (area.width() - width()) / 2, area.y() + qMax(0, (area.height() - height() - 40) / 2));
        }
    }
    show();
    raise();
    activateWindow();
    // Runs after show, so the view is told it is shown and the controls are reloaded every time
    // exec opens the window.
    prepare();
    QEventLoop loop;
    m_loop = &loop;
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
}

// Any wait label left from an earlier editor opening is hidden before the controls are reloaded
// from the view.
void TerminalViewWindow::prepare()
{
    m_view.show();
    m_strip->waitLabel()->hide();
    refreshControls();
}

// Saves the tool bar layout and accepts the close, so the window hides. Quitting m_loop makes exec
// return.
void TerminalViewWindow::closeEvent(QCloseEvent *event)
{
    m_store.setValue(LayoutKey, saveState());
    event->accept();
    if (m_loop)
        m_loop->quit();
}

// Covers the same five I/O kinds and numbers 1 to terminalCount that the strip built buttons for,
// then updates the model text.
void TerminalViewWindow::refreshHints()
{
    for (TerminalKind kind : {TerminalKind::LogicInput, TerminalKind::RelayOutput, TerminalKind::LogicOutput,
                              TerminalKind::AnalogInput, TerminalKind::AnalogOutput})
        for (int n = 1; n <= TerminalAssignments::terminalCount(kind); ++n)
            m_strip->setHint(kind, n, m_view.hint(kind, n));
    m_strip->setModelText(m_view.modelName());
}

void TerminalViewWindow::refreshControls()
{
    refreshHints();
    m_networkBar->setVisible(m_view.networkBarVisible());
    // The flag stays true while the node list is rebuilt, so onNodeChosen passes nothing back to
    // the view until filling is done.
    m_filling = true;
    m_nodeBox->clear();
    m_nodeBox->addItems(m_view.nodeEntries());
    m_nodeBox->setCurrentIndex(m_view.nodeIndex());
    m_filling = false;
    m_nodeBox->setEnabled(m_view.nodeListEnabled());
    m_scanAct->setEnabled(m_view.networkCommandsEnabled());
    m_viewAct->setEnabled(m_view.networkCommandsEnabled());
    // Only ever enables the action. When the view says false, the state that forward's follow set
    // from the main window's command stays as it was.
    if (m_view.driveSelectionEnabled() && m_driveSelectionAct)
        m_driveSelectionAct->setEnabled(true);
}

void TerminalViewWindow::afterCommand(bool search)
{
    // The view reacts to the command first; the controls are then reloaded to show the view's new
    // state.
    m_view.afterCommand(search);
    refreshControls();
}

void TerminalViewWindow::onlineChanged(bool online)
{
    // LinkDisplay::For chooses the caption and hint for the state. The icon is copied from the
    // main window's online picture at each change, so it matches whatever that picture shows at
    // that moment.
    const LinkDisplay d = LinkDisplay::For(online);
    m_onlineButton->setText(d.terminalCaption);
    m_onlineButton->setToolTip(d.terminalHint);
    m_onlineButton->setStatusTip(d.terminalHint);
    if (m_onlinePicture)
        m_onlineButton->setIcon(m_onlinePicture->icon());
}

void TerminalViewWindow::fillTree()
{
    // Rebuilds the model from the network's terminal tree, then expands all nodes. It also resets
    // the root to the top and selects row 0; with an empty model no row becomes current, which
    // onGoClicked handles.
    fillDriveTreeModel(*m_treeModel, m_network.terminalTree);
    if (auto *tree = qobject_cast<QTreeView *>(m_treeBox->view()))
        tree->expandAll();
    m_treeBox->setRootModelIndex(QModelIndex());
    m_treeBox->setCurrentIndex(0);
}

void TerminalViewWindow::networkTreeChanged()
{
    fillTree();
    // Refills the tree first, then tells the view that a scan has finished.
    m_view.networkScanned();
}

// Asks the view for the terminal's configuration and shows it in the dialog. If "Modify Setting"
// closed the dialog, the related entry is looked up; only an entry above 0 opens an editor. Any
// exception ends the click, but the hints below are still refreshed.
void TerminalViewWindow::onIoTerminalClicked(TerminalKind kind, int number)
{
    try {
        const TerminalView::Configuration c = m_view.ioTerminal(kind, number);
        m_dialog->setTexts(c.terminal, c.description, c.programmedFor, c.modifiable);
        if (dialogShown)
            QMetaObject::invokeMethod(
                this, [this] { dialogShown(*m_dialog); }, Qt::QueuedConnection);
        if (m_dialog->execute()) {
            const int entry = m_view.relatedEntry(c);
            if (entry > 0 && editParameter) {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                m_strip->waitLabel()->show();
                // repaint paints the label at once, because editParameter may block before the
                // event loop would paint it.
                m_strip->waitLabel()->repaint();
                bool restored = false;
                const auto shown = [this, &restored] {
                    QApplication::restoreOverrideCursor();
                    restored = true;
                    m_strip->waitLabel()->hide();
                };
                // editParameter calls shown when the editor appears. If it returns without doing
                // so, shown runs here, so the cursor and the wait label are restored. restored
                // lives on this stack frame, so shown must be called before editParameter returns.
                editParameter(entry, shown);
                if (!restored)
                    shown();
            }
        }
    } catch (...) {
        // A failing terminal leaves the view as it was.
    }
    // The view recomputes its hints before the strip reloads them, since the edit may have changed
    // an assignment.
    m_view.refreshHints();
    refreshHints();
}

void TerminalViewWindow::onPowerTerminalClicked(const QString &caption)
{
    try {
        // Power terminals come from TerminalView's static table and are never modifiable. The
        // dialog's result is ignored.
        const TerminalView::Configuration c = TerminalView::powerTerminal(caption);
        m_dialog->setTexts(c.terminal, c.description, c.programmedFor, false);
        if (dialogShown)
            QMetaObject::invokeMethod(
                this, [this] { dialogShown(*m_dialog); }, Qt::QueuedConnection);
        m_dialog->execute();
    } catch (...) {
    }
    m_view.refreshHints();
    refreshHints();
}

void TerminalViewWindow::onGroupClicked(TerminalGroup group)
{
    // Passes the group's search text to the optional overview callback.
    if (searchOverview)
        searchOverview(TerminalAssignments::searchText(group));
    m_view.refreshHints();
    refreshHints();
}

void TerminalViewWindow::onNodeChosen(int index)
{
    // Ignores calls while refreshControls is refilling the list.
    if (!m_filling)
        m_view.chooseNode(index);
}

void TerminalViewWindow::onScanNetworkClicked()
{
    // The view runs the scan, then the node list and the network commands are reloaded from it.
    m_view.scanNetwork();
    refreshControls();
}

void TerminalViewWindow::onGoClicked()
{
    // Passes an empty text when no item is selected; for example, the tree was empty when fillTree
    // ran.
    const QString text = m_treeBox->currentIndex() >= 0 ? m_treeBox->currentText() : QString();
    if (goNetwork)
        goNetwork(text);
    afterCommand(false);
}
