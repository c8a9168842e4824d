#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

struct SignalDefinition;
enum class ControlMode : int;
class ParameterValues;

// The drive values a channel's conversion depends on, read at Start.
struct MonitorReferences {
    static constexpr double DefaultMaxFrequency = 60.0;
    static constexpr double DefaultSecondReference = 100.0;
    static constexpr double DefaultMotorVoltage = 460.0;

    double maxFrequency = DefaultMaxFrequency;       // register 3104 / 10, Hz
    double secondReference = DefaultSecondReference; // register 3016 / 10
    double motorVoltage = DefaultMotorVoltage;       // register 9601, V
};

// One converted register value, as the displays take it.
struct ConvertedReading {
    bool valid = false; // false: the signal's kind has no reading
    double value = 0;
    QString text; // at most 10 characters
    int decimals = 0;
    double minimum = 0;
    double maximum = 0;
};

enum class ConversionStatus { Ok, NoReading, TableError };

// Converts a raw register value by the signal's kind; the value is also
// kept in the signal's value slot of the active mode (entry n of `values`). A kind whose scale
// factor is 0 is a fault of the parameter table: TableError, nothing converted.
// `ratedCurrentIn` is the rated current of the active drive model.
ConversionStatus convertMonitorValue(const SignalDefinition &signal, ParameterValues &values, int n, quint16 raw,
                                     const MonitorReferences &references, ControlMode activeMode, float ratedCurrentIn,
                                     ConvertedReading *reading);

// Decimals of a scale factor (kind 7 caps very fine scales at 2).
int monitorDecimals(double scale, int kind);

// The colour bands of a gauge over minimum..maximum: their end values and colours.
enum class BandColour { Green, Yellow, Red };
struct MonitorBand {
    double end = 0;
    BandColour colour = BandColour::Green;
};
QList<MonitorBand> monitorBands(double minimum, double maximum);

// A gauge's range: the reading's, or the user's fixed maximum (bipolar when
// the reading's minimum is below 0).
struct MonitorRange {
    double minimum = 0;
    double maximum = 0;
};
MonitorRange monitorRange(const ConvertedReading &reading, bool fixedScaleOn, double fixedMaximum);

// The LED bar's percentage: value / maximum x 100, 0 without a positive maximum.
double ledBarPercent(double value, double maximum);

// The time spans of the strip charts and the PI chart.
namespace MonitorTimeSpan {
constexpr int Count = 27;
constexpr int Last = Count - 1;
// One second as a fraction of a day.
constexpr double DaySecond = 0.000011574;
QString text(int index);
// The span in days, as the panel keeps it.
double days(int index);
// The span in seconds, for the chart axes.
double seconds(int index);
} // namespace MonitorTimeSpan

// Colours as 0xRRGGBB.
namespace MonitorColour {
// Digit colour of the LED display: 0 lime, 1 red, 2 blue, 3 yellow, 4 lime.
quint32 led(int index);
// Strip chart line: 0 black, 1 red, 2 blue, 3 yellow, 4 lime; others black.
quint32 chart(int index);
} // namespace MonitorColour
