// Drive identification, the network scan and the selection rules against the
// virtual drive over a pseudo-terminal.
#include "drive/drivediscovery.h"
#include "scansoak.h"

#include <QtTest>

class TestDiscovery : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_settingsDir;

private slots:
    void initTestCase() { DriveFixture::isolateSettings(m_settingsDir.path()); }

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
        QVERIFY(fx.start({"--model", model, "--firmware", QString::number(firmware)}));
        fx.state.settings.showScanResults = true;
        fx.ui.scanResultsHide = true;
        DriveSelection sel = fx.state.driveSelection(fx.ui);
        sel.show();
        QVERIFY(sel.scanDriveProcedure(DriveSelection::ScanMode::ChooseInLists));
        QCOMPARE(sel.state().driveFirmware, firmware);
        QCOMPARE(sel.state().driveKvaCode, qint64(code));
        QCOMPARE(sel.state().driveControlMode, ControlMode::VF);
        QCOMPARE(fx.state.db.models()[sel.state().modelPos].kvaCode, code);
        // "Scan Results" shows the firmware text and the model; "Hide Dialog" turns L12 off.
        QCOMPARE(fx.ui.scanResultWindows.size(), 1);
        QCOMPARE(fx.ui.scanResultWindows[0][0], firmwareText(quint16(firmware)));
        QCOMPARE(fx.ui.scanResultWindows[0][1], fx.state.db.findModel(code)->name);
        QVERIFY(!fx.state.settings.showScanResults);
        // The identification writes no settings store of its own: the window keeps
        // the box in the program's store (tst_widgetui), never in the user's.
        QVERIFY(QSettings().value("SETUP/PRG/L12").toString().isEmpty());
        QVERIFY(fx.ui.messages.isEmpty());
        // Standard software takes the first firmware entry.
        QCOMPARE(sel.state().firmwarePos, 0);
    }

    void unknownModelAndNoDrive()
    {
        DriveFixture fx;
        QVERIFY(fx.start({}));
        DriveDiscovery d = fx.state.driveDiscovery(fx.ui);
        QVERIFY(fx.set(1, 3012, 0x77)); // a type code no model has
        QCOMPARE(d.identifyDriveModel(1, true), qint64(0));
        DriveSelection sel = fx.state.driveSelection(fx.ui);
        QVERIFY(!sel.scanDriveProcedure(DriveSelection::ScanMode::RecordForTable));
        QCOMPARE(fx.ui.texts(), QStringList{"DRIVE MODEL NOT SUPPORTED by PROGRAM!"});
        QVERIFY(sel.state().acceptEnabled && sel.state().scanEnabled);
        // A station without a drive: -1, nothing shown.
        QCOMPARE(d.identifyDriveModel(9, true), qint64(-1));
        QCOMPARE(fx.ui.messages.size(), 1);
    }

    void unknownFirmwareWritesSkeleton()
    {
        DriveFixture fx;
        QVERIFY(fx.start({"--firmware", "0x0042"}));
        fx.state.settings.standardSoftware = false;
        DriveSelection sel = fx.state.driveSelection(fx.ui);
        sel.show();
        fx.ui.answers = {Ui::Yes};
        QVERIFY(sel.scanDriveProcedure(DriveSelection::ScanMode::ChooseInLists));
        QCOMPARE(fx.ui.texts(),
                 (QStringList{DriveSelection::FirmwareNotSupportedQuestion, DriveSelection::FlashCreatedText}));
        QCOMPARE(fx.state.db.firmwares().last().name, QStringLiteral("0066 Firmware"));
        QCOMPARE(sel.state().firmwarePos, int(fx.state.db.firmwares().size()) - 1);
        QVERIFY(QFile::exists(fx.flashDir.filePath("0066.KDF")));
        // Accepting the new entry activates it with the skeleton (built-in parameters).
        fx.ui.answers = {Ui::Yes};
        QVERIFY(sel.accept());
        QCOMPARE(fx.state.db.selectedFirmware(), quint16(0x42));
        QCOMPARE(fx.state.db.softwareIndex(), int(fx.state.db.firmwares().size()) - 1);
        QVERIFY(!fx.ui.texts().contains("NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!"));
    }

    void scanThreeDrives()
    {
        DriveFixture fx;
        QVERIFY(fx.start({"--stations", "1,2,5", "--model", "2=N4007P5", "--firmware", "5=0x1203"}));
        fx.state.settings.nodesToScan = 6;
        int heartbeat = 0;
        DriveDiscovery d = fx.state.driveDiscovery(fx.ui);
        d.scanNetwork();
        QCOMPARE(fx.ui.scanLimits, QList<int>{6});
        QCOMPARE(fx.ui.scanAddresses, (QList<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(fx.ui.scanWindowsClosed, 1);
        const NetworkState &net = fx.state.network;
        QVERIFY(net.networkScanned);
        QVERIFY(!net.scanCancelled);
        QCOMPARE(net.presentCount(), 3);
        QVERIFY(net.node(1).present && net.node(2).present && net.node(5).present);
        QCOMPARE(net.node(5).firmware, quint16(0x1203));
        QCOMPARE(net.node(2).modelName, fx.state.db.findModel(0x60010)->name.left(25));
        QCOMPARE(net.tree.text, QStringLiteral("KD Series Drive Network"));
        QVERIFY(net.tree.expanded);
        QCOMPARE(net.tree.children.size(), 3);
        const DriveTreeNode &n5 = net.tree.children[2];
        QCOMPARE(n5.text, "005 KD Series Drive: " + net.node(5).modelName);
        QCOMPARE(n5.children.size(), 6);
        QCOMPARE(n5.children[0].text, QStringLiteral("005: Parameters"));
        QCOMPARE(n5.children[4].text, QStringLiteral("005: Diagnostics"));
        QCOMPARE(n5.children[5].text, QStringLiteral("005: Firmware: 1.2IE03"));
        QCOMPARE(net.terminalTree.children.size(), 3);
        (void)heartbeat;

        // The selection tree: one firmware child; pressing it selects nothing.
        const DriveTreeNode sel = DriveDiscovery::selectionTree(net);
        QCOMPARE(sel.children[1].children.size(), 1);
        QCOMPARE(DriveDiscovery::stationOfItemText(sel.children[1].text), 2);
        QCOMPARE(DriveDiscovery::stationOfItemText(sel.children[1].children[0].text), -1);
        QCOMPARE(DriveDiscovery::stationOfItemText(sel.text), -1);
        fx.ui.nodeAnswers = {5};
        QCOMPARE(d.selectNetworkNode(), 5);
        QCOMPARE(fx.ui.treeWindows, QList<bool>{true});

        // Closing the link clears NetworkScanned.
        watchLinkForNetwork(*fx.state.link, fx.state.network);
        fx.state.link->closeLink();
        QVERIFY(!fx.state.network.networkScanned);
    }

    void cancelKeepsFoundNodes()
    {
        DriveFixture fx;
        QVERIFY(fx.start({"--stations", "1,2,5"}));
        fx.state.settings.nodesToScan = 6;
        fx.ui.cancelScanAt = 3;
        NetworkScan scan = fx.state.networkScan(fx.ui);
        fx.ui.driveNetwork(scan);
        QVERIFY(fx.state.network.scanCancelled);
        // Address 3 was being scanned when Cancel was pressed; the scan stops before 4.
        QCOMPARE(fx.ui.scanAddresses, (QList<int>{1, 2, 3}));
        QCOMPARE(fx.state.network.presentCount(), 2);
        QCOMPARE(fx.state.network.tree.children.size(), 2);
    }

    // Replies that come after the time-out, at random addresses: the retry
    // takes a late reply only when it answers the very same request, so every
    // scan finds exactly the drives on the line with their own values.
    void scanWithLateRepliesFindsEveryDriveRight()
    {
        DriveFixture fx;
        ScanSoak soak;
        QVERIFY(soak.start(fx, {1, 2, 5}));
        QRandomGenerator random(7);
        for (int i = 0; i < 3; ++i)
            soak.scan(fx, 6, 0.5, random);
        qInfo("%d scans, %d late replies: %d phantom, %d missed, %d wrong", soak.scans, soak.late, soak.phantoms,
              soak.missed, soak.wrongValues);
        QVERIFY(soak.injected);
        QVERIFY(soak.late > 0);
        QCOMPARE(soak.phantoms, 0);
        QCOMPARE(soak.missed, 0);
        QCOMPARE(soak.wrongValues, 0);
    }

    // A drive that answers later than its retry: the next request goes to
    // another station without waiting for the line to fall silent, so the
    // late replies land in its window; they carry the other station's address
    // and are never taken for its reply.
    void lateReplyOfAnotherStationIsNeverTaken()
    {
        DriveFixture fx;
        ScanSoak soak;
        QVERIFY(soak.start(fx, {1, 2}));
        const int t = fx.state.comm.replyTimeoutMs();
        ModbusLink &link = *fx.state.link;
        for (int round = 0; round < 3; ++round) {
            QVERIFY(fx.sim.command(QStringLiteral("fault delay %1 1").arg(2 * t + t / 2)).startsWith("OK"));
            QVERIFY(!link.probeRegister(1, DriveRegister::FirmwareWord).success);
            const RegisterRead r = link.readRegisterQuiet(2, DriveRegister::FirmwareWord);
            QVERIFY(r.success);
            QCOMPARE(r.value, ScanSoak::firmwareOf(2));
        }
        QVERIFY(fx.ui.messages.isEmpty());
    }

    void scanOnClosedLinkStops()
    {
        DriveFixture fx;
        QVERIFY(fx.start({}));
        fx.state.link->closeLink();
        fx.state.driveDiscovery(fx.ui).scanNetwork();
        QVERIFY(fx.state.network.scanCancelled);
        QCOMPARE(fx.ui.scanAddresses, QList<int>{1});
        QCOMPARE(fx.ui.texts().last(), QStringLiteral("Click on scan network to restart scan."));
    }

    void selectionAcceptAndCancel()
    {
        DriveFixture fx;
        QVERIFY(fx.start({"--model", "N4007P5"}));
        DriveSelection sel = fx.state.driveSelection(fx.ui);
        sel.show();
        QVERIFY(sel.scan());
        QCOMPARE(fx.state.db.models()[sel.state().modelPos].kvaCode, quint32(0x60010));
        // A changed model asks; No leaves the window open.
        fx.ui.answers = {Ui::No};
        QVERIFY(!sel.accept());
        QCOMPARE(fx.ui.texts().last(), DriveSelection::ModelChangedQuestion);
        QCOMPARE(fx.state.db.selectedKvaCode(), quint32(0x30004));
        sel.cancel();
        QCOMPARE(fx.state.db.models()[sel.state().modelPos].kvaCode, quint32(0x30004));
        // Mode 1 leaves the lists alone; the scan data then become the selection.
        QVERIFY(sel.scanDriveProcedure(DriveSelection::ScanMode::RecordForTable));
        QCOMPARE(fx.state.db.models()[sel.state().modelPos].kvaCode, quint32(0x30004));
        sel.transferScanDataToTable();
        QCOMPARE(fx.state.db.selectedKvaCode(), quint32(0x60010));
        QCOMPARE(fx.state.db.size().shortName.isEmpty(), false);
    }

    void offlineScanAsks()
    {
        DriveFixture fx;
        QVERIFY(fx.start({}));
        fx.state.link->closeLink();
        DriveSelection sel = fx.state.driveSelection(fx.ui);
        sel.show();
        fx.ui.answers = {Ui::No};
        QVERIFY(!sel.scan());
        QCOMPARE(fx.ui.texts(), QStringList{DriveSelection::NotConnectedQuestion});
        QCOMPARE(fx.ui.setupOpened, 0);
        QCOMPARE(fx.state.driveDiscovery(fx.ui).askDriveConnected(), DiscoveryWindows::DriveConnectedAnswer::Yes);
        QCOMPARE(fx.ui.connectedTexts[1], DriveDiscovery::ConnectedNote);
    }
};

QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"
