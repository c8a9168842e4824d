// The keypad window against kdsim: the drive run from its keys, the trip shown
// and reset, Esc as the Stop key, the closing question, the warning window and
// the main window's "Keypad (HMI)". Pictures go to /work/shots/keypad.

#include "../../hmi/keypadfixture.h"
#include "findcontrol.h"
#include "gui/hmi/keypadwarningdialog.h"
#include "gui/hmi/keypadwindow.h"
#include "gui/shell/mainwindow.h"
#include "gui/widgets/led.h"
#include "gui/widgets/sevensegmentdisplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

using namespace DriveRegister;

namespace {

// Pictures are always attempted here; when the folder cannot be made, nothing is saved and the
// test goes on.
void shoot(QWidget &w, const QString &name)
{
    const QString dir = QStringLiteral("/work/shots/keypad");
    if (!QDir().mkpath(dir))
        return;
    w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Runs `act` on the next modal window to appear (a message box or a dialog).
void onNextModal(const std::function<void(QWidget *)> &act)
{
    // Parentless timer that polls every 20 ms until a modal widget exists, then deletes itself.
    auto *poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        // No modal window yet: keep polling.
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Stopped before act, since act may spin nested event loops in which the timer would
        // otherwise fire again.
        poll->stop();
        poll->deleteLater();
        act(modal);
    });
    poll->start();
}

} // namespace

class TestKeypadWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;

    // Opens the window online, takes PC control and runs at 900 rpm.
    static bool runFromTheKeys(KeypadFixture &fx, KeypadWindow &w)
    {
        // Shown without a window beside it; one poll confirms the keypad reads the drive.
        w.showBeside(nullptr);
        if (!fx.polls(1))
            return false;
        findControl<QPushButton>(w, "onButton")->click();
        // PC control and the reference-channel lamp are both needed before a typed reference is
        // taken.
        if (!fx.until([&] { return fx.keypad->pcControl() && fx.keypad->display().referenceChannelLamp; }))
            return false;
        auto *reference = findControl<QLineEdit>(w, "referenceEdit");
        reference->setFocus();
        // Selecting all first makes "900" replace the field's text; Return enters it before Run is
        // clicked.
        reference->selectAll();
        QTest::keyClicks(reference, QStringLiteral("900"));
        QTest::keyClick(reference, Qt::Key_Return);
        findControl<QPushButton>(w, "runButton")->click();
        // Running is confirmed only when fx.frequency() reaches exactly 300 and the state text
        // reads "RUN".
        return fx.until([&] { return fx.frequency() == 300 && findControl<QLabel>(w, "stateLabel")->text() == "RUN"; });
    }

private slots:
    void initTestCase() { DriveFixture::isolateSettings(m_settings.path()); }

    void runningDriveIsShown()
    {
        KeypadFixture fx;
        QVERIFY(fx.start());
        KeypadWindow w(*fx.keypad);
        QCOMPARE(w.objectName(), QStringLiteral("TOPERATOR"));
        QCOMPARE(w.windowTitle(), QStringLiteral("HMI"));
        QVERIFY(runFromTheKeys(fx, w));
        // The speed reference register holds the entered rpm unchanged.
        QCOMPARE(fx.get(SpeedReference), 900);
        // The main display shows the first signal: the frequency reference.
        QVERIFY(fx.until([&] { return findControl<SevenSegmentDisplay>(w, "mainDisplay")->text() == "30.0"; }));
        // "(PC Control)" is added to the title while the keypad holds control.
        QCOMPARE(w.windowTitle(), QStringLiteral("KD Series Drive HMI : ONLINE (PC Control)"));
        QCOMPARE(findControl<QLabel>(w, "stateLabel")->text(), QStringLiteral("RUN"));
        QCOMPARE(findControl<QLabel>(w, "monitorTitleLabel")->text(), QStringLiteral("Frequency reference"));
        QVERIFY(findControl<Led>(w, "runLed")->isOn());
        QVERIFY(findControl<Led>(w, "forwardLed")->isOn());
        QVERIFY(!findControl<Led>(w, "faultLed")->isOn());
        // Under PC control, On is disabled and Off is enabled.
        QVERIFY(!findControl<QPushButton>(w, "onButton")->isEnabled());
        QVERIFY(findControl<QPushButton>(w, "offButton")->isEnabled());
        QCOMPARE(findControl<QLabel>(w, "maxFrequencyLabel")->text(), QStringLiteral("60.0"));
        QVERIFY(!findControl<QLabel>(w, "commLostLabel")->isVisible());
        QVERIFY(fx.polls(6)); // every monitor line once
        // The first monitor line has been filled by the polls.
        QVERIFY(!findControl<QLabel>(w, "monitorLine1")->text().isEmpty());
        shoot(w, QStringLiteral("keypad-running"));
        // Running from the keys raises no message.
        QVERIFY(fx.drive.ui.messages.isEmpty());

        // Esc is the Stop key wherever the focus is; the window stays open.
        findControl<QLineEdit>(w, "referenceEdit")->setFocus();
        // The key goes to the window while the focus sits in the reference field.
        QTest::keyClick(&w, Qt::Key_Escape);
        // Stop shows as the command word reading 14; the window stays open while the drive ramps
        // to zero.
        QVERIFY(fx.until([&] { return fx.get(CommandWord) == 14; }));
        QVERIFY(w.isVisible());
        QVERIFY(fx.until([&] { return fx.frequency() == 0; }));
        // No answers the close question that comes up while PC control is still held.
        fx.drive.ui.answers = {Ui::No};
        findControl<QPushButton>(w, "closeButton")->click();
        QVERIFY(!w.isVisible());
    }

    // The reference field takes rpm and says so; a click into it selects its
    // number, ready to be typed over.
    void referenceFieldInRpm()
    {
        KeypadFixture fx;
        QVERIFY(fx.start());
        KeypadWindow w(*fx.keypad);
        w.showBeside(nullptr);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(fx.polls(1));
        QCOMPARE(findControl<QLabel>(w, "referenceUnitLabel")->text(), QStringLiteral("rpm"));
        QCOMPARE(KeypadWindow::ReferenceUnit, QStringLiteral("rpm"));
        auto *reference = findControl<QLineEdit>(w, "referenceEdit");
        reference->setText(QStringLiteral("1200"));
        QVERIFY(!reference->hasFocus());
        // The click lands 4 pixels in from the left, at mid height, inside the text.
        QTest::mouseClick(reference, Qt::LeftButton, {}, QPoint(4, reference->height() / 2));
        QVERIFY(reference->hasFocus());
        // QTRY because the selection may be made after the click is handled.
        QTRY_COMPARE(reference->selectedText(), QStringLiteral("1200"));
        QTest::keyClicks(reference, QStringLiteral("900"));
        QCOMPARE(reference->text(), QStringLiteral("900"));
        findControl<QPushButton>(w, "closeButton")->click();
        QVERIFY(!w.isVisible());
    }

    void trippedDriveIsShownAndReset()
    {
        KeypadFixture fx;
        QVERIFY(fx.start());
        KeypadWindow w(*fx.keypad);
        QVERIFY(runFromTheKeys(fx, w));
        // Trip code 9 is shown as "Over current fault" in the monitor title.
        QVERIFY(fx.drive.sim.command("trip 1 9").startsWith("OK"));
        QVERIFY(fx.until([&] { return findControl<QLabel>(w, "monitorTitleLabel")->text() == "Over current fault"; }));
        QCOMPARE(findControl<QLabel>(w, "stateLabel")->text(), QStringLiteral("FLT"));
        QVERIFY(findControl<Led>(w, "faultLed")->isOn());
        QVERIFY(!findControl<Led>(w, "runLed")->isOn());
        shoot(w, QStringLiteral("keypad-tripped"));
        // F8 is the Stop key too; with a fault shown it resets.
        QTest::keyClick(&w, Qt::Key_F8);
        // The reset shows as bit 0x0008 of the status word clearing and the state text returning
        // to "RDY".
        QVERIFY(fx.until([&] { return (fx.get(StatusWord) & 0x0008) == 0; }));
        QVERIFY(fx.until([&] { return findControl<QLabel>(w, "stateLabel")->text() == "RDY"; }));
        QVERIFY(!findControl<Led>(w, "faultLed")->isOn());
        fx.drive.ui.answers = {Ui::No};
        findControl<QPushButton>(w, "closeButton")->click();
    }

    void communicationLostBlinks()
    {
        KeypadFixture fx;
        QVERIFY(fx.start());
        KeypadWindow w(*fx.keypad);
        w.showBeside(nullptr);
        QVERIFY(fx.polls(1));
        // From now on the simulator never replies; the loss may take up to 30 seconds to show.
        QVERIFY(fx.drive.sim.command("fault noreply always").startsWith("OK"));
        QVERIFY(fx.until([&] { return findControl<QLabel>(w, "commLostLabel")->isVisible(); }, 30000));
        QCOMPARE(findControl<QLabel>(w, "commLostLabel")->text(), QStringLiteral("Warning Communication Lost"));
        // On and off every half second.
        QSet<QString> looks;
        QTimer sample;
        connect(&sample, &QTimer::timeout,
                [&] { looks.insert(findControl<QLabel>(w, "commLostLabel")->styleSheet()); });
        sample.start(50);
        QVERIFY(QTest::qWaitFor([&] { return looks.size() == 2; }, 5000));
        shoot(w, QStringLiteral("keypad-communication-lost"));
        // Replies resume and the warning hides again.
        QVERIFY(fx.drive.sim.command("fault off").startsWith("OK"));
        QVERIFY(fx.until([&] { return !findControl<QLabel>(w, "commLostLabel")->isVisible(); }, 30000));
        findControl<QPushButton>(w, "closeButton")->click();
    }

    // The line lost while the drive runs under PC control: the loss shows at
    // once with the readings gone, STOP is taken and shown waiting; closing
    // says the stop was not sent.
    void lineLostShowsTheLoss()
    {
        KeypadFixture fx;
        QVERIFY(fx.start());
        KeypadWindow w(*fx.keypad);
        QVERIFY(runFromTheKeys(fx, w));
        QVERIFY(fx.until([&] { return findControl<SevenSegmentDisplay>(w, "mainDisplay")->text() == "30.0"; }));
        // The simulator is stopped and the port pointed at a file that does not exist, so the link
        // cannot come back.
        fx.drive.sim.stop();
        fx.drive.state.comm.portName = fx.drive.flashDir.filePath("ttyGone");
        QVERIFY(fx.until([&] { return findControl<QLabel>(w, "commLostLabel")->isVisible(); }));
        QCOMPARE(w.windowTitle(), QStringLiteral("KD Series Drive HMI : OFFLINE"));
        QCOMPARE(findControl<QLabel>(w, "stateLabel")->text(), QStringLiteral("---"));
        // Readings that are no longer current show the keypad's NotCurrent text instead of old
        // values.
        QCOMPARE(findControl<SevenSegmentDisplay>(w, "mainDisplay")->text(), KeypadController::NotCurrent);
        QCOMPARE(findControl<QLabel>(w, "maxFrequencyLabel")->text(), KeypadController::NotCurrent);
        QVERIFY(!findControl<Led>(w, "runLed")->isOn());
        QVERIFY(!findControl<Led>(w, "commandChannelLed")->isOn());
        QVERIFY(!findControl<QLabel>(w, "stopWaitingLabel")->isVisible());
        // Stop while offline shows the waiting label and raises no message.
        findControl<QPushButton>(w, "stopButton")->click();
        QVERIFY(findControl<QLabel>(w, "stopWaitingLabel")->isVisible());
        QVERIFY(fx.drive.ui.messages.isEmpty());
        shoot(w, QStringLiteral("keypad-line-lost"));
        findControl<QPushButton>(w, "closeButton")->click();
        QVERIFY(!w.isVisible());
        // Closing reports exactly once that the stop was not sent, with the StopNotSent text.
        QCOMPARE(fx.messageTexts(MessageId::KeypadStopNotSent), QStringList{KeypadController::StopNotSent});
    }

    // Each row pairs an answer to the close question with whether the window is still open
    // afterwards.
    void closeAsksUnderPcControl_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("open");
        QTest::newRow("abort") << int(Ui::Abort) << true;
        QTest::newRow("yes") << int(Ui::Yes) << true;
        QTest::newRow("no") << int(Ui::No) << false;
    }
    void closeAsksUnderPcControl()
    {
        QFETCH(int, answer);
        QFETCH(bool, open);
        KeypadFixture fx;
        QVERIFY(fx.start());
        KeypadWindow w(*fx.keypad);
        w.showBeside(nullptr);
        QVERIFY(fx.polls(1));
        findControl<QPushButton>(w, "onButton")->click();
        QVERIFY(fx.until([&] { return fx.keypad->pcControl(); }));
        // The data column holds an int, so it is cast back to a Ui button.
        fx.drive.ui.answers = {Ui::Button(answer)};
        findControl<QPushButton>(w, "closeButton")->click();
        QCOMPARE(w.isVisible(), open);
        QCOMPARE(fx.drive.ui.messages.last().id, MessageId::KeypadCloseQuestion);
        // Yes keeps the window open but gives control back: PC control ends and the command
        // channel register reads 1.
        if (answer == Ui::Yes)
            QVERIFY(fx.until([&] { return !fx.keypad->pcControl() && fx.get(CommandChannel) == 1; }));
        // A window still open is closed with No, so every row ends closed with the keypad
        // inactive.
        if (w.isVisible()) {
            fx.drive.ui.answers = {Ui::No};
            findControl<QPushButton>(w, "closeButton")->click();
        }
        QVERIFY(!w.isVisible());
        QVERIFY(!fx.keypad->active());
    }

    void warningWindow()
    {
        // Built without being shown for the text checks; it is shown only for the picture.
        KeypadWarningDialog d;
        QCOMPARE(d.objectName(), QStringLiteral("TWarning"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Warning"));
        QVERIFY(d.findChild<QLabel *>("Label1"));
        QCOMPARE(d.findChild<QLabel *>("Label1")->text(),
                 QStringLiteral("Make sure it is safe to control the connected drive(s) with this program. Click "
                                "Accept to continue or Cancel to go back to the previous window."));
        QCOMPARE(findControl<QCheckBox>(d, "hideBox")->text(), QStringLiteral("Hide dialog"));
        QCOMPARE(findControl<QPushButton>(d, "acceptButton")->text(), QStringLiteral("&Accept"));
        QCOMPARE(findControl<QPushButton>(d, "cancelButton")->text(), QStringLiteral("&Cancel"));
        // Cancel, not Accept, is the default button.
        QVERIFY(findControl<QPushButton>(d, "cancelButton")->isDefault());
        d.show();
        shoot(d, QStringLiteral("keypad-warning"));
    }

    // The main window's command: the warning first; Cancel leaves the drive
    // alone and "Hide dialog" is kept; Accept opens the keypad modally.
    void mainWindowCommand()
    {
        KeypadFixture fx;
        QVERIFY(fx.start());
        QTemporaryDir dir;
        QSettings store(dir.filePath("KD.ini"), QSettings::IniFormat);
        MainWindow form(fx.drive.state, fx.drive.ui, store);
        QVERIFY(form.keypadAct->isEnabled());
        QVERIFY(form.keypadBtn->isEnabled());

        bool sawWarning = false;
        // Any other modal window is closed unanswered, leaving sawWarning false.
        onNextModal([&](QWidget *modal) {
            sawWarning = modal->objectName() == "TWarning";
            auto *d = qobject_cast<KeypadWarningDialog *>(modal);
            if (!d) {
                modal->close();
                return;
            }
            // "Hide dialog" is ticked before Cancel, so the choice is kept although the keypad
            // stays closed.
            findControl<QCheckBox>(d, "hideBox")->setChecked(true);
            findControl<QPushButton>(d, "cancelButton")->click();
        });
        form.keypadAct->trigger();
        QVERIFY(sawWarning);
        QVERIFY(!form.keypadOpen());
        // The ticked box turns the warning setting off and stores "0" under the L28 option key;
        // the keypad has not polled.
        QVERIFY(!fx.drive.state.settings.warnOnHmiActivation);
        QCOMPARE(store.value(ProgramSettings::optionKey("L28")).toString(), QStringLiteral("0"));
        QCOMPARE(form.keypad().pollCount(), 0);

        // Without the warning now: the keypad opens at once, modally, online.
        QString caption;
        bool polled = false;
        onNextModal([&](QWidget *modal) {
            // A failed QVERIFY here only leaves the lambda, so polled stays false and the outer
            // check fails.
            QVERIFY(QTest::qWaitFor([&] { return form.keypad().pollCount() > 0; }, 10000));
            polled = true;
            caption = modal->windowTitle();
            QCOMPARE(modal->objectName(), QStringLiteral("TOPERATOR"));
            // Closing the modal keypad ends its run, so trigger() returns.
            modal->close();
        });
        form.keypadAct->trigger();
        QVERIFY(polled);
        // No control was taken, so the title has no "(PC Control)" part.
        QCOMPARE(caption, QStringLiteral("KD Series Drive HMI : ONLINE"));
        QVERIFY(!form.keypadOpen());
        QVERIFY(!form.keypad().active());
    }

    // "HMI Panel (Keypad)" of the modal trend recorder: the keypad opens in
    // front of it, as its child so that it takes input, polls, and goes home
    // to the main window when it closes.
    void besideTheModalTrendRecorder()
    {
        KeypadFixture fx;
        QVERIFY(fx.start());
        QTemporaryDir dir;
        QSettings store(dir.filePath("KD.ini"), QSettings::IniFormat);
        MainWindow form(fx.drive.state, fx.drive.ui, store);
        bool shown = false, polled = false, wasChild = false;
        // The trend recorder runs modally; the keypad is opened and closed from inside its run.
        onNextModal([&](QWidget *modal) {
            form.showKeypad();
            shown = form.keypadOpen();
            // The keypad is parented to the modal recorder, and at least two polls show it reading
            // the drive.
            wasChild = form.keypadWindow()->parentWidget() == modal;
            polled = QTest::qWaitFor([&] { return form.keypad().pollCount() >= 2; }, 10000);
            // The keypad is closed before the recorder so that it is reparented back to the main
            // window.
            form.closeKeypad();
            modal->close();
        });
        form.trendAct->trigger();
        QVERIFY(shown);
        QVERIFY(wasChild);
        QVERIFY(polled);
        QVERIFY(!form.keypadOpen());
        QCOMPARE(form.keypadWindow()->parentWidget(), &form);
        QVERIFY(!form.keypad().active());
    }

    void mainWindowCommandOffline()
    {
        KeypadFixture fx;
        QVERIFY(fx.start());
        // The link is closed before the main window is built, so the keypad opens offline.
        fx.drive.state.link->closeLink();
        QTemporaryDir dir;
        QSettings store(dir.filePath("KD.ini"), QSettings::IniFormat);
        MainWindow form(fx.drive.state, fx.drive.ui, store);
        QString caption, maxFrequency;
        onNextModal([&](QWidget *modal) {
            caption = modal->windowTitle();
            if (auto *w = qobject_cast<KeypadWindow *>(modal))
                maxFrequency = findControl<QLabel>(w, "maxFrequencyLabel")->text();
            modal->close();
        });
        form.keypadAct->trigger();
        // The exact caption expected here has no space before the colon.
        QCOMPARE(caption, QStringLiteral("KD Series Drive HMI: OFFLINE"));
        // The maximum frequency label shows "60.0" even offline, and no poll is made.
        QCOMPARE(maxFrequency, QStringLiteral("60.0"));
        QCOMPARE(form.keypad().pollCount(), 0);
    }
};

QTEST_MAIN(TestKeypadWindow)
#include "tst_keypadwindow.moc"
