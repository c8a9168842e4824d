/*
 * Starts the Qt application and sets the names used for its settings, then builds the built-in
 * parameter lists. Only when they build does it activate them with a widget UI and show the main
 * form until the event loop ends.
 */
#include "app/mainform.h"
#include "app/programstate.h"
#include "app/widgetui.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("VANTREL"));
    QApplication::setApplicationName(QStringLiteral("KD"));
    QApplication::setApplicationDisplayName(QStringLiteral("KD Series Orvex"));

    ProgramState state;
    // The built-in lists come first: a table error ends the program before any window.
    if (!state.Db.BuildAll()) {
        QMessageBox::critical(nullptr, QStringLiteral("KD Series Orvex"), state.Db.BuildError);
        // _Exit ends the process at once, without running destructors or atexit handlers.
        std::_Exit(EXIT_FAILURE);
    }
    WidgetUi ui;
    state.Db.Activate(ui);

    TMainForm mainForm(state);
    ui.setParent(&mainForm);
    mainForm.show();
    return app.exec();
}
