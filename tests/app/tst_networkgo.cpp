// "Go!" of the network bar: which tree items act, the station that becomes
// the active drive address, the windows it opens and the read of
// ": Parameters", against a two-station virtual drive.

#include "app/maincommands.h"
#include "app/networkgo.h"
#include "app/programstate.h"

#include "scriptedappui.h"
#include "simprocess.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Member order matters. dir comes before store, whose INI file lives in dir. state comes before
// ui, which takes it. Destruction runs in reverse, so go goes before commands, whose steps it
// uses.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<QSettings> store;
    ProgramState state;
    ScriptedAppUi ui{state};
    std::unique_ptr<MainCommands> commands;
    std::unique_ptr<NetworkGo> go;
    SimProcess sim;
    QList<NetworkItem> opened;
    QList<ShellEvents::Overview> overviews;

    // With no simulator arguments, only the objects are wired and the link stays closed; the
    // result is true. Otherwise a simulator is started on a pseudo-terminal, the link is opened on
    // it, and the result is whether the link came online.
    bool start(const QStringList &simArgs)
    {
        // Settings go to an INI file in the temporary folder, so no user settings are read or
        // written.
        store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        // A database that fails to build returns false, which the caller's QVERIFY reports.
        if (!state.db.buildAll())
            return false;
        state.db.setFlashDirectory(dir.path());
        state.settings.showScanResults = false;
        state.comm.networkType = CommSettings::DriveNetwork;
        state.createLink(ui);
        commands = std::make_unique<MainCommands>(state, ui, *store);
        // Overview requests and window openings are recorded rather than shown. Tests check them
        // through overviews and opened.
        commands->events.openOverview = [this](ShellEvents::Overview kind) { overviews << kind; };
        go = std::make_unique<NetworkGo>(commands->steps);
        go->openWindow = [this](NetworkItem item) { opened << item; };
        if (simArgs.isEmpty())
            return true;
        if (!sim.start(QStringList{QStringLiteral("--pty")} + simArgs))
            return false;
        state.comm.portName = sim.ptyPath();
        state.comm.responseDelayMs = 20;
        state.link->openLink();
        return state.link->online();
    }
};

} // namespace

class TestNetworkGo : public QObject {
    Q_OBJECT

private slots:
    // station is -1 when the text has no leading number. A drive line such as "005 KD Series
    // Drive" still yields 5 without a colon. Firmware lines and the root have kind None. Letter
    // case is ignored. A marker that reaches past the first 30 characters is not recognised,
    // though the station is still read. When two markers appear, the first one decides.
    void itemKinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("station");
        QTest::newRow("parameters") << "005: Parameters" << int(NetworkItem::Parameters) << 5;
        QTest::newRow("monitor") << "005: Monitor Panel" << int(NetworkItem::MonitorPanel) << 5;
        QTest::newRow("trend") << "012: Trend Recorder" << int(NetworkItem::TrendRecorder) << 12;
        QTest::newRow("keypad") << "200: HMI (Keypad)" << int(NetworkItem::Keypad) << 200;
        QTest::newRow("diagnostics") << "001: Diagnostics" << int(NetworkItem::Diagnostics) << 1;
        QTest::newRow("letter case ignored") << "007: MONITOR PANEL" << int(NetworkItem::MonitorPanel) << 7;
        QTest::newRow("firmware") << "005: Firmware: 1.2IE03" << int(NetworkItem::None) << 5;
        QTest::newRow("drive") << "005 KD Series Drive: ATV71HU40N4" << int(NetworkItem::None) << 5;
        QTest::newRow("root") << "KD Series Drive Network" << int(NetworkItem::None) << -1;
        QTest::newRow("beyond 30 characters")
            << "005                          : Parameters" << int(NetworkItem::None) << 5;
        QTest::newRow("first marker wins") << "005: Parameters: Diagnostics" << int(NetworkItem::Parameters) << 5;
    }

    void itemKinds()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, station);
        QCOMPARE(int(NetworkGo::itemKind(text)), kind);
        QCOMPARE(NetworkGo::stationOf(text), station);
    }

    void windowItemsSetTheAddressAndOpen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("address");
        QTest::newRow("monitor of node 005") << "005: Monitor Panel" << int(NetworkItem::MonitorPanel) << 5;
        QTest::newRow("trend") << "017: Trend Recorder" << int(NetworkItem::TrendRecorder) << 17;
        QTest::newRow("keypad") << "254: HMI (Keypad)" << int(NetworkItem::Keypad) << 254;
        QTest::newRow("diagnostics") << "002: Diagnostics" << int(NetworkItem::Diagnostics) << 2;
    }

    // No simulator is needed for window items. go sets the drive address to the item's station,
    // calls openWindow once with the kind, and shows no message.
    void windowItemsSetTheAddressAndOpen()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, address);
        Fixture f;
        QVERIFY(f.start({}));
        QCOMPARE(int(f.go->go(text)), kind);
        QCOMPARE(f.state.link->driveAddress(), address);
        QCOMPARE(f.opened, QList<NetworkItem>{NetworkItem(kind)});
        QVERIFY(f.ui.messages.isEmpty());
    }

    // Besides items without a window marker, a station that is not a number or is 0 also makes go
    // do nothing, even with a valid marker.
    void otherItemsDoNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing shown") << "";
        QTest::newRow("root") << "KD Series Drive Network";
        QTest::newRow("drive") << "002 KD Series Drive: ATV71HU40N4";
        QTest::newRow("firmware") << "002: Firmware: STD";
        QTest::newRow("no station") << "abc: Monitor Panel";
        QTest::newRow("station 0") << "000: Monitor Panel";
    }

    void otherItemsDoNothing()
    {
        QFETCH(QString, text);
        Fixture f;
        QVERIFY(f.start({}));
        // Address 9 is set beforehand so that any change made by go would show.
        f.state.link->setNodeAddress(9);
        QCOMPARE(f.go->go(text), NetworkItem::None);
        QCOMPARE(f.state.link->driveAddress(), 9);
        QVERIFY(f.opened.isEmpty());
        QVERIFY(f.overviews.isEmpty());
    }

    // ": Parameters" reads the drive under which the item stands and takes
    // over its model, also when L7 is off; the overview follows.
    void parametersReadTheDrive()
    {
        Fixture f;
        // Station 2 reports model code 0x60010. The next check makes sure this is not the model
        // already selected, so a takeover is visible.
        QVERIFY(f.start({"--stations", "1,2", "--model", "2=0x60010"}));
        QVERIFY(f.state.db.selectedKvaCode() != 0x60010);
        // The overview is still expected below, so this setting does not hold back the overview on
        // this path.
        f.state.settings.overviewAfterRead = false;
        // Unsaved changes make go ask whether to save before reading. The single scripted No
        // answers that question.
        f.state.shell.modified = true;
        const ParameterDefinition *acc = f.state.db.findByCode(QStringLiteral("ACC"));
        QVERIFY(acc);
        // Sets the ACC register of station 2 to 123 in the simulator. The "OK" reply confirms it.
        QVERIFY(f.sim.command(QStringLiteral("set 2 %1 123").arg(acc->Register)).startsWith(QLatin1String("OK")));

        f.ui.answers = {Ui::No}; // the changes are not to be saved
        QCOMPARE(f.go->go(QStringLiteral("002: Parameters")), NetworkItem::Parameters);
        QCOMPARE(f.state.link->driveAddress(), 2);
        QCOMPARE(f.state.db.selectedKvaCode(), quint32(0x60010));
        // The changes were offered for saving; the drive's model is taken over without a question.
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages.first().id, MessageId::SaveActiveSettings);
        QVERIFY(f.ui.commErrors.isEmpty());
        // The modified flag is cleared after the read even though the changes were not saved.
        QVERIFY(!f.state.shell.modified);
        const ParameterDefinition *taken = f.state.db.findByCode(QStringLiteral("ACC"));
        // ACC encodes to 123, so the value came from station 2 and not from the database defaults.
        QCOMPARE(encodeValue(*taken, f.state.db.values(), taken->sequenceNo, f.state.db.activeMode()), quint16(123));
        QCOMPARE(f.overviews, QList<ShellEvents::Overview>{ShellEvents::Overview::Program});
        QVERIFY(f.opened.isEmpty());
    }

    // The same selection is taken over again: the table is activated anew.
    void parametersAdoptAlsoTheSameSelection()
    {
        Fixture f;
        QVERIFY(f.start({"--stations", "1,2"}));
        const quint32 kva = f.state.db.selectedKvaCode();
        // The selection stays the same because the drive reports it. The software index is still
        // reset to firmwarePosition(0), and one overview follows.
        f.state.db.setSoftwareIndex(3); // not what the drive's firmware gives
        QCOMPARE(f.go->go(QStringLiteral("001: Parameters")), NetworkItem::Parameters);
        QCOMPARE(f.state.db.selectedKvaCode(), kva);
        QCOMPARE(f.state.db.softwareIndex(), f.state.db.firmwarePosition(0));
        QCOMPARE(f.overviews.size(), 1);
    }

    void parametersOfAnUnknownModel()
    {
        Fixture f;
        QVERIFY(f.start({"--stations", "1,2"}));
        // A drive type code that no listed model has.
        QVERIFY(f.sim.command(QStringLiteral("set 2 3011 1")).startsWith(QLatin1String("OK")));
        QVERIFY(f.sim.command(QStringLiteral("set 2 3012 7")).startsWith(QLatin1String("OK")));
        const quint32 kva = f.state.db.selectedKvaCode();
        QCOMPARE(f.go->go(QStringLiteral("002: Parameters")), NetworkItem::Parameters);
        // The identification stops at the model: nothing is taken over or read.
        QCOMPARE(f.ui.texts(), QStringList{QStringLiteral("DRIVE MODEL NOT SUPPORTED by PROGRAM!")});
        QCOMPARE(f.ui.messages.first().id, MessageId::DriveModelNotSupported);
        QCOMPARE(f.ui.messages.first().kind, Ui::Warning);
        QCOMPARE(f.state.db.selectedKvaCode(), kva);
        QVERIFY(f.overviews.isEmpty());
        // No "show" entry in the transfer log means no read was started.
        QVERIFY(!f.ui.transferLog.contains(QStringLiteral("show")));
    }

    void parametersWaitForATransfer()
    {
        Fixture f;
        QVERIFY(f.start({"--stations", "1,2"}));
        // While a transfer is busy, go still sets the address to 2 and returns Parameters. It
        // sends no request, since the simulator's request count is unchanged, and it opens no
        // overview.
        f.state.transfer.busy = true;
        const int before = f.sim.value(QStringLiteral("requests"));
        QCOMPARE(f.go->go(QStringLiteral("002: Parameters")), NetworkItem::Parameters);
        QCOMPARE(f.state.link->driveAddress(), 2);
        QCOMPARE(f.sim.value(QStringLiteral("requests")), before);
        QVERIFY(f.overviews.isEmpty());
    }
};

// Runs the tests under a QCoreApplication with no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestNetworkGo)
#include "tst_networkgo.moc"
