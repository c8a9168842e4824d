#include "app/programstate.h"
#include "app/settingsstore.h"
#include "gui/shell/kdapplication.h"
#include "gui/shell/mainwindow.h"
#include "gui/shell/splashscreen.h"
#include "gui/shell/widgetui.h"

#include "drive/drivediscovery.h"
#include "gui/link/commsetupdialog.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    // Answered before the window system is touched, so that it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("kdorvex %s\n", qPrintable(ProgramSettings::ProgramVersion));
        return EXIT_SUCCESS;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("Usage: kdorvex [FILE.KDS]\n"
                    "KD Series Orvex, the configuration and commissioning program for KD Series AC motor\n"
                    "drives: it reads, edits, compares, saves and writes drive parameters over MODBUS RTU\n"
                    "(serial line, RS-485, USB adapter) or MODBUS/TCP.\n"
                    "\n"
                    "A project file named on the command line is opened at start; the words of a name\n"
                    "with blanks may be given unquoted.\n"
                    "\n"
                    "Options:\n"
                    "  -h, --help     Print this help and exit.\n"
                    "  --version      Print the program version and exit.\n"
                    "  --startup-time Start as usual, print the time to the main window shown and quit.\n"
                    "\n"
                    "Environment:\n"
                    "  KD_SETTINGS_DIR  Keep the program's settings in KD.ini in this folder (with the file\n"
                    "                   dialogs' history) instead of the user's own settings.\n"
                    "\n"
                    "See also kdctl(1), the command-line front end, and kdsim(1), the virtual drive.\n");
        return EXIT_SUCCESS;
    }

    // Support asks for it on slow laptops; the benchmarks use it too.
    const bool timeStartUp = argc == 2 && std::strcmp(argv[1], "--startup-time") == 0;

    KdApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("VANTREL"));
    QApplication::setApplicationName(QStringLiteral("KD"));
    // No display name: the window system would append it to every caption,
    // and the captions already say which program they belong to.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.vantrel.kdorvex"));

    ProgramState state;
    // The built-in lists come first: a table error ends the program before any window.
    if (!state.db.buildAll()) {
        QMessageBox::critical(nullptr, ShellState::ApplicationTitle, state.db.buildError());
        return EXIT_FAILURE;
    }
    state.db.setFlashDirectory(QCoreApplication::applicationDirPath());

    // The splash takes the start-up file from the arguments.
    SplashScreen splash(state.shell, timeStartUp ? QStringList() : QCoreApplication::arguments().mid(1));
    splash.show();
    QCoreApplication::processEvents();

    const std::unique_ptr<QSettings> store = SettingsStore::open();
    WidgetUi ui;
    ui.setSettingsStore(store.get());
    state.createLink(ui);
    state.discoveryWindows = &ui;
    state.shellWindows = &ui;
    ui.watchTransfers(state.transfer.progress);
    watchLinkForNetwork(*state.link, state.network);
    state.settings.load(*store);
    state.db.setAdvancedParameters(state.settings.advancedParameters);
    state.linkPolicy->ignoreParameterErrors = state.settings.ignoreParameterErrors;

    MainWindow mainForm(state, ui, *store);
    ui.setParent(&mainForm);
    ui.setupOpener = [&] {
        const bool accepted = CommSetupDialog::execute(state, *store, ui, &mainForm,
                                                       [&mainForm](const QString &topic) { mainForm.getHelp(topic); });
        state.linkPolicy->ignoreParameterErrors = state.settings.ignoreParameterErrors;
        return accepted;
    };

    splash.close();
    mainForm.show();
    if (timeStartUp) {
        // The first turn of the event loop after show: the window is on screen.
        QTimer::singleShot(0, &app, [&sinceStart] {
            std::printf("main window shown after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
            std::fflush(stdout);
            QCoreApplication::exit(EXIT_SUCCESS);
        });
    }
    return app.exec();
}
