#pragma once

#include "trend/trendfile.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

// What the chart needs to know of one channel to turn its values into chart
// values and back, and to write them as text.
struct TrendPlotChannel {
    bool on = false; // the channel's on/off box
    bool hasSignal = false;
    double fullScale = 0, zeroScale = 0;
    double scale = 1;     // the signal definition's scale
    bool bitKind = false; // a bit signal: "Closed" or "Open"
    QString unit;
};

// The chart's rules: values as percent of full scale or as they are, the
// value texts of the live labels and of the measurement cursor, and where the
// cursor stands in a recording.
namespace TrendPlot {

// The chart value of a value: itself with real values, else percent of full
// scale. A symmetric range (zero = -full) gives whole percent; the zero is
// never subtracted.
double chartValue(double value, double fullScale, double zeroScale, bool realValues);
// The value a chart value stands for: the reverse of chartValue (a rounded
// percent stays rounded).
double actualValue(double chartValue, double fullScale, double zeroScale, bool realValues);

// Decimals of the live value label and the scale label, by the signal's scale.
int liveDecimals(double scale);
// Decimals of the cursor readout: the scale over ten, rounded; 2 from ten on.
int cursorDecimals(double scale);
// "12.50" (at most 10 characters), or "Closed" / "Open" for a bit signal.
QString liveText(double value, double scale, bool bitKind);
// The cursor's text of a value (at most 20 characters).
QString cursorText(double value, double scale, bool bitKind);

// The index of the data point nearest to `time`, -1 for no points. Points
// are in time order.
int pointAt(const QVector<TrendSample> &points, double time);

// Samples further apart than this (seconds) were not taken between them (a
// cycle that failed, time before the trigger): the chart breaks its lines
// there: GapFactor times the usual step between samples, and at least the
// usual step and MinimumGap; 0 for too few samples. A cycle that failed waited
// for the reply time-out (100 ms at the least), so the step across it is
// longer than both; cycles of a busy PC vary by less.
constexpr double GapFactor = 3.0;
constexpr double MinimumGap = 0.1;
double gapThreshold(const QVector<TrendSample> &points);
bool isGap(double previousTime, double time, double threshold);

// The six labels under the cursor standing on point `index`: "n: value unit"
// for each ticked channel with the value as recorded, "n: -" for the others.
// A channel without a value at that point keeps the text it had (`previous`).
QStringList cursorReadout(const QVector<TrendSample> &points, int index,
                          const std::array<TrendPlotChannel, TrendChannelCount> &channels, bool realValues,
                          const QStringList &previous = {});

// What the two trend cursors A and B measure: the time from A to B and, per
// channel, the difference of the values at B and at A and the mean of the
// values recorded between them (both cursor samples included). Values are as
// recorded, whatever the chart draws.
struct TrendCursorChannel {
    bool shown = false;    // the channel has a signal and is ticked
    bool valid = false;    // values at both cursors
    double difference = 0; // value at B minus value at A
    double mean = 0;       // mean of the samples from A to B
    int samples = 0;       // samples the mean is taken over
};

struct TrendCursorSpan {
    bool valid = false; // both cursors stand on samples
    double timeA = 0, timeB = 0;
    double seconds = 0; // time at B minus time at A
    std::array<TrendCursorChannel, TrendChannelCount> channels;
};

// The span between the cursors standing on points `a` and `b`.
TrendCursorSpan cursorSpan(const QVector<TrendSample> &points, int a, int b,
                           const std::array<TrendPlotChannel, TrendChannelCount> &channels);
// "2.500 s": the time between the cursors, to the millisecond.
QString spanTimeText(double seconds);
// A difference or mean with the cursor readout's decimals and the unit; "-" when not valid.
QString spanValueText(double value, bool valid, const TrendPlotChannel &channel);
// The lines the report prints: "A 12:00:01.000  B 12:00:03.500  B-A 2.500 s",
// then one line per shown channel "n: name  B-A d unit  mean m unit".
QStringList spanLines(const TrendCursorSpan &span, const std::array<TrendPlotChannel, TrendChannelCount> &channels,
                      const std::array<QString, TrendChannelCount> &names);

} // namespace TrendPlot

// Playing a loaded recording back: the chart's time window moves over the
// recording by hand (bar, buttons) or by itself. Times are seconds since the
// epoch; the window is `span` seconds wide.
class TrendPlayback {
public:
    static constexpr double LongStep = 1.0;  // the fast buttons
    static constexpr double ShortStep = 0.1; // the normal buttons and each automatic tick
    static constexpr int ManualInterval = 250;
    static constexpr int MinimumSpeed = 1, MaximumSpeed = 20, DefaultSpeed = 10;

    // A recording was loaded: its first and last time and data lines; the
    // window is set to the start and remembered.
    void load(double start, double end, int lines, double span);
    void unload();
    bool loaded() const { return m_loaded; }

    double left() const { return m_left; }
    double right() const { return m_left + m_span; }
    double span() const { return m_span; }
    void setSpan(double span) { m_span = span; }
    double recordingStart() const { return m_start; }
    double recordingEnd() const { return m_end; }
    int lineCount() const { return m_lines; }

    // The bar at position p (1..line count): the window starts that far into the recording.
    void setPosition(int p);
    // Where the window stands, as the bar shows it (1..line count).
    int position() const;
    // Lines that one window shows: the bar's step for a click beside its handle.
    int linesPerWindow() const;
    void fastReverse();
    void reverse();
    void forward();
    void fastForward();
    // Ends automatic playback, or else returns to the window remembered at load.
    void home();
    void toggleAutomatic();
    bool automatic() const { return m_automatic; }

    // The speed bar (1..20) and the interval of the window's clock tick.
    void setSpeed(int speed);
    int speed() const { return m_speed; }
    int interval() const;

    enum class Tick { Idle, Moved, Ended, NoSignals };
    // One tick of the clock during automatic playback; `signalsOn` tells
    // whether any channel with a signal is ticked.
    Tick tick(bool signalsOn);

private:
    bool m_loaded = false;
    bool m_automatic = false;
    double m_start = 0;
    double m_end = -1;
    double m_left = 0;
    double m_span = 0;
    int m_lines = 0;
    int m_speed = DefaultSpeed;
};
