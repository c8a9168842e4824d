#pragma once

#include "core/ui.h"
#include "drive/discoverywindows.h"

#include <QList>
#include <QObject>

class TransferProgress;

// kdctl's answer to the interaction ports: messages go to standard error, and
// questions are answered from the command line (--yes) or stop the command.
class CliUi : public Ui, public DiscoveryWindows {
public:
    explicit CliUi(bool assumeYes = false) : m_assumeYes(assumeYes) {}
    void setAssumeYes(bool yes) { m_assumeYes = yes; }

    using Ui::ask;
    Button ask(MessageId id, Kind kind, const QString &text, int buttons) override;
    Button reportCommError(const QString &text, bool ignorable) override;
    void beep() override {}
    bool openCommunicationSetup() override;

    // No windows: identification results are printed by the commands; the
    // network scan runs without a window, and a selection window cannot be
    // shown (the command ends there).
    bool scanResults(const QString &, const QString &, bool *) override { return false; }
    void driveNetwork(NetworkScan &scan) override;
    int networkTree(const NetworkState &, bool) override { return -1; }
    DriveConnectedAnswer driveConnected(const QString &, const QString &) override
    {
        return DriveConnectedAnswer::Closed;
    }
    bool driveSelection(DriveSelection &) override;
    // Follows the transfers of the command's program state; their progress
    // goes to standard error only with --progress.
    void watchTransfers(TransferProgress &progress);
    bool showProgress = false;

    // True once a question was left unanswered; the command must then stop.
    bool refused() const { return m_refused; }
    QString lastMessage() const { return m_last; }

    // Notices that the command says in words of its own (the window's words
    // would send the user to a button or a main window kdctl does not have):
    // they are not printed. Questions are always printed.
    void sayInOwnWords(const QList<MessageId> &ids);
    // Whether a notice of `id` came (printed or not).
    bool told(MessageId id) const { return m_told.contains(id); }

    // How far the last transfer got: its length and the last position shown.
    int transferTotal() const { return m_barMax; }
    int transferPosition() const { return m_barPosition; }
    // The last address the network scan reached (0 before it started).
    int scannedAddress() const { return m_scanned; }

private:
    bool m_assumeYes;
    bool m_refused = false;
    QString m_last;
    int m_barMax = 0;
    int m_barPosition = 0;
    int m_scanned = 0;
    QObject m_receiver; // the transfers' progress reaches this object's lifetime only
    // The link's window texts about the line: kdctl names the line and the
    // system's reason when it cannot open it, and opened it itself, so
    // "OFFLINE, please select communication setup!" comes only after it was lost.
    QList<MessageId> m_ownWords{MessageId::Offline, MessageId::PortOpenFailed, MessageId::IpInvalid};
    QList<MessageId> m_told;
};
