#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The drive words the diagnostics window reads, in the order it reads them,
// one per step, and what they mean: lamps, signal texts with their units,
// analog texts, the inputs and outputs and the faults. Entries are numbered
// from 1 as the window counts its steps.
class DiagnosticsValues {
public:
    static constexpr int EntryCount = 40;

    // Entries of the list (1-based).
    enum Entry {
        StatusWordEntry = 1,
        FrequencyReferenceEntry = 2,
        OutputFrequencyEntry = 3,
        MotorCurrentEntry = 4,
        MotorVoltageEntry = 5,
        MainsVoltageEntry = 6,
        MotorTorqueEntry = 7,
        HmiFrequencyReferenceEntry = 8,
        MotorSpeedEntry = 9,
        MotorThermalEntry = 10,
        EnergyUnitEntry = 11,
        ActiveFaultEntry = 12,
        EnergyEntry = 13,
        MotorPowerEntry = 14,
        FirstCounterEntry = 15,
        FirstAnalogInputEntry = 20,
        FirstAnalogOutputEntry = 24,
        LogicInputsEntry = 27,
        OutputsEntry = 28,
        DriveStatusEntry = 29,
        DriveThermalEntry = 30,
        ExtendedStatusEntry = 31,
        LastFaultEntry = 32,
        FirstFaultRecordEntry = 33,
    };

    // The shown signals with a value and a unit.
    enum class Signal {
        FrequencyReference,
        OutputFrequency,
        MotorCurrent,
        MotorVoltage,
        MainsVoltage,
        MotorTorque,
        HmiFrequencyReference,
        HmiTorqueReference, // read from nowhere: always "0.0"
        MotorSpeed,
        MotorThermal,
        Energy,
        MotorPower,
        DriveThermal,
    };
    static constexpr int SignalCount = 13;

    // The lamps of the status words, in the order of the status report.
    enum class Lamp {
        Stop,
        DriveRunning,
        ReverseRamp,
        ReadyToSwitchOn,
        SwitchedOn,
        OperationEnabled,
        PowerStageOn,
        QuickStop,
        SwitchedOnDisabled,
        Fault,
        InAcceleration,
        InDeceleration,
        DcInjection,
        BrakingTransistor,
        AlarmPresent,
        CurrentTorqueLimit,
        ThermalOverload,
    };
    static constexpr int LampCount = 17;

    static constexpr int LogicInputCount = 14;
    static constexpr int RelayCount = 4;
    static constexpr int LogicOutputCount = 4;
    static constexpr int AnalogInputCount = 4;
    static constexpr int AnalogOutputCount = 3;
    static constexpr int FaultRecordCount = 8;

    // The register read by an entry.
    static quint16 registerOf(int entry);

    void clear()
    {
        m_words.fill(0);
        m_read.fill(false);
    }
    quint16 word(int entry) const { return m_words[size_t(entry - 1)]; }
    void setWord(int entry, quint16 value)
    {
        m_words[size_t(entry - 1)] = value;
        m_read[size_t(entry - 1)] = true;
    }
    // Whether the entry holds a value since the last clear.
    bool isRead(int entry) const { return m_read[size_t(entry - 1)]; }
    // Sets the word of the entry that reads `reg`; false when no entry does.
    bool setRegister(quint16 reg, quint16 value);

    // ---- texts
    static QString caption(Signal signal);  // "Output frequency:"
    static QString lampCaption(Lamp lamp);  // "Ready to switch on"
    QString valueText(Signal signal) const; // "31.5", "-10.0", "945"
    QString unit(Signal signal) const;      // "Hz"; the energy's from its unit word
    // Value text, a space and unit.
    QString valueWithUnit(Signal signal) const;
    QString energyUnit() const;
    // Lit by its status bit; a lamp whose word was not read is dark ("Stop"
    // is lit by a clear bit, which a word not read yet must not fake).
    bool lamp(Lamp lamp) const;

    // A signed word as a text: its magnitude in tenths with one decimal or as
    // a whole number, "-" in front when negative.
    static QString signedText(quint16 word, bool tenths);
    // An analog word: word * 100 / 8192 with one decimal and " %".
    static QString analogPercentText(quint16 word);
    QString analogInputText(int n) const;  // n = 1..4
    QString analogOutputText(int n) const; // n = 1..3

    bool logicInput(int n) const;  // LI1..LI14
    bool relay(int n) const;       // R1..R4
    bool logicOutput(int n) const; // LO1..LO4
    // "(LI1) (LI3) " for the lit ones, "<None>" when none.
    QString logicInputsText() const;
    QString relaysText() const;
    QString logicOutputsText() const;

    int activeFault() const { return word(ActiveFaultEntry); }
    int lastFault() const { return word(LastFaultEntry); }
    int faultRecord(int n) const { return word(FirstFaultRecordEntry + n - 1); } // n = 1..8
    bool faultActive() const { return lamp(Lamp::Fault); }

private:
    std::array<quint16, EntryCount> m_words{};
    std::array<bool, EntryCount> m_read{};
};
