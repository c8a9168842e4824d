#pragma once

#include <QtGlobal>

struct SignalDefinition;
enum class ControlMode : int;
class ParameterValues;

// The drive values a channel's conversion and scale depend on, read at Start.
struct ChannelBase {
    float maxFrequency = 60;  // register 3104 / 10, Hz
    float motorVoltage = 460; // register 9601, the nominal motor voltage in volts
    float ratedCurrent = 0;   // register 3016 / 10, A
    quint16 frequencyDivisor = 10;
};

// The scale pair a plotted value is drawn against.
struct ScalePair {
    double full = 0;
    double zero = 0;
};

struct TrendConversion {
    // False when the definition's Scale is 0 (a table error): nothing was converted.
    bool ok = true;
    double value = 0;
};

// The program-wide full scale of kind 8 signals.
constexpr double TrendKind8FullScale = 11.0;

// Converts a raw register value by the signal's kind. The value passes through
// the signal's value slot of the active mode (entry n of `values`), so it is a
// 32-bit float. `ratedCurrentIn` is the rated current of the active drive model (kind 7).
TrendConversion convertTrendValue(const SignalDefinition &signal, ParameterValues &values, int n, quint16 raw,
                                  const ChannelBase &base, ControlMode activeMode, float ratedCurrentIn);
// Bit signals (kinds 20..32): bit (kind - 20) of the rounded value, 0 or 1.
double trendBitValue(double converted, int kind);
bool isTrendBitKind(int kind);
// The recorder's value of a sample: the conversion, reduced to its bit for bit kinds.
TrendConversion trendSampleValue(const SignalDefinition &signal, ParameterValues &values, int n, quint16 raw,
                                 const ChannelBase &base, ControlMode activeMode, float ratedCurrentIn);
ScalePair trendScalePair(const SignalDefinition &signal, const ChannelBase &base);
