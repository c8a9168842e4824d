#pragma once

// One simulated KD Series drive: its parameter registers, identification,
// status, command and I/O words, a motor that follows the ramp, the fault log,
// the store and initialise commands and a simple PI regulator. The motor is
// advanced by the clock (seconds since the simulator started), never by the
// number of requests.

#include "modelcatalogue.h"
#include "protocol/driveregisters.h"

#include <QHash>
#include <QMap>
#include <array>

class SimDrive {
public:
    enum Result { Ok = 0, IllegalAddress = 2, IllegalValue = 3 };

    SimDrive(int station, ModelCatalogue &catalogue, const ModelRegisters *model, quint16 firmware, double now);

    int station() const { return m_station; }
    quint32 kvaCode() const { return m_model->kvaCode; }

    // MODBUS access: exception code 2 for a register the drive lacks, 3 for a
    // value outside the limits or a read-only register.
    Result read(quint16 reg, quint16 *value, double now);
    Result write(quint16 reg, quint16 value, double now);
    bool has(quint16 reg) const;

    // Control channel (test and trainer access).
    bool forceSet(quint16 reg, quint16 value, double now); // bypasses limits; holds computed registers
    void release(quint16 reg) { m_overrides.remove(reg); }
    void releaseAll() { m_overrides.clear(); }
    void trip(int code, double now);
    void clearFault(double now);
    void setInputs(quint16 bits, double now);
    void setFirmware(quint16 word) { m_firmware = word; }
    quint32 storeCount() const { return m_storeCount; }
    // A drive without the counter registers 7101-7105 answers them with exception 2.
    void setCountersPresent(bool present) { m_hasCounters = present; }
    bool countersPresent() const { return m_hasCounters; }
    void countRequest() { ++m_requests; }

private:
    void advance(double now);
    void step(double dt);
    bool computed(quint16 reg) const;
    quint16 computedValue(quint16 reg) const;
    quint16 param(quint16 reg) const { return m_params.value(reg); }
    double paramValue(quint16 reg, double fallback) const;
    bool channelIsModbus() const { return m_commandChannel == 10; }
    bool piActive() const;
    bool runDemanded(bool *reverse, int *stopKind) const;
    double referenceHz() const;
    double highSpeed() const { return paramValue(3104, 60); }
    bool running() const { return m_runActive || m_frequency != 0; }
    void initialise(quint16 scope);
    void pushFaultLog(int code);
    quint16 driveStatusWord() const;

    int m_station;
    ModelCatalogue &m_catalogue;
    const ModelRegisters *m_model;
    quint16 m_firmware;

    QMap<quint16, quint16> m_params;
    QMap<quint16, quint16> m_stored; // what the last store command kept
    QHash<quint16, quint16> m_overrides;

    // Writable fixed registers.
    quint16 m_commandWord = 0;
    qint16 m_speedReference = 0;
    quint16 m_maxSpeedReference = 1800;
    quint16 m_commandChannel = 1;
    quint16 m_initScope = 0;
    quint16 m_initTrigger = 0;
    quint16 m_piFeedbackMin = 0;
    quint16 m_piFeedbackMax = 1000;

    // Inputs.
    quint16 m_logicInputs = 0;
    std::array<quint16, 4> m_analogInputs{};

    // Motor and drive state.
    double m_time = 0;
    double m_startTime = 0;
    double m_frequency = 0; // Hz, negative in reverse
    double m_target = 0;
    bool m_runActive = false;
    bool m_runBlocked = false; // after a fault, until the run command is withdrawn
    bool m_accelerating = false, m_decelerating = false, m_currentLimit = false, m_braking = false;
    double m_torque = 0, m_current = 0, m_voltage = 0, m_power = 0, m_speed = 0;
    double m_motorThermal = 0, m_driveThermal = 25;
    double m_energyWh = 0;
    double m_runSeconds = 0;
    quint32 m_starts = 0, m_trips = 0;
    // The service life before the simulator started: hours and starts of a
    // drive that has been in use; trips start at 0 as the fault log is empty.
    double m_hoursBefore = 0, m_runHoursBefore = 0;
    bool m_hasCounters = true;
    double m_piOutput = 0, m_piIntegral = 0, m_piError = 0, m_piFeedback = 0;
    bool m_faultResetBit = false;

    int m_fault = 0;
    int m_lastFault = 0;
    std::array<quint16, 8> m_faultLog{};
    quint32 m_storeCount = 0;
    quint32 m_requests = 0;
};
