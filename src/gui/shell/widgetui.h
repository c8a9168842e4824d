#pragma once

#include "app/shellwindows.h"
#include "core/ui.h"
#include "drive/discoverywindows.h"

#include <QPointer>

#include <functional>

class QSettings;
class QWidget;
class TransferProgressDialog;
class NoticeDialog;
class TransferProgress;

// The program's answer to the interaction ports: real message boxes and windows.
class WidgetUi : public Ui, public DiscoveryWindows, public ShellWindows {
public:
    explicit WidgetUi(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }
    // The program's settings store, where the windows keep the choices made
    // in them ("Hide Dialog" of "Scan Results"); unset, they are kept in memory only.
    void setSettingsStore(QSettings *store) { m_store = store; }

    using Ui::ask;
    // A message box; a text of more lines than a box can show goes to a
    // window of its own whose text scrolls ("LongMessage").
    Button ask(MessageId id, Kind kind, const QString &text, int buttons) override;
    static constexpr int LongMessageLines = 24;
    static bool isLongMessage(const QString &text);
    Button reportCommError(const QString &text, bool ignorable) override;
    void beep() override;
    bool openCommunicationSetup() override;
    ~WidgetUi() override;

    // The drive discovery windows.
    bool scanResults(const QString &software, const QString &model, bool *hideDialog) override;
    void driveNetwork(NetworkScan &scan) override;
    int networkTree(const NetworkState &network, bool selectionMode) override;
    DriveConnectedAnswer driveConnected(const QString &text, const QString &note) override;
    bool driveSelection(DriveSelection &selection) override;
    // The "Data Transfer" window shows the progress of the program's transfers:
    // it comes up over the window the transfer was started from.
    void watchTransfers(TransferProgress &progress);
    TransferProgressDialog *statusWindow();

    // The main window's file dialogs and small windows.
    QString openFileName(const QString &title, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &filter, const QString &proposed) override;
    void showNotice(const QString &text) override;
    bool projectInformation(ProjectInfo &info, bool viewOnly) override;
    bool backupParameters() override;
    bool automaticUpdates() override;
    WelcomeChoice welcomeScreen(bool firstRun, QString &searchText, bool &showAgain) override;
    // The program's filter text ("KD Program Files (*.KDS)|*.KDS|") as a file dialog filter.
    static QString dialogFilter(const QString &filter);
    // Welcome screen choices whose windows do not exist yet (shown disabled).
    QList<int> unavailableWelcomeChoices;

    // Opens the communication setup window; set by the main window, which owns it.
    // Unset, an offline send shows its message only.
    std::function<bool()> setupOpener;

private:
    int longMessage(int icon, const QString &text, int buttons);
    QWidget *owner() const;
    QWidget *m_parent;
    QSettings *m_store = nullptr;
    TransferProgress *m_progress = nullptr;
    QPointer<TransferProgressDialog> m_status; // reused; goes with the window that owned it
    QPointer<NoticeDialog> m_notice;           // created once and reused
};
