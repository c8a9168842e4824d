// The main window's commands against the virtual drive: exact messages and
// their order, with the scripted interaction port.

#include "app/maincommands.h"
#include "app/programstate.h"
#include "files/settingsfile.h"

#include "scriptedui.h"
#include "simprocess.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<QSettings> store;
    ProgramState state;
    ScriptedUi ui;
    std::unique_ptr<MainCommands> commands;
    SimProcess sim;

    bool Start(const QStringList &simArgs)
    {
        store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        if (!state.Db.BuildAll())
            return false;
        state.Db.FlashDirectory = dir.path();
        state.Link = std::make_unique<ModbusLink>(state.Comm, ui, &state.Db);
        commands = std::make_unique<MainCommands>(state, ui, *store);
        if (!simArgs.isEmpty() && !sim.start(simArgs))
            return false;
        // The communication setup as the user accepts it: the drive's line.
        ui.setupAction = [this] {
            state.Comm.Medium = CommSettings::SerialLine;
            state.Comm.PortName = sim.ptyPath();
            state.Link->OpenLink();
            return state.Link->Online();
        };
        state.Settings.ShowScanResults = false;
        return true;
    }

    void GoOnlineQuietly()
    {
        ui.setupAction();
    }

    QString File(const QString &name) const { return dir.filePath(name); }
};

QString Hex(quint32 v)
{
    return QStringLiteral("0x") + QString::number(v, 16);
}

// A model of the table other than the program's default.
quint32 OtherModel(const ParameterDatabase &db)
{
    for (const DriveModel &m : db.Models)
        if (m.KvaCode != db.SelectedKvaCode)
            return m.KvaCode;
    return 0;
}

} // namespace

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
    void busyCommandsDoNothing();
    void closeQueryCancelKeepsRunning();
    void heartbeatOnlyWhenOnlineAndIdle();
};

void TestMainCommands::offlineCommandsTellTheUser_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("text");
    QTest::newRow("read") << 0 << MainCommands::ReadOffline;
    QTest::newRow("overview") << 1 << MainCommands::OverviewOffline;
    QTest::newRow("write") << 2 << MainCommands::WriteOffline;
    QTest::newRow("compare") << 3 << MainCommands::CompareOffline;
}

void TestMainCommands::offlineCommandsTellTheUser()
{
    QFETCH(int, command);
    QFETCH(QString, text);
    Fixture f;
    QVERIFY(f.Start({}));
    switch (command) {
    case 0: f.commands->ReadAllParameters(); break;
    case 1: f.commands->DriveMemoryOverview(); break;
    case 2: f.commands->WriteAllParameters(); break;
    case 3: f.commands->CompareProgramToDrive(); break;
    }
    QCOMPARE(f.ui.texts(), QStringList{text});
    QCOMPARE(f.ui.messages.first().kind, Ui::Information);
}

void TestMainCommands::goOnlineScansAndOffersBackup()
{
    Fixture f;
    QVERIFY(f.Start({QStringLiteral("--pty")}));
    int panels = 0;
    f.commands->PanelsChanged = [&panels] { ++panels; };
    f.ui.connectedAnswers = {2};
    f.ui.backupAnswer = true;
    const QString backup = f.File(QStringLiteral("first backup.kdb"));
    f.ui.fileAnswers = {backup};
    f.ui.answers = {Ui::No}; // "Would you like to change or view the project information ..."
    f.commands->GoOnlineOffline();

    QVERIFY(f.state.Link->Online());
    QCOMPARE(f.ui.setupOpened, 1);
    QCOMPARE(f.ui.connectedTexts.size(), 2);
    QVERIFY(f.ui.connectedTexts.first().startsWith(QStringLiteral("Is your KD Series Drive connected")));
    QCOMPARE(f.ui.backupWindows, 1);
    // The backup name keeps its extension and gets ".KDB" after it.
    QCOMPARE(f.ui.fileDialogs,
             QStringList{QStringLiteral("save Save KD Program Files|KD Program Files (*.KDB)|*.KDB||BACKUP")});
    QVERIFY(QFileInfo::exists(backup + QStringLiteral(".KDB")));
    QVERIFY(panels > 0);

    // Going offline closes the link and asks nothing.
    f.ui.messages.clear();
    f.commands->GoOnlineOffline();
    QVERIFY(!f.state.Link->Online());
    QVERIFY(f.ui.messages.isEmpty());
}

void TestMainCommands::readAllTakesOverTheDrivesModel()
{
    Fixture f;
    QVERIFY(f.Start({}));
    const quint32 other = OtherModel(f.state.Db);
    QVERIFY(other != 0);
    QVERIFY(f.sim.start({QStringLiteral("--model"), Hex(other)}));
    f.GoOnlineQuietly();
    QVERIFY(f.state.Link->Online());
    f.state.Shell.Modified = true;

    f.commands->ReadAllParameters();
    QCOMPARE(f.state.Db.SelectedKvaCode, other); // no question asked
    QVERIFY(f.ui.messages.isEmpty());
    QVERIFY(f.ui.commErrors.isEmpty());
    QVERIFY(!f.state.Shell.Modified);
    QVERIFY(f.ui.transferLog.contains(QStringLiteral("info Receiving Data from the KD Series Drive")));
    // The values came from the drive: the acceleration time register holds what kdsim holds.
    const ParameterDefinition *acc = f.state.Db.FindByCode(QStringLiteral("ACC"));
    QVERIFY(acc);
    const int raw = f.sim.value(QStringLiteral("get 1 %1").arg(acc->Register));
    QVERIFY(raw >= 0);
    QCOMPARE(EncodeValue(*acc, f.state.Db.ActiveMode), quint16(raw));
}

void TestMainCommands::saveAsExtensionRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("warned");
    QTest::newRow("small letters") << "plant.kds" << "plant.KDS" << true;
    QTest::newRow("no extension") << "plant" << "plant.KDS" << false;
    QTest::newRow("right extension") << "plant.KDS" << "plant.KDS" << false;
    QTest::newRow("other extension") << "plant.txt" << "plant.KDS" << true;
    QTest::newRow("dotted folder") << "my.folder/plant" << "my.folder/plant.KDS" << false;
}

void TestMainCommands::saveAsExtensionRules()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(bool, warned);
    Fixture f;
    QVERIFY(f.Start({}));
    QVERIFY(QDir(f.dir.path()).mkpath(QStringLiteral("my.folder")));
    f.state.Shell.Modified = true;
    f.ui.fileAnswers = {f.File(typed)};
    f.ui.answers = {Ui::No}; // no project information
    f.commands->SaveAs();
    QCOMPARE(f.ui.fileDialogs.first(),
             QStringLiteral("save Save KD Series Drive File|KD Program Files (*.KDS)|*.KDS||KD PROJECT.KDS"));
    QStringList expected;
    if (warned)
        expected << MainCommands::ExtensionWarning;
    expected << QStringLiteral("Would you like to change or view the project information before saving this file?");
    QCOMPARE(f.ui.texts(), expected);
    QVERIFY(QFileInfo::exists(f.File(saved)));
    QCOMPARE(f.state.Shell.CurrentFile, f.File(saved));
    QVERIFY(!f.state.Shell.Modified);
    QCOMPARE(f.state.Settings.RecentFiles[0], f.File(saved));

    // Saving again over the same name asks before replacing; No keeps the file.
    f.ui.messages.clear();
    f.ui.fileAnswers = {f.File(saved)};
    f.ui.answers = {Ui::No};
    f.commands->SaveAs();
    QCOMPARE(f.ui.texts(), QStringList{f.File(saved) + QStringLiteral(" already exists!\rDo you want to replace it?")});
}

void TestMainCommands::saveAsCancelledKeepsProposedName()
{
    Fixture f;
    QVERIFY(f.Start({}));
    f.state.Project.ProjectName = QStringLiteral("Conveyor 3");
    f.commands->SaveAs(); // the dialog is cancelled
    QCOMPARE(f.ui.fileDialogs.first().section(QLatin1Char('|'), -1), QStringLiteral("Conveyor 3"));
    QCOMPARE(f.state.Settings.RecentFiles[0], QStringLiteral("Conveyor 3"));
    QVERIFY(f.state.Settings.RebuildRecentMenu()[0].isEmpty()); // no such file: not listed
    QVERIFY(f.state.Shell.CurrentFile.isEmpty());
}

void TestMainCommands::reopenLoadsAndSwitchesTransparentSoftware()
{
    Fixture f;
    QVERIFY(f.Start({}));
    // A project of the standard firmware (number 0).
    f.ui.answers = {Ui::No};
    QVERIFY(WriteSettingsFile(f.File(QStringLiteral("std.KDS")), f.state.Db, f.state.Project, f.ui));
    f.state.Settings.StandardSoftware = false;
    f.state.Settings.TransparentSoftware = true;
    f.state.Settings.RecentFiles = {f.File(QStringLiteral("std.KDS")), f.File(QStringLiteral("gone.KDS")), {}, {}};
    QString title;
    f.commands->TitleChanged = [&title](const QString &t) { title = t; };

    f.ui.messages.clear();
    f.commands->Reopen(0);
    QVERIFY(f.ui.messages.isEmpty());
    QVERIFY(f.state.Settings.StandardSoftware);
    QVERIFY(!f.state.Settings.TransparentSoftware);
    QCOMPARE(title, QStringLiteral("KD Series Drive Software: std.KDS"));
    QCOMPARE(f.state.Shell.CurrentFile, f.File(QStringLiteral("std.KDS")));
    QCOMPARE(f.state.Settings.RecentFiles[0], f.File(QStringLiteral("std.KDS"))); // unchanged

    // "Open... " names the window after the program and adds the file to the list.
    f.ui.fileAnswers = {f.File(QStringLiteral("std.KDS"))};
    f.commands->Open();
    QCOMPARE(f.ui.fileDialogs.last(),
             QStringLiteral("open Open KD Series Drive File|KD Program Files (*.KDS)|*.KDS|"));
    QCOMPARE(title, QStringLiteral("KD Series Orvex Software: std.KDS"));
    QCOMPARE(f.state.Settings.RecentFiles[1], f.File(QStringLiteral("std.KDS")));

    f.commands->Reopen(2); // "gone.KDS", shifted down by the open
    QCOMPARE(f.ui.texts().last(), QStringLiteral("File does not exist!"));
    QCOMPARE(f.ui.messages.last().kind, Ui::Error);
}

void TestMainCommands::openBackupAsksToDownload()
{
    Fixture f;
    QVERIFY(f.Start({QStringLiteral("--pty")}));
    const QString backup = f.File(QStringLiteral("BACKUP.KDB"));
    f.ui.answers = {Ui::No};
    QVERIFY(WriteSettingsFile(backup, f.state.Db, f.state.Project, f.ui));
    f.state.Shell.CurrentFile = f.File(QStringLiteral("old.KDS"));
    f.ui.messages.clear();

    // Offline: Yes opens the communication setup first, then writes.
    f.ui.fileAnswers = {backup};
    f.ui.answers = {Ui::Yes, Ui::Yes};
    f.commands->OpenBackup();
    QCOMPARE(f.ui.fileDialogs.last(),
             QStringLiteral("open Open KD Series Drive Backup File|KD Recovery Backup Files (*.KDB)|*.KDB|"));
    QCOMPARE(f.ui.setupOpened, 1);
    QVERIFY(f.state.Link->Online());
    QCOMPARE(f.ui.texts(), (QStringList{MainCommands::DownloadBackupQuestion, QStringLiteral("Overwrite drive settings!")}));
    QVERIFY(f.ui.transferLog.contains(QStringLiteral("info Transferring Data to the KD Series Drive")));
    QVERIFY(f.state.Shell.CurrentFile.isEmpty()); // a following Save asks for a name
}

void TestMainCommands::writeAllAsksAboutOtherModel()
{
    Fixture f;
    QVERIFY(f.Start({}));
    const quint32 other = OtherModel(f.state.Db);
    QVERIFY(f.sim.start({QStringLiteral("--model"), Hex(other)}));
    f.GoOnlineQuietly();
    // Every entry of the acceleration time (pages repeat it) gets a value kdsim does not hold.
    ParameterDefinition *last = nullptr;
    for (ParameterDefinition &a : f.state.Db.Table)
        if (a.Code == QLatin1String("ACC")) {
            a.Values[size_t(f.state.Db.ActiveMode)] = 123.4f;
            last = &a;
        }
    QVERIFY(last);
    const ParameterDefinition &e = *last;
    const quint16 sent = EncodeValue(e, f.state.Db.ActiveMode);
    QVERIFY(f.sim.value(QStringLiteral("get 1 %1").arg(e.Register)) != int(sent));

    // Abort at the model question writes nothing.
    f.ui.answers = {Ui::Yes, Ui::Abort};
    f.commands->WriteAllParameters();
    const QString kva = QStringLiteral(
        "Drive KVA Type does not match Drive KVA Type Selected in this program!\rTransmit KVA independent parameters "
        "only? \r\r");
    QCOMPARE(f.ui.texts(), (QStringList{QStringLiteral("Overwrite drive settings!"), kva}));
    QVERIFY(f.sim.value(QStringLiteral("get 1 %1").arg(e.Register)) != int(sent));

    f.ui.messages.clear();
    f.ui.answers = {Ui::Yes, Ui::Yes, Ui::Yes};
    f.commands->WriteAllParameters();
    QCOMPARE(f.ui.texts().size(), 3);
    QVERIFY(f.ui.texts()[2].startsWith(QStringLiteral("Please take into account that some parameters")));
    QCOMPARE(f.sim.value(QStringLiteral("get 1 %1").arg(e.Register)), int(sent));
    QCOMPARE(f.state.Db.SelectedKvaCode, ParameterDatabase::DefaultKvaCode); // the program's model stays
}

void TestMainCommands::compareShowsDifferences()
{
    Fixture f;
    QVERIFY(f.Start({QStringLiteral("--pty")}));
    f.GoOnlineQuietly();
    f.commands->ReadAllParameters();
    QVERIFY(f.ui.messages.isEmpty());

    f.commands->CompareProgramToDrive();
    QCOMPARE(f.ui.notices, QStringList{MainCommands::NoDifferencesNotice});
    QVERIFY(f.ui.differenceRows.isEmpty());

    ParameterDefinition *acc = nullptr;
    float driveValue = 0;
    for (ParameterDefinition &e : f.state.Db.Table)
        if (e.Code == QLatin1String("ACC")) {
            acc = &e;
            driveValue = e.Values[size_t(f.state.Db.ActiveMode)];
            e.Values[size_t(f.state.Db.ActiveMode)] = driveValue + 1;
        }
    QVERIFY(acc);
    f.commands->CompareProgramToDrive();
    QCOMPARE(f.ui.differenceCaptions, QStringList{MainCommands::DifferencesCaption});
    const QList<QStringList> rows = f.ui.differenceRows.first();
    bool found = false;
    for (const QStringList &row : rows)
        if (row[1] == QLatin1String("ACC")) {
            found = true;
            QCOMPARE(row[3], FormatValue(*acc, driveValue + 1));
            QCOMPARE(row[4], FormatValue(*acc, driveValue));
        }
    QVERIFY(found);
    // Nothing was accepted: the program keeps its value.
    QCOMPARE(acc->Values[size_t(f.state.Db.ActiveMode)], driveValue + 1);
}

void TestMainCommands::restoreDefaultsAndNew()
{
    Fixture f;
    QVERIFY(f.Start({}));
    ParameterDefinition &e = f.state.Db.Entry(1);
    const float original = e.Values[size_t(f.state.Db.ActiveMode)];
    e.Values[size_t(f.state.Db.ActiveMode)] = original + 5;
    f.state.Shell.Modified = true;

    f.ui.answers = {Ui::No};
    f.commands->RestoreFactoryDefaults();
    QCOMPARE(e.Values[size_t(f.state.Db.ActiveMode)], original + 5);
    f.ui.answers = {Ui::Yes};
    f.commands->RestoreFactoryDefaults();
    QCOMPARE(f.ui.texts(), (QStringList{MainCommands::RestoreQuestion, MainCommands::RestoreQuestion}));
    QCOMPARE(f.state.Db.Entry(1).Values[size_t(f.state.Db.ActiveMode)], original);
    QVERIFY(!f.state.Shell.Modified); // offline: no download question

    // "New" answered Abort changes nothing; No clears the project and asks for it again.
    f.state.Project.ProjectName = QStringLiteral("Pump");
    f.state.Shell.Modified = true;
    f.state.Shell.CurrentFile = QStringLiteral("pump.KDS");
    f.ui.messages.clear();
    f.ui.answers = {Ui::Abort};
    f.commands->New();
    QCOMPARE(f.ui.texts(), QStringList{MainCommands::SaveQuestion});
    QCOMPARE(f.state.Project.ProjectName, QStringLiteral("Pump"));
    QVERIFY(f.state.Shell.Modified);
    QVERIFY(f.ui.projectWindows.isEmpty());

    f.ui.answers = {Ui::No};
    ProjectInfo typed;
    typed.ProjectName = QStringLiteral("Fan");
    f.ui.projectAnswer = typed;
    f.commands->New();
    QCOMPARE(f.ui.projectWindows, QList<bool>{false});
    QCOMPARE(f.state.Project.ProjectName, QStringLiteral("Fan"));
    QCOMPARE(f.ui.selectionWindows, 1); // accepted: the drive selection follows
    QVERIFY(f.state.Shell.CurrentFile.isEmpty());
    QVERIFY(!f.state.Shell.Modified);
}

void TestMainCommands::busyCommandsDoNothing()
{
    Fixture f;
    QVERIFY(f.Start({}));
    f.state.Transfer.Busy = true;
    f.commands->ReadAllParameters();
    f.commands->WriteAllParameters();
    f.commands->Open();
    f.commands->SaveAs();
    f.commands->GoOnlineOffline();
    QVERIFY(f.ui.messages.isEmpty());
    QVERIFY(f.ui.fileDialogs.isEmpty());
    QCOMPARE(f.ui.setupOpened, 0);
}

void TestMainCommands::closeQueryCancelKeepsRunning()
{
    Fixture f;
    QVERIFY(f.Start({}));
    f.ui.answers = {Ui::Cancel};
    QVERIFY(!f.commands->CloseQuery());
    QCOMPARE(f.ui.texts(), QStringList{MainCommands::EndQuestion});
    f.ui.answers = {Ui::Ok, Ui::No};
    QVERIFY(f.commands->CloseQuery());
    QCOMPARE(f.ui.texts(), (QStringList{MainCommands::EndQuestion, MainCommands::EndQuestion, MainCommands::SaveQuestion}));
}

void TestMainCommands::heartbeatOnlyWhenOnlineAndIdle()
{
    Fixture f;
    QVERIFY(f.Start({QStringLiteral("--pty")}));
    QVERIFY(!f.commands->Heartbeat()); // offline
    f.GoOnlineQuietly();
    const int before = f.sim.value(QStringLiteral("requests"));
    QVERIFY(before >= 0);
    f.state.Transfer.Busy = true;
    QVERIFY(!f.commands->Heartbeat());
    f.state.Transfer.Busy = false;
    f.state.Shell.MonitorPolling = true;
    QVERIFY(!f.commands->Heartbeat());
    f.state.Shell.MonitorPolling = false;
    QVERIFY(f.commands->Heartbeat());
    f.state.Link->Delay(4); // let the keep-alive reach the drive
    QVERIFY(f.sim.value(QStringLiteral("requests")) > before);
    QVERIFY(f.ui.messages.isEmpty());
    QVERIFY(f.ui.commErrors.isEmpty());
}

QTEST_GUILESS_MAIN(TestMainCommands)
#include "tst_maincommands.moc"
