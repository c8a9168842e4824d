#include "gui/shell/mainwindow.h"
#include "gui/widgets/svgiconengine.h"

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
        // Drawn from the icon's pixmap, made once for this size, not from the file at every repaint.
        SvgIconEngine::icon(QStringLiteral(":/icons/kdorvex.svg")).paint(&p, logo);
        p.setOpacity(0.45);
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * 1.8);
        f.setBold(true);
        p.setFont(f);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(0, logo.bottom() + 12, width(), 40), Qt::AlignHCenter | Qt::AlignTop, ShellState::MainCaption);
    }
};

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
    setWindowIcon(SvgIconEngine::icon(QStringLiteral(":/icons/kdorvex.svg")));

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

void MainWindow::setTitle(const QString &title)
{
    setWindowTitle(title);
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
            SvgIconEngine::icon(m_ledOn ? QStringLiteral(":/icons/ledon.svg") : QStringLiteral(":/icons/ledoff.svg"))
                .pixmap(14, 14));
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
