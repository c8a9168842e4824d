#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class ParameterDatabase;
struct ParameterDefinition;

// The signals the keypad's five monitor lists offer: the analogue signals
// (page U1) of a kind the keypad can show, available in the active control
// mode and software, in list order. Entry 0 is the "no signal" entry.
class KeypadSignalList {
public:
    static bool kindShown(int kind);
    static bool qualifies(const ParameterDatabase &db, const ParameterDefinition &signal);

    void rebuild(const ParameterDatabase &db);
    // The first build, and every build after the control mode changed.
    bool needsRebuild(const ParameterDatabase &db) const;

    int size() const { return int(m_positions.size()); }
    bool isEmpty() const { return m_positions.isEmpty(); }
    // Position of an entry in the database's signal list, or -1.
    int signalPosition(int entry) const;
    const QStringList &names() const { return m_names; }

private:
    QVector<int> m_positions;
    QStringList m_names;
    int m_builtForMode = -1;
};

// A monitor value as the keypad shows it.
struct KeypadValue {
    bool ok = false; // false: the signal's scale factor is 0, a defect of the table
    double value = 0;
    int decimals = 0;
};

// The value of a monitor signal from its register value. The reference scale
// is 10 once the keypad has polled, 100 before, 30000 for a drive that scales
// its reference that way.
KeypadValue keypadMonitorValue(const ParameterDefinition &signal, quint16 raw, double maxFrequency, int referenceScale);

// Decimals from a scale factor (the keypad's rule; type 7 keeps two above 10000).
int keypadDecimals(double scale, int kind = 0);

// The text of a monitor value: signed, with its decimals, at most one decimal
// from 100 upwards.
QString keypadValueText(const KeypadValue &value);

// The keypad's text for an active fault code; codes it has no text for show "-".
QString keypadFaultText(int code);
