// The trend recorder's windows: the recorder against kdsim with its live
// chart, the time span, the trigger and sample-rate windows, closing with the
// stored time base, and the main window's command that opens it.
// With KD_SHOTS set to a folder, a live recording is also saved there as PNGs.

#include "drivefixture.h"
#include "gui/shell/mainwindow.h"
#include "gui/shell/splashscreen.h"
#include "gui/trend/sampleratedialog.h"
#include "gui/trend/trendrecorderwindow.h"
#include "gui/trend/trendwindows.h"
#include "gui/trend/triggerwindow.h"
#include "protocol/driveregisters.h"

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
        TrendContext c{s.db,     s.comm,       s.network,         s.project, s.linkOwner,
                       drive.ui, s.link.get(), s.scheduler.get(), nullptr,   dir.path()};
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
        QCOMPARE(w.chart()->graph(0)->dataCount(), written);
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

    void mainWindowOpensTheRecorder()
    {
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        ProgramState state;
        ScriptedUi ui;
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
