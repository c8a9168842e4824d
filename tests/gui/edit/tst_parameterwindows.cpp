// The parameter windows offscreen through their real widgets: the overview's
// grid, keys and rebuild after an edit, the editors' controls and a transmit
// to kdsim, the wizard's final step, the search and factory-default windows.
// With KD_SCREENSHOT_DIR set, each window is also saved there as a picture.

#include "app/maincommands.h"
#include "edit/parametersearch.h"
#include "findcontrol.h"
#include "gui/edit/factorydefaultdialog.h"
#include "gui/edit/overviewitemmodel.h"
#include "gui/edit/parametereditordialog.h"
#include "gui/edit/parameteroverviewwindow.h"
#include "gui/edit/parametersearchdialog.h"
#include "gui/edit/parameterwindows.h"
#include "gui/edit/setupwizardselectiondialog.h"
#include "gui/edit/wizardresultsdialog.h"
#include "gui/shell/mainwindow.h"
#include "gui/widgets/windowplacement.h"
#include "report/reportmodel.h"
#include "report/reportrenderer.h"
#include "screenfit.h"

#include "../../edit/editfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The windows on a program state, as the main window owns them.
struct Windows : EditFixture {
    QTemporaryDir dir;
    std::unique_ptr<QSettings> store;
    std::unique_ptr<MainCommands> commands;
    std::unique_ptr<QWidget> mainWindow;
    // Declared last so it is destroyed first: members go in reverse order, so the windows are gone
    // before the main widget, the commands and the settings they hold references to.
    std::unique_ptr<ParameterWindows> windows;

    // Always returns true, so wrapping it in QVERIFY only keeps the test style; each test calls it
    // after offline() or online() has prepared the fixture's state.
    bool create()
    {
        store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        // A link is built only when the fixture has none, so a link the fixture already made is
        // kept; the policy is made first because the link takes a reference to it.
        if (!state.link) {
            state.linkPolicy = std::make_unique<UiRetryPolicy>(ui);
            state.link = std::make_unique<ModbusLink>(state.comm, *state.linkPolicy, &state.db);
        }
        // The commands get a reference to *store, so the settings must exist before this line and
        // outlive the commands.
        commands = std::make_unique<MainCommands>(state, ui, *store);
        mainWindow = std::make_unique<QWidget>();
        mainWindow->resize(1280, 740);
        // The windows get a plain widget as parent, sized 1280 by 740, along with the same state,
        // commands, ui and settings as the commands.
        windows = std::make_unique<ParameterWindows>(state, *commands, ui, *store, mainWindow.get());
        // Called last, when both the commands and the windows exist.
        windows->connectCommands();
        return true;
    }
};

// Runs `act` on the next modal window of that class once it is up, from inside its own loop.
template<typename T> void whenShown(std::function<void(T *)> act)
{
    // The timer has no parent and deletes itself with deleteLater once its window is found.
    // Polling every 10 ms works because the call that opens a modal window blocks in exec(), and
    // that window's own event loop keeps delivering timer events. So whenShown must be called
    // before the call that opens the window.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        // activeModalWidget is the topmost modal window, and qobject_cast yields null for any
        // other class. For example, an editor waited for inside an overview's callback keeps
        // ticking while the overview is on top, and acts only once the editor covers it.
        auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        // Stopped before act runs, because act may click a button that opens another modal window,
        // whose loop would fire this timer again and run act a second time.
        timer->stop();
        timer->deleteLater();
        // A failing QCOMPARE or QVERIFY inside act only returns from the lambda, so the visibility
        // check below still runs.
        act(w);
        // A failed check returns early: the window must not stay open.
        if (w->isVisible())
            QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
    });
    timer->start();
}

// Does nothing unless KD_SCREENSHOT_DIR is set. Pending events are processed first so layout and
// painting are done before grab(). The file is written as name plus ".png" in that folder.
void saveShot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("KD_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QApplication::processEvents();
    w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Sends one press and one release of key to w, through the widget's own key handling.
void pressKey(QWidget *w, Qt::Key key)
{
    QTest::keyClick(w, key);
}

} // namespace

// Each slot builds its own fixture and settings file, so no test sees another's state.
class TestParameterWindows : public QObject {
    Q_OBJECT

private slots:
    void overviewGridShowsTheGroups();
    void overviewKeysAndEditorChoice();
    void editParameterActsOnTheHighlightedRow();
    void editFromTheModifiedOverviewRebuildsIt();
    void differencesShowTheDriveColumns();
    void groupEditorControls();
    void editorTransmitsToTheDrive();
    void wizardFinalStepAndResults();
    void searchWindowKeepsOrTakesTheText();
    void factoryDefaultWindow();
    void smallWindows();
    void mainWindowOpensTheWindows();
    void comparisonAfterTheDriveChanged();
};

void TestParameterWindows::overviewGridShowsTheGroups()
{
    Windows w;
    QVERIFY(w.offline());
    QVERIFY(w.create());
    w.state.project.setProjectName(QStringLiteral("Conveyor 7"));
    ParameterOverviewWindow *view = w.windows->overviewWindow();
    QCOMPARE(view->objectName(), QStringLiteral("TPRMVIEW1"));
    // buildOnly fills the window for the Program kind without a modal loop; the window is then
    // shown with show(), so this test needs no whenShown.
    QVERIFY(view->buildOnly({OverviewKind::Program}));
    view->show();
    QCOMPARE(view->windowTitle(), QStringLiteral("Active Parameters: Program Memory"));
    QTreeView *grid = findControl<QTreeView>(view, "PRMGRID");
    QCOMPARE(grid->objectName(), QStringLiteral("PRMGRID"));
    OverviewItemModel *model = findControl<OverviewItemModel>(view, "overviewModel");
    // One top-level row per group of the overview.
    QCOMPARE(model->rowCount(), w.windows->overview().groups().size());
    const QModelIndex ramp = model->index(0, 0);
    QCOMPARE(ramp.data().toString(), QStringLiteral("Settings: Ramp"));
    // The ramp group has three rows. Row 1 is the entry the fixture finds at "21", index 0, and
    // its hidden Prmnum column holds that entry number as text.
    QCOMPARE(model->rowCount(ramp), 3);
    const QModelIndex acc = model->index(1, OverviewItemModel::Title, ramp);
    QCOMPARE(acc.data().toString(), QStringLiteral("Acceleration ramp time"));
    QCOMPARE(model->index(1, OverviewItemModel::Setting, ramp).data().toString(), QStringLiteral("3.0"));
    QCOMPARE(model->index(1, OverviewItemModel::Extension, ramp).data().toString(), QStringLiteral("sec."));
    QCOMPARE(model->index(1, OverviewItemModel::Prmnum, ramp).data().toString(),
             QString::number(w.entryOf(QStringLiteral("21"), 0)));
    QStringList captions;
    // Reads every column before Prmnum. Six captions are expected, so Prmnum is column 6 and the
    // last visible column is index 5.
    for (int c = 0; c < OverviewItemModel::Prmnum; ++c)
        captions << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(captions,
             (QStringList{"Parameter", "Program Setting", "Drive Setting", "Unit", "Info (Program)", "Info (Drive)"}));
    // In the Program kind, the entry number and drive columns stay hidden.
    QVERIFY(grid->isColumnHidden(OverviewItemModel::Prmnum));
    QVERIFY(grid->isColumnHidden(OverviewItemModel::DriveSetting));
    QCOMPARE(findControl<QLabel>(view, "footerLabel")->text(),
             QStringLiteral("Click '+' sign to expand parameter groups, double click parameter to edit."));
    QCOMPARE(findControl<QLabel>(view, "projectLabel")->text(), QStringLiteral("Conveyor 7"));
    QCOMPARE(findControl<QLabel>(view, "programFirmwareLabel")->text(), QStringLiteral("Standard"));
    QVERIFY(!findControl<QWidget>(view, "driveComparisonPanel")->isVisible());
    // Typing on the group level finds a group.
    grid->setFocus();
    // Typing with the group level focused jumps to the first group whose text starts with what was
    // typed.
    QTest::keyClicks(grid, QStringLiteral("I/O: An"));
    QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral("I/O: Analog Inputs"));
    grid->expand(grid->currentIndex());
    grid->expand(ramp);
    saveShot(view, QStringLiteral("overview-program"));
    // The report of this build: every group and parameter, on letter pages.
    const ReportModel report = view->report();
    // One report row per group header plus one per parameter.
    QCOMPARE(report.rowCount(), w.windows->overview().parameterCount() + int(w.windows->overview().groups().size()));
    const ReportRenderer renderer(report);
    QVERIFY(renderer.pageCount() > 1);
    // Page 0 is rendered at 96 dpi and saved only when the screenshot folder is set.
    if (!qEnvironmentVariableIsEmpty("KD_SCREENSHOT_DIR"))
        renderer.renderPage(0, 96).save(QDir(qEnvironmentVariable("KD_SCREENSHOT_DIR")).filePath("report-page1.png"));
    findControl<QTabWidget>(view, "pageControl")->setCurrentIndex(1);
    // The export button's object name is "export" followed by the format caption, so a caption
    // change also changes the name this lookup needs.
    const auto *xls =
        view->findChild<QPushButton *>(QStringLiteral("export") + reportFormatCaption(ReportFormat::Xlsx));
    QVERIFY(xls);
    QCOMPARE(xls->text(), reportFormatCaption(ReportFormat::Xlsx));
    saveShot(view, QStringLiteral("overview-export"));
    findControl<QTabWidget>(view, "pageControl")->setCurrentIndex(2);
    // The mail tab shows "-" while nothing has been sent.
    QCOMPARE(findControl<QLabel>(view, "mailStatusLabel")->text(), QStringLiteral("-"));
    saveShot(view, QStringLiteral("overview-mail"));
    view->hide();
}

void TestParameterWindows::overviewKeysAndEditorChoice()
{
    Windows w;
    QVERIFY(w.offline());
    QVERIFY(w.create());
    ParameterOverviewWindow *view = w.windows->overviewWindow();
    QList<QList<int>> opened;
    // Replacing the callback records each editor request instead of opening an editor. A request
    // is stored as entry, single and highlight, with the flags as 1 or 0.
    view->editParameter = [&opened](int entry, bool single, bool highlight) {
        opened << QList<int>{entry, single ? 1 : 0, highlight ? 1 : 0};
    };
    QVERIFY(view->buildOnly({OverviewKind::Program}));
    view->show();
    // With a fresh settings file, S1 is checked; with S1 the button asks for the single editor, as
    // the records below show.
    QVERIFY(findControl<QRadioButton>(view, "S1")->isChecked()); // the stored default
    // "Edit Parameter" with nothing selected.
    findControl<QPushButton>(view, "editParameterButton")->click();
    // ui.texts collects the messages shown to the user; with no row selected, one message is shown
    // and no editor is requested.
    QCOMPARE(w.ui.texts(), QStringList{QStringLiteral("Please select parameter.")});
    QVERIFY(opened.isEmpty());
    // Arrows select, Enter opens the single editor, unhighlighted.
    QTreeView *grid = findControl<QTreeView>(view, "PRMGRID");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    // Return on a group row expands it instead of requesting an editor.
    pressKey(grid, Qt::Key_Return); // a group: expands
    QVERIFY(grid->isExpanded(grid->model()->index(0, 0)));
    // From group row 0, the first Down reaches child 0 and the second reaches child 1, the same
    // entry as row 1 of the ramp group above.
    pressKey(grid, Qt::Key_Down);
    pressKey(grid, Qt::Key_Down);
    const int acc = w.entryOf(QStringLiteral("21"), 0);
    QCOMPARE(w.windows->overview().selectedParameter(), acc);
    pressKey(grid, Qt::Key_Return);
    // Return on a parameter requests the single editor without highlight, giving {acc, 1, 0}.
    QCOMPARE(opened, (QList<QList<int>>{{acc, 1, 0}}));
    // The button highlights it; the group editor always does.
    findControl<QPushButton>(view, "editParameterButton")->click();
    findControl<QRadioButton>(view, "S2")->setChecked(true);
    findControl<QPushButton>(view, "editParameterButton")->click();
    QCOMPARE(opened.mid(1), (QList<QList<int>>{{acc, 1, 1}, {acc, 0, 1}}));
    // Closing stores the choice and clears the selection.
    view->close();
    // With S2 checked at close, the stored key holds "0".
    QCOMPARE(w.store->value(QStringLiteral("SETUP/PRG/OVERVIEW")).toString(), QStringLiteral("0"));
    QCOMPARE(w.windows->overview().selectedParameter(), -1);
}

// "Edit Parameter" acts on the highlighted row: a group header highlighted
// after a parameter was opened selects nothing.
void TestParameterWindows::editParameterActsOnTheHighlightedRow()
{
    Windows w;
    QVERIFY(w.offline());
    QVERIFY(w.create());
    ParameterOverviewWindow *view = w.windows->overviewWindow();
    QList<int> opened;
    view->editParameter = [&opened](int entry, bool, bool) { opened << entry; };
    // A Search build with "ramp": row 0 is the first group, and its row 0 is the first match.
    QVERIFY(view->buildOnly({OverviewKind::Search, QStringLiteral("ramp")}));
    view->show();
    QTreeView *grid = findControl<QTreeView>(view, "PRMGRID");
    const QModelIndex group = grid->model()->index(0, 0);
    const QModelIndex first = grid->model()->index(0, 0, group);
    QVERIFY(first.isValid());
    // A double click on a parameter opens it.
    grid->expand(group);
    grid->setCurrentIndex(first);
    // Emitting the signal directly stands for the user's double click, without synthesising mouse
    // events.
    emit grid->doubleClicked(first);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.first() > 0);
    // The header highlighted: the button opens nothing and says so.
    grid->setCurrentIndex(group);
    QCOMPARE(w.windows->overview().selectedParameter(), -1);
    findControl<QPushButton>(view, "editParameterButton")->click();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(w.ui.texts(), QStringList{QStringLiteral("Please select parameter.")});
    // A click on the header does the same.
    grid->setCurrentIndex(first);
    QCOMPARE(w.windows->overview().selectedParameter(), opened.first());
    // A click on the header clears a parameter selection the same way a current-row change does.
    emit grid->clicked(group);
    QCOMPARE(w.windows->overview().selectedParameter(), -1);
    view->close();
}

void TestParameterWindows::editFromTheModifiedOverviewRebuildsIt()
{
    Windows w;
    QVERIFY(w.offline());
    QVERIFY(w.create());
    // The program value of entry "21", index 0 is set to 5, so the Modified list holds exactly one
    // group with one row.
    w.setProgram(QStringLiteral("21"), 0, 5); // ACC modified
    const int dec = w.entryOf(QStringLiteral("21"), 1);
    bool edited = false, rebuilt = false;
    // Registered before modifiedOverview on the last line of this block, because that call blocks
    // until the window closes.
    whenShown<ParameterOverviewWindow>([&](ParameterOverviewWindow *view) {
        QCOMPARE(view->windowTitle(), QStringLiteral("Modified Parameters: Program Memory"));
        auto *model = findControl<OverviewItemModel>(view, "overviewModel");
        QCOMPARE(model->rowCount(model->index(0, 0)), 1);
        // ACC back to its default in the single editor: it leaves the list.
        const QModelIndex accRow = model->index(0, 0, model->index(0, 0));
        findControl<QTreeView>(view, "PRMGRID")->setCurrentIndex(accRow);
        // Nested wait: the editor is opened from inside the overview's loop and is then the
        // topmost modal window.
        whenShown<ParameterEditorDialog>([&](ParameterEditorDialog *editor) {
            QCOMPARE(editor->objectName(), QStringLiteral("TGroupPRM2"));
            auto *edit =
                editor->findChild<QLineEdit *>(QStringLiteral("Edt_%1").arg(w.entryOf(QStringLiteral("21"), 0)));
            QVERIFY(edit);
            QCOMPARE(edit->text(), QStringLiteral("5.0"));
            saveShot(editor, QStringLiteral("editor-single"));
            edit->selectAll();
            // selectAll and then typing replaces "5.0" with "3"; OK stores 3.0, which the checks
            // after the window closes expect.
            QTest::keyClicks(edit, QStringLiteral("3"));
            findControl<QPushButton>(editor, "F3OK")->click();
            edited = true;
        });
        // A fresh settings file leaves S1 checked, so the button opens the single editor, named
        // TGroupPRM2 here.
        findControl<QPushButton>(view, "editParameterButton")->click();
        // The rebuild timer builds the list anew.
        QTRY_VERIFY(!findControl<QTimer>(view, "Timer1")->isActive());
        QTRY_COMPARE(model->rowCount(), 0);
        rebuilt = true;
        view->close();
    });
    w.windows->modifiedOverview();
    QVERIFY(edited);
    QVERIFY(rebuilt);
    QCOMPARE(w.program(QStringLiteral("21"), 0), 3.0f);
    // The entry at "21", index 1 is also expected at 3.0 in VF mode after the edit.
    QCOMPARE(w.state.db.values().value(dec, ControlMode::VF), 3.0f);
    // The completion notice of an emptied list.
    QCOMPARE(w.ui.notices,
             QStringList{QStringLiteral("No parameters were modified from the default program setting.")});
    QVERIFY(w.state.shell.modified);
}

void TestParameterWindows::differencesShowTheDriveColumns()
{
    Windows w;
    QVERIFY(w.offline());
    QVERIFY(w.create());
    // All values are staged, then incoming values are set for two entries on different pages; the
    // differences list shows two groups.
    w.state.db.stageAll();
    w.state.db.values().setIncoming(w.entryOf(QStringLiteral("21"), 1), 7.5f);
    w.state.db.values().setIncoming(w.entryOf(QStringLiteral("32"), 1), 0);
    // The drive model and firmware are set so the comparison panel has something to show; the
    // label is compared with modelText for the same code.
    w.state.selection.driveKvaCode = 0x60012;
    w.state.selection.driveFirmware = 0;
    bool seen = false;
    whenShown<ParameterOverviewWindow>([&](ParameterOverviewWindow *view) {
        QCOMPARE(view->windowTitle(),
                 QStringLiteral("Differences between KD Series Drive Parameters and Program Parameters"));
        auto *grid = findControl<QTreeView>(view, "PRMGRID");
        QVERIFY(!grid->isColumnHidden(OverviewItemModel::DriveSetting));
        QVERIFY(!grid->isColumnHidden(OverviewItemModel::Description2));
        QVERIFY(findControl<QWidget>(view, "driveComparisonPanel")->isVisible());
        QCOMPARE(findControl<QLabel>(view, "driveModelLabel")->text(), modelText(0x60012));
        QCOMPARE(grid->model()->rowCount(), 2);
        // The first group of the differences list is already expanded when the window is shown.
        QVERIFY(grid->isExpanded(grid->model()->index(0, 0)));
        saveShot(view, QStringLiteral("overview-differences"));
        seen = true;
        view->close();
    });
    w.windows->differencesOverview();
    QVERIFY(seen);
}

void TestParameterWindows::groupEditorControls()
{
    Windows w;
    QVERIFY(w.offline());
    QVERIFY(w.create());
    // Entries "42" at indexes 9, 10 and 11: the selector and the two entries whose units and
    // limits follow it.
    const int ai2t = w.entryOf(QStringLiteral("42"), 9);
    const int crl2 = w.entryOf(QStringLiteral("42"), 10);
    const int crh2 = w.entryOf(QStringLiteral("42"), 11);
    // AI2 on "0-10 Volts" before the editor opens.
    w.state.db.values().setValue(ai2t, ControlMode::VF, 1);
    // Entry crl2 is given unit "V" to match the selector's starting choice, so the change to "mA"
    // below is visible.
    redefineEntry(w.state.db, crl2, [&](ParameterDefinition &e) { e.unit = QStringLiteral("V"); });
    bool seen = false;
    whenShown<ParameterEditorDialog>([&](ParameterEditorDialog *editor) {
        QCOMPARE(editor->objectName(), QStringLiteral("TGroupPRM"));
        QCOMPARE(editor->windowTitle(), QStringLiteral("KD Series Drive Parameters"));
        QTabWidget *tabs = findControl<QTabWidget>(editor, "pageControl");
        QCOMPARE(tabs->count(), 5);
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(tabs->tabText(1), QStringLiteral(" I/O: Analog Inputs "));
        QCOMPARE(tabs->widget(1)->objectName(), QStringLiteral("GROUP_42"));
        QLabel *label = findControl<QLabel>(editor, QStringLiteral("parameterLabel%1").arg(ai2t));
        // The highlighted parameter's label is drawn bold in this red, because editParameter is
        // called with highlight true at the end of this test.
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0xc0, 0x1f, 0x1f));
        QVERIFY(label->font().bold());
        // The AI2 selector to "002:0-20 mA" by the user: units and limits follow.
        QComboBox *selector = findControl<QComboBox>(editor, QStringLiteral("Cmb_%1").arg(ai2t));
        QCOMPARE(selector->objectName(), QStringLiteral("Cmb_%1").arg(ai2t));
        QCOMPARE(selector->currentText(), QStringLiteral("001:0-10 Volts"));
        QCOMPARE(findControl<QLabel>(editor, QStringLiteral("Ext_%1").arg(crl2))->text(), QStringLiteral("V"));
        selector->setFocus();
        // The key is swallowed, so the index stays 0.
        QTest::keyClick(selector, Qt::Key_0); // typed keys are swallowed
        QCOMPARE(selector->currentIndex(), 0);
        selector->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
        // emitted here to act as the user.
        emit selector->activated(1);
        QCOMPARE(findControl<QLabel>(editor, QStringLiteral("Ext_%1").arg(crl2))->text(), QStringLiteral("mA"));
        QCOMPARE(findControl<QLineEdit>(editor, QStringLiteral("Edt_%1").arg(crl2))->text(), QStringLiteral("0.0"));
        QCOMPARE(findControl<QLineEdit>(editor, QStringLiteral("Edt_%1").arg(crh2))->text(), QStringLiteral("20.0"));
        // Only digits, point and minus; six characters; the range check on leaving.
        QLineEdit *edit = findControl<QLineEdit>(editor, QStringLiteral("Edt_%1").arg(crh2));
        edit->setFocus();
        edit->selectAll();
        // Typing "2x" keeps "2" and rejects the "x" with the note; "5" then gives "25", and
        // ".12345" stops at six characters, "25.123".
        QTest::keyClicks(edit, QStringLiteral("2x"));
        QCOMPARE(findControl<QLabel>(editor, "noteLabel")->text(),
                 QStringLiteral("Only digits, \".\" and \"-\" can be typed."));
        QTest::keyClicks(edit, QStringLiteral("5"));
        QCOMPARE(edit->text(), QStringLiteral("25"));
        QTest::keyClicks(edit, QStringLiteral(".12345"));
        QCOMPARE(edit->text().size(), 6);
        // Return runs the range check: 25.123 is above the new maximum of 20, so the field is
        // reset to "20.0" and the note says so.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->text(), QStringLiteral("20.0"));
        QVERIFY(findControl<QLabel>(editor, "noteLabel")->text().contains(QStringLiteral("above the maximum")));
        saveShot(editor, QStringLiteral("editor-group"));
        // From page 1, Next goes to page 2, and First goes to page 0.
        findControl<QPushButton>(editor, "nextPageButton")->click();
        QCOMPARE(tabs->currentIndex(), 2);
        findControl<QPushButton>(editor, "firstPageButton")->click();
        QCOMPARE(tabs->currentIndex(), 0);
        findControl<QPushButton>(editor, "F3OK")->click();
        seen = true;
    });
    // Opens the group editor (single false) on ai2t with highlight, which is why the tab and label
    // checks above hold.
    w.windows->editParameter(ai2t, false, true);
    QVERIFY(seen);
    // After OK, the definition changes made through the selector are kept: maximum 20, unit "mA"
    // and value 2.
    QCOMPARE(w.state.db.entry(crh2).max, 20.0f);
    QCOMPARE(w.state.db.entry(crl2).unit, QStringLiteral("mA"));
    QCOMPARE(w.state.db.values().value(ai2t, ControlMode::VF), 2.0f);
}

void TestParameterWindows::editorTransmitsToTheDrive()
{
    Windows w;
    // Online, so transmits reach the simulated drive that get() and stores() read back.
    QVERIFY(w.online());
    QVERIFY(w.create());
    // What the main window's status bar is told.
    QStringList said;
    // Collects the status-bar texts the commands send during the transmits.
    w.commands->events.statusMessage = [&said](const QString &text) { said << text; };
    bool seen = false;
    whenShown<ParameterEditorDialog>([&](ParameterEditorDialog *editor) {
        QCOMPARE(editor->objectName(), QStringLiteral("TGroupPRM"));
        QCOMPARE(findControl<QTabWidget>(editor, "pageControl")->tabText(0), QStringLiteral(" SIMPLY START "));
        QLineEdit *dec = findControl<QLineEdit>(editor, "Edt_3");
        dec->selectAll();
        QTest::keyClicks(dec, QStringLiteral("8.5"));
        findControl<QToolButton>(editor, "transmitButton3")->click();
        // 8.5 typed in entry 3 arrives at the drive as 85, one decimal scaled by ten.
        QCOMPARE(w.get(1, 9002), 85);
        // "Transmit Page": page 11 from index 1 on.
        QLineEdit *frs = findControl<QLineEdit>(editor, "Edt_4");
        frs->selectAll();
        QTest::keyClicks(frs, QStringLiteral("50"));
        findControl<QPushButton>(editor, "transmitPageButton")->click();
        // "Transmit Page" sends the whole page, including entry 4 as 50, which arrives as 500; the
        // button stays enabled afterwards.
        QCOMPARE(w.get(1, 9602), 500);
        QVERIFY(findControl<QPushButton>(editor, "transmitPageButton")->isEnabled());
        seen = true;
        findControl<QPushButton>(editor, "ESCCANCEL")->click();
    });
    w.windows->simplyStart();
    QVERIFY(seen);
    // Cancel after the transmits: what they stored stays.
    QCOMPARE(w.state.db.values().value(3, ControlMode::VF), 8.5f);
    QCOMPARE(w.state.db.values().value(4, ControlMode::VF), 50.0f);
    QCOMPARE(w.stores(), 2);
    QCOMPARE(said.size(), 2);
    QCOMPARE(said.first(), QStringLiteral("DEC written and stored"));
    // The page's parameter count is not fixed here, so only the form of the message is matched.
    QVERIFY2(
        said.last().contains(QRegularExpression(QStringLiteral("^\\d+ parameters of page 11 written and stored$"))),
        qPrintable(said.last()));
}

void TestParameterWindows::wizardFinalStepAndResults()
{
    Windows w;
    QVERIFY(w.offline());
    QVERIFY(w.create());
    bool results = false, wizard = false;
    // The selection window answers Offline.
    whenShown<SetupWizardSelectionDialog>([&](SetupWizardSelectionDialog *selection) {
        saveShot(selection, QStringLiteral("wizard-selection"));
        findControl<QPushButton>(selection, "offlineButton")->click();
    });
    // ui.answers is a queue of replies to questions: Ok answers the drive-model prompt, and Yes is
    // queued later for the program-memory question.
    w.ui.answers = {Ui::Ok}; // "Please select a KD Series Drive model ..."
    // Drive selection is made to succeed at once, so no selection window has to be handled.
    w.windows->quickSetupSequence().driveSelection = [] { return true; };
    whenShown<ParameterEditorDialog>([&](ParameterEditorDialog *editor) {
        QCOMPARE(editor->objectName(), QStringLiteral("TGroupWizard"));
        // The wizard hides the tab bar.
        QVERIFY(!findControl<QTabWidget>(editor, "pageControl")->tabBar()->isVisible());
        // Title bar and borders included, the wizard lies on the screen and
        // every one of its buttons can be reached.
        const QRect area = editor->screen()->availableGeometry();
        // The frame margins are added because geometry() excludes the title bar and borders, which
        // must fit on the screen as well.
        const QMargins frame = WindowPlacement::frameMargins(editor);
        QVERIFY(editor->frameGeometry().top() >= area.top());
        QVERIFY(editor->height() + frame.top() + frame.bottom() <= area.height());
        QVERIFY2(
            editor->geometry().bottom() + frame.bottom() <= area.bottom(),
            qPrintable(
                QStringLiteral("%1 below %2").arg(editor->geometry().bottom() + frame.bottom()).arg(area.bottom())));
        QCOMPARE(ScreenFit::unreachableButtons(editor), QStringList());
        QLineEdit *acc = findControl<QLineEdit>(editor, "Edit_1");
        QCOMPARE(acc->objectName(), QStringLiteral("Edit_1"));
        // The tooltip states the allowed range of the first wizard field.
        QCOMPARE(acc->toolTip(), QStringLiteral("0.1..999.0 sec"));
        acc->selectAll();
        QTest::keyClicks(acc, QStringLiteral("12.5"));
        saveShot(editor, QStringLiteral("wizard-step"));
        findControl<QPushButton>(editor, "nextStepButton")->click();
        QVERIFY(findControl<QWidget>(editor, "finalStepPanel")->isVisible());
        saveShot(editor, QStringLiteral("wizard-final"));
        // Option 2: program memory, then the results window.
        whenShown<WizardResultsDialog>([&](WizardResultsDialog *view) {
            QCOMPARE(view->objectName(), QStringLiteral("TWizardView"));
            QCOMPARE(findControl<QCommandLinkButton>(view, "saveLink")->text(), QStringLiteral("Save parameters"));
            saveShot(view, QStringLiteral("wizard-results"));
            results = true;
            view->accept();
        });
        w.ui.answers = {Ui::Yes};
        findControl<QPushButton>(editor, "GO2")->click();
        // True only if the editor has closed once GO2 returns.
        wizard = !editor->isVisible();
    });
    w.windows->quickSetup();
    QVERIFY(results);
    QVERIFY(wizard);
    QCOMPARE(w.state.db.values().value(1, ControlMode::VF), 12.5f);
    // The last question asked is the program-memory confirmation answered with Yes.
    QCOMPARE(w.ui.texts().last(), QStringLiteral("Settings will now be changed in program memory!, Continue?"));
}

void TestParameterWindows::searchWindowKeepsOrTakesTheText()
{
    Windows w;
    QVERIFY(w.offline());
    QVERIFY(w.create());
    // The previous search text, which the dialog shows when it opens.
    w.state.settings.lastSearchText = QStringLiteral("Motor");
    ParameterSearchDialog *search = w.windows->searchWindow();
    QCOMPARE(search->objectName(), QStringLiteral("TSearchIt"));
    QCOMPARE(search->windowTitle(), QStringLiteral("Parameter Search"));
    // The combo is filled with the search suggestions, one item each.
    QCOMPARE(findControl<QComboBox>(search, "searchBox")->count(), ParameterSearch::suggestions().size());
    // "&Close" after typing keeps the old text.
    whenShown<ParameterSearchDialog>([](ParameterSearchDialog *d) {
        QCOMPARE(findControl<QComboBox>(d, "searchBox")->currentText(), QStringLiteral("Motor"));
        findControl<QComboBox>(d, "searchBox")->setEditText(QStringLiteral("Relay"));
        // Close discards the typed "Relay", and the stored text stays "Motor".
        findControl<QPushButton>(d, "closeButton")->click();
    });
    w.windows->searchCommand();
    QCOMPARE(w.state.settings.lastSearchText, QStringLiteral("Motor"));
    // Enter searches with the typed text; the Search overview shows its rows.
    bool listed = false;
    whenShown<ParameterSearchDialog>([&](ParameterSearchDialog *d) {
        saveShot(d, QStringLiteral("search"));
        findControl<QComboBox>(d, "searchBox")->setEditText(QStringLiteral("motor+current"));
        whenShown<ParameterOverviewWindow>([&](ParameterOverviewWindow *view) {
            QCOMPARE(view->windowTitle(), QStringLiteral("Search results"));
            QVERIFY(findControl<OverviewItemModel>(view, "overviewModel")->rowCount() > 0);
            listed = true;
            view->close();
        });
        // Return in the combo's line edit searches and opens the Search overview, handled by the
        // nested wait above.
        QTest::keyClick(findControl<QComboBox>(d, "searchBox")->lineEdit(), Qt::Key_Return);
    });
    w.windows->searchCommand();
    QVERIFY(listed);
    QCOMPARE(w.state.settings.lastSearchText, QStringLiteral("motor+current"));
    // No hit: the notice, no window.
    w.windows->searchFor(QStringLiteral("nothing like this"));
    QCOMPARE(w.ui.notices, QStringList{QStringLiteral("No parameters found that match the entered search criteria!")});
}

void TestParameterWindows::factoryDefaultWindow()
{
    Windows w;
    QVERIFY(w.online());
    QVERIFY(w.create());
    // Register 9001 is first set to 99, so the value after the reset shows that the drive changed
    // it (30 below).
    QVERIFY(w.set(1, 9001, 99));
    whenShown<FactoryDefaultDialog>([](FactoryDefaultDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("TINITMODE"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Factory Default Settings"));
        QVERIFY(findControl<QRadioButton>(d, QStringLiteral("S1"))->isChecked());
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("IntroLabel"))->text(),
                 QStringLiteral("The connected drive resets the chosen parameters to their factory values. The "
                                "program's settings are not changed: read the drive afterwards to see the new "
                                "values in the program."));
        // The dialog must fit within 1024 by 768, frame included.
        QVERIFY(d->isVisible() && d->frameGeometry().width() <= 1024 && d->frameGeometry().height() <= 768);
        QCOMPARE(findControl<QRadioButton>(d, QStringLiteral("S9"))->text(),
                 QStringLiteral("Communication option parameters"));
        saveShot(d, QStringLiteral("factory-defaults"));
        // With S3 chosen, the drive gets 4 at register 64082, and the status text names "Setting
        // menu".
        findControl<QRadioButton>(d, QStringLiteral("S3"))->setChecked(true);
        // Calls the accept handler directly, as the OK button would.
        d->onAcceptClicked();
    });
    QStringList said;
    // Set before resetDrive, which blocks while the dialog is open and sends the status text after
    // it closes.
    w.commands->events.statusMessage = [&said](const QString &text) { said << text; };
    w.windows->resetDrive();
    QCOMPARE(w.get(1, 64082), 4);
    QCOMPARE(w.get(1, 9001), 30);
    QCOMPARE(said, QStringList{QStringLiteral(
                       "Drive reset to its factory values: Setting menu. Read the drive to see them in the program.")});
    // Cancelled: nothing is sent.
    const int before = w.requests();
    whenShown<FactoryDefaultDialog>([](FactoryDefaultDialog *d) { d->reject(); });
    w.windows->resetDrive();
    QCOMPARE(w.requests(), before);
}

void TestParameterWindows::smallWindows()
{
    // Built standalone, with no fixture; exec() is used directly, with the wait registered before
    // each call.
    SetupWizardSelectionDialog selection;
    QCOMPARE(selection.objectName(), QStringLiteral("TQSetupSelection"));
    QCOMPARE(selection.windowTitle(), QStringLiteral("Setup Wizard Selection"));
    QCOMPARE(findControl<QPushButton>(selection, "offlineButton")->text(), QStringLiteral("O&ffline"));
    whenShown<SetupWizardSelectionDialog>(
        [](SetupWizardSelectionDialog *d) { findControl<QPushButton>(d, "onlineButton")->click(); });
    selection.exec();
    QCOMPARE(selection.choice(), QuickSetup::Choice::Online);
    whenShown<SetupWizardSelectionDialog>([](SetupWizardSelectionDialog *d) { d->reject(); });
    selection.exec();
    QCOMPARE(selection.choice(), QuickSetup::Choice::Cancel);

    QList<QuickSetup::ResultAction> run;
    // The callback records actions in click order, so the two clicks below give ViewModified, then
    // PrintAll.
    WizardResultsDialog results([&run](QuickSetup::ResultAction a) { run << a; });
    QCOMPARE(results.windowTitle(), QStringLiteral("Wizard results..."));
    findControl<QCommandLinkButton>(results, "viewModifiedLink")->click();
    findControl<QCommandLinkButton>(results, "printAllLink")->click();
    QCOMPARE(run, (QList<QuickSetup::ResultAction>{QuickSetup::ResultAction::ViewModified,
                                                   QuickSetup::ResultAction::PrintAll}));
    QCOMPARE(findControl<QCommandLinkButton>(results, "viewAllLink")->toolTip(),
             QStringLiteral("View, Print Preview, Export or E-Mail all parameters"));
}

void TestParameterWindows::mainWindowOpensTheWindows()
{
    EditFixture f;
    QVERIFY(f.offline());
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
    f.state.linkPolicy = std::make_unique<UiRetryPolicy>(f.ui);
    f.state.link = std::make_unique<ModbusLink>(f.state.comm, *f.state.linkPolicy, &f.state.db);
    // Built with the same link setup that Windows::create does, made here by hand before the form.
    MainWindow form(f.state, f.ui, store);
    QStringList opened;
    // Records the object name and title of each dialog, then closes it.
    auto record = [&opened](QDialog *d) {
        opened << d->objectName() + QLatin1Char(' ') + d->windowTitle();
        d->reject();
    };
    whenShown<QDialog>(record);
    form.overviewProgramAct->trigger();
    whenShown<QDialog>(record);
    // Nothing is modified, so no window opens and the wait from the line before stays pending. It
    // catches the Search results window that the Return in the search field opens, which is why
    // that title is second in the list.
    form.modifiedAct->trigger(); // nothing modified: the notice, no window
    form.searchEdit->setText(QStringLiteral("Ramp"));
    QTest::keyClick(form.searchEdit, Qt::Key_Return);
    whenShown<QDialog>(record);
    form.simplyStartAct->trigger();
    whenShown<QDialog>(record);
    form.searchAct->trigger();
    whenShown<QDialog>(record);
    form.quickAct->trigger();
    // Five windows in trigger order: overview, search results, SIMPLY START editor, search dialog
    // and wizard selection.
    QCOMPARE(opened, (QStringList{"TPRMVIEW1 Active Parameters: Program Memory", "TPRMVIEW1 Search results",
                                  "TGroupPRM KD Series Drive Parameters", "TSearchIt Parameter Search",
                                  "TQSetupSelection Setup Wizard Selection"}));
    QCOMPARE(f.ui.notices,
             QStringList{QStringLiteral("No parameters were modified from the default program setting.")});
    QCOMPARE(f.state.settings.lastSearchText, QStringLiteral("Ramp"));
    // Offline, resetting the drive only offers to go online.
    f.ui.answers = {Ui::No};
    form.resetDriveAct->trigger();
    QCOMPARE(f.ui.texts().last(), QStringLiteral("You are currently OFFLINE!, would you like to go ONLINE?"));
}

void TestParameterWindows::comparisonAfterTheDriveChanged()
{
    EditFixture f;
    QVERIFY(f.online());
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
    MainWindow form(f.state, f.ui, store);
    // Read all with "L7": the overview follows.
    f.state.settings.overviewAfterRead = true;
    QStringList titles;
    whenShown<ParameterOverviewWindow>([&titles](ParameterOverviewWindow *view) {
        titles << view->windowTitle();
        view->reject();
    });
    form.readAct->trigger();
    QCOMPARE(titles, QStringList{QStringLiteral("Active Parameters: Program Memory")});
    // The drive's DEC changed through kdsim's control channel: the comparison lists it alone.
    QVERIFY(f.set(1, 9002, 123));
    int rows = -1;
    QString driveValue;
    whenShown<ParameterOverviewWindow>([&](ParameterOverviewWindow *view) {
        titles << view->windowTitle();
        auto *model = findControl<OverviewItemModel>(view, "overviewModel");
        rows = model->rowCount();
        driveValue = model->index(0, OverviewItemModel::DriveSetting, model->index(0, 0)).data().toString();
        view->reject();
    });
    form.compareProgramAct->trigger();
    QCOMPARE(titles.last(), QStringLiteral("Differences between KD Series Drive Parameters and Program Parameters"));
    QCOMPARE(driveValue, QStringLiteral("12.3"));
    // The comparison lists two groups for the one changed value.
    QCOMPARE(rows, 2); // DEC is on pages 21 and 81 (and 11, which is no overview page)
}

QTEST_MAIN(TestParameterWindows)
#include "tst_parameterwindows.moc"
