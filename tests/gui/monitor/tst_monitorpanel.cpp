// The monitor panel's windows: the panel against kdsim with each meter type,
// the converted texts on the meters, the PI chart, demo mode, the meter
// selection and the signal scaling windows, and the main window's command.
// With KD_SHOTS set to a folder, the panel is saved there as PNGs.

#include "drivefixture.h"
#include "findcontrol.h"
#include "gui/monitor/meterselectiondialog.h"
#include "gui/monitor/monitorpanel.h"
#include "gui/monitor/signalscalingdialog.h"
#include "gui/widgets/angulargauge.h"
#include "gui/widgets/ledbar.h"
#include "gui/widgets/lineargauge.h"
#include "gui/widgets/sevensegmentdisplay.h"
#include "gui/widgets/slidingscale.h"
#include "gui/widgets/stripchart.h"
#include "monitor/monitorkeys.h"
#include "protocol/driveregisters.h"
#include "report/reportexporter.h"
#include "report/reportmodel.h"

#include "link/commsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QtTest>

namespace R = DriveRegister;

namespace {

// Members are destroyed in reverse order, so the panel goes before the scaling and store it was
// given, and the drive before its temporary folder.
struct PanelUnderTest {
    QTemporaryDir dir;
    DriveFixture drive;
    std::unique_ptr<QSettings> store;
    std::unique_ptr<SignalScaling> scaling;
    std::unique_ptr<MonitorPanel> panel;

    // before writes settings before the panel reads them; online starts the drive fixture, while
    // offline only builds the database, and either failure returns false.
    bool start(bool online = true, const std::function<void(QSettings &)> &before = {})
    {
        store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        if (before)
            before(*store);
        if (online) {
            if (!drive.start({}))
                return false;
        } else if (!drive.state.db.buildAll()) {
            return false;
        }
        scaling = std::make_unique<SignalScaling>(*store);
        ProgramState &s = drive.state;
        // The panel takes the fixture's program state, its UI, the store, the link and the
        // scheduler.
        MonitorContext c{s.db,   s.comm,       s.network,         s.project, drive.ui,
                         *store, s.link.get(), s.scheduler.get(), nullptr};
        panel = std::make_unique<MonitorPanel>(c, *scaling);
        panel->show();
        return QTest::qWaitForWindowExposed(panel.get());
    }
    // n counts from 0 while the combos are named MonSig1 to MonSig4; a name that is not listed
    // gives index -1, which clears the combo.
    void choose(int n, const QString &name)
    {
        QComboBox *box = findControl<QComboBox>(panel, QStringLiteral("MonSig%1").arg(n + 1));
        box->setCurrentIndex(box->findText(name));
    }
    bool runCycles(int cycles)
    {
        // The spy exists before Start is clicked, so no cycle is missed; the loop keeps running
        // after this returns.
        QSignalSpy spy(&panel->controller(), &MonitorController::cycleCompleted);
        findControl<QPushButton>(panel, "StartB")->click();
        QDeadlineTimer deadline(15000);
        // It waits in 200 ms steps for at most 15 seconds in all, and the result tells whether
        // enough cycles were counted.
        while (spy.count() < cycles && !deadline.hasExpired())
            spy.wait(200);
        return spy.count() >= cycles;
    }
    bool stop()
    {
        // A loop that is not running counts as stopped.
        if (!panel->controller().loopActive())
            return true;
        QSignalSpy finished(&panel->controller(), &MonitorController::loopFinished);
        findControl<QPushButton>(panel, "STOPB")->click();
        // True if the loop ended during the click itself or loopFinished arrives within 10
        // seconds.
        return !panel->controller().loopActive() || finished.wait(10000);
    }
};

void shoot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("KD_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // Pending paints run first so that the grab shows the panel's current state.
    QCoreApplication::processEvents();
    w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

class TestMonitorPanel : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;

private slots:
    // Gives every test a private settings folder for the fixture.
    void initTestCase() { DriveFixture::isolateSettings(m_settings.path()); }

    // A stored meter type shows only that meter; the texts follow the drive.
    void eachMeterTypeAgainstTheDrive_data()
    {
        QTest::addColumn<int>("type");
        // One data row per meter type, named by that type's text.
        for (int t = 0; t < MeterSelection::TypeCount; ++t)
            QTest::addRow("%s", qPrintable(MeterSettings::meterTypeText(t))) << t;
    }

    void eachMeterTypeAgainstTheDrive()
    {
        QFETCH(int, type);
        PanelUnderTest t;
        QVERIFY(t.start(true, [type](QSettings &s) {
            for (int n = 1; n <= 4; ++n) {
                // Each of the four channels gets the tested meter type, LED colour n-1, signal
                // colour n and time base 5; chart 1 then reads "Time Span: 10 sec", chart 1 is
                // drawn red and chart 2 blue, and digits 1 is green and digits 2 red.
                s.setValue(MonitorKeys::SettingsGroup + QStringLiteral("/MONITORMTR%1").arg(n), QString::number(type));
                s.setValue(MonitorKeys::SettingsGroup + QStringLiteral("/MONITORLEDC%1").arg(n),
                           QString::number(n - 1));
                s.setValue(MonitorKeys::SettingsGroup + QStringLiteral("/MONITORSIGC%1").arg(n), QString::number(n));
                s.setValue(MonitorKeys::SettingsGroup + QStringLiteral("/MONITORTB%1").arg(n), QStringLiteral("5"));
            }
        }));
        QCOMPARE(t.panel->objectName(), QStringLiteral("TMoni"));
        QCOMPARE(t.panel->windowTitle(), QStringLiteral("KD Series Drive Monitor Panel : ONLINE"));
        for (int n = 0; n < 4; ++n) {
            // Each channel's stack shows the page whose index is the stored meter type.
            QCOMPARE(findControl<QStackedWidget>(t.panel, QStringLiteral("meters%1").arg(n + 1))->currentIndex(), type);
            QVERIFY(findControl<QStackedWidget>(t.panel, QStringLiteral("meters%1").arg(n + 1))
                        ->currentWidget()
                        ->isVisible());
            QCOMPARE(findControl<QComboBox>(t.panel, QStringLiteral("Node%1").arg(n + 1))->currentText(),
                     QStringLiteral("No Network"));
        }
        QCOMPARE(findControl<StripChart>(t.panel, "stripChart1")->timeTitle(), QStringLiteral("Time Span: 10 sec"));
        QCOMPARE(findControl<StripChart>(t.panel, "stripChart1")->lineColour(0), QColor(0xff, 0, 0));
        QCOMPARE(findControl<StripChart>(t.panel, "stripChart2")->lineColour(0), QColor(0, 0, 0xff));
        QVERIFY(t.drive.sim.command(QStringLiteral("inputs 1 1")).startsWith(QLatin1String("OK"))); // run forward
        QVERIFY(t.drive.set(1, R::PiAssignment, 1));
        QVERIFY(t.drive.set(1, R::PiReference, 600));   // the PI loop settles at 60 %
        // 65516 is 65536 - 20, the 16-bit form of -20, which reads as -2.0 % in tenths.
        QVERIFY(t.drive.set(1, R::MotorTorque, 65516)); // -2.0 %
        t.choose(0, QStringLiteral("Output Frequency"));
        t.choose(1, QStringLiteral("Motor Current"));
        t.choose(2, QStringLiteral("Motor Voltage"));
        t.choose(3, QStringLiteral("Output Torque"));
        QVERIFY(t.runCycles(6));
        // The extra wait lets the ramp move the needles after the cycles are counted.
        QTest::qWait(2500); // the ramp moves the needles
        // The signal choice is locked while the loop runs and unlocked again after stop.
        QVERIFY(!findControl<QComboBox>(t.panel, "MonSig1")->isEnabled());
        QVERIFY(findControl<QLabel>(t.panel, "V1")->text().endsWith(QLatin1String(" Hz")));
        QCOMPARE(findControl<QLabel>(t.panel, "V4")->text(), QStringLiteral("-2.0 %"));
        QCOMPARE(findControl<QLabel>(t.panel, "V4A")->text(), QStringLiteral("-2.0 %"));
        // The torque gauge's scale starts at -200 and carries five colour bands.
        QCOMPARE(findControl<AngularGauge>(t.panel, "angularGauge4")->minimum(), -200.0);
        QCOMPARE(findControl<AngularGauge>(t.panel, "angularGauge4")->colourBands().size(), 5);
        // The frequency gauge's end is register 3104 of the drive, in tenths.
        QCOMPARE(findControl<AngularGauge>(t.panel, "angularGauge1")->maximum(), t.drive.get(1, 3104) / 10.0);
        QCOMPARE(findControl<SevenSegmentDisplay>(t.panel, "digits4")->text(), QStringLiteral("-2.0"));
        QCOMPARE(findControl<SevenSegmentDisplay>(t.panel, "digits1")->digitColour(), QColor(0, 0xff, 0));
        QCOMPARE(findControl<SevenSegmentDisplay>(t.panel, "digits2")->digitColour(), QColor(0xff, 0, 0));
        QVERIFY(findControl<StripChart>(t.panel, "stripChart1")->pointCount(0) >= 2);
        QVERIFY(findControl<QLabel>(t.panel, "PFBV")->text().endsWith(QLatin1String(" %")));
        QCOMPARE(findControl<QLabel>(t.panel, "piChartHint")->text(), QStringLiteral("PID Chart"));
        shoot(t.panel.get(), QStringLiteral("panel-meter%1").arg(type));
        // Only the first meter type also saves a shot of the PI page, then returns to the meter
        // page.
        if (type == 0) {
            findControl<QTabWidget>(t.panel, "pages")->setCurrentIndex(1);
            QTest::qWait(300);
            shoot(t.panel.get(), QStringLiteral("panel-pi"));
            findControl<QTabWidget>(t.panel, "pages")->setCurrentIndex(0);
        }
        QVERIFY(t.stop());
        QVERIFY(findControl<QComboBox>(t.panel, "MonSig1")->isEnabled());
        // After stop the gauges rest at 0 and the PI chart hint asks for a click again.
        QCOMPARE(findControl<AngularGauge>(t.panel, "angularGauge1")->value(), 0.0); // the gauges rest at 0
        QCOMPARE(findControl<QLabel>(t.panel, "piChartHint")->text(), QStringLiteral("Click here to activate cursor"));
        QVERIFY(t.drive.ui.messages.isEmpty());
    }

    // Another signal on a channel: the reading of the signal before is gone,
    // and the meters carry the new signal's unit.
    void anotherSignalClearsTheReading()
    {
        PanelUnderTest t;
        QVERIFY(t.start());
        t.choose(0, QStringLiteral("Motor Current"));
        QVERIFY(t.runCycles(2));
        QVERIFY(t.stop());
        QVERIFY(findControl<QLabel>(t.panel, "V1")->text().endsWith(QLatin1String(" A")));
        QVERIFY(findControl<AngularGauge>(t.panel, "angularGauge1")->readoutText().endsWith(QLatin1String(" A")));
        QVERIFY(findControl<StripChart>(t.panel, "stripChart1")->pointCount(0) > 0);
        // Changing the signal while stopped clears the labels and digits to "-", empties the chart
        // and gives the gauge the new unit at once.
        t.choose(0, QStringLiteral("AC Input Voltage"));
        QCOMPARE(findControl<QLabel>(t.panel, "V1")->text(), QStringLiteral("-"));
        QCOMPARE(findControl<QLabel>(t.panel, "V1A")->text(), QStringLiteral("-"));
        QCOMPARE(findControl<AngularGauge>(t.panel, "angularGauge1")->unit(), QStringLiteral("V"));
        QCOMPARE(findControl<AngularGauge>(t.panel, "angularGauge1")->label(), QStringLiteral("V"));
        QVERIFY(!findControl<AngularGauge>(t.panel, "angularGauge1")->readoutText().contains(QLatin1String(" A")));
        QCOMPARE(findControl<SevenSegmentDisplay>(t.panel, "digits1")->text(), QStringLiteral("-"));
        QCOMPARE(findControl<StripChart>(t.panel, "stripChart1")->pointCount(0), 0);
        // The next reading is the new signal's.
        QVERIFY(t.runCycles(2));
        QVERIFY(t.stop());
        QVERIFY(findControl<QLabel>(t.panel, "V1")->text().endsWith(QLatin1String(" V")));
        QVERIFY(t.drive.ui.messages.isEmpty());
    }

    // A reading beyond the scale: the needles stop at the scale's end, every
    // number on the meters is the drive's reading, marked as beyond the scale.
    void readingsBeyondTheScale()
    {
        PanelUnderTest t;
        QVERIFY(t.start(true, [](QSettings &s) {
            for (int n = 1; n <= 3; ++n)
                s.setValue(MonitorKeys::SettingsGroup + QStringLiteral("/MONITORMTR%1").arg(n), QString::number(n - 1));
        }));
        // The drive's values are in tenths: 45 is 4.5 A, 700 is 70.0 Hz, and 65536 - 2000 is
        // -200.0 %.
        QVERIFY(t.drive.set(1, R::MotorCurrent, 45));          // 4.5 A
        QVERIFY(t.drive.set(1, R::OutputFrequency, 700));      // 70.0 Hz
        QVERIFY(t.drive.set(1, R::MotorTorque, 65536 - 2000)); // -200.0 %
        t.choose(0, QStringLiteral("Motor Current"));
        t.choose(1, QStringLiteral("Output Frequency"));
        t.choose(2, QStringLiteral("Output Torque"));
        // Channel 1 gets a fixed scale of 3.00, so 4.5 A is above it; channel 3 gets 50.00, so its
        // gauge runs from -50 to 50 and -200 % lies below.
        QVERIFY(t.scaling->accept(SignalScaling::User::Monitor, 1, QStringLiteral("3.00"), true));
        QVERIFY(t.scaling->accept(SignalScaling::User::Monitor, 3, QStringLiteral("50.00"), true));
        QVERIFY(t.runCycles(2));
        // Readings above the scale are marked with an up triangle and those below with a down
        // triangle, after the reading.
        const QString above = QStringLiteral(" \u25B2"), below = QStringLiteral(" \u25BC");
        const struct {
            QString reading, mark;
            double end;
        } rows[] = {{QStringLiteral("4.5 A"), above, 3.0},
                    {QStringLiteral("70.0 Hz"), above, t.drive.get(1, 3104) / 10.0},
                    {QStringLiteral("-200.0 %"), below, -50.0}};
        // Makes sure the frequency row really is beyond its scale, since its end comes from the
        // drive.
        QVERIFY(rows[1].end < 70.0);
        for (int n = 0; n < 3; ++n) {
            QCOMPARE(findControl<QLabel>(t.panel, QStringLiteral("V%1").arg(n + 1))->text(), rows[n].reading);
            for (const QString &kind :
                 {QStringLiteral("angularGauge"), QStringLiteral("linearGauge"), QStringLiteral("slidingScale")}) {
                // Each channel holds all three meter kinds; each one's needle stops at the scale's
                // end and its readout shows the reading with the mark.
                const auto *meter = t.panel->findChild<MeterWidget *>(kind + QString::number(n + 1));
                QVERIFY2(meter, qPrintable(kind));
                QCOMPARE(meter->value(), rows[n].end);
                QCOMPARE(meter->readoutText(), rows[n].reading + rows[n].mark);
            }
        }
        // The panel is sized as on a 1024x768 screen before the shot.
        t.panel->resize(1016, 720); // as on a 1024x768 screen
        shoot(t.panel.get(), QStringLiteral("panel-beyond-scale"));
        QVERIFY(t.stop());
        QVERIFY(t.drive.ui.messages.isEmpty());
    }

    // The report is filled by name from what the panel shows.
    void reportOfTheRunningPanel()
    {
        PanelUnderTest t;
        QVERIFY(t.start());
        t.drive.state.project.setProjectName(QStringLiteral("Pump station 7"));
        t.drive.state.project.setUserName(QStringLiteral("A. Engineer"));
        QVERIFY(t.drive.set(1, R::PiAssignment, 1));
        // PiGain 150 shows as "1.50" and PiIntegral 25 as "2.5s."; MotorCurrent 123 shows as "12.3
        // A".
        QVERIFY(t.drive.set(1, R::PiGain, 150));
        QVERIFY(t.drive.set(1, R::PiIntegral, 25));
        QVERIFY(t.drive.set(1, R::PiReference, 600));
        QVERIFY(t.drive.sim.command(QStringLiteral("inputs 1 1")).startsWith(QLatin1String("OK")));
        QVERIFY(t.drive.set(1, R::MotorCurrent, 123));
        t.choose(0, QStringLiteral("Output Frequency"));
        t.choose(1, QStringLiteral("Motor Current"));
        QVERIFY(t.runCycles(4));
        QTest::qWait(1500);
        QVERIFY(t.stop());
        const ReportModel r = t.panel->report();
        QCOMPARE(r.documentTitle(), QStringLiteral("Monitor Report"));
        QCOMPARE(r.text(QStringLiteral("ProjectName")), QStringLiteral("Pump station 7"));
        QCOMPARE(r.text(QStringLiteral("UserName")), QStringLiteral("A. Engineer"));
        QCOMPARE(r.text(QStringLiteral("SIGNAL1")), QStringLiteral("Output Frequency"));
        // An unused channel is named "NOT USED" and its value is empty.
        QCOMPARE(r.text(QStringLiteral("SIGNAL3")), QStringLiteral("NOT USED"));
        QCOMPARE(r.text(QStringLiteral("VAL2")), QStringLiteral("12.3 A"));
        QCOMPARE(r.text(QStringLiteral("VAL1")), findControl<QLabel>(t.panel, "V1")->text());
        QCOMPARE(r.text(QStringLiteral("VAL3")), QString());
        QCOMPARE(r.text(QStringLiteral("NODE1")), QStringLiteral("<No Network>"));
        QCOMPARE(r.text(QStringLiteral("PIDVAL1")), QStringLiteral("1.50"));
        QCOMPARE(r.text(QStringLiteral("PIDVAL2")), QStringLiteral("2.5s."));
        QCOMPARE(r.text(QStringLiteral("PIDSIG1")), findControl<QLabel>(t.panel, "PFBV")->text());
        QCOMPARE(r.text(QStringLiteral("ONLINE_Label")), QStringLiteral("ONLINE"));
        QVERIFY(r.isVisible(QStringLiteral("CHART01")));
        QVERIFY(!r.object(QStringLiteral("CHART01"))->picture.isNull());
        QTemporaryDir out;
        QVERIFY(
            ReportExporter(r).exportTo(ReportFormat::Pdf, out.filePath(QStringLiteral("KD PROJECT Monitor.pdf"))).ok);
        // A PDF of more than 1000 bytes is a rough sign the page was drawn.
        QVERIFY(QFileInfo(out.filePath(QStringLiteral("KD PROJECT Monitor.pdf"))).size() > 1000);
        // The page as printed: its texts and the resolved page number.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // The test fails when pdftotext cannot be found.
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) reads the PDF back");
        QProcess p;
        // -layout keeps the printed layout, and "-" sends the text to standard output.
        p.start(pdftotext, {QStringLiteral("-layout"), out.filePath(QStringLiteral("KD PROJECT Monitor.pdf")),
                            QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // "1/1" is the resolved page number, not the raw field.
        for (const QString &expected :
             {QStringLiteral("Monitor Report"), QStringLiteral("Pump station 7"), QStringLiteral("12.3 A"),
              QStringLiteral("KD Series Orvex Software"), QStringLiteral("1/1")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
        const QString shots = qEnvironmentVariable("KD_SHOTS");
        // The JPEG export runs only when KD_SHOTS is set; its first file is saved as a PNG beside
        // the panel shots.
        if (!shots.isEmpty()) {
            const ReportExportResult jpg =
                ReportExporter(r).exportTo(ReportFormat::Jpeg, out.filePath(QStringLiteral("report.jpg")));
            QVERIFY(jpg.ok);
            QImage(jpg.files.value(0)).save(QDir(shots).filePath(QStringLiteral("report.png")));
        }
    }

    // On a scanned network the node lists offer the drives found, the link's drive chosen.
    void nodeListsOnANetwork()
    {
        PanelUnderTest t;
        QVERIFY(t.start());
        // The network state is changed while the panel is hidden, and the node lists are expected
        // to show it once the panel is shown again.
        t.panel->hide();
        ProgramState &s = t.drive.state;
        s.comm.networkType = CommSettings::DriveNetwork;
        s.network.node(1).present = true;
        s.network.node(5).present = true;
        s.network.networkScanned = true;
        s.link->setNodeAddress(5);
        t.panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.panel.get()));
        // Only nodes 1 and 5 are present, so each list has two entries, and channel 3 starts on
        // node 5, the link's address.
        QCOMPARE(findControl<QComboBox>(t.panel, "Node1")->count(), 2);
        QCOMPARE(findControl<QComboBox>(t.panel, "Node1")->itemText(0), QStringLiteral("Node 001"));
        QCOMPARE(findControl<QComboBox>(t.panel, "Node3")->currentText(), QStringLiteral("Node 005"));
        QCOMPARE(t.panel->controller().channelAddress(2), 5);
        QVERIFY(findControl<QComboBox>(t.panel, "Node3")->isEnabled());
        // Choosing "Node 001" sets channel 3's address to 1.
        findControl<QComboBox>(t.panel, "Node3")->setCurrentIndex(0);
        QCOMPARE(t.panel->controller().channelAddress(2), 1);
        QVERIFY(findControl<QAction>(t.panel, "scanNetworkAction")->isEnabled());
        shoot(t.panel.get(), QStringLiteral("panel-network"));
    }

    void fixedScaleMakesABipolarGauge()
    {
        PanelUnderTest t;
        QVERIFY(t.start());
        // A fixed scale of 50.00 makes the torque gauge run from -50 to 50, a span of 100, and
        // 10.0 % fills the LED bar to 10 / 50 = 20 percent.
        QVERIFY(t.scaling->accept(SignalScaling::User::Monitor, 1, QStringLiteral("50.00"), true));
        QVERIFY(t.drive.set(1, R::MotorTorque, 100)); // 10.0 %
        t.choose(0, QStringLiteral("Output Torque"));
        QVERIFY(t.runCycles(2));
        QVERIFY(t.stop());
        QCOMPARE(findControl<AngularGauge>(t.panel, "angularGauge1")->minimum(), -50.0);
        QCOMPARE(findControl<AngularGauge>(t.panel, "angularGauge1")->maximum(), 50.0);
        QCOMPARE(findControl<StripChart>(t.panel, "stripChart1")->valueRange().upper, 50.0);
        QCOMPARE(findControl<LedBar>(t.panel, "ledBar1")->percent(), 20.0);
        QCOMPARE(findControl<SlidingScale>(t.panel, "slidingScale1")->span(), 100.0);
    }

    void demoModeOffline()
    {
        PanelUnderTest t;
        // Offline, the panel only builds the database and its title says OFFLINE.
        QVERIFY(t.start(false));
        QCOMPARE(t.panel->windowTitle(), QStringLiteral("KD Series Drive Monitor Panel : OFFLINE"));
        findControl<QPushButton>(t.panel, "DemoMode")->click();
        QVERIFY(t.panel->controller().demo());
        // Within 900 ms the demo has chosen Output Frequency, locked the combo and drawn at least
        // five points on CHART01.
        QTest::qWait(900);
        QCOMPARE(findControl<QComboBox>(t.panel, "MonSig1")->currentText(), QStringLiteral("Output Frequency"));
        QVERIFY(!findControl<QComboBox>(t.panel, "MonSig1")->isEnabled());
        QVERIFY(findControl<QLabel>(t.panel, "V1")->text().endsWith(QLatin1String(" Hz")));
        QVERIFY(findControl<StripChart>(t.panel, "CHART01")->pointCount(0) >= 5);
        QCOMPARE(findControl<QLabel>(t.panel, "statusLabel")->text(), QStringLiteral("DEMO MODE"));
        shoot(t.panel.get(), QStringLiteral("panel-demo"));
        findControl<QPushButton>(t.panel, "STOPB")->click();
        QVERIFY(!t.panel->controller().demo());
        // Start offline: the demo has ended, the message says why nothing runs.
        findControl<QPushButton>(t.panel, "DemoMode")->click();
        findControl<QPushButton>(t.panel, "StartB")->click();
        QVERIFY(!t.panel->controller().demo());
        QCOMPARE(t.drive.ui.messages.last().id, MessageId::MonitorOffline);
    }

    void meterSelectionCancelKeepsTheType()
    {
        MeterSelectionDialog d;
        QCOMPARE(d.objectName(), QStringLiteral("TSETMONI"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Meter Selection"));
        // The fields are type, LED colour, chart colour and time span: LED colour 9 shows as index
        // 0, chart colour 7 as index 4, and span 40 as "24 hrs", which selection() later returns
        // as 26.
        d.setSelection({1, 9, 7, 40});
        QVERIFY(d.typeButton(1)->isChecked());
        QCOMPARE(d.ledColourBox()->currentIndex(), 0); // a stored 4 and above shows as lime
        QCOMPARE(d.chartColourBox()->currentIndex(), 4);
        QCOMPARE(d.timeSpanBox()->currentText(), QStringLiteral("24 hrs"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Clicking a meter sample checks its type; activating an LED colour switches to type 3,
        // and activating a chart colour switches to type 4.
        QTest::mouseClick(d.sample(0), Qt::LeftButton);
        QVERIFY(d.typeButton(0)->isChecked());
        d.ledColourBox()->setCurrentIndex(1);
        emit d.ledColourBox()->activated(1);
        QVERIFY(d.typeButton(3)->isChecked());
        d.chartColourBox()->setCurrentIndex(2);
        emit d.chartColourBox()->activated(2);
        QVERIFY(d.typeButton(4)->isChecked());
        QVERIFY(d.colourDot()->styleSheet().contains(QLatin1String("#0000ff")));
        shoot(&d, QStringLiteral("meter-selection"));
        QCOMPARE(d.selection(), (MeterSelection{4, 1, 2, 26}));
        // Cancel through the static runner keeps the channel as it was.
        QTimer::singleShot(50, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("TSETMONI") && w->isVisible() && w->property("channel").isValid())
                    static_cast<QDialog *>(w)->reject();
        });
        bool accepted = true;
        // A rejected choose returns the selection it was given and sets accepted to false.
        const MeterSelection kept = MeterSelectionDialog::choose(nullptr, 2, {2, 0, 0, 3}, &accepted);
        QVERIFY(!accepted);
        QCOMPARE(kept, (MeterSelection{2, 0, 0, 3}));
    }

    void scalingWindow()
    {
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        SignalScaling scaling(store);
        SignalScalingDialog d(scaling, SignalScaling::User::Monitor, 2);
        QCOMPARE(d.objectName(), QStringLiteral("TSCALE"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Monitor Signal 2 Scaling"));
        QCOMPARE(d.maximumField()->text(), QStringLiteral("100.00"));
        QCOMPARE(d.maximumField()->maxLength(), 8);
        QCOMPARE(d.activateBox()->text(), QStringLiteral("Activate scaling"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.maximumField()->setFocus();
        d.maximumField()->selectAll();
        // Only digits and the point are taken, so "5x0a00" becomes "5000".
        QTest::keyClicks(d.maximumField(), QStringLiteral("5x0a00"));
        QCOMPARE(d.maximumField()->text(), QStringLiteral("5000")); // only digits and the point
        // On editingFinished the maximum is clamped to 1..2000 with two decimals: 5000 becomes
        // "2000.00" and 0 becomes "1.00".
        emit d.maximumField()->editingFinished();
        QCOMPARE(d.maximumField()->text(), QStringLiteral("2000.00"));
        d.maximumField()->setText(QStringLiteral("0"));
        emit d.maximumField()->editingFinished();
        QCOMPARE(d.maximumField()->text(), QStringLiteral("1.00"));
        d.maximumField()->setText(QStringLiteral("50"));
        d.activateBox()->setChecked(true);
        shoot(&d, QStringLiteral("signal-scaling"));
        // Accept stores the maximum as "50.00" under MSCALE2 and switches scaling on; a
        // SignalScaling built again from the store reads the maximum but starts with scaling off.
        d.accept();
        QCOMPARE(scaling.maximum(SignalScaling::User::Monitor, 2), 50.0);
        QVERIFY(scaling.isOn(SignalScaling::User::Monitor, 2));
        QCOMPARE(store.value(MonitorKeys::ScaleGroup + QStringLiteral("/MSCALE2")).toString(), QStringLiteral("50.00"));
        SignalScaling restarted(store);
        QCOMPARE(restarted.maximum(SignalScaling::User::Monitor, 2), 50.0);
        QVERIFY(!restarted.isOn(SignalScaling::User::Monitor, 2));
        // The trend recorder's channels open the same window.
        SignalScalingDialog trend(scaling, SignalScaling::User::Trend, 5);
        QCOMPARE(trend.windowTitle(), QStringLiteral("Oscilloscope Signal 5 Scaling"));
        QVERIFY(!trend.findChildren<QLabel *>().isEmpty());
        bool equals = false;
        for (QLabel *l : trend.findChildren<QLabel *>())
            equals = equals || l->text() == QLatin1String("Equals 100%");
        QVERIFY(equals);
    }

    void closingStoresThePiSpanAndGivesTheLineBack()
    {
        PanelUnderTest t;
        QVERIFY(t.start());
        t.choose(0, QStringLiteral("Motor Current"));
        QVERIFY(t.runCycles(1));
        QVERIFY(t.drive.state.scheduler->windowPolling());
        // Closing the panel stores this PI time span under MONITORTB5, stops the loop and ends the
        // scheduler's window polling.
        t.panel->controller().setPiTimeSpan(7);
        t.panel->reject();
        QVERIFY(!t.panel->controller().loopActive());
        QVERIFY(!t.drive.state.scheduler->windowPolling());
        QCOMPARE(t.store->value(MonitorKeys::SettingsGroup + QStringLiteral("/MONITORTB5")).toString(),
                 QStringLiteral("7"));
    }
};

QTEST_MAIN(TestMonitorPanel)
#include "tst_monitorpanel.moc"
