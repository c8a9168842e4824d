#include "linkwatch.h"

#include "link/linktracelog.h"

#include <QFile>

LinkWatch::LinkWatch(ModbusLink &link, const LinkOptions &options, TransactionGate *inner)
    : m_link(link), m_options(options), m_inner(inner)
{
    m_link.setGate(this);
    if (options.trace)
        m_link.setTrace(options.trace.get());
}

LinkWatch::~LinkWatch()
{
    m_link.setGate(m_inner);
    if (m_options.trace) {
        m_link.setTrace(nullptr);
        // The counters per kind close the trace.
        if (m_options.traceFile)
            m_options.traceFile->write(("# " + m_options.trace->countsText() + "\n").toUtf8());
    }
}

void LinkWatch::beforeTransaction()
{
    if (m_inner)
        m_inner->beforeTransaction();
}

void LinkWatch::afterTransaction()
{
    const LinkFault fault = m_link.lastFault();
    if (fault == LinkFault::None || fault == LinkFault::RegisterMissing) {
        ++m_answered;
    } else {
        ++m_failures;
        if (onFailure)
            onFailure();
    }
    if (m_inner)
        m_inner->afterTransaction();
}

bool LinkWatch::lost() const
{
    const LinkFault fault = m_link.lastFault();
    return !m_link.lossReason().isEmpty() || fault == LinkFault::ConnectionLost || fault == LinkFault::Offline;
}

QString LinkWatch::openFailure() const
{
    QString why = m_link.lastOpenError().simplified();
    if (why.isEmpty())
        why = m_options.port.isEmpty() ? QStringLiteral("the connection could not be made")
                                       : QStringLiteral("the port could not be opened");
    return m_options.line() + QStringLiteral(": ") + why;
}

QString LinkWatch::reason(int reg) const
{
    if (lost())
        return describe(LinkFault::ConnectionLost, 0, QString(), m_link.lossReason(), m_options);
    // A register the drive does not have is a failure only where the command asked for that register.
    if (m_link.lastFault() == LinkFault::RegisterMissing && reg < 0)
        return QString();
    return describe(m_link.lastFault(), m_link.lastExceptionCode(), m_link.lastFaultText(), QString(), m_options, reg);
}

QString LinkWatch::describe(LinkFault fault, int exceptionCode, const QString &textIn, const QString &lossReason,
                            const LinkOptions &options, int reg)
{
    // The link's texts break lines for a message box: one line here.
    const QString text = textIn.simplified();
    switch (fault) {
    case LinkFault::None: return QString();
    case LinkFault::NoReply: return QStringLiteral("the drive did not answer");
    case LinkFault::BadReply: return QStringLiteral("the drive's reply could not be read (%1)").arg(text);
    case LinkFault::DriveException:
        return text.isEmpty() ? QStringLiteral("the drive refused the request with exception %1").arg(exceptionCode)
                              : QStringLiteral("the drive refused the request with exception %1 (%2)")
                                    .arg(exceptionCode)
                                    .arg(text);
    case LinkFault::RegisterMissing:
        return reg >= 0 ? QStringLiteral("the drive has no register %1").arg(reg)
                        : QStringLiteral("the drive has no such register");
    case LinkFault::Offline:
    case LinkFault::ConnectionLost: break;
    }
    // A TCP connection ends only when the other end (the drive or a gateway
    // in front of it) closes it; a serial device ends when it is unplugged
    // or its driver goes away.
    if (!options.tcp.isEmpty())
        return QStringLiteral("the connection was closed by the drive or gateway");
    if (!options.rtuTcp.isEmpty())
        return QStringLiteral("the connection was closed by the gateway");
    if (lossReason.isEmpty())
        return QStringLiteral("the serial device %1 vanished").arg(options.port);
    // The link says how the port was lost, with the system's reason.
    return QStringLiteral("the serial device %1 vanished: %2").arg(options.port, lossReason.simplified());
}

QString failureLine(const QString &reason, const QString &what)
{
    return reason.isEmpty() ? what : reason + QStringLiteral(": ") + what;
}
