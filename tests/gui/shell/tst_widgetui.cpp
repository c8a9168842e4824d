// The program's windows for the interaction port: a message too long for a
// message box, and the "Scan Results" window keeping its box in the
// program's settings store. With KD_SCREENSHOT_DIR set, the windows are saved
// there as pictures.

#include "app/settingsstore.h"
#include "core/programsettings.h"
#include "files/projectinfo.h"
#include "files/settingsfile.h"
#include "files/tableactivation.h"
#include "findcontrol.h"
#include "gui/drive/scanresultsdialog.h"
#include "gui/shell/widgetui.h"
#include "gui/widgets/windowplacement.h"
#include "params/parameterdatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs step on the modal window once it is up, from inside its own loop.
void whenOpen(const std::function<void(QWidget *)> &step)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step(w);
        if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible())
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
    timer->start();
}

void saveShot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("KD_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// A list of 300 lines, as a file with many problems gives.
QString longList()
{
    QString text = QStringLiteral("300 lines of big.KDS could not be used:\r\r");
    for (int i = 1; i <= 300; ++i)
        text += QStringLiteral("Error in line : %1!  ACC= 3.0;\r").arg(i + 15);
    return text + QStringLiteral("\rOK loads the rest of the file. Cancel loads nothing.");
}

} // namespace

class TestWidgetUi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("VANTREL"));
        QCoreApplication::setApplicationName(QStringLiteral("KD"));
    }

    // A message of many lines goes to a window whose text scrolls and whose
    // buttons stay on the screen.
    void longMessageScrolls_data()
    {
        QTest::addColumn<int>("press"); // a QDialogButtonBox button, or 0 to close the window
        QTest::addColumn<int>("answer");
        QTest::newRow("OK") << int(QDialogButtonBox::Ok) << int(Ui::Ok);
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << int(Ui::Cancel);
        QTest::newRow("closed") << 0 << int(Ui::Cancel);
    }

    void longMessageScrolls()
    {
        QFETCH(int, press);
        QFETCH(int, answer);
        QWidget main;
        main.resize(1000, 700);
        main.show();
        WidgetUi ui(&main);
        const QString text = longList();
        QVERIFY(WidgetUi::isLongMessage(text));
        QVERIFY(!WidgetUi::isLongMessage(QStringLiteral("Error in line : 16!")));
        bool seen = false;
        whenOpen([&](QWidget *w) {
            QCOMPARE(w->objectName(), QStringLiteral("LongMessage"));
            auto *body = w->findChild<QPlainTextEdit *>(QStringLiteral("MessageText"));
            QVERIFY(body);
            QVERIFY(body->isReadOnly());
            QCOMPARE(body->toPlainText(), QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
            QVERIFY(body->verticalScrollBar()->maximum() > 0); // it scrolls
            const QRect screen = w->screen()->availableGeometry();
            auto *buttons = w->findChild<QDialogButtonBox *>();
            QVERIFY(buttons);
            const QRect okArea(buttons->button(QDialogButtonBox::Ok)->mapToGlobal(QPoint(0, 0)),
                               buttons->button(QDialogButtonBox::Ok)->size());
            QVERIFY2(screen.contains(okArea), "the buttons must be on the screen");
            QVERIFY(w->frameGeometry().height() <= 768 && w->frameGeometry().width() <= 1024);
            QVERIFY(buttons->button(QDialogButtonBox::Ok)->isDefault());
            saveShot(w, QStringLiteral("long-message"));
            seen = true;
            if (press)
                buttons->button(QDialogButtonBox::StandardButton(press))->click();
            else
                w->close();
        });
        QCOMPARE(int(ui.ask(MessageId::SettingsFileProblems, Ui::Warning, text, Ui::Ok | Ui::Cancel)), answer);
        QVERIFY(seen);
    }

    // A message goes over the window the user works in (the keypad beside a
    // modal polling window), not over the main window; and its caption has
    // the room to be read whole.
    void messageOverTheActiveWindow()
    {
        QWidget main;
        main.resize(600, 400);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QDialog panel(&main); // a polling window, modal
        panel.setWindowModality(Qt::ApplicationModal);
        panel.resize(500, 300);
        QDialog keypad(&panel); // the keypad beside it, not modal
        WidgetUi ui(&main);
        QWidget *owner = nullptr;
        int width = 0;
        QTimer::singleShot(0, &panel, [&] {
            keypad.show();
            keypad.activateWindow();
            QApplication::setActiveWindow(&keypad); // as a click into it does
            QVERIFY(QTest::qWaitForWindowActive(&keypad));
            // The box is shown before its loop runs this.
            QTimer::singleShot(0, &keypad, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                QVERIFY(box);
                owner = box->parentWidget();
                width = box->width();
                box->accept();
            });
            ui.ask(MessageId::KeypadLinkLost, Ui::Warning, QStringLiteral("OK"), Ui::Ok);
            keypad.close();
            panel.reject();
        });
        panel.exec();
        QCOMPARE(owner, static_cast<QWidget *>(&keypad));
        QVERIFY(width >= WindowPlacement::titleWidth(QStringLiteral("KD Series Orvex")));
    }

    // A project file cut short, loaded with the program's windows: one window
    // lists what could not be used and the parameters that took their defaults.
    void cutProjectFileGivesOneList()
    {
        ParameterDatabase db;
        QVERIFY(db.buildAll());
        WidgetUi ui;
        QVERIFY(activateParameterTable(db, ui));
        QTemporaryDir dir;
        const QString full = dir.filePath(QStringLiteral("pump.KDS"));
        ProjectInfo project;
        QVERIFY(writeSettingsFile(full, db, project, false, ui));
        QFile in(full);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        in.close();
        QFile out(full);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(bytes.indexOf('=', 600) + 2));
        out.close();
        int windows = 0;
        whenOpen([&](QWidget *w) {
            ++windows;
            QCOMPARE(w->objectName(), QStringLiteral("LongMessage"));
            const QString text = w->findChild<QPlainTextEdit *>(QStringLiteral("MessageText"))->toPlainText();
            QVERIFY(text.startsWith(QStringLiteral("One line of pump.KDS could not be used:\n\nError in line : ")));
            QVERIFY(text.contains(QStringLiteral("parameters; they were set to their defaults:")));
            saveShot(w, QStringLiteral("file-problems"));
            w->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        QVERIFY(loadSettingsFile(full, db, project, ui));
        QCOMPARE(windows, 1);
    }

    // "Hide Dialog" is kept as option L12 in the program's store, never in the
    // user's own settings.
    void scanResultsKeepHideDialogInTheStore()
    {
        QTemporaryDir home;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        WidgetUi ui;
        ui.setSettingsStore(&store);
        for (const bool hide : {true, false}) {
            whenOpen([hide](QWidget *w) {
                auto *window = qobject_cast<ScanResultsDialog *>(w);
                QVERIFY(window);
                findControl<QCheckBox>(window, "hideBox")->setChecked(hide);
                window->accept();
            });
            bool hidden = !hide;
            QVERIFY(ui.scanResults(QStringLiteral("Standard"), QStringLiteral("KD201"), &hidden));
            QCOMPARE(hidden, hide);
            QCOMPARE(ProgramSettings::readOption(store, QStringLiteral("L12")), !hide);
        }
        // Nothing reached a store of the user's own.
        QVERIFY(QSettings().allKeys().isEmpty());
        QVERIFY(QDir(home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
        QVERIFY(QDir(home.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }

    // With KD_SETTINGS_DIR the program's store is KD.ini there, and what Qt
    // keeps per user (the file dialogs' history) goes there too.
    void settingsFolderTakesQtsOwnSettings()
    {
        QTemporaryDir dir;
        qputenv(SettingsStore::FolderVariable, QFile::encodeName(dir.filePath(QStringLiteral("settings"))));
        const auto store = SettingsStore::open();
        qunsetenv(SettingsStore::FolderVariable);
        QCOMPARE(store->fileName(), dir.filePath(QStringLiteral("settings/KD.ini")));
        const QSettings dialogs(QSettings::UserScope, QStringLiteral("QtProject"));
        QVERIFY2(dialogs.fileName().startsWith(dir.filePath(QStringLiteral("settings/"))),
                 qPrintable(dialogs.fileName()));
        const QSettings plain;
        QVERIFY2(plain.fileName().startsWith(dir.filePath(QStringLiteral("settings/"))), qPrintable(plain.fileName()));
    }
};

QTEST_MAIN(TestWidgetUi)
#include "tst_widgetui.moc"
