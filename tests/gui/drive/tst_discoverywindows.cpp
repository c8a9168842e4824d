// The drive selection, network, scan results and data transfer windows
// through their real widgets (offscreen), against the virtual drive.
#include "drive/parametertransfer.h"
#include "drive/transferprogress.h"
#include "drivefixture.h"
#include "findcontrol.h"
#include "gui/drive/driveconnecteddialog.h"
#include "gui/drive/drivenetworkdialog.h"
#include "gui/drive/driveselectiondialog.h"
#include "gui/drive/networktreedialog.h"
#include "gui/drive/scanresultsdialog.h"
#include "gui/drive/transferprogressdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Saves a PNG of w under KD_SNAPSHOT_DIR with the given name, and does nothing when the variable
// is unset.
void snapshot(QWidget &w, const QString &name)
{
    // Pictures for a person to look at; the test does not depend on them.
    const QString dir = qEnvironmentVariable("KD_SNAPSHOT_DIR");
    if (!dir.isEmpty())
        w.grab().save(dir + "/" + name + ".png");
}

} // namespace

class TestDiscoveryWindows : public QObject {
    Q_OBJECT
private:
    // This folder is handed to DriveFixture::isolateSettings once before all tests, so it must
    // live until the last test ends.
    QTemporaryDir m_settingsDir;

private slots:
    void initTestCase() { DriveFixture::isolateSettings(m_settingsDir.path()); }

    void selectionScanAndAccept()
    {
        DriveFixture fx;
        // The virtual drive is started with a model option. The list first shows the model
        // selected in the database, then the scan changes it to the one the drive reports.
        QVERIFY(fx.start({"--model", "N4007P5"}));
        DriveSelection sel = fx.state.driveSelection(fx.ui);
        DriveSelectionDialog window(sel);
        QCOMPARE(window.windowTitle(), QStringLiteral("Selection"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(findControl<QComboBox>(window, "modelList")->currentText(), fx.state.db.findModel(0x30004)->name);
        QVERIFY(!findControl<QComboBox>(window, "firmwareList")->isEnabled()); // "Standard software" is on
        QTest::mouseClick(findControl<QPushButton>(window, "scanButton"), Qt::LeftButton);
        QCOMPARE(findControl<QComboBox>(window, "modelList")->currentText(), fx.state.db.findModel(0x60010)->name);
        QVERIFY(findControl<QPushButton>(window, "acceptButton")->isEnabled());
        snapshot(window, "selection");
        // Accepting a different model asks the model-changed question, so Yes is queued before the
        // click.
        fx.ui.answers = {Ui::Yes};
        QTest::mouseClick(findControl<QPushButton>(window, "acceptButton"), Qt::LeftButton);
        QCOMPARE(fx.ui.texts(), QStringList{DriveSelection::ModelChangedQuestion});
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(!window.isVisible());
        // After Yes, the database's selected code is the one found by the scan.
        QCOMPARE(fx.state.db.selectedKvaCode(), quint32(0x60010));
    }

    void selectionCancelRestores()
    {
        DriveFixture fx;
        QVERIFY(fx.start({}));
        DriveSelection sel = fx.state.driveSelection(fx.ui);
        DriveSelectionDialog window(sel);
        window.show();
        // Cancel is expected to return the list to the remembered position, keep the database's
        // selected code and raise no message.
        findControl<QComboBox>(window, "modelList")->setCurrentIndex(5);
        QTest::mouseClick(findControl<QPushButton>(window, "cancelButton"), Qt::LeftButton);
        QCOMPARE(findControl<QComboBox>(window, "modelList")->currentIndex(), sel.state().rememberedModelPos);
        QCOMPARE(fx.state.db.selectedKvaCode(), quint32(0x30004));
        QVERIFY(fx.ui.messages.isEmpty());
    }

    void transferWindowAbort()
    {
        DriveFixture fx;
        QVERIFY(fx.start({}));
        // Scripted messages, the real "Data Transfer" window on the transfers' progress.
        ScriptedAppUi &ui = fx.ui;
        TransferProgress &progress = fx.state.transfer.progress;
        TransferProgressDialog window(progress, ui);
        // The window follows the progress object's shown signal, so the transfer itself opens it.
        connect(&progress, &TransferProgress::shown, &window, &TransferProgressDialog::showTransfer);
        int before = fx.requests();
        // barHook runs at each bar position during the transfer. At position 3 it checks the open
        // window and clicks Abort from inside the running write.
        ui.barHook = [&](int position) {
            if (position == 3) {
                QCOMPARE(window.windowTitle(), QStringLiteral("Data Transfer"));
                QVERIFY(window.isVisible());
                QCOMPARE(findControl<QLabel>(window, "infoLabel")->text(),
                         QStringLiteral("Transferring Data to the KD Series Drive"));
                QVERIFY(!findControl<QLabel>(window, "nameLabel")->text().isEmpty());
                snapshot(window, "datatransfer");
                QTest::mouseClick(findControl<QPushButton>(window, "abortButton"), Qt::LeftButton);
            }
        };
        QVERIFY(!fx.state.parameterTransfer(ui).writeAll(WriteAllKind::All));
        // The write is expected to stop after 1 + 3 requests, with no stores, and to hide the
        // window.
        QCOMPARE(fx.requests() - before, 1 + 3);
        QCOMPARE(fx.stores(), 0);
        QVERIFY(!window.isVisible());

        // Closing the window aborts too, with its notice.
        ui.barHook = [&](int position) {
            // Closing at position 2 ends the read after two requests, and is expected to give one
            // beep besides the notice.
            if (position == 2)
                window.close();
        };
        before = fx.requests();
        QVERIFY(!fx.state.parameterTransfer(ui).readAll(ControlMode::VF));
        QCOMPARE(fx.requests() - before, 2);
        QCOMPARE(ui.texts().last(), QStringLiteral("Data Transfer Aborted"));
        QCOMPARE(ui.beeps, 1);
        // The focus rule: Yes to "Abort Data Transfer?" aborts and hides.
        fx.state.transfer.abort = false;
        progress.show();
        QVERIFY(window.isVisible());
        ui.answers = {Ui::Yes};
        // focusLost is called directly. With Yes queued, it asks a Confirmation question, sets the
        // abort flag and hides the window.
        window.focusLost();
        QCOMPARE(ui.messages.last().text, QStringLiteral("Abort Data Transfer?"));
        QCOMPARE(ui.messages.last().kind, Ui::Confirmation);
        QVERIFY(fx.state.transfer.abort);
        QVERIFY(!window.isVisible());
        progress.hide();
        // Outside a transfer "&Abort" stops nothing.
        fx.state.transfer.abort = false;
        // Called directly, since the window is hidden and cannot be clicked.
        window.onAbortClicked();
        QVERIFY(!fx.state.transfer.abort);
    }

    void barRounding()
    {
        ScriptedUi ui;
        bool abort = false;
        // A progress object on a local abort flag, with no drive, tests the bar's arithmetic on
        // its own.
        TransferProgress progress(abort);
        TransferProgressDialog w(progress, ui);
        w.setBar(1, "x", "y"); // no maximum yet: nothing happens
        QCOMPARE(findControl<QProgressBar>(w, "progressBar")->value(), 0);
        QVERIFY(findControl<QLabel>(w, "nameLabel")->text().isEmpty());
        // With a maximum of 3, position 2 is two thirds of the bar, 66.7%. The test expects 67, so
        // the value is rounded rather than cut to 66.
        w.setStatusMinMax(3);
        w.setBar(2, "5.0 s", "Acceleration");
        QCOMPARE(findControl<QProgressBar>(w, "progressBar")->value(), 67);
        QCOMPARE(findControl<QLineEdit>(w, "valueField")->text(), QStringLiteral("5.0 s"));
    }

    void networkScanAndTree()
    {
        DriveFixture fx;
        // Two stations are on the virtual bus and the scan limit is 3, which the window shows as
        // its limit.
        QVERIFY(fx.start({"--stations", "2"}));
        fx.state.settings.nodesToScan = 3;
        NetworkScan scan = fx.state.networkScan(fx.ui);
        DriveNetworkDialog window(scan);
        QCOMPARE(window.windowTitle(), QStringLiteral("Drive Network"));
        QCOMPARE(findControl<QLabel>(window, "limitLabel")->text(), QStringLiteral("3"));
        // The picture is taken 1.1 s after exec starts, just after the scan has begun.
        QTimer::singleShot(1100, &window, [&] { snapshot(window, "drivenetwork"); });
        window.exec(); // the scan starts a second after showing and closes the window
        QVERIFY(scan.done());
        QCOMPARE(findControl<QProgressBar>(window, "progressBar")->value(), 0);
        // After the scan, the address display reads 3, the scan limit, the bar is back at 0, and
        // one drive is listed, first and with address 002.
        QCOMPARE(int(findControl<QLCDNumber>(window, "addressDisplay")->value()), 3);
        QCOMPARE(fx.state.network.presentCount(), 1);
        QVERIFY(fx.state.network.tree.children[0].text.startsWith("002 KD Series Drive"));

        // With true the tree gets a Select button, while the view built below with false keeps it
        // hidden.
        NetworkTreeDialog tree(fx.state.network, true, fx.ui);
        QCOMPARE(tree.windowTitle(), QStringLiteral("Select Network Node"));
        tree.show();
        QTest::mouseClick(findControl<QPushButton>(tree, "selectButton"), Qt::LeftButton);
        QCOMPARE(fx.ui.texts().last(), QStringLiteral("Please select Network node first!"));
        QTreeWidget *nodes = findControl<QTreeWidget>(tree, "tree");
        QTreeWidgetItem *drive = nodes->topLevelItem(0)->child(0);
        nodes->expandAll();
        snapshot(tree, "networktree");
        // The signal is emitted directly. Pressing the drive's child selects no node (-1), and
        // pressing the drive item selects its address, 2.
        emit nodes->itemPressed(drive->child(0), 0); // the firmware child
        QCOMPARE(tree.selectedNode(), -1);
        emit nodes->itemPressed(drive, 0);
        QCOMPARE(tree.selectedNode(), 2);
        QTest::mouseClick(findControl<QPushButton>(tree, "selectButton"), Qt::LeftButton);
        QVERIFY(!tree.isVisible());

        NetworkTreeDialog view(fx.state.network, false, fx.ui);
        QCOMPARE(view.windowTitle(), QStringLiteral("Network Tree"));
        QVERIFY(findControl<QPushButton>(view, "selectButton")->isHidden());
    }

    void smallWindows()
    {
        ScanResultsDialog results;
        // After the hide box is ticked, hideDialog reports it as ticked.
        results.setResults("1.2IE03", "KD410 400..480V (3PH) / 7.5 kW (10 HP)", false);
        QCOMPARE(results.windowTitle(), QStringLiteral("Scan Results"));
        findControl<QCheckBox>(results, "hideBox")->setChecked(true);
        QVERIFY(results.hideDialog());
        snapshot(results, "scanresults");

        DriveConnectedDialog connected(DriveDiscovery::ConnectedText, DriveDiscovery::ConnectedNote);
        connected.show();
        snapshot(connected, "connected");
        QPushButton *no = nullptr;
        // The No button is found among all push buttons by its caption.
        for (QPushButton *b : connected.findChildren<QPushButton *>())
            if (b->text() == QLatin1String("&No"))
                no = b;
        QVERIFY(no);
        QTest::mouseClick(no, Qt::LeftButton);
        // Clicking No is expected to end the window with result code 1.
        QCOMPARE(connected.result(), 1);
    }
};

QTEST_MAIN(TestDiscoveryWindows)
#include "tst_discoverywindows.moc"
