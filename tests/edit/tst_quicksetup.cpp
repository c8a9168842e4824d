// The quick setup sequence and the factory-default reset, with their windows
// scripted, the main window's commands real, and kdsim as the drive.

#include "edit/factorydefaultreset.h"
#include "edit/quicksetup.h"

#include "app/maincommands.h"
#include "drive/drivediscovery.h"

#include "editfixture.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The expected window texts, compared word for word with ui.texts(), so the "\r\r" breaks and the
// punctuation must match exactly what the sequence shows.
const QString NotConnected = QStringLiteral("You are currently not connected to a KD Series Drive.\r\rWould you like "
                                            "to setup and establish communication with the KD Series Drive?");
const QString OfflineFile = QStringLiteral("Would you like to create a Quick Setup File Offline?");
const QString SelectModel =
    QStringLiteral("Please select a KD Series Drive model for the KD Series Drive Setup Wizard in the next screen.");
const QString TransmitQuestion =
    QStringLiteral("Settings will now be transmitted to the drive and changed in program memory!, Continue?");
const QString OnlyWhenConnected = QStringLiteral(
    "This option is only available when communication with the KD Series Drive has been established!\r\rWould you "
    "like to setup communication now?");
const QString ProgramMemory = QStringLiteral("Settings will now be changed in program memory!, Continue?");
const QString GoOnline = QStringLiteral("You are currently OFFLINE!, would you like to go ONLINE?");

// The sequence with its windows as the user answers them, and the main
// window's commands on the same state.
struct Setup : EditFixture {
    // Holds the INI file behind store, so each Setup writes its own settings and they go away with
    // the fixture.
    QTemporaryDir dir;
    std::unique_ptr<QSettings> store;
    std::unique_ptr<MainCommands> commands;
    std::unique_ptr<QuickSetup> quick;
    // Returned by the scripted selection window; the default Cancel means a test that sets nothing
    // takes the cancelled path.
    QuickSetup::Choice choice = QuickSetup::Choice::Cancel;
    // Counters of how often each scripted window or step was reached; the tests compare them to
    // prove which branches of the sequence ran.
    int selections = 0, wizards = 0, results = 0, selectionWindows = 0;
    quint32 chosenModel = 0; // accepted in the drive selection when set
    // Optional hook run inside runWizard, so a test can inspect the wizard while it is open.
    std::function<void()> inWizard;

    // Builds the store, the link when needed, the context, the main window's commands and the
    // quick setup, then replaces every window hook of QuickSetup with a script. The tests call it
    // after offline(), online() or offlineWithDrive() have prepared the state it uses.
    void wire()
    {
        store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        // A link left by online() is kept; otherwise one is made, with the retry policy created
        // first because the link is given *state.linkPolicy.
        if (!state.link) {
            state.linkPolicy = std::make_unique<UiRetryPolicy>(ui);
            state.link = std::make_unique<ModbusLink>(state.comm, *state.linkPolicy, &state.db);
        }
        makeContext();
        // The commands share state, ui and store with the sequence, so goOnline,
        // chooseNetworkTarget and writeAll run the main window's real code.
        commands = std::make_unique<MainCommands>(state, ui, *store);
        quick = std::make_unique<QuickSetup>(*context);
        quick->selectionWindow = [this] {
            ++selectionWindows;
            return choice;
        };
        // A chosenModel of 0 means the user leaves the drive selection without accepting, so it
        // returns false; otherwise the model becomes the selected code and the result is whether
        // activate() succeeds.
        quick->driveSelection = [this] {
            ++selections;
            if (chosenModel == 0)
                return false;
            state.db.setSelectedKvaCode(chosenModel);
            return activate();
        };
        quick->goOnline = [this] { commands->drive.goOnlineOffline(); };
        quick->chooseNetworkTarget = [this] { return commands->steps.chooseNetworkTarget(); };
        quick->runWizard = [this] {
            ++wizards;
            if (inWizard)
                inWizard();
        };
        quick->writeAll = [this] { commands->drive.writeAllParameters(); };
        quick->communicationSetup = [this] { ui.openCommunicationSetup(); };
        quick->showResults = [this] { ++results; };
        // The communication setup as the user accepts it: the drive's line.
        ui.setupAction = [this] {
            state.comm.portName = sim.ptyPath();
            state.link->openLink();
            return state.link->online();
        };
    }
    // Starts kdsim on a pseudo-terminal and builds and activates the database, but opens no link,
    // so the sequence itself must go online. Any failing step returns false before wire() runs.
    bool offlineWithDrive()
    {
        if (!sim.start({QStringLiteral("--pty")}) || !state.db.buildAll() || !activate())
            return false;
        // Scan results are not shown, and the short delays keep each exchange with the simulator
        // quick.
        state.settings.showScanResults = false;
        state.comm.responseDelayMs = 20;
        state.comm.transmissionDelayMs = 0;
        wire();
        return true;
    }
};

} // namespace

class TestQuickSetup : public QObject {
    Q_OBJECT

private slots:
    void cancelledSelectionChangesNothing();
    void offlineChoiceOpensTheWizardForTheChosenModel();
    void offlineChoiceAbortedOrNotAccepted();
    void onlineChoiceDeclinedTwiceEndsTheSequence();
    void onlineChoiceGoesOnline();
    void onlineStartsTheWizardAtOnce();
    void transferToDriveWhileOffline();
    void transferToDriveWritesEverything();
    void transferToProgramStoresEveryPage();
    void resultLinks();
    void factoryDefaultScopes();
    void factoryDefaultReachesTheDrive_data();
    void factoryDefaultReachesTheDrive();
    void factoryDefaultCancelledOrOffline();
};

// The selection window is shown once and answers Cancel, so start() returns false with no wizard
// and no message. With a transfer busy, start() returns false before the selection window opens,
// so its count stays at 1.
void TestQuickSetup::cancelledSelectionChangesNothing()
{
    Setup s;
    QVERIFY(s.offline());
    s.wire();
    QVERIFY(!s.quick->start());
    QCOMPARE(s.selectionWindows, 1);
    QCOMPARE(s.wizards, 0);
    QVERIFY(s.ui.messages.isEmpty());
    // While a transfer runs nothing happens at all.
    s.state.transfer.busy = true;
    QVERIFY(!s.quick->start());
    QCOMPARE(s.selectionWindows, 1);
}

void TestQuickSetup::offlineChoiceOpensTheWizardForTheChosenModel()
{
    Setup s;
    QVERIFY(s.offline());
    s.wire();
    s.choice = QuickSetup::Choice::Offline;
    // parseCatalogueCode turns the catalogue text into the numeric code that driveSelection stores
    // as the selected model.
    s.chosenModel = parseCatalogueCode(QStringLiteral("N400P75"));
    // Checked while the wizard runs: it shows the chosen model, starts on page 0 before the final
    // step, and its first page is entry 1's page with entry 1 highlighted in the first row.
    s.inWizard = [&s] {
        QCOMPARE(s.state.db.selectedKvaCode(), s.chosenModel);
        const ParameterEditor &w = s.quick->wizard();
        QCOMPARE(w.currentPage(), 0);
        QVERIFY(!w.finalStepShown());
        QCOMPARE(w.pages().first().pageId, s.state.db.entry(1).pageId);
        QVERIFY(w.row(0, 0).highlighted);
        QCOMPARE(w.row(0, 0).entry, 1);
    };
    QVERIFY(s.quick->start());
    QCOMPARE(s.ui.texts(), QStringList{SelectModel});
    QCOMPARE(s.ui.messages.first().kind, Ui::Information);
    QCOMPARE(s.ui.messages.first().buttons, int(Ui::Ok | Ui::Abort));
    QCOMPARE(s.selections, 1);
    QCOMPARE(s.wizards, 1);
}

// The first start() is aborted at the model notice, before the drive selection. On the second the
// scripted answers are used up and the notice passes, but chosenModel is still 0, so the drive
// selection is left without accepting.
void TestQuickSetup::offlineChoiceAbortedOrNotAccepted()
{
    Setup s;
    QVERIFY(s.offline());
    s.wire();
    s.choice = QuickSetup::Choice::Offline;
    s.ui.answers = {Ui::Abort};
    QVERIFY(!s.quick->start());
    QCOMPARE(s.selections, 0);
    QVERIFY(!s.quick->start()); // the drive selection left without accepting
    QCOMPARE(s.selections, 1);
    QCOMPARE(s.wizards, 0);
}

void TestQuickSetup::onlineChoiceDeclinedTwiceEndsTheSequence()
{
    Setup s;
    QVERIFY(s.offline());
    s.wire();
    s.choice = QuickSetup::Choice::Online;
    // No to the connection question, then No to the offline-file question, ends the sequence.
    s.ui.answers = {Ui::No, Ui::No};
    QVERIFY(!s.quick->start());
    QCOMPARE(s.ui.texts(), (QStringList{NotConnected, OfflineFile}));
    QCOMPARE(s.ui.messages[0].kind, Ui::Confirmation);
    QCOMPARE(s.wizards, 0);
    QCOMPARE(s.selections, 0);

    // No, then Yes: the offline drive selection without its notice.
    s.ui.messages.clear();
    s.ui.answers = {Ui::No, Ui::Yes};
    // The model already selected is accepted, so the second No, Yes run reaches the wizard; the
    // texts show that the model notice is skipped on this path.
    s.chosenModel = s.state.db.selectedKvaCode();
    QVERIFY(s.quick->start());
    QCOMPARE(s.ui.texts(), (QStringList{NotConnected, OfflineFile}));
    QCOMPARE(s.selections, 1);
    QCOMPARE(s.wizards, 1);
}

void TestQuickSetup::onlineChoiceGoesOnline()
{
    Setup s;
    // Yes to the connection question opens the communication setup, whose script connects to
    // kdsim; with the automatic scan on, the wizard follows with no further question.
    QVERIFY(s.offlineWithDrive());
    s.choice = QuickSetup::Choice::Online;
    s.state.settings.autoScanAfterOnline = true; // going online identifies the drive without asking
    s.ui.answers = {Ui::Yes};
    QVERIFY(s.quick->start());
    QVERIFY(s.context->online());
    QCOMPARE(s.ui.setupOpened, 1);
    QCOMPARE(s.wizards, 1);

    // Going online fails: the sequence ends.
    Setup t;
    QVERIFY(t.offline());
    t.wire();
    t.ui.setupAction = [] { return false; };
    t.choice = QuickSetup::Choice::Online;
    t.ui.answers = {Ui::Yes};
    QVERIFY(!t.quick->start());
    QCOMPARE(t.wizards, 0);
}

void TestQuickSetup::onlineStartsTheWizardAtOnce()
{
    Setup s;
    // Already online: the wizard starts with no selection window and no message.
    QVERIFY(s.online());
    s.wire();
    QVERIFY(s.quick->start());
    QCOMPARE(s.selectionWindows, 0);
    QCOMPARE(s.wizards, 1);
    QVERIFY(s.ui.messages.isEmpty());

    // On a drive network, a drive has to be picked first.
    s.state.comm.networkType = CommSettings::DriveNetwork;
    // On a drive network the target has to be chosen first; answering No ends start() without a
    // wizard.
    s.ui.answers = {Ui::No};
    QVERIFY(!s.quick->start());
    QCOMPARE(s.wizards, 1);
    // With the network marked scanned and node 1 answered, the target is chosen and the link
    // addresses drive 1.
    s.state.network.networkScanned = true;
    s.ui.nodeAnswers = {1};
    QVERIFY(s.quick->start());
    QCOMPARE(s.wizards, 2);
    QCOMPARE(s.state.link->driveAddress(), 1);
}

// Offline, the transfer only offers the communication setup. No ends everything; Yes opens the
// setup and goes online, yet the transfer still returns false and asks for GO again, sending no
// request and storing nothing.
void TestQuickSetup::transferToDriveWhileOffline()
{
    Setup s;
    QVERIFY(s.offlineWithDrive());
    s.choice = QuickSetup::Choice::Offline;
    s.chosenModel = s.state.db.selectedKvaCode();
    QVERIFY(s.quick->start());
    s.ui.messages.clear();
    s.quick->wizard().setText(0, 0, QStringLiteral("20"));
    // "No": nothing at all.
    s.ui.answers = {Ui::No};
    QVERIFY(!s.quick->transferToDrive());
    QCOMPARE(s.ui.texts(), QStringList{OnlyWhenConnected});
    QCOMPARE(s.ui.messages.first().kind, Ui::Information);
    QCOMPARE(s.ui.setupOpened, 0);
    // "Yes": the communication setup; online now, the user is asked to press GO again.
    s.ui.messages.clear();
    s.ui.answers = {Ui::Yes};
    QVERIFY(!s.quick->transferToDrive());
    QCOMPARE(s.ui.texts(), (QStringList{OnlyWhenConnected, QStringLiteral("Please click GO and try again.")}));
    QCOMPARE(s.requests(), 0);
    QCOMPARE(s.results, 0);
    // The value of entry 1 is unchanged from before the wizard's edit of "20".
    QCOMPARE(s.state.db.values().value(1, ControlMode::VF), 3.0f); // nothing stored
}

void TestQuickSetup::transferToDriveWritesEverything()
{
    Setup s;
    QVERIFY(s.online());
    s.wire();
    QVERIFY(s.quick->start());
    ParameterEditor &w = s.quick->wizard();
    w.setText(0, 0, QStringLiteral("12.5")); // ACC
    w.nextStep();
    QVERIFY(w.finalStepShown());
    // Cancel at the transmit warning stores and writes nothing.
    s.ui.answers = {Ui::Cancel};
    QVERIFY(!s.quick->transferToDrive());
    QCOMPARE(s.ui.texts(), QStringList{TransmitQuestion});
    QCOMPARE(s.ui.messages.first().kind, Ui::Warning);
    s.ui.messages.clear();
    // Yes: stored, then the main window's write-all with its own question.
    s.ui.answers = {Ui::Yes, Ui::Yes};
    QVERIFY(s.quick->transferToDrive());
    QCOMPARE(s.ui.texts(), (QStringList{TransmitQuestion, QStringLiteral("Overwrite drive settings!")}));
    QCOMPARE(s.results, 1);
    // The 12.5 typed into ACC reaches register 9001 as 125, ten times the shown value, after one
    // store.
    QCOMPARE(s.get(1, 9001), 125);
    QCOMPARE(s.stores(), 1);
    QCOMPARE(s.state.db.values().value(1, ControlMode::VF), 12.5f);
}

// The drive selection is replaced by one that accepts without changing the model.
void TestQuickSetup::transferToProgramStoresEveryPage()
{
    Setup s;
    QVERIFY(s.offline());
    s.wire();
    s.choice = QuickSetup::Choice::Offline;
    s.quick->driveSelection = [] { return true; }; // the selection kept
    // A table whose first group has two pages: the wizard walks both.
    const int lsp = s.entryOf(QStringLiteral("11"), 7);
    redefineEntry(s.state.db, lsp, [&](ParameterDefinition &e) { e.pageId = QStringLiteral("12"); });
    QVERIFY(s.quick->start());
    ParameterEditor &w = s.quick->wizard();
    QCOMPARE(w.pages().size(), 2);
    w.setText(0, 0, QStringLiteral("20"));
    w.nextStep();
    QCOMPARE(w.currentPage(), 1);
    w.setText(1, 0, QStringLiteral("5"));
    w.nextStep();
    QVERIFY(w.finalStepShown());
    s.ui.answers = {Ui::Cancel};
    QVERIFY(!s.quick->transferToProgram());
    QCOMPARE(s.state.db.values().value(1, ControlMode::VF), 3.0f);
    s.ui.answers = {Ui::Yes};
    QVERIFY(s.quick->transferToProgram());
    // ProgramMemory appears twice: once for the cancelled transfer, once for the accepted one.
    // Both pages' values are stored and the shell is marked modified.
    QCOMPARE(s.ui.texts(), (QStringList{SelectModel, ProgramMemory, ProgramMemory}));
    QCOMPARE(s.state.db.values().value(1, ControlMode::VF), 20.0f);
    QCOMPARE(s.state.db.values().value(lsp, ControlMode::VF), 5.0f);
    QCOMPARE(s.results, 1);
    QVERIFY(s.state.shell.modified);
}

void TestQuickSetup::resultLinks()
{
    // The result links, in order, with the hint of each.
    QStringList texts, hints;
    for (const QuickSetup::ResultLink &l : QuickSetup::resultLinks()) {
        texts << l.text;
        hints << l.hint;
    }
    QCOMPARE(texts, (QStringList{"View all parameters", "View modified parameters", "Print all parameters",
                                 "Save parameters"}));
    QCOMPARE(hints, (QStringList{"View, Print Preview, Export or E-Mail all parameters",
                                 "View, Print Preview, Export or E-Mail all modified parameters",
                                 "Print parameter report", "Save parameters to project"}));
}

void TestQuickSetup::factoryDefaultScopes()
{
    QStringList captions;
    QList<int> codes;
    // The scopes in order; every code is a single bit, the last being 32768, and the first scope's
    // name is "S1".
    for (const FactoryDefaultReset::Scope &scope : FactoryDefaultReset::scopes()) {
        captions << scope.caption;
        codes << scope.code;
    }
    QCOMPARE(captions, (QStringList{"All Parameters", "Drive configuration", "Setting menu", "Motor parameters",
                                    "Communication menu", "Controller inside menu", "Monitoring menu", "Display menu",
                                    "Communication option parameters"}));
    QCOMPARE(codes, (QList<int>{1, 2, 4, 8, 16, 32, 64, 128, 32768}));
    QCOMPARE(FactoryDefaultReset::scopes().first().name, QStringLiteral("S1"));
}

void TestQuickSetup::factoryDefaultReachesTheDrive_data()
{
    // Each row gives a scope code and whether ACC and NCR are expected back at their defaults
    // afterwards.
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("accReset"); // ACC (a setting) back at its default
    QTest::addColumn<bool>("ncrReset"); // NCR (a motor parameter) back at its default
    QTest::newRow("all parameters") << 1 << true << true;
    QTest::newRow("setting menu") << 4 << true << false;
    QTest::newRow("motor parameters") << 8 << false << true;
    QTest::newRow("display menu") << 128 << false << false;
}

// The defaults are read from the drive and both registers are moved off them, ACC by 11 and NCR by
// 1, so a reset is visible. run() must leave the code in 64082 and 0 in 64083, reset only the
// registers the scope covers, show no message and leave the program's own values alone.
void TestQuickSetup::factoryDefaultReachesTheDrive()
{
    QFETCH(int, code);
    QFETCH(bool, accReset);
    QFETCH(bool, ncrReset);
    EditFixture f;
    QVERIFY(f.online());
    const int accDefault = f.get(1, 9001);
    const int ncrDefault = f.get(1, 9603);
    QVERIFY(f.set(1, 9001, accDefault + 11));
    QVERIFY(f.set(1, 9603, ncrDefault + 1));
    FactoryDefaultReset reset(*f.context);
    reset.chooseScope = [code] { return quint16(code); };
    const float program = f.state.db.values().value(1, ControlMode::VF);
    QVERIFY(reset.run());
    QCOMPARE(f.get(1, 64082), code);
    QCOMPARE(f.get(1, 64083), 0);
    QCOMPARE(f.get(1, 9001), accReset ? accDefault : accDefault + 11);
    QCOMPARE(f.get(1, 9603), ncrReset ? ncrDefault : ncrDefault + 1);
    QVERIFY(f.ui.messages.isEmpty());
    QCOMPARE(f.state.db.values().value(1, ControlMode::VF), program); // the program's values stay
}

// A scope of 0 counts as cancelled and sends no request.
void TestQuickSetup::factoryDefaultCancelledOrOffline()
{
    EditFixture f;
    QVERIFY(f.online());
    FactoryDefaultReset reset(*f.context);
    int windows = 0;
    reset.chooseScope = [&windows] {
        ++windows;
        return quint16(0);
    };
    const int before = f.requests();
    QVERIFY(!reset.run());
    QCOMPARE(windows, 1);
    QCOMPARE(f.requests(), before); // cancelling sends nothing

    // With the link closed, run() asks to go online; Yes runs the communication setup once and
    // ends the command without asking for a scope again.
    f.state.link->closeLink();
    int setups = 0;
    reset.communicationSetup = [&setups] { ++setups; };
    f.ui.answers = {Ui::Yes};
    QVERIFY(!reset.run());
    QCOMPARE(f.ui.texts(), QStringList{GoOnline});
    QCOMPARE(f.ui.messages.first().kind, Ui::Confirmation);
    QCOMPARE(setups, 1);
    QCOMPARE(windows, 1); // the command ends after the setup
}

QTEST_GUILESS_MAIN(TestQuickSetup)
#include "tst_quicksetup.moc"
