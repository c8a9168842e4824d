// The main window's commands: its actions, the menus and tool bars that
// carry them and the menu of recent files.

#include "gui/shell/mainwindow.h"

#include "app/programstate.h"
#include "gui/app/linebackupwindow.h"
#include "gui/edit/parameterwindows.h"
#include "gui/monitor/monitorwindows.h"
#include "gui/trend/trendwindows.h"
#include "gui/widgets/svgiconengine.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

// Returns the program's own SVG picture for a command name. When a desktop theme name is given,
// the theme's icon is used if the theme has one, and the bundled picture is the fallback. For
// example, "save" with "document-save" gives the theme's save icon, or ":/icons/save.svg" when the
// theme lacks it.
QIcon MainWindow::commandIcon(const char *name, const QString &themeName)
{
    // The resource path is built from the name, so "open" becomes ":/icons/open.svg".
    const QIcon bundled = SvgIconEngine::icon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
    // An empty theme name skips the theme lookup. Commands given `none` or QString() therefore
    // always show the bundled picture.
    return themeName.isEmpty() ? bundled : QIcon::fromTheme(themeName, bundled);
}

// Builds a window command as an action with an optional picture, shortcut and hint, whose trigger
// runs the given function. buildActions and the "Scan Network" button are made here, and
// buildToolBars' button helper copies the results onto the bars.
QAction *MainWindow::command(const QString &text, const char *icon, const QString &themeName, const QKeySequence &key,
                             const QString &hint, std::function<void()> run)
{
    // The window is the action's parent, so every command lives exactly as long as the window.
    auto *a = new QAction(text, this);
    // A null icon name leaves the action without a picture, as with the reopen slots and the three
    // line-backup commands.
    if (icon)
        a->setIcon(commandIcon(icon, themeName));
    // An empty key sequence sets no shortcut, so commands given {} can be reached only from menus
    // and bars.
    if (!key.isEmpty())
        a->setShortcut(key);
    // Without a hint, the tooltip falls back to the caption with its ampersands removed and
    // trimmed. For example, "&Project information" becomes "Project information", and "Open... "
    // loses its trailing space.
    a->setToolTip(hint.isEmpty() ? QString(text).remove(QLatin1Char('&')).trimmed() : hint);
    // The status bar shows the same text as the tooltip while the pointer rests on the action.
    a->setStatusTip(a->toolTip());
    // A command started from a key press or a timer while a transfer runs is dropped.
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    addAction(a); // shortcuts work while the bars are hidden
    return a;
}

// Must run before buildMenus and buildToolBars, which only place these pointers. It must also run
// after the parameter, trend and monitor windows exist, because the lambdas below use them.
void MainWindow::buildActions()
{
    // The lambdas capture this reference to a member of the window, so it stays valid as long as
    // the actions do.
    MainCommands &c = m_commands;
    // An empty theme name and hint, shared by the calls that want neither.
    const QString none;
    newAct = command(QStringLiteral("New"), "new", QStringLiteral("document-new"), QKeySequence(Qt::CTRL | Qt::Key_N),
                     QStringLiteral("Start a new project"), [&c] { c.file.newProject(); });
    openAct = command(QStringLiteral("Open... "), "open", QStringLiteral("document-open"), QKeySequence(Qt::Key_F3),
                      QStringLiteral("Open a project"), [&c] { c.file.open(); });
    openBackupAct = command(QStringLiteral("Open backup"), "recover", none, {},
                            QStringLiteral("Open a drive parameter backup file"), [&c] { c.file.openBackup(); });
    saveAct = command(QStringLiteral("Save"), "save", QStringLiteral("document-save"), QKeySequence(Qt::Key_F2),
                      QStringLiteral("Save the project"), [&c] { c.file.save(); });
    saveAsAct = command(QStringLiteral("Save as..."), "saveas", QStringLiteral("document-save-as"), {},
                        QStringLiteral("Save the project under a new name"), [&c] { c.file.saveAs(); });
    projectInfoAct =
        command(QStringLiteral("&Project information"), "projectinfo", QStringLiteral("document-properties"),
                QKeySequence(Qt::Key_F4), QStringLiteral("Project name, user name and information"),
                [&c] { c.file.projectInformation(); });
    propertiesAct = command(QStringLiteral("Properties"), "properties", QStringLiteral("preferences-system"), {},
                            QStringLiteral("Program Properties"), [this] { openProgramProperties(); });
    // Four reopen slots are made up front and hidden; rebuildRecentMenu later gives them captions.
    // Each lambda captures its own index by value, so slot 2 always reopens the third recent file.
    for (int i = 0; i < 4; ++i) {
        reopenActs[size_t(i)] = command(QStringLiteral("Reopen file %1").arg(i + 1), nullptr, none, {}, none,
                                        [&c, i] { c.file.reopen(i); });
        reopenActs[size_t(i)]->setVisible(false);
    }
    // Exit calls close(), so leaving goes through closeEvent, with its close query and saving of
    // the layout.
    exitAct = command(QStringLiteral("Exit"), "exit", QStringLiteral("application-exit"),
                      QKeySequence(Qt::ALT | Qt::Key_X), QStringLiteral("End the program"), [this] { close(); });

    onlineAct = command(QStringLiteral("Go Online/Offline"), "online", none, QKeySequence(Qt::CTRL | Qt::Key_O),
                        QStringLiteral("Connect to or disconnect from the drive"), [&c] { c.drive.goOnlineOffline(); });
    driveSelectionAct = command(
        QStringLiteral("Drive selection (voltage and size)"), "drivesel", none, QKeySequence(Qt::CTRL | Qt::Key_D),
        QStringLiteral("Select the drive model and software"), [&c] { c.drive.driveSelectionCommand(); });
    commSetupAct =
        command(QStringLiteral("Drive communication setup"), "commsetup", none, QKeySequence(Qt::CTRL | Qt::Key_S),
                QStringLiteral("Setup communication with the drive."), [&c] { c.drive.driveCommunicationSetup(); });
    // m_parameters is dereferenced here, so it must already be set; the constructor creates the
    // parameter windows before calling buildActions.
    ParameterWindows &p = *m_parameters;
    simplyStartAct = command(QStringLiteral("Simply Start Parameters (View/Edit)"), "simplystart", none,
                             QKeySequence(Qt::CTRL | Qt::Key_B),
                             QStringLiteral("View and edit the Simply Start parameters"), [&p] { p.simplyStart(); });
    // Ctrl+V opens this overview rather than pasting. The work area keeps the keyboard focus so
    // that the key reaches the window.
    overviewProgramAct = command(
        QStringLiteral("Parameter Overview (Program Memory)"), "parameters", none, QKeySequence(Qt::CTRL | Qt::Key_V),
        QStringLiteral("View all parameters in program memory"), [&p] { p.programOverview(); });
    // Reads the drive memory; the overview follows as after every read.
    overviewDriveAct = command(QStringLiteral("Parameter Overview (Drive Memory)"), "overviewdrive", none,
                               QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V),
                               QStringLiteral("Read all parameters from the drive and view them"),
                               [&c] { c.drive.driveMemoryOverview(); });
    // The modified list goes to the parameter windows, as do Simply Start, quick setup, search and
    // drive reset.
    modifiedAct =
        command(QStringLiteral("Modified parameter list"), "modified", none, QKeySequence(Qt::CTRL | Qt::Key_P),
                QStringLiteral("Parameters changed from their default settings"), [&p] { p.modifiedOverview(); });
    quickAct = command(QStringLiteral("Quick setup"), "quick", none, QKeySequence(Qt::CTRL | Qt::Key_Q),
                       QStringLiteral("Quick setup wizard"), [&p] { p.quickSetup(); });
    visualAct = command(QStringLiteral("Visual setup"), "visual", none, QKeySequence(Qt::CTRL | Qt::Key_U),
                        QStringLiteral("Configure the drive by its terminals"), [this] { openVisualSetup(); });
    searchAct =
        command(QStringLiteral("Search for parameters"), "search", QStringLiteral("edit-find"),
                QKeySequence(Qt::Key_F5), QStringLiteral("Search for parameter(s)"), [&p] { p.searchCommand(); });
    readAct =
        command(QStringLiteral("Read all parameters from drive"), "read", none, QKeySequence(Qt::CTRL | Qt::Key_R),
                QStringLiteral("Read all parameters from the drive"), [&c] { c.drive.readAllParameters(); });
    writeAct =
        command(QStringLiteral("Write all parameters to drive"), "write", none, QKeySequence(Qt::CTRL | Qt::Key_W),
                QStringLiteral("Write all parameters to the drive"), [&c] { c.drive.writeAllParameters(); });
    // Ctrl+C runs this comparison rather than copying.
    compareProgramAct = command(
        QStringLiteral("Compare program parameters to drive"), "compare", none, QKeySequence(Qt::CTRL | Qt::Key_C),
        QStringLiteral("Compare the program's parameters with the drive's"), [&c] { c.drive.compareProgramToDrive(); });
    // Shares the "compare" picture with the program comparison; Ctrl+Alt separates its shortcut
    // from plain Ctrl+C, as Ctrl+Alt+V does for the drive overview.
    compareFileAct = command(QStringLiteral("Compare parameter file to drive"), "compare", none,
                             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C),
                             QStringLiteral("Compare a parameter file with the drive's parameters"),
                             [&c] { c.drive.compareFileToDrive(); });
    // The three line commands differ only in the LineBackup operation passed to lineCommand. None
    // of them has a picture or a shortcut.
    backupLineAct = command(QStringLiteral("Back up all drives"), nullptr, none, {},
                            QStringLiteral("Read every drive of the line into a folder, one project file each"),
                            [this] { lineCommand(LineBackup::Operation::Backup); });
    restoreLineAct = command(QStringLiteral("Restore from backup"), nullptr, none, {},
                             QStringLiteral("Write each project of a backup folder back to its drive"),
                             [this] { lineCommand(LineBackup::Operation::Restore); });
    compareLineAct = command(QStringLiteral("Compare line to backup"), nullptr, none, {},
                             QStringLiteral("List where each drive of the line differs from its backup"),
                             [this] { lineCommand(LineBackup::Operation::Compare); });
    trafficAct =
        command(QStringLiteral("Communication Traffic"), nullptr, none, {},
                QStringLiteral("Every request and reply on the line, with its judgement"), [this] { openTraffic(); });
    // Restoring the program's defaults goes to the drive commands, while resetting the drive
    // itself goes to the parameter windows.
    restoreAct = command(QStringLiteral("Restore program parameters to factory default"), "restore", none, {},
                         QStringLiteral("Return the program's parameters to their defaults"),
                         [&c] { c.drive.restoreFactoryDefaults(); });
    resetDriveAct =
        command(QStringLiteral("Reset drive to factory default"), "resetdrive", none, {},
                QStringLiteral("Reset the connected drive to its factory settings"), [&p] { p.resetDrive(); });

    // The Startup commands use Alt-based shortcuts, apart from the Ctrl ones of the Drive menu.
    keypadAct = command(QStringLiteral("Keypad (HMI)"), "keypad", none, QKeySequence(Qt::ALT | Qt::Key_K),
                        QStringLiteral("Run the drive from the PC"), [this] { keypadCommand(); });
    // The monitor and trend windows were created in the constructor; these actions only ask them
    // to open their panel.
    monitorAct =
        command(QStringLiteral("Monitor Panel"), "monitor", none, QKeySequence(Qt::ALT | Qt::Key_M),
                QStringLiteral("Watch drive signals on meters and the PI chart"), [this] { m_monitor->openPanel(); });
    diagnosticsAct =
        command(QStringLiteral("Diagnostics"), "diagnostics", none, QKeySequence(Qt::ALT | Qt::Key_D),
                QStringLiteral("The drive's status, inputs, outputs and fault history"), [this] { openDiagnostics(); });
    trendAct = command(QStringLiteral("Trend Recorder"), "trend", none, QKeySequence(Qt::ALT | Qt::Key_T),
                       QStringLiteral("Record drive signals against time"), [this] { m_trend->openRecorder(); });

    helpContentsAct =
        command(QStringLiteral("Help Contents"), "help", QStringLiteral("help-contents"), QKeySequence(Qt::Key_F1),
                QStringLiteral("How to use this program"), [this] { openHelpContents(); });
    // One action per manual, taken by index from ManualOpener::manuals(). That list must hold at
    // least six entries, and buildMenus places them in pairs.
    for (size_t i = 0; i < manualActs.size(); ++i) {
        const ManualOpener::Manual &m = ManualOpener::manuals()[i];
        // The file name is copied into a QString captured by value, so each action opens its own
        // manual after the loop ends.
        const QString fileName = QLatin1String(m.fileName);
        // The hint reads "Open " followed by the manual's file name, for example "Open guide.pdf".
        manualActs[i] = command(QLatin1String(m.caption), "manual", none, {}, QStringLiteral("Open ") + fileName,
                                [this, fileName] { m_manuals.openManual(fileName); });
    }
    webAct = command(QStringLiteral("Visit us on the web"), "web", none, {},
                     QStringLiteral("Open our home page in your web browser"), [this] { homePageClick(); });
    checkUpdatesAct =
        command(QStringLiteral("Check for updates"), "update", QStringLiteral("system-software-update"), {},
                QStringLiteral("Look for a newer version of this program"), [this] { checkForUpdates(); });
    aboutAct = command(QStringLiteral("About"), "about", QStringLiteral("help-about"), {},
                       QStringLiteral("Version of this program"), [this] { showAbout(); });
}

// Places the actions made by buildActions. The same action object can sit in a menu and on a bar,
// so its shortcut and enabled state are one and the same.
void MainWindow::buildMenus()
{
    auto menu = [this](const QString &title) {
        QMenu *m = menuBar()->addMenu(title);
        // Menus show each action's tooltip, which command() filled with the hint or the cleaned
        // caption.
        m->setToolTipsVisible(true);
        return m;
    };
    fileMenu = menu(QStringLiteral("&File"));
    fileMenu->addAction(newAct);
    fileMenu->addSeparator();
    fileMenu->addAction(openAct);
    fileMenu->addAction(openBackupAct);
    fileMenu->addSeparator();
    fileMenu->addAction(saveAct);
    fileMenu->addAction(saveAsAct);
    fileMenu->addSeparator();
    fileMenu->addAction(projectInfoAct);
    fileMenu->addSeparator();
    fileMenu->addAction(propertiesAct);
    fileMenu->addSeparator();
    // All four reopen slots are added even while hidden. rebuildRecentMenu only changes their text
    // and visibility, so the menu is never rebuilt.
    for (QAction *a : reopenActs)
        fileMenu->addAction(a);
    fileMenu->addSeparator();
    fileMenu->addAction(exitAct);

    driveMenu = menu(QStringLiteral("D&rive "));
    driveMenu->addAction(onlineAct);
    driveMenu->addSeparator();
    driveMenu->addAction(driveSelectionAct);
    driveMenu->addAction(commSetupAct);
    driveMenu->addSeparator();
    driveMenu->addAction(simplyStartAct);
    driveMenu->addSeparator();
    driveMenu->addAction(overviewProgramAct);
    driveMenu->addAction(overviewDriveAct);
    driveMenu->addSeparator();
    driveMenu->addAction(modifiedAct);
    driveMenu->addSeparator();
    driveMenu->addAction(quickAct);
    driveMenu->addAction(visualAct);
    driveMenu->addSeparator();
    driveMenu->addAction(searchAct);
    driveMenu->addSeparator();
    driveMenu->addAction(readAct);
    driveMenu->addAction(writeAct);
    driveMenu->addSeparator();
    driveMenu->addAction(compareProgramAct);
    driveMenu->addAction(compareFileAct);
    driveMenu->addSeparator();
    driveMenu->addAction(backupLineAct);
    driveMenu->addAction(restoreLineAct);
    driveMenu->addAction(compareLineAct);
    driveMenu->addSeparator();
    driveMenu->addAction(restoreAct);
    driveMenu->addAction(resetDriveAct);

    startupMenu = menu(QStringLiteral("&Startup"));
    startupMenu->addAction(keypadAct);
    startupMenu->addAction(monitorAct);
    startupMenu->addAction(diagnosticsAct);
    startupMenu->addAction(trendAct);

    viewMenu = menu(QStringLiteral("&View"));
    viewMenu->addAction(trafficAct);

    helpMenu = menu(QStringLiteral("&Help"));
    helpMenu->addAction(helpContentsAct);
    helpMenu->addSeparator();
    // The six manuals appear in three pairs separated by lines, in the order of
    // ManualOpener::manuals().
    helpMenu->addAction(manualActs[0]);
    helpMenu->addAction(manualActs[1]);
    helpMenu->addSeparator();
    helpMenu->addAction(manualActs[2]);
    helpMenu->addAction(manualActs[3]);
    helpMenu->addSeparator();
    helpMenu->addAction(manualActs[4]);
    helpMenu->addAction(manualActs[5]);
    helpMenu->addSeparator();
    helpMenu->addAction(webAct);
    helpMenu->addSeparator();
    helpMenu->addAction(checkUpdatesAct);
    helpMenu->addSeparator();
    helpMenu->addAction(aboutAct);
}

// Makes five bars that may dock only at the top. The constructor's restoreState finds them in the
// layout saved under LayoutKey by their object names.
void MainWindow::buildToolBars()
{
    auto bar = [this](const QString &title, const char *name, int iconSize, Qt::ToolButtonStyle style) {
        QToolBar *b = addToolBar(title);
        // The object name identifies the bar in the saved layout, so renaming it loses the user's
        // arrangement.
        b->setObjectName(QLatin1String(name));
        b->setIconSize(QSize(iconSize, iconSize));
        b->setToolButtonStyle(style);
        b->setAllowedAreas(Qt::TopToolBarArea);
        return b;
    };
    // A tool-bar button of its own, with the bar's caption and hint, running an action.
    auto button = [this](QAction *of, const QString &text, const QString &hint) {
        // Each bar button is a separate action with a short caption under the icon, while the menu
        // keeps the long text. The icon is copied once, when the button is made.
        auto *a = new QAction(of->icon(), text, this);
        // The enabled state is read only when the button is made: a command that is disabled at
        // that moment gives a disabled button with the "Not available yet" hint.
        a->setToolTip(of->isEnabled() ? hint : NotAvailable);
        a->setStatusTip(a->toolTip());
        a->setEnabled(of->isEnabled());
        // Clicking the button triggers the menu action, so the command runs through the function
        // set in command().
        connect(a, &QAction::triggered, of, &QAction::trigger);
        return a;
    };

    mainBar = bar(QStringLiteral("Main"), "MainBar", 24, Qt::ToolButtonIconOnly);
    for (QAction *a : {newAct, openAct, saveAct})
        mainBar->addAction(a);
    mainBar->addSeparator();
    mainBar->addAction(commSetupAct);
    mainBar->addAction(driveSelectionAct);
    mainBar->addSeparator();
    mainBar->addAction(quickAct);
    mainBar->addAction(visualAct);
    mainBar->addSeparator();
    mainBar->addAction(helpContentsAct);
    mainBar->addSeparator();
    // The search box sits on the main bar between the help button and the Search button.
    searchEdit = new QLineEdit(mainBar);
    searchEdit->setObjectName(QStringLiteral("SearchEdit"));
    searchEdit->setPlaceholderText(QStringLiteral("Find parameter(s)"));
    searchEdit->setMaximumWidth(160);
    searchEdit->setToolTip(QStringLiteral("Enter text then press enter or search button"));
    // The box takes keys only while the user types in it: it is never
    // focused by Tab or at start, and gives the focus back after its search.
    searchEdit->setFocusPolicy(Qt::ClickFocus);
    // Escape inside the box hands the focus back to the work area without searching.
    auto *leaveSearch = new QAction(searchEdit);
    leaveSearch->setShortcut(QKeySequence(Qt::Key_Escape));
    // Widget context limits Escape to moments when the search box itself has the focus, so Escape
    // keeps its usual meaning elsewhere.
    leaveSearch->setShortcutContext(Qt::WidgetShortcut);
    connect(leaveSearch, &QAction::triggered, this, [this] {
        // buildToolBars runs before the constructor sets the work area, so centralWidget() may
        // still be null at this point.
        if (centralWidget())
            centralWidget()->setFocus();
    });
    searchEdit->addAction(leaveSearch);
    // Enter searches with the box's text, which becomes the shared search text.
    connect(searchEdit, &QLineEdit::returnPressed, this, [this] {
        // The focus returns to the work area before the search, so the window's shortcuts work
        // again once the results appear.
        if (centralWidget())
            centralWidget()->setFocus();
        // The text is passed as typed, including an empty box.
        m_parameters->searchFor(searchEdit->text());
    });
    mainBar->addWidget(searchEdit);
    // The Search button triggers searchAct, which runs the parameter windows' searchCommand. Enter
    // instead passes the box's text to searchFor.
    searchPictureAct = button(searchAct, QStringLiteral("Search"), QStringLiteral("Search for parameter(s)"));
    mainBar->addAction(searchPictureAct);

    parametersBar = bar(QStringLiteral("Parameters"), "ParametersBar", 32, Qt::ToolButtonTextUnderIcon);
    // The Parameters button opens the program-memory overview, reusing that action's tooltip.
    parametersBtn = button(overviewProgramAct, QStringLiteral("Parameters"), overviewProgramAct->toolTip());
    simplyStartBtn = button(simplyStartAct, QStringLiteral("Simply Start"), simplyStartAct->toolTip());
    readBtn = button(readAct, QStringLiteral("Read"), QStringLiteral("Read all parameters from the drive"));
    writeBtn = button(writeAct, QStringLiteral("Write"), QStringLiteral("Write all parameters to the drive"));
    for (QAction *a : {parametersBtn, simplyStartBtn, readBtn, writeBtn})
        parametersBar->addAction(a);

    startupBar = bar(QStringLiteral("Startup"), "StartupBar", 32, Qt::ToolButtonTextUnderIcon);
    keypadBtn = button(keypadAct, QStringLiteral("Keypad"), keypadAct->toolTip());
    monitorBtn = button(monitorAct, QStringLiteral("Monitor"), monitorAct->toolTip());
    diagnosticsBtn = button(diagnosticsAct, QStringLiteral("Diagnostics"), diagnosticsAct->toolTip());
    trendBtn = button(trendAct, QStringLiteral("Trend"), trendAct->toolTip());
    for (QAction *a : {keypadBtn, monitorBtn, diagnosticsBtn, trendBtn})
        startupBar->addAction(a);

    connectionBar = bar(QStringLiteral("Connection"), "ConnectionBar", 32, Qt::ToolButtonTextUnderIcon);
    // The connection button starts with the offline picture and caption. Triggering it triggers
    // onlineAct, so it goes online or offline as Ctrl+O does.
    connectionBtn = new QAction(commandIcon("offline", QString()), QStringLiteral("OFFLINE"), this);
    connectionBtn->setObjectName(QStringLiteral("ConnectionBtn"));
    connect(connectionBtn, &QAction::triggered, onlineAct, &QAction::trigger);
    connectionBar->addAction(connectionBtn);
    // qobject_cast yields null if the bar gives no tool button for the action; the bold font and
    // width are then skipped.
    if (auto *tb = qobject_cast<QToolButton *>(connectionBar->widgetForAction(connectionBtn))) {
        QFont f = tb->font();
        f.setBold(true);
        tb->setFont(f);
        // The bold caption gets a minimum width of 84 pixels.
        tb->setMinimumWidth(84);
    }

    networkBar = bar(QStringLiteral("Networking Menu"), "NetworkBar", 24, Qt::ToolButtonTextBesideIcon);
    auto *networkLabel = new QLabel(QStringLiteral(" Network "), networkBar);
    networkBar->addWidget(networkLabel);
    networkBox = new QComboBox(networkBar);
    networkBox->setObjectName(QStringLiteral("NetworkBox"));
    networkBox->setToolTip(QStringLiteral("Select network item and then press 'Go' button"));
    networkBox->setMinimumWidth(300);
    // The drop-down shows the shared tree model through a tree view, so nested network items can
    // be expanded inside its list.
    auto *tree = new QTreeView(networkBox);
    tree->setHeaderHidden(true);
    tree->setItemsExpandable(true);
    networkBox->setModel(m_treeModel);
    networkBox->setView(tree);
    networkBar->addWidget(networkBox);
    // Go! is not made through command(), so it has no shortcut and is not added to the window's
    // actions; it acts only from the bar.
    goAct = new QAction(commandIcon("go", QString()), QStringLiteral("Go!"), this);
    goAct->setObjectName(QStringLiteral("GoNetwork"));
    goAct->setToolTip(QStringLiteral("Open the selected item"));
    connect(goAct, &QAction::triggered, this, &MainWindow::goNetworkClick);
    networkBar->addAction(goAct);
    // Scan Network is made through command(), so, unlike Go!, it is also added to the window's
    // actions.
    scanNetworkAct = command(QStringLiteral("Scan Network"), "scan", QString(), {},
                             QStringLiteral("Scan the drive network"), [this] { m_commands.drive.scanNetwork(); });
    networkBar->addAction(scanNetworkAct);
    // The tree is filled now, so the drop-down has its items before any networkTreeChanged event
    // arrives.
    fillNetworkTree();
}

// Takes its captions from the settings' rebuildRecentMenu, indexed 0 to 3, so that list must hold
// at least four entries.
void MainWindow::rebuildRecentMenu()
{
    const auto captions = m_state.settings.rebuildRecentMenu();
    for (int i = 0; i < 4; ++i) {
        QAction *a = reopenActs[size_t(i)];
        a->setText(captions[size_t(i)]);
        a->setToolTip(captions[size_t(i)]);
        // An empty caption hides its slot. With two recent files, for example, slots 0 and 1 are
        // shown and slots 2 and 3 are hidden.
        a->setVisible(!captions[size_t(i)].isEmpty());
    }
}
