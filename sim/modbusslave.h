#pragma once

// The MODBUS side of the simulator: the drives on the line, the request
// handling for functions 3 and 6, the injected link faults and the request
// counter. Links (RTU, TCP) frame the PDUs this class produces.

#include "simdrive.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMap>
#include <memory>

struct FaultPlan {
    bool noReply = false;
    bool badCrc = false;
    bool wrongStation = false;
    bool shortReply = false;
    bool garbage = false;
    int exception = 0;
    int delayMs = 0;
};

class FaultInjector {
public:
    enum Kind { NoReply, BadCrc, WrongStation, Short, Exception, Delay, Garbage, KindCount };
    // count < 0: always. station 0: every station, else only requests to that one.
    // after: the first `after` requests it applies to pass untouched.
    void arm(Kind kind, int count, int parameter, int station = 0, int after = 0);
    void clear();
    // The faults for the next request to `station`; consumes one of each armed count that applies.
    FaultPlan take(int station);

private:
    struct Armed {
        int remaining = 0; // 0 off, < 0 always
        int parameter = 0;
        int station = 0; // 0: any
        int after = 0;   // requests still to pass before it acts
    };
    Armed m_armed[KindCount];
};

struct SlaveReply {
    bool answer = false; // false: silence (another station, broadcast, injected)
    int station = 0;
    QByteArray pdu;
    FaultPlan faults;
};

class ModbusSlave {
public:
    ModbusSlave(ModelCatalogue &catalogue);

    // Adds a drive; false for a bad address or unknown model.
    bool addStation(int station, quint32 kvaCode, quint16 firmware);
    bool hasStation(int station) const { return m_drives.contains(station); }
    SimDrive *driveAt(int station)
    {
        auto it = m_drives.find(station);
        return it == m_drives.end() ? nullptr : it->get();
    }
    QList<int> stations() const { return m_drives.keys(); }
    bool setModel(int station, quint32 kvaCode);
    bool setFirmware(int station, quint16 firmware);

    // One request PDU (function code first) for a unit address; registerOffset is
    // added to the register numbers of functions 3 and 6 (TCP numbering).
    SlaveReply handle(quint8 address, const QByteArray &pdu, int registerOffset = 0);
    // A well-formed request arrived (good CRC or good MBAP header).
    void countRequest() { ++m_requests; }
    quint64 requests() const { return m_requests; }

    FaultInjector &faults() { return m_faults; }
    double secondsNow() const { return m_clock.nsecsElapsed() / 1e9; }
    ModelCatalogue &catalogue() { return m_catalogue; }

private:
    QByteArray execute(SimDrive &drive, const QByteArray &pdu, int registerOffset);

    ModelCatalogue &m_catalogue;
    QMap<int, std::shared_ptr<SimDrive>> m_drives;
    QMap<int, quint16> m_firmware;
    FaultInjector m_faults;
    quint64 m_requests = 0;
    QElapsedTimer m_clock;
};

// Standard MODBUS CRC-16 (0xFFFF, reflected 0xA001); sent low byte first.
quint16 modbusCrc(const char *data, qsizetype length);
QByteArray withCrc(const QByteArray &frame);
bool crcValid(const char *data, qsizetype length);
