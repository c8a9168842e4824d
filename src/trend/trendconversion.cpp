/*
 * Turns raw 16-bit register values from the drive into engineering values according to a signal
 * definition's kind, and gives the full and zero scale each kind is plotted against. Every
 * converted value is stored in the parameter values' slot for the active mode and then read back,
 * so the result has 32-bit float precision. For bit kinds, the value is then reduced to a single
 * bit of the converted value.
 */
#include "trend/trendconversion.h"

#include "params/parameterdefinition.h"
#include "params/parametervalues.h"

#include <cmath>

bool isTrendBitKind(int kind)
{
    return kind >= 20 && kind <= 32;
}

// Kind 1 ignores raw and returns the stored value. A zero Scale stops before any division. Raw
// values of 32768 and above count as negative only when the signal's minimum is below zero: raw
// 65526 wraps to -10, and with Scale 10 the default case gives -1.
TrendConversion convertTrendValue(const SignalDefinition &signal, ParameterValues &values, int n, quint16 raw,
                                  const ChannelBase &base, ControlMode activeMode, float ratedCurrentIn)
{
    const int kind = signal.kind;
    const ControlMode mode = activeMode;
    if (kind == 1)
        return {true, double(values.value(n, mode))};
    const double s = signal.scale;
    if (s == 0)
        return {false, 0};
    const double r = raw;
    const double wrapped = raw >= 32768 ? r - 65536 : r;
    const bool negative = raw >= 32768 && signal.min < 0;
    const double d = base.frequencyDivisor;
    const double f = base.maxFrequency;
    double v = 0;
    switch (kind) {
    // A non-negative kind 7 value is divided by 8192 / ratedCurrentIn, so raw 4096 with 10 gives
    // 5; without a rated current it is 0.
    case 7: v = negative ? wrapped / s : (ratedCurrentIn != 0 ? r / (8192.0 / ratedCurrentIn) : 0); break;
    case 4:
        // With divisor 10 or 100 the raw value is divided by it. With 30000 it is scaled by the
        // maximum frequency, so raw 15000 at 60 gives 30. Any other divisor gives tenths.
        if (raw < 32768) {
            if (base.frequencyDivisor == 10 || base.frequencyDivisor == 100)
                v = r / d;
            else if (base.frequencyDivisor == 30000)
                v = r / 30000.0 * f;
            else
                v = r / 10.0;
        } else {
            // A zero divisor falls back to 10 here, and the absolute value drops the sign.
            v = std::abs(wrapped / (d != 0 ? d : 10.0));
        }
        break;
    case 9: v = f != 0 ? r / f : 0; break;
    case 10: v = r / 8192.0 * 100; break;
    default: v = negative ? wrapped / s : r / s; break;
    }
    // The value lives in the signal's slot, a 32-bit float; it is read back from there.
    values.setValue(n, mode, float(v));
    return {true, double(values.value(n, mode))};
}

// Converted 5.6 rounds to 6, binary 110; kind 21 takes bit 1 and gives 1.
double trendBitValue(double converted, int kind)
{
    const long long whole = std::llround(converted);
    return double((whole >> (kind - 20)) & 1);
}

TrendConversion trendSampleValue(const SignalDefinition &signal, ParameterValues &values, int n, quint16 raw,
                                 const ChannelBase &base, ControlMode activeMode, float ratedCurrentIn)
{
    TrendConversion c = convertTrendValue(signal, values, n, raw, base, activeMode, ratedCurrentIn);
    if (c.ok && isTrendBitKind(signal.kind))
        c.value = trendBitValue(c.value, signal.kind);
    return c;
}

// Bit kinds plot against 0..1. Kinds 3, 4 and 6 take their full scale from the drive base, and
// kinds 7 and 8 use fixed full scales. Every other kind uses the definition's own max and min.
ScalePair trendScalePair(const SignalDefinition &signal, const ChannelBase &base)
{
    const int kind = signal.kind;
    if (isTrendBitKind(kind))
        return {1.0, 0};
    switch (kind) {
    case 3: return {base.ratedCurrent, 0};
    case 4: return {base.maxFrequency, 0};
    case 6: return {base.motorVoltage, 0};
    case 7: return {50.0, 0};
    case 8: return {TrendKind8FullScale, 0};
    default: return {signal.max, signal.min};
    }
}
