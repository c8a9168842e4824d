#pragma once

#include "core/messageid.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ProjectInfo;
struct NetworkState;
class NetworkScan;
class DriveSelection;

// The interaction port. Every operation of the system talks to the user only
// through this: the program answers with real windows, the tests with a
// scripted fake, kdctl from its flags.
class Ui {
public:
    enum Kind { Information, Warning, Error, Confirmation };
    enum Button {
        NoButton = 0,
        Ok = 0x1,
        Cancel = 0x2,
        Yes = 0x4,
        No = 0x8,
        Retry = 0x10,
        Abort = 0x20,
        Ignore = 0x40,
        Close = 0x80,
    };

    virtual ~Ui() = default;

    // A message box: kind, exact text and the buttons offered; returns the one chosen.
    virtual Button ask(MessageId id, Kind kind, const QString &text, int buttons) = 0;

    // The "Error Detected" dialog: Retry or Abort, and Ignore when ignorable.
    virtual Button reportCommError(const QString &text, bool ignorable) = 0;

    virtual void beep() = 0;

    // The "Project Information" window, modal: editing (accept and cancel) or,
    // with viewOnly, viewing (close only). True when the user accepted; the
    // window then has written its fields back into info. Without windows
    // nothing is accepted.
    virtual bool projectInformation(ProjectInfo &info, bool viewOnly)
    {
        (void)info;
        (void)viewOnly;
        return false;
    }

    // The communication setup window, opened when a send finds the link offline;
    // true when the user accepted it.
    virtual bool openCommunicationSetup() = 0;

    // ---- drive discovery windows
    // "Scan Results", modal: shows the software version and model texts with
    // "Hide Dialog" preset; true when the window was shown, *hideDialog then
    // holds the box's state at "&Close".
    virtual bool scanResults(const QString &software, const QString &model, bool *hideDialog) = 0;
    // "Drive Network", modal: runs scan.Run() once, one second after showing.
    virtual void driveNetwork(NetworkScan &scan) = 0;
    // "Network Tree": in selection mode the pressed drive's address or -1;
    // viewing only returns -1.
    virtual int networkTree(const NetworkState &network, bool selectionMode) = 0;
    // "Drive Connected?": closed, "&No" or "&Yes".
    enum class DriveConnectedAnswer { Closed = 0, No = 1, Yes = 2 };
    virtual DriveConnectedAnswer driveConnected(const QString &text, const QString &note) = 0;
    // "Selection" (the drive selection window), modal; true when it closed by "&Accept".
    virtual bool driveSelection(DriveSelection &selection) = 0;

    // ---- the "Data Transfer" progress window
    // Shows it in front; its "&Abort", closing it and the "Abort Data Transfer?"
    // answer set *abortFlag (the transfer's) until transferHide.
    virtual void transferShow(bool *abortFlag) = 0;
    virtual void transferHide() = 0;
    virtual void transferSetInfo(const QString &text) = 0;
    virtual void transferSetStatusMinMax(int n) = 0;
    virtual void transferSetBar(int position, const QString &valueText, const QString &nameText) = 0;

    // ---- the main window's file dialogs and small windows
    // File dialogs: the chosen name, or empty when cancelled. `filter` is the
    // program's "Description (*.EXT)|*.EXT|" text. Without windows nothing is chosen.
    virtual QString openFileName(const QString &title, const QString &filter)
    {
        (void)title;
        (void)filter;
        return QString();
    }
    virtual QString saveFileName(const QString &title, const QString &filter, const QString &proposed)
    {
        (void)title;
        (void)filter;
        (void)proposed;
        return QString();
    }
    // "Backup Parameters": true when the user asked for a backup.
    virtual bool backupParameters() { return false; }
    // The notice window: the text and "&Close", modal.
    virtual void showNotice(const QString &text) { (void)text; }
    // The first-run "Automatic Updates" window: true for the notification,
    // false for manual checks (also when the window was closed otherwise).
    virtual bool automaticUpdates() { return false; }
    // The welcome screen: returns the choice (WelcomeChoice in app/shellstate.h,
    // 0 = none). searchText holds the last search text on entry (the search
    // is offered unless firstRun) and the box's text on return; showAgain gets
    // the "Show welcome screen" box.
    virtual int welcomeScreen(bool firstRun, QString &searchText, bool &showAgain)
    {
        (void)firstRun;
        (void)searchText;
        (void)showAgain;
        return 0;
    }

    Button inform(MessageId id, const QString &text) { return ask(id, Information, text, Ok); }
    Button warn(MessageId id, const QString &text) { return ask(id, Warning, text, Ok); }
    Button error(MessageId id, const QString &text) { return ask(id, Error, text, Ok); }
};
