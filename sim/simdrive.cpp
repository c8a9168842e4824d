/*
 * Simulates one drive behind MODBUS register access. read, write and forceSet first call advance,
 * which runs step in slices of about 10 ms up to the request time. The motor therefore evolves
 * with the clock, and a new command or input only affects time after it arrives. step derives the
 * run demand from the command word or the logic inputs, then ramps the output frequency toward the
 * reference. It also models current, torque, heating, energy and the PI loop, and trips on motor
 * overload. Registers are looked up as held overrides first, then parameters, then values computed
 * from that state.
 */
#include "simdrive.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

using namespace DriveRegister;

namespace {

// These are time constants of the first-order lags passed to approach. After one tau, a value has
// covered about 63% of the gap to its target.
constexpr double MotorThermalTau = 300.0; // s; a motor warms up over minutes
constexpr double DriveThermalTau = 60.0;
constexpr double ProcessTau = 2.0;     // s; the simulated PI process
// step trips with code 17 once the motor thermal state reaches this value. clearFault drops it
// just below, so that a reset holds.
constexpr double OverloadTrip = 118.0; // % motor thermal state: OLF

// Rounds, clamps to the signed 16-bit range and returns the two's complement bits, so word(-12.6)
// gives -13, sent as 0xFFF3.
quint16 word(double v)
{
    const double r = std::round(v);
    return static_cast<quint16>(static_cast<qint16>(std::clamp(r, -32768.0, 32767.0)));
}

// Rounds and clamps to 0..65535, so a negative value reads as 0.
quint16 uWord(double v)
{
    return static_cast<quint16>(std::clamp(std::round(v), 0.0, 65535.0));
}

// Gives the exact step of a first-order lag over dt, so the result does not depend on how time is
// sliced. With dt equal to tau, the value moves about 63% of the way to the target.
double approach(double value, double target, double dt, double tau)
{
    return value + (target - value) * (1.0 - std::exp(-dt / tau));
}

// Treats zero as positive and returns 1 for it.
double sign(double v)
{
    return v < 0 ? -1.0 : 1.0;
}

// Initialise scopes (register 64082) by page of the parameter table.
bool scopeCovers(quint16 scope, const QString &page)
{
    // Bit 1 covers every page. Otherwise the first character of the page picks one bit: page "31"
    // needs bit 8, and an empty or unlisted page falls back to bit 2.
    if (scope & 1)
        return true;
    const QChar c = page.isEmpty() ? QChar() : page.at(0);
    if (c == QLatin1Char('1') || c == QLatin1Char('2'))
        return scope & 4; // settings (the quick-start page repeats settings)
    if (c == QLatin1Char('3'))
        return scope & 8; // motor
    if (c == QLatin1Char('L') || c == QLatin1Char('M'))
        return scope & 32; // the PI regulator inside the drive
    if (c == QLatin1Char('W')) {
        // Only pages W1 and W3 map to bit 32768; other W pages use bit 16.
        if (page == QLatin1String("W1") || page == QLatin1String("W3"))
            return scope & 32768; // communication option cards
        return scope & 16;
    }
    if (c == QLatin1Char('X'))
        return scope & 64; // monitoring and fault management
    return scope & 2;      // I/O, command channels and application functions
}

// write rejects an initialise scope that has any bit outside this set.
constexpr quint16 KnownScopes = 1 | 2 | 4 | 8 | 16 | 32 | 64 | 128 | 32768;

} // namespace

// Parameters start at the model defaults and also form the stored set. The service history comes
// from the station number: station 3 gives 4200 + 4125 = 8325 hours, floor(4828.5) = 4828 run
// hours and 1379 starts.
SimDrive::SimDrive(int station, ModelCatalogue &catalogue, const ModelRegisters *model, quint16 firmware, double now)
    : m_station(station), m_catalogue(catalogue), m_model(model), m_firmware(firmware)
{
    m_params = model->defaults;
    m_stored = m_params;
    m_time = m_startTime = now;
    // A drive some years in service, different per station.
    m_hoursBefore = 4200 + 1375 * station % 9000;
    m_runHoursBefore = std::floor(m_hoursBefore * 0.58);
    m_starts = quint32(m_runHoursBefore / 3.5);
}

// Returns the fallback when the model has no definition for reg, its definition list is empty or
// no parameter is held. Otherwise the raw word is decoded through the first definition.
double SimDrive::paramValue(quint16 reg, double fallback) const
{
    const auto it = m_model->entries.constFind(reg);
    if (it == m_model->entries.constEnd() || it->isEmpty() || !m_params.contains(reg))
        return fallback;
    return decodeValue(it->first(), m_params.value(reg));
}

// PI regulation is on only for assignment values 1 to 4. step uses that value minus 1 as the index
// of the analog feedback input.
bool SimDrive::piActive() const
{
    const quint16 pif = param(PiAssignment);
    return pif >= 1 && pif <= 4;
}

bool SimDrive::has(quint16 reg) const
{
    return m_params.contains(reg) || computed(reg);
}

// These registers are answered from simulator state rather than from the parameter map. The
// counter block exists only while m_hasCounters is set. Without it, read gives IllegalAddress for
// those five registers unless a parameter or held value answers them.
bool SimDrive::computed(quint16 reg) const
{
    switch (reg) {
    case DriveTypeLow:
    case DriveTypeHigh:
    case RatedCurrent:
    case CommTest:
    case StatusWord:
    case OutputFrequency:
    case FrequencyReference:
    case MotorCurrent:
    case MotorTorque:
    case ExtendedStatusWord:
    case MainsVoltage:
    case MotorVoltage:
    case DriveThermal:
    case MotorPower:
    case MotorThermal:
    case Energy:
    case EnergyUnit:
    case DriveStatusWord:
    case FirmwareWord:
    case LogicInputs:
    case Outputs:
    case ActiveFault:
    case LastFault:
    case CommandWord:
    case HmiFrequencyReference:
    case StoreCommand:
    case SpeedReference:
    case MotorSpeed:
    case MaxSpeedReference:
    case CommandChannel:
    case PiFeedbackMin:
    case PiFeedbackMax:
    case PiOutputMax:
    case PiError:
    case PiFeedback:
    case PiOutput:
    case InitScope:
    case InitTrigger: return true;
    default: break;
    }
    return (reg >= AnalogInput1 && reg < AnalogInput1 + 4) || (reg >= AnalogOutput1 && reg < AnalogOutput1 + 3) ||
           (m_hasCounters && reg >= Counters && reg < Counters + 5) || (reg >= FaultRecord1 && reg < FaultRecord1 + 8);
}

// Both control sources fill reverse and stopKind: 0 means none, 1 quick stop and 2 coast.
bool SimDrive::runDemanded(bool *reverse, int *stopKind) const
{
    *reverse = false;
    *stopKind = 0;
    // Channel 10 is MODBUS. Bit 11 sets reverse. A cleared bit 1 coasts, and this is checked
    // before a cleared bit 2, which quick-stops. Running needs all of bits 0 to 3, so 0x000F runs
    // forward and 0x080F runs reverse.
    if (channelIsModbus()) {
        const quint16 w = m_commandWord;
        *reverse = (w & 0x0800) != 0;
        if (!(w & 0x0002)) { // voltage disabled: the motor coasts
            *stopKind = 2;
            return false;
        }
        if (!(w & 0x0004)) { // quick stop
            *stopKind = 1;
            return false;
        }
        return (w & 0x000F) == 0x000F;
    }
    // Terminals, 2-wire control: LI1 forward, LI2 reverse.
    const bool fwd = m_logicInputs & 0x0001;
    // With both inputs on, forward wins.
    const bool rev = m_logicInputs & 0x0002;
    *reverse = rev && !fwd;
    return fwd || rev;
}

// The PI output takes precedence. Otherwise reference channels 1 to 4 scale that analog input,
// held value first, with 8192 as full scale and saturation above it. For example, 4096 at a high
// speed of 50 Hz gives 25 Hz.
double SimDrive::referenceHz() const
{
    const double hsp = highSpeed();
    if (piActive())
        return m_piOutput;
    const quint16 fr1 = param(ReferenceChannel);
    if (fr1 >= 1 && fr1 <= 4) {
        const quint16 ai = m_overrides.value(AnalogInput1 + fr1 - 1, m_analogInputs[fr1 - 1]);
        return std::min(ai, quint16(8192)) / 8192.0 * hsp;
    }
    // Channel 164 scales the MODBUS speed reference by the maximum reference, so 900 of 1800 at 60
    // Hz gives 30 Hz. The sign is dropped, because runDemanded decides the direction.
    if (fr1 == 164) { // MODBUS
        const double max = std::max<double>(1, m_maxSpeedReference);
        return std::min(std::abs(double(m_speedReference)), max) / max * hsp;
    }
    return 0;
}

void SimDrive::advance(double now)
{
    double dt = now - m_time;
    // An earlier or equal time is ignored, so the simulated clock never runs backward.
    if (dt <= 0)
        return;
    // Small steps keep the ramp and the filters exact enough; after a long idle
    // spell the steps grow so that catching up stays cheap.
    const int steps = std::clamp(static_cast<int>(std::ceil(dt / 0.01)), 1, 4000);
    const double h = dt / steps;
    for (int i = 0; i < steps; ++i)
        step(h);
    m_time = now;
}

void SimDrive::step(double dt)
{
    bool reverse = false;
    int stopKind = 0;
    bool run = runDemanded(&reverse, &stopKind);
    // After a trip the run stays blocked until the demand drops with no fault active. A run
    // command held through the reset therefore does not restart the motor.
    if (m_runBlocked) {
        if (!run && m_fault == 0)
            m_runBlocked = false; // the run command was withdrawn after the reset
        run = false;
    }
    if (m_fault != 0) {
        run = false;
        stopKind = 2;
    }
    // Starts count rising edges of the effective run, taken after blocking and faults.
    if (run && !m_runActive)
        ++m_starts;
    m_runActive = run;

    const double hsp = highSpeed();
    // The value of register 3105, capped at high speed, is the minimum output while running. When
    // stopped, the target is 0.
    const double lsp = std::min(paramValue(3105, 0), hsp);
    double ref = std::clamp(referenceHz(), 0.0, hsp);
    if (run)
        ref = std::max(ref, lsp);
    m_target = run ? (reverse ? -ref : ref) : 0;

    // Register 9602, at least 1, is the frequency span covered in the times held by 9001 and 9002.
    // With 60, 3 s and 10 ms steps, the frequency moves 0.2 Hz per step. A quick stop divides the
    // deceleration time by 4.
    const double frs = std::max(1.0, paramValue(9602, 60));
    m_accelerating = m_decelerating = false;
    if (stopKind == 2) {
        m_frequency = 0; // freewheel: the output stops at once
    } else if (m_frequency != m_target) {
        const double acc = std::max(0.1, paramValue(9001, 3));
        const double dec = std::max(0.1, paramValue(9002, 3)) / (stopKind == 1 ? 4 : 1);
        const double accStep = frs / acc * dt, decStep = frs / dec * dt;
        double f = m_frequency;
        const double t = m_target;
        // On a stop or a change of direction, the frequency first decelerates to 0. Later steps
        // then accelerate in the new direction from standstill.
        if (f != 0 && (t == 0 || (f > 0) != (t > 0))) {
            f = std::abs(f) <= decStep ? 0 : f - sign(f) * decStep; // towards zero first
            m_decelerating = true;
        } else if (std::abs(t) > std::abs(f)) {
            f += sign(t) * accStep;
            if (std::abs(f) > std::abs(t))
                f = t;
            m_accelerating = true;
        } else {
            f -= sign(f) * decStep;
            if (std::abs(f) < std::abs(t))
                f = t;
            m_decelerating = true;
        }
        // A step that lands on the target ends the ramp: the status must not show
        // it still ramping until the next step.
        if (f == t)
            m_accelerating = m_decelerating = false;
        m_frequency = f;
    }

    // Motor signals.
    const DriveSizeValues &size = m_model->size;
    // Motor ratings come from registers 9601, 9603, 9604, 9613 and 9622, with the drive size
    // values as fallbacks; 9622 falls back to the 9603 value.
    const double uns = paramValue(9601, size.umot);
    const double ncr = std::max(0.1, paramValue(9603, size.imot));
    const double nsp = std::max(1.0, paramValue(9604, size.nmot));
    const double npr = paramValue(9613, size.pmot);
    const double ith = std::max(0.1, paramValue(9622, ncr));
    const double cli = paramValue(9201, 1.5 * size.in);
    const double absf = std::abs(m_frequency);
    const double ratio = absf / frs;
    m_currentLimit = m_braking = false;
    if (absf > 0) {
        // Load is in percent: 70 at a ratio of 1, plus 60 while accelerating and minus 50 while
        // decelerating. While decelerating, it turns negative below a ratio of about 0.71, and
        // that negative load marks braking.
        double load = 30 + 40 * std::pow(std::min(ratio, 1.5), 2); // a fan-like load
        if (m_accelerating)
            load += 60;
        if (m_decelerating)
            load -= 50;
        m_torque = load;
        // Current is 40% of the rated value at no load and equals it at 100% load, since sqrt(0.16
        // + 0.84) = 1. Register 9201 caps the current and sets the current-limit flag.
        m_current = ncr * std::sqrt(0.16 + 0.84 * (load / 100) * (load / 100));
        if (cli > 0 && m_current > cli) {
            m_current = cli;
            m_currentLimit = true;
        }
        m_voltage = uns * std::min(1.0, ratio);
        m_power = load * std::min(ratio, 1.0);
        // Pole pairs come from 9602 and 9604. For example, 60 Hz and 1450 rpm give round(2.48) =
        // 2, a synchronous 1800 rpm and a slip of 350 rpm, which is scaled by the load.
        const double polePairs = std::max(1.0, std::round(frs * 60.0 / nsp));
        const double slip = std::max(0.0, frs * 60 / polePairs - nsp);
        m_speed = sign(m_frequency) * std::max(0.0, absf * 60 / polePairs - slip * load / 100);
        m_braking = m_decelerating && load < 0;
        m_runSeconds += dt;
        // Energy only accumulates from positive power: the 9613 value times 1000, scaled by the
        // power percent and integrated over dt in hours.
        m_energyWh += std::max(0.0, npr * 1000 * m_power / 100) * dt / 3600;
    } else {
        m_torque = m_current = m_voltage = m_power = m_speed = 0;
    }
    // Motor heat tends to the square of the current over the 9622 value, as a percentage. A steady
    // current at that value settles at 100, so the 118 trip needs about 1.09 times it. Drive heat
    // rests at 25 with no current.
    m_motorThermal = approach(m_motorThermal, std::pow(m_current / ith, 2) * 100, dt, MotorThermalTau);
    m_driveThermal =
        approach(m_driveThermal, 25 + 75 * std::pow(m_current / std::max(0.1f, size.in), 2), dt, DriveThermalTau);

    // The PI regulator: the feedback input follows the motor through a lag, as a
    // pump or fan process would, so the loop settles.
    if (piActive()) {
        // piActive guarantees an assignment of 1 to 4, so input is an index from 0 to 3.
        const int input = param(PiAssignment) - 1;
        // Unless held by forceSet, the feedback input lags the output frequency as a fraction of
        // high speed, reaching 8192 at full speed.
        if (!m_overrides.contains(AnalogInput1 + input)) {
            const double process = std::min(1.0, absf / std::max(0.1, hsp)) * 8192;
            m_analogInputs[input] = uWord(approach(m_analogInputs[input], process, dt, ProcessTau));
        }
        const quint16 fb = m_overrides.value(AnalogInput1 + input, m_analogInputs[input]);
        m_piFeedback = std::min(fb, quint16(8192)) / 8192.0 * 100;
        // The error is in percent of the feedback range, and direction 1 inverts its sign.
        double err = paramValue(PiReference, 0) - m_piFeedback;
        if (param(PiDirection) == 1)
            err = -err;
        m_piError = err;
        const double kp = paramValue(PiGain, 1), ki = paramValue(PiIntegral, 1);
        // The integral is clamped to 0 to high speed so it cannot wind up. Both terms reset while
        // stopped, so each start begins from zero output. For example, gain 1, a 10% error and 50
        // Hz give 5 Hz of proportional action.
        if (m_runActive) {
            m_piIntegral = std::clamp(m_piIntegral + ki * err / 100 * hsp * dt, 0.0, hsp);
            m_piOutput = std::clamp(kp * err / 100 * hsp + m_piIntegral, 0.0, hsp);
        } else {
            m_piIntegral = m_piOutput = 0;
        }
    } else {
        m_piIntegral = m_piOutput = m_piError = m_piFeedback = 0;
    }

    // Only a healthy drive trips, so an existing fault code stays until it is cleared.
    if (m_fault == 0 && m_motorThermal >= OverloadTrip)
        trip(17, m_time); // motor overload
}

// Bit 0 means healthy and bit 3 faulted. Bit 2 is set while running or still turning, and bit 4
// when reverse is output or commanded. Bit 5 is set once a nonzero target is reached.
quint16 SimDrive::driveStatusWord() const
{
    quint16 w = 0x0002; // mains present
    if (m_fault == 0)
        w |= 0x0001;
    else
        w |= 0x0008;
    if (running())
        w |= 0x0004;
    if (m_frequency < 0 || (m_runActive && m_target < 0))
        w |= 0x0010;
    if (m_runActive && m_target != 0 && m_frequency == m_target)
        w |= 0x0020;
    return w;
}

quint16 SimDrive::computedValue(quint16 reg) const
{
    const DriveSizeValues &size = m_model->size;
    const double hsp = highSpeed();
    const bool alarm = m_motorThermal >= 100;
    switch (reg) {
    case DriveTypeLow: return static_cast<quint16>(m_model->kvaCode & 0xFFFF);
    case DriveTypeHigh: return static_cast<quint16>(m_model->kvaCode >> 16);
    case RatedCurrent: return uWord(size.in * 10);
    case CommTest: return static_cast<quint16>(m_requests);
    case FirmwareWord: return m_firmware;
    // A fault gives 0x0008 regardless of commands. On MODBUS the word follows the command bits in
    // the same order as runDemanded; on terminals it is 0x0027 while running and 0x0021 otherwise.
    // Bit 4 is added while the output turns, and bit 7 once motor heat reaches 100.
    case StatusWord: {
        quint16 w;
        if (m_fault != 0) {
            w = 0x0008;
        } else if (channelIsModbus()) {
            const quint16 c = m_commandWord;
            if (!(c & 0x0002))
                w = 0x0040; // switch on disabled
            else if (!(c & 0x0004))
                w = m_frequency != 0 ? 0x0007 : 0x0040; // quick stop active
            else if ((c & 0x000F) == 0x000F)
                w = 0x0027; // operation enabled
            else if (c & 0x0001)
                w = 0x0023; // switched on
            else
                w = 0x0021; // ready to switch on
        } else {
            w = m_runActive ? 0x0027 : 0x0021;
        }
        if (m_frequency != 0)
            w |= 0x0010;
        if (alarm)
            w |= 0x0080;
        return w;
    }
    case OutputFrequency: return word(m_frequency * 10);
    // Shows the demanded reference, signed by the demanded direction, even while stopped or
    // ramping, in tenths of a hertz.
    case FrequencyReference: {
        bool reverse = false;
        int stopKind = 0;
        runDemanded(&reverse, &stopKind);
        const double ref = std::clamp(referenceHz(), 0.0, hsp);
        return word((reverse ? -ref : ref) * 10);
    }
    case MotorCurrent: return uWord(m_current * 10);
    case MotorTorque: return word(m_torque * 10);
    case ExtendedStatusWord: {
        quint16 w = 0;
        if (m_frequency > 0 || (m_runActive && m_target > 0))
            w |= 1 << 2;
        if (m_frequency < 0 || (m_runActive && m_target < 0))
            w |= 1 << 15;
        if (alarm)
            w |= 1 << 7;
        if (m_braking)
            w |= 1 << 8;
        if (m_accelerating)
            w |= 1 << 9;
        if (m_decelerating)
            w |= 1 << 10;
        if (m_currentLimit)
            w |= 1 << 11;
        return w;
    }
    case MainsVoltage: {
        // Nominal supply with a slow ripple and a small drop under load.
        const double mains =
            size.umot * (1.0 + 0.004 * std::sin(2 * M_PI * m_time / 7.0)) * (1.0 - 0.01 * std::max(0.0, m_power) / 100);
        return uWord(mains * 10);
    }
    case MotorVoltage: return uWord(m_voltage);
    case DriveThermal: return uWord(m_driveThermal);
    case MotorPower: return word(m_power);
    case MotorThermal: return uWord(m_motorThermal);
    // The reading changes unit as it grows. Below 10000 Wh it reads Wh with unit 0, then thousands
    // with unit 1, then millions capped at 32767 with unit 2. For example, 25000 Wh reads 25 with
    // unit 1.
    case Energy:
        if (m_energyWh < 10000)
            return uWord(m_energyWh);
        if (m_energyWh < 10000e3)
            return uWord(m_energyWh / 1e3);
        return uWord(std::min(m_energyWh / 1e6, 32767.0));
    case EnergyUnit: return m_energyWh < 10000 ? 0 : (m_energyWh < 10000e3 ? 1 : 2);
    case DriveStatusWord: return driveStatusWord();
    case LogicInputs: return m_logicInputs;
    case Outputs: {
        quint16 w = 0;
        if (m_fault == 0)
            w |= 0x0001; // R1: drive healthy
        if (running())
            w |= 0x0002; // R2: running
        if (m_runActive && m_target != 0 && m_frequency == m_target)
            w |= 0x0100; // LO1: reference reached
        if (alarm)
            w |= 0x0200; // LO2: thermal alarm
        return w;
    }
    case ActiveFault: return static_cast<quint16>(m_fault);
    case LastFault: return static_cast<quint16>(m_lastFault);
    case CommandWord: return m_commandWord;
    // Uses the same scaling as the MODBUS reference in referenceHz, in tenths of a hertz.
    case HmiFrequencyReference: {
        const double max = std::max<double>(1, m_maxSpeedReference);
        return word(std::min(std::abs(double(m_speedReference)), max) / max * hsp * 10);
    }
    case StoreCommand: return 0;
    case SpeedReference: return static_cast<quint16>(m_speedReference);
    case MotorSpeed: return word(m_speed);
    case MaxSpeedReference: return m_maxSpeedReference;
    case CommandChannel: return m_commandChannel;
    case PiFeedbackMin: return m_piFeedbackMin;
    case PiFeedbackMax: return m_piFeedbackMax;
    case PiOutputMax: return uWord(hsp * 10);
    // PI error and feedback map percent onto the range between the feedback minimum and maximum,
    // so with 0 and 1000, 40% feedback reads 400.
    case PiError: return word(m_piError / 100 * (double(m_piFeedbackMax) - m_piFeedbackMin));
    case PiFeedback: return word(m_piFeedbackMin + m_piFeedback / 100 * (double(m_piFeedbackMax) - m_piFeedbackMin));
    case PiOutput: return uWord(m_piOutput * 10);
    case InitScope: return m_initScope;
    case InitTrigger: return m_initTrigger;
    default: break;
    }
    if (reg >= AnalogInput1 && reg < AnalogInput1 + 4)
        return m_analogInputs[reg - AnalogInput1];
    // Analog outputs are fractions scaled to 8192 at full scale: frequency over high speed,
    // current over the size rating and torque over 200%.
    if (reg >= AnalogOutput1 && reg < AnalogOutput1 + 3) {
        double v = 0;
        switch (reg - AnalogOutput1) {
        case 0: v = std::abs(m_frequency) / std::max(0.1, hsp); break; // AO1 output frequency
        case 1: v = m_current / std::max(0.1f, size.in); break;        // AO2 motor current
        default: v = std::abs(m_torque) / 200; break;                  // AO3 motor torque
        }
        return uWord(std::min(v, 1.0) * 8192);
    }
    // The counters are trips, powered hours including the service history, run hours and starts;
    // the fifth reads 0. Each saturates at 65535.
    if (reg >= Counters && reg < Counters + 5) {
        switch (reg - Counters) {
        case 0: return static_cast<quint16>(std::min<quint32>(m_trips, 65535));
        case 1: return uWord(std::floor(m_hoursBefore + (m_time - m_startTime) / 3600));
        case 2: return uWord(std::floor(m_runHoursBefore + m_runSeconds / 3600));
        case 3: return static_cast<quint16>(std::min<quint32>(m_starts, 65535));
        default: return 0;
        }
    }
    if (reg >= FaultRecord1 && reg < FaultRecord1 + 8)
        return m_faultLog[reg - FaultRecord1];
    return 0;
}

SimDrive::Result SimDrive::read(quint16 reg, quint16 *value, double now)
{
    // Advancing first makes the reply reflect the state at the request time.
    advance(now);
    if (const auto it = m_overrides.constFind(reg); it != m_overrides.constEnd()) {
        *value = *it;
        return Ok;
    }
    if (const auto it = m_params.constFind(reg); it != m_params.constEnd()) {
        *value = *it;
        return Ok;
    }
    if (!computed(reg))
        return IllegalAddress;
    *value = computedValue(reg);
    return Ok;
}

SimDrive::Result SimDrive::write(quint16 reg, quint16 value, double now)
{
    advance(now);
    // Parameters take only values the model accepts. Fixed registers check their own ranges. Any
    // other computed register is read-only and gives IllegalValue, while an unknown register gives
    // IllegalAddress.
    if (m_params.contains(reg)) {
        if (!m_model->accepts(reg, value))
            return IllegalValue;
        m_params[reg] = value;
        return Ok;
    }
    switch (reg) {
    case CommandWord:
        // Only a rising edge of bit 7 clears a fault, so a master that keeps the bit set does not
        // reset a later trip.
        if ((value & 0x0080) && !(m_commandWord & 0x0080) && m_fault != 0)
            clearFault(now); // fault reset on the rising edge of bit 7
        m_commandWord = value;
        return Ok;
    case SpeedReference: m_speedReference = static_cast<qint16>(value); return Ok;
    case MaxSpeedReference:
        if (value < 1 || value > 30000)
            return IllegalValue;
        m_maxSpeedReference = value;
        return Ok;
    case CommandChannel:
        if (value != 1 && value != 2 && value != 3 && value != 10 && value != 20 && value != 30)
            return IllegalValue;
        m_commandChannel = value;
        return Ok;
    case StoreCommand:
        // Value 2 copies the parameters into the stored set and counts the store; 0 is accepted
        // and does nothing.
        if (value == 2) {
            m_stored = m_params;
            ++m_storeCount;
            return Ok;
        }
        return value == 0 ? Ok : IllegalValue;
    case InitScope:
        if (value & ~KnownScopes)
            return IllegalValue;
        m_initScope = value;
        return Ok;
    case InitTrigger:
        // Writing 0 re-arms the trigger. Writing 1 runs initialise once, and the register then
        // reads 1.
        if (value == 0) {
            m_initTrigger = 0;
            return Ok;
        }
        // A drive refuses to reset its settings while the motor turns.
        if (value != 1 || m_initScope == 0 || running())
            return IllegalValue;
        initialise(m_initScope);
        m_initTrigger = 1;
        return Ok;
    case PiFeedbackMin:
        if (value > 32767)
            return IllegalValue;
        m_piFeedbackMin = value;
        return Ok;
    case PiFeedbackMax:
        if (value < 1 || value > 32767)
            return IllegalValue;
        m_piFeedbackMax = value;
        return Ok;
    default: break;
    }
    return computed(reg) ? IllegalValue : IllegalAddress;
}

bool SimDrive::forceSet(quint16 reg, quint16 value, double now)
{
    // Parameters are set without the model limits. Command, store and initialise registers first
    // go through write so that their side effects happen. If write rejects the value, it is stored
    // raw instead, except StoreCommand, which then becomes a held value.
    advance(now);
    if (m_params.contains(reg)) {
        m_params[reg] = value;
        return true;
    }
    switch (reg) {
    case CommandWord:
    case StoreCommand:
    case InitScope:
    case InitTrigger:
        if (write(reg, value, now) == Ok)
            return true;
        break;
    default: break;
    }
    switch (reg) {
    case CommandWord: m_commandWord = value; return true;
    case SpeedReference: m_speedReference = static_cast<qint16>(value); return true;
    case MaxSpeedReference: m_maxSpeedReference = value; return true;
    case CommandChannel: m_commandChannel = value; return true;
    case InitScope: m_initScope = value; return true;
    case InitTrigger: m_initTrigger = value; return true;
    case PiFeedbackMin: m_piFeedbackMin = value; return true;
    case PiFeedbackMax: m_piFeedbackMax = value; return true;
    case LogicInputs: m_logicInputs = value; return true;
    default: break;
    }
    if (reg >= AnalogInput1 && reg < AnalogInput1 + 4) {
        m_analogInputs[reg - AnalogInput1] = value;
        // Held like a computed register, so a PI feedback input stays where it was put.
        m_overrides.insert(reg, value);
        return true;
    }
    // Any other computed register is pinned: read returns the held value until release, while step
    // keeps using the internal state.
    if (computed(reg)) {
        m_overrides.insert(reg, value); // held until released
        return true;
    }
    return false;
}

void SimDrive::initialise(quint16 scope)
{
    // Page 11 entries are ignored for each parameter, and a parameter defined only there is
    // treated as a page 21 settings entry. Covered parameters return to the model defaults.
    for (auto it = m_model->entries.constBegin(); it != m_model->entries.constEnd(); ++it) {
        // The quick-start page repeats entries of other pages: those pages decide.
        bool covered = false, elsewhere = false;
        for (const ParameterDefinition &e : it.value()) {
            if (e.pageId == QLatin1String("11"))
                continue;
            elsewhere = true;
            covered = covered || scopeCovers(scope, e.pageId);
        }
        if (!elsewhere)
            covered = scopeCovers(scope, QStringLiteral("21"));
        if (covered)
            m_params[it.key()] = m_model->defaults.value(it.key());
    }
    m_stored = m_params; // a drive keeps its factory settings once initialised
}

// The newest fault goes to index 0, and the eighth entry is dropped.
void SimDrive::pushFaultLog(int code)
{
    for (int i = 7; i > 0; --i)
        m_faultLog[i] = m_faultLog[i - 1];
    m_faultLog[0] = static_cast<quint16>(code);
}

void SimDrive::trip(int code, double now)
{
    // The clock only advances when now is later, so an older time never moves it back. The output
    // then drops to zero at once, and the run stays blocked until the command is withdrawn.
    if (now > m_time)
        advance(now);
    m_fault = code;
    m_lastFault = code;
    ++m_trips;
    pushFaultLog(code);
    m_frequency = m_target = 0;
    m_runActive = false;
    m_runBlocked = true; // the run command has to be given again after the reset
    m_accelerating = m_decelerating = m_currentLimit = m_braking = false;
    m_torque = m_current = m_voltage = m_power = m_speed = 0;
}

void SimDrive::clearFault(double now)
{
    // Clearing does not lift the run block; step lifts it once the run demand is gone.
    if (now > m_time)
        advance(now);
    m_fault = 0;
    if (m_motorThermal >= OverloadTrip)
        m_motorThermal = OverloadTrip - 1; // let a reset stick after an overload
}

void SimDrive::setInputs(quint16 bits, double now)
{
    // The elapsed time is simulated with the old inputs before the new bits apply.
    advance(now);
    m_logicInputs = bits;
}
