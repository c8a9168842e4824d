#include "gui/shell/mainwindow.h"

#include "app/programstate.h"
#include "gui/app/programpropertiesdialog.h"
#include "core/ui.h"

#include "drive/drivediscovery.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

static void InitIconResources()
{
    Q_INIT_RESOURCE(icons);
}

const QString MainWindow::NotAvailable = QStringLiteral("Not available yet");
const QString MainWindow::LayoutKey = QStringLiteral("MENU/State");

namespace {

// The empty work area: the program's mark, quietly, so the window does not
// look unfinished between commands.
class WorkArea : public QWidget {
public:
    explicit WorkArea(QWidget *parent) : QWidget(parent) { setAutoFillBackground(true); }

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
        p.drawText(QRect(0, logo.bottom() + 12, width(), 40), Qt::AlignHCenter | Qt::AlignTop,
                   ShellState::MainCaption);
    }
};

QIcon Icon(const char *name, const QString &themeName)
{
    const QIcon bundled(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
    return themeName.isEmpty() ? bundled : QIcon::fromTheme(themeName, bundled);
}

QTimer *MakeTimer(QObject *parent, const char *name, int ms)
{
    auto *t = new QTimer(parent);
    t->setObjectName(QLatin1String(name));
    t->setInterval(ms);
    t->setSingleShot(true);
    return t;
}

} // namespace

MainWindow::MainWindow(ProgramState &state, Ui &ui, QSettings &store, QWidget *parent)
    : QMainWindow(parent), m_state(state), m_ui(ui), m_store(store), m_commands(state, ui, store),
      m_treeModel(new QStandardItemModel(this))
{
    InitIconResources();
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(ShellState::MainCaption);
    setWindowIcon(QIcon(QStringLiteral(":/icons/kdorvex.svg")));

    // Timers: single-shot deadlines, restarted where they repeat, so that an
    // idle program has no ticks at all.
    Timer1 = MakeTimer(this, "Timer1", StartupDelayMs);
    Timer2 = MakeTimer(this, "Timer2", HeartbeatMs);
    WelcomeTimer = MakeTimer(this, "WelcomeTimer", StartupDelayMs);
    CheckUpdateStartTimer = MakeTimer(this, "CheckUpdateStartTimer", UpdateCheckDelayMs);
    FlashTimer = MakeTimer(this, "FlashTimer", FlashMs);
    connect(Timer1, &QTimer::timeout, this, &MainWindow::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &MainWindow::Timer2Timer);
    connect(WelcomeTimer, &QTimer::timeout, this, &MainWindow::WelcomeTimerTimer);
    connect(FlashTimer, &QTimer::timeout, this, &MainWindow::FlashTimerTimer);

    BuildActions();
    BuildMenus();
    BuildToolBars();
    BuildStatusBar();

    MainCommands &c = m_commands;
    c.PanelsChanged = [this] { RefreshStatusPanels(); };
    c.NetworkBarChanged = [this](bool visible) { ShowNetworkBar(visible); };
    c.TitleChanged = [this](const QString &title) { SetTitle(title); };
    c.RecentFilesChanged = [this] { RebuildRecentMenu(); };
    c.NetworkTreeChanged = [this] { FillNetworkTree(); };
    c.HeartbeatControl = [this](bool run) {
        if (run)
            Timer2->start();
        else
            Timer2->stop();
    };

    if (m_state.Link)
        connect(m_state.Link.get(), &ModbusLink::onlineChanged, this, &MainWindow::OnlineChanged);
    OnlineChanged(m_state.Link && m_state.Link->Online());

    // The bar layout the user left last time.
    restoreState(m_store.value(LayoutKey).toByteArray());
    ShowNetworkBar(m_state.Comm.IsNetwork());
    setCentralWidget(new WorkArea(this));
    resize(1240, 760);
    RefreshStatusPanels();
    Timer2->start();
}

MainWindow::~MainWindow() = default;

QAction *MainWindow::Command(const QString &text, const char *icon, const QString &themeName, const QKeySequence &key,
                            const QString &hint, std::function<void()> run)
{
    auto *a = new QAction(text, this);
    if (icon)
        a->setIcon(Icon(icon, themeName));
    if (!key.isEmpty())
        a->setShortcut(key);
    a->setToolTip(hint.isEmpty() ? QString(text).remove(QLatin1Char('&')).trimmed() : hint);
    a->setStatusTip(a->toolTip());
    // A command started from a key press or a timer while a transfer runs is dropped.
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    addAction(a); // shortcuts work while the bars are hidden
    return a;
}

QAction *MainWindow::Unavailable(const QString &text, const char *icon, const QString &themeName,
                                const QKeySequence &key)
{
    auto *a = new QAction(text, this);
    if (icon)
        a->setIcon(Icon(icon, themeName));
    if (!key.isEmpty())
        a->setShortcut(key);
    a->setEnabled(false);
    a->setToolTip(NotAvailable);
    a->setStatusTip(NotAvailable);
    addAction(a);
    return a;
}

void MainWindow::BuildActions()
{
    MainCommands &c = m_commands;
    const QString none;
    NewAct = Command(QStringLiteral("New"), "new", QStringLiteral("document-new"), QKeySequence(Qt::CTRL | Qt::Key_N),
                     QStringLiteral("Start a new project"), [&c] { c.New(); });
    OpenAct = Command(QStringLiteral("Open... "), "open", QStringLiteral("document-open"), QKeySequence(Qt::Key_F3),
                      QStringLiteral("Open a project"), [&c] { c.Open(); });
    OpenBackupAct = Command(QStringLiteral("Open backup"), "recover", none, {},
                            QStringLiteral("Open a drive parameter backup file"), [&c] { c.OpenBackup(); });
    SaveAct = Command(QStringLiteral("Save"), "save", QStringLiteral("document-save"), QKeySequence(Qt::Key_F2),
                      QStringLiteral("Save the project"), [&c] { c.Save(); });
    SaveAsAct = Command(QStringLiteral("Save as..."), "saveas", QStringLiteral("document-save-as"), {},
                        QStringLiteral("Save the project under a new name"), [&c] { c.SaveAs(); });
    ProjectInfoAct = Command(QStringLiteral("&Project information"), "projectinfo", QStringLiteral("document-properties"),
                             QKeySequence(Qt::Key_F4), QStringLiteral("Project name, user name and information"),
                             [&c] { c.ProjectInformation(); });
    PropertiesAct = Command(QStringLiteral("Properties"), "properties", QStringLiteral("preferences-system"), {},
                            QStringLiteral("Program Properties"), [this] { Programsetup1Click(); });
    for (int i = 0; i < 4; ++i) {
        ReopenActs[size_t(i)] = Command(QStringLiteral("Reopen file %1").arg(i + 1), nullptr, none, {}, none,
                                        [&c, i] { c.Reopen(i); });
        ReopenActs[size_t(i)]->setVisible(false);
    }
    ExitAct = Command(QStringLiteral("Exit"), "exit", QStringLiteral("application-exit"),
                      QKeySequence(Qt::ALT | Qt::Key_X), QStringLiteral("End the program"), [this] { close(); });

    OnlineAct = Command(QStringLiteral("Go Online/Offline"), "online", none, QKeySequence(Qt::CTRL | Qt::Key_O),
                        QStringLiteral("Connect to or disconnect from the drive"), [&c] { c.GoOnlineOffline(); });
    DriveSelectionAct = Command(QStringLiteral("Drive selection (voltage and size)"), "drivesel", none,
                                QKeySequence(Qt::CTRL | Qt::Key_D), QStringLiteral("Select the drive model and software"),
                                [&c] { c.DriveSelectionCommand(); });
    CommSetupAct = Command(QStringLiteral("Drive communication setup"), "commsetup", none,
                           QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("Setup communication with the drive."),
                           [&c] { c.DriveCommunicationSetup(); });
    SimplyStartAct = Unavailable(QStringLiteral("Simply Start Parameters (View/Edit)"), "simplystart", none,
                                 QKeySequence(Qt::CTRL | Qt::Key_B));
    OverviewProgramAct = Unavailable(QStringLiteral("Parameter Overview (Program Memory)"), "parameters", none,
                                     QKeySequence(Qt::CTRL | Qt::Key_V));
    // Runs the read of the drive memory and ends in the overview, which comes with its own window.
    OverviewDriveAct = Unavailable(QStringLiteral("Parameter Overview (Drive Memory)"), "overviewdrive", none,
                                   QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
    ModifiedAct = Unavailable(QStringLiteral("Modified parameter list"), "modified", none,
                              QKeySequence(Qt::CTRL | Qt::Key_P));
    QuickAct = Unavailable(QStringLiteral("Quick setup"), "quick", none, QKeySequence(Qt::CTRL | Qt::Key_Q));
    VisualAct = Unavailable(QStringLiteral("Visual setup"), "visual", none, QKeySequence(Qt::CTRL | Qt::Key_U));
    SearchAct = Unavailable(QStringLiteral("Search for parameters"), "search", QStringLiteral("edit-find"),
                            QKeySequence(Qt::Key_F5));
    ReadAct = Command(QStringLiteral("Read all parameters from drive"), "read", none, QKeySequence(Qt::CTRL | Qt::Key_R),
                      QStringLiteral("Read all parameters from the drive"), [&c] { c.ReadAllParameters(); });
    WriteAct = Command(QStringLiteral("Write all parameters to drive"), "write", none, QKeySequence(Qt::CTRL | Qt::Key_W),
                       QStringLiteral("Write all parameters to the drive"), [&c] { c.WriteAllParameters(); });
    CompareProgramAct = Command(QStringLiteral("Compare program parameters to drive"), "compare", none,
                                QKeySequence(Qt::CTRL | Qt::Key_C),
                                QStringLiteral("Compare the program's parameters with the drive's"),
                                [&c] { c.CompareProgramToDrive(); });
    CompareFileAct = Command(QStringLiteral("Compare parameter file to drive"), "compare", none,
                             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C),
                             QStringLiteral("Compare a parameter file with the drive's parameters"),
                             [&c] { c.CompareFileToDrive(); });
    RestoreAct = Command(QStringLiteral("Restore program parameters to factory default"), "restore", none, {},
                         QStringLiteral("Return the program's parameters to their defaults"),
                         [&c] { c.RestoreFactoryDefaults(); });
    ResetDriveAct = Unavailable(QStringLiteral("Reset drive to factory default"), "resetdrive", none, {});

    KeypadAct = Unavailable(QStringLiteral("Keypad (HMI)"), "keypad", none, QKeySequence(Qt::ALT | Qt::Key_K));
    MonitorAct = Unavailable(QStringLiteral("Monitor Panel"), "monitor", none, QKeySequence(Qt::ALT | Qt::Key_M));
    DiagnosticsAct = Unavailable(QStringLiteral("Diagnostics"), "diagnostics", none, QKeySequence(Qt::ALT | Qt::Key_D));
    TrendAct = Unavailable(QStringLiteral("Trend Recorder"), "trend", none, QKeySequence(Qt::ALT | Qt::Key_T));

    HelpContentsAct = Unavailable(QStringLiteral("Help Contents"), "help", QStringLiteral("help-contents"),
                                  QKeySequence(Qt::Key_F1));
    const char *manuals[6] = {"Low HP Installation Manual (PDF)",  "Low HP Simplified Manual (PDF)",
                              "High HP Installation Manual (PDF)", "High HP Simplified Manual (PDF)",
                              "Programming Manual (PDF)",          "MODBUS Manual (PDF)"};
    for (int i = 0; i < 6; ++i)
        ManualActs[size_t(i)] = Unavailable(QLatin1String(manuals[i]), "manual", none, {});
    WebAct = Unavailable(QStringLiteral("Visit us on the web"), "web", none, {});
    CheckUpdatesAct = Unavailable(QStringLiteral("Check for updates"), "update", QStringLiteral("system-software-update"), {});
    AboutAct = Unavailable(QStringLiteral("About"), "about", QStringLiteral("help-about"), {});
}

void MainWindow::BuildMenus()
{
    auto menu = [this](const QString &title) {
        QMenu *m = menuBar()->addMenu(title);
        m->setToolTipsVisible(true);
        return m;
    };
    FileMenu = menu(QStringLiteral("&File"));
    FileMenu->addAction(NewAct);
    FileMenu->addSeparator();
    FileMenu->addAction(OpenAct);
    FileMenu->addAction(OpenBackupAct);
    FileMenu->addSeparator();
    FileMenu->addAction(SaveAct);
    FileMenu->addAction(SaveAsAct);
    FileMenu->addSeparator();
    FileMenu->addAction(ProjectInfoAct);
    FileMenu->addSeparator();
    FileMenu->addAction(PropertiesAct);
    FileMenu->addSeparator();
    for (QAction *a : ReopenActs)
        FileMenu->addAction(a);
    FileMenu->addSeparator();
    FileMenu->addAction(ExitAct);

    DriveMenu = menu(QStringLiteral("&Drive "));
    DriveMenu->addAction(OnlineAct);
    DriveMenu->addSeparator();
    DriveMenu->addAction(DriveSelectionAct);
    DriveMenu->addAction(CommSetupAct);
    DriveMenu->addSeparator();
    DriveMenu->addAction(SimplyStartAct);
    DriveMenu->addSeparator();
    DriveMenu->addAction(OverviewProgramAct);
    DriveMenu->addAction(OverviewDriveAct);
    DriveMenu->addSeparator();
    DriveMenu->addAction(ModifiedAct);
    DriveMenu->addSeparator();
    DriveMenu->addAction(QuickAct);
    DriveMenu->addAction(VisualAct);
    DriveMenu->addSeparator();
    DriveMenu->addAction(SearchAct);
    DriveMenu->addSeparator();
    DriveMenu->addAction(ReadAct);
    DriveMenu->addAction(WriteAct);
    DriveMenu->addSeparator();
    DriveMenu->addAction(CompareProgramAct);
    DriveMenu->addAction(CompareFileAct);
    DriveMenu->addSeparator();
    DriveMenu->addAction(RestoreAct);
    DriveMenu->addAction(ResetDriveAct);

    StartupMenu = menu(QStringLiteral("&Startup"));
    StartupMenu->addAction(KeypadAct);
    StartupMenu->addAction(MonitorAct);
    StartupMenu->addAction(DiagnosticsAct);
    StartupMenu->addAction(TrendAct);

    HelpMenu = menu(QStringLiteral("&Help"));
    HelpMenu->addAction(HelpContentsAct);
    HelpMenu->addSeparator();
    HelpMenu->addAction(ManualActs[0]);
    HelpMenu->addAction(ManualActs[1]);
    HelpMenu->addSeparator();
    HelpMenu->addAction(ManualActs[2]);
    HelpMenu->addAction(ManualActs[3]);
    HelpMenu->addSeparator();
    HelpMenu->addAction(ManualActs[4]);
    HelpMenu->addAction(ManualActs[5]);
    HelpMenu->addSeparator();
    HelpMenu->addAction(WebAct);
    HelpMenu->addSeparator();
    HelpMenu->addAction(CheckUpdatesAct);
    HelpMenu->addSeparator();
    HelpMenu->addAction(AboutAct);
}

void MainWindow::BuildToolBars()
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

    MainBar = bar(QStringLiteral("Main"), "MainBar", 24, Qt::ToolButtonIconOnly);
    for (QAction *a : {NewAct, OpenAct, SaveAct})
        MainBar->addAction(a);
    MainBar->addSeparator();
    MainBar->addAction(CommSetupAct);
    MainBar->addAction(DriveSelectionAct);
    MainBar->addSeparator();
    MainBar->addAction(QuickAct);
    MainBar->addAction(VisualAct);
    MainBar->addSeparator();
    MainBar->addAction(HelpContentsAct);
    MainBar->addSeparator();
    SearchEdit = new QLineEdit(MainBar);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setPlaceholderText(QStringLiteral("Find parameter(s)"));
    SearchEdit->setMaximumWidth(160);
    SearchEdit->setEnabled(false);
    SearchEdit->setToolTip(NotAvailable);
    MainBar->addWidget(SearchEdit);
    SearchPictureAct = button(SearchAct, QStringLiteral("Search"), QStringLiteral("Search for parameter(s)"));
    MainBar->addAction(SearchPictureAct);

    ParametersBar = bar(QStringLiteral("Parameters"), "ParametersBar", 32, Qt::ToolButtonTextUnderIcon);
    ParametersBtn = button(OverviewProgramAct, QStringLiteral("Parameters"), OverviewProgramAct->toolTip());
    SimplyStartBtn = button(SimplyStartAct, QStringLiteral("Simply Start"), SimplyStartAct->toolTip());
    ReadBtn = button(ReadAct, QStringLiteral("Read"), QStringLiteral("Read all parameters from the drive"));
    WriteBtn = button(WriteAct, QStringLiteral("Write"), QStringLiteral("Write all parameters to the drive"));
    for (QAction *a : {ParametersBtn, SimplyStartBtn, ReadBtn, WriteBtn})
        ParametersBar->addAction(a);

    StartupBar = bar(QStringLiteral("Startup"), "StartupBar", 32, Qt::ToolButtonTextUnderIcon);
    KeypadBtn = button(KeypadAct, QStringLiteral("Keypad"), KeypadAct->toolTip());
    MonitorBtn = button(MonitorAct, QStringLiteral("Monitor"), MonitorAct->toolTip());
    DiagnosticsBtn = button(DiagnosticsAct, QStringLiteral("Diagnostics"), DiagnosticsAct->toolTip());
    TrendBtn = button(TrendAct, QStringLiteral("Trend"), TrendAct->toolTip());
    for (QAction *a : {KeypadBtn, MonitorBtn, DiagnosticsBtn, TrendBtn})
        StartupBar->addAction(a);

    ConnectionBar = bar(QStringLiteral("Connection"), "ConnectionBar", 32, Qt::ToolButtonTextUnderIcon);
    ConnectionBtn = new QAction(Icon("offline", QString()), QStringLiteral("OFFLINE"), this);
    ConnectionBtn->setObjectName(QStringLiteral("ConnectionBtn"));
    connect(ConnectionBtn, &QAction::triggered, OnlineAct, &QAction::trigger);
    ConnectionBar->addAction(ConnectionBtn);
    if (auto *tb = qobject_cast<QToolButton *>(ConnectionBar->widgetForAction(ConnectionBtn))) {
        QFont f = tb->font();
        f.setBold(true);
        tb->setFont(f);
        tb->setMinimumWidth(84);
    }

    NetworkBar = bar(QStringLiteral("Networking Menu"), "NetworkBar", 24, Qt::ToolButtonTextBesideIcon);
    auto *networkLabel = new QLabel(QStringLiteral(" Network "), NetworkBar);
    NetworkBar->addWidget(networkLabel);
    NetworkBox = new QComboBox(NetworkBar);
    NetworkBox->setObjectName(QStringLiteral("NetworkBox"));
    NetworkBox->setToolTip(QStringLiteral("Select network item and then press 'Go' button"));
    NetworkBox->setMinimumWidth(300);
    auto *tree = new QTreeView(NetworkBox);
    tree->setHeaderHidden(true);
    tree->setItemsExpandable(true);
    NetworkBox->setModel(m_treeModel);
    NetworkBox->setView(tree);
    NetworkBar->addWidget(NetworkBox);
    GoAct = new QAction(Icon("go", QString()), QStringLiteral("Go!"), this);
    GoAct->setEnabled(false);
    GoAct->setToolTip(NotAvailable);
    NetworkBar->addAction(GoAct);
    ScanNetworkAct = Command(QStringLiteral("Scan Network"), "scan", QString(), {},
                             QStringLiteral("Scan the drive network"), [this] { m_commands.ScanNetwork(); });
    NetworkBar->addAction(ScanNetworkAct);
    FillNetworkTree();
}

void MainWindow::BuildStatusBar()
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
    StatusPanel1 = panel("StatusPanel1", QStringLiteral("Serial communication status, click here to change"));
    StatusPanel1->setCursor(Qt::PointingHandCursor);
    StatusPanel2 = panel("StatusPanel2", QStringLiteral("Drive type selected, click here to change"));
    StatusPanel2->setCursor(Qt::PointingHandCursor);
    StatusPanel3 = panel("StatusPanel3", QStringLiteral("Drive type selected, click here to change"));
    StatusPanel3->setCursor(Qt::PointingHandCursor);
    UpdatePanel = panel("UpdatePanel", QString());
    UpdatePanel->hide();
    CommLed = new QLabel(this);
    CommLed->setObjectName(QStringLiteral("CommLed"));
    CommLed->setToolTip(QStringLiteral("Communication with the drive"));
    CommLed->setPixmap(QIcon(QStringLiteral(":/icons/ledoff.svg")).pixmap(14, 14));
    CommLed->hide();
    statusBar()->addWidget(CommLed);
    statusBar()->addWidget(StatusPanel1);
    statusBar()->addWidget(StatusPanel2);
    statusBar()->addWidget(StatusPanel3);
    statusBar()->addPermanentWidget(UpdatePanel);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == StatusPanel1) {
            OnlineAct->trigger();
            return true;
        }
        if (watched == StatusPanel2 || watched == StatusPanel3) {
            DriveSelectionAct->trigger();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QString MainWindow::Panel1Text() const
{
    const bool online = m_state.Link && m_state.Link->Online();
    return QStringLiteral(" ") + (online ? QStringLiteral("ONLINE, ") : QStringLiteral("OFFLINE, "))
        + (m_state.Comm.IsNetwork() ? QStringLiteral("NETWORK") : QStringLiteral("SINGLE"));
}

QString MainWindow::Panel2Text() const
{
    const ParameterDatabase &db = m_state.Db;
    QString shortName = db.Size.ShortName;
    if (shortName.isEmpty())
        if (const DriveModel *m = db.FindModel(db.SelectedKvaCode))
            shortName = m->Name.section(QLatin1Char(' '), 0, 0);
    return shortName + QStringLiteral(": ") + ModelText(db.SelectedKvaCode);
}

QString MainWindow::Panel3Text() const
{
    const quint16 fw = m_state.Db.SelectedFirmware;
    return QStringLiteral(" FIRMWARE: ") + (fw == 0 ? QStringLiteral("STD") : FirmwareText(fw));
}

void MainWindow::RefreshStatusPanels()
{
    StatusPanel1->setText(Panel1Text());
    StatusPanel2->setText(Panel2Text());
    StatusPanel3->setText(Panel3Text());
}

void MainWindow::OnlineChanged(bool online)
{
    const LinkDisplay d = LinkDisplay::For(online);
    ConnectionBtn->setText(d.MainCaption);
    ConnectionBtn->setToolTip(d.MainHint);
    ConnectionBtn->setStatusTip(d.MainHint);
    ConnectionBtn->setIcon(Icon(online ? "online" : "offline", QString()));
    CommLed->setVisible(online);
    RefreshStatusPanels();
}

void MainWindow::ShowNetworkBar(bool visible)
{
    NetworkBar->setVisible(visible);
}

void MainWindow::FillNetworkTree()
{
    // A copy of the tree that the last scan left (the root alone before any scan).
    m_treeModel->clear();
    DriveTreeNode root = m_state.Network.Tree;
    if (root.Text.isEmpty())
        root = DriveTreeNode{DriveDiscovery::RootText, 0, true, {}};
    std::function<QStandardItem *(const DriveTreeNode &)> item = [&](const DriveTreeNode &n) {
        auto *i = new QStandardItem(n.Text);
        i->setEditable(false);
        for (const DriveTreeNode &child : n.Children)
            i->appendRow(item(child));
        return i;
    };
    m_treeModel->appendRow(item(root));
    if (auto *tree = qobject_cast<QTreeView *>(NetworkBox->view()))
        tree->expand(m_treeModel->index(0, 0));
    NetworkBox->setRootModelIndex(QModelIndex());
    NetworkBox->setCurrentIndex(0);
}

void MainWindow::SetTitle(const QString &title)
{
    setWindowTitle(title);
}

void MainWindow::RebuildRecentMenu()
{
    const auto captions = m_state.Settings.RebuildRecentMenu();
    for (int i = 0; i < 4; ++i) {
        QAction *a = ReopenActs[size_t(i)];
        a->setText(captions[size_t(i)]);
        a->setToolTip(captions[size_t(i)]);
        a->setVisible(!captions[size_t(i)].isEmpty());
    }
}

void MainWindow::Programsetup1Click()
{
    ProgramPropertiesDialog window(m_state, m_store, m_ui, this);
    connect(&window, &ProgramPropertiesDialog::driveSelectionRequested, this, [this] { m_commands.DriveSelectionCommand(); });
    window.exec();
    RefreshStatusPanels();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void MainWindow::FormShow()
{
    RefreshStatusPanels();
    setWindowTitle(ShellState::MainCaption);
    m_commands.PrepareAtShow(QCoreApplication::applicationDirPath());
    if (const QScreen *s = screen())
        m_state.Shell.LowColour = s->depth() <= 15;
    switch (m_commands.ChooseStartup()) {
    case MainCommands::StartupPath::LoadFile:
        m_commands.LoadStartupFile(m_state.Shell.StartupFile);
        RefreshStatusPanels();
        m_commands.StartUpdateCheck();
        break;
    case MainCommands::StartupPath::Welcome:
        WelcomeTimer->start();
        break;
    case MainCommands::StartupPath::Questions:
        Timer1->start();
        m_commands.StartUpdateCheck();
        break;
    }
    RebuildRecentMenu();
}

void MainWindow::Timer1Timer()
{
    Timer1->stop();
    m_commands.StartupQuestions();
}

void MainWindow::WelcomeTimerTimer()
{
    WelcomeTimer->stop();
    m_commands.WelcomeTimer();
}

void MainWindow::Timer2Timer()
{
    // The heartbeat: only online and while nobody else uses the link.
    if (m_commands.HeartbeatAllowed()) {
        m_ledOn = !m_ledOn;
        CommLed->setPixmap(QIcon(m_ledOn ? QStringLiteral(":/icons/ledon.svg") : QStringLiteral(":/icons/ledoff.svg"))
                               .pixmap(14, 14));
        try {
            m_commands.Heartbeat();
        } catch (...) {
            // A failing keep-alive must not end the program.
        }
    }
    if (!m_closing)
        Timer2->start();
}

void MainWindow::FlashTimerTimer()
{
    UpdatePanel->setText(UpdatePanel->text().isEmpty() ? QStringLiteral("Update Available") : QString());
    FlashTimer->start();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_commands.CloseQuery()) {
        event->ignore();
        return;
    }
    m_closing = true;
    Timer2->stop();
    m_store.setValue(LayoutKey, saveState());
    m_commands.Close();
    m_store.sync();
    event->accept();
}
