// Drive identification, the network scan and the selection rules against the
// virtual drive over a pseudo-terminal.
#include "drive/drivediscovery.h"
#include "drivefixture.h"

#include <QtTest>

class TestDiscovery : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_settingsDir;

private slots:
    void initTestCase() { DriveFixture::IsolateSettings(m_settingsDir.path()); }

    void identify_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("firmware");
        QTest::addColumn<quint32>("code");
        QTest::newRow("M200P37 standard") << "M200P37" << 0 << quint32(0x30004);
        QTest::newRow("N4007P5 1.1IE07") << "N4007P5" << 0x1107 << quint32(0x60010);
        QTest::newRow("0x40009 0.AIE0B") << "0x40009" << 0x0A0B << quint32(0x40009);
    }
    void identify()
    {
        QFETCH(QString, model);
        QFETCH(int, firmware);
        QFETCH(quint32, code);
        DriveFixture fx;
        QVERIFY(fx.Start({"--model", model, "--firmware", QString::number(firmware)}));
        fx.state.Settings.ShowScanResults = true;
        fx.ui.scanResultsHide = true;
        DriveSelection sel = fx.state.driveSelection(fx.ui);
        sel.Show();
        QVERIFY(sel.ScanDriveProcedure(0));
        QCOMPARE(sel.S().DriveFirmware, firmware);
        QCOMPARE(sel.S().DriveKvaCode, qint64(code));
        QCOMPARE(sel.S().DriveControlMode, 0);
        QCOMPARE(fx.state.Db.Models[sel.S().ModelPos].KvaCode, code);
        // "Scan Results" shows the firmware text and the model; "Hide Dialog" turns L12 off.
        QCOMPARE(fx.ui.scanResultWindows.size(), 1);
        QCOMPARE(fx.ui.scanResultWindows[0][0], FirmwareText(quint16(firmware)));
        QCOMPARE(fx.ui.scanResultWindows[0][1], fx.state.Db.FindModel(code)->Name);
        QVERIFY(!fx.state.Settings.ShowScanResults);
        QCOMPARE(QSettings().value("SETUP/PRG/L12").toString().isEmpty(), false);
        QVERIFY(fx.ui.messages.isEmpty());
        // Standard software takes the first firmware entry.
        QCOMPARE(sel.S().FirmwarePos, 0);
    }

    void unknownModelAndNoDrive()
    {
        DriveFixture fx;
        QVERIFY(fx.Start({}));
        DriveDiscovery d = fx.state.driveDiscovery(fx.ui);
        QVERIFY(fx.Set(1, 3012, 0x77)); // a type code no model has
        QCOMPARE(d.IdentifyDriveModel(1, true), qint64(0));
        DriveSelection sel = fx.state.driveSelection(fx.ui);
        QVERIFY(!sel.ScanDriveProcedure(1));
        QCOMPARE(fx.ui.texts(), QStringList{"DRIVE MODEL NOT SUPPORTED by PROGRAM!"});
        QVERIFY(sel.S().AcceptEnabled && sel.S().ScanEnabled);
        // A station without a drive: -1, nothing shown.
        QCOMPARE(d.IdentifyDriveModel(9, true), qint64(-1));
        QCOMPARE(fx.ui.messages.size(), 1);
    }

    void unknownFirmwareWritesSkeleton()
    {
        DriveFixture fx;
        QVERIFY(fx.Start({"--firmware", "0x0042"}));
        fx.state.Settings.StandardSoftware = false;
        DriveSelection sel = fx.state.driveSelection(fx.ui);
        sel.Show();
        fx.ui.answers = {Ui::Yes};
        QVERIFY(sel.ScanDriveProcedure(0));
        QCOMPARE(fx.ui.texts(), (QStringList{DriveSelection::FirmwareNotSupportedQuestion, DriveSelection::FlashCreatedText}));
        QCOMPARE(fx.state.Db.Firmwares.last().Name, QStringLiteral("0066 Firmware"));
        QCOMPARE(sel.S().FirmwarePos, int(fx.state.Db.Firmwares.size()) - 1);
        QVERIFY(QFile::exists(fx.flashDir.filePath("0066.KDF")));
        // Accepting the new entry activates it with the skeleton (built-in parameters).
        fx.ui.answers = {Ui::Yes};
        QVERIFY(sel.Accept());
        QCOMPARE(fx.state.Db.SelectedFirmware, quint16(0x42));
        QCOMPARE(fx.state.Db.SoftwareIndex, int(fx.state.Db.Firmwares.size()) - 1);
        QVERIFY(!fx.ui.texts().contains("NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!"));
    }

    void scanThreeDrives()
    {
        DriveFixture fx;
        QVERIFY(fx.Start({"--stations", "1,2,5", "--model", "2=N4007P5", "--firmware", "5=0x1203"}));
        fx.state.Settings.NodesToScan = 6;
        int heartbeat = 0;
        DriveDiscovery d = fx.state.driveDiscovery(fx.ui);
        d.ScanNetwork();
        QCOMPARE(fx.ui.scanLimits, QList<int>{6});
        QCOMPARE(fx.ui.scanAddresses, (QList<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(fx.ui.scanWindowsClosed, 1);
        const NetworkState &net = fx.state.Network;
        QVERIFY(net.NetworkScanned);
        QVERIFY(!net.ScanCancelled);
        QCOMPARE(net.PresentCount(), 3);
        QVERIFY(net.Node(1).Present && net.Node(2).Present && net.Node(5).Present);
        QCOMPARE(net.Node(5).Firmware, quint16(0x1203));
        QCOMPARE(net.Node(2).ModelName, fx.state.Db.FindModel(0x60010)->Name.left(25));
        QCOMPARE(net.Tree.Text, QStringLiteral("KD Series Drive Network"));
        QVERIFY(net.Tree.Expanded);
        QCOMPARE(net.Tree.Children.size(), 3);
        const DriveTreeNode &n5 = net.Tree.Children[2];
        QCOMPARE(n5.Text, "005 KD Series Drive: " + net.Node(5).ModelName);
        QCOMPARE(n5.Children.size(), 6);
        QCOMPARE(n5.Children[0].Text, QStringLiteral("005: Parameters"));
        QCOMPARE(n5.Children[4].Text, QStringLiteral("005: Diagnostics"));
        QCOMPARE(n5.Children[5].Text, QStringLiteral("005: Firmware: 1.2IE03"));
        QCOMPARE(net.TerminalTree.Children.size(), 3);
        (void)heartbeat;

        // The selection tree: one firmware child; pressing it selects nothing.
        const DriveTreeNode sel = DriveDiscovery::SelectionTree(net);
        QCOMPARE(sel.Children[1].Children.size(), 1);
        QCOMPARE(DriveDiscovery::StationOfItemText(sel.Children[1].Text), 2);
        QCOMPARE(DriveDiscovery::StationOfItemText(sel.Children[1].Children[0].Text), -1);
        QCOMPARE(DriveDiscovery::StationOfItemText(sel.Text), -1);
        fx.ui.nodeAnswers = {5};
        QCOMPARE(d.SelectNetworkNode(), 5);
        QCOMPARE(fx.ui.treeWindows, QList<bool>{true});

        // Closing the link clears NetworkScanned.
        WatchLinkForNetwork(*fx.state.Link, fx.state.Network);
        fx.state.Link->CloseLink();
        QVERIFY(!fx.state.Network.NetworkScanned);
    }

    void cancelKeepsFoundNodes()
    {
        DriveFixture fx;
        QVERIFY(fx.Start({"--stations", "1,2,5"}));
        fx.state.Settings.NodesToScan = 6;
        fx.ui.cancelScanAt = 3;
        QList<bool> heartbeat;
        NetworkScan scan = fx.state.networkScan(fx.ui);
        scan.Heartbeat = [&](bool run) { heartbeat << run; };
        fx.ui.driveNetwork(scan);
        QVERIFY(fx.state.Network.ScanCancelled);
        // Address 3 was being scanned when Cancel was pressed; the scan stops before 4.
        QCOMPARE(fx.ui.scanAddresses, (QList<int>{1, 2, 3}));
        QCOMPARE(fx.state.Network.PresentCount(), 2);
        QCOMPARE(fx.state.Network.Tree.Children.size(), 2);
        QCOMPARE(heartbeat, (QList<bool>{false, true}));
    }

    void scanOnClosedLinkStops()
    {
        DriveFixture fx;
        QVERIFY(fx.Start({}));
        fx.state.Link->CloseLink();
        fx.state.driveDiscovery(fx.ui).ScanNetwork();
        QVERIFY(fx.state.Network.ScanCancelled);
        QCOMPARE(fx.ui.scanAddresses, QList<int>{1});
        QCOMPARE(fx.ui.texts().last(), QStringLiteral("Click on scan network to restart scan."));
    }

    void selectionAcceptAndCancel()
    {
        DriveFixture fx;
        QVERIFY(fx.Start({"--model", "N4007P5"}));
        DriveSelection sel = fx.state.driveSelection(fx.ui);
        sel.Show();
        QVERIFY(sel.Scan());
        QCOMPARE(fx.state.Db.Models[sel.S().ModelPos].KvaCode, quint32(0x60010));
        // A changed model asks; No leaves the window open.
        fx.ui.answers = {Ui::No};
        QVERIFY(!sel.Accept());
        QCOMPARE(fx.ui.texts().last(), DriveSelection::ModelChangedQuestion);
        QCOMPARE(fx.state.Db.SelectedKvaCode, quint32(0x30004));
        sel.Cancel();
        QCOMPARE(fx.state.Db.Models[sel.S().ModelPos].KvaCode, quint32(0x30004));
        // Mode 1 leaves the lists alone; the scan data then become the selection.
        QVERIFY(sel.ScanDriveProcedure(1));
        QCOMPARE(fx.state.Db.Models[sel.S().ModelPos].KvaCode, quint32(0x30004));
        sel.TransferScanDataToTable();
        QCOMPARE(fx.state.Db.SelectedKvaCode, quint32(0x60010));
        QCOMPARE(fx.state.Db.Size.ShortName.isEmpty(), false);
    }

    void offlineScanAsks()
    {
        DriveFixture fx;
        QVERIFY(fx.Start({}));
        fx.state.Link->CloseLink();
        DriveSelection sel = fx.state.driveSelection(fx.ui);
        sel.Show();
        fx.ui.answers = {Ui::No};
        QVERIFY(!sel.Scan());
        QCOMPARE(fx.ui.texts(), QStringList{DriveSelection::NotConnectedQuestion});
        QCOMPARE(fx.ui.setupOpened, 0);
        QCOMPARE(fx.state.driveDiscovery(fx.ui).AskDriveConnected(), 2);
        QCOMPARE(fx.ui.connectedTexts[1], DriveDiscovery::ConnectedNote);
    }
};

QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"
