#include "gui/shell/mainwindow.h"

#include "gui/app/linebackupwindow.h"
#include "gui/shell/reportinformationdialog.h"

#include "app/linkdisplay.h"
#include "app/networkgo.h"
#include "app/programstate.h"
#include "core/ui.h"
#include "drive/drivediscovery.h"
#include "gui/app/programpropertiesdialog.h"
#include "gui/drive/driveselectiondialog.h"
#include "gui/edit/parameterwindows.h"
#include "gui/hmi/keypadwindow.h"
#include "gui/monitor/monitorwindows.h"
#include "gui/monitor/signalscalingdialog.h"
#include "gui/shell/aboutdialog.h"
#include "gui/shell/helpwindow.h"
#include "gui/trend/trendwindows.h"
#include "hmi/terminalview.h"
#include "link/keypadhost.h"
#include "monitor/signalscaling.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

const QString MainWindow::NotAvailable = QStringLiteral("Not available yet");
const QString MainWindow::LayoutKey = QStringLiteral("MENU/State");
const QString MainWindow::GeometryKey = QStringLiteral("MENU/Geometry");
const QString MainWindow::CheckingForUpdates = QStringLiteral("Checking for updates...");
const QString MainWindow::UpdateAvailable = QStringLiteral("Update Available");

namespace {

// The empty work area: the program's mark, quietly, so the window does not
// look unfinished between commands.
class WorkArea : public QWidget {
public:
    explicit WorkArea(QWidget *parent) : QWidget(parent)
    {
        setAutoFillBackground(true);
        // The window's keys (Ctrl+V, Ctrl+C, Ctrl+U...) are its commands, not
        // editing keys of the search box: the work area holds the focus.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, palette().color(QPalette::Base));
        g.setColorAt(1, palette().color(QPalette::Window));
        p.fillRect(rect(), g);
        const int size = qMin(140, height() / 3);
        const QRect logo(width() / 2 - size / 2, height() / 2 - size, size, size);
        p.setOpacity(0.18);
        QSvgRenderer(QStringLiteral(":/icons/kdorvex.svg")).render(&p, logo);
        p.setOpacity(0.45);
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * 1.8);
        f.setBold(true);
        p.setFont(f);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(0, logo.bottom() + 12, width(), 40), Qt::AlignHCenter | Qt::AlignTop, ShellState::MainCaption);
    }
};

QIcon loadIcon(const char *name, const QString &themeName)
{
    const QIcon bundled(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
    return themeName.isEmpty() ? bundled : QIcon::fromTheme(themeName, bundled);
}

QStringList manualFolders(const QString &programDirectory)
{
    // The program directory, as on Windows; an installed program keeps its
    // data apart from its binaries.
    return {programDirectory, QDir::cleanPath(programDirectory + QStringLiteral("/../share/kdorvex/manuals"))};
}

QTimer *makeTimer(QObject *parent, const char *name, int ms)
{
    auto *t = new QTimer(parent);
    t->setObjectName(QLatin1String(name));
    t->setInterval(ms);
    t->setSingleShot(true);
    return t;
}

} // namespace

MainWindow::MainWindow(ProgramState &state, Ui &ui, QSettings &store, QWidget *parent)
    : QMainWindow(parent), helpFolders(HelpWindow::defaultFolders(QCoreApplication::applicationDirPath())),
      openUrl(&QDesktopServices::openUrl), m_state(state), m_ui(ui), m_store(store), m_commands(state, ui, store),
      m_update(ui, store, ProgramSettings::ProgramVersion),
      m_manuals(ui, manualFolders(QCoreApplication::applicationDirPath())), m_treeModel(new QStandardItemModel(this))
{
    initIconResources();
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(ShellState::MainCaption);
    setWindowIcon(QIcon(QStringLiteral(":/icons/kdorvex.svg")));

    // Timers: single-shot deadlines, restarted where they repeat, so that an
    // idle program has no ticks at all.
    startupQuestionsTimer = makeTimer(this, "Timer1", StartupDelayMs);
    heartbeatTimer = makeTimer(this, "Timer2", HeartbeatMs);
    welcomeTimer = makeTimer(this, "WelcomeTimer", StartupDelayMs);
    checkUpdateStartTimer = makeTimer(this, "CheckUpdateStartTimer", UpdateCheckDelayMs);
    flashTimer = makeTimer(this, "FlashTimer", FlashMs);
    connect(startupQuestionsTimer, &QTimer::timeout, this, &MainWindow::onStartupQuestionsTimer);
    connect(heartbeatTimer, &QTimer::timeout, this, &MainWindow::onHeartbeatTimer);
    connect(welcomeTimer, &QTimer::timeout, this, &MainWindow::onWelcomeTimer);
    connect(flashTimer, &QTimer::timeout, this, &MainWindow::onFlashTimer);
    connect(checkUpdateStartTimer, &QTimer::timeout, this, &MainWindow::onUpdateCheckStartTimer);

    // Pages go to the browser or PDF viewer through openUrl, so that tests
    // can see them without starting either.
    const auto open = [this](const QUrl &url) { return openUrl && openUrl(url); };
    m_update.openUrl = open;
    m_manuals.openUrl = open;
    connect(&m_update, &UpdateCheck::finished, this, &MainWindow::onUpdateCheckFinished);

    // The parameter windows, created once; the commands open them after reads and loads.
    m_parameters = new ParameterWindows(state, m_commands, ui, store, this);
    m_parameters->connectCommands();
    m_trend = new TrendWindows(state, ui, store, this);
    connect(m_trend, &TrendWindows::closed, this, &MainWindow::refreshStatusPanels);
    m_trend->setReportInformationEditor([this](QStringList &lines) {
        ReportInformationDialog dialog(this);
        dialog.execute(lines);
    });
    m_trend->setNetworkCommands([this] { m_commands.drive.scanNetwork(); },
                                [this] {
                                    if (m_state.link)
                                        m_state.driveDiscovery(m_ui).showNetworkTree();
                                });
    // The keypad beside the recorder.
    m_trend->setKeypadHost(this);
    m_monitor = new MonitorWindows(state, ui, store, this);
    m_monitor->setKeypadHost(this);
    m_monitor->scanNetwork = [this] { m_commands.drive.scanNetwork(); };
    m_monitor->showNetworkTree = [this] {
        if (m_state.link)
            m_state.driveDiscovery(m_ui).showNetworkTree();
    };
    m_monitor->help = [this](const QString &topic) { getHelp(topic); };
    m_trend->setHelp([this](const QString &topic) { getHelp(topic); });
    // The recorder's channels share the monitor's signal scaling window and store.
    m_trend->setScaleEditor([this](QWidget *over, int channel, double *maximum, bool *on) {
        SignalScaling &scaling = m_monitor->signalScaling();
        if (!SignalScalingDialog::edit(scaling, SignalScaling::User::Trend, channel + 1, over))
            return false;
        *maximum = scaling.maximum(SignalScaling::User::Trend, channel + 1);
        *on = scaling.isOn(SignalScaling::User::Trend, channel + 1);
        return true;
    });

    buildActions();
    buildMenus();
    buildToolBars();
    buildStatusBar();

    MainCommands &c = m_commands;
    c.events.panelsChanged = [this] { refreshStatusPanels(); };
    c.events.networkBarChanged = [this](bool visible) { showNetworkBar(visible); };
    c.events.titleChanged = [this](const QString &title) { setTitle(title); };
    c.events.recentFilesChanged = [this] { rebuildRecentMenu(); };
    c.events.networkTreeChanged = [this] { fillNetworkTree(); };
    c.events.updateCheckStarting = [this] { onUpdateCheckStarting(); };
    c.events.statusMessage = [this](const QString &text) { showStatusMessage(text); };
    // The help buttons of the windows that the shell does not create itself.
    DriveSelectionDialog::helpOpener = [this](const QString &topic) { getHelp(topic); };
    m_parameters->helpOpener = [this](const QString &topic) { getHelp(topic); };

    if (m_state.link)
        connect(m_state.link.get(), &ModbusLink::onlineChanged, this, &MainWindow::onlineChanged);
    onlineChanged(m_state.link && m_state.link->online());
    // After the online display: the terminal view copies its picture.
    buildViews();

    // The bar layout the user left last time.
    const bool layoutRestored = restoreState(m_store.value(LayoutKey).toByteArray());
    showNetworkBar(m_state.comm.isNetwork());
    setCentralWidget(new WorkArea(this));
    centralWidget()->setFocus();
    placeOnScreen();
    if (!layoutRestored) {
        // The bars side by side where they fit; on a small screen the
        // Startup and Connection bars go to a second row, so that no button
        // hides behind an overflow arrow.
        int barsWidth = 0;
        for (QToolBar *b : {mainBar, parametersBar, startupBar, connectionBar})
            barsWidth += b->sizeHint().width();
        if (barsWidth > width())
            insertToolBarBreak(startupBar);
    }
    // The network bar has a row of its own, so the list, "Go!" and "Scan
    // Network" never collapse behind the overflow arrow.
    if (!toolBarBreak(networkBar))
        insertToolBarBreak(networkBar);
    refreshStatusPanels();
    heartbeatTimer->start();
}

MainWindow::~MainWindow()
{
    // The keypad window before the keypad it shows.
    delete m_keypadWindow;
    DriveSelectionDialog::helpOpener = nullptr;
}

QAction *MainWindow::command(const QString &text, const char *icon, const QString &themeName, const QKeySequence &key,
                             const QString &hint, std::function<void()> run)
{
    auto *a = new QAction(text, this);
    if (icon)
        a->setIcon(loadIcon(icon, themeName));
    if (!key.isEmpty())
        a->setShortcut(key);
    a->setToolTip(hint.isEmpty() ? QString(text).remove(QLatin1Char('&')).trimmed() : hint);
    a->setStatusTip(a->toolTip());
    // A command started from a key press or a timer while a transfer runs is dropped.
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    addAction(a); // shortcuts work while the bars are hidden
    return a;
}

void MainWindow::buildActions()
{
    MainCommands &c = m_commands;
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
    for (int i = 0; i < 4; ++i) {
        reopenActs[size_t(i)] = command(QStringLiteral("Reopen file %1").arg(i + 1), nullptr, none, {}, none,
                                        [&c, i] { c.file.reopen(i); });
        reopenActs[size_t(i)]->setVisible(false);
    }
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
    ParameterWindows &p = *m_parameters;
    simplyStartAct = command(QStringLiteral("Simply Start Parameters (View/Edit)"), "simplystart", none,
                             QKeySequence(Qt::CTRL | Qt::Key_B),
                             QStringLiteral("View and edit the Simply Start parameters"), [&p] { p.simplyStart(); });
    overviewProgramAct = command(
        QStringLiteral("Parameter Overview (Program Memory)"), "parameters", none, QKeySequence(Qt::CTRL | Qt::Key_V),
        QStringLiteral("View all parameters in program memory"), [&p] { p.programOverview(); });
    // Reads the drive memory; the overview follows as after every read.
    overviewDriveAct = command(QStringLiteral("Parameter Overview (Drive Memory)"), "overviewdrive", none,
                               QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V),
                               QStringLiteral("Read all parameters from the drive and view them"),
                               [&c] { c.drive.driveMemoryOverview(); });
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
    compareProgramAct = command(
        QStringLiteral("Compare program parameters to drive"), "compare", none, QKeySequence(Qt::CTRL | Qt::Key_C),
        QStringLiteral("Compare the program's parameters with the drive's"), [&c] { c.drive.compareProgramToDrive(); });
    compareFileAct = command(QStringLiteral("Compare parameter file to drive"), "compare", none,
                             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C),
                             QStringLiteral("Compare a parameter file with the drive's parameters"),
                             [&c] { c.drive.compareFileToDrive(); });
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
    restoreAct = command(QStringLiteral("Restore program parameters to factory default"), "restore", none, {},
                         QStringLiteral("Return the program's parameters to their defaults"),
                         [&c] { c.drive.restoreFactoryDefaults(); });
    resetDriveAct =
        command(QStringLiteral("Reset drive to factory default"), "resetdrive", none, {},
                QStringLiteral("Reset the connected drive to its factory settings"), [&p] { p.resetDrive(); });

    keypadAct = command(QStringLiteral("Keypad (HMI)"), "keypad", none, QKeySequence(Qt::ALT | Qt::Key_K),
                        QStringLiteral("Run the drive from the PC"), [this] { keypadCommand(); });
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
    for (size_t i = 0; i < manualActs.size(); ++i) {
        const ManualOpener::Manual &m = ManualOpener::manuals()[i];
        const QString fileName = QLatin1String(m.fileName);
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

void MainWindow::buildMenus()
{
    auto menu = [this](const QString &title) {
        QMenu *m = menuBar()->addMenu(title);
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

void MainWindow::buildToolBars()
{
    auto bar = [this](const QString &title, const char *name, int iconSize, Qt::ToolButtonStyle style) {
        QToolBar *b = addToolBar(title);
        b->setObjectName(QLatin1String(name));
        b->setIconSize(QSize(iconSize, iconSize));
        b->setToolButtonStyle(style);
        b->setAllowedAreas(Qt::TopToolBarArea);
        return b;
    };
    // A tool-bar button of its own, with the bar's caption and hint, running an action.
    auto button = [this](QAction *of, const QString &text, const QString &hint) {
        auto *a = new QAction(of->icon(), text, this);
        a->setToolTip(of->isEnabled() ? hint : NotAvailable);
        a->setStatusTip(a->toolTip());
        a->setEnabled(of->isEnabled());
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
    searchEdit = new QLineEdit(mainBar);
    searchEdit->setObjectName(QStringLiteral("SearchEdit"));
    searchEdit->setPlaceholderText(QStringLiteral("Find parameter(s)"));
    searchEdit->setMaximumWidth(160);
    searchEdit->setToolTip(QStringLiteral("Enter text then press enter or search button"));
    // The box takes keys only while the user types in it: it is never
    // focused by Tab or at start, and gives the focus back after its search.
    searchEdit->setFocusPolicy(Qt::ClickFocus);
    auto *leaveSearch = new QAction(searchEdit);
    leaveSearch->setShortcut(QKeySequence(Qt::Key_Escape));
    leaveSearch->setShortcutContext(Qt::WidgetShortcut);
    connect(leaveSearch, &QAction::triggered, this, [this] {
        if (centralWidget())
            centralWidget()->setFocus();
    });
    searchEdit->addAction(leaveSearch);
    // Enter searches with the box's text, which becomes the shared search text.
    connect(searchEdit, &QLineEdit::returnPressed, this, [this] {
        if (centralWidget())
            centralWidget()->setFocus();
        m_parameters->searchFor(searchEdit->text());
    });
    mainBar->addWidget(searchEdit);
    searchPictureAct = button(searchAct, QStringLiteral("Search"), QStringLiteral("Search for parameter(s)"));
    mainBar->addAction(searchPictureAct);

    parametersBar = bar(QStringLiteral("Parameters"), "ParametersBar", 32, Qt::ToolButtonTextUnderIcon);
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
    connectionBtn = new QAction(loadIcon("offline", QString()), QStringLiteral("OFFLINE"), this);
    connectionBtn->setObjectName(QStringLiteral("ConnectionBtn"));
    connect(connectionBtn, &QAction::triggered, onlineAct, &QAction::trigger);
    connectionBar->addAction(connectionBtn);
    if (auto *tb = qobject_cast<QToolButton *>(connectionBar->widgetForAction(connectionBtn))) {
        QFont f = tb->font();
        f.setBold(true);
        tb->setFont(f);
        tb->setMinimumWidth(84);
    }

    networkBar = bar(QStringLiteral("Networking Menu"), "NetworkBar", 24, Qt::ToolButtonTextBesideIcon);
    auto *networkLabel = new QLabel(QStringLiteral(" Network "), networkBar);
    networkBar->addWidget(networkLabel);
    networkBox = new QComboBox(networkBar);
    networkBox->setObjectName(QStringLiteral("NetworkBox"));
    networkBox->setToolTip(QStringLiteral("Select network item and then press 'Go' button"));
    networkBox->setMinimumWidth(300);
    auto *tree = new QTreeView(networkBox);
    tree->setHeaderHidden(true);
    tree->setItemsExpandable(true);
    networkBox->setModel(m_treeModel);
    networkBox->setView(tree);
    networkBar->addWidget(networkBox);
    goAct = new QAction(loadIcon("go", QString()), QStringLiteral("Go!"), this);
    goAct->setObjectName(QStringLiteral("GoNetwork"));
    goAct->setToolTip(QStringLiteral("Open the selected item"));
    connect(goAct, &QAction::triggered, this, &MainWindow::goNetworkClick);
    networkBar->addAction(goAct);
    scanNetworkAct = command(QStringLiteral("Scan Network"), "scan", QString(), {},
                             QStringLiteral("Scan the drive network"), [this] { m_commands.drive.scanNetwork(); });
    networkBar->addAction(scanNetworkAct);
    fillNetworkTree();
}

void MainWindow::buildStatusBar()
{
    auto panel = [this](const char *name, const QString &hint) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setToolTip(hint);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        l->setContentsMargins(6, 1, 6, 1);
        l->installEventFilter(this);
        return l;
    };
    linkPanel = panel("StatusPanel1", QStringLiteral("Serial communication status, click here to change"));
    linkPanel->setCursor(Qt::PointingHandCursor);
    driveTypePanel = panel("StatusPanel2", QStringLiteral("Drive type selected, click here to change"));
    driveTypePanel->setCursor(Qt::PointingHandCursor);
    firmwarePanel = panel("StatusPanel3", QStringLiteral("Drive type selected, click here to change"));
    firmwarePanel->setCursor(Qt::PointingHandCursor);
    updatePanel = panel("UpdatePanel", QString());
    updatePanel->setCursor(Qt::PointingHandCursor);
    updatePanel->hide();
    commLed = new QLabel(this);
    commLed->setObjectName(QStringLiteral("CommLed"));
    commLed->setToolTip(QStringLiteral("Communication with the drive"));
    commLed->setPixmap(QIcon(QStringLiteral(":/icons/ledoff.svg")).pixmap(14, 14));
    commLed->hide();
    statusBar()->addWidget(commLed);
    statusBar()->addWidget(linkPanel);
    statusBar()->addWidget(driveTypePanel);
    statusBar()->addWidget(firmwarePanel);
    // A label of its own, not the bar's message: a message would hide the panels.
    statusMessage = new QLabel(this);
    statusMessage->setObjectName(QStringLiteral("StatusMessage"));
    statusMessage->setContentsMargins(8, 1, 6, 1);
    statusMessage->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(statusMessage, 1);
    statusBar()->addPermanentWidget(updatePanel);
}

void MainWindow::showStatusMessage(const QString &text)
{
    const QString time = QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat);
    statusMessage->setText(time + QStringLiteral("  ") + text);
    statusMessage->setToolTip(statusMessage->text());
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == linkPanel) {
            onlineAct->trigger();
            return true;
        }
        if (watched == driveTypePanel || watched == firmwarePanel) {
            driveSelectionAct->trigger();
            return true;
        }
        if (watched == updatePanel) {
            checkUpdatesAct->trigger();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QString MainWindow::panel1Text() const
{
    const bool online = m_state.link && m_state.link->online();
    return QStringLiteral(" ") + (online ? QStringLiteral("ONLINE, ") : QStringLiteral("OFFLINE, ")) +
           (m_state.comm.isNetwork() ? QStringLiteral("NETWORK") : QStringLiteral("SINGLE"));
}

QString MainWindow::panel2Text() const
{
    const ParameterDatabase &db = m_state.db;
    QString shortName = db.size.shortName;
    if (shortName.isEmpty())
        if (const DriveModel *m = db.findModel(db.selectedKvaCode))
            shortName = m->name.section(QLatin1Char(' '), 0, 0);
    return shortName + QStringLiteral(": ") + modelText(db.selectedKvaCode);
}

QString MainWindow::panel3Text() const
{
    const quint16 fw = m_state.db.selectedFirmware;
    return QStringLiteral(" FIRMWARE: ") + (fw == 0 ? QStringLiteral("STD") : firmwareText(fw));
}

void MainWindow::refreshStatusPanels()
{
    linkPanel->setText(panel1Text());
    driveTypePanel->setText(panel2Text());
    firmwarePanel->setText(panel3Text());
}

void MainWindow::onlineChanged(bool online)
{
    const LinkDisplay d = LinkDisplay::For(online);
    connectionBtn->setText(d.mainCaption);
    connectionBtn->setToolTip(d.mainHint);
    connectionBtn->setStatusTip(d.mainHint);
    connectionBtn->setIcon(loadIcon(online ? "online" : "offline", QString()));
    commLed->setVisible(online);
    refreshStatusPanels();
}

void MainWindow::showNetworkBar(bool visible)
{
    networkBar->setVisible(visible);
}

void MainWindow::fillNetworkTree()
{
    // A copy of the tree that the last scan left (the root alone before any scan).
    m_treeModel->clear();
    DriveTreeNode root = m_state.network.tree;
    if (root.text.isEmpty())
        root = DriveTreeNode{DriveDiscovery::RootText, 0, true, {}};
    std::function<QStandardItem *(const DriveTreeNode &)> item = [&](const DriveTreeNode &n) {
        auto *i = new QStandardItem(n.text);
        i->setEditable(false);
        for (const DriveTreeNode &child : n.children)
            i->appendRow(item(child));
        return i;
    };
    m_treeModel->appendRow(item(root));
    if (auto *tree = qobject_cast<QTreeView *>(networkBox->view())) {
        tree->expandAll();
        // The drop-down shows the tree's rows (up to twenty), not a slit: the
        // box measures the rows before the tree has laid them out.
        int rows = 0;
        std::function<void(const QModelIndex &)> count = [&](const QModelIndex &parent) {
            for (int r = 0; r < m_treeModel->rowCount(parent); ++r) {
                ++rows;
                count(m_treeModel->index(r, 0, parent));
            }
        };
        count(QModelIndex());
        const int rowHeight = qMax(tree->fontMetrics().height() + 6, tree->iconSize().height() + 4);
        tree->setMinimumHeight(qMin(rows, 20) * rowHeight + 2 * tree->frameWidth());
    }
    networkBox->setRootModelIndex(QModelIndex());
    networkBox->setCurrentIndex(0);
}

void MainWindow::setTitle(const QString &title)
{
    setWindowTitle(title);
}

void MainWindow::rebuildRecentMenu()
{
    const auto captions = m_state.settings.rebuildRecentMenu();
    for (int i = 0; i < 4; ++i) {
        QAction *a = reopenActs[size_t(i)];
        a->setText(captions[size_t(i)]);
        a->setToolTip(captions[size_t(i)]);
        a->setVisible(!captions[size_t(i)].isEmpty());
    }
}

void MainWindow::openProgramProperties()
{
    ProgramPropertiesDialog window(m_state, m_store, m_ui, this);
    connect(&window, &ProgramPropertiesDialog::driveSelectionRequested, this,
            [this] { m_commands.drive.driveSelectionCommand(); });
    connect(&window, &ProgramPropertiesDialog::helpRequested, this, &MainWindow::getHelp);
    window.exec();
    refreshStatusPanels();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        prepareToShow();
    }
}

void MainWindow::prepareToShow()
{
    refreshStatusPanels();
    setWindowTitle(ShellState::MainCaption);
    m_commands.startup.prepareAtShow(QCoreApplication::applicationDirPath());
    searchEdit->setText(m_state.settings.lastSearchText);
    if (const QScreen *s = screen())
        m_state.shell.lowColour = s->depth() <= 15;
    switch (m_commands.startup.chooseStartup()) {
    case StartupSequence::StartupPath::LoadFile:
        m_commands.file.loadStartupFile(m_state.shell.startupFile);
        refreshStatusPanels();
        m_commands.startup.startUpdateCheck();
        break;
    case StartupSequence::StartupPath::Welcome: welcomeTimer->start(); break;
    case StartupSequence::StartupPath::Questions:
        startupQuestionsTimer->start();
        m_commands.startup.startUpdateCheck();
        break;
    }
    rebuildRecentMenu();
}

void MainWindow::onStartupQuestionsTimer()
{
    startupQuestionsTimer->stop();
    m_commands.startup.startupQuestions();
}

void MainWindow::onWelcomeTimer()
{
    welcomeTimer->stop();
    m_commands.startup.welcomeTimer();
}

void MainWindow::onHeartbeatTimer()
{
    // The heartbeat: only online and while nobody else uses the link.
    if (m_commands.startup.heartbeatAllowed()) {
        m_ledOn = !m_ledOn;
        commLed->setPixmap(
            QIcon(m_ledOn ? QStringLiteral(":/icons/ledon.svg") : QStringLiteral(":/icons/ledoff.svg")).pixmap(14, 14));
        try {
            m_commands.startup.heartbeat();
        } catch (...) {
            // A failing keep-alive must not end the program.
        }
    }
    if (!m_closing)
        heartbeatTimer->start();
}

void MainWindow::onFlashTimer()
{
    updatePanel->setText(updatePanel->text().isEmpty() ? UpdateAvailable : QString());
    flashTimer->start();
}

void MainWindow::placeOnScreen()
{
    // Where the user left it; a place on a screen that is gone is moved back
    // onto one that exists.
    if (restoreGeometry(m_store.value(GeometryKey).toByteArray()))
        return;
    const QScreen *s = screen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    // Room for the frame and title bar that the window manager adds.
    const QSize frame(16, 40);
    const QSize size = QSize(1240, 760).boundedTo(area.size() - frame);
    resize(size);
    move(area.x() + (area.width() - size.width() - frame.width()) / 2,
         area.y() + (area.height() - size.height() - frame.height()) / 2);
}

void MainWindow::onUpdateCheckStarting()
{
    updatePanel->setText(CheckingForUpdates);
    updatePanel->setStyleSheet(QString());
    updatePanel->setToolTip(QString());
    updatePanel->show();
    m_update.announceAutomatic();
    checkUpdateStartTimer->start();
}

void MainWindow::onUpdateCheckStartTimer()
{
    m_update.runAutomatic();
}

void MainWindow::onUpdateCheckFinished(UpdateCheck::Outcome outcome)
{
    if (outcome != UpdateCheck::Outcome::Newer) {
        flashTimer->stop();
        updatePanel->hide();
        return;
    }
    updatePanel->setText(UpdateAvailable);
    updatePanel->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    updatePanel->setToolTip(QStringLiteral("Click here to download update."));
    updatePanel->show();
    flashTimer->start();
}

void MainWindow::checkForUpdates()
{
    flashTimer->stop();
    if (updatePanel->isVisible() && updatePanel->text().isEmpty())
        updatePanel->setText(UpdateAvailable);
    m_update.checkForUpdates();
}

void MainWindow::openHelpContents()
{
    getHelp(HelpWindow::ContentsTopic);
}

void MainWindow::getHelp(const QString &topic)
{
    if (!m_help)
        m_help = new HelpWindow(HelpWindow::findFolder(helpFolders), this);
    m_help->showTopic(topic);
}

HelpWindow *MainWindow::helpWindow() const
{
    return m_help.data();
}

void MainWindow::homePageClick()
{
    if (!openUrl || !openUrl(QUrl(UpdateCheck::HomePage)))
        m_ui.ask(MessageId::BrowserFailed, Ui::Warning, UpdateCheck::BrowserFailed.arg(UpdateCheck::HomePage), Ui::Ok);
}

void MainWindow::showAbout()
{
    // The link says so, as "Visit us on the web" does, when no browser opens.
    const auto open = [this](const QUrl &url) {
        if (openUrl && openUrl(url))
            return true;
        m_ui.ask(MessageId::BrowserFailed, Ui::Warning, UpdateCheck::BrowserFailed.arg(url.toDisplayString()), Ui::Ok);
        return false;
    };
    AboutDialog window(ProgramSettings::ProgramVersion, QUrl(UpdateCheck::HomePage), open, this);
    window.exec();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_commands.startup.closeQuery()) {
        event->ignore();
        return;
    }
    m_closing = true;
    heartbeatTimer->stop();
    m_store.setValue(LayoutKey, saveState());
    m_store.setValue(GeometryKey, saveGeometry());
    m_commands.startup.close();
    m_store.sync();
    event->accept();
}
