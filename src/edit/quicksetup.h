#pragma once

#include "edit/parametereditor.h"

#include <QString>

#include <functional>

struct EditContext;

// The quick setup: offline or online, the preconditions, the steps of the
// first menu group in the step editor, and the final step that writes to the
// drive or keeps the values in program memory. The windows and the main
// window's commands it runs are hooks; unset ones count as cancelled.
class QuickSetup {
public:
    static const QString SelectionCaption; // "Setup Wizard Selection"
    static const QString SelectionTitle;   // "Welcome to the KD Series Drive Setup Wizard"
    static const QStringList &selectionTexts();
    static const QString SelectModelNotice;     // "Please select a KD Series Drive model ..."
    static const QString NotConnectedQuestion;  // "You are currently not connected ..."
    static const QString OfflineFileQuestion;   // "Would you like to create a Quick Setup File Offline?"
    static const QString TransmitQuestion;      // "Settings will now be transmitted to the drive ..."
    static const QString OnlyWhenConnected;     // "This option is only available when communication ..."
    static const QString ClickGoAgain;          // "Please click GO and try again."
    static const QString ProgramMemoryQuestion; // "Settings will now be changed in program memory!, Continue?"
    static const QString ResultsCaption;        // "Wizard results..."

    // The choice of "Setup Wizard Selection".
    enum class Choice { Cancel = 0, Offline = 1, Online = 2 };
    // The four actions of "Wizard results...".
    enum class ResultAction { ViewAll, ViewModified, PrintAll, Save };
    struct ResultLink {
        ResultAction action;
        QString text;
        QString hint;
    };
    static const QList<ResultLink> &resultLinks();

    explicit QuickSetup(EditContext &context);

    // ---- the windows and commands used
    std::function<Choice()> selectionWindow;
    // The drive selection window (model, firmware, control mode); true when accepted.
    std::function<bool()> driveSelection;
    // The main window's "Go Online/Offline".
    std::function<void()> goOnline;
    // The network question, the scan and the pick of a drive; true with a drive picked.
    std::function<bool()> chooseNetworkTarget;
    // Shows the step editor modally (filled and on its first page).
    std::function<void()> runWizard;
    // The main window's "Write all parameters to drive".
    std::function<void()> writeAll;
    // The communication setup window.
    std::function<void()> communicationSetup;
    // "Wizard results...", modal.
    std::function<void()> showResults;

    ParameterEditor &wizard() { return m_wizard; }

    // "Quick setup": true when the wizard was shown.
    bool start();
    // "Go!" of Option 1 (to the drive) and Option 2 (program memory): true when the wizard closes.
    bool transferToDrive();
    bool transferToProgram();

private:
    bool offlineDriveSelection(bool withNotice);
    void openWizard();

    EditContext &m_context;
    ParameterEditor m_wizard;
};
