/*
 * Sets up a clock-driven chart: a date-time time axis whose tick step comes from a fixed list, a
 * fixed 0 to 100 value range to begin with, and one black one-pixel line per signal. addPoint
 * appends to a line or merges into its last point, and scrolls the window when a time passes its
 * right edge; setTimeWindow and that scroll also trim old points from every line. Each change asks
 * for a queued replot, so many changes in one event loop turn repaint once.
 */
#include "gui/widgets/stripchart.h"

namespace {

// Tick steps that fall on whole seconds, minutes and hours, so a span of
// "24 hrs" is labelled every few hours and one of "1 sec" in fractions.
class SpanTicker : public QCPAxisTickerDateTime {
public:
    // The smallest listed step that gives at most five intervals: a one-hour window wants 720 s
    // and gets 900, a 24-hour one wants 17280 and gets 21600, and a one-second one gets 0.2.
    double getTickStep(const QCPRange &range) override
    {
        static const double steps[] = {0.1, 0.2, 0.5, 1,    2,    5,    10,    15,    30,    60,    120,
                                       300, 600, 900, 1800, 3600, 7200, 10800, 14400, 21600, 43200, 86400};
        const double wanted = range.size() / 5;
        for (double s : steps)
            if (s >= wanted)
                return s;
        // A window of more than five days still gets daily ticks, so it shows more than five of
        // them.
        return steps[std::size(steps) - 1];
    }
};

} // namespace

StripChart::StripChart(int lineCount, QWidget *parent) : QCustomPlot(parent)
{
    setObjectName(QStringLiteral("StripChart"));
    setAntialiasedElements(QCP::aeNone);
    setAntialiasedElement(QCP::aeAxes, true);
    setNoAntialiasingOnDrag(true);
    auto ticker = QSharedPointer<SpanTicker>::create();
    ticker->setDateTimeFormat(QStringLiteral("hh:mm:ss"));
    ticker->setDateTimeSpec(Qt::LocalTime);
    xAxis->setTicker(ticker);
    xAxis->grid()->setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 0, Qt::DotLine));
    yAxis->grid()->setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 0, Qt::DotLine));
    QFont small = font();
    // One point smaller than the widget font but not below 7; a font sized in pixels reports -1
    // and so gets 7.
    small.setPointSizeF(qMax(7.0, small.pointSizeF() - 1));
    xAxis->setTickLabelFont(small);
    yAxis->setTickLabelFont(small);
    xAxis->setLabelFont(small);
    // Asking for zero or fewer lines still makes one.
    for (int i = 0; i < qMax(1, lineCount); ++i) {
        QCPGraph *g = addGraph();
        g->setPen(QPen(Qt::black, 1)); // a one-pixel pen keeps the fast line path of the raster engine
        g->setAdaptiveSampling(true);
    }
    yAxis->setRange(0, 100);
    // The chart opens on a window starting now, over the default span of 3 s, with no title.
    setTimeWindow(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0, m_span, QString());
}

void StripChart::setLineColour(int line, const QColor &colour)
{
    if (QCPGraph *g = graph(line)) {
        // An unchanged colour costs no replot; any other resets the pen to one pixel wide.
        if (g->pen().color() == colour)
            return;
        g->setPen(QPen(colour, 1));
        replot(rpQueuedReplot);
    }
}

QColor StripChart::lineColour(int line) const
{
    // An index with no graph gives an invalid colour.
    const QCPGraph *g = const_cast<StripChart *>(this)->graph(line);
    return g ? g->pen().color() : QColor();
}

void StripChart::setLineName(int line, const QString &name)
{
    if (QCPGraph *g = graph(line))
        g->setName(name);
}

void StripChart::setTimeWindow(double start, double seconds, const QString &title)
{
    // A span that is not above zero becomes one second.
    m_span = seconds > 0 ? seconds : 1;
    xAxis->setRange(start, start + m_span);
    xAxis->setLabel(title);
    for (int i = 0; i < graphCount(); ++i)
        graph(i)->data()->removeBefore(start - m_span);
    replot(rpQueuedReplot);
}

void StripChart::setValueRange(double minimum, double maximum)
{
    // Equal, inverted or NaN ends give a one-unit range from the minimum: (5, 5) becomes 5 to 6.
    if (!(maximum > minimum))
        maximum = minimum + 1;
    const QCPRange r = yAxis->range();
    if (r.lower == minimum && r.upper == maximum)
        return;
    yAxis->setRange(minimum, maximum);
    replot(rpQueuedReplot);
}

void StripChart::addPoint(int line, double time, double value)
{
    QCPGraph *g = graph(line);
    if (!g)
        return;
    QSharedPointer<QCPGraphDataContainer> points = g->data();
    // With the default 3 s span two points less than 0.00003 s apart become one. A time at or
    // before the last point's also lands here, replacing the last value and keeping its time.
    const double merge = m_span / MaxPointsPerSpan;
    if (!points->isEmpty() && time - (points->end() - 1)->key < merge)
        (points->end() - 1)->value = value;
    else
        points->add(QCPGraphData(time, value));
    const QCPRange x = xAxis->range();
    // The right edge jumps to the new time: over 60 s, a point at 1075 on 1000 to 1060 gives 1015
    // to 1075, and points before the new left edge go.
    if (time > x.upper) {
        xAxis->setRange(time - m_span, time);
        for (int i = 0; i < graphCount(); ++i)
            graph(i)->data()->removeBefore(time - m_span);
    }
    replot(rpQueuedReplot);
}

void StripChart::clearPoints()
{
    // The lines, their colours and the window stay; only the points go.
    for (int i = 0; i < graphCount(); ++i)
        graph(i)->data()->clear();
    replot(rpQueuedReplot);
}

int StripChart::pointCount(int line) const
{
    const QCPGraph *g = const_cast<StripChart *>(this)->graph(line);
    return g ? g->dataCount() : 0;
}

QSize StripChart::sizeHint() const
{
    return {280, 180};
}

QSize StripChart::minimumSizeHint() const
{
    return {160, 110};
}
