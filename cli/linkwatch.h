#pragma once

#include "linkoptions.h"

#include "link/modbuslink.h"
#include "link/transactiongate.h"

#include <QString>

#include <functional>

// Watches every transaction of a link for a command of kdctl: counts those
// that the drive answered and those that failed, and keeps the first failure,
// so that the command can say, in words for a command line, why it stopped
// and how far it got. It stands in as the link's gate and passes every call
// on to the gate it replaces (the link scheduler of the polling commands).
class LinkWatch : public TransactionGate {
public:
    LinkWatch(ModbusLink &link, const LinkOptions &options, TransactionGate *inner = nullptr);
    ~LinkWatch() override;
    LinkWatch(const LinkWatch &) = delete;
    LinkWatch &operator=(const LinkWatch &) = delete;

    void beforeTransaction() override;
    void afterTransaction() override;

    // Transactions the drive answered (a register it does not have counts too).
    int answered() const { return m_answered; }
    // Transactions that failed.
    int failures() const { return m_failures; }
    // Called after each failed transaction, inside the link's call: it may
    // only take note (a command ends its work from the event loop).
    std::function<void()> onFailure;
    // Why the link failed, in words for a command line: the lost connection,
    // else the fault of the last transaction (a command stops at the one that
    // failed); empty when it did not fail. `reg` names the register when the
    // drive has no such register.
    QString reason(int reg = -1) const;
    // Whether the connection or the serial device was lost.
    bool lost() const;
    // Why the line could not be opened, prefixed with the line: "/dev/ttyUSB0: Permission denied".
    QString openFailure() const;

    // The words for a link's fault: the drive's silence, its refusal, a reply
    // that does not read, or the connection that was lost (by the medium).
    static QString describe(LinkFault fault, int exceptionCode, const QString &text, const QString &lossReason,
                            const LinkOptions &options, int reg = -1);

private:
    ModbusLink &m_link;
    const LinkOptions &m_options;
    TransactionGate *m_inner;
    int m_answered = 0;
    int m_failures = 0;
};

// "reason: what" or just "what" when there is no reason.
QString failureLine(const QString &reason, const QString &what);
