/*
 * Implements the slave side of the simulated bus. It provides the CRC helpers for RTU framing, a
 * fault injector that hands out one-shot or repeating link faults per request, and the request
 * handler that routes a PDU to the drive at its unit address. handle() counts the request and
 * takes this request's faults first. It then either refuses with an injected exception or calls
 * execute(), which decodes function 3 or 6 and reads or writes the drive register by register.
 * Drives and their firmware sit in two maps keyed by address, so a model change can rebuild a
 * drive with its recorded firmware.
 */
#include "modbusslave.h"

quint16 modbusCrc(const char *data, qsizetype length)
{
    quint16 crc = 0xFFFF;
    for (qsizetype i = 0; i < length; ++i) {
        // Each byte is folded into the low byte, then eight right shifts follow, each XORed with
        // the reflected polynomial when a 1 bit falls out.
        crc ^= static_cast<quint8>(data[i]);
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? static_cast<quint16>((crc >> 1) ^ 0xA001) : static_cast<quint16>(crc >> 1);
    }
    return crc;
}

QByteArray withCrc(const QByteArray &frame)
{
    const quint16 crc = modbusCrc(frame.constData(), frame.size());
    QByteArray out = frame;
    // For a CRC of 0x1234 this appends 0x34 then 0x12.
    out.append(static_cast<char>(crc & 0xFF));
    out.append(static_cast<char>(crc >> 8));
    return out;
}

bool crcValid(const char *data, qsizetype length)
{
    // The smallest frame is an address, a function code and two CRC bytes, so anything shorter
    // fails before a CRC is computed.
    if (length < 4)
        return false;
    const quint16 crc = modbusCrc(data, length - 2);
    return static_cast<quint8>(data[length - 2]) == (crc & 0xFF) && static_cast<quint8>(data[length - 1]) == (crc >> 8);
}

void FaultInjector::arm(Kind kind, int count, int parameter, int station, int after)
{
    m_armed[kind].after = after;
    // A count of 0 still arms one request. A negative count is kept as it is and never decremented
    // by take(), so it fires on every matching request.
    m_armed[kind].remaining = count == 0 ? 1 : count;
    m_armed[kind].parameter = parameter;
    m_armed[kind].station = station;
}

void FaultInjector::clear()
{
    for (Armed &a : m_armed)
        a = Armed();
}

FaultPlan FaultInjector::take(int station)
{
    FaultPlan plan;
    for (int k = 0; k < KindCount; ++k) {
        Armed &a = m_armed[k];
        // remaining 0 means disarmed. A kind armed for one station is skipped for the others
        // without using up its `after`.
        if (a.remaining == 0 || (a.station != 0 && a.station != station))
            continue;
        // `after` only counts requests that pass the station filter: with after = 2 the first two
        // matching requests pass untouched and the third gets the fault.
        if (a.after > 0) {
            --a.after;
            continue;
        }
        switch (k) {
        case NoReply: plan.noReply = true; break;
        case BadCrc: plan.badCrc = true; break;
        case WrongStation: plan.wrongStation = true; break;
        case Short: plan.shortReply = true; break;
        case Exception: plan.exception = a.parameter; break;
        case Delay: plan.delayMs = a.parameter; break;
        case Garbage: plan.garbage = true; break;
        default: break;
        }
        // Positive counts run down to 0 and disarm the kind; negative ones stay armed.
        if (a.remaining > 0)
            --a.remaining;
    }
    return plan;
}

ModbusSlave::ModbusSlave(ModelCatalogue &catalogue) : m_catalogue(catalogue)
{
    m_clock.start();
}

bool ModbusSlave::addStation(int station, quint32 kvaCode, quint16 firmware)
{
    if (station < 1 || station > 247)
        return false;
    const ModelRegisters *model = m_catalogue.forModel(kvaCode);
    if (!model)
        return false;
    // insert replaces any drive already at this address, so a second call starts a fresh drive
    // that is given the current clock reading.
    m_drives.insert(station, std::make_shared<SimDrive>(station, m_catalogue, model, firmware, secondsNow()));
    m_firmware.insert(station, firmware);
    return true;
}

bool ModbusSlave::setModel(int station, quint32 kvaCode)
{
    if (!m_drives.contains(station))
        return false;
    // Rebuilds the drive for the new model with the firmware recorded for the station, through the
    // same replacement path as addStation.
    return addStation(station, kvaCode, m_firmware.value(station));
}

bool ModbusSlave::setFirmware(int station, quint16 firmware)
{
    SimDrive *d = driveAt(station);
    if (!d)
        return false;
    d->setFirmware(firmware);
    m_firmware.insert(station, firmware);
    return true;
}

QByteArray ModbusSlave::execute(SimDrive &drive, const QByteArray &pdu, int registerOffset)
{
    // Relies on handle() having rejected an empty PDU.
    const quint8 function = static_cast<quint8>(pdu.at(0));
    auto exception = [function](int code) {
        QByteArray e;
        e.append(static_cast<char>(function | 0x80));
        e.append(static_cast<char>(code));
        return e;
    };
    auto word = [&pdu](int at) {
        return static_cast<quint16>((static_cast<quint8>(pdu.at(at)) << 8) | static_cast<quint8>(pdu.at(at + 1)));
    };
    // Only functions 3 and 6 are served; every other function gets exception 1.
    if (function != 3 && function != 6)
        return exception(1);
    // Both requests are exactly five bytes: function code, a two-byte register number, and a
    // two-byte count or value.
    if (pdu.size() != 5)
        return exception(3);
    // The sum is cut to 16 bits, so register numbers wrap past 0xFFFF.
    const quint16 first = static_cast<quint16>(word(1) + registerOffset);
    const double now = secondsNow();
    if (function == 3) {
        const quint16 count = word(3);
        // At most 125 registers are served, which fills the one-byte byte count with 250; a count
        // of 0 is refused.
        if (count < 1 || count > 125)
            return exception(3);
        QByteArray out;
        out.append(char(3));
        out.append(static_cast<char>(count * 2));
        for (int i = 0; i < count; ++i) {
            quint16 v = 0;
            // The first register that fails discards the data gathered so far, and its Result
            // value is sent as the exception code.
            const SimDrive::Result r = drive.read(static_cast<quint16>(first + i), &v, now);
            if (r != SimDrive::Ok)
                return exception(r);
            out.append(static_cast<char>(v >> 8));
            out.append(static_cast<char>(v & 0xFF));
        }
        return out;
    }
    const SimDrive::Result r = drive.write(first, word(3), now);
    if (r != SimDrive::Ok)
        return exception(r);
    return pdu; // the write reply echoes the request
}

SlaveReply ModbusSlave::handle(quint8 address, const QByteArray &pdu, int registerOffset)
{
    SlaveReply reply;
    if (pdu.isEmpty())
        return reply;
    // A broadcast only acts on a well-formed write; a read or a malformed broadcast is ignored.
    if (address == 0) {
        // Broadcast: every drive carries out a write, none answers.
        if (static_cast<quint8>(pdu.at(0)) == 6 && pdu.size() == 5)
            for (auto &d : m_drives)
                execute(*d, pdu, registerOffset);
        return reply;
    }
    SimDrive *drive = driveAt(address);
    if (!drive)
        return reply;
    drive->countRequest();
    reply.station = address;
    // Faults are taken before execution, so a request that gets no reply or an injected exception
    // is never carried out, yet it still uses up the armed counts.
    reply.faults = m_faults.take(address);
    // The station is already set while answer stays false, which lets a link tell injected silence
    // from an unknown address.
    if (reply.faults.noReply)
        return reply; // the drive heard nothing
    if (reply.faults.exception != 0) {
        // An injected exception: the request is refused, not carried out.
        reply.pdu.append(static_cast<char>(static_cast<quint8>(pdu.at(0)) | 0x80));
        reply.pdu.append(static_cast<char>(reply.faults.exception));
    } else {
        reply.pdu = execute(*drive, pdu, registerOffset);
    }
    reply.answer = true;
    return reply;
}
