// The "Error Detected" dialog, driven through its widgets.
#include "gui/link/commerrordialog.h"
#include "gui/shell/widgetui.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

// Runs `action` on the dialog once it is shown modally.
void whenShown(const std::function<void(CommErrorDialog *)> &action)
{
    // The zero-delay timer fires only once the event loop runs, which happens inside the dialog's
    // modal loop, so activeModalWidget is the dialog by then; a failing QVERIFY here returns only
    // from this lambda, and then the action is skipped.
    QTimer::singleShot(0, [action] {
        auto *form = qobject_cast<CommErrorDialog *>(QApplication::activeModalWidget());
        QVERIFY(form);
        action(form);
    });
}

} // namespace

class TestErrForm : public QObject {
    Q_OBJECT
private slots:
    void layout()
    {
        CommErrorDialog form;
        // The true argument leaves Ignore enabled (checked below); the "\r" in the message is
        // expected to come out as a line break in errorText.
        form.prepare(QStringLiteral("F-01: Frequency\r Write-in Upper/lower Limit Error"), true);
        QCOMPARE(form.windowTitle(), QStringLiteral("Error Detected"));
        QCOMPARE(form.headerBand->text(), QStringLiteral("Communication Error"));
        QCOMPARE(form.headerBand->palette().color(QPalette::Window), QColor(Qt::red));
        QVERIFY(form.headerBand->autoFillBackground());
        QCOMPARE(form.errorText->text(), QStringLiteral("F-01: Frequency\n Write-in Upper/lower Limit Error"));
        QVERIFY(form.errorText->alignment() & Qt::AlignHCenter);
        QCOMPARE(form.retryBtn->text(), QStringLiteral("&Retry"));
        QCOMPARE(form.retryBtn->toolTip(), QStringLiteral("Send command again"));
        QCOMPARE(form.abortBtn->text(), QStringLiteral("&Abort"));
        QCOMPARE(form.abortBtn->toolTip(), QStringLiteral("Abort transmission"));
        QCOMPARE(form.ignoreBtn->text(), QStringLiteral("&Ignore"));
        QCOMPARE(form.ignoreBtn->toolTip(), QStringLiteral("Ignore error and continue"));
        QVERIFY(form.ignoreBtn->isEnabled());
        // prepare can be called again on the same form; with false the Ignore button is disabled.
        form.prepare(QStringLiteral("Received CRC does not match!"), false);
        QVERIFY(!form.ignoreBtn->isEnabled());
    }

    void buttons_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("choice");
        // which picks the action run in buttons(): 0 to 2 click Retry, Abort or Ignore, 3 presses
        // Escape, and anything else closes the frame; choice is the Ui value execute must return,
        // so Escape counts as Abort and closing the frame as NoButton.
        QTest::newRow("retry") << 0 << int(Ui::Retry);
        QTest::newRow("abort") << 1 << int(Ui::Abort);
        QTest::newRow("ignore") << 2 << int(Ui::Ignore);
        QTest::newRow("escape") << 3 << int(Ui::Abort);
        QTest::newRow("frame closed") << 4 << int(Ui::NoButton);
    }
    void buttons()
    {
        QFETCH(int, which);
        QFETCH(int, choice);
        whenShown([which](CommErrorDialog *f) {
            QVERIFY(f->isVisible());
            switch (which) {
            case 0: QTest::mouseClick(f->retryBtn, Qt::LeftButton); break;
            case 1: QTest::mouseClick(f->abortBtn, Qt::LeftButton); break;
            case 2: QTest::mouseClick(f->ignoreBtn, Qt::LeftButton); break;
            case 3: QTest::keyClick(f, Qt::Key_Escape); break;
            default: f->close(); break;
            }
        });
        // execute blocks in its modal loop until the queued action ends it, then returns the
        // chosen Ui value, cast to int to compare with the data column.
        QCOMPARE(int(CommErrorDialog::execute(nullptr, QStringLiteral("Received CRC does not match!"), true)), choice);
    }

    void disabledIgnoreCannotBeChosen()
    {
        whenShown([](CommErrorDialog *f) {
            QVERIFY(!f->ignoreBtn->isEnabled());
            // A click on a disabled button is not delivered, so the dialog stays open and Abort is
            // needed to end execute's modal loop.
            QTest::mouseClick(f->ignoreBtn, Qt::LeftButton); // does nothing
            QVERIFY(f->isVisible());
            QTest::mouseClick(f->abortBtn, Qt::LeftButton);
        });
        QCOMPARE(CommErrorDialog::execute(nullptr, QStringLiteral("Station number returned does not match!"), false),
                 Ui::Abort);
    }

    void widgetUiShowsTheDialog()
    {
        WidgetUi ui;
        QString shown;
        // shown is captured by reference because the lambda runs while reportCommError is still
        // waiting for the dialog.
        whenShown([&shown](CommErrorDialog *f) {
            shown = f->errorText->text();
            QTest::mouseClick(f->retryBtn, Qt::LeftButton);
        });
        // The false argument is passed to reportCommError, and the button the action clicks
        // decides its result.
        QCOMPARE(ui.reportCommError(QStringLiteral("Timeout: No message received from the KD Series Drive!"), false),
                 Ui::Retry);
        QCOMPARE(shown, QStringLiteral("Timeout: No message received from the KD Series Drive!"));
        QVERIFY(!ui.openCommunicationSetup()); // nobody gave it the setup window
        int opened = 0;
        // Once setupOpener is set, openCommunicationSetup calls it once and returns what it
        // returns, here true, counted in opened.
        ui.setupOpener = [&opened] {
            ++opened;
            return true;
        };
        QVERIFY(ui.openCommunicationSetup());
        QCOMPARE(opened, 1);
    }
};

QTEST_MAIN(TestErrForm)
#include "tst_commerrordialog.moc"
