/*
 * Gives each of the 40 diagnostics entries its register and turns the stored words into display
 * texts. `Registers` lists the registers in reading order, so entry n reads `Registers[n-1]`, and
 * `setRegister` maps a register back to its entry. `Signals` and `Lamps` are tables indexed by the
 * enum values, and each row names the entry it draws from, how to scale that word, or which bit
 * lights the lamp. Words are stored through `setWord`, which also marks the entry as read, and
 * `lamp()` keeps a lamp dark until its word has been read.
 */
#include "hmi/diagnosticsvalues.h"

#include "protocol/driveregisters.h"

#include <cstdlib>
#include <functional>

namespace {

using namespace DriveRegister;

// Element e-1 holds the register of entry e, so this order must match the Entry enum. For example,
// entry 12 reads `ActiveFault`, entries 15 to 19 read the five counters from `Counters` on, and
// entries 33 to 40 read the eight fault records. The array is sized by `EntryCount`, so an extra
// element does not compile.
constexpr std::array<quint16, DiagnosticsValues::EntryCount> Registers = {
    StatusWord,
    FrequencyReference,
    OutputFrequency,
    MotorCurrent,
    MotorVoltage,
    MainsVoltage,
    MotorTorque,
    HmiFrequencyReference,
    MotorSpeed,
    MotorThermal,
    EnergyUnit,
    ActiveFault,
    Energy,
    MotorPower,
    Counters,
    Counters + 1,
    Counters + 2,
    Counters + 3,
    Counters + 4,
    AnalogInput1,
    AnalogInput1 + 1,
    AnalogInput1 + 2,
    AnalogInput1 + 3,
    AnalogOutput1,
    AnalogOutput1 + 1,
    AnalogOutput1 + 2,
    LogicInputs,
    Outputs,
    DriveStatusWord,
    DriveThermal,
    ExtendedStatusWord,
    LastFault,
    FaultRecord1,
    FaultRecord1 + 1,
    FaultRecord1 + 2,
    FaultRecord1 + 3,
    FaultRecord1 + 4,
    FaultRecord1 + 5,
    FaultRecord1 + 6,
    FaultRecord1 + 7,
};

// `tenths` true means the word counts tenths and is shown with one decimal.
struct SignalInfo {
    const char *caption;
    int entry; // 0: no register
    bool tenths;
    const char *unit; // null: the energy unit
};

using S = DiagnosticsValues;
// Rows follow the Signal enum and are indexed by `int(signal)`, so the enum and this table must
// change together. `SignalCount` sizes both.
constexpr SignalInfo Signals[S::SignalCount] = {
    {"Frequency reference:", S::FrequencyReferenceEntry, true, "Hz"},
    {"Output frequency:", S::OutputFrequencyEntry, true, "Hz"},
    {"Motor current:", S::MotorCurrentEntry, true, "A."},
    {"Motor voltage:", S::MotorVoltageEntry, false, "Volt"},
    {"Mains voltage", S::MainsVoltageEntry, true, "Vac"},
    {"Motor torque:", S::MotorTorqueEntry, true, "%"},
    {"HMI frequency ref.:", S::HmiFrequencyReferenceEntry, true, "Hz"},
    {"HMI torque ref.:", 0, true, "%"},
    {"Motor speed:", S::MotorSpeedEntry, false, "RPM"},
    {"Motor thermal state:", S::MotorThermalEntry, false, "%"},
    {"Energy Consumption", S::EnergyEntry, false, nullptr},
    {"Motor power:", S::MotorPowerEntry, false, "%"},
    {"Drive thermal state", S::DriveThermalEntry, false, "%"},
};

// `bit` is the bit number inside the entry's word, where 0 is the least significant bit.
struct LampInfo {
    const char *caption;
    int entry;
    int bit;
    bool whenClear; // lit when the bit is clear
};

// Rows are indexed by `int(lamp)` in Lamp order. Stop and Drive running test the same bit 2 of the
// drive status word, one when the bit is clear and one when it is set. So once that word is read,
// exactly one of the two is lit.
constexpr LampInfo Lamps[S::LampCount] = {
    {"Stop", S::DriveStatusEntry, 2, true},
    {"Drive running", S::DriveStatusEntry, 2, false},
    {"Reverse ramp", S::ExtendedStatusEntry, 15, false},
    {"Ready to switch on", S::StatusWordEntry, 0, false},
    {"Switched on", S::StatusWordEntry, 1, false},
    {"Operation enabled", S::StatusWordEntry, 2, false},
    {"Power stage is on", S::StatusWordEntry, 4, false},
    {"Quick stop", S::StatusWordEntry, 5, false},
    {"Switched on disabled", S::StatusWordEntry, 6, false},
    {"Fault", S::StatusWordEntry, 3, false},
    {"In acceleration", S::ExtendedStatusEntry, 9, false},
    {"In deceleration", S::ExtendedStatusEntry, 10, false},
    {"DC-injection on", S::ExtendedStatusEntry, 5, false},
    {"Braking transistor on", S::ExtendedStatusEntry, 8, false},
    {"Alarm present", S::StatusWordEntry, 7, false},
    {"Current/Torque limit", S::ExtendedStatusEntry, 11, false},
    {"Thermal overload", S::ExtendedStatusEntry, 7, false},
};

// Tests n from 1 to count and appends "(prefix n) " with a trailing space for each lit one. For
// example, prefix "R" with relays 2 and 4 lit gives "(R2) (R4) ".
QString litList(const QString &prefix, int count, const std::function<bool(int)> &lit)
{
    QString text;
    for (int n = 1; n <= count; ++n)
        if (lit(n))
            text += QStringLiteral("(%1%2) ").arg(prefix).arg(n);
    return text.isEmpty() ? QStringLiteral("<None>") : text;
}

} // namespace

quint16 DiagnosticsValues::registerOf(int entry)
{
    // `entry` must be 1..EntryCount, because `std::array::operator[]` does no bounds check.
    return Registers[size_t(entry - 1)];
}

bool DiagnosticsValues::setRegister(quint16 reg, quint16 value)
{
    // Scans the entries in order. The first entry whose register matches takes the value and is
    // marked as read.
    for (int e = 1; e <= EntryCount; ++e) {
        if (Registers[size_t(e - 1)] == reg) {
            setWord(e, value);
            return true;
        }
    }
    return false;
}

QString DiagnosticsValues::caption(Signal signal)
{
    return QLatin1String(Signals[int(signal)].caption);
}

QString DiagnosticsValues::lampCaption(Lamp lamp)
{
    return QLatin1String(Lamps[int(lamp)].caption);
}

QString DiagnosticsValues::signedText(quint16 word, bool tenths)
{
    // The word is read as a signed 16-bit value, so 0xFFF6 becomes -10. With tenths, 315 gives
    // "31.5" and -100 gives "-10.0". The sign is put in front of the formatted magnitude.
    const int v = qint16(word);
    const int magnitude = std::abs(v);
    const QString text = tenths ? QString::number(magnitude / 10.0, 'f', 1) : QString::number(magnitude);
    return v < 0 ? QLatin1Char('-') + text : text;
}

QString DiagnosticsValues::analogPercentText(quint16 word)
{
    // Traced: 4096 gives "50.0 %", 8192 gives "100.0 %", and 65535 gives "800.0 %". The word is
    // unsigned here, so the result is never negative.
    return QString::number(double(word) * 100.0 / 8192.0, 'f', 1) + QStringLiteral(" %");
}

QString DiagnosticsValues::valueText(Signal signal) const
{
    const SignalInfo &s = Signals[int(signal)];
    // Only the HMI torque reference has no entry, so it shows "0.0" whatever words are stored.
    if (s.entry == 0)
        return QStringLiteral("0.0");
    return signedText(word(s.entry), s.tenths);
}

QString DiagnosticsValues::energyUnit() const
{
    // Only the low two bits count: 0 gives Wh, 1 gives kWh, and 2 or 3 give MWh. An unread word is
    // 0, so the unit reads Wh.
    switch (word(EnergyUnitEntry) & 0x3) {
    case 0: return QStringLiteral("Wh");
    case 1: return QStringLiteral("kWh");
    default: return QStringLiteral("MWh");
    }
}

QString DiagnosticsValues::unit(Signal signal) const
{
    const SignalInfo &s = Signals[int(signal)];
    return s.unit ? QLatin1String(s.unit) : energyUnit();
}

QString DiagnosticsValues::valueWithUnit(Signal signal) const
{
    // For example "31.5 Hz". The energy unit comes from the unit word at the moment of the call.
    return valueText(signal) + QLatin1Char(' ') + unit(signal);
}

bool DiagnosticsValues::lamp(Lamp lamp) const
{
    const LampInfo &l = Lamps[int(lamp)];
    if (!isRead(l.entry))
        return false;
    // Shifts the bit down and masks it. For Stop (bit 2, lit when clear), a drive status word of
    // 0x0004 gives set true, so the lamp is off.
    const bool set = (word(l.entry) >> l.bit) & 1;
    return l.whenClear ? !set : set;
}

QString DiagnosticsValues::analogInputText(int n) const
{
    // n counts from 1, so input 1 is entry 20 and input 4 is entry 23. Outputs 1 to 3 below are
    // entries 24 to 26.
    return analogPercentText(word(FirstAnalogInputEntry + n - 1));
}

QString DiagnosticsValues::analogOutputText(int n) const
{
    return analogPercentText(word(FirstAnalogOutputEntry + n - 1));
}

bool DiagnosticsValues::logicInput(int n) const
{
    // LI n is bit n-1: LI1 is bit 0 and LI14 is bit 13.
    return (word(LogicInputsEntry) >> (n - 1)) & 1;
}

bool DiagnosticsValues::relay(int n) const
{
    // Relays and logic outputs share one word. R1 to R4 are bits 0 to 3, and LO1 to LO4 are bits 8
    // to 11, since n+7 takes LO1 to bit 8.
    return (word(OutputsEntry) >> (n - 1)) & 1;
}

bool DiagnosticsValues::logicOutput(int n) const
{
    return (word(OutputsEntry) >> (n + 7)) & 1;
}

QString DiagnosticsValues::logicInputsText() const
{
    // The lambda captures `this` so that `litList` can test each input by its number.
    return litList(QStringLiteral("LI"), LogicInputCount, [this](int n) { return logicInput(n); });
}

QString DiagnosticsValues::relaysText() const
{
    return litList(QStringLiteral("R"), RelayCount, [this](int n) { return relay(n); });
}

QString DiagnosticsValues::logicOutputsText() const
{
    return litList(QStringLiteral("LO"), LogicOutputCount, [this](int n) { return logicOutput(n); });
}
