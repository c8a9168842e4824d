// The "Error Detected" dialog, driven through its widgets.
#include "gui/shell/widgetui.h"
#include "gui/link/commerrordialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

// Runs `action` on the dialog once it is shown modally.
void WhenShown(std::function<void(CommErrorDialog *)> action)
{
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
        form.Prepare(QStringLiteral("F-01: Frequency\r Write-in Upper/lower Limit Error"), true);
        QCOMPARE(form.windowTitle(), QStringLiteral("Error Detected"));
        QCOMPARE(form.HeaderBand->text(), QStringLiteral("Communication Error"));
        QCOMPARE(form.HeaderBand->palette().color(QPalette::Window), QColor(Qt::red));
        QVERIFY(form.HeaderBand->autoFillBackground());
        QCOMPARE(form.ErrorText->text(), QStringLiteral("F-01: Frequency\n Write-in Upper/lower Limit Error"));
        QVERIFY(form.ErrorText->alignment() & Qt::AlignHCenter);
        QCOMPARE(form.RetryBtn->text(), QStringLiteral("&Retry"));
        QCOMPARE(form.RetryBtn->toolTip(), QStringLiteral("Send command again"));
        QCOMPARE(form.AbortBtn->text(), QStringLiteral("&Abort"));
        QCOMPARE(form.AbortBtn->toolTip(), QStringLiteral("Abort transmission"));
        QCOMPARE(form.IgnoreBtn->text(), QStringLiteral("&Ignore"));
        QCOMPARE(form.IgnoreBtn->toolTip(), QStringLiteral("Ignore error and continue"));
        QVERIFY(form.IgnoreBtn->isEnabled());
        form.Prepare(QStringLiteral("Received CRC does not match!"), false);
        QVERIFY(!form.IgnoreBtn->isEnabled());
    }

    void buttons_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("choice");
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
        WhenShown([which](CommErrorDialog *f) {
            QVERIFY(f->isVisible());
            switch (which) {
            case 0: QTest::mouseClick(f->RetryBtn, Qt::LeftButton); break;
            case 1: QTest::mouseClick(f->AbortBtn, Qt::LeftButton); break;
            case 2: QTest::mouseClick(f->IgnoreBtn, Qt::LeftButton); break;
            case 3: QTest::keyClick(f, Qt::Key_Escape); break;
            default: f->close(); break;
            }
        });
        QCOMPARE(int(CommErrorDialog::Execute(nullptr, QStringLiteral("Received CRC does not match!"), true)), choice);
    }

    void disabledIgnoreCannotBeChosen()
    {
        WhenShown([](CommErrorDialog *f) {
            QVERIFY(!f->IgnoreBtn->isEnabled());
            QTest::mouseClick(f->IgnoreBtn, Qt::LeftButton); // does nothing
            QVERIFY(f->isVisible());
            QTest::mouseClick(f->AbortBtn, Qt::LeftButton);
        });
        QCOMPARE(CommErrorDialog::Execute(nullptr, QStringLiteral("Station number returned does not match!"), false),
                 Ui::Abort);
    }

    void widgetUiShowsTheDialog()
    {
        WidgetUi ui;
        QString shown;
        WhenShown([&shown](CommErrorDialog *f) {
            shown = f->ErrorText->text();
            QTest::mouseClick(f->RetryBtn, Qt::LeftButton);
        });
        QCOMPARE(ui.reportCommError(QStringLiteral("Timeout: No message received from the KD Series Drive!"), false),
                 Ui::Retry);
        QCOMPARE(shown, QStringLiteral("Timeout: No message received from the KD Series Drive!"));
        QVERIFY(!ui.openCommunicationSetup()); // nobody gave it the setup window
        int opened = 0;
        ui.SetupOpener = [&opened] { ++opened; return true; };
        QVERIFY(ui.openCommunicationSetup());
        QCOMPARE(opened, 1);
    }
};

QTEST_MAIN(TestErrForm)
#include "tst_commerrordialog.moc"
