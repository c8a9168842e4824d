// The main window offscreen: menus, shortcuts, status panels, the start-up
// choices and closing; help, manuals, the web page, the about window and the
// update check; size and place on the screen; the welcome, update and
// fatal-error windows.

#include "app/commandtexts.h"
#include "app/linkdisplay.h"
#include "app/programstate.h"
#include "files/settingsfile.h"
#include "findcontrol.h"
#include "gui/app/programpropertiesdialog.h"
#include "gui/drive/driveselectiondialog.h"
#include "gui/link/commsetupdialog.h"
#include "gui/monitor/monitorwindows.h"
#include "gui/monitor/signalscalingdialog.h"
#include "gui/shell/aboutdialog.h"
#include "gui/shell/automaticupdatesdialog.h"
#include "gui/shell/helpwindow.h"
#include "gui/shell/kdapplication.h"
#include "gui/shell/mainwindow.h"
#include "gui/shell/reportinformationdialog.h"
#include "gui/shell/splashscreen.h"
#include "gui/shell/welcomedialog.h"
#include "gui/shell/widgetui.h"
#include "gui/trend/trendrecorderwindow.h"
#include "gui/trend/trendwindows.h"
#include "link/commsettings.h"
#include "monitor/signalscaling.h"

#include "loopbackhttpserver.h"
#include "screenfit.h"
#include "scriptedappui.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {

// Builds one main window for a test over its own ini file in a temporary folder, a fresh
// ProgramState and a scripted UI that answers questions from queued replies. Members are built in
// the order declared, so the folder exists before the store is opened, and ui is built after the
// state it is given. The destructor body runs before any member is destroyed, so the window is
// closed while its state, UI and store still exist.
struct Window {
    QTemporaryDir dir;
    std::unique_ptr<QSettings> store;
    ProgramState state;
    ScriptedAppUi ui{state};
    std::unique_ptr<MainWindow> form;

    // options: values written to the store before the window exists.
    explicit Window(const QMap<QString, QString> &options = {}, const QStringList &arguments = {})
    {
        // Each test starts from an empty ini file, so only the options passed in and what the
        // window writes itself are ever in the store.
        store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        // Each option name is turned into its store key by ProgramSettings::optionKey, so callers
        // pass short names such as "ML1" and never full keys.
        for (auto it = options.begin(); it != options.end(); ++it)
            store->setValue(ProgramSettings::optionKey(it.key()), it.value());
        // Writes the options out to the ini file before the program state loads its settings from
        // the store.
        store->sync();
        // Set-up order: tables, then settings, then the command line, then the link, and the
        // window last, over the state these steps have filled.
        state.db.buildAll();
        state.settings.load(*store);
        // Only its effect on state.shell is kept: the command-line words decide startupFile and
        // startupFileExists, which later tests read. The splash object itself is destroyed when
        // the constructor returns.
        SplashScreen splash(state.shell, arguments);
        state.createLink(ui);
        form = std::make_unique<MainWindow>(state, ui, *store);
        // Help pages are read from the help source folder named at build time, so the help tests
        // find real page files.
        form->helpFolders = {QStringLiteral(KD_HELP_SOURCE)};
        // Pages are recorded, never handed to a real browser.
        form->openUrl = [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
    }
    // Every URL the window asked to open, in order. Tests compare the whole list, so an extra or a
    // repeated page shows up as a failure.
    QList<QUrl> opened;
    // The queued replies are taken in order: Ok to the end-program question, then No to the
    // question asked after it.
    ~Window()
    {
        // Leaving the test: the closing questions are answered for it.
        ui.answers = {Ui::Ok, Ui::No};
        form->close();
    }
};

// Turns a menu into comparable strings. A separator becomes "|", and any other action gives its
// text with its shortcut in brackets. For example, "Save" with F2 gives "Save [F2]", and an action
// with no shortcut gives its bare text. Ampersands stay in the text, as in "&Project information
// [F4]".
QStringList menuTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *a : menu->actions())
        texts << (a->isSeparator()
                      ? QStringLiteral("|")
                      : a->text() + (a->shortcut().isEmpty()
                                         ? QString()
                                         : QStringLiteral(" [") + a->shortcut().toString() + QLatin1Char(']')));
    return texts;
}

// The help page shown, by file name.
QString helpPage(const MainWindow &form)
{
    // No help window yet, or a hidden one, gives an empty string. Otherwise the browser's local
    // source file is cut down to its file name, so ".../help/contents.html" gives "contents.html".
    const HelpWindow *help = form.helpWindow();
    return help && help->isVisible()
               ? QFileInfo(findControl<QTextBrowser>(help, "helpBrowser")->source().toLocalFile()).fileName()
               : QString();
}

// Returns the first visible top-level widget of type T, or nullptr. The single-shot lambdas use it
// to reach a modal dialog while its own event loop is running.
template<typename T> T *findTopLevel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// A timer that isn't running returns false at once, so the test fails instead of waiting ten
// seconds for a timeout that can't come. No events run between the check and the spy's creation,
// so the next timeout can't be missed; the wait lasts at most 10000 ms.
bool waitForTimer(QTimer *timer)
{
    if (!timer->isActive())
        return false;
    QSignalSpy spy(timer, &QTimer::timeout);
    return spy.wait(10000);
}

// Throws from inside event handling when it gets a QEvent::User event and hands every other event
// to QObject. The test relies on KdApplication reporting the escaping exception through
// fatalHandler.
class Thrower : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("table index out of bounds");
        return QObject::event(e);
    }
};

// Counts the showings of a window by name, and closes it as soon as it shows.
class ShownWatcher : public QObject {
public:
    // Installed on the application object, so it sees the Show event of every object, whichever
    // window opens it.
    explicit ShownWatcher(const QString &name) : m_name(name) { qApp->installEventFilter(this); }
    int count = 0;

protected:
    // Counts Show events only for objects whose objectName is m_name. The close is queued with the
    // watched object as context, so it runs on the next pass of the event loop after the show
    // completes and is dropped if that object is gone. Returning false lets the show go ahead.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == m_name) {
            ++count;
            QTimer::singleShot(0, watched, [watched] { static_cast<QWidget *>(watched)->close(); });
        }
        return false;
    }

private:
    QString m_name;
};

} // namespace

// QTest runs each private slot as one test, in the order declared here. Each slot builds its own
// window, so no state carries over from one slot to the next except through static hooks.
class TestMainForm : public QObject {
    Q_OBJECT
private slots:
    void menusHaveEveryItem();
    void everyCommandIsEnabled();
    void trendRecorderScalingAndHelp();
    void statusPanelsShowAndClick();
    void toolBarsAndLayout();
    void firstRunShowsUpdatesThenWelcome();
    void welcomeScreenWithSearch();
    void welcomeOffRunsStartupQuestions();
    void settingsFileWithBlanksOnCommandLine();
    void missingSettingsFileStartsNormally();
    void closingWithCancelKeepsRunning();
    void welcomeWindow();
    void automaticUpdatesWindow();
    void reportInformationKeepsText();
    void unhandledExceptionIsFatal();
    void helpContentsAndF1();
    void helpButtonsOfTheWindows();
    void aboutWindow();
    void webPageAndManuals();
    void updateCheckAtStartAndOnRequest();
    void updateCheckSwitchedOff();
    void titleAfterSaveAs();
    void opensWithinTheScreenAndRemembersPlace();
    void windowKeysRunTheirCommands();
    void networkBarAlwaysWhole();
    void welcomeVisualSetupOpensTheTerminalView();
};

void TestMainForm::menusHaveEveryItem()
{
    Window w;
    QCOMPARE(w.form->fileMenu->title(), QStringLiteral("&File"));
    // Alt+D is the Diagnostics key: the Drive menu answers to Alt+R.
    QCOMPARE(w.form->driveMenu->title(), QStringLiteral("D&rive "));
    // The four "Reopen file" entries are in the menu from the start; the check at the end shows
    // they stay hidden until there are recent files.
    QStringList file = menuTexts(w.form->fileMenu);
    QCOMPARE(file, (QStringList{"New [Ctrl+N]", "|", "Open...  [F3]", "Open backup", "|", "Save [F2]", "Save as...",
                                "|", "&Project information [F4]", "|", "Properties", "|", "Reopen file 1",
                                "Reopen file 2", "Reopen file 3", "Reopen file 4", "|", "Exit [Alt+X]"}));
    // Ctrl+V, Ctrl+C and Ctrl+P are window commands here. windowKeysRunTheirCommands shows that
    // Ctrl+V and Ctrl+C still paste and copy while the search box has the focus.
    QCOMPARE(menuTexts(w.form->driveMenu), (QStringList{"Go Online/Offline [Ctrl+O]",
                                                        "|",
                                                        "Drive selection (voltage and size) [Ctrl+D]",
                                                        "Drive communication setup [Ctrl+S]",
                                                        "|",
                                                        "Simply Start Parameters (View/Edit) [Ctrl+B]",
                                                        "|",
                                                        "Parameter Overview (Program Memory) [Ctrl+V]",
                                                        "Parameter Overview (Drive Memory) [Ctrl+Alt+V]",
                                                        "|",
                                                        "Modified parameter list [Ctrl+P]",
                                                        "|",
                                                        "Quick setup [Ctrl+Q]",
                                                        "Visual setup [Ctrl+U]",
                                                        "|",
                                                        "Search for parameters [F5]",
                                                        "|",
                                                        "Read all parameters from drive [Ctrl+R]",
                                                        "Write all parameters to drive [Ctrl+W]",
                                                        "|",
                                                        "Compare program parameters to drive [Ctrl+C]",
                                                        "Compare parameter file to drive [Ctrl+Alt+C]",
                                                        "|",
                                                        "Back up all drives",
                                                        "Restore from backup",
                                                        "Compare line to backup",
                                                        "|",
                                                        "Restore program parameters to factory default",
                                                        "Reset drive to factory default"}));
    // The Startup menu takes Alt+K, Alt+M, Alt+D and Alt+T, which is why the Drive menu's title
    // uses Alt+R.
    QCOMPARE(menuTexts(w.form->startupMenu), (QStringList{"Keypad (HMI) [Alt+K]", "Monitor Panel [Alt+M]",
                                                          "Diagnostics [Alt+D]", "Trend Recorder [Alt+T]"}));
    QCOMPARE(w.form->viewMenu->title(), QStringLiteral("&View"));
    QCOMPARE(menuTexts(w.form->viewMenu), QStringList{"Communication Traffic"});
    QCOMPARE(menuTexts(w.form->helpMenu),
             (QStringList{"Help Contents [F1]", "|", "Low HP Installation Manual (PDF)",
                          "Low HP Simplified Manual (PDF)", "|", "High HP Installation Manual (PDF)",
                          "High HP Simplified Manual (PDF)", "|", "Programming Manual (PDF)", "MODBUS Manual (PDF)",
                          "|", "Visit us on the web", "|", "Check for updates", "|", "About"}));
    for (QAction *a : w.form->reopenActs)
        QVERIFY(!a->isVisible()); // no recent files yet
}

void TestMainForm::everyCommandIsEnabled()
{
    Window w;
    // QVERIFY2 reports the action's text, so a failure names the disabled command. The write
    // button is checked below only for its tool tip.
    for (QAction *a :
         {w.form->newAct,          w.form->readAct,        w.form->writeAct,           w.form->compareProgramAct,
          w.form->readBtn,         w.form->simplyStartAct, w.form->overviewProgramAct, w.form->overviewDriveAct,
          w.form->modifiedAct,     w.form->quickAct,       w.form->searchAct,          w.form->resetDriveAct,
          w.form->parametersBtn,   w.form->simplyStartBtn, w.form->helpContentsAct,    w.form->webAct,
          w.form->checkUpdatesAct, w.form->aboutAct,       w.form->trendAct,           w.form->trendBtn,
          w.form->visualAct,       w.form->goAct,          w.form->keypadAct,          w.form->keypadBtn,
          w.form->diagnosticsAct,  w.form->diagnosticsBtn, w.form->monitorAct,         w.form->monitorBtn})
        QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    for (QAction *a : w.form->manualActs)
        QVERIFY(a->isEnabled());
    QVERIFY(w.form->searchEdit->isEnabled());
    QCOMPARE(w.form->readBtn->toolTip(), QStringLiteral("Read all parameters from the drive"));
    QCOMPARE(w.form->writeBtn->toolTip(), QStringLiteral("Write all parameters to the drive"));
}

// A channel's "Scale" in the trend recorder opens the signal scaling window
// the monitor panel shares, and what is accepted is stored and drawn; its
// Help opens the recorder's page of the program's help.
void TestMainForm::trendRecorderScalingAndHelp()
{
    Window w;
    TrendRecorderWindow *recorder = w.form->trendWindows().window();
    auto *button = recorder->findChild<QPushButton *>(QStringLiteral("ScaleButton2"));
    QVERIFY(button);
    QString caption;
    // Queued before the click: the click opens the modal scaling dialog, and the dialog's own
    // event loop runs this lambda. Without a modal dialog it returns and leaves caption empty, so
    // the comparison below fails.
    QTimer::singleShot(0, recorder, [&caption] {
        auto *dialog = qobject_cast<SignalScalingDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        caption = dialog->windowTitle();
        dialog->maximumField()->setText(QStringLiteral("50"));
        dialog->activateBox()->setChecked(true);
        dialog->accept();
    });
    button->click();
    // Channel numbering differs between layers. Button "ScaleButton2" is recorder index 1,
    // SignalScaling channel 2 and store key OSCALE2. The accepted 50 is stored as "50.00", with
    // two decimals.
    QCOMPARE(caption, QStringLiteral("Oscilloscope Signal 2 Scaling"));
    QCOMPARE(recorder->recorder().fixedMaximum(1), 50.0);
    QVERIFY(recorder->recorder().fixedScaleOn(1));
    // The trend and monitor users of the shared SignalScaling keep separate maxima, so the trend's
    // change leaves the monitor's 100.0.
    QCOMPARE(w.form->monitorWindows().signalScaling().maximum(SignalScaling::User::Trend, 2), 50.0);
    QCOMPARE(w.store->value(QStringLiteral("SCL/SETTINGS/SCALE/OSCALE2")).toString(), QStringLiteral("50.00"));
    // The monitor's channel 2 keeps its own maximum.
    QCOMPARE(w.form->monitorWindows().signalScaling().maximum(SignalScaling::User::Monitor, 2), 100.0);

    auto *help = recorder->findChild<QAction *>(QStringLiteral("HelpAction"));
    QVERIFY(help);
    // The recorder's Help action uses the platform's standard help key, not a fixed key.
    QCOMPARE(help->shortcut(), QKeySequence(QKeySequence::HelpContents));
    help->trigger();
    QCOMPARE(helpPage(*w.form), QStringLiteral("Trend_Recorder.html"));
    // Closed so that a later helpPage call in this test can't report a page left over from here.
    w.form->helpWindow()->close();
}

void TestMainForm::statusPanelsShowAndClick()
{
    // In these tests ML1 set to 0 gives a run past the first, and with L4 also 0 neither the
    // updates window nor the welcome screen shows at start-up, as the start-up tests below bear
    // out.
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}, {QStringLiteral("L4"), QStringLiteral("0")}});
    w.form->show();
    // Panel texts start with a blank, as in " OFFLINE, SINGLE" and " FIRMWARE: STD".
    QCOMPARE(w.form->linkPanel->text(), QStringLiteral(" OFFLINE, SINGLE"));
    QCOMPARE(w.form->linkPanel->toolTip(), QStringLiteral("Serial communication status, click here to change"));
    // Only the end of the text is fixed: the model text of the drive the tables have selected.
    QVERIFY(w.form->driveTypePanel->text().endsWith(QStringLiteral(": ") + modelText(w.state.db.selectedKvaCode())));
    QCOMPARE(w.form->driveTypePanel->toolTip(), QStringLiteral("Drive type selected, click here to change"));
    QCOMPARE(w.form->firmwarePanel->text(), QStringLiteral(" FIRMWARE: STD"));
    QCOMPARE(w.form->windowTitle(), QStringLiteral("KD Series Orvex Software"));
    QCOMPARE(w.form->connectionBtn->text(), LinkDisplay::For(false).mainCaption);

    // Panel 1 runs "Go Online/Offline": the communication setup opens.
    QTest::mouseClick(w.form->linkPanel, Qt::LeftButton);
    // The scripted UI counts this window instead of showing it.
    QCOMPARE(w.ui.setupOpened, 1);
    // Panel 2 runs the drive selection: offline it offers to go online first.
    w.ui.answers = {Ui::No};
    QTest::mouseClick(w.form->driveTypePanel, Qt::LeftButton);
    QCOMPARE(w.ui.texts().last(), QStringLiteral("You are currently OFFLINE!, would you like to go ONLINE?"));
    QCOMPARE(w.ui.selectionWindows, 1);
    // A shortcut reaches the same command.
    w.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    // Ctrl+R reaches the read command through the window's shortcut. Offline it only reports
    // CommandText::ReadOffline.
    QTest::keyClick(w.form.get(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(w.ui.texts().last(), CommandText::ReadOffline);
}

void TestMainForm::toolBarsAndLayout()
{
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}, {QStringLiteral("L4"), QStringLiteral("0")}});
    w.form->show();
    QCOMPARE(w.form->mainBar->windowTitle(), QStringLiteral("Main"));
    QCOMPARE(w.form->parametersBar->windowTitle(), QStringLiteral("Parameters"));
    QCOMPARE(w.form->startupBar->windowTitle(), QStringLiteral("Startup"));
    QCOMPARE(w.form->connectionBar->windowTitle(), QStringLiteral("Connection"));
    QCOMPARE(w.form->networkBar->windowTitle(), QStringLiteral("Networking Menu"));
    QVERIFY(!w.form->networkBar->isVisible()); // single drive
    QCOMPARE(w.form->networkBox->toolTip(), QStringLiteral("Select network item and then press 'Go' button"));
    QCOMPARE(w.form->networkBox->currentText(), QStringLiteral("KD Series Drive Network"));
    // Widget actions, such as embedded controls, and separators carry no icon, so only plain
    // buttons are checked.
    for (QAction *a : w.form->mainBar->actions())
        if (!a->isSeparator() && !qobject_cast<QWidgetAction *>(a))
            QVERIFY2(!a->icon().isNull(), qPrintable(a->text()));
    // Closing stores the bar layout under the menu key.
    w.form->startupBar->hide();
    w.ui.answers = {Ui::Ok, Ui::No};
    // close() returns true only when closing is accepted, here after Ok to the end question.
    QVERIFY(w.form->close());
    QVERIFY(!w.store->value(MainWindow::LayoutKey).toByteArray().isEmpty());
    // A second window over the same state, UI and store. It reads the layout the first window
    // wrote when it closed.
    MainWindow again(w.state, w.ui, *w.store);
    again.show();
    QVERIFY(!again.startupBar->isVisible());
    QVERIFY(again.mainBar->isVisible());
    // Fresh replies are queued because the first close used up the earlier ones.
    w.ui.answers = {Ui::Ok, Ui::No};
    again.close();
}

void TestMainForm::firstRunShowsUpdatesThenWelcome()
{
    // The first run shows both even with the welcome screen switched off.
    Window w({{QStringLiteral("L4"), QStringLiteral("0")}});
    // Trace: No in the updates window clears checkForUpdates and leaves L60 false in the store,
    // and an unticked "show again" leaves L4 false.
    w.ui.updatesAnswer = false;
    w.ui.welcomeShowAgain = false;
    w.form->show();
    // On a first run the start-up questions timer isn't started; the welcome timer runs instead.
    QVERIFY(!w.form->startupQuestionsTimer->isActive());
    QVERIFY(waitForTimer(w.form->welcomeTimer));
    QCOMPARE(w.ui.updateWindows, 1);
    QCOMPARE(w.ui.welcomeWindows.size(), 1);
    // Each recorded welcome showing is a pair: whether it was the first run, and the search text
    // passed in.
    QCOMPARE(w.ui.welcomeWindows.first().first, true); // no search on the first run
    // After the first run ML1 reads false, so the next start isn't treated as a first run.
    QVERIFY(!ProgramSettings::readOption(*w.store, QStringLiteral("ML1")));
    QVERIFY(!ProgramSettings::readOption(*w.store, QStringLiteral("L60")));
    QVERIFY(!w.state.settings.checkForUpdates);
    QVERIFY(!ProgramSettings::readOption(*w.store, QStringLiteral("L4")));
    QVERIFY(!w.form->startupQuestionsTimer->isActive()); // the questions never follow the welcome screen
}

void TestMainForm::welcomeScreenWithSearch()
{
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}});
    // The stored search history becomes the search text the welcome screen is given, "Motor" here.
    w.store->setValue(ProgramSettings::historyKey(QStringLiteral("SF")), QStringLiteral("Motor"));
    w.ui.welcomeChoice = WelcomeNewProject;
    w.form->show();
    QVERIFY(waitForTimer(w.form->welcomeTimer));
    // With ML1 set to 0 this isn't a first run, so no updates window shows.
    QCOMPARE(w.ui.updateWindows, 0);
    QCOMPARE(w.ui.welcomeWindows.size(), 1);
    QCOMPARE(w.ui.welcomeWindows.first().first, false);
    QCOMPARE(w.ui.welcomeWindows.first().second, QStringLiteral("Motor"));
    // "New Project" ran "New": the project information window opened.
    QCOMPARE(w.ui.projectWindows, QList<bool>{false});
    QVERIFY(!w.form->startupQuestionsTimer->isActive());
}

void TestMainForm::welcomeOffRunsStartupQuestions()
{
    // L4 at 0 keeps the welcome screen away, so the start-up questions timer runs instead.
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")},
              {QStringLiteral("L4"), QStringLiteral("0")},
              {QStringLiteral("L5"), QStringLiteral("1")}});
    // Connection answers are queued apart from the plain answers: one for the drive-connected
    // question, two for the two setup questions.
    w.ui.connectedAnswers = {DiscoveryWindows::DriveConnectedAnswer::No}; // "&No": the drive is not connected
    w.ui.answers = {Ui::No, Ui::No};                                      // no quick setup, no visual setup
    w.form->show();
    QVERIFY(!w.form->welcomeTimer->isActive());
    QVERIFY(waitForTimer(w.form->startupQuestionsTimer));
    QCOMPARE(w.ui.welcomeWindows.size(), 0);
    // Both setup questions are asked, quick setup first, each declined by its queued No.
    QCOMPARE(w.ui.texts(), QStringList({CommandText::QuickSetupQuestion, CommandText::VisualSetupQuestion}));
    // Two connection texts are shown; the second warns about cycling the power after network
    // changes.
    QCOMPARE(w.ui.connectedTexts.size(), 2);
    QCOMPARE(w.ui.connectedTexts.at(1),
             QStringLiteral("KD Series Drive requires input power to be cycled when changes are made to the MODBUS "
                            "Network parameters."));
    QCOMPARE(w.ui.setupOpened, 0);
    // The timer is single use: once its questions are done it doesn't start again in the same run.
    QVERIFY(!w.form->startupQuestionsTimer->isActive()); // once per run
}

void TestMainForm::settingsFileWithBlanksOnCommandLine()
{
    // A real settings file with blanks in its name is written before the window exists, so the
    // start-up path has something to open.
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("line 4 pump.KDS"));
    {
        ProgramState s;
        s.db.buildAll();
        ScriptedUi silent;
        // One queued No answers the question writeSettingsFile asks the silent UI.
        silent.answers = {Ui::No};
        QVERIFY(writeSettingsFile(path, s.db, s.project, false, silent));
    }
    // The shell split the unquoted path at its blanks.
    const QStringList arguments = path.split(QLatin1Char(' '));
    QCOMPARE(arguments.size(), 3);
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}}, arguments);
    // The splash screen joins the separate words back into the one path of a file that exists.
    QCOMPARE(w.state.shell.startupFile, path);
    QVERIFY(w.state.shell.startupFileExists);
    w.form->show();
    // Opening a file at start-up replaces both start-up paths: neither timer starts and no message
    // is shown.
    QCOMPARE(w.form->windowTitle(), QStringLiteral("KD Series Drive Software: line 4 pump.KDS"));
    QCOMPARE(w.state.shell.currentFile, path);
    QVERIFY(!w.form->welcomeTimer->isActive());
    QVERIFY(!w.form->startupQuestionsTimer->isActive());
    QVERIFY(w.ui.messages.isEmpty());
}

void TestMainForm::missingSettingsFileStartsNormally()
{
    // The two words join to a path that doesn't exist, so start-up goes on as with no file.
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}, {QStringLiteral("L4"), QStringLiteral("0")}},
             {QStringLiteral("/nonexistent/plant"), QStringLiteral("3.KDS")});
    QVERIFY(!w.state.shell.startupFileExists);
    w.form->show();
    QCOMPARE(w.form->windowTitle(), QStringLiteral("KD Series Orvex Software"));
    // The start-up questions still come, because no file was opened.
    QVERIFY(w.form->startupQuestionsTimer->isActive());
}

void TestMainForm::closingWithCancelKeepsRunning()
{
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}, {QStringLiteral("L4"), QStringLiteral("0")}});
    w.form->show();
    // Cancel on "End KD Series Drive Software?" makes close() return false, and the window stays
    // shown.
    w.ui.answers = {Ui::Cancel};
    QVERIFY(!w.form->close());
    QVERIFY(w.form->isVisible());
    QCOMPARE(w.ui.texts(), QStringList{QStringLiteral("End KD Series Drive Software?")});
    // Ending stores the last search text and the communication settings.
    w.state.settings.lastSearchText = QStringLiteral("Gain");
    w.ui.answers = {Ui::Ok, Ui::No};
    QVERIFY(w.form->close());
    QCOMPARE(w.store->value(ProgramSettings::historyKey(QStringLiteral("SF"))).toString(), QStringLiteral("Gain"));
    // The communication settings are written under CommSettings::Group when the window closes.
    QVERIFY(w.store->contains(CommSettings::Group + QStringLiteral("/PARITY")));
}

void TestMainForm::welcomeWindow()
{
    WelcomeDialog welc;
    // Buttons and pictures are found by object name, "Button" or "Picture" followed by the
    // choice's number.
    welc.setAvailable(WelcomeQuickSetup, false);
    // An unavailable choice is both disabled and given the tool tip "Not available yet".
    QVERIFY(!findControl<QPushButton>(welc, QStringLiteral("Button%1").arg(WelcomeQuickSetup))->isEnabled());
    QCOMPARE(findControl<QPushButton>(welc, QStringLiteral("Button%1").arg(WelcomeQuickSetup))->toolTip(),
             QStringLiteral("Not available yet"));
    QCOMPARE(findControl<QPushButton>(welc, QStringLiteral("Button%1").arg(WelcomeOpenProject))->toolTip(),
             QStringLiteral("Open a project"));
    QCOMPARE(findControl<QToolButton>(welc, QStringLiteral("Picture%1").arg(WelcomeOpenProject))->toolTip(),
             QStringLiteral("Click here to activate"));
    // The search box offers exactly the WelcomeDialog::SearchWords list.
    QCOMPARE(welc.searchBox->count(), WelcomeDialog::SearchWords.size());

    QString search = QStringLiteral("Torque");
    bool again = true;
    // Each execute runs a modal loop, so its script is queued before the call and runs inside that
    // loop.
    QTimer::singleShot(0, &welc, [&welc] {
        QVERIFY(!welc.searchBox->isVisible()); // first run: no search
        QVERIFY(welc.showWelcomeCheck->isChecked());
        welc.showWelcomeCheck->setChecked(false);
        findControl<QPushButton>(welc, QStringLiteral("Button%1").arg(WelcomeOpenProject))->click();
    });
    // execute(firstRun, search, again) returns the choice and writes back the search text and the
    // show-again tick. On this first run, unticking and choosing "Open" give WelcomeOpenProject,
    // again false, and search left at "Torque".
    QCOMPARE(welc.execute(true, search, again), int(WelcomeOpenProject));
    QVERIFY(!again);
    QCOMPARE(search, QStringLiteral("Torque"));

    // A later run shows the search box filled from search, and the tick is set again whatever was
    // chosen before.
    QTimer::singleShot(0, &welc, [&welc] {
        QVERIFY(welc.searchBox->isVisible());
        QCOMPARE(welc.searchBox->currentText(), QStringLiteral("Torque"));
        QVERIFY(welc.showWelcomeCheck->isChecked()); // ticked at every showing
        welc.searchBox->setEditText(QStringLiteral("Gain"));
        // Return in the search box chooses WelcomeSearch and writes the edited text back into
        // search.
        QTest::keyClick(welc.searchBox->lineEdit(), Qt::Key_Return);
    });
    QCOMPARE(welc.execute(false, search, again), int(WelcomeSearch));
    QCOMPARE(search, QStringLiteral("Gain"));
    QVERIFY(again);

    // The dialog's close button gives WelcomeNone.
    QTimer::singleShot(0, &welc, [&welc] { welc.closeBtn->click(); });
    QCOMPARE(welc.execute(false, search, again), int(WelcomeNone));
}

void TestMainForm::automaticUpdatesWindow()
{
    AutomaticUpdatesDialog window;
    // Yes is selected by default, and Close keeps it: execute returns true.
    QTimer::singleShot(0, &window, [&window] {
        QVERIFY(window.yesRadio->isChecked());
        window.closeBtn->click();
    });
    QVERIFY(window.execute());
    QTimer::singleShot(0, &window, [&window] {
        window.noRadio->setChecked(true);
        window.closeBtn->click();
    });
    // No and then Close give false.
    QVERIFY(!window.execute());
    // Closed another way: no, whatever the radio buttons say.
    QTimer::singleShot(0, &window, [&window] {
        window.yesRadio->setChecked(true);
        window.reject();
    });
    QVERIFY(!window.execute());
}

// execute takes the lines in and writes the edited text back into the same list, on Cancel too.
void TestMainForm::reportInformationKeepsText()
{
    ReportInformationDialog window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Report Information"));
    // Starts with one line; the script appends a second, and both come back in order.
    QStringList lines{QStringLiteral("Line A")};
    QTimer::singleShot(0, &window, [&window] {
        // Only Cancel is offered; the close button is hidden.
        QVERIFY(!window.closeBtn->isVisible());
        window.userblock->appendPlainText(QStringLiteral("Line B"));
        window.cancelBtn->click(); // cancel does not revert
    });
    window.execute(lines);
    QCOMPARE(lines, (QStringList{QStringLiteral("Line A"), QStringLiteral("Line B")}));
}

void TestMainForm::unhandledExceptionIsFatal()
{
    QString fatal;
    // Captures the fatal text instead of letting the fatal path run. fatalText wraps the
    // exception's message, giving "EXCEPTION ERROR : <message> Program Aborted!".
    KdApplication::fatalHandler = [&fatal](const QString &text) { fatal = KdApplication::fatalText(text); };
    Thrower thrower;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &event);
    // Reset before fatal leaves scope, since the handler holds a reference to it and later tests
    // must not reach that reference.
    KdApplication::fatalHandler = nullptr;
    QCOMPARE(fatal, QStringLiteral("EXCEPTION ERROR : table index out of bounds Program Aborted!"));
}

void TestMainForm::helpContentsAndF1()
{
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}, {QStringLiteral("L4"), QStringLiteral("0")}});
    w.form->show();
    // The help window is created on first use, so there is none before the first request.
    QVERIFY(!w.form->helpWindow());
    w.form->helpContentsAct->trigger();
    QCOMPARE(helpPage(*w.form), QStringLiteral("contents.html"));
    QCOMPARE(w.form->helpWindow()->windowTitle(), QStringLiteral("Contents - KD Series Orvex Help"));
    // Opened from the main window, help is non-modal and leaves the main window usable.
    QCOMPARE(w.form->helpWindow()->windowModality(), Qt::NonModal);
    w.form->helpWindow()->close();

    // F1 in the main window, as the menu shows it.
    w.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    // The main window must be active, or the F1 key wouldn't reach the window's shortcut.
    QTest::keyClick(w.form.get(), Qt::Key_F1);
    QCOMPARE(helpPage(*w.form), QStringLiteral("contents.html"));
}

void TestMainForm::helpButtonsOfTheWindows()
{
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}, {QStringLiteral("L4"), QStringLiteral("0")}});
    w.form->show();

    // "Program Properties": its "&Help" opens "Program_Setup" above it.
    QString seen;
    Qt::WindowModality modality = Qt::NonModal;
    // The properties window is modal, and trigger() below blocks in its loop, where this lambda
    // runs. From there help opens application-modal, since an application-modal dialog blocks
    // input to every other window.
    QTimer::singleShot(0, w.form.get(), [&] {
        auto *window = findTopLevel<ProgramPropertiesDialog>();
        QVERIFY(window);
        window->helpBtn->click();
        seen = helpPage(*w.form);
        modality = w.form->helpWindow()->windowModality();
        w.form->helpWindow()->close();
        window->reject();
    });
    w.form->propertiesAct->trigger();
    QCOMPARE(seen, QStringLiteral("Program_Setup.html"));
    // Contrast with the drive selection case at the end, where help from the main window is
    // non-modal.
    QCOMPARE(modality, Qt::ApplicationModal);

    // "Communication Setup", as the program opens it.
    QTimer::singleShot(0, w.form.get(), [&] {
        auto *window = findTopLevel<CommSetupDialog>();
        QVERIFY(window);
        window->helpBtn->click();
        seen = helpPage(*w.form);
        w.form->helpWindow()->close();
        window->cancelBtn->click();
    });
    // The window is opened with a help callback that sends the topic on to the main window's
    // getHelp. The topic name plus ".html" is the page shown.
    CommSetupDialog::execute(w.state, *w.store, w.ui, w.form.get(),
                             [&w](const QString &topic) { w.form->getHelp(topic); });
    QCOMPARE(seen, QStringLiteral("Establish_Communication.html"));

    // The drive selection window's "&help" reaches the main window's help.
    QVERIFY(DriveSelectionDialog::helpOpener);
    // Topic "Selecting_drive_type" gives page "Selecting_drive_type.html".
    DriveSelectionDialog::helpOpener(QStringLiteral("Selecting_drive_type"));
    QCOMPARE(helpPage(*w.form), QStringLiteral("Selecting_drive_type.html"));
    QCOMPARE(w.form->helpWindow()->windowModality(), Qt::NonModal);
}

void TestMainForm::aboutWindow()
{
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}, {QStringLiteral("L4"), QStringLiteral("0")}});
    w.form->show();
    QString caption, version, name;
    // trigger() runs the about window modally, so the window's values are read from inside its
    // loop and kept for the checks after it returns.
    QTimer::singleShot(0, w.form.get(), [&] {
        auto *window = findTopLevel<AboutDialog>();
        QVERIFY(window);
        name = window->objectName();
        caption = window->windowTitle();
        version = window->versionLabel->text();
        QCOMPARE(window->closeBtn->text(), QStringLiteral("&Close"));
        // The link's own href is ignored here: what is opened is UpdateCheck::HomePage, passed
        // through openUrl.
        emit window->homePageLabel->linkActivated(QStringLiteral("https://www.vantrel.com/"));
        window->closeBtn->click();
    });
    w.form->aboutAct->trigger();
    QCOMPARE(name, QStringLiteral("TAboutBox"));
    QCOMPARE(caption, QStringLiteral("About KD Series Orvex Software"));
    QCOMPARE(version, QStringLiteral("Version 0.02.00"));
    QCOMPARE(w.opened, QList<QUrl>{QUrl(UpdateCheck::HomePage)});
    // findTopLevel only reports visible windows, so this confirms no about window is still shown.
    QVERIFY(!findTopLevel<AboutDialog>()); // destroyed after closing
    QVERIFY(w.ui.messages.isEmpty());

    // No browser could be opened: the link says so, as "Visit us on the web" does.
    w.form->openUrl = [](const QUrl &) { return false; };
    QTimer::singleShot(0, w.form.get(), [&] {
        auto *window = findTopLevel<AboutDialog>();
        QVERIFY(window);
        emit window->homePageLabel->linkActivated(QStringLiteral("https://www.vantrel.com/"));
        window->closeBtn->click();
    });
    w.form->aboutAct->trigger();
    const QString failed = QStringLiteral("The web browser could not be started. The page is https://www.vantrel.com/");
    // The failure is shown as a message with id BrowserFailed, and "Visit us on the web" gives the
    // same text.
    QCOMPARE(w.ui.texts(), QStringList{failed});
    QCOMPARE(w.ui.messages.first().id, MessageId::BrowserFailed);
    w.form->webAct->trigger();
    QCOMPARE(w.ui.texts(), (QStringList{failed, failed}));
}

void TestMainForm::webPageAndManuals()
{
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}, {QStringLiteral("L4"), QStringLiteral("0")}});
    // The web command works without the window being shown, and goes through openUrl like the
    // about link.
    w.form->webAct->trigger();
    QCOMPARE(w.opened, QList<QUrl>{QUrl(QStringLiteral("https://www.vantrel.com/"))});

    QTemporaryDir program;
    // A one-line file with a PDF header is enough to stand as the programming manual's file.
    QFile manual(program.filePath(QStringLiteral("KD_Programming_EN.PDF")));
    QVERIFY(manual.open(QIODevice::WriteOnly));
    manual.write("%PDF-1.4\n");
    manual.close();
    // Manuals are looked for beside the program by default; the test redirects them to its own
    // folder.
    QCOMPARE(w.form->manuals().folders().first(), QCoreApplication::applicationDirPath());
    w.form->manuals().setFolders({program.path()});

    w.form->manuals().pdfViewerAvailable = [] { return false; };
    // Help menu order gives manualActs indices 0 to 5: four HP manuals, then Programming at 4 and
    // MODBUS at 5.
    w.form->manualActs[4]->trigger();
    QCOMPARE(w.ui.texts().last(), QStringLiteral("This option requires a PDF viewer to be installed on your PC."));
    w.form->manuals().pdfViewerAvailable = [] { return true; };
    w.form->manualActs[5]->trigger(); // "MODBUS Manual (PDF)": not beside the program
    // The missing-file message names the expected file and the folder in native form; the text
    // holds two carriage returns.
    QCOMPARE(w.ui.texts().last(),
             QStringLiteral("PDF File not found!\r\rThe manual KD_Modbus_EN.PDF belongs in the folder %1. Copy it "
                            "there to open it from the Help menu.")
                 .arg(QDir::toNativeSeparators(program.path())));
    QCOMPARE(w.form->manualActs[4]->text(), QStringLiteral("Programming Manual (PDF)"));
    w.form->manualActs[4]->trigger();
    // Opening a manual that exists adds no message: the two are from the steps above.
    QCOMPARE(w.ui.messages.size(), 2);
    QCOMPARE(w.opened.last(), QUrl::fromLocalFile(manual.fileName()));
}

void TestMainForm::updateCheckAtStartAndOnRequest()
{
    LoopbackHttpServer server;
    // The body is plain KEY=VALUE lines: a version newer than the program's own 0.02.00, and a
    // download page.
    server.body = "VERSION=0.03.00\nDOWNLOAD=https://www.vantrel.com/kd/orvex/download.html\n";
    // The reply is held until release(), so the check stays running while the test asks for
    // another.
    server.hold = true;
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}, {QStringLiteral("L4"), QStringLiteral("0")}});
    w.store->setValue(UpdateCheck::AddressKey, server.url());
    // Points the check at the local server and lets it use plain HTTP on the loopback address.
    w.form->updateCheck().allowLoopbackHttp = true;
    QCOMPARE(w.form->checkUpdateStartTimer->interval(), 3000);
    // The start-up delay is 3000 ms by default; it is cut to 20 ms to keep the test short.
    w.form->checkUpdateStartTimer->setInterval(20);
    w.form->show();

    // The start-up check is announced at once and runs after its delay.
    QVERIFY(w.form->updatePanel->isVisible());
    QCOMPARE(w.form->updatePanel->text(), QStringLiteral("Checking for updates..."));
    // A second check while one is running only says so, from the menu and from the panel alike.
    w.form->checkUpdatesAct->trigger();
    QCOMPARE(w.ui.texts().last(), QStringLiteral("Automatic Update is currently running."));
    // QTRY waits until the delayed start-up check has reached the server.
    QTRY_COMPARE(server.requestLines.size(), 1);
    QTest::mouseClick(w.form->updatePanel, Qt::LeftButton); // the panel runs the same command
    QCOMPARE(w.ui.messages.size(), 2);
    QCOMPARE(w.ui.texts().last(), QStringLiteral("Automatic Update is currently running."));

    // A newer version: the panel says so in red and blinks.
    server.release();
    QTRY_COMPARE(w.form->updatePanel->text(), QStringLiteral("Update Available"));
    QCOMPARE(w.form->updatePanel->toolTip(), QStringLiteral("Click here to download update."));
    QVERIFY(w.form->updatePanel->styleSheet().contains(QLatin1String("red")));
    QVERIFY(w.form->flashTimer->isActive());
    QVERIFY(waitForTimer(w.form->flashTimer));
    // The panel text is blanked in alternate phases of the flash timer.
    QCOMPARE(w.form->updatePanel->text(), QString());
    // The start-up check is silent: still only the two "running" messages.
    QCOMPARE(w.ui.messages.size(), 2); // the silent form asked nothing

    // A click on the panel: the user's check offers the download page.
    QSignalSpy finished(&w.form->updateCheck(), &UpdateCheck::finished);
    w.ui.answers = {Ui::Yes};
    // Clicking stops the blinking, restores the text and starts a user check, which asks before
    // opening anything.
    QTest::mouseClick(w.form->updatePanel, Qt::LeftButton);
    QVERIFY(!w.form->flashTimer->isActive());
    QCOMPARE(w.form->updatePanel->text(), QStringLiteral("Update Available"));
    QVERIFY(finished.wait(10000));
    // The second request comes from the click; its answer gives a confirmation that names the
    // newer version.
    QCOMPARE(server.requestLines.size(), 2);
    QCOMPARE(w.ui.messages.last().kind, Ui::Confirmation);
    QVERIFY(w.ui.texts().last().startsWith(
        QStringLiteral("A newer version of this program is available: version 0.03.00.")));
    // The queued Yes opens the download page, the only URL recorded in this test.
    QCOMPARE(w.opened, QList<QUrl>{QUrl(QStringLiteral("https://www.vantrel.com/kd/orvex/download.html"))});

    // Once the installed version is the newest, the panel goes away.
    server.body = "VERSION=0.02.00\n";
    w.form->checkUpdatesAct->trigger();
    QVERIFY(finished.wait(10000));
    QCOMPARE(w.ui.texts().last(),
             QStringLiteral("A newer version was not found. You are using the most recent version of this program."));
    QVERIFY(!w.form->updatePanel->isVisible());
    QVERIFY(!w.form->flashTimer->isActive());
}

void TestMainForm::updateCheckSwitchedOff()
{
    LoopbackHttpServer server;
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")},
              {QStringLiteral("L4"), QStringLiteral("0")},
              {QStringLiteral("L60"), QStringLiteral("0")}});
    // L60 at 0 switches the check off: the panel stays hidden and the start-up timer never runs.
    w.store->setValue(UpdateCheck::AddressKey, server.url());
    w.form->updateCheck().allowLoopbackHttp = true;
    w.form->show();
    QVERIFY(!w.form->updatePanel->isVisible());
    QVERIFY(!w.form->checkUpdateStartTimer->isActive());
    // Gives a wrongly started check time to reach the server before the server's log is read.
    QTest::qWait(100);
    QVERIFY(server.requestLines.isEmpty());
}

void TestMainForm::titleAfterSaveAs()
{
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}, {QStringLiteral("L4"), QStringLiteral("0")}});
    w.form->show();
    QCOMPARE(w.form->windowTitle(), QStringLiteral("KD Series Orvex Software"));
    // The file answer has no extension; saving adds ".KDS", as the existence check shows.
    w.ui.fileAnswers = {w.dir.filePath(QStringLiteral("line 4 pump"))};
    // The queued No declines entering project information before the save.
    w.ui.answers = {Ui::No}; // no project information
    w.form->saveAsAct->trigger();
    QVERIFY(QFileInfo::exists(w.dir.filePath(QStringLiteral("line 4 pump.KDS"))));
    QCOMPARE(w.form->windowTitle(), QStringLiteral("KD Series Orvex Software: line 4 pump.KDS"));
    // The status bar says what was done, with the time, beside the panels it leaves in place.
    const QString saved = QStringLiteral("Project saved to ") +
                          QDir::toNativeSeparators(w.dir.filePath(QStringLiteral("line 4 pump.KDS")));
    // The message ends with two blanks and then the text, after the time; only that end is
    // compared, since the time varies.
    QVERIFY2(w.form->statusMessage->text().endsWith(QStringLiteral("  ") + saved),
             qPrintable(w.form->statusMessage->text()));
    QVERIFY(w.form->statusMessage->isVisible());
    QVERIFY(w.form->linkPanel->isVisible() && w.form->firmwarePanel->isVisible());
    // Step reports from commands go to the same status message, in the same form.
    w.form->commands().steps.say(QStringLiteral("274 parameters written and stored"));
    QVERIFY(w.form->statusMessage->text().endsWith(QStringLiteral("  274 parameters written and stored")));
    // A screenshot is saved only when KD_SCREENSHOT_DIR names a folder.
    if (const QString folder = qEnvironmentVariable("KD_SCREENSHOT_DIR"); !folder.isEmpty())
        w.form->grab().save(QDir(folder).filePath(QStringLiteral("mainwindow-status.png")));
}

void TestMainForm::opensWithinTheScreenAndRemembersPlace()
{
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}, {QStringLiteral("L4"), QStringLiteral("0")}});
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    // The frame, the status bar's corner and every toolbar button must all lie inside the screen's
    // available area.
    const QRect area = w.form->screen()->availableGeometry();
    QVERIFY2(area.contains(w.form->frameGeometry()),
             qPrintable(QStringLiteral("%1x%2").arg(area.width()).arg(area.height())));
    QVERIFY(w.form->statusBar()->isVisible());
    QVERIFY(area.contains(w.form->statusBar()->mapToGlobal(w.form->statusBar()->rect().bottomRight())));
    // Every button of every bar is on the screen, none behind an overflow arrow.
    for (QToolBar *bar : {w.form->mainBar, w.form->parametersBar, w.form->startupBar, w.form->connectionBar})
        for (QAction *a : bar->actions())
            if (!a->isSeparator()) {
                QWidget *button = bar->widgetForAction(a);
                // A button moved behind a toolbar's overflow arrow has no visible widget, so this
                // catches it by name.
                QVERIFY2(button && button->isVisible(), qPrintable(bar->windowTitle() + QLatin1Char(':') + a->text()));
                QVERIFY(area.contains(button->mapToGlobal(button->rect().bottomRight())));
            }

    // Closing keeps size and place; the next start opens there.
    const QRect placed(area.x() + 40, area.y() + 50, area.width() - 100, area.height() - 120);
    w.form->setGeometry(placed);
    // The window system may adjust the geometry asked for, so the restored window is compared with
    // what was actually applied.
    const QRect kept = w.form->geometry();
    w.ui.answers = {Ui::Ok, Ui::No};
    QVERIFY(w.form->close());
    QVERIFY(!w.store->value(MainWindow::GeometryKey).toByteArray().isEmpty());
    // The new window reads the geometry the closed one stored under MainWindow::GeometryKey.
    MainWindow again(w.state, w.ui, *w.store);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.geometry(), kept);
    w.ui.answers = {Ui::Ok, Ui::No};
    again.close();
}

void TestMainForm::windowKeysRunTheirCommands()
{
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}, {QStringLiteral("L4"), QStringLiteral("0")}});
    w.form->show();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    QVERIFY(!w.form->searchEdit->hasFocus());
    // While a transfer runs the guarded commands do nothing: the keys are
    // seen by their commands without opening their windows.
    w.state.transfer.busy = true;
    // Keys go to the focused widget, or to the active window if none has focus, so shortcuts are
    // resolved as for a real key press.
    const auto press = [](int key, Qt::KeyboardModifiers modifiers) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : QApplication::activeWindow(), Qt::Key(key), modifiers);
    };
    const struct {
        QAction *command;
        int key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {w.form->overviewProgramAct, Qt::Key_V, Qt::ControlModifier},
        {w.form->compareProgramAct, Qt::Key_C, Qt::ControlModifier},
        {w.form->diagnosticsAct, Qt::Key_D, Qt::AltModifier},
        {w.form->modifiedAct, Qt::Key_P, Qt::ControlModifier},
    };
    for (const auto &k : keys) {
        // Each command must be triggered exactly once by its key; the failure message names the
        // command.
        QSignalSpy ran(k.command, &QAction::triggered);
        press(k.key, k.modifiers);
        QVERIFY2(ran.size() == 1, qPrintable(k.command->text()));
    }
    // Ctrl+U opens the terminal view.
    {
        // The terminal view opens even while busy; the watcher closes it at once and counts one
        // showing. Its scope removes it before the search box checks.
        ShownWatcher shown(QStringLiteral("TVisu"));
        press(Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(shown.count, 1);
    }

    // Typing in the search box: there Ctrl+V pastes and Ctrl+C copies.
    w.form->activateWindow();
    // Made active again after the terminal view's window, so the mouse click gives the search box
    // the focus.
    QApplication::setActiveWindow(w.form.get());
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    QTest::mouseClick(w.form->searchEdit, Qt::LeftButton);
    QVERIFY(w.form->searchEdit->hasFocus());
    QApplication::clipboard()->setText(QStringLiteral("Gain"));
    QSignalSpy overview(w.form->overviewProgramAct, &QAction::triggered);
    // Inside the box, Ctrl+V pastes "Gain" and doesn't reach the window's overview command.
    press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.form->searchEdit->text(), QStringLiteral("Gain"));
    QCOMPARE(overview.size(), 0);
    // Escape leaves the box, and the keys are the window's again.
    press(Qt::Key_Escape, Qt::NoModifier);
    QVERIFY(!w.form->searchEdit->hasFocus());
    press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(overview.size(), 1);
    QCOMPARE(w.form->searchEdit->text(), QStringLiteral("Gain"));
    // Cleared before the fixture closes its window at the end of the test.
    w.state.transfer.busy = false;
}

void TestMainForm::networkBarAlwaysWhole()
{
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}, {QStringLiteral("L4"), QStringLiteral("0")}});
    // A network of three drives as a scan leaves it.
    w.state.comm.networkType = 1;
    w.store->setValue(CommSettings::Group + QStringLiteral("/TYPE"), QStringLiteral("1"));
    DriveTreeNode root{QStringLiteral("KD Series Drive Network"), 0, true, {}};
    for (int station : {1, 2, 5}) {
        // Station numbers are padded to three digits: station 5 gives "005 KD Series Drive", with
        // children such as "005: Parameters".
        DriveTreeNode drive{
            QStringLiteral("%1 KD Series Drive").arg(station, 3, 10, QLatin1Char('0')), station, true, {}};
        for (const char *item :
             {": Parameters", ": Monitor Panel", ": Trend Recorder", ": HMI (Keypad)", ": Diagnostics"})
            drive.children.append(
                DriveTreeNode{QString::number(station).rightJustified(3, QLatin1Char('0')) + QLatin1String(item),
                              station,
                              false,
                              {}});
        root.children.append(drive);
    }
    w.state.network.tree = root;
    // A second window is built after the tree is set, since the fixture's window was built before
    // it.
    MainWindow form(w.state, w.ui, *w.store);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.networkBar->isVisible());
    // Two widths at one height: the network box, Go and Scan must lie wholly inside the window at
    // each.
    for (const QSize room : {QSize(1024, 700), QSize(1366, 700)}) {
        form.resize(room);
        QApplication::processEvents();
        const QRect window = form.rect();
        for (QWidget *part : {static_cast<QWidget *>(form.networkBox), form.networkBar->widgetForAction(form.goAct),
                              form.networkBar->widgetForAction(form.scanNetworkAct)}) {
            QVERIFY(part && part->isVisible());
            QVERIFY(window.contains(QRect(part->mapTo(&form, QPoint(0, 0)), part->size())));
        }
        // Qt's toolbar overflow button must be absent or hidden, so no network item is behind it.
        auto *more = form.networkBar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY(!more || !more->isVisible());
        ScreenFit::shootScreen(QStringLiteral("screen-main-%1.png").arg(room.width()));
    }
    // The drop-down shows the tree, not a slit of it.
    form.networkBox->showPopup();
    QAbstractItemView *view = form.networkBox->view();
    QTRY_VERIFY(view->isVisible());
    ScreenFit::shootScreen(QStringLiteral("screen-main-network-dropdown.png"));
    const int row = view->sizeHintForRow(0);
    // The open list must be at least twelve rows tall, by the first row's height. The tree has
    // nineteen entries in all.
    QVERIFY2(view->height() >= 12 * row, qPrintable(QStringLiteral("%1 px, rows of %2").arg(view->height()).arg(row)));
    form.networkBox->hidePopup();
    w.ui.answers = {Ui::Ok, Ui::No};
    form.close();
}

void TestMainForm::welcomeVisualSetupOpensTheTerminalView()
{
    // The welcome screen offers "Visual Setup" ...
    WidgetUi ui;
    QString search;
    bool again = true;
    // With no context object, the queued lambda runs inside the real welcome dialog's loop that
    // welcomeScreen starts.
    QTimer::singleShot(0, [&] {
        auto *welcome = findTopLevel<WelcomeDialog>();
        QVERIFY(welcome);
        QVERIFY(findControl<QPushButton>(welcome, QStringLiteral("Button%1").arg(WelcomeVisualSetup))->isEnabled());
        QCOMPARE(findControl<QPushButton>(welcome, QStringLiteral("Button%1").arg(WelcomeVisualSetup))->toolTip(),
                 QStringLiteral("Visual setup"));
        findControl<QPushButton>(welcome, QStringLiteral("Button%1").arg(WelcomeVisualSetup))->click();
    });
    // Clicking "Visual Setup" makes welcomeScreen return that choice.
    QCOMPARE(ui.welcomeScreen(false, search, again), WelcomeVisualSetup);
    // ... and the choice opens the terminal view.
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}});
    // The scripted welcome returns the same choice, and the terminal view named "TVisu" must show
    // once by the time the welcome timer fires.
    w.ui.welcomeChoice = WelcomeVisualSetup;
    ShownWatcher shown(QStringLiteral("TVisu"));
    w.form->show();
    QVERIFY(waitForTimer(w.form->welcomeTimer));
    QCOMPARE(shown.count, 1);
}

int main(int argc, char *argv[])
{
    // The application object must exist before any widget. It is the KdApplication whose fatal
    // handling unhandledExceptionIsFatal checks.
    KdApplication app(argc, argv);
    TestMainForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
