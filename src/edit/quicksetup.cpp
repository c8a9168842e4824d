/*
 * Runs the quick setup wizard from its start checks through to its final step. start settles how
 * the wizard runs: offline after a drive model is chosen, online after connecting, or online on a
 * network after a target drive is picked. It then fills the step editor with the first menu group
 * and shows it through a hook. At the end, transferToDrive or transferToProgram saves the editor's
 * controls, optionally writes everything to the drive, and shows the results window. Windows and
 * main-window commands are std::function hooks; an unset hook acts as a refusal or does nothing.
 */
#include "edit/quicksetup.h"

#include "core/ui.h"
#include "drive/parametertransfer.h"
#include "edit/editcontext.h"

const QString QuickSetup::SelectionCaption = QStringLiteral("Setup Wizard Selection");
const QString QuickSetup::SelectionTitle = QStringLiteral("Welcome to the KD Series Drive Setup Wizard");
const QString QuickSetup::SelectModelNotice =
    QStringLiteral("Please select a KD Series Drive model for the KD Series Drive Setup Wizard in the next screen.");
const QString QuickSetup::NotConnectedQuestion =
    QStringLiteral("You are currently not connected to a KD Series Drive.\r\rWould you like to setup and establish "
                   "communication with the KD Series Drive?");
const QString QuickSetup::OfflineFileQuestion = QStringLiteral("Would you like to create a Quick Setup File Offline?");
const QString QuickSetup::TransmitQuestion =
    QStringLiteral("Settings will now be transmitted to the drive and changed in program memory!, Continue?");
const QString QuickSetup::OnlyWhenConnected =
    QStringLiteral("This option is only available when communication with the KD Series Drive has been "
                   "established!\r\rWould you like to setup communication now?");
const QString QuickSetup::ClickGoAgain = QStringLiteral("Please click GO and try again.");
const QString QuickSetup::ProgramMemoryQuestion =
    QStringLiteral("Settings will now be changed in program memory!, Continue?");
const QString QuickSetup::ResultsCaption = QStringLiteral("Wizard results...");

const QStringList &QuickSetup::selectionTexts()
{
    static const QStringList texts = {
        QStringLiteral("The KD Series Drive Setup Wizard allows you to configure the KD Series Drive by following a "
                       "few easy step by step application questions."),
        QStringLiteral("The setup wizard can be used Offline (e.g. inside the office) or Online (in the field). "),
        QStringLiteral("Click Online when a KD-Series drive is currently connected to this computer."),
        QStringLiteral("Click Offline when no KD-Series drive is connected to this computer."),
    };
    return texts;
}

const QList<QuickSetup::ResultLink> &QuickSetup::resultLinks()
{
    static const QList<ResultLink> links = {
        {ResultAction::ViewAll, QStringLiteral("View all parameters"),
         QStringLiteral("View, Print Preview, Export or E-Mail all parameters")},
        {ResultAction::ViewModified, QStringLiteral("View modified parameters"),
         QStringLiteral("View, Print Preview, Export or E-Mail all modified parameters")},
        {ResultAction::PrintAll, QStringLiteral("Print all parameters"), QStringLiteral("Print parameter report")},
        {ResultAction::Save, QStringLiteral("Save parameters"), QStringLiteral("Save parameters to project")},
    };
    return links;
}

// The wizard editor is built once, with the same context, and reused by every start.
QuickSetup::QuickSetup(EditContext &context) : m_context(context), m_wizard(EditorKind::Wizard, context)
{}

bool QuickSetup::offlineDriveSelection(bool withNotice)
{
    Ui &ui = m_context.ui;
    // With the notice, any answer but Ok ends the selection before the drive selection window
    // opens.
    if (withNotice &&
        ui.ask(MessageId::SelectModelNotice, Ui::Information, SelectModelNotice, Ui::Ok | Ui::Abort) != Ui::Ok)
        return false;
    // An unset driveSelection hook counts as cancelled, so the result is false.
    return driveSelection && driveSelection();
}

void QuickSetup::openWizard()
{
    // The first menu group of the table, its first parameter highlighted.
    if (!m_wizard.fillControls(1, true))
        return;
    // The editor goes to its first page and is shown only when its controls were filled.
    m_wizard.firstPage();
    if (runWizard)
        runWizard();
}

bool QuickSetup::start()
{
    // A transfer already in progress blocks the wizard without asking anything.
    if (m_context.transfer.busy)
        return false;
    Ui &ui = m_context.ui;
    if (!m_context.online()) {
        // An unset selectionWindow hook is treated as Cancel.
        const Choice choice = selectionWindow ? selectionWindow() : Choice::Cancel;
        switch (choice) {
        case Choice::Cancel: return false;
        case Choice::Offline:
            if (!offlineDriveSelection(true))
                return false;
            break;
        case Choice::Online:
            // Yes tries goOnline and carries on only if the context is online afterwards. No falls
            // back to an offline file, and the drive selection then opens without the model
            // notice.
            if (ui.ask(MessageId::NotConnectedQuestion, Ui::Confirmation, NotConnectedQuestion, Ui::Yes | Ui::No) ==
                Ui::Yes) {
                if (goOnline)
                    goOnline();
                if (!m_context.online())
                    return false;
            } else {
                if (ui.ask(MessageId::OfflineFileQuestion, Ui::Confirmation, OfflineFileQuestion, Ui::Yes | Ui::No) !=
                    Ui::Yes)
                    return false;
                if (!offlineDriveSelection(false))
                    return false;
            }
            break;
        }
    } else if (m_context.networkMode()) {
        if (!chooseNetworkTarget || !chooseNetworkTarget())
            return false;
    }
    openWizard();
    return true;
}

bool QuickSetup::transferToDrive()
{
    Ui &ui = m_context.ui;
    // When not connected, the user may open the communication setup and, if that connects, is told
    // to press GO again. This call never writes and returns false in both cases.
    if (!m_context.online()) {
        if (ui.ask(MessageId::OnlyWhenConnected, Ui::Information, OnlyWhenConnected, Ui::Yes | Ui::No) == Ui::Yes) {
            if (communicationSetup)
                communicationSetup();
            if (m_context.online())
                ui.inform(MessageId::ClickGoAgain, ClickGoAgain);
        }
        return false;
    }
    if (ui.ask(MessageId::TransmitQuestion, Ui::Warning, TransmitQuestion, Ui::Yes | Ui::Cancel) != Ui::Yes)
        return false;
    // The controls are saved before writeAll runs, and the results window comes last.
    m_wizard.saveControls();
    if (writeAll)
        writeAll();
    if (showResults)
        showResults();
    return true;
}

bool QuickSetup::transferToProgram()
{
    // This mirrors transferToDrive without the connection check or writeAll; the values only go
    // through saveControls.
    if (m_context.ui.ask(MessageId::ProgramMemoryQuestion, Ui::Warning, ProgramMemoryQuestion, Ui::Yes | Ui::Cancel) !=
        Ui::Yes)
        return false;
    m_wizard.saveControls();
    if (showResults)
        showResults();
    return true;
}
