// The trend recorder's windows: the recorder against kdsim with its live
// chart, the time span, the trigger and sample-rate windows, closing with the
// stored time base, and the main window's command that opens it.
// With KD_SHOTS set to a folder, a live recording is also saved there as PNGs.

#include "drivefixture.h"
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
#include <QtTest>

#include <qcustomplot.h>

namespace {

struct RecorderUnderTest {
    QTemporaryDir dir;
    DriveFixture drive;
    std::unique_ptr<QSettings> store;
    std::unique_ptr<TrendRecorderWindow> window;

    bool Start(bool online = true)
    {
        store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        if (online) {
            if (!drive.Start({}))
                return false;
        } else if (!drive.state.db.buildAll()) {
            return false;
        }
        ProgramState &s = drive.state;
        TrendContext c{s.db,    s.comm,    s.network, s.project, drive.ui, s.link.get(), s.scheduler.get(),
                       nullptr, dir.path()};
        window = std::make_unique<TrendRecorderWindow>(c, *store);
        window->setPlaybackOnly(!online);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    void Choose(int n, const QString &name)
    {
        QComboBox *box = window->signalBox(n);
        box->setCurrentIndex(box->findText(name));
    }
};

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
    TrendFileHeader h;
    h.catalogueCode = catalogueCode(db.selectedKvaCode);
    h.firmwareNumber = db.selectedFirmware;
    h.signalIndexes = {int(list.names().indexOf(QStringLiteral("Output Frequency"))),
                       int(list.names().indexOf(QStringLiteral("Motor Current"))),
                       int(list.names().indexOf(QStringLiteral("Output Torque"))),
                       0,
                       0,
                       0};
    const QString path = QDir(folder).filePath(QStringLiteral("ramp.KDO"));
    TrendFileWriter w;
    if (!w.writeHeader(path, h, QStringLiteral("12/13/26")))
        return {};
    TrendFileScaling s;
    s.selected.fill(true);
    s.full = {60, 20, 200, 0, 0, 0};
    s.zero = {0, 0, -200, 0, 0, 0};
    s.units = {QStringLiteral("Hz"), QStringLiteral("A"), QStringLiteral("%"), {}, {}, {}};
    for (int i = 0; i < RecordingLines; ++i) {
        if (i >= holeFrom && i < holeTo)
            continue;
        const QTime t = QTime(10, 0).addMSecs(50 * i);
        if (w.writeLine({frequencyAt(i), currentAt(i), torqueAt(i), 0, 0, 0}, t, s) !=
            TrendFileWriter::LineResult::Written)
            return {};
    }
    return w.close() ? path : QString();
}

void saveShot(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("KD_SHOTS");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(name));
}

} // namespace

class TestTrendRecorderWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;

private slots:
    void initTestCase() { DriveFixture::IsolateSettings(m_settings.path()); }

    void liveRecordingOnTheChart()
    {
        RecorderUnderTest t;
        QVERIFY(t.Start());
        TrendRecorderWindow &w = *t.window;
        QCOMPARE(w.objectName(), QStringLiteral("TTrender"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Trendrecorder"));
        QCOMPARE(w.signalBox(0)->itemText(0), QStringLiteral("NOT USED"));
        QCOMPARE(w.signalBox(0)->count(), w.recorder().signalList().size());
        QVERIFY(!w.onBox(0)->isChecked());
        QTRY_COMPARE(w.statusText(),
                     QStringLiteral(" STATUS: OFF (Click start button to activate trend-recorder real-time)"));

        // The drive runs up a ramp while the recorder watches.
        QVERIFY(t.drive.Set(1, DriveRegister::AnalogInput1, 8192));
        QVERIFY(t.drive.sim.command(QStringLiteral("inputs 1 1")).startsWith(QLatin1String("OK")));
        t.Choose(0, QStringLiteral("Output Frequency"));
        t.Choose(1, QStringLiteral("Motor Current"));
        t.Choose(2, QStringLiteral("Output Torque"));
        t.Choose(3, QStringLiteral("Frequency reference"));
        t.Choose(4, QStringLiteral("Motor Thermal Status"));
        t.Choose(5, QStringLiteral("Relay R2"));
        QVERIFY(w.onBox(0)->isChecked());
        w.timeBaseBox()->setCurrentIndex(0); // "10 s"
        w.knob()->setValue(100);
        QCOMPARE(w.timeSpanLabel()->text(), QStringLiteral("10.00 s"));
        w.recordOnButton()->click();
        QVERIFY(w.recorder().recording());
        QVERIFY(!w.recordOnButton()->isEnabled());
        w.startButton()->click();
        QVERIFY(w.recorder().loopActive());
        QVERIFY(!w.startButton()->isEnabled());
        QVERIFY(!w.signalBox(0)->isEnabled());
        QTRY_COMPARE(w.statusText(), QStringLiteral(" STATUS: ACTIVE"));
        QTRY_VERIFY_WITH_TIMEOUT(w.chart()->graph(0)->dataCount() >= 20, 10000);
        QTest::qWait(3000);
        QTRY_VERIFY(w.valueLabel(0)->text().startsWith(QLatin1String("1: ")));
        QVERIFY(w.valueLabel(0)->text().endsWith(QLatin1String(" Hz")));
        QTRY_VERIFY(w.valueLabel(5)->text().startsWith(QLatin1String("6: Closed")));
        // The chart's window is the time span wide and follows the newest point.
        QVERIFY(qAbs(w.chart()->xAxis->range().size() - 10.0 * 0.000011574 * 86400) < 1e-3);
        QVERIFY(w.chart()->xAxis->range().upper >= w.recorder().points().last().time - 0.5);
        shoot(&w, QStringLiteral("trend-live-ramp.png"));

        w.stopButton()->click();
        QTRY_VERIFY(!w.recorder().loopActive());
        QVERIFY(w.startButton()->isEnabled());
        QVERIFY(!w.recorder().recording()); // Stop switched recording off
        QVERIFY(w.recorder().samplesWritten() > 0);
        // Hiding a channel keeps its data.
        w.onBox(2)->click();
        QVERIFY(!w.chart()->graph(2)->visible());
        QVERIFY(w.chart()->graph(2)->dataCount() > 0);
        QTest::qWait(200);
        shoot(&w, QStringLiteral("trend-stopped.png"));

        // Closing: the recording is offered for saving, the time base stored.
        t.drive.ui.answers = {Ui::No};
        w.close();
        QCOMPARE(t.store->value(QStringLiteral("OSC/SETTINGS/OSC/TIMEBASE")).toString(), QStringLiteral("0"));
        QCOMPARE(t.store->value(QStringLiteral("OSC/SETTINGS/OSC/TIMEBASE_KNB")).toString(), QStringLiteral("100"));
    }

    void triggerAndSampleRateWindows()
    {
        RecorderUnderTest t;
        QVERIFY(t.Start());
        TrendRecorderWindow &w = *t.window;
        TriggerWindow *trg = w.triggerWindow();
        QCOMPARE(trg->objectName(), QStringLiteral("TTRG"));
        QCOMPARE(trg->windowTitle(), QStringLiteral("Triggering"));
        QTimer::singleShot(0, trg, [trg] {
            trg->channelBox()->setCurrentIndex(2);
            trg->edgeBox()->setCurrentIndex(1);
            trg->levelEdit()->setFocus();
            trg->levelEdit()->clear();
            QTest::keyClicks(trg->levelEdit(), QStringLiteral("1x2.5"));
            QCOMPARE(trg->levelEdit()->text(), QStringLiteral("12.5")); // the letter was swallowed
            QTest::keyClick(trg->levelEdit(), Qt::Key_Return);
            QCOMPARE(trg->levelEdit()->text(), QStringLiteral("12.50"));
            trg->singleShotBox()->setChecked(true);
            trg->accept();
        });
        w.editTrigger();
        QCOMPARE(w.recorder().trigger.channel, 2);
        QVERIFY(w.recorder().trigger.fallEdge);
        QCOMPARE(w.recorder().trigger.level, 12.5);
        QVERIFY(w.recorder().trigger.singleShot);

        SampleRateDialog *smp = w.sampleRateDialog();
        QCOMPARE(smp->objectName(), QStringLiteral("TSMP"));
        QCOMPARE(smp->windowTitle(), QStringLiteral("Sample Rate"));
        QCOMPARE(smp->edit()->text(), QStringLiteral("10"));
        // Cancel after typing 25 and leaving the field: the value before the dialog.
        QTimer::singleShot(0, smp, [smp] {
            smp->edit()->setFocus();
            smp->edit()->selectAll();
            QTest::keyClicks(smp->edit(), QStringLiteral("2a5"));
            QCOMPARE(smp->edit()->text(), QStringLiteral("25"));
            emit smp->edit()->editingFinished();
            QCOMPARE(smp->value(), quint16(25));
            smp->findChild<QPushButton *>(QStringLiteral("CANCEL"))->click();
        });
        w.editCustomRate();
        QCOMPARE(w.recorder().customRate, quint16(10));
        // Accept after 0: taken as 1.
        QTimer::singleShot(0, smp, [smp] {
            smp->edit()->setText(QStringLiteral("0"));
            smp->findChild<QPushButton *>(QStringLiteral("CtrlOK"))->click();
        });
        w.sampleBox()->setCurrentIndex(5); // "Custom"
        w.editCustomRate();
        QCOMPARE(w.recorder().customRate, quint16(1));
        QCOMPARE(w.recorder().sampleRate(), quint16(1));
        w.sampleBox()->setCurrentIndex(3);
        QCOMPARE(w.recorder().sampleRate(), quint16(15));
        t.drive.ui.answers = {Ui::No};
        w.close();
    }

    // While the trigger is awaited nothing is drawn, and the time axis shows
    // the present, not the moment Start was pressed.
    void waitingForTheTriggerShowsNow()
    {
        RecorderUnderTest t;
        QVERIFY(t.Start());
        TrendRecorderWindow &w = *t.window;
        QVERIFY(t.drive.Set(1, DriveRegister::MotorCurrent, 10)); // far below the level
        t.Choose(0, QStringLiteral("Motor Current"));
        w.timeBaseBox()->setCurrentIndex(0); // "10 s"
        w.knob()->setValue(10);              // a 1 s window
        TrendTrigger trigger;
        trigger.channel = 1;
        trigger.level = 90;
        w.recorder().trigger = trigger;
        w.startButton()->click();
        QVERIFY(w.recorder().loopActive());
        QTRY_VERIFY(w.recorder().triggerArmed());
        const double started = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        // Once the window has moved on by two spans, it shows the clock.
        QTRY_VERIFY_WITH_TIMEOUT(w.chart()->xAxis->range().upper > started + 2, 10000);
        const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        QVERIFY(w.chart()->xAxis->range().upper <= now + 0.5);
        QCOMPARE(w.chart()->graph(0)->dataCount(), 0);
        w.stopButton()->click();
        QTRY_VERIFY(!w.recorder().loopActive());
        t.drive.ui.answers = {Ui::No};
        w.close();
    }

    // A recording played back through "&Open" and "Trend File".
    void playsBackTheLastRecording()
    {
        RecorderUnderTest t;
        QVERIFY(t.Start());
        TrendRecorderWindow &w = *t.window;
        QVERIFY(t.drive.Set(1, DriveRegister::MotorCurrent, 150));
        QVERIFY(t.drive.Set(1, DriveRegister::AnalogInput1, 8192));
        QVERIFY(t.drive.sim.command(QStringLiteral("inputs 1 1")).startsWith(QLatin1String("OK")));
        t.Choose(0, QStringLiteral("Motor Current"));
        t.Choose(1, QStringLiteral("AC Input Voltage"));
        t.Choose(2, QStringLiteral("Output Frequency"));
        w.timeBaseBox()->setCurrentIndex(0);
        w.knob()->setValue(30); // a 3 s window
        w.recordOnButton()->click();
        w.startButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.recorder().points().size() >= 6, 10000);
        QTest::qWait(2500);
        w.stopButton()->click();
        QTRY_VERIFY(!w.recorder().loopActive());
        const int written = w.recorder().samplesWritten();
        QVERIFY(written >= 5);
        w.recorder().clearChart();
        QCOMPARE(w.chart()->graph(0)->dataCount(), 0);

        QTimer::singleShot(0, &w, [] {
            QWidget *choice = QApplication::activeModalWidget();
            QVERIFY(choice);
            QCOMPARE(choice->objectName(), QStringLiteral("TOSCTRANSFER"));
            QCOMPARE(choice->windowTitle(), QStringLiteral("Trend File"));
            shoot(choice, QStringLiteral("trend-file-choice.png"));
            choice->findChild<QPushButton *>(QStringLiteral("LastRecording"))->click();
        });
        w.openButton()->click();
        QVERIFY(w.recorder().playbackLoaded());
        QCOMPARE(int(w.recorder().points().size()), written);
        // Every sample is drawn (a break, where the PC was slow to take the
        // next one, is a point without a value).
        int drawn = 0;
        for (auto it = w.chart()->graph(0)->data()->constBegin(); it != w.chart()->graph(0)->data()->constEnd(); ++it)
            drawn += std::isnan(it->value) ? 0 : 1;
        QCOMPARE(drawn, written);
        QCOMPARE(w.chart()->graph(3)->dataCount(), 0); // unused channels stay empty
        QVERIFY(w.windowTitle().startsWith(
            QStringLiteral("Trend Recorder Vantrel KD Series Orvex Software : KDOSC.TMP : ")));
        QCOMPARE(w.recorder().points().last().values[0], 15.0);
        QTest::qWait(150);
        shoot(&w, QStringLiteral("trend-playback.png"));
        t.drive.ui.answers = {Ui::No};
        w.close();
    }

    void setupPageLooks()
    {
        RecorderUnderTest t;
        QVERIFY(t.Start());
        TrendRecorderWindow &w = *t.window;
        w.findChild<QTabWidget *>(QStringLiteral("MainPageControl"))->setCurrentIndex(1);
        QTest::qWait(50);
        shoot(&w, QStringLiteral("trend-setup-page.png"));
        QTimer::singleShot(0, w.triggerWindow(), [&w] {
            shoot(w.triggerWindow(), QStringLiteral("trend-trigger-window.png"));
            w.triggerWindow()->reject();
        });
        w.editTrigger();
        QTimer::singleShot(0, w.sampleRateDialog(), [&w] {
            shoot(w.sampleRateDialog(), QStringLiteral("trend-sample-rate.png"));
            w.sampleRateDialog()->findChild<QPushButton *>(QStringLiteral("CANCEL"))->click();
        });
        w.editCustomRate();
        QCOMPARE(w.recorder().customRate, quint16(10));
        w.close();
    }

    // On a 1024x768 and a 1366x768 screen every button of every page can be
    // reached: none lies beyond the window's edge.
    void fitsLaptopScreens()
    {
        RecorderUnderTest t;
        QVERIFY(t.Start(false));
        TrendRecorderWindow &w = *t.window;
        // The channels' "Scale" buttons show once the scaling window is connected.
        QObject::connect(&w, &TrendRecorderWindow::scaleChannelRequested, &w, [](int) {});
        w.hide();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.findChild<QPushButton *>(QStringLiteral("ScaleButton6"))->isVisible());
        auto *pages = w.findChild<QTabWidget *>(QStringLiteral("MainPageControl"));
        for (const QSize room : {ScreenFit::Small, ScreenFit::Wide}) {
            for (int page = 0; page < pages->count(); ++page) {
                pages->setCurrentIndex(page);
                const QStringList problems = ScreenFit::unusableAt(&w, room);
                QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1x%2 page %3: %4")
                                                            .arg(room.width())
                                                            .arg(room.height())
                                                            .arg(page)
                                                            .arg(problems.join(QStringLiteral(", ")))));
            }
            pages->setCurrentIndex(0);
            shoot(&w, QStringLiteral("trend-%1.png").arg(room.width()));
            ScreenFit::shootScreen(QStringLiteral("screen-trend-%1.png").arg(room.width()));
        }
        w.close();
    }

    void offlineIsPlaybackOnly()
    {
        RecorderUnderTest t;
        QVERIFY(t.Start(false));
        TrendRecorderWindow &w = *t.window;
        QVERIFY(w.recorder().playbackOnly());
        QVERIFY(!w.signalBox(0)->isEnabled());
        QVERIFY(!w.recordOnButton()->isEnabled());
        QVERIFY(w.openButton()->isEnabled());
        QTRY_COMPARE(w.statusText(), QStringLiteral(" STATUS: OFF"));
        w.close();
    }

    // A recording plotted in percent, then in real values; zoom, pan, reset
    // and the cursor with its readings.
    void recordingPlottedWithCursor()
    {
        RecorderUnderTest t;
        QVERIFY(t.Start(false));
        TrendRecorderWindow &w = *t.window;
        const QString path = writeRecording(t.dir.path(), t.drive.state.db, w.recorder().signalList());
        QVERIFY(!path.isEmpty());
        QVERIFY(w.recorder().openRecording(path, false));
        QCOMPARE(w.chart()->graph(0)->dataCount(), RecordingLines);
        QCOMPARE(w.chart()->yAxis->label(), QStringLiteral("%"));
        // Percent of full scale; the symmetric torque in whole percent.
        auto valueAt = [&w](int g, int i) { return (w.chart()->graph(g)->data()->begin() + i)->value; };
        QVERIFY(qAbs(valueAt(0, 120) - 100 * frequencyAt(120) / 60) < 1e-9);
        QVERIFY(qAbs(valueAt(1, 120) - 100 * currentAt(120) / 20) < 1e-6);
        QCOMPARE(valueAt(2, 30), std::round(100 * torqueAt(30) / 200));
        QCOMPARE(w.chart()->graph(0)->name(), QStringLiteral("Output Frequency"));
        QVERIFY(!w.chart()->graph(3)->visible());
        // The window: the time span from the recording's start.
        const double start = w.recorder().points().first().time;
        QVERIFY(qAbs(w.chart()->xAxis->range().lower - start) < 1e-6);
        QVERIFY(qAbs(w.chart()->xAxis->range().size() - 10.0) < 1e-3);
        // 0..120 %, lowered by automatic scaling for the negative torque.
        QCOMPARE(w.chart()->yAxis->range().upper, 120.0);
        QVERIFY(w.chart()->yAxis->range().lower < -30 && w.chart()->yAxis->range().lower > -40);
        w.setLegendShown(true);
        QTest::qWait(50);
        shoot(&w, QStringLiteral("trend-recording-percent.png"));

        // Zoom with the wheel's operation and pan by dragging: the time axis only.
        w.zoomTime(0.25, start + 5);
        QVERIFY(qAbs(w.chart()->xAxis->range().size() - 2.5) < 1e-3);
        QVERIFY(qAbs(w.chart()->xAxis->range().center() - (start + 5)) < 0.6);
        QCOMPARE(w.chart()->yAxis->range().upper, 120.0);
        const double lower = w.chart()->xAxis->range().lower;
        w.panTime(1.5);
        QVERIFY(qAbs(w.chart()->xAxis->range().lower - lower - 1.5) < 1e-6);
        QTest::qWait(50);
        shoot(&w, QStringLiteral("trend-recording-zoomed.png"));
        // A real wheel step over the chart zooms the time axis too.
        const double before = w.chart()->xAxis->range().size();
        QWheelEvent wheel(QPointF(300, 150), w.chart()->mapToGlobal(QPointF(300, 150)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.chart(), &wheel);
        QVERIFY(w.chart()->xAxis->range().size() < before);
        w.resetView();
        QVERIFY(qAbs(w.chart()->xAxis->range().lower - start) < 1e-6);
        QVERIFY(qAbs(w.chart()->xAxis->range().size() - 10.0) < 1e-3);

        // The cursor: a left click in the chart switches to cursor mode; the
        // labels read the values under it.
        QCOMPARE(w.chartMode(), TrendRecorderWindow::ChartMode::Plot);
        QCOMPARE(w.chartHint(), QStringLiteral("DRAW MODE: Click here to activate the measurement cursor"));
        const int px = int(w.chart()->xAxis->coordToPixel(start + 100 * 0.05));
        QTest::mouseClick(w.chart(), Qt::LeftButton, Qt::NoModifier, QPoint(px, 100));
        QCOMPARE(w.chartMode(), TrendRecorderWindow::ChartMode::Cursor);
        QCOMPARE(w.chartHint(), QStringLiteral("CURSOR MODE: Click right mouse button to hide cursor"));
        QCOMPARE(w.cursorPoint(), 100);
        QCOMPARE(w.valueLabel(0)->text(), QStringLiteral("1: %1 Hz").arg(frequencyAt(100), 0, 'f', 1));
        QCOMPARE(w.valueLabel(1)->text(), QStringLiteral("2: %1 A").arg(currentAt(100), 0, 'f', 1));
        // Torque drawn in whole percent of 200; the cursor reads the recorded value.
        QCOMPARE(w.valueLabel(2)->text(), QStringLiteral("3: %1 %").arg(torqueAt(100), 0, 'f', 1));
        QVERIFY(w.valueLabel(2)->text() !=
                QStringLiteral("3: %1 %").arg(200 * std::round(100 * torqueAt(100) / 200) / 100, 0, 'f', 1));
        QCOMPARE(w.valueLabel(3)->text(), QStringLiteral("4: -"));
        w.placeCursor(start + 4.02);
        QCOMPARE(w.cursorPoint(), 80);
        QCOMPARE(w.valueLabel(0)->text(), QStringLiteral("1: %1 Hz").arg(frequencyAt(80), 0, 'f', 1));
        // Unticking a channel in cursor mode refreshes its label.
        w.onBox(1)->click();
        QCOMPARE(w.valueLabel(1)->text(), QStringLiteral("2: -"));
        w.onBox(1)->click();
        w.findChild<QComboBox *>(QStringLiteral("TimeSelect"))->setCurrentIndex(2);
        QTest::qWait(50);
        shoot(&w, QStringLiteral("trend-recording-cursor.png"));
        QTest::mouseClick(w.chart(), Qt::RightButton, Qt::NoModifier, QPoint(px, 100));
        QCOMPARE(w.chartMode(), TrendRecorderWindow::ChartMode::Plot);

        // Real values: the switch asks, clears the chart, and a load draws values as they are.
        t.drive.ui.answers = {Ui::No};
        w.optionBox("RealVal")->click();
        QVERIFY(!w.settings().realValues);
        QVERIFY(!w.optionBox("RealVal")->isChecked());
        QCOMPARE(w.chart()->graph(0)->dataCount(), RecordingLines);
        t.drive.ui.answers = {Ui::Yes};
        w.optionBox("RealVal")->click();
        QCOMPARE(
            t.drive.ui.messages.last().text,
            QStringLiteral("Switching the Y-axis readout will clear the current Trend Recorder picture!, Proceed?"));
        QVERIFY(w.settings().realValues);
        QCOMPARE(w.chart()->graph(0)->dataCount(), 0);
        QCOMPARE(w.chart()->yAxis->label(), QStringLiteral("Actual Values"));
        QVERIFY(w.recorder().openRecording(path, false));
        QCOMPARE(valueAt(0, 120), 20.0);
        QVERIFY(qAbs(valueAt(2, 30) - torqueAt(30)) < 0.006);
        // Automatic scaling fits the axis to the values.
        QVERIFY(w.chart()->yAxis->range().upper >= 60 && w.chart()->yAxis->range().upper < 70);
        QVERIFY(w.chart()->yAxis->range().lower <= -60);
        w.setChartMode(TrendRecorderWindow::ChartMode::Cursor);
        w.placeCursor(start + 5);
        QCOMPARE(w.valueLabel(2)->text(), QStringLiteral("3: %1 %").arg(torqueAt(100), 0, 'f', 1));
        QTest::qWait(50);
        shoot(&w, QStringLiteral("trend-recording-real.png"));
        w.close();
        QCOMPARE(t.store->value(QStringLiteral("OSC/SETTINGS/OSC/REALVAL")).toString(), QStringLiteral("1"));
        QCOMPARE(t.store->value(QStringLiteral("OSC/SETTINGS/OSC/LEGEND")).toString(), QStringLiteral("1"));
    }

    void manualAndAutomaticPlayback()
    {
        RecorderUnderTest t;
        QVERIFY(t.Start(false));
        TrendRecorderWindow &w = *t.window;
        const QString path = writeRecording(t.dir.path(), t.drive.state.db, w.recorder().signalList());
        QVERIFY(w.recorder().openRecording(path, false));
        const double start = w.recorder().points().first().time;
        const double end = w.recorder().points().last().time;
        auto left = [&w] { return w.chart()->xAxis->range().lower; };
        QSlider *bar = w.playbackBar();
        QVERIFY(bar->isEnabled());
        QCOMPARE(bar->minimum(), 1);
        QCOMPARE(bar->maximum(), RecordingLines);
        bar->setValue(300);
        QVERIFY(qAbs(left() - (start + (end - start) / RecordingLines * 300)) < 1e-6);
        w.playbackButton("FASTFORWARD")->click();
        QVERIFY(qAbs(left() - (start + (end - start) / 2 + 1)) < 1e-6);
        w.playbackButton("REVNORMAL")->click();
        QVERIFY(qAbs(left() - (start + (end - start) / 2 + 0.9)) < 1e-6);
        w.playbackButton("HOME")->click();
        QCOMPARE(left(), start);
        w.playbackButton("FASTREVERSE")->click(); // at the start: nothing moves
        QCOMPARE(left(), start);
        // At the end the window stops.
        bar->setValue(RecordingLines);
        const double atEnd = left();
        w.playbackButton("FASTFORWARD")->click();
        w.playbackButton("FWDNORMAL")->click();
        QCOMPARE(left(), atEnd);

        // Automatic: the speed bar sets the tick, each tick moves 0.1 s.
        w.playbackButton("HOME")->click();
        w.speedBar()->setValue(20);
        w.playbackButton("AUTOMATIC")->click();
        QVERIFY(w.playback().automatic());
        QCOMPARE(w.findChild<QTimer *>(QStringLiteral("Timer1"))->interval(), 25);
        QVERIFY(!bar->isEnabled());
        QVERIFY(!w.playbackButton("FWDNORMAL")->isEnabled());
        QVERIFY(!w.playbackButton("AUTOMATIC")->isEnabled());
        QVERIFY(w.playbackButton("HOME")->isEnabled());
        QVERIFY(!w.onBox(0)->isEnabled());
        w.clockTick();
        QVERIFY(qAbs(left() - (start + 0.1)) < 1e-6);
        // HOME ends automatic playback where it is.
        w.playbackButton("HOME")->click();
        QVERIFY(!w.playback().automatic());
        QCOMPARE(w.findChild<QTimer *>(QStringLiteral("Timer1"))->interval(), 250);
        QVERIFY(qAbs(left() - (start + 0.1)) < 1e-6);
        // Running to the end: automatic playback stops by itself.
        bar->setValue(RecordingLines - 20);
        w.playbackButton("AUTOMATIC")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w.playback().automatic(), 10000);
        QVERIFY(w.chart()->xAxis->range().upper > end);
        QVERIFY(bar->isEnabled());
        // No ticked signal: the warning, and manual playback again.
        w.playbackButton("HOME")->click();
        for (int n = 0; n < 3; ++n)
            w.onBox(n)->click();
        t.drive.ui.answers = {Ui::Ok};
        w.playbackButton("AUTOMATIC")->click();
        w.clockTick();
        QCOMPARE(t.drive.ui.messages.last().text, QStringLiteral("NO PLAYBACK SIGNALS SELECTED!"));
        QCOMPARE(t.drive.ui.messages.last().id, MessageId::TrendNoPlaybackSignals);
        QVERIFY(!w.playback().automatic());
        QVERIFY(w.playbackButton("AUTOMATIC")->isEnabled());
        w.close();
    }

    // Samples not taken are a break in the lines; the whole recording in one
    // view; the position bar follows the window and steps by half of it.
    void gapsWholeViewAndPositionBar()
    {
        RecorderUnderTest t;
        QVERIFY(t.Start(false));
        TrendRecorderWindow &w = *t.window;
        w.timeBaseBox()->setCurrentIndex(0); // "10 s"
        w.knob()->setValue(100);
        const QString path = writeRecording(t.dir.path(), t.drive.state.db, w.recorder().signalList(), 200, 260);
        QVERIFY(w.recorder().openRecording(path, false));
        const QVector<TrendSample> &points = w.recorder().points();
        QCOMPARE(points.size(), RecordingLines - 60);
        const double holeStart = points[199].time;
        const double holeEnd = points[200].time;
        for (int n = 0; n < 3; ++n) {
            const QSharedPointer<QCPGraphDataContainer> data = w.chart()->graph(n)->data();
            QCOMPARE(data->size(), points.size() + 1);
            int breaks = 0;
            for (auto it = data->constBegin(); it != data->constEnd(); ++it) {
                if (std::isnan(it->value)) {
                    ++breaks;
                    QVERIFY(it->key > holeStart && it->key < holeEnd);
                }
            }
            QCOMPARE(breaks, 1);
        }

        auto *fit = w.findChild<QPushButton *>(QStringLiteral("FitView"));
        QVERIFY(fit && fit->isVisible() && fit->isEnabled());
        fit->click();
        const QCPRange x = w.chart()->xAxis->range();
        QVERIFY(x.lower <= points.first().time && x.upper >= points.last().time);
        QVERIFY(x.size() < (points.last().time - points.first().time) * 1.1);
        w.chart()->replot(); // drawn now, for the picture
        shoot(&w, QStringLiteral("trend-gap-whole.png"));

        QSlider *bar = w.playbackBar();
        auto left = [&w] { return w.chart()->xAxis->range().lower; };
        w.playbackButton("HOME")->click();
        QCOMPARE(bar->value(), 1);
        w.playbackButton("FASTFORWARD")->click();
        w.playbackButton("FASTFORWARD")->click();
        QCOMPARE(bar->value(), w.playback().position());
        QVERIFY(bar->value() > 1);
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("PlaybackPosition"))->text(), QString::number(bar->value()));
        // A click beside the handle moves half a window: a step the chart shows.
        const double span = w.playback().span();
        const double before = left();
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QVERIFY2(left() - before > span / 4 && left() - before < span, qPrintable(QString::number(left() - before)));
        w.close();
    }

    // Every stored setting reaches its control; what is changed is stored on close.
    void settingsStoredAndRestored()
    {
        RecorderUnderTest t;
        // Values out of range in the store before the window first shows.
        {
            QSettings pre(t.dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
            pre.setValue(QStringLiteral("OSC/SETTINGS/OSC/Grid"), QStringLiteral("9"));
            pre.setValue(QStringLiteral("OSC/SETTINGS/OSC/YSCALE"), QStringLiteral("4"));
            pre.setValue(QStringLiteral("OSC/SETTINGS/SIGNAL2/CHANNELLW2"), QStringLiteral("7"));
            pre.setValue(QStringLiteral("OSC/SETTINGS/COLORS/COLORSIG1"), QStringLiteral("65280"));
        }
        QVERIFY(t.Start(false));
        TrendRecorderWindow &w = *t.window;
        QCOMPARE(w.gridBox()->currentText(), QStringLiteral("Solid"));
        QCOMPARE(w.yRangeBox()->currentIndex(), 0);
        QCOMPARE(t.store->value(QStringLiteral("OSC/SETTINGS/OSC/YSCALE")).toString(), QStringLiteral("0"));
        QCOMPARE(w.lineWidthBox(1)->currentText(), QStringLiteral("1X"));
        QCOMPARE(w.lineWidthBox(0)->currentText(), QStringLiteral("2X"));
        QCOMPARE(w.chart()->graph(0)->pen().width(), 4);
        QCOMPARE(w.chart()->graph(1)->pen().width(), 2);
        QCOMPARE(w.chart()->graph(0)->pen().color(), QColor(0, 255, 0));
        QCOMPARE(w.chart()->graph(1)->pen().color(), QColor(Qt::blue));
        QVERIFY(!w.optionBox("Showlegend1")->isChecked());
        QVERIFY(w.optionBox("AMPM")->isChecked());
        QVERIFY(w.optionBox("AutoScaleCheckBox")->isChecked());
        QVERIFY(w.optionBox("MaxScaleAdjust")->isChecked());
        QVERIFY(w.optionBox("MinScaleAdjust")->isChecked());
        QVERIFY(!w.optionBox("RealVal")->isChecked());
        QCOMPARE(w.timeBaseBox()->currentText(), QStringLiteral("20 s"));
        QCOMPARE(w.knob()->value(), 50);

        w.gridBox()->setCurrentIndex(5); // "None"
        QVERIFY(!w.chart()->xAxis->grid()->visible());
        w.gridBox()->setCurrentIndex(2); // "Dots"
        QVERIFY(w.chart()->xAxis->grid()->visible());
        QCOMPARE(w.chart()->xAxis->grid()->pen().style(), Qt::DotLine);
        w.lineWidthBox(2)->setCurrentIndex(3);
        QCOMPARE(w.chart()->graph(2)->pen().width(), 8);
        w.yRangeBox()->setCurrentIndex(1);
        QCOMPARE(w.chart()->yAxis->range().lower, -120.0);
        w.optionBox("AMPM")->click();
        auto ticker = w.chart()->xAxis->ticker().dynamicCast<QCPAxisTickerDateTime>();
        QCOMPARE(ticker->dateTimeFormat(), QStringLiteral("HH:mm:ss.zzz"));
        w.optionBox("Showlegend1")->click();
        QVERIFY(w.chart()->legend->visible());
        w.optionBox("MinScaleAdjust")->click();
        // A swatch click: the colour dialog, then chart, swatch and store at once.
        w.chooseColour = [](const QColor &, const QString &) { return QColor(0x12, 0x34, 0x56); };
        QTest::mouseClick(w.swatch(3), Qt::LeftButton);
        QCOMPARE(w.chart()->graph(3)->pen().color(), QColor(0x12, 0x34, 0x56));
        QVERIFY(w.swatch(3)->styleSheet().contains(QStringLiteral("#123456")));
        QCOMPARE(t.store->value(QStringLiteral("OSC/SETTINGS/COLORS/COLORSIG4")).toString(), QString::number(0x563412));
        w.findChild<QTabWidget *>(QStringLiteral("MainPageControl"))->setCurrentIndex(1);
        QTest::qWait(50);
        shoot(&w, QStringLiteral("trend-settings-page.png"));
        w.close();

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
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.gridBox()->currentText(), QStringLiteral("Dots"));
        QCOMPARE(w.yRangeBox()->currentIndex(), 1);
        QVERIFY(!w.optionBox("AMPM")->isChecked());
        QVERIFY(!w.optionBox("MinScaleAdjust")->isChecked());
        QCOMPARE(w.chart()->graph(3)->pen().color(), QColor(0x12, 0x34, 0x56));
        w.close();
    }

    void signalColorsDialog()
    {
        RecorderUnderTest t;
        QVERIFY(t.Start(false));
        TrendRecorderWindow &w = *t.window;
        SignalColorsDialog *d = w.signalColorsDialog();
        QCOMPARE(d->objectName(), QStringLiteral("TSIGCOLOR"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Signal Colors"));
        QCOMPARE(d->swatch(0)->toolTip(), QStringLiteral("Click here to change trace color"));
        QCOMPARE(d->acceptButton()->text(), QStringLiteral("&Accept"));
        QCOMPARE(d->cancelButton()->text(), QStringLiteral("&Cancel"));
        w.chooseColour = [](const QColor &, const QString &) { return QColor(0xff, 0x80, 0x00); };
        // "Change" 2 acts at once; Cancel keeps it.
        QTimer::singleShot(0, d, [d] {
            QCOMPARE(d->swatch(0)->styleSheet().contains(QStringLiteral("#ff0000")), true);
            shoot(d, QStringLiteral("trend-signal-colors.png"));
            d->changeButton(1)->click();
            QVERIFY(d->swatch(1)->styleSheet().contains(QStringLiteral("#ff8000")));
            d->cancelButton()->click();
        });
        w.editSignalColors();
        QCOMPARE(w.chart()->graph(1)->pen().color(), QColor(0xff, 0x80, 0x00));
        QCOMPARE(t.store->value(QStringLiteral("OSC/SETTINGS/COLORS/COLORSIG2")).toString(), QString::number(0x0080ff));
        QVERIFY(w.swatch(1)->styleSheet().contains(QStringLiteral("#ff8000")));
        // A cancelled colour dialog changes nothing.
        w.chooseColour = [](const QColor &, const QString &) { return QColor(); };
        QTimer::singleShot(0, d, [d] {
            d->changeButton(4)->click();
            d->acceptButton()->click();
        });
        w.editSignalColors();
        QCOMPARE(w.chart()->graph(4)->pen().color(), QColor(128, 0, 128));
        QVERIFY(!t.store->contains(QStringLiteral("OSC/SETTINGS/COLORS/COLORSIG5")));
        w.close();
    }

    // The report of a played-back recording, its page, and the samples as CSV.
    void reportAndCsv()
    {
        RecorderUnderTest t;
        QVERIFY(t.Start(false));
        TrendRecorderWindow &w = *t.window;
        t.drive.state.project.setProjectName(QStringLiteral("Conveyor line 3"));
        t.drive.state.project.setUserName(QStringLiteral("J. Service"));
        QStringList lines{QStringLiteral("Ramp up and down"), QStringLiteral("Torque swing")};
        w.setReportLines(&lines);
        const QString path = writeRecording(t.dir.path(), t.drive.state.db, w.recorder().signalList());
        QVERIFY(w.recorder().openRecording(path, false));
        const ReportModel r = w.report();
        QCOMPARE(r.text(QStringLiteral("ProjectName")), QStringLiteral("Conveyor line 3"));
        QCOMPARE(r.text(QStringLiteral("UserName")), QStringLiteral("J. Service"));
        QCOMPARE(r.text(QStringLiteral("UserInfo")), QStringLiteral("Ramp up and down\nTorque swing\n"));
        QCOMPARE(r.text(QStringLiteral("SIGNAL1")), QStringLiteral("Output Frequency"));
        QCOMPARE(r.text(QStringLiteral("SIGNAL4")), QStringLiteral("NOT USED"));
        QCOMPARE(r.object(QStringLiteral("SIG2COLOR"))->fill, QColor(Qt::blue));
        QCOMPARE(r.text(QStringLiteral("NODE1")), QStringLiteral("<No Network>"));
        QCOMPARE(r.text(QStringLiteral("ONLINE_Label")), QStringLiteral("OFFLINE"));
        QVERIFY(r.isVisible(QStringLiteral("CHART01")));
        QVERIFY(!r.object(QStringLiteral("CHART01"))->picture.isNull());
        const QImage page = ReportRenderer(r).renderPage(0, 100);
        QVERIFY(!page.isNull());
        saveShot(page, QStringLiteral("trend-report-page.png"));

        const QString csv = t.dir.filePath(QStringLiteral("samples.csv"));
        t.drive.ui.fileAnswers = {csv};
        QVERIFY(w.exportCsvCommand());
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList rows =
            QString::fromUtf8(f.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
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
        QCOMPARE(w.mailStatus()->text(), QStringLiteral("-"));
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
        RecorderUnderTest t;
        QVERIFY(t.Start());
        QCOMPARE(t.window->findChild<QComboBox *>(QStringLiteral("Node1"))->currentText(),
                 QStringLiteral("No Network"));
        QVERIFY(!t.window->findChild<QComboBox *>(QStringLiteral("Node1"))->isEnabled());
        t.window->close();

        ProgramState &s = t.drive.state;
        s.comm.networkType = CommSettings::DriveNetwork;
        s.network.node(1).present = true;
        s.network.node(5).present = true;
        int scans = 0;
        TrendContext c{s.db,    s.comm,      s.network, s.project, t.drive.ui, s.link.get(), s.scheduler.get(),
                       nullptr, t.dir.path()};
        TrendRecorderWindow w(c, *t.store);
        w.scanNetwork = [&] {
            ++scans;
            s.network.networkScanned = true;
        };
        w.viewNetwork = [] {};
        t.drive.ui.answers = {Ui::Yes};
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(t.drive.ui.messages.last().text,
                 QStringLiteral("Network has not been scanned!, would you like to scan it now?"));
        QCOMPARE(scans, 1);
        auto *node = w.findChild<QComboBox *>(QStringLiteral("Node3"));
        QCOMPARE(node->count(), 2);
        QCOMPARE(node->itemText(0), QStringLiteral("Node 001"));
        QCOMPARE(node->itemText(1), QStringLiteral("Node 005"));
        QCOMPARE(node->currentText(), QStringLiteral("Node 001")); // the active drive
        QVERIFY(node->isEnabled());
        QVERIFY(w.findChild<QAction *>(QStringLiteral("ScanNetw"))->isEnabled());
        QVERIFY(w.findChild<QAction *>(QStringLiteral("SHOWNW"))->isEnabled());
        node->setCurrentIndex(1);
        QCOMPARE(w.recorder().channel(2).node, 5);
        QCOMPARE(w.report().text(QStringLiteral("NODE3")), QStringLiteral("Node 005"));
        // "&Scan Network" scans again and fills the lists anew.
        s.network.node(7).present = true;
        w.findChild<QAction *>(QStringLiteral("ScanNetw"))->trigger();
        QCOMPARE(scans, 2);
        QCOMPARE(node->count(), 3);
        QCOMPARE(node->currentText(), QStringLiteral("Node 001"));
        t.drive.ui.answers = {Ui::No};
        w.close();
    }

    void demoModeOffline()
    {
        RecorderUnderTest t;
        QVERIFY(t.Start(false));
        TrendRecorderWindow &w = *t.window;
        w.demoButton()->click();
        QVERIFY(w.recorder().demoRunning());
        QCOMPARE(w.signalBox(0)->currentText(), QStringLiteral("Output Frequency"));
        QCOMPARE(w.signalBox(1)->currentText(), QStringLiteral("Motor Current"));
        QCOMPARE(w.chart()->graph(0)->name(), QStringLiteral("Demo (Simulation)"));
        QTRY_COMPARE(w.statusText(), QStringLiteral(" STATUS: DEMO RUNNING"));
        QTRY_VERIFY(w.chart()->graph(0)->dataCount() >= 3);
        QVERIFY(!w.chart()->graph(2)->visible());
        // 31.5 .. 31.9 Hz of the 60 Hz maximum frequency, in percent.
        const double v = w.chart()->graph(0)->data()->begin()->value;
        QVERIFY2(v >= 52.5 && v <= 100 * 31.9 / 60 + 1e-9, qPrintable(QString::number(v)));
        QVERIFY(w.valueLabel(0)->text().startsWith(QLatin1String("1: 31.")));
        QCOMPARE(w.report().text(QStringLiteral("ONLINE_Label")), QStringLiteral("DEMO MODE"));
        // Chart modes are ignored while it runs.
        w.setChartMode(TrendRecorderWindow::ChartMode::Zoom);
        QCOMPARE(w.chartMode(), TrendRecorderWindow::ChartMode::Plot);
        w.stopButton()->click();
        QVERIFY(!w.recorder().demoRunning());
        QTRY_COMPARE(w.statusText(), QStringLiteral(" STATUS: OFF"));
        const int points = w.chart()->graph(0)->dataCount();
        QTest::qWait(600);
        QCOMPARE(w.chart()->graph(0)->dataCount(), points);
        w.close();
    }

    void demoModeRefusedOnline()
    {
        RecorderUnderTest t;
        QVERIFY(t.Start());
        TrendRecorderWindow &w = *t.window;
        w.demoButton()->click();
        QVERIFY(!w.recorder().demoRunning());
        QCOMPARE(t.drive.ui.messages.last().text, QStringLiteral("Demo mode can only be used offline."));
        QCOMPARE(t.drive.ui.messages.last().id, MessageId::TrendDemoOffline);
        w.close();
    }

    void mainWindowOpensTheRecorder()
    {
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        ProgramState state;
        ScriptedAppUi ui{state};
        state.db.buildAll();
        state.settings.load(store);
        SplashScreen splash(state.shell, {});
        state.createLink(ui);
        MainWindow form(state, ui, store);
        form.helpFolders = {QStringLiteral(KD_HELP_SOURCE)};
        form.openUrl = [](const QUrl &) { return true; };
        QVERIFY(form.trendAct->isEnabled());
        bool shown = false, playbackOnly = false, modal = false;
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
        ui.answers = {Ui::Ok, Ui::No};
        form.close();
    }
};

QTEST_MAIN(TestTrendRecorderWindow)
#include "tst_trendrecorderwindow.moc"
