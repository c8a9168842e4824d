#pragma once

#include <QString>

struct SignalDefinition;

// A monitor value as the keypad shows it.
struct KeypadValue {
    bool ok = false; // false: the signal's scale factor is 0, a defect of the table
    double value = 0;
    int decimals = 0;
};

// The value of a monitor signal from its register value. The reference scale
// is 10 once the keypad has polled, 100 before, 30000 for a drive that scales
// its reference that way.
KeypadValue keypadMonitorValue(const SignalDefinition &signal, quint16 raw, double maxFrequency, int referenceScale);

// Decimals from a scale factor (the keypad's rule; type 7 keeps two above 10000).
int keypadDecimals(double scale, int kind = 0);

// The text of a monitor value: signed, with its decimals, at most one decimal
// from 100 upwards.
QString keypadValueText(const KeypadValue &value);

// The keypad's text for an active fault code; codes it has no text for show "-".
QString keypadFaultText(int code);
