/*
 * Drives the program properties window through its real check boxes, buttons and tabs, and checks
 * three things: what it shows, what it writes to a QSettings INI store, and what it leaves in the
 * in-memory ProgramState. Each test builds the window on a fresh temporary INI file, a fresh
 * ProgramState and a ScriptedUi. The ScriptedUi returns queued answers to message boxes and
 * records every message, so tests can count them. Store keys are read back as text under
 * SETUP/PRG/, so a ticked box is expected as "1" and an unticked one as "0".
 */
#include "app/programstate.h"
#include "findcontrol.h"
#include "gui/app/programpropertiesdialog.h"
#include "scriptedui.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Clicks a check box on its caption, where a user clicks (its row is wider).
void click(QCheckBox *box)
{
    // The x offset is four average character widths into the box (for example 28 px with a 7 px
    // average), at half its height. This puts the click on the start of the caption rather than
    // the middle of the whole row, which may lie past the text.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->fontMetrics().averageCharWidth() * 4, box->height() / 2));
}

} // namespace

// "Program Properties" driven through its real controls, against a private INI
// store and a scripted Ui that records every message.
class TestPSetup : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function, so each test starts with an empty store, default memory
    // state and no recorded messages.
    void init();
    // Runs after every test and drops the three owned objects in a set order.
    void cleanup();

    void showStartsFromProgramStateAndStore();
    void standardSoftwareEnablesTransparent();
    // Each _data function supplies rows, and QtTest runs the function of the same name once per
    // row, with the columns read by QFETCH.
    void welcomeScreenNotes_data();
    void welcomeScreenNotes();
    void nodesFieldOnLeaving_data();
    void nodesFieldOnLeaving();
    void acceptWritesEveryControlAndReloads();
    void acceptWithStandardSoftwareChanged_data();
    void acceptWithStandardSoftwareChanged();
    void cancelKeepsEverything();
    void pagingWrapsOverVisiblePages();
    void helpOpensProgramSetupTopic();
    void pagesReadWell();

private:
    // Shows the window and makes it active so focus moves as for a user.
    void open(ProgramPropertiesDialog &w);
    // Reads the value stored under SETUP/PRG/ plus code as text. A key that was never written
    // yields an empty string, which never equals "0" or "1".
    QString stored(const char *code) const
    {
        return m_store->value(QStringLiteral("SETUP/PRG/") + QLatin1String(code)).toString();
    }

    // Owns the folder that holds the INI file, which must still exist while m_store is alive.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_store;
    std::unique_ptr<ProgramState> m_state;
    // Tests queue answers in it and read back every message the window raised, with its kind, text
    // and buttons.
    ScriptedUi m_ui;
};

void TestPSetup::init()
{
    // A new temporary folder for each test keeps one test's stored keys from reaching the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_store = std::make_unique<QSettings>(m_dir->filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
    m_state = std::make_unique<ProgramState>();
    // Assigning a fresh ScriptedUi drops messages and answers left from the previous test, since
    // the member lives as long as the test object.
    m_ui = ScriptedUi();
}

void TestPSetup::cleanup()
{
    // The store goes first because QSettings writes pending changes when destroyed, and that must
    // happen before m_dir removes the folder.
    m_store.reset();
    m_state.reset();
    m_dir.reset();
}

void TestPSetup::open(ProgramPropertiesDialog &w)
{
    w.show();
    // Focus changes, such as leaving the nodes field, need an active window, so the test waits for
    // activation and not just exposure. A failure here only returns from open, marking the test
    // failed.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

void TestPSetup::showStartsFromProgramStateAndStore()
{
    // The store and memory are made to disagree on purpose, so the checks below show which of the
    // two each control takes its starting value from.
    m_store->setValue(QStringLiteral("SETUP/PRG/L1"), QStringLiteral("1"));
    m_store->setValue(QStringLiteral("SETUP/PRG/L9"), QStringLiteral("1"));
    m_store->setValue(QStringLiteral("SETUP/PRG/L2"), QStringLiteral("1"));
    m_store->setValue(QStringLiteral("SETUP/PRG/L24"), QStringLiteral("1"));
    m_store->setValue(QStringLiteral("SETUP/PRG/NSC"), QStringLiteral("300"));
    // Welcome screen with both options it conflicts with: filling says nothing.
    m_store->setValue(QStringLiteral("SETUP/PRG/L4"), QStringLiteral("1"));
    m_store->setValue(QStringLiteral("SETUP/PRG/L5"), QStringLiteral("1"));
    m_store->setValue(QStringLiteral("SETUP/PRG/L6"), QStringLiteral("1"));
    // A loaded file switched "Standard software" off in memory.
    m_state->settings.standardSoftware = false;
    m_state->settings.transparentSoftware = true;

    ProgramPropertiesDialog w(*m_state, *m_store, m_ui);
    open(w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Program Properties"));
    // L1 has been overwritten before any click, while L9 keeps its stored "1".
    QCOMPARE(stored("L1"), QStringLiteral("0"));
    QCOMPARE(stored("L9"), QStringLiteral("1"));
    QVERIFY(!findControl<QCheckBox>(w, QStringLiteral("L1"))->isChecked());
    QVERIFY(findControl<QCheckBox>(w, QStringLiteral("L9"))->isChecked());
    QVERIFY(!findControl<QCheckBox>(w, QStringLiteral("L9"))->isEnabled());
    QVERIFY(findControl<QCheckBox>(w, QStringLiteral("L2"))->isChecked()); // from the store, not from memory
    QVERIFY(findControl<QCheckBox>(w, QStringLiteral("L5"))->isChecked());
    QVERIFY(w.motor50HzRadio->isChecked());
    QVERIFY(!w.motor60HzRadio->isChecked());
    // The stored node count of 300 is shown clamped to 254.
    QCOMPARE(w.nodesEdit->text(), QStringLiteral("254"));
    QCOMPARE(m_ui.messages.size(), 0);
}

void TestPSetup::standardSoftwareEnablesTransparent()
{
    ProgramPropertiesDialog w(*m_state, *m_store, m_ui);
    open(w);
    QCheckBox *l1 = findControl<QCheckBox>(w, QStringLiteral("L1"));
    QCheckBox *l9 = findControl<QCheckBox>(w, QStringLiteral("L9"));
    // With an empty store L1 starts ticked, so L9 starts enabled.
    QVERIFY(l1->isChecked()); // default
    QVERIFY(l9->isEnabled());
    // Unticking L1 disables L9 at once, without accepting the window, and ticking it again enables
    // L9 again.
    click(l1);
    QVERIFY(!l1->isChecked());
    QVERIFY(!l9->isEnabled());
    click(l1);
    QVERIFY(l9->isEnabled());
}

void TestPSetup::welcomeScreenNotes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("note");
    // Each row pairs a Startup page box with the information note that ticking it raises while L4
    // is ticked.
    QTest::newRow("startup questions") << "L5"
                                       << "Uncheck the welcome screen option for the startup questions to work!";
    QTest::newRow("visual setup first") << "L6"
                                        << "Please uncheck the welcome screen option for this option to work!";
}

void TestPSetup::welcomeScreenNotes()
{
    QFETCH(QString, code);
    QFETCH(QString, note);
    ProgramPropertiesDialog w(*m_state, *m_store, m_ui);
    // The Startup page is made current before showing so its boxes are visible, because click
    // needs a shown widget to hit.
    w.pageControl->setCurrentIndex(ProgramPropertiesDialog::PageStartup);
    open(w);
    QCheckBox *welcome = findControl<QCheckBox>(w, QStringLiteral("L4"));
    QCheckBox *box = findControl<QCheckBox>(w, code);
    // With an empty store L4 starts ticked, and both L5 and L6 start unticked.
    QVERIFY(welcome->isChecked());
    QVERIFY(!box->isChecked());

    click(box);
    // Exactly one Information message is expected, with only an Ok button and the row's wording.
    QCOMPARE(m_ui.messages.size(), 1);
    QCOMPARE(m_ui.messages[0].kind, Ui::Information);
    QCOMPARE(m_ui.messages[0].text, note);
    QCOMPARE(m_ui.messages[0].buttons, int(Ui::Ok));

    // Unticking says nothing; without the welcome screen ticking says nothing.
    click(box);
    click(welcome);
    click(box);
    QCOMPARE(m_ui.messages.size(), 1);

    // The note does not stop the option from being kept.
    click(welcome);
    // L4 was ticked again just before this, with the box already on, and that raised nothing. The
    // count stays at one, and accepting stores both keys as "1".
    QTest::mouseClick(w.acceptBtn, Qt::LeftButton);
    QCOMPARE(m_ui.messages.size(), 1);
    QCOMPARE(stored(code.toLatin1().constData()), QStringLiteral("1"));
    QCOMPARE(stored("L4"), QStringLiteral("1"));
    QVERIFY(m_state->settings.value(code));
}

void TestPSetup::nodesFieldOnLeaving_data()
{
    // The columns are the text typed into the emptied field, what the field shows once focus
    // leaves, and what NSC holds after accepting.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    // Empty, zero and negative input is raised to the minimum of 1, and 300 is lowered to 254.
    QTest::newRow("empty") << ""
                           << "1"
                           << "1";
    QTest::newRow("zero") << "0"
                          << "1"
                          << "1";
    QTest::newRow("negative") << "-5"
                              << "1"
                              << "1";
    QTest::newRow("above 254") << "300"
                               << "254"
                               << "254";
    QTest::newRow("in range") << "42"
                              << "42"
                              << "42";
    // Letters never enter the field, so typing a3b7 leaves only the digits, 37.
    QTest::newRow("letters refused") << "a3b7"
                                     << "37"
                                     << "37";
    // No whole number: shown as typed, the stored value stays.
    QTest::newRow("fraction") << "1.5"
                              << "1.5"
                              << "20";
    QTest::newRow("sign only") << "-"
                               << "-"
                               << "20";
}

void TestPSetup::nodesFieldOnLeaving()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    // A stored 20 differs from every result in the rows that write, so the rows that keep the old
    // value can be told apart.
    m_store->setValue(QStringLiteral("SETUP/PRG/NSC"), QStringLiteral("20"));
    ProgramPropertiesDialog w(*m_state, *m_store, m_ui);
    open(w);
    QVERIFY(w.nodesEdit->isHidden());
    // The field is not shown to users; reveal it to drive it as they would.
    w.nodesEdit->show();
    w.nodesEdit->setFocus();
    QVERIFY(w.nodesEdit->hasFocus());
    // Select all followed by Backspace empties the field, so the typed text replaces the 20
    // instead of adding to it.
    w.nodesEdit->selectAll();
    QTest::keyClick(w.nodesEdit, Qt::Key_Backspace);
    QTest::keyClicks(w.nodesEdit, typed);
    // Moving focus away is what triggers the range check, which runs on leaving the field and not
    // on each key.
    findControl<QCheckBox>(w, QStringLiteral("L1"))->setFocus(); // leave the field
    QCOMPARE(w.nodesEdit->text(), shown);

    QTest::mouseClick(w.acceptBtn, Qt::LeftButton);
    // The this-> is needed because the local QString named stored, from QFETCH, hides the member
    // function.
    QCOMPARE(this->stored("NSC"), stored);
    // Memory gets the same number as the store, for example 254 for the "above 254" row and 20 for
    // the rows that keep the old value.
    QCOMPARE(m_state->settings.nodesToScan, stored.toInt());
}

void TestPSetup::acceptWritesEveryControlAndReloads()
{
    // L24 is set in the store and never clicked, so the table below expects it still as "1".
    m_store->setValue(QStringLiteral("SETUP/PRG/L24"), QStringLiteral("1"));
    ProgramPropertiesDialog w(*m_state, *m_store, m_ui);
    open(w);
    // L3 and L27 sit on the page that is current after opening, and later pages are switched to
    // before their boxes are clicked.
    click(findControl<QCheckBox>(w, QStringLiteral("L3")));
    click(findControl<QCheckBox>(w, QStringLiteral("L27")));
    w.pageControl->setCurrentIndex(ProgramPropertiesDialog::PageEdit);
    click(findControl<QCheckBox>(w, QStringLiteral("L7")));
    click(findControl<QCheckBox>(w, QStringLiteral("L22")));
    w.pageControl->setCurrentIndex(ProgramPropertiesDialog::PageKeypad);
    click(findControl<QCheckBox>(w, QStringLiteral("L16")));
    // Hidden controls keep working on their stored values.
    findControl<QCheckBox>(w, QStringLiteral("L14"))->setChecked(false);
    findControl<QCheckBox>(w, QStringLiteral("L15"))->setChecked(true);
    findControl<QCheckBox>(w, QStringLiteral("L11"))->setChecked(true);

    QTest::mouseClick(w.acceptBtn, Qt::LeftButton);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(!w.isVisible());
    QCOMPARE(m_ui.messages.size(), 0); // "Standard software" unchanged: no question

    // This is the expected store after accepting: each listed code as "0" or "1", and NSC as 16
    // even though the store held no NSC before.
    const struct {
        const char *code;
        const char *value;
    } expected[] = {
        {"L1", "1"},  {"L2", "0"},  {"L3", "1"},  {"L4", "1"},  {"L5", "0"},  {"L6", "0"},  {"L7", "0"},
        {"L8", "1"},  {"L9", "0"},  {"L10", "0"}, {"L11", "1"}, {"L12", "1"}, {"L13", "1"}, {"L14", "0"},
        {"L15", "1"}, {"L16", "1"}, {"L17", "0"}, {"L19", "0"}, {"L20", "0"}, {"L21", "1"}, {"L22", "1"},
        {"L23", "0"}, {"L24", "1"}, {"L26", "1"}, {"L27", "1"}, {"L28", "1"}, {"L60", "1"}, {"NSC", "16"},
    };
    // QVERIFY2 puts the failing code in the message, so one loop covers every key.
    for (const auto &e : expected)
        QVERIFY2(stored(e.code) == QLatin1String(e.value), e.code);
    QVERIFY(!m_store->contains(QStringLiteral("SETUP/PRG/ML1"))); // no control: left alone

    // Accepting also updates memory, so the in-memory flags match the clicks made above.
    const ProgramSettings &s = m_state->settings;
    QVERIFY(s.autoScanAfterOnline && s.checkLimitsOnRead && !s.overviewAfterRead && s.ignoreParameterErrors);
    QVERIFY(s.confirmRun && !s.serialHeartbeat && s.advancedParameters && s.showEventLog);
    QVERIFY(!s.motor50Hz);
    // The parameter database's advanced flag is expected to follow as well, not only the settings
    // copy.
    QVERIFY(m_state->db.advancedParameters());
}

void TestPSetup::acceptWithStandardSoftwareChanged_data()
{
    // answer is the button the scripted Ui gives to the question, and selections is how many drive
    // selection requests are expected.
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("selections");
    QTest::newRow("yes") << int(Ui::Yes) << 1;
    QTest::newRow("no") << int(Ui::No) << 0;
}

void TestPSetup::acceptWithStandardSoftwareChanged()
{
    QFETCH(int, answer);
    QFETCH(int, selections);
    ProgramPropertiesDialog w(*m_state, *m_store, m_ui);
    int opened = 0;
    bool openWhileShown = false;
    // The slot records whether the window was still shown when the request came. With Yes the test
    // expects it was, so the signal comes before the window hides.
    connect(&w, &ProgramPropertiesDialog::driveSelectionRequested, this, [&] {
        ++opened;
        openWhileShown = w.isVisible();
    });
    open(w);
    click(findControl<QCheckBox>(w, QStringLiteral("L1")));
    // The answer must be queued before clicking accept, since the question is asked during the
    // click.
    m_ui.answers << static_cast<Ui::Button>(answer);
    QTest::mouseClick(w.acceptBtn, Qt::LeftButton);

    QCOMPARE(m_ui.messages.size(), 1);
    QCOMPARE(m_ui.messages[0].kind, Ui::Warning);
    QCOMPARE(m_ui.messages[0].text,
             QStringLiteral("Standard software setup has been changed, to activate this function select drive "
                            "model. Proceed?"));
    // A Warning with Yes and No buttons is expected whichever answer follows.
    QCOMPARE(m_ui.messages[0].buttons, int(Ui::Yes | Ui::No));
    QCOMPARE(opened, selections);
    QCOMPARE(openWhileShown, selections == 1);
    QVERIFY(!w.isVisible());
    // Either answer keeps the change: L1 is stored as "0" and memory has standardSoftware off.
    // Only the drive selection request depends on the answer.
    QCOMPARE(stored("L1"), QStringLiteral("0"));
    QVERIFY(!m_state->settings.standardSoftware);

    // Shown again and accepted unchanged: no question.
    open(w);
    QTest::mouseClick(w.acceptBtn, Qt::LeftButton);
    QCOMPARE(m_ui.messages.size(), 1);
}

void TestPSetup::cancelKeepsEverything()
{
    m_store->setValue(QStringLiteral("SETUP/PRG/L2"), QStringLiteral("1"));
    // Memory is loaded from the store first, so the two agree before the window opens.
    m_state->settings.load(*m_store);
    ProgramPropertiesDialog w(*m_state, *m_store, m_ui);
    open(w);
    // The snapshot is taken after open, so anything the window writes while filling counts as the
    // starting state.
    QMap<QString, QVariant> before;
    for (const QString &key : m_store->allKeys())
        before.insert(key, m_store->value(key));

    click(findControl<QCheckBox>(w, QStringLiteral("L1")));
    click(findControl<QCheckBox>(w, QStringLiteral("L3")));
    w.pageControl->setCurrentIndex(ProgramPropertiesDialog::PageEdit);
    click(findControl<QCheckBox>(w, QStringLiteral("L2")));
    QVERIFY(!findControl<QCheckBox>(w, QStringLiteral("L1"))->isChecked());
    QVERIFY(findControl<QCheckBox>(w, QStringLiteral("L3"))->isChecked());
    QVERIFY(!findControl<QCheckBox>(w, QStringLiteral("L2"))->isChecked());
    QTest::mouseClick(w.cancelBtn, Qt::LeftButton);

    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(!w.isVisible());
    QMap<QString, QVariant> after;
    for (const QString &key : m_store->allKeys())
        after.insert(key, m_store->value(key));
    // The whole store, compared key by key, must be unchanged by Cancel.
    QCOMPARE(after, before);
    QVERIFY(m_state->settings.standardSoftware);
    QVERIFY(!m_state->settings.autoScanAfterOnline);
    QVERIFY(m_state->settings.confirmDriveParameterChange);
    QCOMPARE(m_ui.messages.size(), 0);
}

void TestPSetup::pagingWrapsOverVisiblePages()
{
    ProgramPropertiesDialog w(*m_state, *m_store, m_ui);
    open(w);
    // The next and previous buttons carry different access letters, A and P, so both can be
    // reached from the keyboard.
    QCOMPARE(w.nextPageBtn->text(), QStringLiteral("P&age"));
    QCOMPARE(w.prevPageBtn->text(), QStringLiteral("&Page"));
    QCOMPARE(w.pageControl->currentIndex(), int(ProgramPropertiesDialog::PageDrive));
    // Next from Drive visits Startup, Edit and Keypad, then wraps to Drive and skips the hidden
    // Layout tab. Previous goes backward the same way.
    const QList<int> forward{ProgramPropertiesDialog::PageStartup, ProgramPropertiesDialog::PageEdit,
                             ProgramPropertiesDialog::PageKeypad, ProgramPropertiesDialog::PageDrive};
    for (int expected : forward) {
        QTest::mouseClick(w.nextPageBtn, Qt::LeftButton);
        QCOMPARE(w.pageControl->currentIndex(), expected);
    }
    QTest::mouseClick(w.prevPageBtn, Qt::LeftButton);
    QCOMPARE(w.pageControl->currentIndex(), int(ProgramPropertiesDialog::PageKeypad));
    QTest::mouseClick(w.prevPageBtn, Qt::LeftButton);
    QCOMPARE(w.pageControl->currentIndex(), int(ProgramPropertiesDialog::PageEdit));
}

void TestPSetup::helpOpensProgramSetupTopic()
{
    ProgramPropertiesDialog w(*m_state, *m_store, m_ui);
    // The spy is attached before opening, and the topic name is the signal's first argument.
    QSignalSpy help(&w, &ProgramPropertiesDialog::helpRequested);
    open(w);
    QTest::mouseClick(w.helpBtn, Qt::LeftButton);
    QCOMPARE(help.size(), 1);
    QCOMPARE(help[0][0].toString(), QStringLiteral("Program_Setup"));
    // Help leaves the window open.
    QVERIFY(w.isVisible());
}

void TestPSetup::pagesReadWell()
{
    ProgramPropertiesDialog w(*m_state, *m_store, m_ui);
    open(w);
    // There are five tabs in this order, and Layout exists but is hidden.
    const QStringList titles{"Drive Software / Network", "Program Startup", "Parameter Edit/Overview", "Keypad Control",
                             "Program Layout"};
    QCOMPARE(w.pageControl->count(), titles.size());
    for (int i = 0; i < titles.size(); ++i)
        QCOMPARE(w.pageControl->tabText(i), titles[i]);
    QVERIFY(!w.pageControl->isTabVisible(ProgramPropertiesDialog::PageLayout));

    // isVisibleTo reports false when the control or any parent up to w is hidden.
    for (const char *code : {"L9", "L14", "L15", "L10", "L11"})
        QVERIFY2(!findControl<QCheckBox>(w, QLatin1String(code))->isVisibleTo(&w), code);
    QVERIFY(!w.motor50HzRadio->isVisibleTo(&w));
    QVERIFY(!w.motor60HzRadio->isVisibleTo(&w));
    QVERIFY(!w.nodesEdit->isVisibleTo(&w));
    QCOMPARE(w.motor60HzRadio->text(), QStringLiteral("230V/460V (60Hz Motor)"));

    // Page pictures are saved only when KD_GRAB_DIR is set, and the checks run either way.
    const QString grabDir = qEnvironmentVariable("KD_GRAB_DIR");
    for (int page : {ProgramPropertiesDialog::PageDrive, ProgramPropertiesDialog::PageStartup,
                     ProgramPropertiesDialog::PageEdit, ProgramPropertiesDialog::PageKeypad}) {
        w.pageControl->setCurrentIndex(page);
        QWidget *current = w.pageControl->currentWidget();
        // findChildren also returns hidden boxes, so the loop skips those that are not shown.
        const QList<QCheckBox *> boxes = current->findChildren<QCheckBox *>();
        int shown = 0;
        for (QCheckBox *box : boxes) {
            if (!box->isVisibleTo(&w))
                continue;
            ++shown;
            // Every caption is shown whole and has a hint.
            QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->text()));
            QVERIFY2(!box->toolTip().isEmpty(), qPrintable(box->text()));
        }
        QVERIFY(shown >= 3);
        // grab renders the window on the current page, giving one picture per page, named by its
        // tab index.
        const QPixmap shot = w.grab();
        QVERIFY(!shot.isNull());
        if (!grabDir.isEmpty())
            shot.save(QStringLiteral("%1/psetup-page%2.png").arg(grabDir).arg(page));
    }
}

QTEST_MAIN(TestPSetup)
#include "tst_programpropertiesdialog.moc"
