/*
 * Hosts the trend recorder's main window: it builds the menus, command buttons, chart page and
 * status row, forwards user commands to the TrendRecorder it owns, and redraws the chart and
 * controls when the recorder signals a change. Recorder signals mark the chart dirty and a 100 ms
 * timer coalesces the replots, while other timers refresh the status text, the elapsed clock, the
 * trigger swatch blink and the playback clock. Handlers that fill widgets from the recorder set
 * m_filling so that the widgets' own change handlers do not write the values back. Showing the
 * window reloads the stored settings and prepares the recorder, and leave() closes the recorder,
 * stores the time base and settings, and stops every timer.
 */
#include "gui/trend/trendrecorderwindow.h"

#include "core/ui.h"
#include "gui/report/reportactions.h"
#include "gui/trend/sampleratedialog.h"
#include "gui/trend/signalcolorsdialog.h"
#include "gui/trend/trendcursorpanel.h"
#include "gui/trend/trendfiledialog.h"
#include "gui/trend/triggerwindow.h"
#include "gui/widgets/led.h"
#include "gui/widgets/windowplacement.h"
#include "params/parameterdefinition.h"
#include "report/reportmailer.h"
#include "report/reportmodel.h"
#include "trend/trendkeys.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <qcustomplot.h>

#include <cmath>

namespace {

// Converts a stored colour number through TrendSettings so this file's fixed colours use the same
// conversion as the settings.
QColor colourOf(unsigned bgr)
{
    return TrendSettings::colour(bgr);
}

// Time base spans are kept in days; multiplying by this gives the seconds used on the chart's time
// axis, e.g. a span of 0.5 gives 43200 s.
constexpr double SecondsPerDay = 86400.0;
// Refresh period in ms for the two status panels.
constexpr int StatusMs = 500;
// Replot period in ms; samples arriving in between only set m_dirty, so a burst of them costs a
// single replot.
constexpr int ReplotMs = 100;
// The design colour of an unused signal list, and the list of a used one.
const QColor kListColour = colourOf(16509401);

} // namespace

namespace {

// Formats a count of seconds as zero-padded hours, minutes and seconds, e.g. 3725 gives
// "01:02:05"; hours do not wrap at 24, so 90000 gives "25:00:00", and they widen past two digits
// from 100 hours.
QString hms(qint64 seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// Builds the whole window in order: dialogs, buttons, menus, the three tab pages, the status row,
// then the signal and timer wiring. The pages must exist before the wiring, since the report
// connections at the end use m_mailStatus and m_mailButton from the export page.
TrendRecorderWindow::TrendRecorderWindow(const TrendContext &context, QSettings &store, QWidget *parent)
    : QDialog(parent), m_recorder(context), m_store(store)
{
    setObjectName(QStringLiteral("TTrender"));
    setWindowTitle(QStringLiteral("Trendrecorder"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(980, 720);

    m_triggerWindow = new TriggerWindow(this);
    m_sampleRateDialog = new SampleRateDialog(this);
    m_colorsDialog = new SignalColorsDialog(this);
    // The colour chooser is a replaceable function; the colours dialog calls through this member
    // at each use, so replacing chooseColour on the window also changes the dialog's chooser.
    chooseColour = [this](const QColor &initial, const QString &title) {
        return QColorDialog::getColor(initial, this, title);
    };
    m_colorsDialog->chooseColour = [this](const QColor &initial, const QString &title) {
        return chooseColour(initial, title);
    };
    connect(m_colorsDialog, &SignalColorsDialog::colourChanged, this, &TrendRecorderWindow::setChannelColour);

    // Command buttons.
    auto button = [this](const QString &text, const char *name, const QString &hint) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    m_start = button(QStringLiteral("Start"), "START1", QStringLiteral("Start the trend recorder"));
    m_stop = button(QStringLiteral("Stop"), "STOP1", QStringLiteral("Stop the trend recorder"));
    m_clear = button(QStringLiteral("Clear"), "CLEAR1", QStringLiteral("Clear the chart"));
    m_recordOn = button(QStringLiteral("On"), "Recording1", QStringLiteral("Record the samples to the playback file"));
    m_recordOff = button(QStringLiteral("Off"), "Recording_Off1", QStringLiteral("Stop recording"));
    m_save = button(QStringLiteral("&Save"), "SaveRecord1", QStringLiteral("Save the recording as a trend file"));
    m_open = button(QStringLiteral("&Open"), "PlayBack1", QStringLiteral("Play back a recording"));
    m_keypad = button(QStringLiteral("HMI &Panel (Keypad)"), "DigitalOperator1", QStringLiteral("Open the keypad"));
    m_demo = button(QStringLiteral("Demo On/Off"), "DemoMode", QStringLiteral("Made-up values while offline"));
    m_closeButton = button(QStringLiteral("&Close"), "CloseButton", QStringLiteral("Close the trend recorder"));

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("&File"));
    // Menu items click the matching buttons, so they run the same handlers; QPushButton::click
    // does nothing on a disabled button, so the menu also obeys the enabled states set in
    // updateControls.
    file->addAction(QStringLiteral("Start"), m_start, &QPushButton::click);
    file->addAction(QStringLiteral("Stop"), m_stop, &QPushButton::click);
    file->addSeparator();
    file->addAction(QStringLiteral("&Open"), m_open, &QPushButton::click);
    file->addAction(QStringLiteral("&Save"), m_save, &QPushButton::click);
    file->addSeparator();
    file->addAction(QStringLiteral("Exit"), this, &TrendRecorderWindow::closeWindow);
    QMenu *edit = menuBar->addMenu(QStringLiteral("&Edit"));
    QAction *copy = edit->addAction(QStringLiteral("Copy"), this, &TrendRecorderWindow::copyToClipboard);
    copy->setObjectName(QStringLiteral("CopytoClipboard1"));
    edit->addAction(QStringLiteral("Clear"), m_clear, &QPushButton::click);
    QMenu *view = menuBar->addMenu(QStringLiteral("&View"));
    view->addAction(QStringLiteral("Normal"), this, [this] { setChartMode(ChartMode::Plot); });
    view->addAction(QStringLiteral("Cursor"), this, [this] { setChartMode(ChartMode::Cursor); });
    view->addAction(QStringLiteral("Scroll"), this, [this] { setChartMode(ChartMode::Scroll); });
    view->addAction(QStringLiteral("Zoom"), this, [this] { setChartMode(ChartMode::Zoom); });
    view->addAction(QStringLiteral("Cursors A/B"), this, [this] { setChartMode(ChartMode::Markers); });
    view->addSeparator();
    view->addAction(QStringLiteral("Reset view"), this, &TrendRecorderWindow::resetView);
    view->addAction(QStringLiteral("Fit whole recording"), this, &TrendRecorderWindow::fitWholeRecording);
    view->addAction(QStringLiteral("Demo Mode"), m_demo, &QPushButton::click);
    m_legendAction = view->addAction(QStringLiteral("Show legend"));
    m_legendAction->setCheckable(true);
    // Keeps the menu item and the legend check box in step; the equality test stops the two
    // toggled signals from calling each other endlessly.
    connect(m_legendAction, &QAction::toggled, this, [this](bool on) {
        if (m_legendBox->isChecked() != on)
            m_legendBox->setChecked(on);
    });
    QMenu *setup = menuBar->addMenu(QStringLiteral("&Setup"));
    setup->addAction(QStringLiteral("Trigger..."), this, &TrendRecorderWindow::editTrigger);
    setup->addAction(QStringLiteral("Set Custom Rate"), this, &TrendRecorderWindow::editCustomRate);
    setup->addAction(QStringLiteral("Signal Colors"), this, &TrendRecorderWindow::editSignalColors);
    setup->addAction(QStringLiteral("HMI &Panel (Keypad)"), m_keypad, &QPushButton::click);
    setup->addSeparator();
    m_scanAction = setup->addAction(QStringLiteral("&Scan Network"), this, &TrendRecorderWindow::scanNetworkCommand);
    m_scanAction->setObjectName(QStringLiteral("ScanNetw"));
    m_treeAction = setup->addAction(QStringLiteral("Network &Tree"), this, [this] {
        if (viewNetwork)
            viewNetwork();
    });
    m_treeAction->setObjectName(QStringLiteral("SHOWNW"));
    QMenu *report = menuBar->addMenu(QStringLiteral("&Report"));
    QAction *info = report->addAction(QStringLiteral("Trend Information"), this, [this] {
        if (editReportInformation)
            editReportInformation(m_reportLines ? *m_reportLines : m_ownReportLines);
    });
    info->setObjectName(QStringLiteral("Comments1"));
    report->addAction(QStringLiteral("Trend Report Preview"), this, &TrendRecorderWindow::previewReport);
    report->addAction(QStringLiteral("Print Trend Report"), this, &TrendRecorderWindow::printReport);
    // Index 2 is the third tab added below, the export page, so the tab order must stay as it is.
    report->addAction(QStringLiteral("Export"), this, [this] { m_pages->setCurrentIndex(2); });
    QMenu *helpMenu = menuBar->addMenu(QStringLiteral("&Help"));
    QAction *helpAction = helpMenu->addAction(QStringLiteral("Help"), this, [this] {
        if (help)
            help(QStringLiteral("Trend_Recorder"));
    });
    helpAction->setObjectName(QStringLiteral("HelpAction"));
    helpAction->setShortcut(QKeySequence::HelpContents);

    auto *commands = new QHBoxLayout;
    // Command row: run control, the recording lamp and buttons, then the trigger lamp, with a
    // stretch pushing them all to the left.
    for (QPushButton *b : {m_start, m_stop, m_clear})
        commands->addWidget(b);
    commands->addSpacing(12);
    commands->addWidget(new QLabel(QStringLiteral("Recording:"), this));
    m_recordLed = new Led(this);
    m_recordLed->setObjectName(QStringLiteral("RECORDLED"));
    m_recordLed->setColour(Qt::red);
    // The lamps blink every 250 ms; updateControls turns blinking on only while recording or while
    // the trigger is armed.
    m_recordLed->setBlinkInterval(250);
    commands->addWidget(m_recordLed);
    for (QPushButton *b : {m_recordOn, m_recordOff, m_save, m_open})
        commands->addWidget(b);
    commands->addSpacing(12);
    commands->addWidget(new QLabel(QStringLiteral("Trigger:"), this));
    m_triggerLed = new Led(this);
    m_triggerLed->setObjectName(QStringLiteral("TRGLED"));
    m_triggerLed->setColour(QColor(0xff, 0xa0, 0x00));
    m_triggerLed->setBlinkInterval(250);
    commands->addWidget(m_triggerLed);
    commands->addStretch();

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("MainPageControl"));
    m_pages->addTab(buildTrenderPage(), QStringLiteral("Trender"));
    m_pages->addTab(buildSetupPage(), QStringLiteral("Setup"));
    m_pages->addTab(buildExportPage(), QStringLiteral("Export / E-Mail"));

    m_status1 = new QLabel(this);
    m_status1->setObjectName(QStringLiteral("StatusPanel1"));
    m_status2 = new QLabel(this);
    m_status2->setObjectName(QStringLiteral("StatusPanel2"));
    m_elapsed = new QLabel(QStringLiteral("00:00:00"), this);
    m_elapsed->setObjectName(QStringLiteral("Timelabel"));
    m_samplesLabel = new QLabel(this);
    m_samplesLabel->setObjectName(QStringLiteral("POSREADOUT"));
    auto *status = new QHBoxLayout;
    for (QLabel *l : {m_status1, m_status2}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    // A long status text is cut at the panel's edge, it never widens the window.
    m_status2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_status2->setMinimumWidth(120);
    status->addWidget(m_status1);
    status->addWidget(m_status2, 1);
    status->addWidget(new QLabel(QStringLiteral("Samples recorded:"), this));
    status->addWidget(m_samplesLabel);
    status->addSpacing(12);
    status->addWidget(new QLabel(QStringLiteral("Elapsed:"), this));
    status->addWidget(m_elapsed);
    // The window's own buttons at its bottom right, so that the recorder's
    // commands and these fit side by side on a 1024 pixel screen.
    status->addSpacing(12);
    status->addWidget(m_demo);
    status->addWidget(m_keypad);
    status->addWidget(m_closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(commands);
    layout->addWidget(m_pages, 1);
    layout->addLayout(status);

    // Start always returns to the chart tab, ends automatic playback and restores plot mode; the
    // elapsed clock is started only when the recorder accepts the start.
    connect(m_start, &QPushButton::clicked, this, [this] {
        m_pages->setCurrentIndex(0);
        if (m_playback.automatic())
            toggleAutomatic();
        setChartMode(ChartMode::Plot);
        if (m_recorder.start())
            m_runClock.start();
        updateControls();
    });
    connect(m_stop, &QPushButton::clicked, this, [this] {
        m_recorder.stop();
        updateControls();
    });
    connect(m_clear, &QPushButton::clicked, this, &TrendRecorderWindow::clearCommand);
    connect(m_recordOn, &QPushButton::clicked, this, [this] {
        // Recording commands first end automatic playback so the playback clock does not move the
        // chart while the recording changes.
        if (m_playback.automatic())
            toggleAutomatic();
        m_recorder.recordingOn();
    });
    connect(m_recordOff, &QPushButton::clicked, this, [this] {
        if (m_playback.automatic())
            toggleAutomatic();
        m_recorder.recordingOff();
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (m_playback.automatic())
            toggleAutomatic();
        m_recorder.saveRecordingCommand();
    });
    connect(m_open, &QPushButton::clicked, this, &TrendRecorderWindow::openRecordingCommand);
    connect(m_keypad, &QPushButton::clicked, this, [this] { m_recorder.requestKeypad(); });
    connect(m_demo, &QPushButton::clicked, this, [this] {
        // The chart mode is reset only when the demo is about to be switched on, i.e. before
        // toggleDemo flips the state.
        if (!m_recorder.demoRunning())
            setChartMode(ChartMode::Plot);
        m_recorder.toggleDemo();
        m_pages->setCurrentIndex(0);
        updateControls();
    });
    connect(m_closeButton, &QPushButton::clicked, this, &TrendRecorderWindow::closeWindow);

    connect(&m_recorder, &TrendRecorder::chartCleared, this, &TrendRecorderWindow::onChartCleared);
    connect(&m_recorder, &TrendRecorder::valuePlotted, this, &TrendRecorderWindow::onValuePlotted);
    // A finished cycle only marks the chart dirty; m_replotTimer performs the replot.
    connect(&m_recorder, &TrendRecorder::cycleCompleted, this, [this] { m_dirty = true; });
    connect(&m_recorder, &TrendRecorder::channelsChanged, this, &TrendRecorderWindow::onChannelsChanged);
    connect(&m_recorder, &TrendRecorder::stateChanged, this, &TrendRecorderWindow::updateControls);
    // When the loop ends the last samples are drawn at once rather than on the next replot tick.
    connect(&m_recorder, &TrendRecorder::loopFinished, this, [this] {
        m_dirty = true;
        replotIfDirty();
        updateControls();
    });
    connect(&m_recorder, &TrendRecorder::signalListRebuilt, this, &TrendRecorderWindow::fillSignalLists);
    connect(&m_recorder, &TrendRecorder::recordingLoaded, this, &TrendRecorderWindow::onRecordingLoaded);

    m_statusTimer = new QTimer(this);
    m_statusTimer->setInterval(StatusMs);
    connect(m_statusTimer, &QTimer::timeout, this, &TrendRecorderWindow::updateStatus);
    m_elapsedTimer = new QTimer(this);
    m_elapsedTimer->setInterval(1000);
    // The label is updated only while running with a valid clock, so after a stop it keeps showing
    // the last elapsed time until the next start.
    connect(m_elapsedTimer, &QTimer::timeout, this, [this] {
        if (m_recorder.running() && m_runClock.isValid())
            m_elapsed->setText(hms(m_runClock.elapsed() / 1000));
    });
    // While the trigger is armed its channel's swatch blinks with the lamp.
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setInterval(250);
    connect(m_blinkTimer, &QTimer::timeout, this, [this] {
        m_blinkOn = !m_blinkOn;
        // trigger.channel counts from 1, so 0 means no swatch blinks; e.g. with channel 3 armed,
        // row n = 2 loses its visible border on every other tick.
        const int armed = m_recorder.triggerArmed() ? m_recorder.trigger.channel : 0;
        for (int n = 0; n < TrendRecorder::ChannelCount; ++n) {
            const bool border = armed != n + 1 || m_blinkOn;
            // The style is rebuilt from the current channel colour on each tick, so a changed
            // colour shows on the swatches within 250 ms.
            m_rows[size_t(n)].swatch->setStyleSheet(
                QStringLiteral("background:%1; border:%2;")
                    .arg(m_recorder.settings.channelColour(n).name(),
                         border ? QStringLiteral("1px solid black") : QStringLiteral("1px solid transparent")));
        }
    });
    m_replotTimer = new QTimer(this);
    m_replotTimer->setInterval(ReplotMs);
    connect(m_replotTimer, &QTimer::timeout, this, &TrendRecorderWindow::replotIfDirty);
    m_clock = new QTimer(this);
    m_clock->setObjectName(QStringLiteral("Timer1"));
    // The playback clock starts at the manual interval; speedChanged later replaces it with the
    // playback's own interval.
    m_clock->setInterval(TrendPlayback::ManualInterval);
    connect(m_clock, &QTimer::timeout, this, &TrendRecorderWindow::clockTick);
    // Reports are written beside the recorder's temporary file when one exists; an empty path is
    // passed otherwise.
    m_reports = new ReportActions(
        this, TrendKeys::ReportBaseName, [this] { return this->report(); },
        m_recorder.tempFilePath().isEmpty() ? QString() : QFileInfo(m_recorder.tempFilePath()).path());
    connect(m_reports, &ReportActions::mailStatusChanged, m_mailStatus, &QLabel::setText);
    connect(m_reports, &ReportActions::mailFinished, this, [this](bool) { m_mailButton->setEnabled(true); });
    connect(m_reports, &ReportActions::mailFailed, this,
            [this](const QString &message) { m_recorder.ui().warn(MessageId::MailFailed, message); });

    // Starts with the first sample rate item selected, then fills the trigger summary from the
    // recorder's trigger.
    m_recorder.selectSampleItem(0);
    updateTriggerSummary();
}

TrendRecorderWindow::~TrendRecorderWindow() = default;

// Builds the chart tab: the chart bar, the chart with its cursor panel, the playback bar, the time
// span row and a grid row per channel. Widget changes write into the recorder's channels and
// settings unless m_filling is set.
QWidget *TrendRecorderWindow::buildTrenderPage()
{
    auto *page = new QWidget(this);
    m_chart = new TrendChart(m_recorder.channels(), m_recorder.settings, page);
    // Room for the six channel rows below it on a 768 pixel screen.
    m_chart->setMinimumHeight(200);
    m_chart->setFocusPolicy(Qt::StrongFocus);
    // Events on the chart, and on each swatch below, pass through this window's eventFilter before
    // the widget sees them.
    m_chart->installEventFilter(this);
    connect(m_chart, &QCustomPlot::mousePress, this, &TrendRecorderWindow::chartMousePress);
    connect(m_chart, &QCustomPlot::mouseMove, this, &TrendRecorderWindow::chartMouseMove);
    QWidget *chartBar = buildChartBar(page);
    m_playbackBar = new TrendPlaybackBar(page);
    connect(m_playbackBar, &TrendPlaybackBar::buttonClicked, this, &TrendRecorderWindow::onPlaybackButton);
    connect(m_playbackBar, &TrendPlaybackBar::positionChosen, this, [this](int p) {
        // A position chosen before a recording is loaded is ignored, as there is nothing to show.
        if (!m_playback.loaded())
            return;
        m_playback.setPosition(p);
        showPlaybackWindow();
    });
    connect(m_playbackBar, &TrendPlaybackBar::speedChanged, this, [this](int speed) {
        m_playback.setSpeed(speed);
        // The speed changes the playback interval, so the running clock is given the new interval
        // at once.
        m_clock->setInterval(m_playback.interval());
    });

    // Time span: the time base and the knob.
    m_timeBase = new QComboBox(page);
    m_timeBase->setObjectName(QStringLiteral("TimeBase"));
    m_timeBase->addItems(TrendTimeBase::items());
    m_knob = new QSlider(Qt::Horizontal, page);
    m_knob->setObjectName(QStringLiteral("PKNOB"));
    m_knob->setRange(1, 100);
    m_knob->setValue(TrendTimeBase::DefaultKnob);
    m_knob->setToolTip(QStringLiteral("Time span within the time base"));
    m_spanLabel = new QLabel(page);
    m_spanLabel->setObjectName(QStringLiteral("Timebase_label"));
    m_minLabel = new QLabel(page);
    m_minLabel->setObjectName(QStringLiteral("MinTime_Label"));
    auto *spanRow = new QHBoxLayout;
    spanRow->addWidget(new QLabel(QStringLiteral("Time base:"), page));
    spanRow->addWidget(m_timeBase);
    spanRow->addWidget(m_minLabel);
    spanRow->addWidget(m_knob, 1);
    spanRow->addWidget(new QLabel(QStringLiteral("Time Span:"), page));
    spanRow->addWidget(m_spanLabel);
    // Both controls feed applyTimeBase, which reads both values itself, so changing either one
    // recomputes the whole span.
    connect(m_timeBase, &QComboBox::currentIndexChanged, this, &TrendRecorderWindow::applyTimeBase);
    connect(m_knob, &QSlider::valueChanged, this, &TrendRecorderWindow::applyTimeBase);

    // The six channel rows.
    auto *rows = new QGridLayout;
    rows->setHorizontalSpacing(8);
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n) {
        // Each row's object names end in n + 1, so channel 0 gives "Signal1", "S1CC", "W1" and so
        // on.
        Row &r = m_rows[size_t(n)];
        const QString d = QString::number(n + 1);
        r.swatch = new QLabel(page);
        r.swatch->setObjectName(QStringLiteral("SIGCOLOR") + d);
        r.swatch->setFixedSize(18, 18);
        r.swatch->setStyleSheet(
            QStringLiteral("background:%1; border:1px solid black;").arg(m_recorder.settings.channelColour(n).name()));
        r.signal = new QComboBox(page);
        r.signal->setObjectName(QStringLiteral("Signal") + d);
        r.signal->setMinimumWidth(190);
        r.on = new QCheckBox(page);
        r.on->setObjectName(QStringLiteral("S%1CC").arg(n + 1));
        r.on->setToolTip(QStringLiteral("Show the channel on the chart"));
        r.node = new QComboBox(page);
        r.node->setObjectName(QStringLiteral("Node") + d);
        r.node->setMinimumContentsLength(10);
        r.node->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        r.value = new QLabel(d + QStringLiteral(": "), page);
        r.value->setObjectName(QStringLiteral("S%1C").arg(n + 1));
        r.value->setMinimumWidth(140);
        r.scale = new QLabel(QStringLiteral("-"), page);
        r.scale->setObjectName(QStringLiteral("SIG%1SCALE").arg(n + 1));
        r.scale->setMinimumWidth(120);
        r.width = new QComboBox(page);
        r.width->setObjectName(QStringLiteral("W") + d);
        r.width->addItems(TrendSettings::lineWidthItems());
        r.width->setToolTip(QStringLiteral("Line width"));
        r.scaleButton = new QPushButton(QStringLiteral("Scale"), page);
        r.scaleButton->setObjectName(QStringLiteral("ScaleButton") + d);
        r.scaleButton->setToolTip(QStringLiteral("Fixed scale of this signal"));
        r.scaleButton->setAutoDefault(false);
        // Shown once the signal scaling window is connected.
        r.scaleButton->setVisible(false);
        r.swatch->setToolTip(QStringLiteral("Click here to change trace color"));
        r.swatch->setCursor(Qt::PointingHandCursor);
        r.swatch->installEventFilter(this);
        rows->addWidget(r.swatch, n, 0);
        rows->addWidget(r.signal, n, 1);
        rows->addWidget(r.on, n, 2);
        rows->addWidget(r.node, n, 3);
        rows->addWidget(r.width, n, 4);
        rows->addWidget(r.value, n, 5);
        rows->addWidget(r.scale, n, 6);
        rows->addWidget(r.scaleButton, n, 7);
        connect(r.width, &QComboBox::currentIndexChanged, this, [this, n](int item) {
            // item is -1 while the combo box is cleared; that and changes made during filling are
            // not written to the settings.
            if (m_filling || item < 0)
                return;
            m_recorder.settings.lineWidth[size_t(n)] = item;
            m_chart->applyChannelLook(n);
            m_chart->replot(QCustomPlot::rpQueuedReplot);
        });
        connect(r.scaleButton, &QPushButton::clicked, this, [this, n] { onScaleChannelClicked(n); });
        connect(r.signal, &QComboBox::currentIndexChanged, this, [this, n](int choice) {
            if (!m_filling)
                onSignalChanged(n, choice);
        });
        connect(r.on, &QCheckBox::toggled, this, [this, n](bool on) {
            if (m_filling)
                return;
            m_recorder.setChannelOn(n, on);
            m_chart->applyChannelLook(n);
            // The cursor readout lists the shown channels, so it is rebuilt when a channel is
            // switched on or off in cursor mode.
            if (m_chart->mode() == ChartMode::Cursor)
                updateReadout();
            m_chart->replot(QCustomPlot::rpQueuedReplot);
        });
        connect(r.node, &QComboBox::currentIndexChanged, this, [this, n](int) {
            if (!m_filling)
                m_recorder.channel(n).node = m_rows[size_t(n)].node->currentData().toInt();
        });
    }
    // Only the value column stretches, so widening the window gives the readouts the extra room.
    rows->setColumnStretch(5, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(chartBar);
    m_cursorPanel = new TrendCursorPanel(page);
    // The cursor panel stays hidden until a chart mode shows it.
    m_cursorPanel->setVisible(false);
    auto *chartRow = new QHBoxLayout;
    chartRow->addWidget(m_chart, 1);
    chartRow->addWidget(m_cursorPanel);
    layout->addLayout(chartRow, 1);
    layout->addWidget(m_playbackBar);
    layout->addLayout(spanRow);
    layout->addLayout(rows);
    return page;
}

// Passes the playback-only state to the recorder, then re-evaluates which controls may be used.
void TrendRecorderWindow::setPlaybackOnly(bool on)
{
    m_recorder.setPlaybackOnly(on);
    updateControls();
}

// Prepares the window for each showing: fits it to the screen, reloads stored settings unless a
// running loop still uses them, and restarts the timers. m_closing is reset so the next close runs
// leave() in full again.
void TrendRecorderWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    WindowPlacement::fitToScreen(this);
    m_closing = false;
    // The stored settings are read at every showing while the loop is not running.
    if (!m_settingsLoaded || !m_recorder.loopActive()) {
        // m_settingsLoaded stays false while the widgets are set, and m_filling blocks
        // applyTimeBase, so the axis is not moved with half-restored settings; the explicit
        // applyTimeBase call after the settings are applied sets the labels and the range once.
        m_settingsLoaded = false;
        const TrendTimeBase t = TrendTimeBase::restore(m_store);
        m_filling = true;
        m_timeBase->setCurrentIndex(t.index);
        m_knob->setValue(t.knob);
        m_filling = false;
        m_recorder.settings = TrendSettings::restore(m_store);
        applySettings();
        m_settingsLoaded = true;
        applyTimeBase();
    }
    if (!m_recorder.loopActive()) {
        // A running loop keeps its state; otherwise the recorder is prepared and the node lists
        // are refilled.
        m_recorder.prepare();
        fillNodeLists(true);
    }
    m_statusTimer->start();
    m_elapsedTimer->start();
    m_replotTimer->start();
    m_blinkTimer->start();
    m_clock->start(m_playback.interval());
    // One tick at once so the playback position is current before the first timer interval has
    // passed.
    clockTick();
    if (auto *info = findChild<QAction *>(QStringLiteral("Comments1")))
        info->setEnabled(bool(editReportInformation));
    // The channels' "Scale" buttons need the signal scaling window connected.
    const bool scaling = isSignalConnected(QMetaMethod::fromSignal(&TrendRecorderWindow::scaleChannelRequested));
    for (Row &r : m_rows)
        r.scaleButton->setVisible(scaling);
    updateStatus();
    updateControls();
}

// Runs leave() before the base class handles the event, so the recorder is closed and the settings
// are stored before the window goes away.
void TrendRecorderWindow::closeEvent(QCloseEvent *event)
{
    // A close from the system is the Close button.
    leave();
    QDialog::closeEvent(event);
}

// Escape and similar rejections take the same path as the Close button.
void TrendRecorderWindow::reject()
{
    closeWindow();
}

void TrendRecorderWindow::closeWindow()
{
    leave();
    done(QDialog::Rejected);
}

// Shuts the window's work down; the saving part runs once per showing because of m_closing, while
// the timers are stopped on every call.
void TrendRecorderWindow::leave()
{
    if (!m_closing) {
        m_closing = true;
        // Stops, offers saving the recording, and keeps the time base for the next opening.
        if (m_playback.automatic())
            toggleAutomatic();
        m_recorder.close();
        setChartMode(ChartMode::Plot);
        // The time base is taken from the widgets and stored, so the next showing restores it
        // through TrendTimeBase::restore.
        TrendTimeBase t;
        t.index = m_timeBase->currentIndex();
        t.knob = m_knob->value();
        t.store(m_store);
        storeSettings();
    }
    for (QTimer *timer : {m_statusTimer, m_elapsedTimer, m_replotTimer, m_blinkTimer, m_clock})
        timer->stop();
}

// Refills every signal list from the recorder's current list and restores each channel's choice
// and on state; m_filling keeps the clear and refill, which send index changes, from reaching
// onSignalChanged.
void TrendRecorderWindow::fillSignalLists()
{
    m_filling = true;
    const QStringList names = m_recorder.signalList().names();
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n) {
        Row &r = m_rows[size_t(n)];
        r.signal->clear();
        r.signal->addItems(names);
        const TrendChannel &c = m_recorder.channel(n);
        r.signal->setCurrentIndex(c.choice);
        r.on->setChecked(c.on);
        r.value->setText(QStringLiteral("-"));
        r.scale->setText(QStringLiteral("-"));
        // Choice 0 means no signal; used lists are yellow, unused ones take kListColour.
        r.signal->setStyleSheet(c.choice > 0 ? QStringLiteral("QComboBox { background: yellow; }")
                                             : QStringLiteral("QComboBox { background: %1; }").arg(kListColour.name()));
    }
    m_filling = false;
    updateControls();
}

// Applies a user's signal choice and reads the channel back from the recorder, so the row follows
// the choice the recorder kept rather than the one requested.
void TrendRecorderWindow::onSignalChanged(int n, int choice)
{
    m_recorder.setChoice(n, choice);
    Row &r = m_rows[size_t(n)];
    const bool used = m_recorder.channel(n).choice > 0;
    m_filling = true;
    // The check box is set under m_filling, so its toggled handler does not call setChannelOn a
    // second time.
    r.on->setChecked(used);
    m_filling = false;
    r.on->setEnabled(used);
    r.value->setEnabled(used);
    r.signal->setStyleSheet(used ? QStringLiteral("QComboBox { background: yellow; }")
                                 : QStringLiteral("QComboBox { background: %1; }").arg(kListColour.name()));
}

// Recomputes every control's enabled state and the lamps from the recorder's state; it is called
// after each command and on each stateChanged.
void TrendRecorderWindow::updateControls()
{
    // The loop, the demo and the plain running flag all count as running, so each of them locks
    // the same controls.
    const bool running = m_recorder.running() || m_recorder.loopActive() || m_recorder.demoRunning();
    const bool playbackOnly = m_recorder.playbackOnly();
    const bool recording = m_recorder.recording();
    const bool haveList = !m_recorder.signalList().isEmpty();
    m_start->setEnabled(!running);
    m_stop->setEnabled(running);
    m_demo->setEnabled(!m_recorder.loopActive());
    m_clear->setEnabled(!running && !playbackOnly);
    // Recording is switched on before Start; Stop switches it off.
    m_recordOn->setEnabled(!playbackOnly && !recording && !running);
    m_recordOff->setEnabled(!playbackOnly && recording && !running);
    m_save->setEnabled(!running && !recording);
    m_open->setEnabled(!running);
    m_keypad->setEnabled(running);
    m_triggerPanel->setEnabled(!running && !playbackOnly);
    m_sampleBox->setEnabled(!running && !playbackOnly);
    // The custom rate is editable only while the custom item of the sample rate box is selected.
    m_custRate->setEnabled(!running && !playbackOnly && m_sampleBox->currentIndex() == TrendSampleRate::CustomItem);
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n) {
        Row &r = m_rows[size_t(n)];
        r.signal->setEnabled(haveList && !running && !playbackOnly && !recording);
        // A node list whose first item has data 0 or below offers no node, so the list stays
        // disabled.
        r.node->setEnabled(!running && !playbackOnly && r.node->itemData(0).toInt() > 0);
    }
    m_realBox->setEnabled(!running);
    for (QAbstractButton *b : m_modeButtons->buttons())
        b->setEnabled(!running);
    m_timeSelect->setEnabled(!running);
    m_resetView->setEnabled(!running);
    m_fitView->setEnabled(!running);
    updatePlaybackControls();
    m_triggerLed->setOn(m_recorder.triggerArmed());
    m_triggerLed->setBlinking(m_recorder.triggerArmed());
    m_recordLed->setOn(recording);
    m_recordLed->setBlinking(recording);
    m_samplesLabel->setText(QString::number(m_recorder.samplesWritten()));
    updateTriggerSummary();
    updateStatus();
    // The title is put back only when nothing runs and no recording is loaded; onRecordingLoaded
    // sets the playback caption.
    if (!running && !m_recorder.playbackLoaded())
        setWindowTitle(QStringLiteral("Trendrecorder"));
}

QString TrendRecorderWindow::statusText() const
{
    return m_status2->text();
}

// Called every 500 ms and after each control update; invalidating the run clock once the recorder
// stops makes the next start count from zero.
void TrendRecorderWindow::updateStatus()
{
    m_status1->setText(m_recorder.onlineText());
    m_status2->setText(m_recorder.statusText());
    if (!m_recorder.running())
        m_runClock.invalidate();
}

// Stores the selected time base and knob in the recorder, updates the labels, then moves the chart
// to the new span. Before the settings are loaded only the labels change.
void TrendRecorderWindow::applyTimeBase()
{
    if (m_filling)
        return;
    TrendTimeBase &t = m_recorder.timeBase;
    t.index = m_timeBase->currentIndex();
    t.knob = m_knob->value();
    m_spanLabel->setText(t.spanLabel());
    m_minLabel->setText(t.minimumLabel());
    if (!m_settingsLoaded)
        return;
    if (m_playback.loaded()) {
        // In playback the span becomes the playback window's width; e.g. a span of 1/1440 day
        // shows 60 s of the recording.
        m_playback.setSpan(t.span() * SecondsPerDay);
        showPlaybackWindow();
        return;
    }
    // A running loop with a remembered window keeps its left edge and only changes the width;
    // otherwise the window starts at the current time in seconds.
    const double start = m_recorder.loopActive() && m_rememberedSet
                             ? m_chart->xAxis->range().lower
                             : double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    m_chart->xAxis->setRange(start, start + t.span() * SecondsPerDay);
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

// Loads a recording chosen by the user while no loop is active. The progress dialog is fed by
// callbacks that the recorder calls during loading.
void TrendRecorderWindow::openRecordingCommand()
{
    if (m_recorder.loopActive())
        return;
    TrendFileDialog choice(this);
    if (choice.exec() != QDialog::Accepted)
        return;
    const bool last = choice.choice() == TrendFileDialog::LastRecording;
    const QString path =
        last ? m_recorder.tempFilePath() : m_recorder.ui().openFileName(TrendKeys::OpenTitle, TrendKeys::FileFilter);
    // An empty path for the last recording means no temporary file exists, which is reported; an
    // empty path from the file dialog means the user cancelled, which is silent.
    if (path.isEmpty()) {
        if (last)
            m_recorder.ui().ask(MessageId::TrendNoDataFile, Ui::Information, TrendText::NoDataFile, Ui::Ok);
        return;
    }
    QProgressDialog load(QStringLiteral("Please wait loading Trend Recorder file..."), QStringLiteral("&Abort"), 0, 100,
                         this);
    load.setObjectName(QStringLiteral("TLoadTrendWindow"));
    load.setWindowTitle(QStringLiteral("Trend Recorder"));
    load.setWindowModality(Qt::WindowModal);
    load.setMinimumDuration(0);
    load.setAutoClose(false);
    load.setAutoReset(false);
    // Each progress call processes pending events so the dialog stays responsive, and returning
    // false after Abort tells the recorder to stop loading.
    m_recorder.loadProgress = [&load](int percent) {
        if (!load.isVisible())
            load.show();
        load.setValue(percent);
        QCoreApplication::processEvents();
        return !load.wasCanceled();
    };
    m_recorder.loadMessage = [&load] { load.hide(); };
    m_recorder.openRecording(path, last);
    // Both callbacks capture the local dialog by reference, so they are cleared before it goes out
    // of scope.
    m_recorder.loadProgress = nullptr;
    m_recorder.loadMessage = nullptr;
    load.hide();
    m_pages->setCurrentIndex(0);
    updateControls();
}

// Resets the chart side of a cleared recording: samples, loaded playback, the cursor point (-1
// meaning none) and the A/B markers.
void TrendRecorderWindow::onChartCleared()
{
    m_chart->clearSamples();
    m_playback.unload();
    m_cursorPoint = -1;
    clearMarkers();
    m_chart->fitYAxis();
    m_dirty = true;
    updatePlaybackControls();
}

// Appends the newest value of channel n to the chart and updates that row's value and scale
// readouts; the replot comes later through m_dirty.
void TrendRecorderWindow::onValuePlotted(int n)
{
    m_chart->appendValue(m_recorder.points(), n);
    m_rows[size_t(n)].value->setText(m_recorder.valueLabel(n));
    m_rows[size_t(n)].scale->setText(m_recorder.scaleLabel(n));
}

// Brings the rows and the graphs in line with the recorder's channels after it changed them, under
// m_filling so the row handlers do not write the values back.
void TrendRecorderWindow::onChannelsChanged()
{
    m_filling = true;
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n) {
        const TrendChannel &c = m_recorder.channel(n);
        Row &r = m_rows[size_t(n)];
        if (r.signal->currentIndex() != c.choice)
            r.signal->setCurrentIndex(c.choice);
        r.on->setChecked(c.on);
        r.on->setEnabled(c.hasSignal);
        r.value->setEnabled(c.hasSignal);
        r.value->setText(QString::number(n + 1) + QStringLiteral(": "));
        r.scale->setText(QStringLiteral("-"));
        m_chart->graph(n)->setName(c.hasSignal ? c.name : QStringLiteral("-"));
        m_chart->applyChannelLook(n);
    }
    m_filling = false;
    // The new window start is remembered and the axis is set to it, one time base span wide.
    rememberWindow(m_recorder.windowStart());
    const double span = m_recorder.timeBase.span() * SecondsPerDay;
    m_chart->xAxis->setRange(m_recorder.windowStart(), m_recorder.windowStart() + span);
    m_dirty = true;
}

// Sets the chart up for a newly loaded recording and draws it at once.
void TrendRecorderWindow::onRecordingLoaded()
{
    if (m_playback.automatic())
        toggleAutomatic();
    refreshGraphs();
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n)
        m_rows[size_t(n)].scale->setText(m_recorder.scaleLabel(n));
    const QVector<TrendSample> &points = m_recorder.points();
    const double span = m_recorder.timeBase.span() * SecondsPerDay;
    if (m_recorder.playbackLoaded() && !points.isEmpty()) {
        // The playback covers the first to the last sample; e.g. samples from t = 1000 to t = 1600
        // with a span of 60 s give a 600 s recording shown 60 s at a time.
        m_playback.load(points.first().time, points.last().time, int(points.size()), span);
        rememberWindow(points.first().time);
    } else {
        m_playback.unload();
    }
    setChartMode(ChartMode::Plot);
    m_chart->xAxis->setRange(m_recorder.windowStart(), m_recorder.windowStart() + span);
    setWindowTitle(m_recorder.playbackCaption());
    updatePlaybackControls();
    m_dirty = true;
    replotIfDirty();
}

// Replots when something marked the chart dirty, or on every call while a running loop waits for
// its trigger. In live operation it also moves the time axis.
void TrendRecorderWindow::replotIfDirty()
{
    // While the trigger is awaited the time axis moves with the clock.
    if (!m_dirty && !(m_recorder.loopActive() && m_recorder.triggerArmed()))
        return;
    m_dirty = false;
    const QVector<TrendSample> &points = m_recorder.points();
    const bool waiting = m_recorder.loopActive() && m_recorder.triggerArmed();
    if ((m_recorder.loopActive() || m_recorder.demoRunning()) && (!points.isEmpty() || waiting)) {
        // Live: the window follows the newest point once it reaches the right
        // edge; while the trigger is awaited it follows the clock.
        const double span = m_recorder.timeBase.span() * SecondsPerDay;
        const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        const double latest = waiting || points.isEmpty() ? now : points.last().time;
        QCPRange x = m_chart->xAxis->range();
        // Example with a 60 s span and range [100, 160]: a newest time of 163 moves the range to
        // [103, 163]; with 150 the range stays, and a changed span keeps the left edge and only
        // resizes.
        if (latest > x.upper)
            m_chart->xAxis->setRange(latest - span, latest);
        else if (x.size() != span)
            m_chart->xAxis->setRange(x.lower, x.lower + span);
    }
    // The sample counter is refreshed together with each replot.
    m_samplesLabel->setText(QString::number(m_recorder.samplesWritten()));
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}
