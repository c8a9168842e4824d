#pragma once

#include "core/ui.h"
#include "drive/transferprogress.h"

#include <QObject>

// Passes every message on to the program's Ui and notes how far a transfer
// got from its progress: how many parameters the "Data Transfer" window was
// told to expect and how many it showed sent. A command uses it to say what
// was written, and an editor to say which parameters reached the drive when a
// page or group transmit stopped half way.
class TransferWatch : public Ui {
public:
    // Whether the transfer's own "stopped part-way" warning is shown, or
    // left out because the caller says more about it itself.
    enum class StopWarning { Shown, LeftToCaller };

    TransferWatch(Ui &ui, TransferProgress &progress, StopWarning stopWarning = StopWarning::Shown)
        : m_ui(ui), m_stopWarning(stopWarning)
    {
        // The watch ends with the command: the receiver goes with it.
        QObject::connect(&progress, &TransferProgress::shown, &m_receiver, [this] { m_started = true; });
        QObject::connect(&progress, &TransferProgress::countChanged, &m_receiver, [this](int count) {
            m_planned = count;
            m_written = 0;
        });
        QObject::connect(&progress, &TransferProgress::barChanged, &m_receiver,
                         [this](int position, const QString &, const QString &) { m_written = position; });
    }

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
    bool openCommunicationSetup() override { return m_ui.openCommunicationSetup(); }
    QString openFileName(const QString &title, const QString &filter) override
    {
        return m_ui.openFileName(title, filter);
    }
    QString saveFileName(const QString &title, const QString &filter, const QString &proposed) override
    {
        return m_ui.saveFileName(title, filter, proposed);
    }
    void showNotice(const QString &text) override { m_ui.showNotice(text); }

private:
    Ui &m_ui;
    StopWarning m_stopWarning;
    QObject m_receiver;
    bool m_started = false;
    int m_planned = 0;
    int m_written = 0;
};
