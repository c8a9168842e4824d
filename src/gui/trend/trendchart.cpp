/*
 * Draws the recorder's six channel lines against date-time keys on a QCustomPlot, taking colour,
 * width, grid, axis format and Y rules from the TrendSettings and TrendChannels it only refers to.
 * The constructor creates one graph per channel in index order, so graph(n) is channel n
 * throughout, plus the measurement cursor (line and tracer) and the two trend cursors (line and
 * label each). setSamples rebuilds every graph from the sample list, while appendValue adds one
 * value at a time and keeps the gap threshold current through m_gapThreshold and m_gapPoints. Both
 * put a NaN point between samples that lie too far apart, so the line breaks there. The look, zoom
 * and pan methods queue their own replot; setSamples, appendValue, fitYAxis, setTimeWindow,
 * showCursor and showMarker leave the replot to the caller.
 */
#include "gui/trend/trendchart.h"

#include "trend/trendchannels.h"
#include "trend/trendsettings.h"

#include <cmath>

namespace {

// Visible points up to which the lines are drawn antialiased.
constexpr qsizetype SmoothPointLimit = 20000;

// Maps the grid combo item to a pen style; any item outside 1 to 4 falls back to a solid line, and
// whether the grid is drawn at all is decided in applyGrid.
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

// Date-time labels about six to a window: the long labels need the room.
class SpanTicker : public QCPAxisTickerDateTime {
protected:
    // Picks the smallest step in the table (seconds) that is at least a sixth of the visible span;
    // a 600 s window wants 100 s and gets 120 s. Beyond six days (a sixth over 86400) the
    // unrounded sixth is used.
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

// The trend cursors' colours: A and B apart from each other and from the
// measurement cursor's black.
const QColor MarkerColours[2] = {QColor(0x00, 0x80, 0x80), QColor(0xc0, 0x40, 0x00)};

} // namespace

// The references to the channels and settings must outlive the chart, which reads them on every
// look change and sample conversion.
TrendChart::TrendChart(const TrendChannels &channels, const TrendSettings &settings, QWidget *parent)
    : QCustomPlot(parent), m_channels(channels), m_settings(settings)
{
    setObjectName(QStringLiteral("OSC1"));
    // The ticker is held as a QCPAxisTickerDateTime so that applyAxisFormat can cast it back and
    // change its format later.
    auto ticker = QSharedPointer<QCPAxisTickerDateTime>(new SpanTicker);
    ticker->setDateTimeFormat(m_settings.axisTimeFormat());
    ticker->setTickCount(6);
    xAxis->setTicker(ticker);
    xAxis->setLabel(QStringLiteral("Time"));
    yAxis->setLabel(QStringLiteral("%"));
    // The starting range is the percent scale's top; fitYAxis replaces it once samples or settings
    // arrive.
    yAxis->setRange(0, TrendSettings::YMaximum);
    yAxis->ticker()->setTickCount(7);
    yAxis->setNumberFormat(QStringLiteral("f"));
    yAxis->setNumberPrecision(2);
    setBackground(Qt::white);
    // Wide lines over long recordings: the fast polyline keeps each draw short.
    setPlottingHint(QCP::phFastPolylines, true);
    setNoAntialiasingOnDrag(true);
    // Smooth lines while the window holds few points; a window over a long
    // recording is drawn without antialiasing, which is several times faster.
    connect(this, &QCustomPlot::beforeReplot, this, [this] {
        // Counts the samples between findBegin and findEnd of the visible range for each shown
        // graph; two graphs with 15000 points each in the window give 30000, over the limit, so
        // the lines are drawn without antialiasing until the window holds fewer.
        const QCPRange x = xAxis->range();
        qsizetype visible = 0;
        for (int n = 0; n < graphCount(); ++n) {
            QCPGraph *g = graph(n);
            if (!g->visible() || g->dataCount() == 0)
                continue;
            const auto points = g->data();
            visible += points->findEnd(x.upper) - points->findBegin(x.lower);
        }
        setNotAntialiasedElements(visible > SmoothPointLimit ? QCP::aePlottables : QCP::aeNone);
    });
    setCursor(Qt::PointingHandCursor);
    legend->setVisible(false);
    legend->setMaximumSize(150, QWIDGETSIZE_MAX);
    legend->setFont(QFont(font().family(), 8));
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    // Graphs are added in channel order, which every graph(n) call relies on; they stay out of the
    // legend until applyChannelLook finds a signal on the channel.
    for (int n = 0; n < TrendChannelCount; ++n) {
        QCPGraph *g = addGraph();
        g->setName(QStringLiteral("-"));
        g->setAdaptiveSampling(true);
        g->removeFromLegend();
    }
    // The time axis zooms with the wheel and moves by dragging in scroll mode;
    // the zoom box zooms both axes.
    setInteractions(QCP::iRangeZoom);
    axisRect()->setRangeZoom(Qt::Horizontal);
    axisRect()->setRangeDrag(Qt::Horizontal);
    // The Y axis is registered too, so the zoom box in Zoom mode scales it even though wheel zoom
    // and drag are limited to the horizontal direction.
    axisRect()->setRangeZoomAxes(xAxis, yAxis);
    axisRect()->setRangeDragAxes(xAxis, yAxis);

    // Both end points share one key (set in showCursor), which makes the straight line vertical
    // across the whole chart.
    m_cursorLine = new QCPItemStraightLine(this);
    m_cursorLine->setObjectName(QStringLiteral("Cursor"));
    m_cursorLine->setPen(QPen(Qt::black, 1));
    m_cursorLine->setVisible(false);
    m_cursorTracer = new QCPItemTracer(this);
    m_cursorTracer->setStyle(QCPItemTracer::tsCircle);
    m_cursorTracer->setSize(9);
    m_cursorTracer->setPen(QPen(Qt::black, 1.5));
    // Without interpolation the tracer sits on the graph's data point nearest the key instead of a
    // point between samples.
    m_cursorTracer->setInterpolating(false);
    m_cursorTracer->setVisible(false);
    // Index 0 is cursor A and 1 is cursor B, matching the Marker enum that showMarker and
    // markerShown use as an index.
    for (int m = 0; m < 2; ++m) {
        auto *line = new QCPItemStraightLine(this);
        line->setObjectName(m == 0 ? QStringLiteral("CursorA") : QStringLiteral("CursorB"));
        line->setPen(QPen(MarkerColours[m], 1.5, Qt::DashLine));
        line->setVisible(false);
        m_markers[size_t(m)] = line;
        auto *label = new QCPItemText(this);
        label->setText(m == 0 ? QStringLiteral("A") : QStringLiteral("B"));
        label->setColor(MarkerColours[m]);
        label->setFont(QFont(font().family(), 9, QFont::Bold));
        label->setPositionAlignment(Qt::AlignBottom | Qt::AlignHCenter);
        label->position->setTypeX(QCPItemPosition::ptPlotCoords);
        // With Y in axis-rect ratio, 0 is the top edge of the plot area; bottom alignment and no
        // clipping put the letter just above the frame.
        label->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        label->setClipToAxisRect(false);
        label->setVisible(false);
        m_markerLabels[size_t(m)] = label;
    }
}

// ------------------------------------------------------------ look

void TrendChart::applyChannelLook(int n)
{
    // The line is visible only when the channel has a signal and is switched on, but the legend
    // entry follows the signal alone, so a channel that is switched off stays listed. No replot
    // here.
    QCPGraph *g = graph(n);
    const TrendChannel &c = m_channels[n];
    g->setPen(QPen(m_settings.channelColour(n), TrendSettings::linePixels(m_settings.lineWidth[size_t(n)])));
    g->setVisible(c.hasSignal && c.on);
    if (c.hasSignal)
        g->addToLegend();
    else
        g->removeFromLegend();
}

void TrendChart::applyGrid()
{
    const int item = m_settings.grid;
    const bool shown = item != TrendSettings::GridNone;
    for (QCPAxis *a : {xAxis, yAxis}) {
        a->grid()->setVisible(shown);
        // Pen width 0 draws a one-pixel cosmetic line whatever the scale.
        a->grid()->setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 0, gridPenStyle(item)));
    }
    replot(QCustomPlot::rpQueuedReplot);
}

void TrendChart::applyAxisFormat()
{
    // The cast gives null if another ticker type was installed; then only the replot happens.
    auto ticker = xAxis->ticker().dynamicCast<QCPAxisTickerDateTime>();
    if (ticker)
        ticker->setDateTimeFormat(m_settings.axisTimeFormat());
    replot(QCustomPlot::rpQueuedReplot);
}

void TrendChart::setLegendShown(bool on)
{
    legend->setVisible(on);
    replot(QCustomPlot::rpQueuedReplot);
}

void TrendChart::setYTitle(bool realValues)
{
    yAxis->setLabel(realValues ? QStringLiteral("Actual Values") : QStringLiteral("%"));
}

void TrendChart::fitYAxis()
{
    const TrendSettings &s = m_settings;
    // The base range differs by mode: real values start from the axis as it stands, percent from
    // the settings' minimum to YMaximum.
    QCPRange y = s.realValues ? yAxis->range() : QCPRange(s.yMinimum(), TrendSettings::YMaximum);
    bool any = false;
    QCPRange seen;
    // Gathers the union of the value ranges of the shown graphs that hold data; hidden channels do
    // not widen the axis.
    for (int n = 0; n < TrendChannelCount; ++n) {
        QCPGraph *g = graph(n);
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
        // The pad is the larger of 5% of the seen span and 5% of the larger of the top magnitude
        // and 1; data from 10 to 90 gives max(4, 4.5) = 4.5, so a real-value axis becomes 5.5 to
        // 94.5.
        const double pad = qMax(0.05 * (seen.upper - seen.lower), 0.05 * qMax(qAbs(seen.upper), 1.0));
        if (s.realValues) {
            // Real values: the axis follows the data where it may adjust.
            if (s.maxY)
                y.upper = seen.upper + pad;
            if (s.minY)
                y.lower = seen.lower - pad;
        } else {
            // In percent mode the axis only widens past the fixed scale, never shrinks below it.
            if (s.maxY && seen.upper > y.upper)
                y.upper = seen.upper + pad;
            if (s.minY && seen.lower < y.lower)
                y.lower = seen.lower - pad;
        }
    }
    // A flat or inverted range, such as 50 to 50 after fitting one constant value, becomes 50 to
    // 51 so the axis keeps a height.
    if (y.upper <= y.lower)
        y.upper = y.lower + 1;
    yAxis->setRange(y);
}

// ------------------------------------------------------------ samples

void TrendChart::setSamples(const QVector<TrendSample> &points)
{
    // The threshold comes from the whole sample list; storing the count stops appendValue from
    // recomputing it for the same list.
    const double gap = TrendPlot::gapThreshold(points);
    m_gapThreshold = gap;
    m_gapPoints = points.size();
    for (int n = 0; n < TrendChannelCount; ++n) {
        QVector<double> keys, values;
        keys.reserve(points.size());
        values.reserve(points.size());
        double previous = 0;
        for (const TrendSample &s : points) {
            const double v = s.values[size_t(n)];
            // A NaN value is simply left out, so a channel missing in one sample draws straight
            // across it unless the times around it make a gap.
            if (std::isnan(v))
                continue;
            // Samples not taken are a break in the line, not a straight line across.
            if (!keys.isEmpty() && TrendPlot::isGap(previous, s.time, gap)) {
                // The NaN point goes midway between the two samples; with samples at 2 and 10 it
                // goes at 6, which keeps the keys ascending as setData's sorted flag assumes.
                keys.append((previous + s.time) / 2);
                values.append(std::nan(""));
            }
            previous = s.time;
            keys.append(s.time);
            values.append(m_channels.chartValue(n, v));
        }
        // setData replaces the graph's data, and applyChannelLook then sets the pen, visibility
        // and legend entry from the current settings.
        graph(n)->setData(keys, values, true);
        applyChannelLook(n);
    }
}

bool TrendChart::valuesAboveAxis() const
{
    // Every graph is checked, hidden ones included.
    for (int n = 0; n < TrendChannelCount; ++n) {
        bool found = false;
        const QCPRange r = graph(n)->getValueRange(found);
        if (found && r.upper > yAxis->range().upper)
            return true;
    }
    return false;
}

void TrendChart::appendValue(const QVector<TrendSample> &points, int n)
{
    // Needs at least one sample; only the last one is drawn.
    const TrendSample &p = points.last();
    const double v = m_channels.chartValue(n, p.values[size_t(n)]);
    // The usual step between samples, worked out again as they grow (the
    // first samples of a run set it, later ones keep it current).
    if (points.size() != m_gapPoints && (points.size() < 64 || points.size() % 32 == 0)) {
        m_gapThreshold = TrendPlot::gapThreshold(points);
        m_gapPoints = points.size();
    }
    QCPGraph *g = graph(n);
    if (!g->data()->isEmpty()) {
        // A cycle that failed or the wait for the trigger: a break in the line.
        const double previous = (g->data()->constEnd() - 1)->key;
        if (TrendPlot::isGap(previous, p.time, m_gapThreshold))
            g->addData((previous + p.time) / 2, std::nan(""));
    }
    g->addData(p.time, v);
    // Automatic scaling widens the axis as the values need it.
    if (m_settings.autoY) {
        const QCPRange y = yAxis->range();
        // The new bound leaves 10% of the larger of the value's magnitude and 1; a value of 120
        // above a 100 top sets the top to 132.
        if (m_settings.maxY && v > y.upper)
            yAxis->setRangeUpper(v + 0.1 * qMax(qAbs(v), 1.0));
        if (m_settings.minY && v < y.lower)
            yAxis->setRangeLower(v - 0.1 * qMax(qAbs(v), 1.0));
    }
}

// Empties the graphs and hides the measurement cursor and both trend cursors without replotting;
// the gap threshold is kept until the next setSamples or recompute.
void TrendChart::clearSamples()
{
    for (int n = 0; n < TrendChannelCount; ++n)
        graph(n)->data()->clear();
    hideCursor();
    for (int m = 0; m < 2; ++m) {
        m_markers[size_t(m)]->setVisible(false);
        m_markerLabels[size_t(m)]->setVisible(false);
    }
}

// ------------------------------------------------------------ time window

void TrendChart::setTimeWindow(double start, double seconds)
{
    // Times are in seconds, the same unit as the sample keys.
    xAxis->setRange(start, start + seconds);
}

void TrendChart::zoomTime(double factor, double time)
{
    if (factor <= 0)
        return;
    // scaleRange multiplies the range's size around `time`; the window 0 to 100 with factor 0.5 at
    // 50 becomes 25 to 75. A factor of zero or below is ignored.
    xAxis->scaleRange(factor, time);
    replot(QCustomPlot::rpQueuedReplot);
}

void TrendChart::panTime(double seconds)
{
    // Both ends move by the same number of seconds; a negative value moves the window back in
    // time.
    xAxis->moveRange(seconds);
    replot(QCustomPlot::rpQueuedReplot);
}

// ------------------------------------------------------------ modes and cursors

void TrendChart::setMode(Mode mode)
{
    m_mode = mode;
    // Every mode keeps wheel zoom; only Scroll adds dragging and only Zoom adds the zoom box.
    // Cursor and Markers behaviour is handled by the window's mouse handling, not here.
    QCP::Interactions i = QCP::iRangeZoom;
    if (mode == Mode::Scroll)
        i |= QCP::iRangeDrag;
    setInteractions(i);
    setSelectionRectMode(mode == Mode::Zoom ? QCP::srmZoom : QCP::srmNone);
}

void TrendChart::showCursor(double time, int channel, bool shown)
{
    // Key `time` at both ends makes the line vertical; the Y values only have to differ.
    m_cursorLine->point1->setCoords(time, 0);
    m_cursorLine->point2->setCoords(time, 1);
    m_cursorTracer->setGraph(graph(channel));
    m_cursorTracer->setGraphKey(time);
    m_cursorLine->setVisible(shown);
    // The tracer stays hidden when the channel's graph is hidden, even if the line is shown.
    m_cursorTracer->setVisible(shown && graph(channel)->visible());
}

void TrendChart::hideCursor()
{
    m_cursorLine->setVisible(false);
    m_cursorTracer->setVisible(false);
}

void TrendChart::setCursorColour(const QColor &colour)
{
    m_cursorLine->setPen(QPen(colour, 1));
    m_cursorTracer->setPen(QPen(colour, 1.5));
    replot(QCustomPlot::rpQueuedReplot);
}

void TrendChart::showMarker(Marker marker, double time, bool shown)
{
    QCPItemStraightLine *line = m_markers[size_t(marker)];
    QCPItemText *label = m_markerLabels[size_t(marker)];
    line->point1->setCoords(time, 0);
    line->point2->setCoords(time, 1);
    // The label follows the line's key and stays at the top edge of the plot area.
    label->position->setCoords(time, 0);
    line->setVisible(shown);
    label->setVisible(shown);
}

bool TrendChart::markerShown(Marker marker) const
{
    return m_markers[size_t(marker)]->visible();
}

QImage TrendChart::picture(int width, int height)
{
    // Drawn for paper: the chart without the window's cursor hint, on white,
    // laid out at half the size and drawn at twice the resolution so that its
    // labels keep a readable size on the page.
    return toPixmap(width / 2, height / 2, 2.0).toImage();
}
