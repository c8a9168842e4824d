// The trend recorder's windows: the recorder against kdsim with its live
// chart, the time span, the trigger and sample-rate windows, closing with the
// stored time base, and the main window's command that opens it.
// With KD_SHOTS set to a folder, a live recording is also saved there as PNGs.

#include "drivefixture.h"
#include "findcontrol.h"
#include "gui/shell/mainwindow.h"
#include "gui/shell/splashscreen.h"
#include "gui/trend/sampleratedialog.h"
#include "gui/trend/signalcolorsdialog.h"
#include "gui/trend/trendrecorderwindow.h"
#include "gui/trend/trendwindows.h"
#include "gui/trend/triggerwindow.h"
#include "link/commsettings.h"
#include "params/drivemodel.h"
#include "protocol/driveregisters.h"
#include "report/reportrenderer.h"
#include "screenfit.h"
#include "trend/trendfile.h"
#include "trend/trendkeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <qcustomplot.h>

namespace {

// A recorder window set up on its own temporary folder, drive fixture and settings file. Members
// are destroyed in reverse order: window first, then store, drive and folder. The window holds a
// reference to the store and a context built from the drive's state, so all of these must still
// exist while it goes away.
struct RecorderUnderTest {
    // Holds KD.ini, any recording written by writeRecording, and is also handed to the window's
    // context as its folder.
    QTemporaryDir dir;
    DriveFixture drive;
    // Created in start() rather than here, so a test can write values into KD.ini before the
    // window reads them, as settingsStoredAndRestored does.
    std::unique_ptr<QSettings> store;
    // Created in start(); until then it is empty, and every test dereferences it only after
    // start() succeeded.
    std::unique_ptr<TrendRecorderWindow> window;

    // Online starts the fixture's drive, which must succeed; offline only builds the parameter
    // database. Returns whether the window was exposed, so each test wraps the call in QVERIFY.
    bool start(bool online = true)
    {
        // Opened on each start; the window gets a reference to this object, so it must not be
        // replaced while that window lives.
        store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        // Offline leaves the drive link unstarted; the window below is then switched to playback
        // only.
        if (online) {
            if (!drive.start({}))
                return false;
        } else if (!drive.state.db.buildAll()) {
            return false;
        }
        ProgramState &s = drive.state;
        // The context holds references to the drive state's database, communication, network and
        // project, plus the fixture's scripted UI; the temporary folder's path goes in the last
        // slot.
        TrendContext c{s.db,    s.comm,    s.network, s.project, drive.ui, s.link.get(), s.scheduler.get(),
                       nullptr, dir.path()};
        window = std::make_unique<TrendRecorderWindow>(c, *store);
        // With playback only, offlineIsPlaybackOnly shows the signal boxes and Recording1 disabled
        // while PlayBack1 stays enabled.
        window->setPlaybackOnly(!online);
        window->show();
        // The window's controls are only checked after it is exposed, so a failed wait ends the
        // test early.
        return QTest::qWaitForWindowExposed(window.get());
    }
    // n counts from 0 while the controls are named Signal1 to Signal6, hence the n + 1.
    void choose(int n, const QString &name)
    {
        QComboBox *box = findControl<QComboBox>(*window, QStringLiteral("Signal%1").arg(n + 1));
        // An unknown name gives findText -1, which leaves the box with no current entry rather
        // than failing here.
        box->setCurrentIndex(box->findText(name));
    }
};

// Only saves when KD_SHOTS names a folder; name must carry its own file extension.
void shoot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("KD_SHOTS");
    if (!folder.isEmpty())
        w->grab().save(QDir(folder).filePath(name));
}

// A recording of 30 s, a line every 50 ms: output frequency ramping 0..50 Hz
// and back on 0..60 Hz, motor current following it on 0..20 A, and output
// torque swinging on the symmetric -200..200 %.
constexpr int RecordingLines = 600;

double frequencyAt(int i)
{
    return i < 300 ? i / 6.0 : (600 - i) / 6.0;
}
double currentAt(int i)
{
    return 2 + frequencyAt(i) / 5;
}
double torqueAt(int i)
{
    return std::round(1000 * 60 * std::sin(i / 40.0)) / 1000;
}

// Lines from holeFrom up to holeTo (excluded) are left out, as cycles that failed.
QString writeRecording(const QString &folder, const ParameterDatabase &db, const SignalList &list, int holeFrom = -1,
                       int holeTo = -1)
{
    // Catalogue code and firmware come from the database's current selection.
    TrendFileHeader h;
    h.catalogueCode = catalogueCode(db.selectedKvaCode());
    h.firmwareNumber = db.selectedFirmware();
    // The first three channels hold the list positions of these three signals; the remaining three
    // are 0. indexOf yields -1 for a name not in the list.
    h.signalIndexes = {int(list.names().indexOf(QStringLiteral("Output Frequency"))),
                       int(list.names().indexOf(QStringLiteral("Motor Current"))),
                       int(list.names().indexOf(QStringLiteral("Output Torque"))),
                       0,
                       0,
                       0};
    // Every call writes to the same file name in the folder it is given.
    const QString path = QDir(folder).filePath(QStringLiteral("ramp.KDO"));
    TrendFileWriter w;
    // Any step that fails makes the function return an empty path. recordingPlottedWithCursor
    // checks for that; the other tests pass the path straight to openRecording.
    if (!w.writeHeader(path, h, QStringLiteral("12/13/26")))
        return {};
    // Full and zero per channel set the range each value is scaled against. The torque is
    // symmetric, from -200 to 200, so its percent is taken over a span of 200.
    TrendFileScaling s;
    s.selected.fill(true);
    s.full = {60, 20, 200, 0, 0, 0};
    s.zero = {0, 0, -200, 0, 0, 0};
    s.units = {QStringLiteral("Hz"), QStringLiteral("A"), QStringLiteral("%"), {}, {}, {}};
    for (int i = 0; i < RecordingLines; ++i) {
        // With the defaults -1 and -1, no i is below -1, so nothing is skipped. A hole from 200 to
        // 260 drops 60 lines and leaves 540.
        if (i >= holeFrom && i < holeTo)
            continue;
        const QTime t = QTime(10, 0).addMSecs(50 * i);
        // Any result other than Written aborts the whole recording with an empty path.
        if (w.writeLine({frequencyAt(i), currentAt(i), torqueAt(i), 0, 0, 0}, t, s) !=
            TrendFileWriter::LineResult::Written)
            return {};
    }
    // The path counts only if the writer also closes cleanly.
    return w.close() ? path : QString();
}

// For images that are not widgets, such as a rendered report page; it uses the same KD_SHOTS
// folder as shoot().
void saveShot(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("KD_SHOTS");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(name));
}

} // namespace

// Each test builds its own RecorderUnderTest, so no recorder window or KD.ini carries over from
// one test to the next.
class TestTrendRecorderWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;

private slots:
    // Runs once before any test, pointing settings that are not kept in KD.ini into m_settings.
    void initTestCase() { DriveFixture::isolateSettings(m_settings.path()); }

    // Online: the drive is set to run, six signals are chosen, and a recording is taken, stopped
    // and closed.
    void liveRecordingOnTheChart()
    {
        RecorderUnderTest t;
        QVERIFY(t.start());
        TrendRecorderWindow &w = *t.window;
        QCOMPARE(w.objectName(), QStringLiteral("TTrender"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Trendrecorder"));
        // Signal boxes list one entry per signal-list entry, the first being "NOT USED".
        QCOMPARE(findControl<QComboBox>(w, QStringLiteral("Signal%1").arg((0) + 1))->itemText(0),
                 QStringLiteral("NOT USED"));
        QCOMPARE(findControl<QComboBox>(w, QStringLiteral("Signal%1").arg((0) + 1))->count(),
                 w.recorder().signalList().size());
        // Channel 1's tick box starts unticked; choosing a signal ticks it, as checked further
        // down.
        QVERIFY(!findControl<QCheckBox>(w, QStringLiteral("S%1CC").arg((0) + 1))->isChecked());
        // QTRY because the status text may only be set once the window's own timers have run.
        QTRY_COMPARE(w.statusText(),
                     QStringLiteral(" STATUS: OFF (Click start button to activate trend-recorder real-time)"));

        // The drive runs up a ramp while the recorder watches.
        QVERIFY(t.drive.set(1, DriveRegister::AnalogInput1, 8192));
        // The fixture's simulated drive has to answer OK to the inputs command before the ramp is
        // expected to run.
        QVERIFY(t.drive.sim.command(QStringLiteral("inputs 1 1")).startsWith(QLatin1String("OK")));
        t.choose(0, QStringLiteral("Output Frequency"));
        t.choose(1, QStringLiteral("Motor Current"));
        t.choose(2, QStringLiteral("Output Torque"));
        t.choose(3, QStringLiteral("Frequency reference"));
        t.choose(4, QStringLiteral("Motor Thermal Status"));
        t.choose(5, QStringLiteral("Relay R2"));
        QVERIFY(findControl<QCheckBox>(w, QStringLiteral("S%1CC").arg((0) + 1))->isChecked());
        // The window span works out as time base × knob / 100, as the tests show: 10 s × 100/100 =
        // 10 s here, 10 s × 10/100 = 1 s and 10 s × 30/100 = 3 s elsewhere.
        findControl<QComboBox>(w, "TimeBase")->setCurrentIndex(0); // "10 s"
        findControl<QSlider>(w, "PKNOB")->setValue(100);
        QCOMPARE(findControl<QLabel>(w, "Timebase_label")->text(), QStringLiteral("10.00 s"));
        // Recording1 switches recording to file on and then disables itself.
        findControl<QPushButton>(w, "Recording1")->click();
        QVERIFY(w.recorder().recording());
        QVERIFY(!findControl<QPushButton>(w, "Recording1")->isEnabled());
        // Once the loop runs, Start and the signal boxes are locked, so the channel setup cannot
        // change mid-run.
        findControl<QPushButton>(w, "START1")->click();
        QVERIFY(w.recorder().loopActive());
        QVERIFY(!findControl<QPushButton>(w, "START1")->isEnabled());
        QVERIFY(!findControl<QComboBox>(w, QStringLiteral("Signal%1").arg((0) + 1))->isEnabled());
        QTRY_COMPARE(w.statusText(), QStringLiteral(" STATUS: ACTIVE"));
        // Up to 10 s is allowed for 20 points on channel 1's graph, since samples arrive from the
        // drive link.
        QTRY_VERIFY_WITH_TIMEOUT(findControl<QCustomPlot>(w, "OSC1")->graph(0)->dataCount() >= 20, 10000);
        // Waits for further samples so that the channel labels below carry live readings.
        QTest::qWait(3000);
        QTRY_VERIFY(
            findControl<QLabel>(w, QStringLiteral("S%1C").arg((0) + 1))->text().startsWith(QLatin1String("1: ")));
        QVERIFY(findControl<QLabel>(w, QStringLiteral("S%1C").arg((0) + 1))->text().endsWith(QLatin1String(" Hz")));
        // The relay channel's label reads as a state word rather than a number.
        QTRY_VERIFY(
            findControl<QLabel>(w, QStringLiteral("S%1C").arg((5) + 1))->text().startsWith(QLatin1String("6: Closed")));
        // The chart's window is the time span wide and follows the newest point.
        QVERIFY(qAbs(findControl<QCustomPlot>(w, "OSC1")->xAxis->range().size() - 10.0 * 0.000011574 * 86400) < 1e-3);
        // The right edge may lag the newest sample's time by at most 0.5.
        QVERIFY(findControl<QCustomPlot>(w, "OSC1")->xAxis->range().upper >= w.recorder().points().last().time - 0.5);
        shoot(&w, QStringLiteral("trend-live-ramp.png"));

        // Stop ends both the loop and recording to file; samplesWritten then shows that something
        // reached the file.
        findControl<QPushButton>(w, "STOP1")->click();
        QTRY_VERIFY(!w.recorder().loopActive());
        QVERIFY(findControl<QPushButton>(w, "START1")->isEnabled());
        QVERIFY(!w.recorder().recording()); // Stop switched recording off
        QVERIFY(w.recorder().samplesWritten() > 0);
        // Hiding a channel keeps its data.
        findControl<QCheckBox>(w, QStringLiteral("S%1CC").arg((2) + 1))->click();
        QVERIFY(!findControl<QCustomPlot>(w, "OSC1")->graph(2)->visible());
        QVERIFY(findControl<QCustomPlot>(w, "OSC1")->graph(2)->dataCount() > 0);
        QTest::qWait(200);
        shoot(&w, QStringLiteral("trend-stopped.png"));

        // Closing: the recording is offered for saving, the time base stored.
        t.drive.ui.answers = {Ui::No};
        // On close the window asks about keeping the recording; the queued No answers that.
        w.close();
        // The time base is stored as the combo index, "0" for "10 s", and the knob as its slider
        // value.
        QCOMPARE(t.store->value(QStringLiteral("OSC/SETTINGS/OSC/TIMEBASE")).toString(), QStringLiteral("0"));
        QCOMPARE(t.store->value(QStringLiteral("OSC/SETTINGS/OSC/TIMEBASE_KNB")).toString(), QStringLiteral("100"));
    }

    // Both windows run modally from editTrigger and editCustomRate, so each is driven by a
    // zero-delay timer queued beforehand, which fires inside the dialog's own loop.
    void triggerAndSampleRateWindows()
    {
        RecorderUnderTest t;
        QVERIFY(t.start());
        TrendRecorderWindow &w = *t.window;
        // The trigger window exists as a child of the recorder window before editTrigger opens it,
        // so it can be found and used as the timer's context.
        TriggerWindow *trg = findControl<TriggerWindow>(w, "TTRG");
        QCOMPARE(trg->objectName(), QStringLiteral("TTRG"));
        QCOMPARE(trg->windowTitle(), QStringLiteral("Triggering"));
        // The context object trg drops the timer if the window is destroyed before the loop runs
        // it.
        QTimer::singleShot(0, trg, [trg] {
            findControl<QComboBox>(*trg, "Triggerchannel")->setCurrentIndex(2);
            findControl<QComboBox>(*trg, "Edge")->setCurrentIndex(1);
            findControl<QLineEdit>(*trg, "TRIGGERLEV")->setFocus();
            findControl<QLineEdit>(*trg, "TRIGGERLEV")->clear();
            // The field takes only number characters: typing "1x2.5" leaves "12.5".
            QTest::keyClicks(findControl<QLineEdit>(*trg, "TRIGGERLEV"), QStringLiteral("1x2.5"));
            QCOMPARE(findControl<QLineEdit>(*trg, "TRIGGERLEV")->text(),
                     QStringLiteral("12.5")); // the letter was swallowed
            // Return reformats the level to two decimals.
            QTest::keyClick(findControl<QLineEdit>(*trg, "TRIGGERLEV"), Qt::Key_Return);
            QCOMPARE(findControl<QLineEdit>(*trg, "TRIGGERLEV")->text(), QStringLiteral("12.50"));
            findControl<QCheckBox>(*trg, "Singleshot")->setChecked(true);
            // Accepting copies the window's values into recorder().trigger: channel index 2, Edge
            // index 1 as fallEdge, level 12.5 and single shot.
            trg->accept();
        });
        w.editTrigger();
        QCOMPARE(w.recorder().trigger.channel, 2);
        QVERIFY(w.recorder().trigger.fallEdge);
        QCOMPARE(w.recorder().trigger.level, 12.5);
        QVERIFY(w.recorder().trigger.singleShot);

        SampleRateDialog *smp = findControl<SampleRateDialog>(w, "TSMP");
        QCOMPARE(smp->objectName(), QStringLiteral("TSMP"));
        QCOMPARE(smp->windowTitle(), QStringLiteral("Sample Rate"));
        // The dialog starts from the recorder's custom rate of 10.
        QCOMPARE(findControl<QLineEdit>(smp, "SAMPLER")->text(), QStringLiteral("10"));
        // Cancel after typing 25 and leaving the field: the value before the dialog.
        QTimer::singleShot(0, smp, [smp] {
            QLineEdit *rate = findControl<QLineEdit>(smp, "SAMPLER");
            rate->setFocus();
            rate->selectAll();
            QTest::keyClicks(rate, QStringLiteral("2a5"));
            QCOMPARE(rate->text(), QStringLiteral("25"));
            emit rate->editingFinished();
            QCOMPARE(smp->value(), quint16(25));
            smp->findChild<QPushButton *>(QStringLiteral("CANCEL"))->click();
        });
        // Returns only after the queued lambda has clicked CANCEL.
        w.editCustomRate();
        QCOMPARE(w.recorder().customRate, quint16(10));
        // Accept after 0: taken as 1.
        QTimer::singleShot(0, smp, [smp] {
            // A rate of 0 is not kept: after OK the recorder holds 1.
            findControl<QLineEdit>(smp, "SAMPLER")->setText(QStringLiteral("0"));
            smp->findChild<QPushButton *>(QStringLiteral("CtrlOK"))->click();
        });
        // Index 5 of SampleBox is "Custom", so sampleRate() then follows customRate; index 3 gives
        // 15.
        findControl<QComboBox>(w, "SampleBox")->setCurrentIndex(5); // "Custom"
        w.editCustomRate();
        QCOMPARE(w.recorder().customRate, quint16(1));
        QCOMPARE(w.recorder().sampleRate(), quint16(1));
        findControl<QComboBox>(w, "SampleBox")->setCurrentIndex(3);
        QCOMPARE(w.recorder().sampleRate(), quint16(15));
        // The queued No answers the question asked on close.
        t.drive.ui.answers = {Ui::No};
        w.close();
    }

    // While the trigger is awaited nothing is drawn, and the time axis shows
    // the present, not the moment Start was pressed.
    void waitingForTheTriggerShowsNow()
    {
        // The trigger is armed but never fires, so the chart stays empty while its axis keeps
        // moving.
        RecorderUnderTest t;
        QVERIFY(t.start());
        TrendRecorderWindow &w = *t.window;
        // A current of 10 stays below the trigger level of 90 set below, so the trigger never
        // fires.
        QVERIFY(t.drive.set(1, DriveRegister::MotorCurrent, 10)); // far below the level
        t.choose(0, QStringLiteral("Motor Current"));
        findControl<QComboBox>(w, "TimeBase")->setCurrentIndex(0); // "10 s"
        // With the 10 s time base, a knob of 10 gives 10 × 10/100 = 1 s.
        findControl<QSlider>(w, "PKNOB")->setValue(10);            // a 1 s window
        TrendTrigger trigger;
        trigger.channel = 1;
        trigger.level = 90;
        w.recorder().trigger = trigger;
        findControl<QPushButton>(w, "START1")->click();
        QVERIFY(w.recorder().loopActive());
        QTRY_VERIFY(w.recorder().triggerArmed());
        // Seconds since the epoch, the same units the time axis is compared in.
        const double started = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        // Once the window has moved on by two spans, it shows the clock.
        QTRY_VERIFY_WITH_TIMEOUT(findControl<QCustomPlot>(w, "OSC1")->xAxis->range().upper > started + 2, 10000);
        // The right edge may lead the clock by at most 0.5 s, so the axis shows the present moment
        // rather than the time of Start.
        const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        QVERIFY(findControl<QCustomPlot>(w, "OSC1")->xAxis->range().upper <= now + 0.5);
        // No point is drawn while the trigger waits.
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->graph(0)->dataCount(), 0);
        findControl<QPushButton>(w, "STOP1")->click();
        QTRY_VERIFY(!w.recorder().loopActive());
        t.drive.ui.answers = {Ui::No};
        w.close();
    }

    // A recording played back through "&Open" and "Trend File".
    void playsBackTheLastRecording()
    {
        // Online: a short recording is taken, the chart cleared, and the file read back through
        // the Trend File choice.
        RecorderUnderTest t;
        QVERIFY(t.start());
        TrendRecorderWindow &w = *t.window;
        // The current register is set to 150; the played-back current's last sample must come out
        // as 15.0.
        QVERIFY(t.drive.set(1, DriveRegister::MotorCurrent, 150));
        QVERIFY(t.drive.set(1, DriveRegister::AnalogInput1, 8192));
        QVERIFY(t.drive.sim.command(QStringLiteral("inputs 1 1")).startsWith(QLatin1String("OK")));
        t.choose(0, QStringLiteral("Motor Current"));
        t.choose(1, QStringLiteral("AC Input Voltage"));
        t.choose(2, QStringLiteral("Output Frequency"));
        findControl<QComboBox>(w, "TimeBase")->setCurrentIndex(0);
        findControl<QSlider>(w, "PKNOB")->setValue(30); // a 3 s window
        findControl<QPushButton>(w, "Recording1")->click();
        findControl<QPushButton>(w, "START1")->click();
        // At least 6 points, then 2.5 s more, so that several samples reach the file.
        QTRY_VERIFY_WITH_TIMEOUT(w.recorder().points().size() >= 6, 10000);
        QTest::qWait(2500);
        findControl<QPushButton>(w, "STOP1")->click();
        QTRY_VERIFY(!w.recorder().loopActive());
        const int written = w.recorder().samplesWritten();
        QVERIFY(written >= 5);
        // Emptying the chart first means every point seen after playback comes from the file.
        w.recorder().clearChart();
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->graph(0)->dataCount(), 0);

        // PlayBack1 opens the Trend File window modally; this runs inside its loop and picks the
        // last recording.
        QTimer::singleShot(0, &w, [] {
            QWidget *choice = QApplication::activeModalWidget();
            QVERIFY(choice);
            QCOMPARE(choice->objectName(), QStringLiteral("TOSCTRANSFER"));
            QCOMPARE(choice->windowTitle(), QStringLiteral("Trend File"));
            shoot(choice, QStringLiteral("trend-file-choice.png"));
            choice->findChild<QPushButton *>(QStringLiteral("LastRecording"))->click();
        });
        findControl<QPushButton>(w, "PlayBack1")->click();
        QVERIFY(w.recorder().playbackLoaded());
        // Exactly as many samples are played back as were written.
        QCOMPARE(int(w.recorder().points().size()), written);
        // Every sample is drawn (a break, where the PC was slow to take the
        // next one, is a point without a value).
        int drawn = 0;
        // NaN points are breaks, not samples, so only finite values are counted against the
        // written count.
        for (auto it = findControl<QCustomPlot>(w, "OSC1")->graph(0)->data()->constBegin();
             it != findControl<QCustomPlot>(w, "OSC1")->graph(0)->data()->constEnd(); ++it)
            drawn += std::isnan(it->value) ? 0 : 1;
        QCOMPARE(drawn, written);
        // Channel 4 was never chosen, so its graph stays empty.
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->graph(3)->dataCount(), 0); // unused channels stay empty
        // The title names the temporary recording file KDOSC.TMP that was played back.
        QVERIFY(w.windowTitle().startsWith(
            QStringLiteral("Trend Recorder Vantrel KD Series Orvex Software : KDOSC.TMP : ")));
        // The current register value of 150 set at the start comes back as 15.0 in the last
        // sample.
        QCOMPARE(w.recorder().points().last().values[0], 15.0);
        QTest::qWait(150);
        shoot(&w, QStringLiteral("trend-playback.png"));
        t.drive.ui.answers = {Ui::No};
        w.close();
    }

    // Takes pictures of the setup page, the trigger window and the sample-rate window; both
    // windows are closed without change.
    void setupPageLooks()
    {
        RecorderUnderTest t;
        QVERIFY(t.start());
        TrendRecorderWindow &w = *t.window;
        w.findChild<QTabWidget *>(QStringLiteral("MainPageControl"))->setCurrentIndex(1);
        QTest::qWait(50);
        shoot(&w, QStringLiteral("trend-setup-page.png"));
        // The trigger window is rejected, so its values do not reach the recorder.
        QTimer::singleShot(0, findControl<TriggerWindow>(w, "TTRG"), [&w] {
            shoot(findControl<TriggerWindow>(w, "TTRG"), QStringLiteral("trend-trigger-window.png"));
            findControl<TriggerWindow>(w, "TTRG")->reject();
        });
        w.editTrigger();
        QTimer::singleShot(0, findControl<SampleRateDialog>(w, "TSMP"), [&w] {
            shoot(findControl<SampleRateDialog>(w, "TSMP"), QStringLiteral("trend-sample-rate.png"));
            findControl<SampleRateDialog>(w, "TSMP")->findChild<QPushButton *>(QStringLiteral("CANCEL"))->click();
        });
        w.editCustomRate();
        // Cancel in the sample-rate window keeps the custom rate at 10.
        QCOMPARE(w.recorder().customRate, quint16(10));
        w.close();
    }

    // On a 1024x768 and a 1366x768 screen every button of every page can be
    // reached: none lies beyond the window's edge.
    void fitsLaptopScreens()
    {
        // Offline, so no link is needed; each page is checked against both screen sizes.
        RecorderUnderTest t;
        QVERIFY(t.start(false));
        TrendRecorderWindow &w = *t.window;
        // The channels' "Scale" buttons show once the scaling window is connected.
        QObject::connect(&w, &TrendRecorderWindow::scaleChannelRequested, &w, [](int) {});
        // The window is shown again after the connection exists, and ScaleButton6 is then expected
        // to be visible.
        w.hide();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.findChild<QPushButton *>(QStringLiteral("ScaleButton6"))->isVisible());
        auto *pages = w.findChild<QTabWidget *>(QStringLiteral("MainPageControl"));
        // Small and Wide are the two screen sizes checked; unusableAt lists the controls that
        // cannot be reached at that size.
        for (const QSize room : {ScreenFit::Small, ScreenFit::Wide}) {
            for (int page = 0; page < pages->count(); ++page) {
                pages->setCurrentIndex(page);
                const QStringList problems = ScreenFit::unusableAt(&w, room);
                // On failure the message names the size, the page and the problems, as in
                // "1366x768 page 2: …".
                QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1x%2 page %3: %4")
                                                            .arg(room.width())
                                                            .arg(room.height())
                                                            .arg(page)
                                                            .arg(problems.join(QStringLiteral(", ")))));
            }
            // Page 0 is made current again before each picture, so both pictures show the same
            // page.
            pages->setCurrentIndex(0);
            shoot(&w, QStringLiteral("trend-%1.png").arg(room.width()));
            ScreenFit::shootScreen(QStringLiteral("screen-trend-%1.png").arg(room.width()));
        }
        w.close();
    }

    // The trend cursors A and B on a loaded recording: placed by the mouse and
    // the keys, the time between them, each signal's difference and mean in
    // the panel beside the chart and in the report; all usable at 1024x768.
    void trendCursorsMeasureBetweenThem()
    {
        // Offline with a written recording, so the cursor readings can be worked out from
        // frequencyAt and currentAt.
        RecorderUnderTest t;
        QVERIFY(t.start(false));
        TrendRecorderWindow &w = *t.window;
        const QString path = writeRecording(t.dir.path(), t.drive.state.db, w.recorder().signalList());
        QVERIFY(w.recorder().openRecording(path, false));
        auto *panel = findControl<QWidget>(w, "CursorPanel");
        // The cursor panel stays hidden until A/B mode is switched on.
        QVERIFY(!panel->isVisible());
        findControl<QPushButton>(w, "CursorABMode")->click();
        QCOMPARE(w.chartMode(), TrendRecorderWindow::ChartMode::Markers);
        QCOMPARE(w.chartHint(), QStringLiteral("A/B MODE: Left button places cursor A, right button cursor B; arrow "
                                               "keys move A, Shift+arrows B"));
        QVERIFY(panel->isVisible());

        // A by a left click on the chart at line 59, then one sample on with the key; B by a right click at line 120.
        auto *chart = findControl<QCustomPlot>(w, "OSC1");
        // A reference into the recorder's points; it reads the current recording, so it is only
        // used while that stays loaded.
        const QVector<TrendSample> &points = w.recorder().points();
        // Replot lays the chart out so that coordToPixel and the axis rect give the geometry the
        // clicks need.
        chart->replot();
        // Maps a sample's time to a pixel on the chart, at the vertical middle of the plot area.
        auto pixelAt = [chart, &points](int line) {
            return QPoint(int(std::lround(chart->xAxis->coordToPixel(points[line].time))),
                          chart->axisRect()->rect().center().y());
        };
        // A left click sets cursor A on the sample under the pointer; the Right key then moves A
        // by exactly one sample.
        QTest::mouseClick(chart, Qt::LeftButton, {}, pixelAt(59));
        QCOMPARE(w.markerPoint(TrendRecorderWindow::Marker::A), 59);
        QTest::keyClick(chart, Qt::Key_Right);
        QCOMPARE(w.markerPoint(TrendRecorderWindow::Marker::A), 60);
        // A right click places cursor B.
        QTest::mouseClick(chart, Qt::RightButton, {}, pixelAt(120));
        QCOMPARE(w.markerPoint(TrendRecorderWindow::Marker::B), 120);

        // Lines 60 to 120, 3 s apart: the frequency 10 -> 20 Hz with mean 15 Hz,
        // the current 4 -> 6 A with mean 5 A.
        auto *times = findControl<QLabel>(w, "CursorTimes");
        QVERIFY2(times->text().endsWith(QStringLiteral("B-A: 3.000 s")), qPrintable(times->text()));
        // One row per used channel. Frequency: 20 − 10 = 10.0 Hz, mean 15.0 over the straight
        // ramp. Current: 6 − 4 = 2.0 A, mean 5.0.
        auto *table = findControl<QTableWidget>(w, "CursorTable");
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1: Output Frequency"));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("10.0 Hz"));
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("15.0 Hz"));
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("2.0 A"));
        QCOMPARE(table->item(1, 2)->text(), QStringLiteral("5.0 A"));
        const ReportModel r = w.report();
        QVERIFY(r.isVisible(QStringLiteral("CURSORS")));
        const QStringList lines = r.text(QStringLiteral("CURSORS")).split(QLatin1Char('\n'));
        // A heading line with the time between the cursors, then one line per used channel.
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[0].endsWith(QStringLiteral("B-A 3.000 s")), qPrintable(lines[0]));
        QCOMPARE(lines[1], QStringLiteral("1: Output Frequency   B-A 10.0 Hz   mean 15.0 Hz"));
        QCOMPARE(lines[2], QStringLiteral("2: Motor Current   B-A 2.0 A   mean 5.0 A"));

        // With the cursor panel open, nothing may be out of reach at the small size, and the chart
        // must keep more than 500 pixels of width.
        const QStringList problems = ScreenFit::unusableAt(&w, ScreenFit::Small);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral(", "))));
        QVERIFY(panel->isVisible());
        QVERIFY(chart->width() > 500);
        QTest::qWait(50);
        shoot(&w, QStringLiteral("trend-cursors-1024.png"));
        ScreenFit::shootScreen(QStringLiteral("screen-trend-cursors-1024.png"));

        // Clearing the chart takes the cursors away, from the report too.
        w.clearCommand();
        // A markerPoint of -1 means the cursor is not placed.
        QCOMPARE(w.markerPoint(TrendRecorderWindow::Marker::A), -1);
        QVERIFY(!w.report().isVisible(QStringLiteral("CURSORS")));
        w.close();
    }

    // Offline: playback is the only way in, and the status leaves out the hint to click Start that
    // is shown online.
    void offlineIsPlaybackOnly()
    {
        RecorderUnderTest t;
        QVERIFY(t.start(false));
        TrendRecorderWindow &w = *t.window;
        QVERIFY(w.recorder().playbackOnly());
        QVERIFY(!findControl<QComboBox>(w, QStringLiteral("Signal%1").arg((0) + 1))->isEnabled());
        QVERIFY(!findControl<QPushButton>(w, "Recording1")->isEnabled());
        QVERIFY(findControl<QPushButton>(w, "PlayBack1")->isEnabled());
        QTRY_COMPARE(w.statusText(), QStringLiteral(" STATUS: OFF"));
        w.close();
    }

    // A recording plotted in percent, then in real values; zoom, pan, reset
    // and the cursor with its readings.
    void recordingPlottedWithCursor()
    {
        // Offline with a written recording: percent and real-value plotting, zoom, pan, reset and
        // the cursor.
        RecorderUnderTest t;
        QVERIFY(t.start(false));
        TrendRecorderWindow &w = *t.window;
        const QString path = writeRecording(t.dir.path(), t.drive.state.db, w.recorder().signalList());
        QVERIFY(!path.isEmpty());
        QVERIFY(w.recorder().openRecording(path, false));
        // All 600 lines become points on channel 1's graph.
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->graph(0)->dataCount(), RecordingLines);
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->yAxis->label(), QStringLiteral("%"));
        // Percent of full scale; the symmetric torque in whole percent.
        auto valueAt = [&w](int g, int i) {
            // The i-th point of graph g, counted from its first point.
            return (findControl<QCustomPlot>(w, "OSC1")->graph(g)->data()->begin() + i)->value;
        };
        QVERIFY(qAbs(valueAt(0, 120) - 100 * frequencyAt(120) / 60) < 1e-9);
        QVERIFY(qAbs(valueAt(1, 120) - 100 * currentAt(120) / 20) < 1e-6);
        QCOMPARE(valueAt(2, 30), std::round(100 * torqueAt(30) / 200));
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->graph(0)->name(), QStringLiteral("Output Frequency"));
        // Unused channels are hidden.
        QVERIFY(!findControl<QCustomPlot>(w, "OSC1")->graph(3)->visible());
        // The window: the time span from the recording's start.
        const double start = w.recorder().points().first().time;
        // With the stored defaults, a 20 s time base and knob 50, the window is 20 × 50/100 = 10 s
        // wide, starting at the first sample.
        QVERIFY(qAbs(findControl<QCustomPlot>(w, "OSC1")->xAxis->range().lower - start) < 1e-6);
        QVERIFY(qAbs(findControl<QCustomPlot>(w, "OSC1")->xAxis->range().size() - 10.0) < 1e-3);
        // 0..120 %, lowered by automatic scaling for the negative torque.
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->yAxis->range().upper, 120.0);
        // The lowest torque, −60 of 200, is −30 %; the axis is expected to sit below that but
        // above −40.
        QVERIFY(findControl<QCustomPlot>(w, "OSC1")->yAxis->range().lower < -30 &&
                findControl<QCustomPlot>(w, "OSC1")->yAxis->range().lower > -40);
        // The legend setting is stored on close, as checked at the end.
        w.setLegendShown(true);
        QTest::qWait(50);
        shoot(&w, QStringLiteral("trend-recording-percent.png"));

        // Zoom with the wheel's operation and pan by dragging: the time axis only.
        w.zoomTime(0.25, start + 5);
        // A factor of 0.25 shrinks the 10 s window to 2.5 s around start + 5.
        QVERIFY(qAbs(findControl<QCustomPlot>(w, "OSC1")->xAxis->range().size() - 2.5) < 1e-3);
        QVERIFY(qAbs(findControl<QCustomPlot>(w, "OSC1")->xAxis->range().center() - (start + 5)) < 0.6);
        // Zooming touches the time axis only; the value axis keeps its upper limit of 120.
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->yAxis->range().upper, 120.0);
        const double lower = findControl<QCustomPlot>(w, "OSC1")->xAxis->range().lower;
        // Panning moves the whole window by exactly 1.5 s.
        w.panTime(1.5);
        QVERIFY(qAbs(findControl<QCustomPlot>(w, "OSC1")->xAxis->range().lower - lower - 1.5) < 1e-6);
        QTest::qWait(50);
        shoot(&w, QStringLiteral("trend-recording-zoomed.png"));
        // A real wheel step over the chart zooms the time axis too.
        const double before = findControl<QCustomPlot>(w, "OSC1")->xAxis->range().size();
        // An angle delta of 120 is one wheel notch; the event is sent straight to the chart,
        // without a real mouse.
        QWheelEvent wheel(QPointF(300, 150), findControl<QCustomPlot>(w, "OSC1")->mapToGlobal(QPointF(300, 150)),
                          QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(findControl<QCustomPlot>(w, "OSC1"), &wheel);
        QVERIFY(findControl<QCustomPlot>(w, "OSC1")->xAxis->range().size() < before);
        // Reset brings back the 10 s window from the recording's start.
        w.resetView();
        QVERIFY(qAbs(findControl<QCustomPlot>(w, "OSC1")->xAxis->range().lower - start) < 1e-6);
        QVERIFY(qAbs(findControl<QCustomPlot>(w, "OSC1")->xAxis->range().size() - 10.0) < 1e-3);

        // The cursor: a left click in the chart switches to cursor mode; the
        // labels read the values under it.
        QCOMPARE(w.chartMode(), TrendRecorderWindow::ChartMode::Plot);
        QCOMPARE(w.chartHint(), QStringLiteral("DRAW MODE: Click here to activate the measurement cursor"));
        const int px = int(findControl<QCustomPlot>(w, "OSC1")->xAxis->coordToPixel(start + 100 * 0.05));
        // In Plot mode a left click switches to Cursor mode and places the cursor.
        QTest::mouseClick(findControl<QCustomPlot>(w, "OSC1"), Qt::LeftButton, Qt::NoModifier, QPoint(px, 100));
        QCOMPARE(w.chartMode(), TrendRecorderWindow::ChartMode::Cursor);
        QCOMPARE(w.chartHint(), QStringLiteral("CURSOR MODE: Click right mouse button to hide cursor"));
        QCOMPARE(w.cursorPoint(), 100);
        QCOMPARE(findControl<QLabel>(w, QStringLiteral("S%1C").arg((0) + 1))->text(),
                 QStringLiteral("1: %1 Hz").arg(frequencyAt(100), 0, 'f', 1));
        QCOMPARE(findControl<QLabel>(w, QStringLiteral("S%1C").arg((1) + 1))->text(),
                 QStringLiteral("2: %1 A").arg(currentAt(100), 0, 'f', 1));
        // Torque drawn in whole percent of 200; the cursor reads the recorded value.
        QCOMPARE(findControl<QLabel>(w, QStringLiteral("S%1C").arg((2) + 1))->text(),
                 QStringLiteral("3: %1 %").arg(torqueAt(100), 0, 'f', 1));
        // The label shows the recorded 35.9, not the drawn value: round(100 × 35.909/200) = 18 %,
        // which is 36.0 back in units.
        QVERIFY(findControl<QLabel>(w, QStringLiteral("S%1C").arg((2) + 1))->text() !=
                QStringLiteral("3: %1 %").arg(200 * std::round(100 * torqueAt(100) / 200) / 100, 0, 'f', 1));
        // An unused channel reads "-".
        QCOMPARE(findControl<QLabel>(w, QStringLiteral("S%1C").arg((3) + 1))->text(), QStringLiteral("4: -"));
        w.placeCursor(start + 4.02);
        QCOMPARE(w.cursorPoint(), 80);
        QCOMPARE(findControl<QLabel>(w, QStringLiteral("S%1C").arg((0) + 1))->text(),
                 QStringLiteral("1: %1 Hz").arg(frequencyAt(80), 0, 'f', 1));
        // Unticking a channel in cursor mode refreshes its label.
        findControl<QCheckBox>(w, QStringLiteral("S%1CC").arg((1) + 1))->click();
        // Unticking clears that channel's reading at once; ticking it again below restores it.
        QCOMPARE(findControl<QLabel>(w, QStringLiteral("S%1C").arg((1) + 1))->text(), QStringLiteral("2: -"));
        findControl<QCheckBox>(w, QStringLiteral("S%1CC").arg((1) + 1))->click();
        w.findChild<QComboBox *>(QStringLiteral("TimeSelect"))->setCurrentIndex(2);
        QTest::qWait(50);
        shoot(&w, QStringLiteral("trend-recording-cursor.png"));
        // A right click hides the cursor and returns to Plot mode.
        QTest::mouseClick(findControl<QCustomPlot>(w, "OSC1"), Qt::RightButton, Qt::NoModifier, QPoint(px, 100));
        QCOMPARE(w.chartMode(), TrendRecorderWindow::ChartMode::Plot);

        // Real values: the switch asks, clears the chart, and a load draws values as they are.
        t.drive.ui.answers = {Ui::No};
        // The switch asks first; with No it stays off and the chart keeps all 600 points.
        findControl<QCheckBox>(w, "RealVal")->click();
        QVERIFY(!w.settings().realValues);
        QVERIFY(!findControl<QCheckBox>(w, "RealVal")->isChecked());
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->graph(0)->dataCount(), RecordingLines);
        t.drive.ui.answers = {Ui::Yes};
        findControl<QCheckBox>(w, "RealVal")->click();
        // With Yes the chart is cleared and the axis switches to values in their own units.
        QCOMPARE(
            t.drive.ui.messages.last().text,
            QStringLiteral("Switching the Y-axis readout will clear the current Trend Recorder picture!, Proceed?"));
        QVERIFY(w.settings().realValues);
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->graph(0)->dataCount(), 0);
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->yAxis->label(), QStringLiteral("Actual Values"));
        QVERIFY(w.recorder().openRecording(path, false));
        QCOMPARE(valueAt(0, 120), 20.0);
        // Real torque is within 0.006 of the recorded value, not rounded to whole percent.
        QVERIFY(qAbs(valueAt(2, 30) - torqueAt(30)) < 0.006);
        // Automatic scaling fits the axis to the values.
        QVERIFY(findControl<QCustomPlot>(w, "OSC1")->yAxis->range().upper >= 60 &&
                findControl<QCustomPlot>(w, "OSC1")->yAxis->range().upper < 70);
        // Automatic scaling now covers the torque's −60 to 60 in units, and the frequency's peak
        // of 50.
        QVERIFY(findControl<QCustomPlot>(w, "OSC1")->yAxis->range().lower <= -60);
        w.setChartMode(TrendRecorderWindow::ChartMode::Cursor);
        w.placeCursor(start + 5);
        QCOMPARE(findControl<QLabel>(w, QStringLiteral("S%1C").arg((2) + 1))->text(),
                 QStringLiteral("3: %1 %").arg(torqueAt(100), 0, 'f', 1));
        QTest::qWait(50);
        shoot(&w, QStringLiteral("trend-recording-real.png"));
        w.close();
        // Stored on close: real values on, and the legend switched on earlier.
        QCOMPARE(t.store->value(QStringLiteral("OSC/SETTINGS/OSC/REALVAL")).toString(), QStringLiteral("1"));
        QCOMPARE(t.store->value(QStringLiteral("OSC/SETTINGS/OSC/LEGEND")).toString(), QStringLiteral("1"));
    }

    // Offline with a written recording: the position bar, the step buttons, and timed automatic
    // playback.
    void manualAndAutomaticPlayback()
    {
        RecorderUnderTest t;
        QVERIFY(t.start(false));
        TrendRecorderWindow &w = *t.window;
        const QString path = writeRecording(t.dir.path(), t.drive.state.db, w.recorder().signalList());
        QVERIFY(w.recorder().openRecording(path, false));
        const double start = w.recorder().points().first().time;
        const double end = w.recorder().points().last().time;
        auto left = [&w] { return findControl<QCustomPlot>(w, "OSC1")->xAxis->range().lower; };
        QSlider *bar = findControl<QSlider>(w, "PLAYBACKBAR");
        QVERIFY(bar->isEnabled());
        QCOMPARE(bar->minimum(), 1);
        // The bar runs over line numbers, from 1 to 600.
        QCOMPARE(bar->maximum(), RecordingLines);
        bar->setValue(300);
        // Bar 300 puts the left edge at start + 29.95/600 × 300 = start + 14.975 s.
        QVERIFY(qAbs(left() - (start + (end - start) / RecordingLines * 300)) < 1e-6);
        findControl<QPushButton>(w, "FASTFORWARD")->click();
        // FASTFORWARD steps 1 s and REVNORMAL 0.1 s back, giving 14.975 + 1 and then 14.975 + 0.9.
        QVERIFY(qAbs(left() - (start + (end - start) / 2 + 1)) < 1e-6);
        findControl<QPushButton>(w, "REVNORMAL")->click();
        QVERIFY(qAbs(left() - (start + (end - start) / 2 + 0.9)) < 1e-6);
        findControl<QPushButton>(w, "HOME")->click();
        QCOMPARE(left(), start);
        // At the start a step back leaves the window where it is.
        findControl<QPushButton>(w, "FASTREVERSE")->click(); // at the start: nothing moves
        QCOMPARE(left(), start);
        // At the end the window stops.
        bar->setValue(RecordingLines);
        // The left edge with the bar at the last line; further forward steps must not move it.
        const double atEnd = left();
        findControl<QPushButton>(w, "FASTFORWARD")->click();
        findControl<QPushButton>(w, "FWDNORMAL")->click();
        QCOMPARE(left(), atEnd);

        // Automatic: the speed bar sets the tick, each tick moves 0.1 s.
        findControl<QPushButton>(w, "HOME")->click();
        // Speedbar 20 gives a 25 ms tick; outside automatic playback the timer runs at 250 ms.
        findControl<QSlider>(w, "Speedbar")->setValue(20);
        findControl<QPushButton>(w, "AUTOMATIC")->click();
        QVERIFY(w.playback().automatic());
        // While playing automatically, the bar, the step and start buttons and the channel ticks
        // are locked; only HOME stays available.
        QCOMPARE(w.findChild<QTimer *>(QStringLiteral("Timer1"))->interval(), 25);
        QVERIFY(!bar->isEnabled());
        QVERIFY(!findControl<QPushButton>(w, "FWDNORMAL")->isEnabled());
        QVERIFY(!findControl<QPushButton>(w, "AUTOMATIC")->isEnabled());
        QVERIFY(findControl<QPushButton>(w, "HOME")->isEnabled());
        QVERIFY(!findControl<QCheckBox>(w, QStringLiteral("S%1CC").arg((0) + 1))->isEnabled());
        // Called directly so the test does not depend on timing: one tick moves 0.1 s.
        w.clockTick();
        QVERIFY(qAbs(left() - (start + 0.1)) < 1e-6);
        // HOME ends automatic playback where it is.
        findControl<QPushButton>(w, "HOME")->click();
        // HOME stops automatic playback and keeps the current position instead of jumping home.
        QVERIFY(!w.playback().automatic());
        QCOMPARE(w.findChild<QTimer *>(QStringLiteral("Timer1"))->interval(), 250);
        QVERIFY(qAbs(left() - (start + 0.1)) < 1e-6);
        // Running to the end: automatic playback stops by itself.
        bar->setValue(RecordingLines - 20);
        findControl<QPushButton>(w, "AUTOMATIC")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w.playback().automatic(), 10000);
        // Playback stops only once the window has passed the last sample.
        QVERIFY(findControl<QCustomPlot>(w, "OSC1")->xAxis->range().upper > end);
        QVERIFY(bar->isEnabled());
        // No ticked signal: the warning, and manual playback again.
        findControl<QPushButton>(w, "HOME")->click();
        // Unticks the three used channels, so no signal is left to play.
        for (int n = 0; n < 3; ++n)
            findControl<QCheckBox>(w, QStringLiteral("S%1CC").arg((n) + 1))->click();
        // The queued Ok answers the warning shown below.
        t.drive.ui.answers = {Ui::Ok};
        findControl<QPushButton>(w, "AUTOMATIC")->click();
        // The check happens on the tick, not on the button: after one tick the warning is shown
        // and automatic playback is off again.
        w.clockTick();
        QCOMPARE(t.drive.ui.messages.last().text, QStringLiteral("NO PLAYBACK SIGNALS SELECTED!"));
        QCOMPARE(t.drive.ui.messages.last().id, MessageId::TrendNoPlaybackSignals);
        QVERIFY(!w.playback().automatic());
        QVERIFY(findControl<QPushButton>(w, "AUTOMATIC")->isEnabled());
        w.close();
    }

    // Samples not taken are a break in the lines; the whole recording in one
    // view; the position bar follows the window and steps by half of it.
    void gapsWholeViewAndPositionBar()
    {
        RecorderUnderTest t;
        QVERIFY(t.start(false));
        TrendRecorderWindow &w = *t.window;
        findControl<QComboBox>(w, "TimeBase")->setCurrentIndex(0); // "10 s"
        // Time base 10 s with knob 100 gives a 10 s window.
        findControl<QSlider>(w, "PKNOB")->setValue(100);
        const QString path = writeRecording(t.dir.path(), t.drive.state.db, w.recorder().signalList(), 200, 260);
        QVERIFY(w.recorder().openRecording(path, false));
        const QVector<TrendSample> &points = w.recorder().points();
        QCOMPARE(points.size(), RecordingLines - 60);
        const double holeStart = points[199].time;
        const double holeEnd = points[200].time;
        for (int n = 0; n < 3; ++n) {
            const QSharedPointer<QCPGraphDataContainer> data = findControl<QCustomPlot>(w, "OSC1")->graph(n)->data();
            // One extra NaN point per graph marks the break, giving 541 points for 540 samples.
            QCOMPARE(data->size(), points.size() + 1);
            int breaks = 0;
            for (auto it = data->constBegin(); it != data->constEnd(); ++it) {
                if (std::isnan(it->value)) {
                    ++breaks;
                    QVERIFY(it->key > holeStart && it->key < holeEnd);
                }
            }
            // Exactly one break for each of the three used channels.
            QCOMPARE(breaks, 1);
        }

        auto *fit = w.findChild<QPushButton *>(QStringLiteral("FitView"));
        QVERIFY(fit && fit->isVisible() && fit->isEnabled());
        fit->click();
        const QCPRange x = findControl<QCustomPlot>(w, "OSC1")->xAxis->range();
        QVERIFY(x.lower <= points.first().time && x.upper >= points.last().time);
        // The whole 29.95 s recording is in view, with less than 10 % extra.
        QVERIFY(x.size() < (points.last().time - points.first().time) * 1.1);
        findControl<QCustomPlot>(w, "OSC1")->replot(); // drawn now, for the picture
        shoot(&w, QStringLiteral("trend-gap-whole.png"));

        QSlider *bar = findControl<QSlider>(w, "PLAYBACKBAR");
        auto left = [&w] { return findControl<QCustomPlot>(w, "OSC1")->xAxis->range().lower; };
        findControl<QPushButton>(w, "HOME")->click();
        // HOME puts the bar on its first line.
        QCOMPARE(bar->value(), 1);
        findControl<QPushButton>(w, "FASTFORWARD")->click();
        findControl<QPushButton>(w, "FASTFORWARD")->click();
        // The bar shows the playback position, and the label repeats it as a number.
        QCOMPARE(bar->value(), w.playback().position());
        QVERIFY(bar->value() > 1);
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("PlaybackPosition"))->text(), QString::number(bar->value()));
        // A click beside the handle moves half a window: a step the chart shows.
        const double span = w.playback().span();
        const double before = left();
        // A page step moves the window by more than a quarter and less than a whole span.
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QVERIFY2(left() - before > span / 4 && left() - before < span, qPrintable(QString::number(left() - before)));
        w.close();
    }

    // Every stored setting reaches its control; what is changed is stored on close.
    void settingsStoredAndRestored()
    {
        // Out-of-range stored values are replaced by defaults, and changed settings are written on
        // close and read back when the window is shown again.
        RecorderUnderTest t;
        // Values out of range in the store before the window first shows.
        {
            // Written in its own scope, so this QSettings is destroyed, and its values flushed to
            // KD.ini, before start() opens the file.
            QSettings pre(t.dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
            pre.setValue(QStringLiteral("OSC/SETTINGS/OSC/Grid"), QStringLiteral("9"));
            pre.setValue(QStringLiteral("OSC/SETTINGS/OSC/YSCALE"), QStringLiteral("4"));
            pre.setValue(QStringLiteral("OSC/SETTINGS/SIGNAL2/CHANNELLW2"), QStringLiteral("7"));
            pre.setValue(QStringLiteral("OSC/SETTINGS/COLORS/COLORSIG1"), QStringLiteral("65280"));
        }
        QVERIFY(t.start(false));
        TrendRecorderWindow &w = *t.window;
        // Grid 9 is out of range and gives "Solid"; YSCALE 4 falls back to 0 and is written back
        // as "0".
        QCOMPARE(findControl<QComboBox>(w, "GridSelect")->currentText(), QStringLiteral("Solid"));
        QCOMPARE(findControl<QComboBox>(w, "YAXISRANGING")->currentIndex(), 0);
        QCOMPARE(t.store->value(QStringLiteral("OSC/SETTINGS/OSC/YSCALE")).toString(), QStringLiteral("0"));
        // Line width is stored as the combo index, and the pen width is 2 × (index + 1): the
        // out-of-range 7 becomes index 0 ("1X", width 2), default "2X" is width 4, and index 3 is
        // width 8.
        QCOMPARE(findControl<QComboBox>(w, QStringLiteral("W%1").arg((1) + 1))->currentText(), QStringLiteral("1X"));
        QCOMPARE(findControl<QComboBox>(w, QStringLiteral("W%1").arg((0) + 1))->currentText(), QStringLiteral("2X"));
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->graph(0)->pen().width(), 4);
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->graph(1)->pen().width(), 2);
        // Colours are stored as integers with red in the low byte: 65280 is green, and #123456 is
        // stored as 0x563412.
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->graph(0)->pen().color(), QColor(0, 255, 0));
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->graph(1)->pen().color(), QColor(Qt::blue));
        QVERIFY(!findControl<QCheckBox>(w, "Showlegend1")->isChecked());
        // Defaults: AM/PM on, all three scaling boxes on, real values off, legend off, "20 s" and
        // knob 50.
        QVERIFY(findControl<QCheckBox>(w, "AMPM")->isChecked());
        QVERIFY(findControl<QCheckBox>(w, "AutoScaleCheckBox")->isChecked());
        QVERIFY(findControl<QCheckBox>(w, "MaxScaleAdjust")->isChecked());
        QVERIFY(findControl<QCheckBox>(w, "MinScaleAdjust")->isChecked());
        QVERIFY(!findControl<QCheckBox>(w, "RealVal")->isChecked());
        QCOMPARE(findControl<QComboBox>(w, "TimeBase")->currentText(), QStringLiteral("20 s"));
        QCOMPARE(findControl<QSlider>(w, "PKNOB")->value(), 50);

        // Index 5 switches the grid off; index 2 brings it back dotted, and is stored as "2".
        findControl<QComboBox>(w, "GridSelect")->setCurrentIndex(5); // "None"
        QVERIFY(!findControl<QCustomPlot>(w, "OSC1")->xAxis->grid()->visible());
        findControl<QComboBox>(w, "GridSelect")->setCurrentIndex(2); // "Dots"
        QVERIFY(findControl<QCustomPlot>(w, "OSC1")->xAxis->grid()->visible());
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->xAxis->grid()->pen().style(), Qt::DotLine);
        findControl<QComboBox>(w, QStringLiteral("W%1").arg((2) + 1))->setCurrentIndex(3);
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->graph(2)->pen().width(), 8);
        // Index 1 makes the value axis symmetric: −120 to 120.
        findControl<QComboBox>(w, "YAXISRANGING")->setCurrentIndex(1);
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->yAxis->range().lower, -120.0);
        // Switching AM/PM off gives the 24-hour time format and stores "0".
        findControl<QCheckBox>(w, "AMPM")->click();
        auto ticker = findControl<QCustomPlot>(w, "OSC1")->xAxis->ticker().dynamicCast<QCPAxisTickerDateTime>();
        QCOMPARE(ticker->dateTimeFormat(), QStringLiteral("HH:mm:ss.zzz"));
        findControl<QCheckBox>(w, "Showlegend1")->click();
        QVERIFY(findControl<QCustomPlot>(w, "OSC1")->legend->visible());
        findControl<QCheckBox>(w, "MinScaleAdjust")->click();
        // A swatch click: the colour dialog, then chart, swatch and store at once.
        w.chooseColour = [](const QColor &, const QString &) { return QColor(0x12, 0x34, 0x56); };
        // chooseColour stands in for the colour dialog; a click on the swatch label updates chart,
        // swatch and store at once.
        QTest::mouseClick(findControl<QLabel>(w, QStringLiteral("SIGCOLOR%1").arg((3) + 1)), Qt::LeftButton);
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->graph(3)->pen().color(), QColor(0x12, 0x34, 0x56));
        QVERIFY(findControl<QLabel>(w, QStringLiteral("SIGCOLOR%1").arg((3) + 1))
                    ->styleSheet()
                    .contains(QStringLiteral("#123456")));
        QCOMPARE(t.store->value(QStringLiteral("OSC/SETTINGS/COLORS/COLORSIG4")).toString(), QString::number(0x563412));
        w.findChild<QTabWidget *>(QStringLiteral("MainPageControl"))->setCurrentIndex(1);
        QTest::qWait(50);
        shoot(&w, QStringLiteral("trend-settings-page.png"));
        w.close();

        // Checked after close. Even untouched scale keys are present, such as the first channel's
        // maximum of "100.00".
        const QString g = QStringLiteral("OSC/SETTINGS/");
        QCOMPARE(t.store->value(g + "OSC/Grid").toString(), QStringLiteral("2"));
        QCOMPARE(t.store->value(g + "OSC/YSCALE").toString(), QStringLiteral("1"));
        QCOMPARE(t.store->value(g + "OSC/AMPM").toString(), QStringLiteral("0"));
        QCOMPARE(t.store->value(g + "OSC/LEGEND").toString(), QStringLiteral("1"));
        QCOMPARE(t.store->value(g + "OSC/MINY").toString(), QStringLiteral("0"));
        QCOMPARE(t.store->value(g + "OSC/MAXY").toString(), QStringLiteral("1"));
        QCOMPARE(t.store->value(g + "SIGNAL3/CHANNELLW3").toString(), QStringLiteral("3"));
        QCOMPARE(t.store->value(g + "SIGNAL2/CHANNELLW2").toString(), QStringLiteral("0"));
        QCOMPARE(t.store->value(g + "SCALE/OSCALE1MAX").toString(), QStringLiteral("100.00"));
        QCOMPARE(t.store->value(g + "SCALE/OSCALE_ACTIVE1").toString(), QStringLiteral("0"));

        // Shown again: the stored values come back.
        w.show();
        // Controls are filled from the store when the window is shown again.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(findControl<QComboBox>(w, "GridSelect")->currentText(), QStringLiteral("Dots"));
        QCOMPARE(findControl<QComboBox>(w, "YAXISRANGING")->currentIndex(), 1);
        QVERIFY(!findControl<QCheckBox>(w, "AMPM")->isChecked());
        QVERIFY(!findControl<QCheckBox>(w, "MinScaleAdjust")->isChecked());
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->graph(3)->pen().color(), QColor(0x12, 0x34, 0x56));
        w.close();
    }

    // The dialog runs modally from editSignalColors; the queued lambdas act inside its loop.
    void signalColorsDialog()
    {
        RecorderUnderTest t;
        QVERIFY(t.start(false));
        TrendRecorderWindow &w = *t.window;
        SignalColorsDialog *d = findControl<SignalColorsDialog>(w, "TSIGCOLOR");
        QCOMPARE(d->objectName(), QStringLiteral("TSIGCOLOR"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Signal Colors"));
        QCOMPARE(findControl<QPushButton>(d, "SIGCOLOR1")->toolTip(),
                 QStringLiteral("Click here to change trace color"));
        QCOMPARE(findControl<QPushButton>(d, "acceptButton")->text(), QStringLiteral("&Accept"));
        QCOMPARE(findControl<QPushButton>(d, "cancelButton")->text(), QStringLiteral("&Cancel"));
        w.chooseColour = [](const QColor &, const QString &) { return QColor(0xff, 0x80, 0x00); };
        // "Change" 2 acts at once; Cancel keeps it.
        QTimer::singleShot(0, d, [d] {
            // Channel 1 starts red.
            QCOMPARE(findControl<QPushButton>(d, "SIGCOLOR1")->styleSheet().contains(QStringLiteral("#ff0000")), true);
            shoot(d, QStringLiteral("trend-signal-colors.png"));
            findControl<QPushButton>(d, "changeButton2")->click();
            QVERIFY(findControl<QPushButton>(d, "SIGCOLOR2")->styleSheet().contains(QStringLiteral("#ff8000")));
            findControl<QPushButton>(d, "cancelButton")->click();
        });
        // Change 2 took effect at once, so Cancel leaves the orange on the chart, in the store as
        // 0x0080ff (red in the low byte), and on the swatch.
        w.editSignalColors();
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->graph(1)->pen().color(), QColor(0xff, 0x80, 0x00));
        QCOMPARE(t.store->value(QStringLiteral("OSC/SETTINGS/COLORS/COLORSIG2")).toString(), QString::number(0x0080ff));
        QVERIFY(findControl<QLabel>(w, QStringLiteral("SIGCOLOR%1").arg((1) + 1))
                    ->styleSheet()
                    .contains(QStringLiteral("#ff8000")));
        // A cancelled colour dialog changes nothing.
        w.chooseColour = [](const QColor &, const QString &) { return QColor(); };
        // chooseColour now returns an invalid colour, as a cancelled dialog would.
        QTimer::singleShot(0, d, [d] {
            findControl<QPushButton>(d, "changeButton5")->click();
            findControl<QPushButton>(d, "acceptButton")->click();
        });
        w.editSignalColors();
        // Channel 5 keeps its purple and nothing is stored for it, even though Accept was pressed.
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->graph(4)->pen().color(), QColor(128, 0, 128));
        QVERIFY(!t.store->contains(QStringLiteral("OSC/SETTINGS/COLORS/COLORSIG5")));
        w.close();
    }

    // The report of a played-back recording, its page, and the samples as CSV.
    void reportAndCsv()
    {
        // Offline with a written recording: the report's fields, a rendered page, and the CSV
        // export with its failure when there are no samples.
        RecorderUnderTest t;
        QVERIFY(t.start(false));
        TrendRecorderWindow &w = *t.window;
        t.drive.state.project.setProjectName(QStringLiteral("Conveyor line 3"));
        t.drive.state.project.setUserName(QStringLiteral("J. Service"));
        QStringList lines{QStringLiteral("Ramp up and down"), QStringLiteral("Torque swing")};
        // Passed as a pointer, so the list must stay alive while the window may read it; here it
        // lives until the end of the test.
        w.setReportLines(&lines);
        const QString path = writeRecording(t.dir.path(), t.drive.state.db, w.recorder().signalList());
        QVERIFY(w.recorder().openRecording(path, false));
        const ReportModel r = w.report();
        QCOMPARE(r.text(QStringLiteral("ProjectName")), QStringLiteral("Conveyor line 3"));
        QCOMPARE(r.text(QStringLiteral("UserName")), QStringLiteral("J. Service"));
        // Each report line ends with its own newline.
        QCOMPARE(r.text(QStringLiteral("UserInfo")), QStringLiteral("Ramp up and down\nTorque swing\n"));
        QCOMPARE(r.text(QStringLiteral("SIGNAL1")), QStringLiteral("Output Frequency"));
        QCOMPARE(r.text(QStringLiteral("SIGNAL4")), QStringLiteral("NOT USED"));
        QCOMPARE(r.object(QStringLiteral("SIG2COLOR"))->fill, QColor(Qt::blue));
        // Offline with no network, the node and online fields say so.
        QCOMPARE(r.text(QStringLiteral("NODE1")), QStringLiteral("<No Network>"));
        QCOMPARE(r.text(QStringLiteral("ONLINE_Label")), QStringLiteral("OFFLINE"));
        QVERIFY(r.isVisible(QStringLiteral("CHART01")));
        QVERIFY(!r.object(QStringLiteral("CHART01"))->picture.isNull());
        const QImage page = ReportRenderer(r).renderPage(0, 100);
        QVERIFY(!page.isNull());
        saveShot(page, QStringLiteral("trend-report-page.png"));

        const QString csv = t.dir.filePath(QStringLiteral("samples.csv"));
        // fileAnswers supplies the save path in place of a file dialog.
        t.drive.ui.fileAnswers = {csv};
        QVERIFY(w.exportCsvCommand());
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Three leading bytes are dropped before the text; rows end in CRLF, and empty rows are
        // skipped.
        const QStringList rows =
            QString::fromUtf8(f.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // One header row plus one row per line.
        QCOMPARE(rows.size(), RecordingLines + 1);
        QCOMPARE(rows[0], QStringLiteral("Time,Output Frequency [Hz],Motor Current [A],Output Torque [%]"));
        const QStringList row = rows[101].split(QLatin1Char(','));
        QCOMPARE(row.size(), 4);
        QVERIFY(row[0].endsWith(QStringLiteral(" 10:00:05.000")));
        QVERIFY(qAbs(row[1].toDouble() - frequencyAt(100)) < 0.006);
        QVERIFY(qAbs(row[3].toDouble() - torqueAt(100)) < 0.006);
        // The export page; without samples CSV says so.
        w.findChild<QTabWidget *>(QStringLiteral("MainPageControl"))->setCurrentIndex(2);
        QTest::qWait(50);
        shoot(&w, QStringLiteral("trend-export-page.png"));
        QCOMPARE(findControl<QLabel>(w, "MAILSTAT")->text(), QStringLiteral("-"));
        // With the chart empty the export fails, and the queued Ok answers its message.
        w.recorder().clearChart();
        t.drive.ui.answers = {Ui::Ok};
        QVERIFY(!w.exportCsvCommand());
        QCOMPARE(t.drive.ui.messages.last().id, MessageId::TrendCsvFailed);
        w.close();
    }

    // The node lists: "No Network" outside network mode; in network mode the
    // drives the scan found, after the question when the network was not scanned.
    void nodeListsOfNetworkMode()
    {
        // The first window is online without a network; the second is built by hand after the
        // network settings change.
        RecorderUnderTest t;
        QVERIFY(t.start());
        QCOMPARE(t.window->findChild<QComboBox *>(QStringLiteral("Node1"))->currentText(),
                 QStringLiteral("No Network"));
        QVERIFY(!t.window->findChild<QComboBox *>(QStringLiteral("Node1"))->isEnabled());
        t.window->close();

        ProgramState &s = t.drive.state;
        s.comm.networkType = CommSettings::DriveNetwork;
        // Nodes 1 and 5 are present but the network is not marked as scanned, which makes showing
        // the window ask.
        s.network.node(1).present = true;
        s.network.node(5).present = true;
        int scans = 0;
        TrendContext c{s.db,    s.comm,      s.network, s.project, t.drive.ui, s.link.get(), s.scheduler.get(),
                       nullptr, t.dir.path()};
        // Built on the stack after t, so it is destroyed before the fixture it refers to.
        TrendRecorderWindow w(c, *t.store);
        // Stands in for a scan: counts the calls and marks the network as scanned.
        w.scanNetwork = [&] {
            ++scans;
            s.network.networkScanned = true;
        };
        w.viewNetwork = [] {};
        // Yes to the scan question asked while the window is shown.
        t.drive.ui.answers = {Ui::Yes};
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(t.drive.ui.messages.last().text,
                 QStringLiteral("Network has not been scanned!, would you like to scan it now?"));
        QCOMPARE(scans, 1);
        auto *node = w.findChild<QComboBox *>(QStringLiteral("Node3"));
        QCOMPARE(node->count(), 2);
        // Node numbers are padded to three digits.
        QCOMPARE(node->itemText(0), QStringLiteral("Node 001"));
        QCOMPARE(node->itemText(1), QStringLiteral("Node 005"));
        // The list starts on the active drive's node, 1.
        QCOMPARE(node->currentText(), QStringLiteral("Node 001")); // the active drive
        QVERIFY(node->isEnabled());
        QVERIFY(w.findChild<QAction *>(QStringLiteral("ScanNetw"))->isEnabled());
        QVERIFY(w.findChild<QAction *>(QStringLiteral("SHOWNW"))->isEnabled());
        node->setCurrentIndex(1);
        // Node3 belongs to channel index 2, so picking "Node 005" sets that channel's node to 5.
        QCOMPARE(w.recorder().channel(2).node, 5);
        QCOMPARE(w.report().text(QStringLiteral("NODE3")), QStringLiteral("Node 005"));
        // "&Scan Network" scans again and fills the lists anew.
        s.network.node(7).present = true;
        // Scanning again refills every list with node 7 added, and keeps node 1 selected.
        w.findChild<QAction *>(QStringLiteral("ScanNetw"))->trigger();
        QCOMPARE(scans, 2);
        QCOMPARE(node->count(), 3);
        QCOMPARE(node->currentText(), QStringLiteral("Node 001"));
        t.drive.ui.answers = {Ui::No};
        w.close();
    }

    // Offline: the demo fills two channels, blocks changes of chart mode, and stops drawing after
    // Stop.
    void demoModeOffline()
    {
        RecorderUnderTest t;
        QVERIFY(t.start(false));
        TrendRecorderWindow &w = *t.window;
        findControl<QPushButton>(w, "DemoMode")->click();
        QVERIFY(w.recorder().demoRunning());
        QCOMPARE(findControl<QComboBox>(w, QStringLiteral("Signal%1").arg((0) + 1))->currentText(),
                 QStringLiteral("Output Frequency"));
        QCOMPARE(findControl<QComboBox>(w, QStringLiteral("Signal%1").arg((1) + 1))->currentText(),
                 QStringLiteral("Motor Current"));
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->graph(0)->name(), QStringLiteral("Demo (Simulation)"));
        QTRY_COMPARE(w.statusText(), QStringLiteral(" STATUS: DEMO RUNNING"));
        QTRY_VERIFY(findControl<QCustomPlot>(w, "OSC1")->graph(0)->dataCount() >= 3);
        QVERIFY(!findControl<QCustomPlot>(w, "OSC1")->graph(2)->visible());
        // 31.5 .. 31.9 Hz of the 60 Hz maximum frequency, in percent.
        const double v = findControl<QCustomPlot>(w, "OSC1")->graph(0)->data()->begin()->value;
        // 31.5 to 31.9 Hz of 60 Hz is 52.5 to about 53.17 %.
        QVERIFY2(v >= 52.5 && v <= 100 * 31.9 / 60 + 1e-9, qPrintable(QString::number(v)));
        QVERIFY(
            findControl<QLabel>(w, QStringLiteral("S%1C").arg((0) + 1))->text().startsWith(QLatin1String("1: 31.")));
        QCOMPARE(w.report().text(QStringLiteral("ONLINE_Label")), QStringLiteral("DEMO MODE"));
        // Chart modes are ignored while it runs.
        w.setChartMode(TrendRecorderWindow::ChartMode::Zoom);
        // A mode change asked for during the demo leaves the chart in Plot mode.
        QCOMPARE(w.chartMode(), TrendRecorderWindow::ChartMode::Plot);
        findControl<QPushButton>(w, "STOP1")->click();
        QVERIFY(!w.recorder().demoRunning());
        QTRY_COMPARE(w.statusText(), QStringLiteral(" STATUS: OFF"));
        const int points = findControl<QCustomPlot>(w, "OSC1")->graph(0)->dataCount();
        // No new point arrives in 600 ms after Stop.
        QTest::qWait(600);
        QCOMPARE(findControl<QCustomPlot>(w, "OSC1")->graph(0)->dataCount(), points);
        w.close();
    }

    void demoModeRefusedOnline()
    {
        RecorderUnderTest t;
        QVERIFY(t.start());
        TrendRecorderWindow &w = *t.window;
        findControl<QPushButton>(w, "DemoMode")->click();
        QVERIFY(!w.recorder().demoRunning());
        QCOMPARE(t.drive.ui.messages.last().text, QStringLiteral("Demo mode can only be used offline."));
        QCOMPARE(t.drive.ui.messages.last().id, MessageId::TrendDemoOffline);
        w.close();
    }

    // The main window opens the recorder modally, and offline as playback only.
    void mainWindowOpensTheRecorder()
    {
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        ProgramState state;
        ScriptedAppUi ui{state};
        // No drive is started, so the program stays offline.
        state.db.buildAll();
        state.settings.load(store);
        SplashScreen splash(state.shell, {});
        state.createLink(ui);
        MainWindow form(state, ui, store);
        form.helpFolders = {QStringLiteral(KD_HELP_SOURCE)};
        // Links are not opened during the test.
        form.openUrl = [](const QUrl &) { return true; };
        QVERIFY(form.trendAct->isEnabled());
        bool shown = false, playbackOnly = false, modal = false;
        // trendAct's trigger returns only after this closes the recorder, so the checks run from
        // the timer, 200 ms after the window has had time to appear.
        QTimer::singleShot(200, &form, [&] {
            TrendRecorderWindow *w = form.trendWindows().window();
            shown = w->isVisible();
            modal = w->isModal();
            playbackOnly = w->recorder().playbackOnly();
            w->close();
        });
        form.trendAct->trigger();
        QVERIFY(shown);
        QVERIFY(modal);
        QVERIFY(playbackOnly); // the program is offline
        // Two answers are queued for the questions that closing the main window may ask.
        ui.answers = {Ui::Ok, Ui::No};
        form.close();
    }
};

// Creates the application object and runs every private slot in order.
QTEST_MAIN(TestTrendRecorderWindow)
#include "tst_trendrecorderwindow.moc"
