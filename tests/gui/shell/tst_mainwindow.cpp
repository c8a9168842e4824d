// The main window offscreen: menus, shortcuts, status panels, the start-up
// choices and closing; the welcome, update and fatal-error windows.

#include "gui/shell/automaticupdatesdialog.h"
#include "gui/shell/kdapplication.h"
#include "gui/shell/splashscreen.h"
#include "gui/shell/mainwindow.h"
#include "app/programstate.h"
#include "gui/shell/reportinformationdialog.h"
#include "gui/shell/welcomedialog.h"
#include "files/settingsfile.h"

#include "scriptedui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QLineEdit>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {

struct Window {
    QTemporaryDir dir;
    std::unique_ptr<QSettings> store;
    ProgramState state;
    ScriptedUi ui;
    std::unique_ptr<MainWindow> form;

    // options: values written to the store before the window exists.
    explicit Window(const QMap<QString, QString> &options = {}, const QStringList &arguments = {})
    {
        store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        for (auto it = options.begin(); it != options.end(); ++it)
            store->setValue(ProgramSettings::OptionKey(it.key()), it.value());
        store->sync();
        state.Db.BuildAll();
        state.Settings.Load(*store);
        SplashScreen splash(state.Shell, arguments);
        state.Link = std::make_unique<ModbusLink>(state.Comm, ui, &state.Db);
        form = std::make_unique<MainWindow>(state, ui, *store);
    }
    ~Window()
    {
        // Leaving the test: the closing questions are answered for it.
        ui.answers = {Ui::Ok, Ui::No};
        form->close();
    }
};

QStringList MenuTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("|")
                                   : a->text() + (a->shortcut().isEmpty()
                                                      ? QString()
                                                      : QStringLiteral(" [") + a->shortcut().toString() + QLatin1Char(']')));
    return texts;
}

bool WaitForTimer(QTimer *timer)
{
    if (!timer->isActive())
        return false;
    QSignalSpy spy(timer, &QTimer::timeout);
    return spy.wait(10000);
}

class Thrower : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("table index out of bounds");
        return QObject::event(e);
    }
};

} // namespace

class TestMainForm : public QObject {
    Q_OBJECT
private slots:
    void menusHaveEveryItem();
    void laterCommandsAreDisabled();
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
};

void TestMainForm::menusHaveEveryItem()
{
    Window w;
    QCOMPARE(w.form->FileMenu->title(), QStringLiteral("&File"));
    QCOMPARE(w.form->DriveMenu->title(), QStringLiteral("&Drive "));
    QStringList file = MenuTexts(w.form->FileMenu);
    QCOMPARE(file, (QStringList{"New [Ctrl+N]", "|", "Open...  [F3]", "Open backup", "|", "Save [F2]", "Save as...", "|",
                                "&Project information [F4]", "|", "Properties", "|", "Reopen file 1", "Reopen file 2",
                                "Reopen file 3", "Reopen file 4", "|", "Exit [Alt+X]"}));
    QCOMPARE(MenuTexts(w.form->DriveMenu),
             (QStringList{"Go Online/Offline [Ctrl+O]", "|", "Drive selection (voltage and size) [Ctrl+D]",
                          "Drive communication setup [Ctrl+S]", "|", "Simply Start Parameters (View/Edit) [Ctrl+B]", "|",
                          "Parameter Overview (Program Memory) [Ctrl+V]", "Parameter Overview (Drive Memory) [Ctrl+Alt+V]",
                          "|", "Modified parameter list [Ctrl+P]", "|", "Quick setup [Ctrl+Q]", "Visual setup [Ctrl+U]", "|",
                          "Search for parameters [F5]", "|", "Read all parameters from drive [Ctrl+R]",
                          "Write all parameters to drive [Ctrl+W]", "|", "Compare program parameters to drive [Ctrl+C]",
                          "Compare parameter file to drive [Ctrl+Alt+C]", "|",
                          "Restore program parameters to factory default", "Reset drive to factory default"}));
    QCOMPARE(MenuTexts(w.form->StartupMenu), (QStringList{"Keypad (HMI) [Alt+K]", "Monitor Panel [Alt+M]",
                                                          "Diagnostics [Alt+D]", "Trend Recorder [Alt+T]"}));
    QCOMPARE(MenuTexts(w.form->HelpMenu),
             (QStringList{"Help Contents [F1]", "|", "Low HP Installation Manual (PDF)", "Low HP Simplified Manual (PDF)",
                          "|", "High HP Installation Manual (PDF)", "High HP Simplified Manual (PDF)", "|",
                          "Programming Manual (PDF)", "MODBUS Manual (PDF)", "|", "Visit us on the web", "|",
                          "Check for updates", "|", "About"}));
    for (QAction *a : w.form->ReopenActs)
        QVERIFY(!a->isVisible()); // no recent files yet
}

void TestMainForm::laterCommandsAreDisabled()
{
    Window w;
    for (QAction *a : {w.form->SimplyStartAct, w.form->OverviewProgramAct, w.form->OverviewDriveAct, w.form->ModifiedAct,
                       w.form->QuickAct, w.form->VisualAct, w.form->SearchAct, w.form->ResetDriveAct, w.form->KeypadAct,
                       w.form->MonitorAct, w.form->DiagnosticsAct, w.form->TrendAct, w.form->HelpContentsAct,
                       w.form->AboutAct, w.form->ParametersBtn, w.form->KeypadBtn, w.form->GoAct}) {
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        QCOMPARE(a->toolTip(), QStringLiteral("Not available yet"));
    }
    for (QAction *a : {w.form->NewAct, w.form->ReadAct, w.form->WriteAct, w.form->CompareProgramAct, w.form->ReadBtn})
        QVERIFY(a->isEnabled());
    QCOMPARE(w.form->ReadBtn->toolTip(), QStringLiteral("Read all parameters from the drive"));
    QCOMPARE(w.form->WriteBtn->toolTip(), QStringLiteral("Write all parameters to the drive"));
}

void TestMainForm::statusPanelsShowAndClick()
{
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}, {QStringLiteral("L4"), QStringLiteral("0")}});
    w.form->show();
    QCOMPARE(w.form->StatusPanel1->text(), QStringLiteral(" OFFLINE, SINGLE"));
    QCOMPARE(w.form->StatusPanel1->toolTip(), QStringLiteral("Serial communication status, click here to change"));
    QVERIFY(w.form->StatusPanel2->text().endsWith(QStringLiteral(": ") + ModelText(w.state.Db.SelectedKvaCode)));
    QCOMPARE(w.form->StatusPanel2->toolTip(), QStringLiteral("Drive type selected, click here to change"));
    QCOMPARE(w.form->StatusPanel3->text(), QStringLiteral(" FIRMWARE: STD"));
    QCOMPARE(w.form->windowTitle(), QStringLiteral("KD Series Orvex Software"));
    QCOMPARE(w.form->ConnectionBtn->text(), LinkDisplay::For(false).MainCaption);

    // Panel 1 runs "Go Online/Offline": the communication setup opens.
    QTest::mouseClick(w.form->StatusPanel1, Qt::LeftButton);
    QCOMPARE(w.ui.setupOpened, 1);
    // Panel 2 runs the drive selection: offline it offers to go online first.
    w.ui.answers = {Ui::No};
    QTest::mouseClick(w.form->StatusPanel2, Qt::LeftButton);
    QCOMPARE(w.ui.texts().last(), QStringLiteral("You are currently OFFLINE!, would you like to go ONLINE?"));
    QCOMPARE(w.ui.selectionWindows, 1);
    // A shortcut reaches the same command.
    w.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    QTest::keyClick(w.form.get(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(w.ui.texts().last(), MainCommands::ReadOffline);
}

void TestMainForm::toolBarsAndLayout()
{
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}, {QStringLiteral("L4"), QStringLiteral("0")}});
    w.form->show();
    QCOMPARE(w.form->MainBar->windowTitle(), QStringLiteral("Main"));
    QCOMPARE(w.form->ParametersBar->windowTitle(), QStringLiteral("Parameters"));
    QCOMPARE(w.form->StartupBar->windowTitle(), QStringLiteral("Startup"));
    QCOMPARE(w.form->ConnectionBar->windowTitle(), QStringLiteral("Connection"));
    QCOMPARE(w.form->NetworkBar->windowTitle(), QStringLiteral("Networking Menu"));
    QVERIFY(!w.form->NetworkBar->isVisible()); // single drive
    QCOMPARE(w.form->NetworkBox->toolTip(), QStringLiteral("Select network item and then press 'Go' button"));
    QCOMPARE(w.form->NetworkBox->currentText(), QStringLiteral("KD Series Drive Network"));
    for (QAction *a : w.form->MainBar->actions())
        if (!a->isSeparator() && !qobject_cast<QWidgetAction *>(a))
            QVERIFY2(!a->icon().isNull(), qPrintable(a->text()));
    // Closing stores the bar layout under the menu key.
    w.form->StartupBar->hide();
    w.ui.answers = {Ui::Ok, Ui::No};
    QVERIFY(w.form->close());
    QVERIFY(!w.store->value(MainWindow::LayoutKey).toByteArray().isEmpty());
    MainWindow again(w.state, w.ui, *w.store);
    again.show();
    QVERIFY(!again.StartupBar->isVisible());
    QVERIFY(again.MainBar->isVisible());
    w.ui.answers = {Ui::Ok, Ui::No};
    again.close();
}

void TestMainForm::firstRunShowsUpdatesThenWelcome()
{
    // The first run shows both even with the welcome screen switched off.
    Window w({{QStringLiteral("L4"), QStringLiteral("0")}});
    w.ui.updatesAnswer = false;
    w.ui.welcomeShowAgain = false;
    w.form->show();
    QVERIFY(!w.form->Timer1->isActive());
    QVERIFY(WaitForTimer(w.form->WelcomeTimer));
    QCOMPARE(w.ui.updateWindows, 1);
    QCOMPARE(w.ui.welcomeWindows.size(), 1);
    QCOMPARE(w.ui.welcomeWindows.first().first, true); // no search on the first run
    QVERIFY(!ProgramSettings::ReadOption(*w.store, QStringLiteral("ML1")));
    QVERIFY(!ProgramSettings::ReadOption(*w.store, QStringLiteral("L60")));
    QVERIFY(!w.state.Settings.CheckForUpdates);
    QVERIFY(!ProgramSettings::ReadOption(*w.store, QStringLiteral("L4")));
    QVERIFY(!w.form->Timer1->isActive()); // the questions never follow the welcome screen
}

void TestMainForm::welcomeScreenWithSearch()
{
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}});
    w.store->setValue(ProgramSettings::HistoryKey(QStringLiteral("SF")), QStringLiteral("Motor"));
    w.ui.welcomeChoice = WelcomeNewProject;
    w.form->show();
    QVERIFY(WaitForTimer(w.form->WelcomeTimer));
    QCOMPARE(w.ui.updateWindows, 0);
    QCOMPARE(w.ui.welcomeWindows.size(), 1);
    QCOMPARE(w.ui.welcomeWindows.first().first, false);
    QCOMPARE(w.ui.welcomeWindows.first().second, QStringLiteral("Motor"));
    // "New Project" ran "New": the project information window opened.
    QCOMPARE(w.ui.projectWindows, QList<bool>{false});
    QVERIFY(!w.form->Timer1->isActive());
}

void TestMainForm::welcomeOffRunsStartupQuestions()
{
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")},
              {QStringLiteral("L4"), QStringLiteral("0")},
              {QStringLiteral("L5"), QStringLiteral("1")}});
    w.ui.connectedAnswers = {1}; // "&No": the drive is not connected
    w.form->show();
    QVERIFY(!w.form->WelcomeTimer->isActive());
    QVERIFY(WaitForTimer(w.form->Timer1));
    QCOMPARE(w.ui.welcomeWindows.size(), 0);
    QCOMPARE(w.ui.connectedTexts.size(), 2);
    QCOMPARE(w.ui.connectedTexts.at(1),
             QStringLiteral("KD Series Drive requires input power to be cycled when changes are made to the MODBUS "
                            "Network parameters."));
    QCOMPARE(w.ui.setupOpened, 0);
    QVERIFY(!w.form->Timer1->isActive()); // once per run
}

void TestMainForm::settingsFileWithBlanksOnCommandLine()
{
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("line 4 pump.KDS"));
    {
        ProgramState s;
        s.Db.BuildAll();
        ScriptedUi silent;
        silent.answers = {Ui::No};
        QVERIFY(WriteSettingsFile(path, s.Db, s.Project, silent));
    }
    // The shell split the unquoted path at its blanks.
    const QStringList arguments = path.split(QLatin1Char(' '));
    QCOMPARE(arguments.size(), 3);
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}}, arguments);
    QCOMPARE(w.state.Shell.StartupFile, path);
    QVERIFY(w.state.Shell.StartupFileExists);
    w.form->show();
    QCOMPARE(w.form->windowTitle(), QStringLiteral("KD Series Drive Software: line 4 pump.KDS"));
    QCOMPARE(w.state.Shell.CurrentFile, path);
    QVERIFY(!w.form->WelcomeTimer->isActive());
    QVERIFY(!w.form->Timer1->isActive());
    QVERIFY(w.ui.messages.isEmpty());
}

void TestMainForm::missingSettingsFileStartsNormally()
{
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}, {QStringLiteral("L4"), QStringLiteral("0")}},
             {QStringLiteral("/nonexistent/plant"), QStringLiteral("3.KDS")});
    QVERIFY(!w.state.Shell.StartupFileExists);
    w.form->show();
    QCOMPARE(w.form->windowTitle(), QStringLiteral("KD Series Orvex Software"));
    QVERIFY(w.form->Timer1->isActive());
}

void TestMainForm::closingWithCancelKeepsRunning()
{
    Window w({{QStringLiteral("ML1"), QStringLiteral("0")}, {QStringLiteral("L4"), QStringLiteral("0")}});
    w.form->show();
    w.ui.answers = {Ui::Cancel};
    QVERIFY(!w.form->close());
    QVERIFY(w.form->isVisible());
    QCOMPARE(w.ui.texts(), QStringList{QStringLiteral("End KD Series Drive Software?")});
    // Ending stores the last search text and the communication settings.
    w.state.Settings.LastSearchText = QStringLiteral("Gain");
    w.ui.answers = {Ui::Ok, Ui::No};
    QVERIFY(w.form->close());
    QCOMPARE(w.store->value(ProgramSettings::HistoryKey(QStringLiteral("SF"))).toString(), QStringLiteral("Gain"));
    QVERIFY(w.store->contains(CommSettings::Group + QStringLiteral("/PARITY")));
}

void TestMainForm::welcomeWindow()
{
    WelcomeDialog welc;
    welc.SetAvailable(WelcomeQuickSetup, false);
    QVERIFY(!welc.Button(WelcomeQuickSetup)->isEnabled());
    QCOMPARE(welc.Button(WelcomeQuickSetup)->toolTip(), QStringLiteral("Not available yet"));
    QCOMPARE(welc.Button(WelcomeOpenProject)->toolTip(), QStringLiteral("Open a project"));
    QCOMPARE(welc.Picture(WelcomeOpenProject)->toolTip(), QStringLiteral("Click here to activate"));
    QCOMPARE(welc.SearchBox->count(), WelcomeDialog::SearchWords.size());

    QString search = QStringLiteral("Torque");
    bool again = true;
    QTimer::singleShot(0, &welc, [&welc] {
        QVERIFY(!welc.SearchBox->isVisible()); // first run: no search
        QVERIFY(welc.ShowWelcomeCheck->isChecked());
        welc.ShowWelcomeCheck->setChecked(false);
        welc.Button(WelcomeOpenProject)->click();
    });
    QCOMPARE(welc.Execute(true, search, again), int(WelcomeOpenProject));
    QVERIFY(!again);
    QCOMPARE(search, QStringLiteral("Torque"));

    QTimer::singleShot(0, &welc, [&welc] {
        QVERIFY(welc.SearchBox->isVisible());
        QCOMPARE(welc.SearchBox->currentText(), QStringLiteral("Torque"));
        QVERIFY(welc.ShowWelcomeCheck->isChecked()); // ticked at every showing
        welc.SearchBox->setEditText(QStringLiteral("Gain"));
        QTest::keyClick(welc.SearchBox->lineEdit(), Qt::Key_Return);
    });
    QCOMPARE(welc.Execute(false, search, again), int(WelcomeSearch));
    QCOMPARE(search, QStringLiteral("Gain"));
    QVERIFY(again);

    QTimer::singleShot(0, &welc, [&welc] { welc.CloseBtn->click(); });
    QCOMPARE(welc.Execute(false, search, again), int(WelcomeNone));
}

void TestMainForm::automaticUpdatesWindow()
{
    AutomaticUpdatesDialog window;
    QTimer::singleShot(0, &window, [&window] {
        QVERIFY(window.YesRadio->isChecked());
        window.CloseBtn->click();
    });
    QVERIFY(window.Execute());
    QTimer::singleShot(0, &window, [&window] {
        window.NoRadio->setChecked(true);
        window.CloseBtn->click();
    });
    QVERIFY(!window.Execute());
    // Closed another way: no, whatever the radio buttons say.
    QTimer::singleShot(0, &window, [&window] {
        window.YesRadio->setChecked(true);
        window.reject();
    });
    QVERIFY(!window.Execute());
}

void TestMainForm::reportInformationKeepsText()
{
    ReportInformationDialog window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Report Information"));
    QStringList lines{QStringLiteral("Line A")};
    QTimer::singleShot(0, &window, [&window] {
        QVERIFY(!window.CloseBtn->isVisible());
        window.USERBLOCK->appendPlainText(QStringLiteral("Line B"));
        window.CancelBtn->click(); // cancel does not revert
    });
    window.Execute(lines);
    QCOMPARE(lines, (QStringList{QStringLiteral("Line A"), QStringLiteral("Line B")}));
}

void TestMainForm::unhandledExceptionIsFatal()
{
    QString fatal;
    KdApplication::FatalHandler = [&fatal](const QString &text) { fatal = KdApplication::FatalText(text); };
    Thrower thrower;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &event);
    KdApplication::FatalHandler = nullptr;
    QCOMPARE(fatal, QStringLiteral("EXCEPTION ERROR : table index out of bounds Program Aborted!"));
}

int main(int argc, char *argv[])
{
    KdApplication app(argc, argv);
    TestMainForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
