/*
 * Exercises the project information window on its own and inside the save path: its fields and
 * buttons, accepting and cancelling through execute, a view-only mode, and the Latin-1 rule for
 * input. execute runs a modal loop, so each interacting test first schedules its steps with
 * whenOpen. whenOpen acts on the active modal window once the loop runs, and rejects the window if
 * a check inside the step failed. sample builds the ProjectInfo handed in, and building it again
 * gives the value that cancelled or view-only runs must leave unchanged.
 */
#include "app/commandsteps.h"
#include "files/projectinfo.h"
#include "files/settingsfile.h"
#include "files/tableactivation.h"
#include "gui/app/projectinformationdialog.h"
#include "gui/shell/widgetui.h"
#include "params/parameterdatabase.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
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

ProjectInfo sample()
{
    ProjectInfo info;
    info.setProjectName(QStringLiteral("Conveyor line 2"));
    info.setUserName(QStringLiteral("A. Service"));
    // The empty middle line checks that a blank line survives into the memo between the other two.
    info.setLines({QStringLiteral("Commissioned in hall 3"), QString(), QStringLiteral("Motor 7.5 kW")});
    return info;
}

// Runs step on the window once it is open and modal.
void whenOpen(const std::function<void(QWidget *)> &step)
{
    // A zero-delay timer fires only once an event loop runs, which for a modal window is inside
    // its exec, so step finds the window already open.
    QTimer::singleShot(0, [step] {
        QWidget *w = QApplication::activeModalWidget();
        // With no modal window active, the step is dropped without running.
        if (!w)
            return;
        step(w);
        // A step that failed half-way must not leave the test waiting on the window.
        if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible() && QTest::currentTestFailed())
            dialog->reject();
    });
}

// Types text as a keyboard does, character by character; unlike
// QTest::keyClicks it takes characters beyond Latin-1 too.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        // Each character is sent as a press and a release carrying it as text, with Key_unknown as
        // the key code, so characters without a key code of their own can still be sent.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

void saveShot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("KD_SCREENSHOT_DIR");
    // Nothing is saved unless KD_SCREENSHOT_DIR names a folder.
    if (!folder.isEmpty())
        w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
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
        QCOMPARE(w.acceptB->text(), QStringLiteral("&Accept"));
        QCOMPARE(w.cancelB->text(), QStringLiteral("&Cancel"));
        QCOMPARE(w.closeB->text(), QStringLiteral("&Close"));
        // Both fields cap input at 60 characters, which the accept test relies on.
        QCOMPARE(w.projectName->maxLength(), 60);
        QCOMPARE(w.username->maxLength(), 60);
    }

    void acceptTakesTheTypedValues()
    {
        ProjectInformationDialog w;
        ProjectInfo info = sample();
        // Scheduled before execute so that it runs inside the modal loop.
        whenOpen([&](QWidget *open) {
            QCOMPARE(open, &w);
            QVERIFY(w.acceptB->isVisible() && w.cancelB->isVisible() && !w.closeB->isVisible());
            // The controls show what the program holds.
            QCOMPARE(w.projectName->text(), QStringLiteral("Conveyor line 2"));
            QCOMPARE(w.memo->toPlainText(), QStringLiteral("Commissioned in hall 3\n\nMotor 7.5 kW"));
            w.projectName->clear();
            // Typing 70 characters into a field capped at 60 leaves 60, as checked after execute.
            QTest::keyClicks(w.projectName, QString(70, QLatin1Char('p')));
            w.username->clear();
            QTest::keyClicks(w.username, QStringLiteral("New user"));
            QStringList lines;
            // This builds 25 lines of 103 characters each: a two-digit number, a space and 100
            // x's, followed by a trailing newline.
            for (int i = 1; i <= 25; ++i)
                lines << QStringLiteral("%1 ").arg(i, 2, 10, QLatin1Char('0')) + QString(100, QLatin1Char('x'));
            w.memo->setPlainText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
            QTest::mouseClick(w.acceptB, Qt::LeftButton);
        });
        // execute returns true here because the window was accepted, and info then holds the typed
        // values.
        QVERIFY(w.execute(info, false));
        QVERIFY(w.userAccepted());
        QCOMPARE(info.projectName, QString(60, QLatin1Char('p')));
        QCOMPARE(info.userName, QStringLiteral("New user"));
        QCOMPARE(info.lines.size(), 20);
        QCOMPARE(info.lines.first(), (QStringLiteral("01 ") + QString(100, QLatin1Char('x'))).left(80));
        QCOMPARE(info.lines.last().left(3), QStringLiteral("20 "));
        for (const QString &line : info.lines)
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
        ProjectInfo info = sample();
        whenOpen([&](QWidget *) {
            QTest::keyClicks(w.projectName, QStringLiteral(" changed"));
            w.memo->setPlainText(QStringLiteral("other"));
            if (escape)
                QTest::keyClick(&w, Qt::Key_Escape);
            else
                QTest::mouseClick(w.cancelB, Qt::LeftButton);
        });
        // Both Cancel and Escape must make execute return false and leave info equal to a fresh
        // sample, even though the fields were changed first.
        QVERIFY(!w.execute(info, false));
        QVERIFY(!w.userAccepted());
        QCOMPARE(info, sample());
    }

    void viewingShowsOnlyClose()
    {
        ProjectInformationDialog w;
        ProjectInfo info = sample();
        // The state is gathered inside the step while the window is open, then read after execute
        // returns.
        bool checked = false;
        whenOpen([&](QWidget *) {
            checked = w.closeB->isVisible() && !w.acceptB->isVisible() && !w.cancelB->isVisible() &&
                      w.projectName->isReadOnly() && w.username->isReadOnly() && w.memo->isReadOnly() &&
                      w.username->text() == QLatin1String("A. Service");
            QTest::mouseClick(w.closeB, Qt::LeftButton);
        });
        // In view mode, Close makes execute return false and leaves info as it was.
        QVERIFY(!w.execute(info, true));
        QVERIFY(checked);
        QCOMPARE(info, sample());
        // Opened for editing again, the window is editable with accept and cancel.
        whenOpen([&](QWidget *) {
            checked = !w.projectName->isReadOnly() && w.acceptB->isVisible() && !w.closeB->isVisible();
            QTest::mouseClick(w.acceptB, Qt::LeftButton);
        });
        // The same window object is reused, which shows the mode is set on each call.
        QVERIFY(w.execute(info, false));
        QVERIFY(checked);
    }

    // The save asks, opens the window through the program's Ui, and writes
    // what was accepted there.
    void saveWithTheRealWindows()
    {
        // The save runs on a built database with a parameter table activated through the real
        // WidgetUi, so the question box and window below are real widgets.
        ParameterDatabase db;
        QVERIFY2(db.buildAll(), qPrintable(db.buildError()));
        WidgetUi ui;
        QVERIFY(activateParameterTable(db, ui));
        ProjectInfo project;
        QTemporaryDir dir;

        const QString path = dir.filePath(QStringLiteral("gui.KDS"));
        QString question;
        // The first modal window is the question box. The step for the information window is
        // scheduled inside it, before Yes is clicked, and the test expects it to run on the next
        // modal window.
        whenOpen([&](QWidget *box) {
            auto *message = qobject_cast<QMessageBox *>(box);
            QVERIFY(message);
            question = message->text();
            whenOpen([&](QWidget *window) {
                auto *info = qobject_cast<ProjectInformationDialog *>(window);
                QVERIFY(info);
                QTest::keyClicks(info->projectName, QStringLiteral("Line 4"));
                QTest::keyClicks(info->username, QStringLiteral("Tester"));
                info->memo->setPlainText(QStringLiteral("checked\nready"));
                QTest::mouseClick(info->acceptB, Qt::LeftButton);
            });
            QTest::mouseClick(message->button(QMessageBox::Yes), Qt::LeftButton);
        });
        // All arguments are evaluated before the call, so offerProjectInformation shows the
        // question and the window and fills project before writeSettingsFile runs.
        QVERIFY(writeSettingsFile(path, db, project, CommandSteps::offerProjectInformation(ui, ui, project), ui));
        QCOMPARE(question,
                 QStringLiteral("Would you like to change or view the project information before saving this file?"));
        QCOMPARE(project.projectName, QStringLiteral("Line 4"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file must end with the three sections in CRLF lines, a blank line after the user
        // name, and the memo's two lines under INFO.
        QVERIFY(f.readAll().endsWith(
            "[PROJECT NAME]\r\nLine 4\r\n[USER NAME]\r\nTester\r\n\r\n[INFO]\r\nchecked\r\nready\r\n"));
    }

    // A project file holds Latin-1 only: what lies beyond is left out as it
    // is typed or pasted, and the window says which characters.
    void charactersBeyondLatin1AreRefused()
    {
        ProjectInformationDialog w;
        // loadFrom with false sets edit mode without a modal loop, so the test can type into a
        // plainly shown window.
        w.loadFrom(ProjectInfo(), false);
        w.resize(760, 480);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.noteLabel->isVisible());
        // The € and Ω are dropped as they are typed, leaving "Pump 5 " with both spaces kept.
        typeText(w.projectName, QString::fromUtf8("Pump \u20ac5 \u03a9"));
        QCOMPARE(w.projectName->text(), QStringLiteral("Pump 5 "));
        QVERIFY(w.noteLabel->isVisible());
        QCOMPARE(w.noteLabel->text(), QString::fromUtf8("Left out: \u20ac \u03a9. A project file holds only Western "
                                                        "European (Latin-1) characters; write them another way (for "
                                                        "example EUR, Ohm)."));
        // Pasted into the user name: the cursor stays where the paste ended.
        w.username->setText(QStringLiteral("AB"));
        w.username->setCursorPosition(1);
        w.username->insert(QString::fromUtf8("\u20ac-\u2122"));
        // The paste at position 1 keeps only the hyphen, so AB becomes A-B and the cursor sits
        // after it, at 2.
        QCOMPARE(w.username->text(), QStringLiteral("A-B"));
        QCOMPARE(w.username->cursorPosition(), 2);
        // The memo, typed and pasted: Latin-1 letters such as \u00fc stay.
        typeText(w.memo, QString::fromUtf8("M\u00fcller \u2013 5 \u03a9"));
        w.memo->insertPlainText(QString::fromUtf8("\nline \u20ac two"));
        // The ü is Latin-1 and stays, while the en dash, Ω and € are dropped, leaving double
        // spaces where they were.
        QCOMPARE(w.memo->toPlainText(), QString::fromUtf8("M\u00fcller  5 \nline  two"));
        // The note collects every character left out since loading, across all three fields, in
        // the order they were first met.
        QVERIFY(w.noteLabel->text().startsWith(QString::fromUtf8("Left out: \u20ac \u03a9 \u2122 \u2013.")));
        saveShot(&w, QStringLiteral("projectinformation-latin1"));
        ProjectInfo stored;
        w.storeTo(stored);
        // What the window stores holds nothing the file cannot take.
        QVERIFY(charactersNotInFile(stored).isEmpty());
        // Opening again starts without the note.
        w.loadFrom(sample(), false);
        QVERIFY(!w.noteLabel->isVisible());
        // The window, resized above, must still fit within 1024 by 768.
        QVERIFY(w.frameGeometry().width() <= 1024 && w.frameGeometry().height() <= 768);
    }

    void picture()
    {
        // A look at the window as the user sees it, for review.
        ProjectInformationDialog w;
        w.loadFrom(sample(), false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString out = qEnvironmentVariable("KD_SCREENSHOT_DIR");
        if (!out.isEmpty()) {
            w.grab().save(out + QStringLiteral("/userinformation.png"));
            // The second picture shows view mode, loaded into the same window.
            w.loadFrom(sample(), true);
            w.grab().save(out + QStringLiteral("/userinformation_view.png"));
        }
        // This check runs whether or not pictures are saved.
        QVERIFY(w.width() >= w.memo->minimumWidth());
    }
};

QTEST_MAIN(TestUserInformation)
#include "tst_projectinformationdialog.moc"
