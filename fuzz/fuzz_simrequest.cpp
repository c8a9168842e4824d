// kdsim's side of the line on any bytes: RTU frames as they arrive on its
// serial line (in pieces the input chooses, with or without the two-wire
// echo), and request PDUs as its TCP server hands them to the drives. The
// first bytes choose the path and the injected faults.

#include "bytechannel.h"
#include "modbusslave.h"
#include "rtulink.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int ControlBytes = 3;
constexpr quint32 FirstModel = 0x30004, SecondModel = 0x60009;

// The serial line of the simulator: what it sends is dropped.
class NullChannel : public ByteChannel {
public:
    void send(const QByteArray &bytes) override { sent += bytes.size(); }
    QString name() const override { return QStringLiteral("fuzz"); }
    qsizetype sent = 0;
};

ModelCatalogue &catalogue()
{
    // Reply timers need an application object; the replay test brings its own.
    static int argc = 1;
    static char name[] = "fuzz_simrequest";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    static ModelCatalogue *models = [] {
        auto *c = new ModelCatalogue;
        QString error;
        if (!c->init(&error) || !c->forModel(FirstModel) || !c->forModel(SecondModel))
            std::abort();
        return c;
    }();
    return *models;
}

// The faults of the control byte: bits 0..6 arm one kind each, bit 7 makes them permanent.
void armFaults(FaultInjector &faults, quint8 kinds, quint8 parameter)
{
    const int count = (kinds & 0x80) ? -1 : 1;
    for (int k = 0; k < FaultInjector::KindCount; ++k) {
        if (!(kinds & (1 << k)))
            continue;
        const int p = k == FaultInjector::Exception ? parameter : k == FaultInjector::Delay ? parameter % 50 : 0;
        faults.arm(static_cast<FaultInjector::Kind>(k), count, p);
    }
}

// A reply to a request the drive carried out names the request's function.
bool replyIsSound(const SlaveReply &reply, const QByteArray &pdu)
{
    if (!reply.answer)
        return true;
    if (reply.pdu.isEmpty())
        return false;
    const quint8 function = static_cast<quint8>(pdu.at(0));
    const quint8 answered = static_cast<quint8>(reply.pdu.at(0));
    if ((answered & 0x7F) != (function & 0x7F))
        return false;
    if (answered & 0x80)
        return reply.pdu.size() == 2;
    if (function == 3)
        return reply.pdu.size() >= 2 && reply.pdu.size() == 2 + static_cast<quint8>(reply.pdu.at(1));
    return function == 6 && reply.pdu == pdu;
}

} // namespace

// NOLINTNEXTLINE(readability-identifier-naming): libFuzzer calls it by this name
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < ControlBytes)
        return 0;
    ModbusSlave slave(catalogue());
    slave.addStation(1, FirstModel, 0);
    slave.addStation(2, SecondModel, 0x1107);
    armFaults(slave.faults(), data[1], data[2]);
    const char *p = reinterpret_cast<const char *>(data) + ControlBytes;
    const char *end = reinterpret_cast<const char *>(data) + size;

    if ((data[0] & 1) == 0) {
        // The serial line: pieces of a length byte and that many bytes.
        NullChannel channel;
        RtuTiming timing;
        timing.pace = data[0] & 4;
        RtuLink link(slave, &channel, timing, data[0] & 2);
        while (p < end) {
            const qsizetype wanted = static_cast<quint8>(*p++);
            const qsizetype length = std::min<qsizetype>(wanted, end - p);
            emit channel.received(QByteArray(p, length));
            p += length;
        }
    } else {
        // The TCP server's PDUs: unit, length byte, that many bytes.
        while (end - p >= 2) {
            const quint8 unit = static_cast<quint8>(p[0]);
            const qsizetype length = std::min<qsizetype>(static_cast<quint8>(p[1]), end - p - 2);
            const QByteArray pdu(p + 2, length);
            p += 2 + length;
            const SlaveReply reply = slave.handle(unit, pdu, 1);
            if (!replyIsSound(reply, pdu))
                std::abort();
        }
    }
    return 0;
}
