#include "files/tableactivation.h"
#include "gui/app/projectinformationdialog.h"
#include "gui/shell/widgetui.h"
#include "params/parameterdatabase.h"
#include "files/projectinfo.h"
#include "files/settingsfile.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

ProjectInfo Sample()
{
    ProjectInfo info;
    info.SetProjectName(QStringLiteral("Conveyor line 2"));
    info.SetUserName(QStringLiteral("A. Service"));
    info.SetLines({QStringLiteral("Commissioned in hall 3"), QString(), QStringLiteral("Motor 7.5 kW")});
    return info;
}

// Runs step on the window once it is open and modal.
void WhenOpen(std::function<void(QWidget *)> step)
{
    QTimer::singleShot(0, [step] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        step(w);
        // A step that failed half-way must not leave the test waiting on the window.
        if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible() && QTest::currentTestFailed())
            dialog->reject();
    });
}

} // namespace

class TestUserInformation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowHasItsFieldsAndButtons()
    {
        ProjectInformationDialog w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Project Information"));
        QVERIFY(w.findChild<QLineEdit *>(QStringLiteral("ProjectName")));
        QVERIFY(w.findChild<QLineEdit *>(QStringLiteral("username")));
        QCOMPARE(w.AcceptB->text(), QStringLiteral("&Accept"));
        QCOMPARE(w.CancelB->text(), QStringLiteral("&Cancel"));
        QCOMPARE(w.CloseB->text(), QStringLiteral("&Close"));
        QCOMPARE(w.ProjectName->maxLength(), 60);
        QCOMPARE(w.username->maxLength(), 60);
    }

    void acceptTakesTheTypedValues()
    {
        ProjectInformationDialog w;
        ProjectInfo info = Sample();
        WhenOpen([&](QWidget *open) {
            QCOMPARE(open, &w);
            QVERIFY(w.AcceptB->isVisible() && w.CancelB->isVisible() && !w.CloseB->isVisible());
            // The controls show what the program holds.
            QCOMPARE(w.ProjectName->text(), QStringLiteral("Conveyor line 2"));
            QCOMPARE(w.Memo->toPlainText(), QStringLiteral("Commissioned in hall 3\n\nMotor 7.5 kW"));
            w.ProjectName->clear();
            QTest::keyClicks(w.ProjectName, QString(70, QLatin1Char('p')));
            w.username->clear();
            QTest::keyClicks(w.username, QStringLiteral("New user"));
            QStringList lines;
            for (int i = 1; i <= 25; ++i)
                lines << QStringLiteral("%1 ").arg(i, 2, 10, QLatin1Char('0')) + QString(100, QLatin1Char('x'));
            w.Memo->setPlainText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
            QTest::mouseClick(w.AcceptB, Qt::LeftButton);
        });
        QVERIFY(w.Execute(info, false));
        QVERIFY(w.UserAccepted());
        QCOMPARE(info.ProjectName, QString(60, QLatin1Char('p')));
        QCOMPARE(info.UserName, QStringLiteral("New user"));
        QCOMPARE(info.Lines.size(), 20);
        QCOMPARE(info.Lines.first(), (QStringLiteral("01 ") + QString(100, QLatin1Char('x'))).left(80));
        QCOMPARE(info.Lines.last().left(3), QStringLiteral("20 "));
        for (const QString &line : info.Lines)
            QCOMPARE(line.size(), 80);
    }

    void cancelKeepsTheOldValues_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel button") << false;
        QTest::newRow("Escape key") << true;
    }

    void cancelKeepsTheOldValues()
    {
        QFETCH(bool, escape);
        ProjectInformationDialog w;
        ProjectInfo info = Sample();
        WhenOpen([&](QWidget *) {
            QTest::keyClicks(w.ProjectName, QStringLiteral(" changed"));
            w.Memo->setPlainText(QStringLiteral("other"));
            if (escape)
                QTest::keyClick(&w, Qt::Key_Escape);
            else
                QTest::mouseClick(w.CancelB, Qt::LeftButton);
        });
        QVERIFY(!w.Execute(info, false));
        QVERIFY(!w.UserAccepted());
        QCOMPARE(info, Sample());
    }

    void viewingShowsOnlyClose()
    {
        ProjectInformationDialog w;
        ProjectInfo info = Sample();
        bool checked = false;
        WhenOpen([&](QWidget *) {
            checked = w.CloseB->isVisible() && !w.AcceptB->isVisible() && !w.CancelB->isVisible()
                && w.ProjectName->isReadOnly() && w.username->isReadOnly() && w.Memo->isReadOnly()
                && w.username->text() == QLatin1String("A. Service");
            QTest::mouseClick(w.CloseB, Qt::LeftButton);
        });
        QVERIFY(!w.Execute(info, true));
        QVERIFY(checked);
        QCOMPARE(info, Sample());
        // Opened for editing again, the window is editable with accept and cancel.
        WhenOpen([&](QWidget *) {
            checked = !w.ProjectName->isReadOnly() && w.AcceptB->isVisible() && !w.CloseB->isVisible();
            QTest::mouseClick(w.AcceptB, Qt::LeftButton);
        });
        QVERIFY(w.Execute(info, false));
        QVERIFY(checked);
    }

    // The save asks, opens the window through the program's Ui, and writes
    // what was accepted there.
    void saveWithTheRealWindows()
    {
        ParameterDatabase db;
        QVERIFY2(db.BuildAll(), qPrintable(db.BuildError));
        WidgetUi ui;
        QVERIFY(ActivateParameterTable(db, ui));
        ProjectInfo project;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gui.KDS"));
        QString question;
        WhenOpen([&](QWidget *box) {
            auto *message = qobject_cast<QMessageBox *>(box);
            QVERIFY(message);
            question = message->text();
            WhenOpen([&](QWidget *window) {
                auto *info = qobject_cast<ProjectInformationDialog *>(window);
                QVERIFY(info);
                QTest::keyClicks(info->ProjectName, QStringLiteral("Line 4"));
                QTest::keyClicks(info->username, QStringLiteral("Tester"));
                info->Memo->setPlainText(QStringLiteral("checked\nready"));
                QTest::mouseClick(info->AcceptB, Qt::LeftButton);
            });
            QTest::mouseClick(message->button(QMessageBox::Yes), Qt::LeftButton);
        });
        QVERIFY(WriteSettingsFile(path, db, project, ui));
        QCOMPARE(question, QStringLiteral("Would you like to change or view the project information before saving this file?"));
        QCOMPARE(project.ProjectName, QStringLiteral("Line 4"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().endsWith("[PROJECT NAME]\r\nLine 4\r\n[USER NAME]\r\nTester\r\n\r\n[INFO]\r\nchecked\r\nready\r\n"));
    }

    void picture()
    {
        // A look at the window as the user sees it, for review.
        ProjectInformationDialog w;
        w.LoadFrom(Sample(), false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString out = qEnvironmentVariable("KD_SCREENSHOT_DIR");
        if (!out.isEmpty()) {
            w.grab().save(out + QStringLiteral("/userinformation.png"));
            w.LoadFrom(Sample(), true);
            w.grab().save(out + QStringLiteral("/userinformation_view.png"));
        }
        QVERIFY(w.width() >= w.Memo->minimumWidth());
    }
};

QTEST_MAIN(TestUserInformation)
#include "tst_projectinformationdialog.moc"
