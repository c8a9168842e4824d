/*
 * Turns recorded trend samples into what the chart and its readouts show. It scales values to
 * percent or leaves them as recorded, picks decimal counts from a channel's scale, finds the
 * sample nearest a time, and sets the step length above which two samples count as a gap. It also
 * works out the A/B cursor span with each channel's difference and mean. The TrendPlot functions
 * keep no state, and the sample vectors they take are expected in rising time order. TrendPlayback
 * holds the playback window over a loaded recording: load sets its range, the step and position
 * calls move its left edge, and tick drives automatic playback at an interval taken from the
 * speed.
 */
#include "trend/trendplot.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace TrendPlot {

// On a symmetric range the result is a whole percent of full scale: value 37.4 with zero -50 and
// full 50 gives 75. Otherwise the value is divided by the span without subtracting zero, so zero
// 0, full 200 and value 50 give 25. A span of zero gives 0 instead of dividing by zero.
double chartValue(double value, double fullScale, double zeroScale, bool realValues)
{
    if (realValues)
        return value;
    if (zeroScale == -fullScale)
        return fullScale == 0 ? 0 : std::round(100 * value / fullScale);
    return fullScale == zeroScale ? 0 : 100 * value / (fullScale - zeroScale);
}

// Inverse of chartValue. On a symmetric range the rounding done there is not undone, so 37.4 drawn
// as 75 reads back as 37.5.
double actualValue(double chartValue, double fullScale, double zeroScale, bool realValues)
{
    if (realValues)
        return chartValue;
    if (zeroScale == -fullScale)
        return fullScale == 0 ? 0 : fullScale * chartValue / 100;
    return fullScale == zeroScale ? 0 : (fullScale - zeroScale) / 100 * chartValue;
}

// Larger scales get more decimals: 500 gives 3 and 5 gives 1. Any scale at or below 1, or above
// 10000, gives 0.
int liveDecimals(double scale)
{
    if (scale > 1000 && scale <= 10000)
        return 4;
    if (scale > 100 && scale <= 1000)
        return 3;
    if (scale > 10 && scale <= 100)
        return 2;
    if (scale > 1 && scale <= 10)
        return 1;
    return 0;
}

int cursorDecimals(double scale)
{
    // One decimal per ten of scale, rounded: 50 gives 5 and 3 gives 0. From 95 upward the count
    // reaches 10 and falls back to 2, and negative scales give 0.
    const long d = std::lround(scale / 10);
    return d < 10 ? int(qMax(0L, d)) : 2;
}

QString liveText(double value, double scale, bool bitKind)
{
    // Bit channels show Closed for any positive value and Open otherwise.
    if (bitKind)
        return value > 0 ? QStringLiteral("Closed") : QStringLiteral("Open");
    // Cut to 10 characters, so 123456.7891 at 4 decimals becomes 123456.789.
    return QString::number(value, 'f', liveDecimals(scale)).left(10);
}

QString cursorText(double value, double scale, bool bitKind)
{
    if (bitKind)
        return value > 0 ? QStringLiteral("Closed") : QStringLiteral("Open");
    return QString::number(value, 'f', cursorDecimals(scale)).left(20);
}

// Returns the index of the sample nearest in time, and -1 only when there are no samples. Times
// before the first sample or after the last clamp to the ends. A tie goes to the earlier sample:
// with times 10 and 12, time 11 gives the first.
int pointAt(const QVector<TrendSample> &points, double time)
{
    if (points.isEmpty())
        return -1;
    // lower_bound finds the first sample at or after time, which relies on points being sorted by
    // time.
    const auto after =
        std::lower_bound(points.begin(), points.end(), time, [](const TrendSample &s, double t) { return s.time < t; });
    if (after == points.begin())
        return 0;
    if (after == points.end())
        return int(points.size()) - 1;
    const auto before = after - 1;
    return int(time - before->time <= after->time - time ? before - points.begin() : after - points.begin());
}

double gapThreshold(const QVector<TrendSample> &points)
{
    // The usual step is the median of the latest steps, so that a few long
    // ones (the gaps themselves) do not move it.
    constexpr qsizetype recentSteps = 64;
    QVector<double> steps;
    // Looks at the last 64 steps at most, starting no earlier than index 1 so each step has a
    // predecessor.
    const qsizetype first = qMax<qsizetype>(1, points.size() - recentSteps);
    for (qsizetype i = first; i < points.size(); ++i) {
        const double step = points[i].time - points[i - 1].time;
        // Zero or negative steps, from repeated or backward times, are left out of the median.
        if (step > 0)
            steps.append(step);
    }
    // With fewer than two points or no positive step the result is 0, which isGap reads as no gaps
    // at all.
    if (steps.isEmpty())
        return 0;
    // nth_element places the middle element without a full sort. With an even count it takes the
    // upper middle, so steps 1, 1, 1, 10 give 1.
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    const double usual = steps[steps.size() / 2];
    // The threshold is at least MinimumGap above the usual step and at least GapFactor times it.
    return qMax(GapFactor * usual, usual + MinimumGap);
}

bool isGap(double previousTime, double time, double threshold)
{
    return threshold > 0 && time - previousTime > threshold;
}

QStringList cursorReadout(const QVector<TrendSample> &points, int index,
                          const std::array<TrendPlotChannel, TrendChannelCount> &channels, bool /*realValues*/,
                          const QStringList &previous)
{
    // The readout is the recorded value whether the chart draws percent or real values.
    QStringList labels;
    // Each label has the form 'n: text unit', and a channel that is off or has no signal shows 'n:
    // -'.
    for (int n = 0; n < TrendChannelCount; ++n) {
        const TrendPlotChannel &c = channels[size_t(n)];
        const QString prefix = QString::number(n + 1) + QStringLiteral(": ");
        if (!c.on || !c.hasSignal) {
            labels << prefix + QLatin1Char('-');
            continue;
        }
        // An index outside points reads as NaN. The label shown before is then kept, or only the
        // prefix when previous has no entry n.
        const double value = index >= 0 && index < points.size() ? points[index].values[size_t(n)] : std::nan("");
        if (std::isnan(value)) {
            labels << previous.value(n, prefix);
            continue;
        }
        // The value as recorded, not as the chart draws it (whole percent on a
        // symmetric range): the readout is a measurement.
        labels << prefix + cursorText(value, c.scale, c.bitKind) + QLatin1Char(' ') + c.unit;
    }
    return labels;
}

TrendCursorSpan cursorSpan(const QVector<TrendSample> &points, int a, int b,
                           const std::array<TrendPlotChannel, TrendChannelCount> &channels)
{
    TrendCursorSpan span;
    // The shown flags are set before the range check, so they hold even when the span stays
    // invalid.
    for (int n = 0; n < TrendChannelCount; ++n)
        span.channels[size_t(n)].shown = channels[size_t(n)].on && channels[size_t(n)].hasSignal;
    if (a < 0 || b < 0 || a >= points.size() || b >= points.size())
        return span;
    span.valid = true;
    span.timeA = points[a].time;
    span.timeB = points[b].time;
    // B minus A, which is negative when cursor B lies before A.
    span.seconds = span.timeB - span.timeA;
    // The mean covers every sample between the cursors inclusive, whichever way round they are: a
    // 5 and b 2 average samples 2 to 5.
    const int first = std::min(a, b);
    const int last = std::max(a, b);
    for (int n = 0; n < TrendChannelCount; ++n) {
        TrendCursorChannel &c = span.channels[size_t(n)];
        if (!c.shown)
            continue;
        const double atA = points[a].values[size_t(n)];
        const double atB = points[b].values[size_t(n)];
        double sum = 0;
        for (int i = first; i <= last; ++i) {
            const double v = points[i].values[size_t(n)];
            if (std::isnan(v))
                continue;
            sum += v;
            ++c.samples;
        }
        // A channel is valid only when both cursor values are numbers and at least one sample
        // between them is. NaN samples are skipped, not counted.
        c.valid = !std::isnan(atA) && !std::isnan(atB) && c.samples > 0;
        if (c.valid) {
            c.difference = atB - atA;
            c.mean = sum / c.samples;
        }
    }
    return span;
}

QString spanTimeText(double seconds)
{
    // Three decimals, so 1.5 gives 1.500 s.
    return QString::number(seconds, 'f', 3) + QStringLiteral(" s");
}

QString spanValueText(double value, bool valid, const TrendPlotChannel &channel)
{
    if (!valid)
        return QStringLiteral("-");
    // A bit's difference and mean are numbers, not "Closed" or "Open".
    const int decimals = channel.bitKind ? 2 : cursorDecimals(channel.scale);
    const QString text = QString::number(value, 'f', decimals);
    // The unit follows after a space only when there is one, so a value without a unit has no
    // trailing space.
    return channel.unit.isEmpty() ? text : text + QLatin1Char(' ') + channel.unit;
}

QStringList spanLines(const TrendCursorSpan &span, const std::array<TrendPlotChannel, TrendChannelCount> &channels,
                      const std::array<QString, TrendChannelCount> &names)
{
    if (!span.valid)
        return {};
    // Rounds seconds since the epoch to whole milliseconds and shows them in local time.
    auto clock = [](double time) {
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(time * 1000)))
            .toString(QStringLiteral("hh:mm:ss.zzz"));
    };
    QStringList lines;
    lines
        << QStringLiteral("A %1   B %2   B-A %3").arg(clock(span.timeA), clock(span.timeB), spanTimeText(span.seconds));
    for (int n = 0; n < TrendChannelCount; ++n) {
        const TrendCursorChannel &c = span.channels[size_t(n)];
        if (!c.shown)
            continue;
        const TrendPlotChannel &p = channels[size_t(n)];
        // The name, difference and mean go in through one multi-argument arg call, which fills %2
        // to %4 in a single pass. A % inside a channel name is therefore not substituted again.
        lines << QStringLiteral("%1: %2   B-A %3   mean %4")
                     .arg(n + 1)
                     .arg(names[size_t(n)], spanValueText(c.difference, c.valid, p), spanValueText(c.mean, c.valid, p));
    }
    return lines;
}

} // namespace TrendPlot

// Starts at the beginning of the range with automatic playback off. lines is the number of data
// lines in the range.
void TrendPlayback::load(double start, double end, int lines, double span)
{
    m_loaded = true;
    m_automatic = false;
    m_start = start;
    m_end = end;
    m_lines = lines;
    m_span = span;
    m_left = start;
}

// An end of -1 and zero lines make position report 0 and setPosition do nothing. The start and the
// left edge keep their values.
void TrendPlayback::unload()
{
    m_loaded = false;
    m_automatic = false;
    m_end = -1;
    m_lines = 0;
}

// Maps the window's left edge to a line number from 1 to m_lines. With start 0, end 100 and 1000
// lines, a left edge at 25 gives 250. An unloaded recording gives 0, and a loaded range with no
// lines or no length gives 1.
int TrendPlayback::position() const
{
    if (!m_loaded || m_lines <= 0 || m_end <= m_start)
        return m_loaded ? 1 : 0;
    const int p = int(std::lround((m_left - m_start) * m_lines / (m_end - m_start)));
    return std::clamp(p, 1, m_lines);
}

int TrendPlayback::linesPerWindow() const
{
    if (!m_loaded || m_lines <= 0 || m_end <= m_start)
        return 1;
    // Over the same range a span of 10 gives 100 lines; the result is never less than 1.
    return qMax(1, int(std::lround(m_span * m_lines / (m_end - m_start))));
}

void TrendPlayback::setPosition(int p)
{
    if (!m_loaded || m_lines <= 0)
        return;
    m_left = m_start + (m_end - m_start) / m_lines * p;
}

void TrendPlayback::fastReverse()
{
    // Steps only while the left edge is after the start, and the step is taken whole rather than
    // cut at the start.
    if (m_loaded && m_left > m_start)
        m_left -= LongStep;
}

void TrendPlayback::reverse()
{
    if (m_loaded && m_left > m_start)
        m_left -= ShortStep;
}

void TrendPlayback::fastForward()
{
    // Moves on while right() has not passed the end, and always when the end is negative.
    if (m_loaded && (m_end < 0 || right() <= m_end))
        m_left += LongStep;
}

void TrendPlayback::forward()
{
    if (m_loaded && (m_end < 0 || right() <= m_end))
        m_left += ShortStep;
}

void TrendPlayback::home()
{
    // While automatic playback runs, the first call only stops it and leaves the window where it
    // is. A further call goes back to the start.
    if (m_automatic) {
        m_automatic = false;
        return;
    }
    if (m_loaded)
        m_left = m_start;
}

void TrendPlayback::toggleAutomatic()
{
    // Can be switched on only with a recording loaded, but can always be switched off.
    if (m_loaded || m_automatic)
        m_automatic = !m_automatic;
}

void TrendPlayback::setSpeed(int speed)
{
    m_speed = std::clamp(speed, MinimumSpeed, MaximumSpeed);
}

int TrendPlayback::interval() const
{
    // Speed 1 gives 500 and speed 10 gives 275, so higher speeds tick more often. Manual mode uses
    // ManualInterval.
    return m_automatic ? 525 - 25 * m_speed : ManualInterval;
}

TrendPlayback::Tick TrendPlayback::tick(bool signalsOn)
{
    if (!m_automatic)
        return Tick::Idle;
    // With no signals on, automatic playback stops and reports NoSignals instead of moving.
    if (!signalsOn) {
        m_automatic = false;
        return Tick::NoSignals;
    }
    // Past the end, home is called while playback is still automatic, so it stops in place rather
    // than rewinding.
    if (m_end >= 0 && m_end < right()) {
        home();
        return Tick::Ended;
    }
    m_left += ShortStep;
    return Tick::Moved;
}
