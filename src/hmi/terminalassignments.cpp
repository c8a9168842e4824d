/*
 * Maps the drive's control terminals to the parameter codes that configure them and to their
 * captions, and reads a terminal's current setting from the parameter database. Each terminal kind
 * owns a block of slots in one table: slotOf turns a kind and number into an index, and code looks
 * the parameter code up there. assignmentText and relatedEntry then search the database for that
 * code among the entries enabled in the active mode. Fixed captions, search texts and descriptions
 * of the power terminals are kept alongside.
 */
#include "hmi/terminalassignments.h"

#include "params/parameterdatabase.h"

#include <cmath>

namespace {

// An entry counts only if it is enabled in the database's currently active mode, so the same code
// can resolve differently after a mode change.
bool availableInMode(const ParameterDatabase &db, const ParameterDefinition &e)
{
    return e.enabledIn(db.activeMode());
}

// The decimals the terminal texts give a scale; other scales show whole numbers.
int decimalsOf(float scale)
{
    // Only exact scales match: 10 gives 1 decimal, while 500 or 20 give none.
    if (scale == 10000)
        return 4;
    if (scale == 1000)
        return 3;
    if (scale == 100)
        return 2;
    if (scale == 10)
        return 1;
    return 0;
}

} // namespace

const std::array<QString, TerminalAssignments::SlotCount> &TerminalAssignments::slotTable()
{
    // Built once on first use. Logic inputs fill slots 1 to 14, relays 15 to 18, analog inputs 29
    // to 32, analog outputs 43 to 45 and logic outputs 57 to 60. Slot 0 and the rest of each block
    // of 14 stay empty.
    static const std::array<QString, SlotCount> table = [] {
        std::array<QString, SlotCount> t;
        for (int n = 1; n <= 14; ++n)
            t[size_t(n)] = QStringLiteral("L%1A").arg(n);
        for (int n = 1; n <= 4; ++n) {
            t[14 + size_t(n)] = QStringLiteral("R%1").arg(n);
            t[28 + size_t(n)] = QStringLiteral("AI%1A").arg(n);
            t[56 + size_t(n)] = QStringLiteral("LO%1").arg(n);
        }
        for (int n = 1; n <= 3; ++n)
            t[42 + size_t(n)] = QStringLiteral("AO%1").arg(n);
        return t;
    }();
    return table;
}

int TerminalAssignments::slotOf(TerminalKind kind, int number)
{
    // Numbers below 1 or above MaxNumber have no slot. A number past the kind's terminal count
    // still gets a slot, but its table entry is empty: relay 5 maps to slot 19, and code gives an
    // empty string.
    if (number < 1 || number > MaxNumber)
        return -1;
    int slot = -1;
    switch (kind) {
    case TerminalKind::LogicInput: slot = number; break;
    case TerminalKind::RelayOutput: slot = 14 + number; break;
    case TerminalKind::AnalogInput: slot = 28 + number; break;
    case TerminalKind::AnalogOutput: slot = 42 + number; break;
    case TerminalKind::LogicOutput: slot = 56 + number; break;
    }
    // LO14 would lie one past the table: it has no assignment.
    return slot < SlotCount ? slot : -1;
}

QString TerminalAssignments::code(TerminalKind kind, int number)
{
    const int slot = slotOf(kind, number);
    // An empty code means the terminal has no parameter; assignmentText and relatedEntry return
    // empty text and 0 for it.
    return slot < 0 ? QString() : slotTable()[size_t(slot)];
}

QString TerminalAssignments::kindText(TerminalKind kind)
{
    switch (kind) {
    case TerminalKind::LogicInput: return QStringLiteral("Logic Input");
    case TerminalKind::RelayOutput: return QStringLiteral("Relay Output");
    case TerminalKind::LogicOutput: return QStringLiteral("Logic Output");
    case TerminalKind::AnalogInput: return QStringLiteral("Analog Input");
    case TerminalKind::AnalogOutput: return QStringLiteral("Analog Output");
    }
    return {};
}

int TerminalAssignments::terminalCount(TerminalKind kind)
{
    switch (kind) {
    // These counts match the filled slots of slotTable; changing one means changing the other.
    case TerminalKind::LogicInput: return 14;
    case TerminalKind::RelayOutput:
    case TerminalKind::LogicOutput:
    case TerminalKind::AnalogInput: return 4;
    case TerminalKind::AnalogOutput: return 3;
    }
    return 0;
}

QString TerminalAssignments::caption(TerminalKind kind, int number)
{
    switch (kind) {
    // Logic inputs show as LI while their slot code has the form L…A, so captions and codes are
    // not interchangeable.
    case TerminalKind::LogicInput: return QStringLiteral("LI%1").arg(number);
    case TerminalKind::RelayOutput: return QStringLiteral("R%1").arg(number);
    case TerminalKind::LogicOutput: return QStringLiteral("LO%1").arg(number);
    case TerminalKind::AnalogInput: return QStringLiteral("AI%1").arg(number);
    case TerminalKind::AnalogOutput: return QStringLiteral("AO%1").arg(number);
    }
    return {};
}

const QList<PowerTerminal> &TerminalAssignments::powerTerminals()
{
    // Multi-line descriptions separate their lines with carriage returns.
    static const QList<PowerTerminal> list = {
        {QStringLiteral("R/L1"), QStringLiteral("Input Power Terminal"), QStringLiteral("R/L1 Input Phase")},
        {QStringLiteral("S/L2"), QStringLiteral("Input Power Terminal"), QStringLiteral("S/L2 Input Phase")},
        {QStringLiteral("T/L3"), QStringLiteral("Input Power Terminal"), QStringLiteral("T/L3 Input Phase")},
        {QStringLiteral("U/T1"), QStringLiteral("Motor Connection Terminal"), QStringLiteral("U/T1 Motor Phase")},
        {QStringLiteral("V/T2"), QStringLiteral("Motor Connection Terminal"), QStringLiteral("V/T2 Motor Phase")},
        {QStringLiteral("W/T3"), QStringLiteral("Motor Connection Terminal"), QStringLiteral("W/T3 Motor Phase")},
        {QStringLiteral("+10V"), QStringLiteral("Terminal +10VDC"),
         QStringLiteral("+10 VDC power supply for reference potentiometer 1 to 10 kOhm\r"
                        "+10 VDC (10.5 V \u00B1 0.5V), 10 mA max")},
        {QStringLiteral("P24"), QStringLiteral("Terminal 24V"),
         QStringLiteral("Input for external +24 VDC control power supply\r"
                        "+24 VDC(min. 19 V, max. 30 V), Power 30 Watts")},
        {QStringLiteral("0V"), QStringLiteral("Terminal 0V"),
         QStringLiteral("Logic input common and 0V for P24 external power supply")},
        {QStringLiteral("PWR"), QStringLiteral("Terminal PWR"),
         QStringLiteral("Power Removal safety function input when PWR is not connected to the 24V, the motor cannot be "
                        "started (compliance with functional safety standard EN 954-1 and IEC/EN 61508)\r\r"
                        "24 VDC power supply (max. 30 V), Impedance 1.5 kOhm, State 0 if < 2V, state 1 if > 17V, "
                        "Reaction time: 10ms")},
    };
    return list;
}

const PowerTerminal *TerminalAssignments::powerTerminal(const QString &caption)
{
    // The pointer refers into the function's static list, so it stays valid for the program's run;
    // an unknown caption gives null.
    for (const PowerTerminal &t : powerTerminals())
        if (t.caption == caption)
            return &t;
    return nullptr;
}

QString TerminalAssignments::groupCaption(TerminalGroup group)
{
    switch (group) {
    case TerminalGroup::LogicInputs: return QStringLiteral("Logic Inputs");
    case TerminalGroup::RelayOutputs: return QStringLiteral("Relay Outputs");
    case TerminalGroup::LogicOutputs: return QStringLiteral("Logic Outputs");
    case TerminalGroup::AnalogInputs: return QStringLiteral("Analog Inputs");
    case TerminalGroup::AnalogOutputs: return QStringLiteral("Analog Outputs");
    // The ampersand marks the Alt-key mnemonic in a Qt caption.
    case TerminalGroup::MotorData: return QStringLiteral("&Motor Data");
    }
    return {};
}

QString TerminalAssignments::searchText(TerminalGroup group)
{
    switch (group) {
    case TerminalGroup::LogicInputs: return QStringLiteral("Logic Input L");
    // The parameter names carry this spelling; the search must find them.
    case TerminalGroup::RelayOutputs: return QStringLiteral("Relay ouput");
    case TerminalGroup::LogicOutputs: return QStringLiteral("Logic Output");
    case TerminalGroup::AnalogInputs: return QStringLiteral("Analog Input");
    case TerminalGroup::AnalogOutputs: return QStringLiteral("Analog Output");
    case TerminalGroup::MotorData: return QStringLiteral("Motor");
    }
    return {};
}

QString TerminalAssignments::assignmentText(const ParameterDatabase &db, const QString &code)
{
    QString text;
    if (code.isEmpty())
        return text;
    const ControlMode mode = db.activeMode();
    // Entries are numbered from 1. Every entry with the code is visited, so the last matching one
    // enabled in the mode sets the text, and an entry of another edit type clears what earlier
    // ones set.
    for (int n = 1; n <= db.count(); ++n) {
        const ParameterDefinition &e = db.entry(n);
        if (e.code != code || !availableInMode(db, e))
            continue;
        const float value = db.values().value(n, mode);
        switch (e.editType) {
        case EditType::Numeric:
            // The value is shown with its scale's decimals and its unit: 12.5 at scale 10 gives
            // "<code> = 12.5 <unit>" ending in a carriage return.
            text = code + QStringLiteral(" = ") + QString::number(double(value), 'f', decimalsOf(e.scale)) +
                   QLatin1Char(' ') + e.unit + QLatin1Char('\r');
            break;
        case EditType::List: {
            // A list value is rounded to the nearest whole option value, so 2.6 becomes 3. Only an
            // option enabled in the active mode is shown.
            const int wanted = int(std::lround(double(value)));
            for (const OptionItem &item : e.options.items) {
                if (item.value() == wanted && item.enabledInMode[size_t(mode)] != 0) {
                    text = code + QStringLiteral(" = ") + item.text + QLatin1Char('\r');
                    break;
                }
            }
            break;
        }
        default: text.clear(); break;
        }
    }
    return text;
}

int TerminalAssignments::relatedEntry(const ParameterDatabase &db, const QString &code)
{
    if (code.isEmpty())
        return 0;
    // Returns the 1-based number of the first entry with the code that is enabled in the active
    // mode. The result 0, which no entry has, means none was found.
    for (int n = 1; n <= db.count(); ++n) {
        const ParameterDefinition &e = db.entry(n);
        if (e.code == code && availableInMode(db, e))
            return n;
    }
    return 0;
}
