/*
 * Presents a MonitorController in a window with two tabs. The first is a grid of channel boxes,
 * each with a signal list, a node list, a value label and a stack of five meter widgets. The
 * second is a PI page with a three-line chart, value labels and read-only gain knobs. The
 * controller drives the window through its signals: readings, PI points, state, channel and meter
 * changes, and rebuilt lists. The window passes user choices back through setChoice, node fields,
 * start, stop, demo and keypad requests. m_filling is raised while lists are refilled, so their
 * change handlers do not send the refill back to the controller.
 */
#include "gui/monitor/monitorpanel.h"

#include "core/ui.h"
#include "gui/monitor/meterselectiondialog.h"
#include "gui/monitor/signalscalingdialog.h"
#include "gui/report/reportactions.h"
#include "gui/widgets/angulargauge.h"
#include "gui/widgets/knob.h"
#include "gui/widgets/ledbar.h"
#include "gui/widgets/lineargauge.h"
#include "gui/widgets/sevensegmentdisplay.h"
#include "gui/widgets/slidingscale.h"
#include "gui/widgets/stripchart.h"
#include "link/commsettings.h"
#include "link/keypadhost.h"
#include "monitor/monitorkeys.h"
#include "monitor/monitorreport.h"
#include "params/parameterdefinition.h"
#include "platform/runtimefolder.h"
#include "report/monitorreportlayout.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor Green(0x2e, 0xa0, 0x43);
const QColor Yellow(0xe8, 0xc2, 0x1c);
const QColor Red(0xd0, 0x30, 0x30);

// Any colour other than green or yellow, including values added later to the enum, is drawn red.
QColor bandColour(BandColour c)
{
    switch (c) {
    case BandColour::Green: return Green;
    case BandColour::Yellow: return Yellow;
    default: return Red;
    }
}

// Each band's end becomes the upper limit of a ColourBand, in the order that monitorBands returns
// them.
QList<ColourBand> bandsFor(double minimum, double maximum)
{
    QList<ColourBand> bands;
    for (const MonitorBand &b : monitorBands(minimum, maximum))
        bands.append({b.end, bandColour(b.colour)});
    return bands;
}

// Seconds since the epoch with a millisecond fraction. This is the x unit of every strip chart
// here, so points and time windows must both use it.
double nowSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

QColor rgb(quint32 value)
{
    return QColor::fromRgb(QRgb(value));
}

// Indexed by PI line: 0 is feedback, 1 is input and 2 is output. These match the line numbers that
// onPiPoint adds points to.
const char *const PiLineNames[] = {"Feedback", "Input", "Output"};
const QColor PiLineColours[] = {QColor(0x1f, 0x5f, 0xbf), QColor(0xc0, 0x7a, 0x00), QColor(0x1a, 0x8a, 0x3a)};

} // namespace

MonitorPanel::MonitorPanel(const MonitorContext &context, SignalScaling &scaling, QWidget *parent)
    : QDialog(parent), m_controller(context), m_scaling(scaling)
{
    setObjectName(QStringLiteral("TMoni"));
    setWindowTitle(MonitorText::Caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // The report is built through this callback each time it is used, so every preview, print,
    // export or mail gets the data of that moment.
    m_reports = new ReportActions(
        this, MonitorReportLayout::fileBaseName(), [this] { return report(); }, privateRuntimeFolder());
    connect(m_reports, &ReportActions::mailFailed, this,
            [this](const QString &message) { m_controller.ui().warn(MessageId::MailFailed, message); });
    auto *layout = new QVBoxLayout(this);
    // This must follow the creation of the layout, because buildMenu installs its menu bar through
    // layout().
    buildMenu();
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->addTab(buildMetersPage(), QStringLiteral("Monitor"));
    m_pages->addTab(buildPiPage(), QStringLiteral("PI Control"));
    layout->addWidget(m_pages, 1);

    auto *bottom = new QHBoxLayout;
    m_start = new QPushButton(QStringLiteral("Start"));
    m_start->setObjectName(QStringLiteral("StartB"));
    m_stop = new QPushButton(QStringLiteral("Stop"));
    m_stop->setObjectName(QStringLiteral("STOPB"));
    m_demo = new QPushButton(QStringLiteral("Demo On/Off"));
    m_demo->setObjectName(QStringLiteral("DemoMode"));
    // Auto-default is off so that Enter in the window does not press Start, Stop or Demo.
    for (QPushButton *b : {m_start, m_stop, m_demo}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(96);
    }
    m_start->setStyleSheet(QStringLiteral("QPushButton:enabled { font-weight: bold; }"));
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("statusLabel"));
    m_paused = new QLabel;
    m_paused->setObjectName(QStringLiteral("pausedLabel"));
    m_paused->setStyleSheet(QStringLiteral("color: #b35900; font-weight: bold;"));
    bottom->addWidget(m_start);
    bottom->addWidget(m_stop);
    bottom->addWidget(m_demo);
    bottom->addSpacing(16);
    bottom->addWidget(m_status);
    bottom->addWidget(m_paused, 1);
    auto *close = new QPushButton(QStringLiteral("&Close"));
    close->setAutoDefault(false);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(m_start, &QPushButton::clicked, this, [this] {
        if (m_pages->currentIndex() >= 2)
            m_pages->setCurrentIndex(0);
        m_controller.start();
    });
    connect(m_stop, &QPushButton::clicked, this, [this] { m_controller.stop(); });
    // Each click flips demo mode. The controller's state change then updates the buttons and
    // status through updateControls.
    connect(m_demo, &QPushButton::clicked, this, [this] { m_controller.setDemo(!m_controller.demo()); });
    connect(close, &QPushButton::clicked, this, &MonitorPanel::reject);

    MonitorController &c = m_controller;
    connect(&c, &MonitorController::readingChanged, this, &MonitorPanel::onReading);
    connect(&c, &MonitorController::piPointAdded, this, &MonitorPanel::onPiPoint);
    connect(&c, &MonitorController::piStateChanged, this, &MonitorPanel::onPiState);
    connect(&c, &MonitorController::maximumReset, this, &MonitorPanel::resetMaxima);
    connect(&c, &MonitorController::axesRestarted, this, &MonitorPanel::restartAxes);
    connect(&c, &MonitorController::stateChanged, this, &MonitorPanel::updateControls);
    // Only the angular gauges are zeroed. The other meters keep their last reading.
    connect(&c, &MonitorController::loopFinished, this, [this] {
        // The gauges rest at 0 once the loop has ended.
        for (Channel &ch : m_channels)
            ch.angular->setValue(0);
        updateControls();
    });
    // The wording depends on whether a keypad host exists and has its keypad open. An unpause
    // always empties the label.
    connect(&c, &MonitorController::pausedChanged, this, [this](bool paused) {
        if (!paused)
            m_paused->clear();
        else
            m_paused->setText(m_controller.keypadHost() && m_controller.keypadHost()->keypadOpen()
                                  ? QStringLiteral("Paused: the keypad has the line")
                                  : QStringLiteral("Paused: waiting for the line"));
    });
    connect(&c, &MonitorController::channelChanged, this, [this](int n) {
        // The list is reset only when it differs from the controller's choice. m_filling keeps its
        // change handler from sending the same index back through setChoice.
        if (m_channels[size_t(n)].signal->currentIndex() != m_controller.channel(n).choice) {
            m_filling = true;
            m_channels[size_t(n)].signal->setCurrentIndex(m_controller.channel(n).choice);
            m_filling = false;
        }
        // Another signal: the reading of the one before is no reading of it.
        clearReading(n);
        updateChannelLook(n);
    });
    connect(&c, &MonitorController::meterChanged, this, &MonitorPanel::applyMeter);
    connect(&c, &MonitorController::signalListRebuilt, this, &MonitorPanel::fillSignalLists);
    resize(1016, 720); // fits a 1024x768 screen
}

MonitorPanel::~MonitorPanel() = default;

void MonitorPanel::buildMenu()
{
    auto *bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Open Configuration File"), this, [this] { m_controller.loadFile(); });
    file->addAction(QStringLiteral("Save Signal Selection"), this, [this] { m_controller.saveFile(); });
    file->addSeparator();
    file->addAction(QStringLiteral("Print Preview"), this, &MonitorPanel::previewReport);
    file->addAction(QStringLiteral("Print"), this, &MonitorPanel::printReport);
    QMenu *exportMenu = file->addMenu(QStringLiteral("Export"));
    for (ReportFormat format : allReportFormats())
        exportMenu->addAction(reportFormatCaption(format), this, [this, format] { exportReport(format); });
    file->addAction(QStringLiteral("E-mail"), this, &MonitorPanel::mailReport);
    file->addSeparator();
    file->addAction(QStringLiteral("&Close"), this, &MonitorPanel::reject);
    QMenu *monitor = bar->addMenu(QStringLiteral("&Monitor"));
    // Start goes through the button, so F6 obeys the button's enabled state and runs the same tab
    // switch and start.
    QAction *startAct = monitor->addAction(QStringLiteral("Start"), this, [this] {
        if (m_start->isEnabled())
            m_start->click();
    });
    startAct->setShortcut(QKeySequence(Qt::Key_F6));
    // Unlike the Start action, Stop calls the controller directly. updateControls keeps the
    // action's enabled state in step with the Stop button.
    m_stopAct = monitor->addAction(QStringLiteral("Stop"), this, [this] { m_controller.stop(); });
    m_stopAct->setShortcut(QKeySequence(Qt::Key_F7));
    m_demoAct =
        monitor->addAction(QStringLiteral("Demo Mode"), this, [this] { m_controller.setDemo(!m_controller.demo()); });
    m_demoAct->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
    m_keypadAct =
        monitor->addAction(QStringLiteral("HMI &Panel (Keypad)"), this, [this] { m_controller.requestKeypad(); });
    m_keypadAct->setObjectName(QStringLiteral("keypadAction"));
    QMenu *network = bar->addMenu(QStringLiteral("&Network"));
    m_scanAct = network->addAction(QStringLiteral("Scan Network"), this, [this] {
        // scanNetwork, showNetworkTree and help are optional callbacks. When scanNetwork is empty,
        // the scan action still refills the node lists and controls.
        if (scanNetwork)
            scanNetwork();
        fillNodeLists();
        updateControls();
    });
    m_scanAct->setObjectName(QStringLiteral("scanNetworkAction"));
    m_treeAct = network->addAction(QStringLiteral("Network Tree"), this, [this] {
        if (showNetworkTree)
            showNetworkTree();
    });
    m_treeAct->setObjectName(QStringLiteral("networkTreeAction"));
    QMenu *helpMenu = bar->addMenu(QStringLiteral("&Help"));
    helpMenu->addAction(QStringLiteral("Help"), this, [this] {
        if (help)
            help(QStringLiteral("Monitor_Panel"));
    });
}

QWidget *MonitorPanel::buildMetersPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setSpacing(8);
    // The boxes fill two columns: channel n goes to row n/2 and column n%2, so channel 3 sits in
    // row 1, column 1.
    for (int n = 0; n < MonitorController::ChannelCount; ++n) {
        Channel &ch = m_channels[size_t(n)];
        ch.box = new QGroupBox(QStringLiteral("Meter %1").arg(n + 1));
        auto *v = new QVBoxLayout(ch.box);
        auto *top = new QHBoxLayout;
        ch.signal = new QComboBox;
        ch.signal->setObjectName(QStringLiteral("MonSig%1").arg(n + 1));
        ch.signal->setMinimumContentsLength(18);
        ch.signal->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        ch.node = new QComboBox;
        ch.node->setObjectName(QStringLiteral("Node%1").arg(n + 1));
        ch.node->setMinimumContentsLength(10);
        ch.node->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        top->addWidget(ch.signal, 1);
        top->addWidget(ch.node);
        v->addLayout(top);
        auto *info = new QHBoxLayout;
        ch.name = new QLabel;
        ch.value = new QLabel;
        ch.value->setObjectName(QStringLiteral("V%1").arg(n + 1));
        ch.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ch.value->setMinimumWidth(110);
        QFont big = ch.value->font();
        big.setPointSizeF(big.pointSizeF() + 2);
        big.setBold(true);
        ch.value->setFont(big);
        info->addWidget(ch.name, 1);
        info->addWidget(ch.value);
        v->addLayout(info);

        ch.meters = new QStackedWidget;
        ch.meters->setObjectName(QStringLiteral("meters%1").arg(n + 1));
        ch.angular = new AngularGauge;
        ch.linear = new LinearGauge(Qt::Horizontal);
        ch.sliding = new SlidingScale;
        ch.angular->setObjectName(QStringLiteral("angularGauge%1").arg(n + 1));
        ch.linear->setObjectName(QStringLiteral("linearGauge%1").arg(n + 1));
        ch.sliding->setObjectName(QStringLiteral("slidingScale%1").arg(n + 1));
        ch.digital = new QWidget;
        auto *dl = new QVBoxLayout(ch.digital);
        ch.digits = new SevenSegmentDisplay;
        ch.digits->setObjectName(QStringLiteral("digits%1").arg(n + 1));
        ch.digits->setDigitCount(7);
        ch.bar = new LedBar;
        ch.bar->setObjectName(QStringLiteral("ledBar%1").arg(n + 1));
        ch.bar->setSegmentCount(30);
        dl->addStretch(1);
        dl->addWidget(ch.digits, 3);
        dl->addWidget(ch.bar, 1);
        dl->addStretch(1);
        ch.chart = new StripChart(1);
        ch.chart->setObjectName(QStringLiteral("stripChart%1").arg(n + 1));
        // The stack order is angular, linear, sliding, digital and chart. applyMeter picks a page
        // by meter type, so the order must match the type numbering.
        for (QWidget *w : {static_cast<QWidget *>(ch.angular), static_cast<QWidget *>(ch.linear),
                           static_cast<QWidget *>(ch.sliding), ch.digital, static_cast<QWidget *>(ch.chart)}) {
            ch.meters->addWidget(w);
            w->installEventFilter(this);
            w->setToolTip(QStringLiteral("Click to choose the meter"));
        }
        // The digits and the LED bar get their own filters, so a click on them also reaches
        // eventFilter. They sit inside the stack, so they map to this channel.
        ch.digits->installEventFilter(this);
        ch.bar->installEventFilter(this);
        // Two rows of meters and the controls fit a 1024x768 screen.
        ch.meters->setMinimumHeight(150);
        v->addWidget(ch.meters, 1);

        auto *buttons = new QHBoxLayout;
        auto *meterType = new QToolButton;
        meterType->setText(QStringLiteral("Meter Type"));
        auto *setScale = new QToolButton;
        setScale->setText(QStringLiteral("Set Scale"));
        auto *resetMax = new QToolButton;
        resetMax->setText(QStringLiteral("Reset Max"));
        buttons->addWidget(meterType);
        buttons->addWidget(setScale);
        buttons->addWidget(resetMax);
        buttons->addStretch(1);
        v->addLayout(buttons);
        connect(meterType, &QToolButton::clicked, this, [this, n] { editMeter(n); });
        connect(setScale, &QToolButton::clicked, this, [this, n] { editScale(n); });
        connect(resetMax, &QToolButton::clicked, this, [this, n] { resetMaxima(n); });
        // Index -1, as after clear(), is ignored, and so are changes made while m_filling is set.
        connect(ch.signal, &QComboBox::currentIndexChanged, this, [this, n](int index) {
            if (!m_filling && index >= 0)
                m_controller.setChoice(n, index);
        });
        connect(ch.node, &QComboBox::currentIndexChanged, this, [this, n](int) {
            // The node is written straight into the channel. The same address does nothing; a new
            // one drops the last reading, since it came from the other drive.
            MonitorChannel &c = m_controller.channel(n);
            // fillNodeLists blocks this list's signals while it refills it, so this handler runs
            // only for user choices or other index changes.
            const int node = MonitorController::addressOfNodeText(m_channels[size_t(n)].node->currentText());
            if (node == c.node)
                return;
            c.node = node;
            // Another drive: the last reading was the other drive's.
            c.reading = {};
            clearReading(n);
            updateChannelLook(n);
        });
        grid->addWidget(ch.box, n / 2, n % 2);
    }
    return page;
}

QWidget *MonitorPanel::buildPiPage()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    m_piHint = new QLabel(MonitorText::CursorHint);
    m_piHint->setObjectName(QStringLiteral("piChartHint"));
    m_piChart = new StripChart(3);
    m_piChart->setObjectName(QStringLiteral("CHART01"));
    for (int i = 0; i < 3; ++i) {
        m_piChart->setLineColour(i, PiLineColours[i]);
        m_piChart->setLineName(i, QString::fromLatin1(PiLineNames[i]));
    }
    m_piChart->legend->setVisible(true);
    m_piChart->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
    m_piChart->setValueRange(-100, 100);
    m_piChart->yAxis->setLabel(QStringLiteral("%"));
    left->addWidget(m_piHint);
    left->addWidget(m_piChart, 1);
    auto *chartRow = new QHBoxLayout;
    m_piSpan = new QComboBox;
    m_piSpan->setObjectName(QStringLiteral("TIMEBASE"));
    for (int i = 0; i < MonitorTimeSpan::Count; ++i)
        m_piSpan->addItem(MonitorTimeSpan::text(i));
    m_piNode = new QComboBox;
    m_piNode->setObjectName(QStringLiteral("Node5"));
    chartRow->addWidget(new QLabel(QStringLiteral("Time span:")));
    chartRow->addWidget(m_piSpan);
    chartRow->addSpacing(12);
    chartRow->addWidget(new QLabel(QStringLiteral("PI node:")));
    chartRow->addWidget(m_piNode);
    chartRow->addStretch(1);
    left->addLayout(chartRow);
    layout->addLayout(left, 3);

    auto *right = new QVBoxLayout;
    auto *values = new QGroupBox(QStringLiteral("PI controller"));
    auto *form = new QGridLayout(values);
    const char *names[] = {"PFBV", "PINV", "POTV"};
    for (int i = 0; i < 3; ++i) {
        auto *caption = new QLabel(QString::fromLatin1(PiLineNames[i]) + QLatin1Char(':'));
        caption->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(PiLineColours[i].name()));
        m_piTexts[size_t(i)] = new QLabel(QStringLiteral("0.0 %"));
        m_piTexts[size_t(i)]->setObjectName(QString::fromLatin1(names[i]));
        m_piTexts[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->addWidget(caption, i, 0);
        form->addWidget(m_piTexts[size_t(i)], i, 1);
    }
    right->addWidget(values);
    auto *knobs = new QGroupBox(QStringLiteral("Controller settings"));
    auto *kl = new QHBoxLayout(knobs);
    const char *knobNames[] = {"P", "I", "D"};
    const char *knobObjectNames[] = {"proportionalKnob", "integralKnob", "derivativeKnob"};
    for (int i = 0; i < 3; ++i) {
        auto *k = new Knob;
        k->setObjectName(QLatin1String(knobObjectNames[i]));
        k->setReadOnly(true);
        k->setLabel(QString::fromLatin1(knobNames[i]));
        k->setRange(0, i == 0 ? 100 : 1000);
        k->setDecimals(i == 0 ? 2 : 1);
        k->setMinimumSize(90, 100);
        m_knobs[size_t(i)] = k;
        kl->addWidget(k);
    }
    right->addWidget(knobs);
    auto *signalsBox = new QGroupBox(QStringLiteral("Signals"));
    auto *sl = new QGridLayout(signalsBox);
    for (int n = 0; n < MonitorController::ChannelCount; ++n) {
        Channel &ch = m_channels[size_t(n)];
        ch.piValue = new QLabel;
        ch.piValue->setObjectName(QStringLiteral("V%1A").arg(n + 1));
        ch.piValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ch.piValue->setMinimumWidth(100);
        sl->addWidget(new QLabel(QStringLiteral("%1:").arg(n + 1)), n, 0);
        sl->addWidget(ch.piValue, n, 1);
    }
    right->addWidget(signalsBox);
    right->addStretch(1);
    layout->addLayout(right, 1);
    // m_filling hides the index that showEvent restores, so loading the stored span does not call
    // setPiTimeSpan or stretch the window from the old start.
    connect(m_piSpan, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling)
            applyPiSpan(index);
    });
    // Any index change sends the address decoded from the text. fillNodeLists blocks this list's
    // signals while refilling and sets the PI node itself.
    connect(m_piNode, &QComboBox::currentIndexChanged, this,
            [this](int) { m_controller.setPiNode(MonitorController::addressOfNodeText(m_piNode->currentText())); });
    return page;
}

// ------------------------------------------------------------ showing

void MonitorPanel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Clearing m_closing lets reject close the controller again in this showing.
    m_closing = false;
    // A running loop keeps the tab the user was on. Otherwise the window opens on the first tab.
    if (!m_controller.loopActive())
        m_pages->setCurrentIndex(0);
    setWindowTitle(m_controller.online() ? MonitorText::CaptionOnline : MonitorText::CaptionOffline);
    const bool hasSignals = m_controller.prepare();
    // The lists are refilled only when their length differs from the controller's list; a list of
    // the same length is left as it is.
    if (hasSignals && m_channels[0].signal->count() != m_controller.signalList().size())
        fillSignalLists();
    if (!m_controller.loopActive()) {
        // The node lists show the link's current drive (the one "Go!" chose).
        for (int n = 0; n < MonitorController::ChannelCount; ++n)
            m_controller.channel(n).node = 0;
        m_controller.setPiNode(0);
        m_controller.loadMeterSettings();
        m_filling = true;
        m_piSpan->setCurrentIndex(m_controller.piTimeSpan());
        m_filling = false;
        // This clears every chart and starts its time window at now, with the spans just loaded.
        restartAxes();
    }
    fillNodeLists();
    updateControls();
    // Asked once the panel is on the screen.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && m_controller.offerScan() && scanNetwork) {
            scanNetwork();
            fillNodeLists();
            updateControls();
        }
    });
}

void MonitorPanel::fillSignalLists()
{
    m_filling = true;
    for (int n = 0; n < MonitorController::ChannelCount; ++n) {
        QComboBox *box = m_channels[size_t(n)].signal;
        box->clear();
        box->addItems(m_controller.signalList().names());
        box->setCurrentIndex(m_controller.channel(n).choice);
    }
    m_filling = false;
    for (int n = 0; n < MonitorController::ChannelCount; ++n)
        updateChannelLook(n);
}

void MonitorPanel::fillNodeLists()
{
    m_filling = true;
    const bool network = m_controller.networkMode();
    const QList<int> nodes = m_controller.nodeAddresses();
    auto fill = [&](QComboBox *box, int selected) {
        // Signals are blocked so the refill does not reach the node handlers. The return value is
        // the address finally chosen, or 0 when there is no network or no node.
        box->blockSignals(true);
        box->clear();
        if (!network || nodes.isEmpty()) {
            box->addItem(MonitorText::NoNetwork);
        } else {
            for (int a : nodes)
                box->addItem(MonitorController::nodeText(a));
            const int at = int(nodes.indexOf(selected));
            // A selected address not in the list falls back to the first entry. Example: nodes 3
            // and 5 with 7 selected give index 0, so the address is 3.
            box->setCurrentIndex(at >= 0 ? at : 0);
        }
        box->blockSignals(false);
        return network && !nodes.isEmpty() ? MonitorController::addressOfNodeText(box->currentText()) : 0;
    };
    for (int n = 0; n < MonitorController::ChannelCount; ++n) {
        MonitorChannel &c = m_controller.channel(n);
        // The channel's own node is kept when it is above 0. Otherwise the controller's address
        // for that channel is selected.
        c.node = fill(m_channels[size_t(n)].node, c.node > 0 ? c.node : m_controller.channelAddress(n));
    }
    m_controller.setPiNode(
        fill(m_piNode, m_controller.piNode() > 0 ? m_controller.piNode() : m_controller.piAddress()));
    m_filling = false;
}

void MonitorPanel::updateControls()
{
    const bool running = m_controller.loopActive();
    const bool demo = m_controller.demo();
    // The lists are enabled only if the controller allows it and there is at least one signal. The
    // node lists also need network mode.
    const bool lists = m_controller.listsEnabled() && !m_controller.signalList().isEmpty();
    for (Channel &ch : m_channels) {
        ch.signal->setEnabled(lists);
        ch.node->setEnabled(lists && m_controller.networkMode());
    }
    m_piNode->setEnabled(lists && m_controller.networkMode());
    m_start->setEnabled(!running);
    // In demo mode Stop stays enabled even without a running loop, so demo can be stopped.
    m_stop->setEnabled(running || demo);
    m_stopAct->setEnabled(running || demo);
    m_keypadAct->setEnabled(m_controller.keypadItemEnabled() && m_controller.keypadHost());
    const bool networkOnline = m_controller.networkMode() && m_controller.online();
    m_scanAct->setEnabled(networkOnline && !running);
    m_treeAct->setEnabled(networkOnline);
    QString status;
    // Demo is shown before running, and Stopping... appears while a requested stop has not yet
    // ended the loop.
    if (demo)
        status = QStringLiteral("DEMO MODE");
    else if (running)
        status = m_controller.stopRequested() ? QStringLiteral("Stopping...") : QStringLiteral("Running");
    else
        status = m_controller.online() ? QStringLiteral("Stopped (press Start)") : QStringLiteral("OFFLINE");
    m_status->setText(status);
    if (!running)
        m_paused->clear();
}

void MonitorPanel::updateChannelLook(int n)
{
    Channel &ch = m_channels[size_t(n)];
    // Choice 0 counts as no signal, even when the controller reports one for the channel.
    const bool chosen = m_controller.hasSignal(n) && m_controller.channel(n).choice > 0;
    ch.name->setText(m_controller.signalTitle(n));
    ch.name->setStyleSheet(chosen ? QStringLiteral("color: black;") : QStringLiteral("color: grey;"));
    const QString look =
        chosen ? QStringLiteral("background: #fff7a8; color: black; border: 1px solid #b8a800; padding: 2px 6px;")
               : QStringLiteral("background: #f4f4f4; color: grey; border: 1px solid #cccccc; padding: 2px 6px;");
    ch.value->setStyleSheet(look);
    ch.piValue->setStyleSheet(look);
    const QString unit = m_controller.unitText(n);
    ch.angular->setLabel(unit);
    ch.linear->setLabel(unit);
    ch.sliding->setLabel(unit);
    if (!chosen) {
        ch.value->setText(QStringLiteral("-"));
        ch.piValue->setText(QStringLiteral("-"));
    }
    const ConvertedReading &r = m_controller.channel(n).reading;
    // Meters are disabled only for a chosen signal whose reading is invalid while the loop runs. A
    // chosen signal with an invalid reading and a stopped loop stays enabled.
    const bool enabled = chosen ? r.valid || !m_controller.loopActive() : true;
    ch.meters->setEnabled(enabled);
}

void MonitorPanel::clearReading(int n)
{
    Channel &ch = m_channels[size_t(n)];
    const QString unit = m_controller.unitText(n);
    ch.value->setText(QStringLiteral("-"));
    ch.piValue->setText(QStringLiteral("-"));
    for (MeterWidget *m : {static_cast<MeterWidget *>(ch.angular), static_cast<MeterWidget *>(ch.linear),
                           static_cast<MeterWidget *>(ch.sliding)}) {
        m->setUnit(unit);
        // Each gauge falls back to its own minimum and forgets its maximum marker. The digits show
        // "-", and the bar and chart are emptied.
        m->setValue(m->minimum());
        m->resetMaximum();
    }
    ch.digits->setText(QStringLiteral("-"));
    ch.bar->setPercent(0);
    ch.chart->clearPoints();
}

void MonitorPanel::applyMeter(int n)
{
    Channel &ch = m_channels[size_t(n)];
    const MeterSelection &s = m_controller.channel(n).meter;
    // An out-of-range type is clamped to the nearest valid page, as the meter window does.
    ch.meters->setCurrentIndex(qBound(0, s.meterType, MeterSelection::TypeCount - 1));
    ch.digits->setDigitColour(rgb(MonitorColour::led(s.ledColour)));
    ch.chart->setLineColour(0, rgb(MonitorColour::chart(s.chartColour)));
    // The chart's window restarts at now with the span of the selection.
    ch.chart->setTimeWindow(nowSeconds(), MonitorTimeSpan::seconds(s.timeSpan),
                            MonitorText::TimeSpanTitle + MonitorTimeSpan::text(s.timeSpan));
}

void MonitorPanel::restartAxes()
{
    const double now = nowSeconds();
    for (int n = 0; n < MonitorController::ChannelCount; ++n) {
        const MeterSelection &s = m_controller.channel(n).meter;
        m_channels[size_t(n)].chart->clearPoints();
        m_channels[size_t(n)].chart->setTimeWindow(now, MonitorTimeSpan::seconds(s.timeSpan),
                                                   MonitorText::TimeSpanTitle + MonitorTimeSpan::text(s.timeSpan));
    }
    m_piChart->clearPoints();
    const int span = m_controller.piTimeSpan();
    m_piChart->setTimeWindow(now, MonitorTimeSpan::seconds(span),
                             MonitorText::TimeSpanTitle + MonitorTimeSpan::text(span));
}

void MonitorPanel::applyPiSpan(int index)
{
    m_controller.setPiTimeSpan(index);
    // The current left edge of the time axis is kept and only the width changes, so the points
    // already drawn stay in place.
    const double start = m_piChart->xAxis->range().lower;
    m_piChart->setTimeWindow(start, MonitorTimeSpan::seconds(index),
                             MonitorText::TimeSpanTitle + MonitorTimeSpan::text(index));
}

// ------------------------------------------------------------ readings

void MonitorPanel::onReading(int n)
{
    Channel &ch = m_channels[size_t(n)];
    const ConvertedReading &r = m_controller.channel(n).reading;
    // An invalid reading greys out the meters and the value but leaves the last values on them.
    if (!r.valid) {
        ch.meters->setEnabled(false);
        ch.value->setEnabled(false);
        return;
    }
    ch.meters->setEnabled(true);
    ch.value->setEnabled(true);
    const QString unit = m_controller.unitText(n);
    const QString text = r.text + QLatin1Char(' ') + unit;
    ch.value->setText(text);
    ch.piValue->setText(text);
    // The scaling store numbers monitor channels from 1, hence n + 1.
    const MonitorRange range = monitorRange(r, m_scaling.isOn(SignalScaling::User::Monitor, n + 1),
                                            m_scaling.maximum(SignalScaling::User::Monitor, n + 1));
    const QList<ColourBand> bands = bandsFor(range.minimum, range.maximum);
    for (MeterWidget *m : {static_cast<MeterWidget *>(ch.angular), static_cast<MeterWidget *>(ch.linear),
                           static_cast<MeterWidget *>(ch.sliding)}) {
        m->setRange(range.minimum, range.maximum);
        m->setDecimals(qMin(r.decimals, MeterWidget::MaxDecimals));
        m->setUnit(unit);
        m->setLabel(unit);
        m->setColourBands(bands);
    }
    ch.angular->setValue(r.value);
    ch.linear->setValue(r.value);
    // The sliding scale spans twice the maximum: a maximum of 50 gives a span of 100. The floor of
    // 1e-6 keeps a zero maximum from giving a zero span.
    ch.sliding->setSpan(qMax(1e-6, 2 * range.maximum));
    ch.sliding->setValue(r.value);
    ch.digits->setDecimals(qMin(r.decimals, SevenSegmentDisplay::MaxDecimals));
    ch.digits->setValue(r.value);
    // The LED bar is clamped to 0..100 percent, so readings outside the range pin the bar at an
    // end.
    ch.bar->setPercent(qBound(0.0, ledBarPercent(r.value, range.maximum), 100.0));
    ch.chart->setValueRange(range.minimum, range.maximum);
    // The point is stamped with the time it reaches the panel, not with any time carried by the
    // reading.
    ch.chart->addPoint(0, nowSeconds(), r.value);
}

void MonitorPanel::onPiPoint(double time, double feedback, double input, double output)
{
    m_piChart->addPoint(0, time, feedback);
    m_piChart->addPoint(1, time, input);
    m_piChart->addPoint(2, time, output);
    const double values[] = {feedback, input, output};
    // The three labels use the same feedback, input and output order as the chart lines.
    for (int i = 0; i < 3; ++i)
        m_piTexts[size_t(i)]->setText(MonitorController::percentText(values[i]));
}

void MonitorPanel::onPiState()
{
    m_knobs[0]->setValue(m_controller.pGain());
    m_knobs[1]->setValue(m_controller.iTime());
    m_knobs[2]->setValue(m_controller.dTime());
    // The PID caption is shown only while the loop runs with PI on. Otherwise the cursor hint is
    // shown.
    m_piHint->setText(m_controller.loopActive() && m_controller.piOn() ? MonitorText::PidChart
                                                                       : MonitorText::CursorHint);
}

void MonitorPanel::resetMaxima(int n)
{
    for (int i = 0; i < MonitorController::ChannelCount; ++i) {
        // A negative n resets every channel and restores the PI hint. Any other n resets only that
        // channel's gauges.
        if (n >= 0 && i != n)
            continue;
        Channel &ch = m_channels[size_t(i)];
        ch.angular->resetMaximum();
        ch.linear->resetMaximum();
        ch.sliding->resetMaximum();
    }
    if (n < 0)
        m_piHint->setText(MonitorText::CursorHint);
}

// ------------------------------------------------------------ windows of the channel

void MonitorPanel::editMeter(int n)
{
    bool accepted = false;
    const MeterSelection s = MeterSelectionDialog::choose(this, n + 1, m_controller.channel(n).meter, &accepted);
    // Only an accepted choice reaches the controller. The panel changes no meter widget here
    // itself.
    if (accepted)
        m_controller.applyMeterSelection(n, s);
}

void MonitorPanel::editScale(int n)
{
    // After a confirmed scale change, the last valid reading is drawn again so the new range shows
    // at once. An invalid reading waits for the next one.
    if (SignalScalingDialog::edit(m_scaling, SignalScaling::User::Monitor, n + 1, this) &&
        m_controller.channel(n).reading.valid)
        onReading(n);
}

bool MonitorPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release opens the meter window. Returning true keeps the meter from
    // handling that release.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            for (int n = 0; n < MonitorController::ChannelCount; ++n) {
                Channel &ch = m_channels[size_t(n)];
                auto *w = qobject_cast<QWidget *>(watched);
                // Any watched widget inside a channel's stack opens that channel's meter window.
                if (w && ch.meters->isAncestorOf(w)) {
                    editMeter(n);
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Example: 1500x820 gives a 750x410 layout drawn into a 1500x820 image.
QImage MonitorPanel::piChartPicture(const QSize &size)
{
    // Laid out at half the size and drawn at twice the resolution, so that the
    // labels keep a readable size on the page.
    return m_piChart->toPixmap(size.width() / 2, size.height() / 2, 2.0).toImage();
}

// ------------------------------------------------------------ the report

ReportModel MonitorPanel::report()
{
    return MonitorReport::create(m_controller, m_controller.project(), piChartPicture(QSize(1500, 820)));
}

void MonitorPanel::previewReport()
{
    m_reports->preview();
}

void MonitorPanel::printReport()
{
    m_reports->print();
}

void MonitorPanel::exportReport(ReportFormat format)
{
    // Export errors end the export quietly, as for the other reports.
    m_reports->exportAs(format);
}

void MonitorPanel::mailReport()
{
    m_reports->mail(QString(), MonitorReportLayout::title(), QString());
}

// ------------------------------------------------------------ closing

void MonitorPanel::closeEvent(QCloseEvent *event)
{
    // The controller is closed on every close event. reject closes it too, with its own guard.
    m_controller.close();
    QDialog::closeEvent(event);
}

void MonitorPanel::reject()
{
    // m_closing makes a second reject in the same showing return without closing the controller
    // again.
    if (m_closing)
        return;
    m_closing = true;
    m_controller.close();
    QDialog::reject();
}
