// The recorder window's chart: its look from the settings, the chart modes,
// the measurement cursor, zoom and pan of the time axis, and playback.

#include "core/ui.h"
#include "gui/trend/signalcolorsdialog.h"
#include "gui/trend/trendrecorderwindow.h"
#include "params/parameterdefinition.h"
#include "trend/trendkeys.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTimer>

#include <qcustomplot.h>

#include <cmath>

namespace {

constexpr double SecondsPerDay = 86400.0;
// Visible points up to which the lines are drawn antialiased.
constexpr qsizetype SmoothPointLimit = 20000;

Qt::PenStyle gridPenStyle(int item)
{
    switch (item) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

QString swatchStyle(const QColor &c)
{
    return QStringLiteral("background:%1; border:1px solid black;").arg(c.name());
}

// Date-time labels about six to a window: the long labels need the room.
class SpanTicker : public QCPAxisTickerDateTime {
protected:
    double getTickStep(const QCPRange &range) override
    {
        static constexpr double steps[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5,  1,    2,    5,     10,    15,    30,
                                           60,   120,  300,  600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400};
        const double wanted = range.size() / 6;
        for (double s : steps)
            if (s >= wanted)
                return s;
        return wanted;
    }
};

} // namespace

// ------------------------------------------------------------ building

void TrendRecorderWindow::setUpChart()
{
    QCustomPlot *c = m_chart;
    auto ticker = QSharedPointer<QCPAxisTickerDateTime>(new SpanTicker);
    ticker->setDateTimeFormat(m_recorder.settings.axisTimeFormat());
    ticker->setTickCount(6);
    c->xAxis->setTicker(ticker);
    c->xAxis->setLabel(QStringLiteral("Time"));
    c->yAxis->setLabel(QStringLiteral("%"));
    c->yAxis->setRange(0, TrendSettings::YMaximum);
    c->yAxis->ticker()->setTickCount(7);
    c->yAxis->setNumberFormat(QStringLiteral("f"));
    c->yAxis->setNumberPrecision(2);
    c->setBackground(Qt::white);
    // Wide lines over long recordings: the fast polyline keeps each draw short.
    c->setPlottingHint(QCP::phFastPolylines, true);
    c->setNoAntialiasingOnDrag(true);
    // Smooth lines while the window holds few points; a window over a long
    // recording is drawn without antialiasing, which is several times faster.
    connect(c, &QCustomPlot::beforeReplot, this, [this] {
        const QCPRange x = m_chart->xAxis->range();
        qsizetype visible = 0;
        for (int n = 0; n < m_chart->graphCount(); ++n) {
            QCPGraph *g = m_chart->graph(n);
            if (!g->visible() || g->dataCount() == 0)
                continue;
            const auto points = g->data();
            visible += points->findEnd(x.upper) - points->findBegin(x.lower);
        }
        m_chart->setNotAntialiasedElements(visible > SmoothPointLimit ? QCP::aePlottables : QCP::aeNone);
    });
    c->setCursor(Qt::PointingHandCursor);
    c->legend->setVisible(false);
    c->legend->setMaximumSize(150, QWIDGETSIZE_MAX);
    c->legend->setFont(QFont(font().family(), 8));
    c->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n) {
        QCPGraph *g = c->addGraph();
        g->setName(QStringLiteral("-"));
        g->setAdaptiveSampling(true);
        g->removeFromLegend();
    }
    // The time axis zooms with the wheel and moves by dragging in scroll mode;
    // the zoom box zooms both axes.
    c->setInteractions(QCP::iRangeZoom);
    c->axisRect()->setRangeZoom(Qt::Horizontal);
    c->axisRect()->setRangeDrag(Qt::Horizontal);
    c->axisRect()->setRangeZoomAxes(c->xAxis, c->yAxis);
    c->axisRect()->setRangeDragAxes(c->xAxis, c->yAxis);

    m_cursorLine = new QCPItemStraightLine(c);
    m_cursorLine->setObjectName(QStringLiteral("Cursor"));
    m_cursorLine->setPen(QPen(m_cursorColour, 1));
    m_cursorLine->setVisible(false);
    m_cursorTracer = new QCPItemTracer(c);
    m_cursorTracer->setStyle(QCPItemTracer::tsCircle);
    m_cursorTracer->setSize(9);
    m_cursorTracer->setPen(QPen(m_cursorColour, 1.5));
    m_cursorTracer->setInterpolating(false);
    m_cursorTracer->setVisible(false);

    connect(c, &QCustomPlot::mousePress, this, &TrendRecorderWindow::chartMousePress);
    connect(c, &QCustomPlot::mouseMove, this, &TrendRecorderWindow::chartMouseMove);
}

QWidget *TrendRecorderWindow::buildChartBar(QWidget *page)
{
    auto *bar = new QWidget(page);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    m_modeButtons = new QButtonGroup(this);
    const struct {
        const char *text, *name;
        ChartMode mode;
        const char *tip;
    } modes[] = {
        {"Normal", "NormalModeOn1", ChartMode::Plot, "Click here to activate cursor, right button to hide cursor"},
        {"Cursor", "CursorModeOn1", ChartMode::Cursor, "CURSOR MODE: Click right mouse button to hide cursor"},
        {"Scroll", "ScrollModeOn1", ChartMode::Scroll, "Hold left mouse button down to scroll"},
        {"Zoom", "ZoomModeOn1", ChartMode::Zoom, "Hold right mouse button down to draw zoom box"},
    };
    for (const auto &m : modes) {
        auto *b = new QPushButton(QLatin1String(m.text), bar);
        b->setObjectName(QLatin1String(m.name));
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setToolTip(QLatin1String(m.tip));
        m_modeButtons->addButton(b, int(m.mode));
        h->addWidget(b);
    }
    m_modeButtons->button(int(ChartMode::Plot))->setChecked(true);
    connect(m_modeButtons, &QButtonGroup::idClicked, this, [this](int id) { setChartMode(ChartMode(id)); });
    h->addSpacing(10);
    h->addWidget(new QLabel(QStringLiteral("Cursor signal:"), bar));
    m_timeSelect = new QComboBox(bar);
    m_timeSelect->setObjectName(QStringLiteral("TimeSelect"));
    m_timeSelect->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                            QStringLiteral("5"), QStringLiteral("6")});
    connect(m_timeSelect, &QComboBox::currentIndexChanged, this, [this](int n) {
        if (n >= 0)
            setCursorChannel(n);
    });
    h->addWidget(m_timeSelect);
    m_cursorSwatch = new QLabel(bar);
    m_cursorSwatch->setObjectName(QStringLiteral("CSRCLR"));
    m_cursorSwatch->setFixedSize(18, 18);
    m_cursorSwatch->setToolTip(QStringLiteral("Cursor color"));
    m_cursorSwatch->setStyleSheet(swatchStyle(m_cursorColour));
    m_cursorSwatch->setCursor(Qt::PointingHandCursor);
    m_cursorSwatch->installEventFilter(this);
    h->addWidget(m_cursorSwatch);
    h->addSpacing(10);
    m_resetView = new QPushButton(QStringLiteral("Reset view"), bar);
    m_resetView->setObjectName(QStringLiteral("ResetView"));
    m_resetView->setToolTip(QStringLiteral("Back to the whole time window"));
    m_resetView->setAutoDefault(false);
    connect(m_resetView, &QPushButton::clicked, this, &TrendRecorderWindow::resetView);
    h->addWidget(m_resetView);
    h->addStretch();
    m_hintLabel = new QLabel(bar);
    m_hintLabel->setObjectName(QStringLiteral("ModeHint"));
    m_hintLabel->setStyleSheet(QStringLiteral("color:#2f4a6d;"));
    h->addWidget(m_hintLabel);
    m_timeDisplay = new QLabel(QStringLiteral("-"), bar);
    m_timeDisplay->setObjectName(QStringLiteral("Timedisplay"));
    m_dateDisplay = new QLabel(bar);
    m_dateDisplay->setObjectName(QStringLiteral("Datedisplay"));
    h->addSpacing(10);
    h->addWidget(m_dateDisplay);
    h->addWidget(m_timeDisplay);
    return bar;
}

QWidget *TrendRecorderWindow::buildPlaybackBar(QWidget *page)
{
    auto *bar = new QWidget(page);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(QStringLiteral("Playback:"), bar));
    const struct {
        const char *text, *name, *tip;
    } buttons[] = {
        {"<<", "FASTREVERSE", "Back 1 s"},     {"<", "REVNORMAL", "Back 0.1 s"},
        {">", "FWDNORMAL", "Forward 0.1 s"},   {">>", "FASTFORWARD", "Forward 1 s"},
        {"Home", "HOME", "Back to the start"}, {"Auto", "AUTOMATIC", "Automatic playback"},
    };
    for (size_t i = 0; i < m_playButtons.size(); ++i) {
        auto *b = new QPushButton(QLatin1String(buttons[i].text), bar);
        b->setObjectName(QLatin1String(buttons[i].name));
        b->setToolTip(QLatin1String(buttons[i].tip));
        b->setAutoDefault(false);
        b->setFixedWidth(48);
        m_playButtons[i] = b;
        h->addWidget(b);
    }
    connect(m_playButtons[0], &QPushButton::clicked, this, [this] { playbackCommand(&TrendPlayback::fastReverse); });
    connect(m_playButtons[1], &QPushButton::clicked, this, [this] { playbackCommand(&TrendPlayback::reverse); });
    connect(m_playButtons[2], &QPushButton::clicked, this, [this] { playbackCommand(&TrendPlayback::forward); });
    connect(m_playButtons[3], &QPushButton::clicked, this, [this] { playbackCommand(&TrendPlayback::fastForward); });
    connect(m_playButtons[4], &QPushButton::clicked, this, [this] {
        if (m_playback.automatic())
            toggleAutomatic();
        else
            playbackCommand(&TrendPlayback::home);
    });
    connect(m_playButtons[5], &QPushButton::clicked, this, &TrendRecorderWindow::toggleAutomatic);

    m_playbackBar = new QSlider(Qt::Horizontal, bar);
    m_playbackBar->setObjectName(QStringLiteral("PLAYBACKBAR"));
    m_playbackBar->setRange(0, 0);
    m_playbackBar->setToolTip(QStringLiteral("Position in the recording"));
    connect(m_playbackBar, &QSlider::valueChanged, this, [this](int p) {
        if (m_filling || !m_playback.loaded())
            return;
        m_playback.setPosition(p);
        m_positionLabel->setText(QString::number(p));
        showPlaybackWindow();
    });
    h->addWidget(m_playbackBar, 1);
    m_positionLabel = new QLabel(QStringLiteral("0"), bar);
    m_positionLabel->setObjectName(QStringLiteral("PlaybackPosition"));
    m_positionLabel->setMinimumWidth(50);
    h->addWidget(m_positionLabel);
    h->addWidget(new QLabel(QStringLiteral("Speed:"), bar));
    m_speedBar = new QSlider(Qt::Horizontal, bar);
    m_speedBar->setObjectName(QStringLiteral("Speedbar"));
    m_speedBar->setRange(TrendPlayback::MinimumSpeed, TrendPlayback::MaximumSpeed);
    m_speedBar->setValue(TrendPlayback::DefaultSpeed);
    m_speedBar->setToolTip(QStringLiteral("Playback Speed"));
    m_speedBar->setFixedWidth(110);
    connect(m_speedBar, &QSlider::valueChanged, this, [this](int speed) {
        m_playback.setSpeed(speed);
        m_clock->setInterval(m_playback.interval());
    });
    h->addWidget(m_speedBar);
    return bar;
}

// ------------------------------------------------------------ settings

QCheckBox *TrendRecorderWindow::optionBox(const char *name) const
{
    return findChild<QCheckBox *>(QLatin1String(name));
}

void TrendRecorderWindow::applySettings()
{
    const TrendSettings &s = m_recorder.settings;
    m_filling = true;
    m_legendBox->setChecked(s.legend);
    m_legendAction->setChecked(s.legend);
    m_ampmBox->setChecked(s.ampm);
    m_grid->setCurrentIndex(s.grid);
    m_yRange->setCurrentIndex(s.yScale);
    m_autoBox->setChecked(s.autoY);
    m_maxBox->setChecked(s.maxY);
    m_minBox->setChecked(s.minY);
    m_realBox->setChecked(s.realValues);
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n)
        m_rows[size_t(n)].width->setCurrentIndex(s.lineWidth[size_t(n)]);
    m_filling = false;
    m_chart->legend->setVisible(s.legend);
    applyGrid();
    applyAxisFormat();
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n)
        applyChannelLook(n);
    refreshSwatches();
    m_chart->yAxis->setLabel(s.realValues ? QStringLiteral("Actual Values") : QStringLiteral("%"));
    fitYAxis();
    // The signal scaling window's stored maxima; the fixed scale itself starts off.
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n)
        m_recorder.setFixedScale(n, TrendSettings::fixedMaximum(m_store, n), m_recorder.fixedScaleOn(n));
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::storeSettings()
{
    m_recorder.settings.store(m_store);
}

void TrendRecorderWindow::applyChannelLook(int n)
{
    QCPGraph *g = m_chart->graph(n);
    const TrendChannel &c = m_recorder.channel(n);
    g->setPen(QPen(m_recorder.settings.channelColour(n),
                   TrendSettings::linePixels(m_recorder.settings.lineWidth[size_t(n)])));
    g->setVisible(c.hasSignal && c.on);
    if (c.hasSignal)
        g->addToLegend();
    else
        g->removeFromLegend();
}

void TrendRecorderWindow::applyGrid()
{
    const int item = m_recorder.settings.grid;
    const bool shown = item != TrendSettings::GridNone;
    for (QCPAxis *a : {m_chart->xAxis, m_chart->yAxis}) {
        a->grid()->setVisible(shown);
        a->grid()->setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 0, gridPenStyle(item)));
    }
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::applyAxisFormat()
{
    auto ticker = m_chart->xAxis->ticker().dynamicCast<QCPAxisTickerDateTime>();
    if (ticker)
        ticker->setDateTimeFormat(m_recorder.settings.axisTimeFormat());
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::fitYAxis()
{
    const TrendSettings &s = m_recorder.settings;
    QCPRange y = s.realValues ? m_chart->yAxis->range() : QCPRange(s.yMinimum(), TrendSettings::YMaximum);
    bool any = false;
    QCPRange seen;
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n) {
        QCPGraph *g = m_chart->graph(n);
        if (!g->visible() || g->dataCount() == 0)
            continue;
        bool found = false;
        const QCPRange r = g->getValueRange(found);
        if (!found)
            continue;
        seen = any ? QCPRange(qMin(seen.lower, r.lower), qMax(seen.upper, r.upper)) : r;
        any = true;
    }
    if (any && s.autoY) {
        const double pad = qMax(0.05 * (seen.upper - seen.lower), 0.05 * qMax(qAbs(seen.upper), 1.0));
        if (s.realValues) {
            // Real values: the axis follows the data where it may adjust.
            if (s.maxY)
                y.upper = seen.upper + pad;
            if (s.minY)
                y.lower = seen.lower - pad;
        } else {
            if (s.maxY && seen.upper > y.upper)
                y.upper = seen.upper + pad;
            if (s.minY && seen.lower < y.lower)
                y.lower = seen.lower - pad;
        }
    }
    if (y.upper <= y.lower)
        y.upper = y.lower + 1;
    m_chart->yAxis->setRange(y);
}

void TrendRecorderWindow::refreshGraphs()
{
    const QVector<TrendSample> &points = m_recorder.points();
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n) {
        QVector<double> keys, values;
        keys.reserve(points.size());
        values.reserve(points.size());
        for (const TrendSample &s : points) {
            const double v = s.values[size_t(n)];
            if (std::isnan(v))
                continue;
            keys.append(s.time);
            values.append(m_recorder.chartValue(n, v));
        }
        m_chart->graph(n)->setData(keys, values, true);
        applyChannelLook(n);
    }
    TrendSettings &s = m_recorder.settings;
    if (s.realValues && !s.autoY && m_recorder.playbackLoaded()) {
        // A recording in real values that does not fit the axis turns automatic scaling on.
        for (int n = 0; n < TrendRecorder::ChannelCount; ++n) {
            bool found = false;
            const QCPRange r = m_chart->graph(n)->getValueRange(found);
            if (found && r.upper > m_chart->yAxis->range().upper) {
                s.autoY = s.maxY = s.minY = true;
                m_filling = true;
                m_autoBox->setChecked(true);
                m_maxBox->setChecked(true);
                m_minBox->setChecked(true);
                m_filling = false;
                break;
            }
        }
    }
    fitYAxis();
    m_dirty = true;
}

void TrendRecorderWindow::refreshSwatches()
{
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n)
        m_rows[size_t(n)].swatch->setStyleSheet(swatchStyle(m_recorder.settings.channelColour(n)));
}

void TrendRecorderWindow::onRealValuesToggled(bool on)
{
    if (m_filling || !m_settingsLoaded)
        return;
    const Ui::Button b =
        m_recorder.ui().ask(MessageId::TrendSwitchReadout, Ui::Warning, TrendText::SwitchReadout, Ui::Yes | Ui::No);
    if (b != Ui::Yes) {
        m_filling = true;
        m_realBox->setChecked(!on);
        m_filling = false;
        return;
    }
    m_recorder.settings.realValues = on;
    clearCommand();
}

void TrendRecorderWindow::setLegendShown(bool on)
{
    m_recorder.settings.legend = on;
    m_filling = true;
    m_legendBox->setChecked(on);
    m_legendAction->setChecked(on);
    m_filling = false;
    m_chart->legend->setVisible(on);
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::setChannelColour(int n, const QColor &colour)
{
    if (n < 0 || n >= TrendRecorder::ChannelCount || !colour.isValid())
        return;
    const unsigned number = TrendSettings::colourNumber(colour);
    m_recorder.settings.colours[size_t(n)] = number;
    TrendSettings::storeColour(m_store, n, number);
    applyChannelLook(n);
    refreshSwatches();
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::editSignalColors()
{
    std::array<QColor, SignalColorsDialog::ChannelCount> colours;
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n)
        colours[size_t(n)] = m_recorder.settings.channelColour(n);
    m_colorsDialog->setColours(colours);
    m_colorsDialog->exec();
}

void TrendRecorderWindow::setFixedScale(int n, double maximum, bool on)
{
    m_recorder.setFixedScale(n, maximum, on);
}

void TrendRecorderWindow::onScaleChannelClicked(int channel)
{
    emit scaleChannelRequested(channel);
}

// ------------------------------------------------------------ chart modes and cursor

QString TrendRecorderWindow::chartHint() const
{
    switch (m_mode) {
    case ChartMode::Plot: return TrendText::HintDraw;
    case ChartMode::Cursor: return TrendText::HintCursor;
    case ChartMode::Scroll: return TrendText::HintScroll;
    case ChartMode::Zoom: return TrendText::HintZoom;
    }
    return {};
}

void TrendRecorderWindow::setChartMode(ChartMode mode)
{
    if (m_recorder.demoRunning())
        return;
    m_mode = mode;
    if (QAbstractButton *b = m_modeButtons->button(int(mode)))
        b->setChecked(true);
    QCP::Interactions i = QCP::iRangeZoom;
    if (mode == ChartMode::Scroll)
        i |= QCP::iRangeDrag;
    m_chart->setInteractions(i);
    m_chart->setSelectionRectMode(mode == ChartMode::Zoom ? QCP::srmZoom : QCP::srmNone);
    const bool cursor = mode == ChartMode::Cursor;
    m_cursorLine->setVisible(cursor && m_cursorPoint >= 0);
    m_cursorTracer->setVisible(cursor && m_cursorPoint >= 0);
    if (!cursor) {
        // Without the cursor the labels show the live values again.
        for (int n = 0; n < TrendRecorder::ChannelCount; ++n)
            if (m_recorder.channel(n).hasSignal && !m_recorder.playbackLoaded())
                m_rows[size_t(n)].value->setText(m_recorder.valueLabel(n));
    } else if (m_cursorPoint < 0 && !m_recorder.points().isEmpty()) {
        placeCursor(m_chart->xAxis->range().center());
    }
    m_hintLabel->setText(chartHint());
    m_chart->setToolTip(chartHint());
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::setCursorChannel(int n)
{
    m_cursorChannel = qBound(0, n, TrendRecorder::ChannelCount - 1);
    if (m_timeSelect->currentIndex() != m_cursorChannel)
        m_timeSelect->setCurrentIndex(m_cursorChannel);
    m_cursorTracer->setGraph(m_chart->graph(m_cursorChannel));
    if (m_cursorPoint >= 0)
        m_cursorTracer->setGraphKey(m_cursorTime);
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::placeCursor(double time)
{
    const QVector<TrendSample> &points = m_recorder.points();
    const int at = TrendPlot::pointAt(points, time);
    if (at < 0)
        return;
    m_cursorPoint = at;
    m_cursorTime = points[at].time;
    m_cursorLine->point1->setCoords(m_cursorTime, 0);
    m_cursorLine->point2->setCoords(m_cursorTime, 1);
    m_cursorTracer->setGraph(m_chart->graph(m_cursorChannel));
    m_cursorTracer->setGraphKey(m_cursorTime);
    const bool shown = m_mode == ChartMode::Cursor;
    m_cursorLine->setVisible(shown);
    m_cursorTracer->setVisible(shown && m_chart->graph(m_cursorChannel)->visible());
    updateReadout();
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::updateReadout()
{
    if (m_cursorPoint < 0)
        return;
    QStringList previous;
    for (const Row &r : m_rows)
        previous << r.value->text();
    const QStringList labels = TrendPlot::cursorReadout(m_recorder.points(), m_cursorPoint, m_recorder.plotChannels(),
                                                        m_recorder.settings.realValues, previous);
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n)
        m_rows[size_t(n)].value->setText(labels.value(n));
}

void TrendRecorderWindow::chartMousePress(QMouseEvent *event)
{
    if (m_recorder.loopActive())
        return;
    if (event->button() == Qt::MiddleButton) {
        m_chart->setProperty("panFrom", event->position().x());
        return;
    }
    if (m_mode == ChartMode::Zoom || m_mode == ChartMode::Scroll)
        return;
    if (event->button() == Qt::RightButton) {
        setChartMode(ChartMode::Plot);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        if (m_mode != ChartMode::Cursor)
            setChartMode(ChartMode::Cursor);
        placeCursor(m_chart->xAxis->pixelToCoord(event->position().x()));
    }
}

void TrendRecorderWindow::chartMouseMove(QMouseEvent *event)
{
    if (m_recorder.loopActive())
        return;
    if (event->buttons() & Qt::MiddleButton) {
        // Dragging with the middle button moves the time axis in every mode.
        const double from = m_chart->property("panFrom").toDouble();
        const double x = event->position().x();
        panTime(m_chart->xAxis->pixelToCoord(from) - m_chart->xAxis->pixelToCoord(x));
        m_chart->setProperty("panFrom", x);
        return;
    }
    if (m_mode == ChartMode::Cursor && (event->buttons() & Qt::LeftButton))
        placeCursor(m_chart->xAxis->pixelToCoord(event->position().x()));
}

void TrendRecorderWindow::zoomTime(double factor, double time)
{
    if (factor <= 0)
        return;
    m_chart->xAxis->scaleRange(factor, time);
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::panTime(double seconds)
{
    m_chart->xAxis->moveRange(seconds);
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::rememberWindow(double start)
{
    m_rememberedStart = start;
    m_rememberedSet = true;
}

void TrendRecorderWindow::resetView()
{
    const double span = m_recorder.timeBase.span() * SecondsPerDay;
    if (m_playback.loaded())
        m_chart->xAxis->setRange(m_playback.left(), m_playback.right());
    else if (m_rememberedSet)
        m_chart->xAxis->setRange(m_rememberedStart, m_rememberedStart + span);
    fitYAxis();
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::clearCommand()
{
    const TrendSettings &s = m_recorder.settings;
    m_chart->yAxis->setLabel(s.realValues ? QStringLiteral("Actual Values") : QStringLiteral("%"));
    if (!s.realValues)
        m_chart->yAxis->setRange(s.yMinimum(), TrendSettings::YMaximum);
    if (m_playback.automatic())
        toggleAutomatic();
    m_recorder.clearChart();
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n)
        m_rows[size_t(n)].value->setText(QString::number(n + 1) + QStringLiteral(": "));
    m_cursorLine->setVisible(false);
    m_cursorTracer->setVisible(false);
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::copyToClipboard()
{
    QGuiApplication::clipboard()->setPixmap(m_chart->toPixmap());
}

// ------------------------------------------------------------ playback

QPushButton *TrendRecorderWindow::playbackButton(const char *name) const
{
    for (QPushButton *b : m_playButtons)
        if (b->objectName() == QLatin1String(name))
            return b;
    return nullptr;
}

void TrendRecorderWindow::showPlaybackWindow()
{
    m_chart->xAxis->setRange(m_playback.left(), m_playback.right());
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::playbackCommand(void (TrendPlayback::*step)())
{
    if (!m_playback.loaded() || m_recorder.loopActive())
        return;
    (m_playback.*step)();
    showPlaybackWindow();
}

void TrendRecorderWindow::toggleAutomatic()
{
    m_playback.toggleAutomatic();
    m_clock->setInterval(m_playback.interval());
    updatePlaybackControls();
}

void TrendRecorderWindow::updatePlaybackControls()
{
    const bool running = m_recorder.running() || m_recorder.loopActive();
    const bool loaded = m_playback.loaded() && !running;
    const bool automatic = m_playback.automatic();
    if (m_playback.loaded() && (m_playbackBar->maximum() != m_playback.lineCount() || m_playbackBar->minimum() != 1)) {
        m_filling = true;
        m_playbackBar->setRange(1, qMax(1, m_playback.lineCount()));
        m_playbackBar->setValue(1);
        m_filling = false;
        m_positionLabel->setText(QString::number(m_playback.lineCount()));
    } else if (!m_playback.loaded() && m_playbackBar->maximum() != 0) {
        m_filling = true;
        m_playbackBar->setRange(0, 0);
        m_filling = false;
        m_positionLabel->setText(QStringLiteral("0"));
    }
    m_playbackBar->setEnabled(loaded && !automatic);
    m_speedBar->setEnabled(loaded);
    for (QPushButton *b : m_playButtons)
        b->setEnabled(loaded && !automatic);
    m_playButtons[4]->setEnabled(loaded); // HOME ends automatic playback
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n) {
        const bool has = m_recorder.channel(n).hasSignal;
        m_rows[size_t(n)].value->setEnabled(has && !automatic);
        m_rows[size_t(n)].on->setEnabled(has && !automatic && !running);
    }
}

void TrendRecorderWindow::clockTick()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_timeDisplay->setText(now.toString(m_recorder.settings.clockFormat()));
    m_dateDisplay->setText(now.toString(QStringLiteral("MM/dd/yyyy")));
    if (!m_recorder.loopActive()) {
        m_hintLabel->setText(chartHint());
        m_chart->setToolTip(chartHint());
    }
    if (!m_playback.automatic())
        return;
    bool signalsOn = false;
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n) {
        const TrendChannel &c = m_recorder.channel(n);
        signalsOn = signalsOn || (c.choice > 0 && c.on);
    }
    switch (m_playback.tick(signalsOn)) {
    case TrendPlayback::Tick::Moved: showPlaybackWindow(); break;
    case TrendPlayback::Tick::Ended: // automatic playback ended at the recording's end
        m_clock->setInterval(m_playback.interval());
        updatePlaybackControls();
        break;
    case TrendPlayback::Tick::NoSignals:
        m_clock->stop();
        m_recorder.ui().ask(MessageId::TrendNoPlaybackSignals, Ui::Warning, TrendText::NoPlaybackSignals, Ui::Ok);
        m_clock->start(m_playback.interval());
        updatePlaybackControls();
        break;
    case TrendPlayback::Tick::Idle: break;
    }
}

bool TrendRecorderWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_cursorSwatch) {
            const QColor c = chooseColour(m_cursorColour, QStringLiteral("Cursor"));
            if (c.isValid()) {
                m_cursorColour = c;
                m_cursorSwatch->setStyleSheet(swatchStyle(c));
                m_cursorLine->setPen(QPen(c, 1));
                m_cursorTracer->setPen(QPen(c, 1.5));
                m_chart->replot(QCustomPlot::rpQueuedReplot);
            }
            return true;
        }
        for (int n = 0; n < TrendRecorder::ChannelCount; ++n) {
            if (watched == m_rows[size_t(n)].swatch) {
                setChannelColour(
                    n, chooseColour(m_recorder.settings.channelColour(n), QStringLiteral("Signal %1").arg(n + 1)));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
