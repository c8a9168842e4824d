/*
 * Turns a raw 16-bit drive register into a monitor reading according to the signal's kind and
 * scale: the value, its decimals and its display range. It also writes the value back into the
 * parameter values. The remaining functions are plain helpers for the displays: colour bands over
 * a range, the range under a fixed scale, LED bar percent, the chart time spans and colour codes
 * by index.
 */
#include "monitor/monitorconversion.h"

#include "params/parameterdefinition.h"
#include "params/parametervalues.h"

#include <array>
#include <cmath>

// A larger scale divisor leaves finer steps, so more decimals: scale 100 gives 2, 101 gives 3 and
// 10001 gives 4 (2 for kind 7); kind 2 always gets 1, and a scale of 1 or less gets 0.
int monitorDecimals(double s, int kind)
{
    if (kind == 2)
        return 1;
    if (s > 10000)
        return kind == 7 ? 2 : 4;
    if (s > 1000)
        return 4;
    if (s > 100)
        return 3;
    if (s > 10)
        return 2;
    if (s > 1)
        return 1;
    return 0;
}

ConversionStatus convertMonitorValue(const SignalDefinition &signal, ParameterValues &values, int n, quint16 raw,
                                     const MonitorReferences &references, ControlMode activeMode, float ratedCurrentIn,
                                     ConvertedReading *reading)
{
    ConvertedReading out;
    const int kind = signal.kind;
    const double s = signal.scale;
    const double r = raw;
    out.minimum = signal.min;
    out.maximum = signal.max;
    switch (kind) {
    case 0:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
        // Dividing by a zero scale is impossible, so this is reported as a table error, which the
        // controller turns into a finished loop and a message.
        if (s == 0)
            return ConversionStatus::TableError;
        // For signed signals (min below 0), raw 32768 and up is two's complement, e.g. 65436 with
        // scale 10 gives -10.0; this case also comes before the kind 7 formula.
        if (raw >= 32768 && signal.min < 0)
            out.value = -(65536.0 - r) / s;
        else if (kind == 7)
            out.value = ratedCurrentIn > 0 ? r / (8192.0 / ratedCurrentIn) : 0.0;
        else
            out.value = r / s;
        out.decimals = monitorDecimals(s, kind);
        if (kind == 6)
            out.maximum = references.motorVoltage;
        break;
    case 1: out.value = r; break;
    case 4:
        // Kind 4 shows magnitude only: raw 65036 gives 50.0, the same as raw 500, on a scale from
        // 0 to the max frequency.
        out.value = raw < 32768 ? r / 10.0 : (65536.0 - r) / 10.0;
        out.decimals = 1;
        out.minimum = 0;
        out.maximum = references.maxFrequency;
        break;
    case 9:
        // A max frequency of 0 gives 0 instead of dividing.
        out.value = references.maxFrequency != 0 ? r / references.maxFrequency : 0.0;
        out.decimals = 1;
        break;
    case 10:
        out.value = r / 8192.0 * 100.0;
        out.decimals = 1;
        break;
    case 12:
        // Counts of 1/1024: one decimal shows the step.
        out.value = r * 1000.0 / 1024.0;
        out.decimals = 1;
        break;
    // Any other kind returns before the values or *reading are touched.
    default: return ConversionStatus::NoReading;
    }
    const ControlMode mode = activeMode;
    // Each successful conversion stores the value under signal number n for the active mode; the
    // text is cut to 10 characters.
    values.setValue(n, mode, float(out.value));
    out.valid = true;
    out.text = QString::number(out.value, 'f', out.decimals).left(10);
    if (reading)
        *reading = out;
    return ConversionStatus::Ok;
}

QList<MonitorBand> monitorBands(double minimum, double maximum)
{
    if (minimum >= 0) {
        // Measured from the scale's start, so a range that does not start at 0
        // still turns yellow at 80 % and red at 90 % of its width.
        const double width = maximum - minimum;
        return {{minimum + 0.8 * width, BandColour::Green},
                {minimum + 0.9 * width, BandColour::Yellow},
                {maximum, BandColour::Red}};
    }
    // With a negative minimum the bands are symmetric at 80 % and 90 % of each end, e.g. -100..100
    // gives boundaries at -90, -80, 80, 90 and 100.
    return {{0.9 * minimum, BandColour::Red},
            {0.8 * minimum, BandColour::Yellow},
            {0.8 * maximum, BandColour::Green},
            {0.9 * maximum, BandColour::Yellow},
            {maximum, BandColour::Red}};
}

MonitorRange monitorRange(const ConvertedReading &reading, bool fixedScaleOn, double fixedMaximum)
{
    if (!fixedScaleOn)
        return {reading.minimum, reading.maximum};
    // A fixed scale replaces the maximum, and for signed readings the minimum too: fixed 50 on a
    // -200..200 reading gives -50..50.
    return {reading.minimum < 0 ? -fixedMaximum : reading.minimum, fixedMaximum};
}

double ledBarPercent(double value, double maximum)
{
    // E.g. 30 of 120 gives 25; a maximum of 0 or less gives 0.
    return maximum > 0 ? value / maximum * 100.0 : 0.0;
}

namespace {

struct Span {
    const char *text;
    int seconds;
};

// Each entry's seconds must match its text; the array is indexed by MonitorTimeSpan indexes.
constexpr std::array<Span, MonitorTimeSpan::Count> Spans = {{
    {"1 sec", 1},     {"2 sec", 2},      {"3 sec", 3},      {"4 sec", 4},    {"5 sec", 5},     {"10 sec", 10},
    {"20 sec", 20},   {"30 sec", 30},    {"40 sec", 40},    {"50 sec", 50},  {"1 min", 60},    {"2 min", 120},
    {"3 min", 180},   {"4 min", 240},    {"5 min", 300},    {"10 min", 600}, {"20 min", 1200}, {"30 min", 1800},
    {"40 min", 2400}, {"50 min", 3000},  {"1 hr", 3600},    {"2 hrs", 7200}, {"3 hrs", 10800}, {"4 hrs", 14400},
    {"5 hrs", 18000}, {"10 hrs", 36000}, {"24 hrs", 86400},
}};

// Out-of-range indexes are clamped, so -1 gives the first span and a large index the last.
int clampSpan(int index)
{
    return qBound(0, index, MonitorTimeSpan::Last);
}

} // namespace

QString MonitorTimeSpan::text(int index)
{
    return QString::fromLatin1(Spans[size_t(clampSpan(index))].text);
}

double MonitorTimeSpan::days(int index)
{
    // Spans are given in days via DaySecond; seconds() multiplies back by 86400.
    return Spans[size_t(clampSpan(index))].seconds * DaySecond;
}

double MonitorTimeSpan::seconds(int index)
{
    return days(index) * 86400.0;
}

quint32 MonitorColour::led(int index)
{
    // Index 0 and any index outside 1..3 share the default.
    switch (index) {
    case 1: return 0xFF0000;
    case 2: return 0x0000FF;
    case 3: return 0xFFFF00;
    default: return 0x00FF00;
    }
}

quint32 MonitorColour::chart(int index)
{
    // Unlike led, index 4 has its own case here, and the default covers only 0 and out-of-range
    // indexes.
    switch (index) {
    case 1: return 0xFF0000;
    case 2: return 0x0000FF;
    case 3: return 0xFFFF00;
    case 4: return 0x00FF00;
    default: return 0x000000;
    }
}
