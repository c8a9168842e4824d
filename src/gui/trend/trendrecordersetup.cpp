// The recorder window's Setup page: the trigger, the sample rate and the
// display options; and the node lists of network mode.

#include "core/ui.h"
#include "gui/trend/sampleratedialog.h"
#include "gui/trend/trendrecorderwindow.h"
#include "gui/trend/triggerwindow.h"
#include "trend/trendkeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Builds the Setup tab: the trigger summary with its edit button, the sample-rate row, and two
// side-by-side boxes for grid and Y-axis options. Most handlers wired here write straight into
// m_recorder.settings and then refresh the chart. Most of them return early while m_filling is
// set, so loading widgets from stored settings does not write back into them.
QWidget *TrendRecorderWindow::buildSetupPage()
{
    auto *page = new QWidget(this);
    auto *trigger = new QGroupBox(QStringLiteral("Trigger"), page);
    trigger->setObjectName(QStringLiteral("Trigger1"));
    m_triggerPanel = trigger;
    m_triggerSummary = new QLabel(trigger);
    m_triggerSummary->setWordWrap(true);
    auto *triggerButton = new QPushButton(QStringLiteral("Trigger..."), trigger);
    triggerButton->setAutoDefault(false);
    connect(triggerButton, &QPushButton::clicked, this, &TrendRecorderWindow::editTrigger);
    auto *tl = new QHBoxLayout(trigger);
    tl->addWidget(m_triggerSummary, 1);
    tl->addWidget(triggerButton);

    auto *recording = new QGroupBox(QStringLiteral("Recording"), page);
    m_sampleBox = new QComboBox(recording);
    m_sampleBox->setObjectName(QStringLiteral("SampleBox"));
    m_sampleBox->addItems(TrendSampleRate::items());
    m_custRate = new QPushButton(QStringLiteral("Set Custom Rate"), recording);
    m_custRate->setObjectName(QStringLiteral("CustRate"));
    m_custRate->setAutoDefault(false);
    // Starts disabled. Only the sample-box handler below enables it, when the custom item is
    // chosen and no recording runs.
    m_custRate->setEnabled(false);
    auto *rl = new QHBoxLayout(recording);
    rl->addWidget(new QLabel(QStringLiteral("Sample rate (1 out of n cycles is stored):"), recording));
    rl->addWidget(m_sampleBox);
    rl->addWidget(m_custRate);
    rl->addStretch();
    // This handler has no m_filling check. Any index change, whether from code or the user,
    // reaches selectSampleItem and re-evaluates the custom-rate button.
    connect(m_sampleBox, &QComboBox::currentIndexChanged, this, [this](int item) {
        m_recorder.selectSampleItem(item);
        m_custRate->setEnabled(item == TrendSampleRate::CustomItem && !m_recorder.running());
    });
    connect(m_custRate, &QPushButton::clicked, this, &TrendRecorderWindow::editCustomRate);

    auto check = [](const QString &text, const char *name, QWidget *parent) {
        auto *b = new QCheckBox(text, parent);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto *gridOther = new QGroupBox(QStringLiteral("Grid / Other"), page);
    m_grid = new QComboBox(gridOther);
    m_grid->setObjectName(QStringLiteral("GridSelect"));
    m_grid->addItems(TrendSettings::gridItems());
    m_legendBox = check(QStringLiteral("Show legend"), "Showlegend1", gridOther);
    m_ampmBox = check(QStringLiteral("12 Hr am/pm X-axis"), "AMPM", gridOther);
    auto *colours = new QPushButton(QStringLiteral("Change signal colors"), gridOther);
    colours->setObjectName(QStringLiteral("SetSignalColors"));
    colours->setAutoDefault(false);
    auto *gl = new QGridLayout(gridOther);
    gl->addWidget(new QLabel(QStringLiteral("Grid:"), gridOther), 0, 0);
    gl->addWidget(m_grid, 0, 1);
    gl->addWidget(m_legendBox, 1, 0, 1, 2);
    gl->addWidget(m_ampmBox, 2, 0, 1, 2);
    gl->addWidget(colours, 3, 0, 1, 2);
    gl->setColumnStretch(2, 1);

    auto *axis = new QGroupBox(QStringLiteral("Axis / Scaling"), page);
    m_yRange = new QComboBox(axis);
    m_yRange->setObjectName(QStringLiteral("YAXISRANGING"));
    m_yRange->addItems(TrendSettings::yRangeItems());
    m_autoBox = check(QStringLiteral("Automatic Scaling"), "AutoScaleCheckBox", axis);
    m_maxBox = check(QStringLiteral("Maximum Adjust Enabled"), "MaxScaleAdjust", axis);
    m_minBox = check(QStringLiteral("Minimum Adjust Enabled"), "MinScaleAdjust", axis);
    m_realBox = check(QStringLiteral("Display Actual Values on Y-Axis"), "RealVal", axis);
    auto *al = new QGridLayout(axis);
    al->addWidget(new QLabel(QStringLiteral("Y-axis range:"), axis), 0, 0);
    al->addWidget(m_yRange, 0, 1);
    al->addWidget(m_autoBox, 1, 0, 1, 2);
    al->addWidget(m_maxBox, 2, 0, 1, 2);
    al->addWidget(m_minBox, 3, 0, 1, 2);
    al->addWidget(m_realBox, 4, 0, 1, 2);
    al->setColumnStretch(2, 1);

    // m_filling suppresses writes while the widgets are being filled. The item < 0 check skips the
    // index -1 a QComboBox reports while it is empty.
    connect(m_grid, &QComboBox::currentIndexChanged, this, [this](int item) {
        if (m_filling || item < 0)
            return;
        m_recorder.settings.grid = item;
        m_chart->applyGrid();
    });
    connect(m_legendBox, &QCheckBox::toggled, this, [this](bool on) {
        // The legend and am/pm boxes also wait for m_settingsLoaded. Toggles made before the
        // settings are loaded therefore change neither the chart nor the settings.
        if (!m_filling && m_settingsLoaded)
            setLegendShown(on);
    });
    connect(m_ampmBox, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling || !m_settingsLoaded)
            return;
        m_recorder.settings.ampm = on;
        m_chart->applyAxisFormat();
    });
    connect(m_yRange, &QComboBox::currentIndexChanged, this, [this](int item) {
        if (m_filling || !m_settingsLoaded || item < 0)
            return;
        m_recorder.settings.yScale = item;
        m_chart->fitYAxis();
        // A queued replot lets several changes in one event-loop pass share a single redraw.
        m_chart->replot(QCustomPlot::rpQueuedReplot);
    });
    // The three scaling boxes share one handler that copies all three check states at once. After
    // any toggle, settings.autoY, maxY and minY match the boxes together.
    for (QCheckBox *b : {m_autoBox, m_maxBox, m_minBox}) {
        connect(b, &QCheckBox::toggled, this, [this] {
            if (m_filling)
                return;
            m_recorder.settings.autoY = m_autoBox->isChecked();
            m_recorder.settings.maxY = m_maxBox->isChecked();
            m_recorder.settings.minY = m_minBox->isChecked();
            m_chart->fitYAxis();
            m_chart->replot(QCustomPlot::rpQueuedReplot);
        });
    }
    connect(m_realBox, &QCheckBox::toggled, this, &TrendRecorderWindow::onRealValuesToggled);
    connect(colours, &QPushButton::clicked, this, &TrendRecorderWindow::editSignalColors);

    auto *options = new QHBoxLayout;
    options->addWidget(gridOther);
    options->addWidget(axis);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(trigger);
    layout->addWidget(recording);
    layout->addLayout(options);
    layout->addStretch();
    return page;
}

void TrendRecorderWindow::updateTriggerSummary()
{
    m_triggerSummary->setText(m_recorder.trigger.summary());
}

void TrendRecorderWindow::editTrigger()
{
    // The trigger cannot be edited while recording runs. The dialog is loaded with the current
    // trigger, and its result replaces that trigger only on Accept. The summary is refreshed
    // either way.
    if (m_recorder.running())
        return;
    m_triggerWindow->setTrigger(m_recorder.trigger);
    if (m_triggerWindow->exec() == QDialog::Accepted)
        m_recorder.trigger = m_triggerWindow->trigger();
    updateTriggerSummary();
}

void TrendRecorderWindow::editCustomRate()
{
    // Unlike the trigger dialog, the value is applied whatever exec returns, so closing this
    // dialog still stores its current value.
    m_sampleRateDialog->setValue(m_recorder.customRate);
    m_sampleRateDialog->exec();
    m_recorder.setCustomRate(m_sampleRateDialog->value());
}

// The scan and tree actions are enabled only in network mode while online, and only if their
// callback is set. When the network has not been scanned yet and ask is true, the user is asked
// first, and a Yes runs the scan before the check below. After any successful scan, the lists are
// filled from its results.
void TrendRecorderWindow::fillNodeLists(bool ask)
{
    const bool network = m_recorder.networkMode() && m_recorder.online();
    m_scanAction->setEnabled(network && bool(scanNetwork));
    m_treeAction->setEnabled(network && bool(viewNetwork));
    if (network && !m_recorder.networkScanned() && ask && scanNetwork &&
        m_recorder.ui().ask(MessageId::TrendScanQuestion, Ui::Confirmation, TrendText::ScanQuestion,
                            Ui::Yes | Ui::No) == Ui::Yes)
        scanNetwork();
    if (network && m_recorder.networkScanned()) {
        fillNodeEntries();
        return;
    }
    // Outside network mode each list holds "No Network".
    m_filling = true;
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n) {
        QComboBox *box = m_rows[size_t(n)].node;
        box->clear();
        box->addItem(TrendText::NoNetwork, 0);
        box->setCurrentIndex(0);
        box->setEnabled(false);
        m_recorder.channel(n).node = 0;
    }
    m_filling = false;
}

void TrendRecorderWindow::fillNodeEntries()
{
    // Every drive the scan found, in address order; the active drive selected.
    const QList<int> nodes = m_recorder.nodeAddresses();
    const int active = m_recorder.activeAddress();
    m_filling = true;
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n) {
        QComboBox *box = m_rows[size_t(n)].node;
        box->clear();
        for (int a : nodes)
            box->addItem(TrendRecorder::nodeText(a), a);
        const int at = box->findData(active);
        box->setCurrentIndex(at >= 0 ? at : 0);
        m_recorder.channel(n).node = box->currentData().toInt();
        box->setEnabled(true);
    }
    m_filling = false;
}

void TrendRecorderWindow::scanNetworkCommand()
{
    // A manual scan does nothing without a scan callback or while the recorder loop is active.
    if (!scanNetwork || m_recorder.loopActive())
        return;
    // The clock stops and the node boxes are disabled for the length of the scan. Afterwards the
    // boxes are re-enabled whether or not the scan succeeded, and the clock restarts at the
    // playback interval.
    m_clock->stop();
    for (Row &r : m_rows)
        r.node->setEnabled(false);
    scanNetwork();
    if (m_recorder.networkScanned())
        fillNodeEntries();
    for (Row &r : m_rows)
        r.node->setEnabled(true);
    m_clock->start(m_playback.interval());
}
