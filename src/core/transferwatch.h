#pragma once

#include "core/ui.h"

// Passes every call on to the program's Ui and notes how far a transfer got:
// how many parameters the "Data Transfer" window was told to expect and how
// many it showed sent. A command uses it to say what was written, and an
// editor to say which parameters reached the drive when a page or group
// transmit stopped half way.
class TransferWatch : public Ui {
public:
    // Whether the transfer's own "stopped part-way" warning is shown, or
    // left out because the caller says more about it itself.
    enum class StopWarning { Shown, LeftToCaller };

    explicit TransferWatch(Ui &ui, StopWarning stopWarning = StopWarning::Shown) : m_ui(ui), m_stopWarning(stopWarning)
    {}

    bool started() const { return m_started; }
    int planned() const { return m_planned; }
    int written() const { return m_written; }

    using Ui::ask;
    Button ask(MessageId id, Kind kind, const QString &text, int buttons) override
    {
        if (id == MessageId::WriteStopped && m_stopWarning == StopWarning::LeftToCaller)
            return Ok;
        return m_ui.ask(id, kind, text, buttons);
    }
    Button reportCommError(const QString &text, bool ignorable) override
    {
        return m_ui.reportCommError(text, ignorable);
    }
    void beep() override { m_ui.beep(); }
    bool projectInformation(ProjectInfo &info, bool viewOnly) override
    {
        return m_ui.projectInformation(info, viewOnly);
    }
    bool openCommunicationSetup() override { return m_ui.openCommunicationSetup(); }
    bool scanResults(const QString &software, const QString &model, bool *hideDialog) override
    {
        return m_ui.scanResults(software, model, hideDialog);
    }
    void driveNetwork(NetworkScan &scan) override { m_ui.driveNetwork(scan); }
    int networkTree(const NetworkState &network, bool selectionMode) override
    {
        return m_ui.networkTree(network, selectionMode);
    }
    DriveConnectedAnswer driveConnected(const QString &text, const QString &note) override
    {
        return m_ui.driveConnected(text, note);
    }
    bool driveSelection(DriveSelection &selection) override { return m_ui.driveSelection(selection); }
    QString openFileName(const QString &title, const QString &filter) override
    {
        return m_ui.openFileName(title, filter);
    }
    QString saveFileName(const QString &title, const QString &filter, const QString &proposed) override
    {
        return m_ui.saveFileName(title, filter, proposed);
    }
    bool backupParameters() override { return m_ui.backupParameters(); }
    void showNotice(const QString &text) override { m_ui.showNotice(text); }
    bool automaticUpdates() override { return m_ui.automaticUpdates(); }
    int welcomeScreen(bool firstRun, QString &searchText, bool &showAgain) override
    {
        return m_ui.welcomeScreen(firstRun, searchText, showAgain);
    }

    void transferShow(bool *abortFlag) override
    {
        m_started = true;
        m_ui.transferShow(abortFlag);
    }
    void transferHide() override { m_ui.transferHide(); }
    void transferSetInfo(const QString &text) override { m_ui.transferSetInfo(text); }
    void transferSetStatusMinMax(int n) override
    {
        m_planned = n;
        m_written = 0;
        m_ui.transferSetStatusMinMax(n);
    }
    void transferSetBar(int position, const QString &valueText, const QString &nameText) override
    {
        m_written = position;
        m_ui.transferSetBar(position, valueText, nameText);
    }

private:
    Ui &m_ui;
    StopWarning m_stopWarning;
    bool m_started = false;
    int m_planned = 0;
    int m_written = 0;
};
