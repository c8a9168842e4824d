// The main window's commands against the virtual drive: exact messages and
// their order, with the scripted interaction port.

#include "app/commandtexts.h"
#include "app/maincommands.h"
#include "app/programstate.h"
#include "files/settingsfile.h"

#include "scriptedappui.h"
#include "simprocess.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Holds one test's environment: temporary directory, settings file, program state, scripted UI,
// commands and simulator. state is declared before ui because ui is constructed from it.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<QSettings> store;
    ProgramState state;
    ScriptedAppUi ui{state};
    std::unique_ptr<MainCommands> commands;
    SimProcess sim;

    bool start(const QStringList &simArgs)
    {
        store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        // A failed database build makes start() return false, which each test checks with QVERIFY.
        if (!state.db.buildAll())
            return false;
        state.db.setFlashDirectory(dir.path());
        state.createLink(ui);
        // Created last, from the state with its link, the scripted UI and the store made above.
        commands = std::make_unique<MainCommands>(state, ui, *store);
        // With no arguments no simulator starts and the program stays offline. A test may start
        // kdsim later, because the setup action reads sim.ptyPath() only when it runs.
        if (!simArgs.isEmpty() && !sim.start(simArgs))
            return false;
        // The communication setup as the user accepts it: the drive's line.
        ui.setupAction = [this] {
            state.comm.medium = CommSettings::SerialLine;
            state.comm.portName = sim.ptyPath();
            state.link->openLink();
            return state.link->online();
        };
        // Scan results are switched off for every fixture.
        state.settings.showScanResults = false;
        return true;
    }

    // Goes online by running the scripted setup action directly, without any MainCommands command.
    void goOnlineQuietly() { ui.setupAction(); }

    QString file(const QString &name) const { return dir.filePath(name); }
};

QString hex(quint32 v)
{
    // Lower-case hex with no padding, such as "0x1a" for 26, the form passed to kdsim's --model.
    return QStringLiteral("0x") + QString::number(v, 16);
}

// A model of the table other than the program's default.
quint32 otherModel(const ParameterDatabase &db)
{
    // The first model whose KVA code differs from the selected one, or 0 when the table holds only
    // that model; callers check that the result is not 0.
    for (const DriveModel &m : db.models())
        if (m.kvaCode != db.selectedKvaCode())
            return m.kvaCode;
    return 0;
}

} // namespace

// Tests MainCommands' drive and file commands through the scripted UI, checking the message texts,
// their order, and the files and drive values the commands leave behind.
class TestMainCommands : public QObject {
    Q_OBJECT
private slots:
    void offlineCommandsTellTheUser_data();
    void offlineCommandsTellTheUser();
    void goOnlineScansAndOffersBackup();
    void readAllTakesOverTheDrivesModel();
    void saveAsExtensionRules_data();
    void saveAsExtensionRules();
    void saveAsCancelledKeepsProposedName();
    void reopenLoadsAndSwitchesTransparentSoftware();
    void openBackupAsksToDownload();
    void writeAllAsksAboutOtherModel();
    void compareShowsDifferences();
    void restoreDefaultsAndNew();
    void unsavedChangesAreOfferedFirst_data();
    void unsavedChangesAreOfferedFirst();
    void busyCommandsDoNothing();
    void closeQueryCancelKeepsRunning();
    void heartbeatOnlyWhenOnlineAndIdle();
};

void TestMainCommands::offlineCommandsTellTheUser_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("text");
    // The switch below picks the command by number: 0 read, 1 overview, 2 write, 3 compare.
    QTest::newRow("read") << 0 << CommandText::ReadOffline;
    QTest::newRow("overview") << 1 << CommandText::OverviewOffline;
    QTest::newRow("write") << 2 << CommandText::WriteOffline;
    QTest::newRow("compare") << 3 << CommandText::CompareOffline;
}

void TestMainCommands::offlineCommandsTellTheUser()
{
    QFETCH(int, command);
    QFETCH(QString, text);
    Fixture f;
    // No simulator arguments: the link stays offline, so each command answers with exactly one
    // Information message.
    QVERIFY(f.start({}));
    switch (command) {
    case 0: f.commands->drive.readAllParameters(); break;
    case 1: f.commands->drive.driveMemoryOverview(); break;
    case 2: f.commands->drive.writeAllParameters(); break;
    case 3: f.commands->drive.compareProgramToDrive(); break;
    }
    QCOMPARE(f.ui.texts(), QStringList{text});
    QCOMPARE(f.ui.messages.first().kind, Ui::Information);
}

void TestMainCommands::goOnlineScansAndOffersBackup()
{
    Fixture f;
    QVERIFY(f.start({QStringLiteral("--pty")}));
    int panels = 0;
    f.commands->events.panelsChanged = [&panels] { ++panels; };
    // The scripted answers are used in order: Yes to the connection question, then accept the
    // backup, then the backup file name, then No to the project question.
    f.ui.connectedAnswers = {DiscoveryWindows::DriveConnectedAnswer::Yes};
    f.ui.backupAnswer = true;
    const QString backup = f.file(QStringLiteral("first backup.kdb"));
    f.ui.fileAnswers = {backup};
    f.ui.answers = {Ui::No}; // "Would you like to change or view the project information ..."
    f.commands->drive.goOnlineOffline();

    QVERIFY(f.state.link->online());
    QCOMPARE(f.ui.setupOpened, 1);
    QCOMPARE(f.ui.connectedTexts.size(), 2);
    QVERIFY(f.ui.connectedTexts.first().startsWith(QStringLiteral("Is your KD Series Drive connected")));
    QCOMPARE(f.ui.backupWindows, 1);
    // The backup name keeps its extension and gets ".KDB" after it.
    QCOMPARE(f.ui.fileDialogs,
             QStringList{QStringLiteral("save Save KD Program Files|KD Program Files (*.KDB)|*.KDB||BACKUP")});
    QVERIFY(QFileInfo::exists(backup + QStringLiteral(".KDB")));
    // panelsChanged fired at least once while going online.
    QVERIFY(panels > 0);

    // Going offline closes the link and asks nothing.
    f.ui.messages.clear();
    f.commands->drive.goOnlineOffline();
    QVERIFY(!f.state.link->online());
    QVERIFY(f.ui.messages.isEmpty());
}

void TestMainCommands::readAllTakesOverTheDrivesModel()
{
    Fixture f;
    QVERIFY(f.start({}));
    // The simulator starts after start(), with another model; the setup action finds it through
    // sim.ptyPath() when it runs.
    const quint32 other = otherModel(f.state.db);
    QVERIFY(other != 0);
    QVERIFY(f.sim.start({QStringLiteral("--model"), hex(other)}));
    f.goOnlineQuietly();
    QVERIFY(f.state.link->online());
    // Marked as modified, so the read first offers to save.
    f.state.shell.modified = true;

    // The changes are offered for saving (No); the drive's model is taken over without a question.
    f.ui.answers = {Ui::No};
    QStringList said;
    f.commands->events.statusMessage = [&said](const QString &text) { said << text; };
    f.commands->drive.readAllParameters();
    QCOMPARE(f.state.db.selectedKvaCode(), other);
    QCOMPARE(f.ui.texts(), QStringList{CommandText::SaveQuestion});
    QCOMPARE(f.ui.messages.first().id, MessageId::SaveActiveSettings);
    QCOMPARE(said.size(), 1);
    // Exactly three digits: the count of parameters read.
    QVERIFY2(said.first().contains(QRegularExpression(QStringLiteral("^\\d{3} parameters read from the drive$"))),
             qPrintable(said.first()));
    QVERIFY(f.ui.commErrors.isEmpty());
    // After a read the program counts as unmodified.
    QVERIFY(!f.state.shell.modified);
    QVERIFY(f.ui.transferLog.contains(QStringLiteral("info Receiving Data from the KD Series Drive")));
    // The values came from the drive: the acceleration time register holds what kdsim holds.
    const ParameterDefinition *acc = f.state.db.findByCode(QStringLiteral("ACC"));
    QVERIFY(acc);
    const int raw = f.sim.value(QStringLiteral("get 1 %1").arg(acc->Register));
    QVERIFY(raw >= 0);
    // Encoding the program's value again must give the raw register that kdsim holds.
    QCOMPARE(encodeValue(*acc, f.state.db.values(), acc->sequenceNo, f.state.db.activeMode()), quint16(raw));
}

void TestMainCommands::saveAsExtensionRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("warned");
    // Lower-case and foreign extensions are replaced by .KDS with a warning, a missing extension
    // is added without one, and a dot in a folder name is not taken as an extension.
    QTest::newRow("small letters") << "plant.kds"
                                   << "plant.KDS" << true;
    QTest::newRow("no extension") << "plant"
                                  << "plant.KDS" << false;
    QTest::newRow("right extension") << "plant.KDS"
                                     << "plant.KDS" << false;
    QTest::newRow("other extension") << "plant.txt"
                                     << "plant.KDS" << true;
    QTest::newRow("dotted folder") << "my.folder/plant"
                                   << "my.folder/plant.KDS" << false;
}

void TestMainCommands::saveAsExtensionRules()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(bool, warned);
    Fixture f;
    QVERIFY(f.start({}));
    // The folder must exist for the dotted-folder row to save.
    QVERIFY(QDir(f.dir.path()).mkpath(QStringLiteral("my.folder")));
    f.state.shell.modified = true;
    f.ui.fileAnswers = {f.file(typed)};
    f.ui.answers = {Ui::No}; // no project information
    f.commands->file.saveAs();
    QCOMPARE(f.ui.fileDialogs.first(),
             QStringLiteral("save Save KD Series Drive File|KD Program Files (*.KDS)|*.KDS||KD PROJECT.KDS"));
    QStringList expected;
    if (warned)
        expected << CommandText::ExtensionWarning;
    expected << QStringLiteral("Would you like to change or view the project information before saving this file?");
    QCOMPARE(f.ui.texts(), expected);
    QCOMPARE(f.ui.messages.last().id, MessageId::ProjectInformationBeforeSave);
    // The file is saved under the corrected name, which becomes the current file and the first
    // recent entry, and the program counts as unmodified.
    QVERIFY(QFileInfo::exists(f.file(saved)));
    QCOMPARE(f.state.shell.currentFile, f.file(saved));
    QVERIFY(!f.state.shell.modified);
    QCOMPARE(f.state.settings.recentFiles[0], f.file(saved));
    // The caption names the new file.
    QCOMPARE(f.commands->events.title, QStringLiteral("KD Series Orvex Software: plant.KDS"));

    // Saving again over the same name asks before replacing; No keeps the file.
    f.ui.messages.clear();
    // Choosing the saved name again brings up the replace question, which the scripted No answers.
    f.ui.fileAnswers = {f.file(saved)};
    f.ui.answers = {Ui::No};
    f.commands->file.saveAs();
    QCOMPARE(f.ui.texts(), QStringList{f.file(saved) + QStringLiteral(" already exists!\rDo you want to replace it?")});
    QCOMPARE(f.ui.messages.first().id, MessageId::ReplaceFile);
}

void TestMainCommands::saveAsCancelledKeepsProposedName()
{
    Fixture f;
    QVERIFY(f.start({}));
    f.state.project.projectName = QStringLiteral("Conveyor 3");
    f.commands->file.saveAs(); // the dialog is cancelled
    // The proposed name, the last field of the dialog description, is the project name.
    QCOMPARE(f.ui.fileDialogs.first().section(QLatin1Char('|'), -1), QStringLiteral("Conveyor 3"));
    // Even though the dialog was cancelled, the proposed name enters the recent list;
    // rebuildRecentMenu() leaves it out because no such file exists.
    QCOMPARE(f.state.settings.recentFiles[0], QStringLiteral("Conveyor 3"));
    QVERIFY(f.state.settings.rebuildRecentMenu()[0].isEmpty()); // no such file: not listed
    QVERIFY(f.state.shell.currentFile.isEmpty());
    QCOMPARE(f.commands->events.title, QStringLiteral("KD Series Orvex Software"));
}

void TestMainCommands::reopenLoadsAndSwitchesTransparentSoftware()
{
    Fixture f;
    QVERIFY(f.start({}));
    // A project of the standard firmware (number 0).
    f.ui.answers = {Ui::No};
    // Writing the file asks a question, which the No above answers.
    QVERIFY(writeSettingsFile(f.file(QStringLiteral("std.KDS")), f.state.db, f.state.project, false, f.ui));
    f.state.settings.standardSoftware = false;
    f.state.settings.transparentSoftware = true;
    // Slot 1 names a file that is never created; reopen(2) uses it below, after open() has shifted
    // it.
    f.state.settings.recentFiles = {f.file(QStringLiteral("std.KDS")), f.file(QStringLiteral("gone.KDS")), {}, {}};
    QString title;
    f.commands->events.titleChanged = [&title](const QString &t) { title = t; };

    f.ui.messages.clear();
    f.commands->file.reopen(0);
    QVERIFY(f.ui.messages.isEmpty());
    QVERIFY(f.state.settings.standardSoftware);
    QVERIFY(!f.state.settings.transparentSoftware);
    QCOMPARE(title, QStringLiteral("KD Series Drive Software: std.KDS"));
    QCOMPARE(f.state.shell.currentFile, f.file(QStringLiteral("std.KDS")));
    // reopen() changes only the title, the current file and the software flags, not the recent
    // list.
    QCOMPARE(f.state.settings.recentFiles[0], f.file(QStringLiteral("std.KDS"))); // unchanged

    // "Open... " names the window after the program and adds the file to the list.
    f.ui.fileAnswers = {f.file(QStringLiteral("std.KDS"))};
    f.commands->file.open();
    QCOMPARE(f.ui.fileDialogs.last(), QStringLiteral("open Open KD Series Drive File|KD Program Files (*.KDS)|*.KDS|"));
    QCOMPARE(title, QStringLiteral("KD Series Orvex Software: std.KDS"));
    // open() adds an entry and pushes the existing ones down one slot; slot 1 still names std.KDS.
    QCOMPARE(f.state.settings.recentFiles[1], f.file(QStringLiteral("std.KDS")));

    f.commands->file.reopen(2); // "gone.KDS", shifted down by the open
    QCOMPARE(f.ui.texts().last(), QStringLiteral("File does not exist!"));
    // A missing file is reported as an Error message.
    QCOMPARE(f.ui.messages.last().kind, Ui::Error);
}

void TestMainCommands::openBackupAsksToDownload()
{
    Fixture f;
    QVERIFY(f.start({QStringLiteral("--pty")}));
    const QString backup = f.file(QStringLiteral("BACKUP.KDB"));
    f.ui.answers = {Ui::No};
    // The backup is written with the same settings writer as a project, under a .KDB name.
    QVERIFY(writeSettingsFile(backup, f.state.db, f.state.project, false, f.ui));
    f.state.shell.currentFile = f.file(QStringLiteral("old.KDS"));
    f.ui.messages.clear();

    // Offline: Yes opens the communication setup first, then writes.
    f.ui.fileAnswers = {backup};
    // Yes to the download question, then Yes to the overwrite confirmation.
    f.ui.answers = {Ui::Yes, Ui::Yes};
    f.commands->file.openBackup();
    QCOMPARE(f.ui.fileDialogs.last(),
             QStringLiteral("open Open KD Series Drive Backup File|KD Recovery Backup Files (*.KDB)|*.KDB|"));
    QCOMPARE(f.ui.setupOpened, 1);
    QVERIFY(f.state.link->online());
    QCOMPARE(f.ui.texts(),
             (QStringList{CommandText::DownloadBackupQuestion, QStringLiteral("Overwrite drive settings!")}));
    QVERIFY(f.ui.transferLog.contains(QStringLiteral("info Transferring Data to the KD Series Drive")));
    QVERIFY(f.state.shell.currentFile.isEmpty()); // a following Save asks for a name
}

void TestMainCommands::writeAllAsksAboutOtherModel()
{
    Fixture f;
    QVERIFY(f.start({}));
    const quint32 other = otherModel(f.state.db);
    QVERIFY(f.sim.start({QStringLiteral("--model"), hex(other)}));
    f.goOnlineQuietly();
    // Every entry of the acceleration time (pages repeat it) gets a value kdsim does not hold.
    const ParameterDefinition *last = nullptr;
    // table() can list ACC more than once; last keeps the final entry, and its register is the one
    // checked.
    for (const ParameterDefinition &a : f.state.db.table())
        if (a.code == QLatin1String("ACC")) {
            f.state.db.values().setValue(f.state.db.numberOf(a), f.state.db.activeMode(), 123.4f);
            last = &a;
        }
    QVERIFY(last);
    const ParameterDefinition &e = *last;
    const quint16 sent = encodeValue(e, f.state.db.values(), f.state.db.numberOf(e), f.state.db.activeMode());
    // Precondition: kdsim does not already hold the encoded value, so a write would show.
    QVERIFY(f.sim.value(QStringLiteral("get 1 %1").arg(e.Register)) != int(sent));

    // Abort at the model question writes nothing.
    f.ui.answers = {Ui::Yes, Ui::Abort};
    f.commands->drive.writeAllParameters();
    const QString kva = QStringLiteral(
        "Drive KVA Type does not match Drive KVA Type Selected in this program!\rTransmit KVA independent parameters "
        "only? \r\r");
    QCOMPARE(f.ui.texts(), (QStringList{QStringLiteral("Overwrite drive settings!"), kva}));
    QVERIFY(f.sim.value(QStringLiteral("get 1 %1").arg(e.Register)) != int(sent));

    f.ui.messages.clear();
    // Three Yes answers take the write past every question.
    f.ui.answers = {Ui::Yes, Ui::Yes, Ui::Yes};
    QStringList said;
    f.commands->events.statusMessage = [&said](const QString &text) { said << text; };
    f.commands->drive.writeAllParameters();
    // The status bar says how many were written, as the transfer counted them.
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().contains(QRegularExpression(QStringLiteral("^\\d{3} parameters written and stored$"))),
             qPrintable(said.first()));
    // The number in the status text must equal the first field of the last progress bar entry;
    // with no bars, -1 cannot match.
    QCOMPARE(said.first().section(QLatin1Char(' '), 0, 0).toInt(),
             f.ui.bars.isEmpty() ? -1 : f.ui.bars.last().first().toInt());
    QCOMPARE(f.ui.texts().size(), 3);
    QVERIFY(f.ui.texts()[2].startsWith(QStringLiteral("Please take into account that some parameters")));
    QCOMPARE(f.sim.value(QStringLiteral("get 1 %1").arg(e.Register)), int(sent));
    QCOMPARE(f.state.db.selectedKvaCode(), ParameterDatabase::DefaultKvaCode); // the program's model stays
}

void TestMainCommands::compareShowsDifferences()
{
    Fixture f;
    QVERIFY(f.start({QStringLiteral("--pty")}));
    QList<ShellEvents::Overview> overviews;
    int refreshes = 0;
    f.commands->events.openOverview = [&overviews](ShellEvents::Overview kind) { overviews << kind; };
    f.commands->events.refreshDependentLimits = [&refreshes] { ++refreshes; };
    f.goOnlineQuietly();
    // A read refreshes the analogue-input limits and, with L7, opens the overview.
    f.state.settings.overviewAfterRead = true;
    f.commands->drive.readAllParameters();
    QVERIFY(f.ui.messages.isEmpty());
    QCOMPARE(overviews, QList<ShellEvents::Overview>{ShellEvents::Overview::Program});
    QCOMPARE(refreshes, 1);
    f.state.settings.overviewAfterRead = false;
    f.commands->drive.readAllParameters();
    // With the option off, a second read opens no overview.
    QCOMPARE(overviews.size(), 1);

    const ParameterDefinition *acc = nullptr;
    float driveValue = 0;
    for (const ParameterDefinition &e : f.state.db.table())
        if (e.code == QLatin1String("ACC")) {
            acc = &e;
            // driveValue is the value just read from the drive; the program then holds one more
            // than that.
            driveValue = f.state.db.values().value(f.state.db.numberOf(e), f.state.db.activeMode());
            f.state.db.values().setValue(f.state.db.numberOf(e), f.state.db.activeMode(), driveValue + 1);
        }
    QVERIFY(acc);
    overviews.clear();
    refreshes = 0;
    f.commands->drive.compareProgramToDrive();
    // The Differences overview, then the limits; the drive's values wait in IncomingValue.
    QCOMPARE(overviews, QList<ShellEvents::Overview>{ShellEvents::Overview::Differences});
    QCOMPARE(refreshes, 1);
    QCOMPARE(f.state.db.values().incoming(f.state.db.numberOf(*acc)), driveValue);
    // Nothing was accepted: the program keeps its value.
    QCOMPARE(f.state.db.values().value(f.state.db.numberOf(*acc), f.state.db.activeMode()), driveValue + 1);
}

void TestMainCommands::restoreDefaultsAndNew()
{
    Fixture f;
    QVERIFY(f.start({}));
    // entry(1) serves as a sample parameter whose value is raised by 5.
    const ParameterDefinition &e = f.state.db.entry(1);
    const float original = f.state.db.values().value(f.state.db.numberOf(e), f.state.db.activeMode());
    f.state.db.values().setValue(f.state.db.numberOf(e), f.state.db.activeMode(), original + 5);
    f.state.shell.modified = true;

    // No to the restore question keeps the edit.
    f.ui.answers = {Ui::No};
    f.commands->drive.restoreFactoryDefaults();
    QCOMPARE(f.state.db.values().value(f.state.db.numberOf(e), f.state.db.activeMode()), original + 5);
    f.ui.answers = {Ui::Yes};
    f.commands->drive.restoreFactoryDefaults();
    // Both calls asked the same restore question.
    QCOMPARE(f.ui.texts(), (QStringList{CommandText::RestoreQuestion, CommandText::RestoreQuestion}));
    QCOMPARE(f.state.db.values().value(1, f.state.db.activeMode()), original);
    QVERIFY(!f.state.shell.modified); // offline: no download question

    // "New" answered Abort changes nothing; No clears the project and asks for it again.
    f.state.project.projectName = QStringLiteral("Pump");
    f.state.shell.modified = true;
    f.state.shell.currentFile = QStringLiteral("pump.KDS");
    f.ui.messages.clear();
    // Abort to the save question stops New before the project window opens.
    f.ui.answers = {Ui::Abort};
    f.commands->file.newProject();
    QCOMPARE(f.ui.texts(), QStringList{CommandText::SaveQuestion});
    QCOMPARE(f.state.project.projectName, QStringLiteral("Pump"));
    QVERIFY(f.state.shell.modified);
    QVERIFY(f.ui.projectWindows.isEmpty());

    // No skips saving; the scripted project window then returns typed.
    f.ui.answers = {Ui::No};
    ProjectInfo typed;
    typed.projectName = QStringLiteral("Fan");
    f.ui.projectAnswer = typed;
    f.commands->file.newProject();
    // Exactly one project window, opened with false.
    QCOMPARE(f.ui.projectWindows, QList<bool>{false});
    QCOMPARE(f.state.project.projectName, QStringLiteral("Fan"));
    QCOMPARE(f.ui.selectionWindows, 1); // accepted: the drive selection follows
    QVERIFY(f.state.shell.currentFile.isEmpty());
    QVERIFY(!f.state.shell.modified);
}

void TestMainCommands::unsavedChangesAreOfferedFirst_data()
{
    QTest::addColumn<int>("command"); // 0 New, 1 Open, 2 Read, 3 Parameter Overview (Drive Memory)
    QTest::addColumn<int>("answer");  // Yes, No or Abort to the save question
    QTest::addColumn<bool>("saved");  // with Yes: the save dialog names a file (else it is cancelled)
    QTest::addColumn<bool>("goesOn");
    // Four commands times four answers give 16 rows; only Yes with a completed save, and No, go
    // on.
    const char *names[] = {"new", "open", "read", "drive memory"};
    for (int c = 0; c < 4; ++c) {
        QTest::addRow("%s, Abort", names[c]) << c << int(Ui::Abort) << false << false;
        QTest::addRow("%s, Yes, save cancelled", names[c]) << c << int(Ui::Yes) << false << false;
        QTest::addRow("%s, Yes, saved", names[c]) << c << int(Ui::Yes) << true << true;
        QTest::addRow("%s, No", names[c]) << c << int(Ui::No) << false << true;
    }
}

// The program's parameters with changes not saved are offered for saving
// before a command replaces them; Abort, or a save that did not happen, stops it.
void TestMainCommands::unsavedChangesAreOfferedFirst()
{
    QFETCH(int, command);
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(bool, goesOn);
    Fixture f;
    QVERIFY(f.start({}));
    // Read and Drive Memory need an online drive, so commands 2 and 3 start kdsim and go online.
    if (command >= 2) {
        QVERIFY(f.sim.start({QStringLiteral("--pty")}));
        f.goOnlineQuietly();
        QVERIFY(f.state.link->online());
    }
    // An edit: the acceleration time on every page that shows it.
    const ControlMode mode = f.state.db.activeMode();
    const ParameterDefinition *acc = nullptr;
    for (const ParameterDefinition &e : f.state.db.table())
        if (e.code == QLatin1String("ACC")) {
            f.state.db.values().setValue(f.state.db.numberOf(e), mode, 77.7f);
            acc = &e;
        }
    QVERIFY(acc);
    f.state.shell.modified = true;
    f.ui.answers = {Ui::Button(answer)};
    // Only the completed-save rows get a file name and a No for the project question; in the other
    // rows the save dialog returns nothing and counts as cancelled.
    if (answer == Ui::Yes && saved) {
        f.ui.fileAnswers = {f.file(QStringLiteral("kept.KDS"))};
        f.ui.answers << Ui::No; // no project information
    }

    switch (command) {
    case 0: f.commands->file.newProject(); break;
    case 1: f.commands->file.open(); break;
    case 2: f.commands->drive.readAllParameters(); break;
    case 3: f.commands->drive.driveMemoryOverview(); break;
    }
    QCOMPARE(f.ui.messages.first().id, MessageId::SaveActiveSettings);
    QCOMPARE(f.ui.messages.first().text, CommandText::SaveQuestion);
    // The save question offers Yes, No and Abort.
    QCOMPARE(f.ui.messages.first().buttons, int(Ui::Yes | Ui::No | Ui::Abort));
    // A save that happened holds the edit.
    if (saved) {
        // The file is read back into a copy of the database, where the saved value shows up as
        // ACC's incoming value.
        ParameterDatabase reread = f.state.db;
        ProjectInfo project;
        ScriptedUi quiet;
        QVERIFY(readSettingsFile(f.file(QStringLiteral("kept.KDS")), true, reread, project, quiet));
        QCOMPARE(reread.values().incoming(reread.numberOf(*reread.findByCode(QStringLiteral("ACC")))), 77.7f);
    }
    // What the command goes on to do: the project window, the open dialog or the transfer.
    bool wentOn = false;
    switch (command) {
    case 0: wentOn = !f.ui.projectWindows.isEmpty(); break;
    case 1:
        wentOn =
            f.ui.fileDialogs.contains(QStringLiteral("open Open KD Series Drive File|KD Program Files (*.KDS)|*.KDS|"));
        break;
    // For Read and Drive Memory, a transfer window that was shown counts as going on.
    default: wentOn = f.ui.transferLog.contains(QStringLiteral("show")); break;
    }
    QCOMPARE(wentOn, goesOn);
    if (!goesOn) {
        // Nothing was replaced.
        QCOMPARE(f.state.db.values().value(f.state.db.numberOf(*acc), mode), 77.7f);
        QVERIFY(f.state.shell.modified);
    }
}

void TestMainCommands::busyCommandsDoNothing()
{
    Fixture f;
    QVERIFY(f.start({}));
    // With a transfer busy, every command returns at once: no message, no file dialog, no setup
    // window.
    f.state.transfer.busy = true;
    f.commands->drive.readAllParameters();
    f.commands->drive.writeAllParameters();
    f.commands->file.open();
    f.commands->file.saveAs();
    f.commands->drive.goOnlineOffline();
    QVERIFY(f.ui.messages.isEmpty());
    QVERIFY(f.ui.fileDialogs.isEmpty());
    QCOMPARE(f.ui.setupOpened, 0);
}

void TestMainCommands::closeQueryCancelKeepsRunning()
{
    Fixture f;
    QVERIFY(f.start({}));
    // Cancel to the end question keeps the program running.
    f.ui.answers = {Ui::Cancel};
    QVERIFY(!f.commands->startup.closeQuery());
    QCOMPARE(f.ui.texts(), QStringList{CommandText::EndQuestion});
    // Ok ends the program, then No to the save question lets the close go on.
    f.ui.answers = {Ui::Ok, Ui::No};
    QVERIFY(f.commands->startup.closeQuery());
    QCOMPARE(f.ui.texts(),
             (QStringList{CommandText::EndQuestion, CommandText::EndQuestion, CommandText::SaveQuestion}));
}

void TestMainCommands::heartbeatOnlyWhenOnlineAndIdle()
{
    Fixture f;
    QVERIFY(f.start({QStringLiteral("--pty")}));
    QVERIFY(!f.commands->startup.heartbeat()); // offline
    f.goOnlineQuietly();
    const int before = f.sim.value(QStringLiteral("requests"));
    QVERIFY(before >= 0);
    f.state.transfer.busy = true;
    // A busy transfer also makes heartbeat() return false.
    QVERIFY(!f.commands->startup.heartbeat());
    f.state.transfer.busy = false;
    {
        // A polling window keeps the heartbeat quiet.
        LinkScheduler::Poller monitor(*f.state.scheduler, LinkScheduler::Role::Monitor);
        QVERIFY(!f.commands->startup.heartbeat());
    }
    // Going online was traffic: the keep-alive waits until the line has been quiet.
    QVERIFY(f.commands->startup.heartbeat());
    // Four delay ticks after that heartbeat() leave the request count unchanged, because the line
    // had not yet been quiet long enough.
    f.state.link->delay(4);
    QCOMPARE(f.sim.value(QStringLiteral("requests")), before);
    // Waits out KeepAliveQuietMs in delay ticks, so the next heartbeat() sends a request.
    f.state.link->delay(int(LinkScheduler::KeepAliveQuietMs / ModbusLink::DelayTickMs));
    QVERIFY(f.commands->startup.heartbeat());
    f.state.link->delay(4); // let the keep-alive reach the drive
    QVERIFY(f.sim.value(QStringLiteral("requests")) > before);
    QVERIFY(f.ui.messages.isEmpty());
    QVERIFY(f.ui.commErrors.isEmpty());
}

QTEST_GUILESS_MAIN(TestMainCommands)
#include "tst_maincommands.moc"
