#pragma once

#include "edit/editcontext.h"
#include "edit/parametereditor.h"
#include "edit/parameteroverview.h"
#include "edit/parametersearch.h"
#include "edit/quicksetup.h"

#include <QObject>
#include <QPointer>

#include <functional>

struct MainCommands;
class ParameterEditorDialog;
class ParameterOverviewWindow;
class ParameterSearchDialog;
class QSettings;
class QWidget;
class Ui;
struct ProgramState;

// The parameter windows of the main window and the commands that open them:
// the overview of each kind, the group and single editors, "Simply Start",
// the quick setup with its windows, the search and the factory-default
// reset. Each window is built when first opened and reused after.
class ParameterWindows : public QObject {
    Q_OBJECT
public:
    ParameterWindows(ProgramState &state, MainCommands &commands, Ui &ui, QSettings &store, QWidget *parent);
    ~ParameterWindows() override;

    // Sets the main commands' hooks that open these windows (after a read,
    // a load, a comparison, the welcome screen and the start-up questions)
    // and refresh the analogue-input limits.
    void connectCommands();

    // Opens a help topic (the main window's help); every window's Help button ends here.
    std::function<void(const QString &topic)> helpOpener;

    // ---- the commands
    // "Parameter Overview (Program Memory)", "Parameters" (guarded).
    void programOverview();
    // "Modified parameter list" (guarded).
    void modifiedOverview();
    // The comparison's Differences overview, with the identified drive.
    void differencesOverview();
    // "Search for parameters": the search window, then the Search overview.
    void searchCommand();
    // The Search overview for a text given elsewhere (welcome screen, main window's box).
    void searchFor(const QString &text);
    // The Search overview of a fixed text (the terminal view's groups); the
    // shared search text stays as the user left it.
    void searchResults(const QString &text);
    // "Simply Start Parameters (View/Edit)", "Simply Start".
    void simplyStart();
    // "Quick setup".
    void quickSetup();
    // "Reset drive to factory default".
    void resetDrive();
    // The chosen editor for a parameter, modally; beforeShow runs once it is
    // filled, before it shows.
    void editParameter(int entry, bool single, bool highlight, const std::function<void()> &beforeShow = {});

    // ---- the windows, built on first use
    EditContext &context() { return m_context; }
    ParameterOverview &overview() { return m_overview; }
    ParameterOverviewWindow *overviewWindow();
    ParameterEditorDialog *groupEditor();
    ParameterEditorDialog *singleEditor();
    ParameterEditorDialog *wizard();
    ParameterSearchDialog *searchWindow();
    QuickSetup &quickSetupSequence() { return m_quickSetup; }

private:
    void showWizardResults();
    void runResultAction(QuickSetup::ResultAction action);
    void openHelp(const QString &topic);
    ParameterEditorDialog *editorDialog(QPointer<ParameterEditorDialog> &dialog, ParameterEditor &editor);

    ProgramState &m_state;
    MainCommands &m_commands;
    Ui &m_ui;
    QWidget *m_parent;
    QSettings &m_store;
    EditContext m_context;
    ParameterOverview m_overview;
    ParameterEditor m_groupEditor;
    ParameterEditor m_singleEditor;
    QuickSetup m_quickSetup;
    ParameterSearch m_search;
    QPointer<ParameterOverviewWindow> m_overviewWindow;
    QPointer<ParameterEditorDialog> m_groupDialog;
    QPointer<ParameterEditorDialog> m_singleDialog;
    QPointer<ParameterEditorDialog> m_wizardDialog;
    QPointer<ParameterSearchDialog> m_searchDialog;
};
