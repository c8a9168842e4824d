#pragma once

#include <QStringList>
#include <QVector>

#include <functional>

class ParameterDatabase;
struct SignalDefinition;

// The signal lists of the monitor panel, the trend recorder and the keypad
// are picked from the table's signals by the same rules: a signal must be
// enabled in the active control mode and offered by the drive's software.
bool signalOffered(const ParameterDatabase &db, const SignalDefinition &signal);

// The table's signals that `wanted` picks, in table order: their positions in
// the table and their names.
void collectSignals(const ParameterDatabase &db, const std::function<bool(const SignalDefinition &)> &wanted,
                    QVector<int> *positions, QStringList *names);
