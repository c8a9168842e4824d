#pragma once

#include "core/ui.h"

// Passes every call on to the program's Ui and notes how far a transfer got,
// so that an editor can say which parameters reached the drive when a page
// or group transmit stopped half way.
class TransferWatch : public Ui {
public:
    explicit TransferWatch(Ui &ui) : m_ui(ui) {}

    bool started() const { return m_started; }
    int planned() const { return m_planned; }
    int written() const { return m_written; }

    using Ui::ask;
    Button ask(MessageId id, Kind kind, const QString &text, int buttons) override
    {
        // The editor says where a transmit stopped itself, naming the parameters.
        if (id == MessageId::WriteStopped)
            return Ok;
        return m_ui.ask(id, kind, text, buttons);
    }
    Button reportCommError(const QString &text, bool ignorable) override
    {
        return m_ui.reportCommError(text, ignorable);
    }
    void beep() override { m_ui.beep(); }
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
    void showNotice(const QString &text) override { m_ui.showNotice(text); }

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
        m_ui.transferSetStatusMinMax(n);
    }
    void transferSetBar(int position, const QString &valueText, const QString &nameText) override
    {
        m_written = position;
        m_ui.transferSetBar(position, valueText, nameText);
    }

private:
    Ui &m_ui;
    bool m_started = false;
    int m_planned = 0;
    int m_written = 0;
};
