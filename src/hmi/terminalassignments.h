#pragma once

#include <QString>
#include <QStringList>

#include <array>

class ParameterDatabase;

// The control terminals of the drive's strip and the parameters that assign
// their functions.
enum class TerminalKind { LogicInput, RelayOutput, LogicOutput, AnalogInput, AnalogOutput };

// The groups of the strip that list their settings through a parameter
// search, and the motor data.
enum class TerminalGroup { LogicInputs, RelayOutputs, LogicOutputs, AnalogInputs, AnalogOutputs, MotorData };

// One power or supply terminal: fixed texts, no assignment.
struct PowerTerminal {
    QString caption;     // "R/L1"
    QString terminal;    // "Input Power Terminal"
    QString description; // line breaks are carriage returns
};

// The terminal assignment table and the texts built from the program's
// parameter settings.
class TerminalAssignments {
public:
    static constexpr int SlotCount = 70;
    static constexpr int MaxNumber = 14;

    // One text slot per terminal: LI n at n, R n at 14 + n, AI n at 28 + n,
    // AO n at 42 + n, LO n at 56 + n; the other slots are empty.
    static const std::array<QString, SlotCount> &slotTable();
    static int slotOf(TerminalKind kind, int number); // -1 outside 1..14
    // The assignment parameter's code of a terminal; empty when it has none.
    static QString code(TerminalKind kind, int number);

    // "Logic Input", "Relay Output", ...
    static QString kindText(TerminalKind kind);
    // The terminals the strip shows of a kind: 14, 4, 4, 4, 3.
    static int terminalCount(TerminalKind kind);
    // "LI3", "R1", "LO2", "AI4", "AO3".
    static QString caption(TerminalKind kind, int number);

    static const QList<PowerTerminal> &powerTerminals();
    static const PowerTerminal *powerTerminal(const QString &caption);

    // The group's caption on the strip and its search text.
    static QString groupCaption(TerminalGroup group);
    static QString searchText(TerminalGroup group);

    // The assignment text of a code from the values of the active control
    // mode: "CODE = value unit\r" for a number, "CODE = <option>\r" for a
    // list; the last matching entry available in the mode wins; empty when none.
    static QString assignmentText(const ParameterDatabase &db, const QString &code);
    // The first entry (1-based) with the code available in the active mode, or 0.
    static int relatedEntry(const ParameterDatabase &db, const QString &code);
};
