#pragma once

#include "core/ui.h"

// kdctl's answer to the interaction port: messages go to standard error, and
// questions are answered from the command line (--yes) or stop the command.
class CliUi : public Ui {
public:
    explicit CliUi(bool assumeYes = false) : m_assumeYes(assumeYes) {}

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
    // Progress goes to standard error only with --progress.
    void transferShow(bool *) override {}
    void transferHide() override {}
    void transferSetInfo(const QString &text) override;
    void transferSetStatusMinMax(int n) override { m_barMax = n; }
    void transferSetBar(int position, const QString &valueText, const QString &nameText) override;
    bool showProgress = false;

    // True once a question was left unanswered; the command must then stop.
    bool refused() const { return m_refused; }
    QString lastMessage() const { return m_last; }

private:
    bool m_assumeYes;
    bool m_refused = false;
    QString m_last;
    int m_barMax = 0;
};
