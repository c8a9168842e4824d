#include "app/programstate.h"
#include "gui/shell/kdapplication.h"
#include "gui/shell/mainwindow.h"
#include "gui/shell/splashscreen.h"
#include "gui/shell/widgetui.h"

#include "drive/drivediscovery.h"
#include "gui/link/commsetupdialog.h"

#include <QDir>
#include <QMessageBox>
#include <QSettings>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The settings store: the user's own, or with KD_SETTINGS_DIR an INI file in
// that folder (demonstrations and tests leave the user's settings alone).
std::unique_ptr<QSettings> openSettingsStore()
{
    const QString dir = qEnvironmentVariable("KD_SETTINGS_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        return std::make_unique<QSettings>(QDir(dir).filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
    }
    return std::make_unique<QSettings>(QStringLiteral("VANTREL"), QStringLiteral("KD"));
}

} // namespace

int main(int argc, char *argv[])
{
    // Answered before the window system is touched, so that it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("kdorvex %s\n", qPrintable(ProgramSettings::ProgramVersion));
        return EXIT_SUCCESS;
    }

    KdApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("VANTREL"));
    QApplication::setApplicationName(QStringLiteral("KD"));
    // No display name: the window system would append it to every caption,
    // and the captions already say which program they belong to.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.vantrel.kdorvex"));

    ProgramState state;
    // The built-in lists come first: a table error ends the program before any window.
    if (!state.db.buildAll()) {
        QMessageBox::critical(nullptr, ShellState::ApplicationTitle, state.db.buildError);
        return EXIT_FAILURE;
    }
    state.db.flashDirectory = QCoreApplication::applicationDirPath();

    // The splash takes the start-up file from the arguments.
    SplashScreen splash(state.shell, QCoreApplication::arguments().mid(1));
    splash.show();
    QCoreApplication::processEvents();

    std::unique_ptr<QSettings> store = openSettingsStore();
    WidgetUi ui;
    state.createLink(ui);
    watchLinkForNetwork(*state.link, state.network);
    state.settings.load(*store);
    state.db.advancedParameters = state.settings.advancedParameters;
    state.link->ignoreParameterErrors = state.settings.ignoreParameterErrors;

    MainWindow mainForm(state, ui, *store);
    ui.setParent(&mainForm);
    ui.setupOpener = [&] {
        const bool accepted = CommSetupDialog::execute(state, *store, ui, &mainForm,
                                                       [&mainForm](const QString &topic) { mainForm.getHelp(topic); });
        state.link->ignoreParameterErrors = state.settings.ignoreParameterErrors;
        return accepted;
    };
    // The welcome screen's choices whose windows come later.
    ui.unavailableWelcomeChoices = {WelcomeVisualSetup};

    splash.close();
    mainForm.show();
    return app.exec();
}
