/*
 * Turns a drive's raw 16-bit monitor register into the number and decimal count the keypad shows.
 * It also formats that number as text and maps an active fault code to its text.
 * keypadMonitorValue picks the conversion by the signal's kind and gets its decimals from
 * keypadDecimals. keypadValueText then caps the decimals for large values. Fault texts come from a
 * fixed table indexed by code, with code 99 handled apart.
 */
#include "hmi/keypadsignals.h"

#include "params/parameterdatabase.h"

#include <array>
#include <cmath>

// The thresholds are strict, so a scale exactly on a boundary falls into the lower band: 10000
// gives 3, 100 gives 2, 10 gives 1, and 1 or less gives 0.
int keypadDecimals(double scale, int kind)
{
    if (scale > 10000)
        return kind == 7 ? 2 : 4;
    if (scale > 1000)
        return 3;
    if (scale > 10)
        return 2;
    if (scale > 1)
        return 1;
    return 0;
}

KeypadValue keypadMonitorValue(const SignalDefinition &signal, quint16 raw, double maxFrequency, int referenceScale)
{
    const int kind = signal.kind;
    const double scale = signal.scale;
    // A register at or above 0x8000 is read as two's complement only for signals whose minimum is
    // negative: 65526 becomes -10, while an unsigned signal keeps 65526.
    const bool negative = raw >= 0x8000 && signal.min < 0;
    const double value = negative ? double(raw) - 65536.0 : double(raw);
    KeypadValue v;
    // Kind 1 passes the raw register through with no decimals. It is handled before the scale
    // check, so its scale may be 0.
    if (kind == 1) {
        v.ok = true;
        v.value = raw;
        return v;
    }
    if (scale == 0)
        return v; // a signal that divides by its scale cannot have 0
    v.ok = true;
    switch (kind) {
    case 4:
        // A negative value divides by the signal's scale. Otherwise the reference scale decides:
        // at 30000 the register is a share of 30000 of the maximum frequency, so 15000 with 50 Hz
        // gives 25, and any other reference scale divides by 10.
        if (negative)
            v.value = value / scale;
        else if (referenceScale == 30000)
            v.value = double(raw) / 30000.0 * maxFrequency;
        else
            v.value = double(raw) / 10.0;
        v.decimals = keypadDecimals(scale, kind);
        break;
    case 9:
        // Kind 9 divides by the maximum frequency and yields 0 while that is 0. Its decimals
        // follow the reference scale, as kind 10's do.
        v.value = maxFrequency != 0 ? double(raw) / maxFrequency : 0;
        v.decimals = keypadDecimals(referenceScale, kind);
        break;
    case 10:
        // 8192 counts are 100 percent, so 4096 gives 50.
        v.value = double(raw) / 8192.0 * 100.0;
        v.decimals = keypadDecimals(referenceScale, kind);
        break;
    default:
        v.value = value / scale;
        v.decimals = keypadDecimals(scale, kind);
        break;
    }
    return v;
}

QString keypadValueText(const KeypadValue &value)
{
    int decimals = value.decimals;
    // From 100 upwards in magnitude at most one decimal is kept: 123.456 with 2 decimals gives
    // "123.5".
    if (std::abs(value.value) >= 100)
        decimals = qMin(decimals, 1);
    return QString::number(value.value, 'f', decimals);
}

QString keypadFaultText(int code)
{
    static const std::array<const char *, 74> texts = {
        "No fault memorized",
        "Incorrect calibration constants",
        "Control Eeprom failure",
        "Invalid configuration at power on",
        "Incorrect parameter configuration",
        "Modbus local serial comm. fault",
        "Option internal link fault",
        "NET option communication fault",
        "External fault from LI or local link",
        "Over current fault",
        "Load relay fault",
        "Speed encoder feedback loss",
        "Anti veering fault",
        "AI2 4-20 mA loss fault",
        "PTC1 failure (OC or SC)",
        "Motor over heating fault from PTC1",
        "Drive over heating fault",
        "Motor overload fault",
        "Over braking fault",
        "Over supply fault",
        "Motor 1-phase loss",
        "Main input 1-phase loss",
        "Under voltage fault",
        "Motor short circuit fault",
        "Over speed fault",
        "Tune fault",
        "Unknown drive rating",
        "Unknown or incompatible power board",
        "Internal serial link comm. fault",
        "Invalid industrialization zone",
        "Power Eeprom failure",
        "Short-circuit",
        "Ground short-circuit",
        "Motor 3-phases loss",
        "CANopen communication fault",
        "Brake's motor 3-phases loss",
        "-",
        "Hardware initialization fault",
        "Ext. fault from comm. board",
        "APP option fault",
        "Power supply failure",
        "Brake contactor failure",
        "PC software communication fault",
        "Encoder coupling failure",
        "Torque current limit fault",
        "Remote keypad comm. fault",
        "Power removal fault",
        "PTC2 failure (OC or SC)",
        "Motor overheat from PTC2",
        "PTCL Failure (OC or SC)",
        "Motor overheat from PTCL",
        "Current measurement failure",
        "Input phase loss",
        "Thermal sensor failure",
        "IGBT over heating fault",
        "IGBT short-circuit fault",
        "Load short-circuit fault",
        "Torque regulation fault",
        "Output contactor: closed",
        "Output contactor: opened",
        "KDHA fault",
        "AI2 protection fault",
        "Encoder failure",
        "DC Bus Charge Feedback",
        "Line contactor failure",
        "Braking unit short circuit",
        "Differential Current Fault",
        "Hardware Fault",
        "Unknown or incompatible option",
        "CPU fault (ram, flash, task ...)",
        "Brake resistor overload",
        "AI3 4-20 mA loss fault",
        "AI4 4-20 mA loss fault",
        "Hardware configuration fault",
    };
    if (code == 99)
        return QStringLiteral("Channel switching fault");
    // Code 36 has a placeholder entry, so it takes the generic text with its number, as negative
    // codes and codes past the table do.
    if (code >= 0 && code < int(texts.size()) && code != 36)
        return QLatin1String(texts[size_t(code)]);
    // A code without a text of its own still tells which fault the drive has.
    return QStringLiteral("- (fault code %1)").arg(code);
}
