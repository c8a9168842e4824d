/*
 * Owns the editing models (the overview, the group and single editors, the quick setup and the
 * search state) and builds their dialogs lazily. The dialogs are held in QPointer members, so one
 * destroyed elsewhere reads as null and is rebuilt on next use. The constructor points the quick
 * setup's hooks and the context's reporting at the main commands, and connectCommands() points the
 * shell events at the commands here. Overview commands go to overviewWindow()->showOverview() with
 * a request kind. Editor commands run fillControls, then buildControls, then execute, in that
 * order. Every dialog's help ends in openHelp().
 */
#include "gui/edit/parameterwindows.h"

#include "app/maincommands.h"
#include "app/programstate.h"
#include "core/ui.h"
#include "edit/analoginputrange.h"
#include "edit/factorydefaultreset.h"
#include "gui/edit/factorydefaultdialog.h"
#include "gui/edit/parametereditordialog.h"
#include "gui/edit/parameteroverviewwindow.h"
#include "gui/edit/parametersearchdialog.h"
#include "gui/edit/setupwizardselectiondialog.h"
#include "gui/edit/wizardresultsdialog.h"
#include "gui/report/reportactions.h"
#include "report/reportmodel.h"

#include <QApplication>
#include <QSettings>

ParameterWindows::ParameterWindows(ProgramState &state, MainCommands &commands, Ui &ui, QSettings &store,
                                   QWidget *parent)
    : QObject(parent), m_state(state), m_commands(commands), m_ui(ui), m_parent(parent), m_store(store),
      m_context(EditContext::of(state, ui)), m_overview(state.db, ui), m_groupEditor(EditorKind::Group, m_context),
      m_singleEditor(EditorKind::Single, m_context), m_quickSetup(m_context), m_search(state.settings.lastSearchText)
{
    // What the editors, the overview and the reset did goes to the main window's status bar.
    m_context.report = [this](const QString &text) { m_commands.steps.say(text); };

    // The quick setup calls back through these hooks for each window and drive action it needs, so
    // it stays free of the dialogs and main commands.
    QuickSetup &q = m_quickSetup;
    q.selectionWindow = [this] {
        return SetupWizardSelectionDialog::ask(m_parent, [this](const QString &topic) { openHelp(topic); });
    };
    q.driveSelection = [this] {
        // Without a link, drive selection fails at once; otherwise the selection is shown and the
        // discovery's answer for it is returned.
        if (!m_state.link)
            return false;
        DriveSelection selection = m_state.driveSelection(m_ui);
        selection.show();
        return m_state.discovery().driveSelection(selection);
    };
    q.goOnline = [this] { m_commands.drive.goOnlineOffline(); };
    q.chooseNetworkTarget = [this] { return m_commands.steps.chooseNetworkTarget(); };
    q.runWizard = [this] {
        // wizard() creates the wizard dialog on its first call and returns the same one after, so
        // both calls act on one dialog.
        wizard()->buildControls(0);
        wizard()->execute();
    };
    q.writeAll = [this] { m_commands.drive.writeAllParameters(); };
    q.communicationSetup = [this] { m_commands.drive.driveCommunicationSetup(); };
    q.showResults = [this] { showWizardResults(); };
}

ParameterWindows::~ParameterWindows()
{
    // The windows refer to the editors and the overview held here: they go first.
    delete m_searchDialog.data();
    // data() is null for a dialog that is already destroyed, and deleting null does nothing, so
    // each line holds in either case.
    delete m_wizardDialog.data();
    delete m_singleDialog.data();
    delete m_groupDialog.data();
    delete m_overviewWindow.data();
}

// The windows are built on first use: the main window comes up without them,
// and most sessions open only a few of them.
ParameterOverviewWindow *ParameterWindows::overviewWindow()
{
    // The hooks are set once per creation, so a rebuilt window gets them again.
    if (!m_overviewWindow) {
        m_overviewWindow = new ParameterOverviewWindow(m_overview, m_context, m_store, m_parent);
        m_overviewWindow->editParameter = [this](int entry, bool single, bool highlight) {
            editParameter(entry, single, highlight);
        };
        connect(m_overviewWindow, &ParameterOverviewWindow::helpRequested, this, &ParameterWindows::openHelp);
    }
    return m_overviewWindow;
}

ParameterEditorDialog *ParameterWindows::editorDialog(QPointer<ParameterEditorDialog> &dialog, ParameterEditor &editor)
{
    // The QPointer is passed by reference, so the caller's member keeps the new dialog for reuse.
    if (!dialog) {
        dialog = new ParameterEditorDialog(editor, m_context, m_parent);
        connect(dialog, &ParameterEditorDialog::helpRequested, this, &ParameterWindows::openHelp);
    }
    return dialog;
}

ParameterEditorDialog *ParameterWindows::groupEditor()
{
    // The state is read before editorDialog() creates the dialog, so setSizeSource runs only on
    // creation.
    const bool first = !m_groupDialog;
    ParameterEditorDialog *dialog = editorDialog(m_groupDialog, m_groupEditor);
    // The group editor opened from the overview takes the main window's size.
    if (first)
        dialog->setSizeSource(m_parent);
    return dialog;
}

ParameterEditorDialog *ParameterWindows::singleEditor()
{
    return editorDialog(m_singleDialog, m_singleEditor);
}

ParameterEditorDialog *ParameterWindows::wizard()
{
    const bool first = !m_wizardDialog;
    ParameterEditorDialog *dialog = editorDialog(m_wizardDialog, m_quickSetup.wizard());
    if (first) {
        // This builds the overview window too if it does not exist yet, since the wizard takes its
        // size from it.
        dialog->setSizeSource(overviewWindow());
        dialog->setQuickSetup(&m_quickSetup);
    }
    return dialog;
}

ParameterSearchDialog *ParameterWindows::searchWindow()
{
    if (!m_searchDialog) {
        m_searchDialog = new ParameterSearchDialog(m_search, m_parent);
        connect(m_searchDialog, &ParameterSearchDialog::helpRequested, this, &ParameterWindows::openHelp);
    }
    return m_searchDialog;
}

void ParameterWindows::connectCommands()
{
    ShellEvents &events = m_commands.events;
    events.openQuickSetup = [this] { quickSetup(); };
    events.openSearch = [this](const QString &text) { searchFor(text); };
    events.openOverview = [this](ShellEvents::Overview kind) {
        switch (kind) {
        case ShellEvents::Overview::Program: programOverview(); break;
        case ShellEvents::Overview::Modified: modifiedOverview(); break;
        case ShellEvents::Overview::Differences: differencesOverview(); break;
        }
    };
    events.refreshDependentLimits = [this] { refreshDependentLimits(m_state.db); };
}

void ParameterWindows::programOverview()
{
    // During a transfer the command does nothing and no window opens.
    if (m_state.transfer.busy)
        return;
    overviewWindow()->showOverview({OverviewKind::Program});
}

void ParameterWindows::modifiedOverview()
{
    if (m_state.transfer.busy)
        return;
    overviewWindow()->showOverview({OverviewKind::Modified});
}

void ParameterWindows::differencesOverview()
{
    const DriveSelectionState &s = m_state.selection;
    // Negative codes are clamped to 0 before the unsigned casts, so a driveKvaCode of -1 becomes 0
    // rather than 4294967295.
    overviewWindow()->showOverview({OverviewKind::Differences, QString(), quint32(qMax<qint64>(0, s.driveKvaCode)),
                                    quint16(qMax(0, s.driveFirmware))});
}

void ParameterWindows::searchCommand()
{
    // The overview opens only when Search accepted the dialog and the search state reports a
    // request; Close or the window frame leave without it.
    if (searchWindow()->exec() != QDialog::Accepted || !m_search.requested())
        return;
    searchFor(m_search.text());
}

void ParameterWindows::searchFor(const QString &text)
{
    // The text is kept in the settings' lastSearchText, which is also the text m_search was built
    // from.
    m_state.settings.lastSearchText = text;
    overviewWindow()->showOverview({OverviewKind::Search, text});
}

void ParameterWindows::searchResults(const QString &text)
{
    overviewWindow()->showOverview({OverviewKind::Search, text});
}

void ParameterWindows::openHelp(const QString &topic)
{
    // With no helpOpener set, help requests are dropped.
    if (helpOpener)
        helpOpener(topic);
}

void ParameterWindows::simplyStart()
{
    // With an empty parameter list, Simply Start opens nothing.
    if (m_state.db.count() == 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The group editor is filled from entry 1 without highlight, and built only if filling
    // succeeded.
    const bool filled = m_groupEditor.fillControls(1, false);
    if (filled)
        groupEditor()->buildControls(0);
    // The wait cursor is restored before execute(), so the modal dialog does not run under it.
    QApplication::restoreOverrideCursor();
    if (filled)
        groupEditor()->execute();
}

void ParameterWindows::editParameter(int entry, bool single, bool highlight, const std::function<void()> &beforeShow)
{
    ParameterEditor &editor = single ? m_singleEditor : m_groupEditor;
    // The same flag picks both the editor and its dialog, so they always match.
    ParameterEditorDialog *dialog = single ? singleEditor() : groupEditor();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool filled = editor.fillControls(entry, highlight);
    if (filled)
        dialog->buildControls();
    QApplication::restoreOverrideCursor();
    // beforeShow runs even when filling failed and no dialog will show.
    if (beforeShow)
        beforeShow();
    if (filled)
        dialog->execute();
}

void ParameterWindows::quickSetup()
{
    m_quickSetup.start();
}

void ParameterWindows::showWizardResults()
{
    // Unlike the cached windows, the results window is built anew on each call and destroyed when
    // it returns.
    WizardResultsDialog window([this](QuickSetup::ResultAction action) { runResultAction(action); }, m_parent);
    connect(&window, &WizardResultsDialog::helpRequested, this, &ParameterWindows::openHelp);
    window.exec();
}

void ParameterWindows::runResultAction(QuickSetup::ResultAction action)
{
    switch (action) {
    case QuickSetup::ResultAction::ViewAll: programOverview(); break;
    case QuickSetup::ResultAction::ViewModified: modifiedOverview(); break;
    case QuickSetup::ResultAction::PrintAll:
        // PrintAll builds the Program overview without showing it, and prints only when the build
        // reports success.
        if (overviewWindow()->buildOnly({OverviewKind::Program})) {
            overviewWindow()->reportActions().print(m_parent);
        }
        break;
    case QuickSetup::ResultAction::Save: m_commands.file.saveAs(); break;
    }
}

void ParameterWindows::resetDrive()
{
    // The reset lives only for this call; its hooks reach the drive commands and the scope dialog
    // before run().
    FactoryDefaultReset reset(m_context);
    reset.communicationSetup = [this] { m_commands.drive.driveCommunicationSetup(); };
    reset.chooseNetworkTarget = [this] { return m_commands.steps.chooseNetworkTarget(); };
    reset.chooseScope = [this] {
        return FactoryDefaultDialog::ask(m_parent, [this](const QString &topic) { openHelp(topic); });
    };
    reset.run();
}
