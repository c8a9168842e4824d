// The group, single and wizard editors without their windows: pages and rows,
// the decimals and the range check, the analogue-input dependencies, storing,
// OK, and the transmits against the virtual drive.

#include "edit/analoginputrange.h"
#include "edit/parametereditor.h"

#include "editfixture.h"

#include <QtTest>

namespace {

// Drives ParameterEditor in its Group, Single and Wizard kinds over an EditFixture, with the
// fixture either offline or online against a simulated drive. Each test calls fillControls on one
// table entry to lay out pages of rows. It then works the editor through setText, selectItem,
// leaveEdit, accept and the transmit calls. Results are read back from the rows, the stored
// program values, the fixture's recorded messages and answers, and the registers the simulator
// holds. Place and placeOf find where an entry landed, because row positions depend on the table
// and the active mode. The static helpers for decimals, range checking and key filtering are
// checked on their own with data rows.
struct Place {
    // Both fields stay -1 when placeOf finds the entry on no page, so indexing a row with a
    // default Place is only valid after a successful lookup.
    int page = -1;
    int row = -1;
};

// Walks pages in order and rows within each page, and returns the first row whose entry matches.
// An entry shown twice is found at its first place.
Place placeOf(const ParameterEditor &editor, int entry)
{
    for (int p = 0; p < editor.pages().size(); ++p)
        for (int r = 0; r < editor.pages()[p].rows.size(); ++r)
            if (editor.row(p, r).entry == entry)
                return {p, r};
    // Not found: the default Place with page and row at -1.
    return {};
}

// The start of the single message a group transmit shows when it stops part way. The test expects
// it to be followed by the count sent, as in "2 of ".
const QString Stopped = QStringLiteral("The transmit stopped after ");

} // namespace

class TestParameterEditor : public QObject {
    Q_OBJECT

private slots:
    void decimals_data();
    void decimals();
    void rangeCheck_data();
    void rangeCheck();
    void keysThatCanBeTyped();
    void groupEditorPages();
    void singleEditorHoldsOneParameter();
    void wizardWalksTheFirstGroup();
    void loadingShowsWhatCannotBeEdited();
    void listValueWithoutOption();
    void analogInputDependencies();
    void analogInputRangesFollowTheType();
    void okStoresAndCancelLeavesTheTable();
    void okAsksFirstWhenTheOptionSaysSo();
    void transmitRefusals_data();
    void transmitRefusals();
    void transmitOneParameter();
    void transmitPageAndGroup();
    void transmitGroupThatStopsHalfWay();
};

// Each row pairs a scale with the decimals used for display and the decimals used by the range
// check. The two can differ: scale 5 shows one decimal but checks with none, and 500 shows and
// checks with two.
void TestParameterEditor::decimals_data()
{
    // The scale is fed as a double, while ParameterDefinition keeps a float.
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("display");
    QTest::addColumn<int>("check");
    // Scale 1 has no decimals at all, either shown or checked.
    QTest::newRow("1") << 1.0 << 0 << 0;
    QTest::newRow("5") << 5.0 << 1 << 0;
    QTest::newRow("10") << 10.0 << 1 << 1;
    QTest::newRow("50") << 50.0 << 2 << 0;
    QTest::newRow("100") << 100.0 << 2 << 2;
    QTest::newRow("500") << 500.0 << 2 << 2;
    QTest::newRow("1000") << 1000.0 << 3 << 3;
    // Scale 5000 shows four decimals but checks with none, as 5, 50 and 20000 also do.
    QTest::newRow("5000") << 5000.0 << 4 << 0;
    QTest::newRow("10000") << 10000.0 << 4 << 4;
    QTest::newRow("20000") << 20000.0 << 4 << 0;
}

void TestParameterEditor::decimals()
{
    QFETCH(double, scale);
    QFETCH(int, display);
    QFETCH(int, check);
    QCOMPARE(ParameterEditor::displayDecimals(scale), display);
    QCOMPARE(ParameterEditor::checkDecimals(scale), check);
}

// Every row uses the same limits, and the scale decides how many decimals the returned text keeps.
void TestParameterEditor::rangeCheck_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("noted");
    // Minimum 0.1, maximum 999.
    QTest::newRow("above the maximum") << 10.0 << "1000"
                                       << "999.0" << true;
    // 0 lies below the 0.1 minimum, so the minimum comes back as text with the single decimal that
    // scale 10 checks with, and a note is set.
    QTest::newRow("below the minimum") << 10.0 << "0"
                                       << "0.1" << true;
    // A value in range only gains its check decimals: 3 becomes 3.0 and no note is set.
    QTest::newRow("in range") << 10.0 << "3"
                              << "3.0" << false;
    // Extra decimals are reduced to the check decimals of the scale with no note: 3.14159 at scale
    // 10 gives 3.1.
    QTest::newRow("more decimals than held") << 10.0 << "3.14159"
                                             << "3.1" << false;
    // At scale 5 the check keeps no decimals, so 2.4 is written as 2 even though the display would
    // use one decimal.
    QTest::newRow("scale 5 writes no decimals") << 5.0 << "2.4"
                                                << "2" << false;
    // A second point ends the number, so 1.2.3 reads as 1.2. The note is still set even though 1.2
    // is within the limits.
    QTest::newRow("two points") << 10.0 << "1.2.3"
                                << "1.2" << true;
    // A lone minus yields no value within the limits, so the minimum text 0.1 returns with a note.
    QTest::newRow("a minus alone") << 10.0 << "-"
                                   << "0.1" << true;
}

// checkedText returns the text to show and writes any note through the pointer. An empty note
// means the typed value passed, possibly with decimals dropped.
void TestParameterEditor::rangeCheck()
{
    QFETCH(double, scale);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(bool, noted);
    // Only min, max and scale are set here; the rest of the definition keeps its defaults.
    ParameterDefinition e;
    e.min = 0.1f;
    e.max = 999;
    e.scale = float(scale);
    QString note;
    QCOMPARE(ParameterEditor::checkedText(e, typed, &note), text);
    QCOMPARE(!note.isEmpty(), noted);
}

void TestParameterEditor::keysThatCanBeTyped()
{
    // Digits, the point, the minus and backspace are the keys the edits accept.
    for (QChar c : QStringLiteral("0123456789.-\b"))
        QVERIFY(ParameterEditor::acceptsKey(c));
    // Letters, an exponent, plus, comma and space are refused, so a form such as 1e3 cannot be
    // typed.
    for (QChar c : QStringLiteral("aE+, e"))
        QVERIFY(!ParameterEditor::acceptsKey(c));
}

void TestParameterEditor::groupEditorPages()
{
    EditFixture f;
    QVERIFY(f.offline());
    ParameterEditor editor(EditorKind::Group, *f.context);
    // ai1t is the entry with index 2 on page 42; the checks below show that it becomes a list row.
    const int ai1t = f.entryOf(QStringLiteral("42"), 2);
    // Passing true highlights the target. The refill further down passes false, and highlightPage
    // then reads -1.
    QVERIFY(editor.fillControls(ai1t, true));
    QStringList names, captions;
    for (const EditorPage &p : editor.pages()) {
        names << p.name;
        captions << p.caption;
    }
    // An entry on page 42 opens pages 41 to 45, so its page is the second one, which matches
    // highlightPage 1.
    QCOMPARE(names, (QStringList{"GROUP_41", "GROUP_42", "GROUP_43", "GROUP_44", "GROUP_45"}));
    QCOMPARE(captions[1], QStringLiteral(" I/O: Analog Inputs "));
    QCOMPARE(editor.highlightPage(), 1);
    const Place at = placeOf(editor, ai1t);
    QCOMPARE(at.page, 1);
    // The row is copied by reference, so it must be read before the next fillControls rebuilds the
    // pages.
    const EditorRow &selector = editor.row(at.page, at.row);
    QVERIFY(selector.highlighted);
    QCOMPARE(selector.control, EditorRow::Control::List);
    // List controls are named Cmb_ and edit controls Edt_, each followed by the entry number.
    // controlList records these names.
    QCOMPARE(selector.controlName, QStringLiteral("Cmb_%1").arg(ai1t));
    // Only options available in the mode are listed, each as its code and text. dropRows equals
    // the item count, here 3.
    QCOMPARE(selector.items, (QStringList{"001:0-10 Volts", "002:0-20 mA", "005:-10/+10 Volts"}));
    QCOMPARE(selector.current, 0);
    QCOMPARE(selector.dropRows, 3);
    // The hint of a list row repeats the text of the selected item.
    QCOMPARE(selector.hint, QStringLiteral("001:0-10 Volts"));
    // The row after the selector is the input's minimum. It carries the Ai1Min role that
    // dependency handling looks for.
    const EditorRow &minimum = editor.row(at.page, at.row + 1);
    QVERIFY(!minimum.highlighted);
    QCOMPARE(minimum.controlName, QStringLiteral("Edt_%1").arg(minimum.entry));
    QCOMPARE(minimum.unitName, QStringLiteral("Ext_%1").arg(minimum.entry));
    QCOMPARE(minimum.role, DependencyRole::Ai1Min);
    QCOMPARE(minimum.unitText, QStringLiteral("V"));
    QCOMPARE(minimum.text, QStringLiteral("0.0"));
    // limitsText uses the same one decimal as the value text.
    QCOMPARE(minimum.limitsText, QStringLiteral("0.0..10.0"));
    QCOMPARE(minimum.maxLength, 6);
    // Every page holds its entries in table order; every edit and list box is recorded.
    int controls = 0;
    // Each row's entry must belong to the page it sits on, and every row with a control adds one
    // name to controlList.
    for (const EditorPage &p : editor.pages())
        for (const EditorRow &r : p.rows) {
            QCOMPARE(f.state.db.entry(r.entry).pageId, p.pageId);
            // Rows with Control::None add no name to controlList.
            controls += r.control == EditorRow::Control::None ? 0 : 1;
        }
    QCOMPARE(editor.controlList().size(), controls);
    QVERIFY(editor.controlList().contains(QStringLiteral("Edt_%1").arg(minimum.entry)));

    // A page ends at the first entry after its start that is not available.
    f.redefine(QStringLiteral("42"), 5,
               [&](ParameterDefinition &e) { e.enabledInMode[modeIndex(ControlMode::VF)] = 0; });
    // Entry 5 of page 42 is now unavailable in VF, so the page stops after entry 4 and keeps four
    // rows. Passing false leaves no page highlighted.
    QVERIFY(editor.fillControls(ai1t, false));
    QCOMPARE(editor.highlightPage(), -1);
    QCOMPARE(editor.pages()[1].rows.size(), 4);
    QCOMPARE(editor.pages()[1].rows.last().entry, f.entryOf(QStringLiteral("42"), 4));
}

void TestParameterEditor::singleEditorHoldsOneParameter()
{
    EditFixture f;
    QVERIFY(f.offline());
    // The single editor lays out only the page of its entry, with that entry as the only row.
    ParameterEditor editor(EditorKind::Single, *f.context);
    const int dec = f.entryOf(QStringLiteral("21"), 1);
    // With false the row is not highlighted, even though it is the only row shown.
    QVERIFY(editor.fillControls(dec, false));
    QCOMPARE(editor.pages().size(), 1);
    QCOMPARE(editor.pages()[0].name, QStringLiteral("GROUP_21"));
    QCOMPARE(editor.pages()[0].rows.size(), 1);
    const EditorRow &row = editor.row(0, 0);
    QCOMPARE(row.entry, dec);
    QVERIFY(!row.highlighted);
    QCOMPARE(row.label, QStringLiteral("Deceleration ramp time"));
    // The text carries one decimal, which matches the 3.0 stored for DEC.
    QCOMPARE(row.text, QStringLiteral("3.0"));
    QCOMPARE(row.unitText, QStringLiteral("sec."));
    // The single row is the only control, so controlList holds just its Edt_ name.
    QCOMPARE(editor.controlList(), QStringList{QStringLiteral("Edt_%1").arg(dec)});
    // formName maps an editor kind to a form name; the Single kind's name is TGroupPRM2.
    QCOMPARE(ParameterEditor::formName(EditorKind::Single), QStringLiteral("TGroupPRM2"));
}

void TestParameterEditor::wizardWalksTheFirstGroup()
{
    EditFixture f;
    QVERIFY(f.offline());
    ParameterEditor wizard(EditorKind::Wizard, *f.context);
    // Entry 1 lies on page 11. The wizard shows that one page, and its row count equals every
    // table entry with pageId 11, as counted below.
    QVERIFY(wizard.fillControls(1, true));
    QCOMPARE(wizard.pages().size(), 1);
    QCOMPARE(wizard.pages()[0].caption, QStringLiteral(" SIMPLY START "));
    const EditorRow &acc = wizard.row(0, 0);
    QVERIFY(acc.highlighted);
    // Wizard controls are named Edit_ and Combo_ with the entry number and have no unit control.
    // The range and unit go into the hint, and maxLength stays 0.
    QCOMPARE(acc.controlName, QStringLiteral("Edit_1"));
    QCOMPARE(acc.unitName, QString());
    QCOMPARE(acc.hint, QStringLiteral("0.1..999.0 sec"));
    QCOMPARE(acc.maxLength, 0);
    QCOMPARE(wizard.row(0, 1).controlName, QStringLiteral("Combo_2"));
    int quickStart = 0;
    // Counts table entries on page 11, so the comparison does not depend on a fixed row count.
    for (const ParameterDefinition &e : f.state.db.table())
        quickStart += e.pageId == QLatin1String("11") ? 1 : 0;
    QCOMPARE(wizard.pages()[0].rows.size(), quickStart);

    // "Next Step" after the last page shows the final step; "Back Step" returns.
    QVERIFY(!wizard.finalStepShown());
    // The wizard has a single page, so one nextStep passes the last page.
    wizard.nextStep();
    QVERIFY(wizard.finalStepShown());
    wizard.backStep();
    QVERIFY(!wizard.finalStepShown());
    // backStep from the final step returns to page 0, not past it.
    QCOMPARE(wizard.currentPage(), 0);

    // The wizard stores every control of every page, and leaves the dependent limits alone.
    wizard.setText(0, 0, QStringLiteral("12.5"));
    // Item 0 of the list in row 1 is stored as the value 0.
    wizard.selectItem(0, 1, 0);
    // Entry 10's limit is kept before saving, and entry 9 on page 42 is changed in the table. This
    // lets the check below show that the wizard's save leaves the dependent limit as it was.
    const float limitBefore = f.entry(QStringLiteral("42"), 10).max;
    f.state.db.values().setValue(f.entryOf(QStringLiteral("42"), 9), ControlMode::VF, 1);
    wizard.saveControls();
    // Entry numbers 1 and 2 now hold the typed 12.5 and the chosen item's 0 in VF mode.
    QCOMPARE(f.state.db.values().value(1, ControlMode::VF), 12.5f);
    QCOMPARE(f.state.db.values().value(2, ControlMode::VF), 0.0f);
    // The same registers on later pages hold the stored values too.
    QCOMPARE(f.program(QStringLiteral("21"), 0), 12.5f);
    QCOMPARE(f.program(QStringLiteral("81"), 3), 12.5f);
    QCOMPARE(f.program(QStringLiteral("32"), 1), 0.0f);
    QCOMPARE(f.entry(QStringLiteral("42"), 10).max, limitBefore);
    // saveControls flags the overview for rebuild and marks the project as modified.
    QVERIFY(f.context->overviewNeedsRebuild);
    QVERIFY(f.state.shell.modified);
}

void TestParameterEditor::loadingShowsWhatCannotBeEdited()
{
    EditFixture f;
    QVERIFY(f.offline());
    f.redefine(QStringLiteral("21"), 1, [&](ParameterDefinition &e) { e.accessLevel = 1; }); // DEC: advanced
    f.redefine(QStringLiteral("21"), 0, [&](ParameterDefinition &e) { e.readOnly = 1; });    // ACC: a monitor parameter
    ParameterEditor editor(EditorKind::Group, *f.context);
    // The target is ACC on page 21, so that page holds both ACC and DEC.
    QVERIFY(editor.fillControls(f.entryOf(QStringLiteral("21"), 0), true));
    const EditorRow &acc = editor.row(0, placeOf(editor, f.entryOf(QStringLiteral("21"), 0)).row);
    QVERIFY(!acc.enabled);
    // A read-only entry is disabled and shows "-" instead of its value.
    QCOMPARE(acc.text, QStringLiteral("-"));
    const EditorRow &dec = editor.row(0, placeOf(editor, f.entryOf(QStringLiteral("21"), 1)).row);
    // An advanced entry keeps its value text but stays disabled while advanced parameters are off.
    QVERIFY(!dec.enabled);
    QCOMPARE(dec.text, QStringLiteral("3.0"));
    f.state.db.setAdvancedParameters(true);
    // loadControls evaluates enabled again from the current advanced setting.
    editor.loadControls();
    QVERIFY(editor.row(0, placeOf(editor, dec.entry).row).enabled);
    // What cannot be edited is not stored.
    editor.setText(0, placeOf(editor, dec.entry).row, QStringLiteral("8"));
    // Advanced is switched off again before saving, so the typed 8 is not stored: the access check
    // applies when storing as well as when loading.
    f.state.db.setAdvancedParameters(false);
    editor.saveControls();
    QCOMPARE(f.program(QStringLiteral("21"), 1), 3.0f);
    // Nothing was stored, so the overview is not flagged for rebuild.
    QVERIFY(!f.context->overviewNeedsRebuild);
}

void TestParameterEditor::listValueWithoutOption()
{
    EditFixture f;
    QVERIFY(f.offline());
    // 7 matches no option of entry 32-1.
    f.setProgram(QStringLiteral("32"), 1, 7);
    ParameterEditor editor(EditorKind::Single, *f.context);
    QVERIFY(editor.fillControls(f.entryOf(QStringLiteral("32"), 1), true));
    // fillControls still succeeds. It shows one message naming the page and index, and the list
    // falls back to its first item.
    QCOMPARE(f.ui.texts(), QStringList{QStringLiteral("PARAMETER SETTING DISABLED : 32-1")});
    QCOMPARE(editor.row(0, 0).current, 0);

    // An option that exists but is not available in the mode: the first item, no message.
    f.ui.messages.clear();
    // Value 1 is valid, but its option is then switched off in VF mode.
    f.setProgram(QStringLiteral("32"), 1, 1);
    f.redefine(QStringLiteral("32"), 1,
               [](ParameterDefinition &e) { e.options.items[1].enabledInMode[modeIndex(ControlMode::VF)] = 0; });
    QVERIFY(editor.fillControls(f.entryOf(QStringLiteral("32"), 1), true));
    QVERIFY(f.ui.messages.isEmpty());
    // The list keeps only the option still available in VF mode.
    QCOMPARE(editor.row(0, 0).items, QStringList{QStringLiteral("000:50Hz IEC")});

    // No option at all in the mode: a definition error, the editor stays empty.
    f.redefine(QStringLiteral("32"), 1,
               [](ParameterDefinition &e) { e.options.items[0].enabledInMode[modeIndex(ControlMode::VF)] = 0; });
    // With no option left, fillControls fails and shows an error naming the entry number. It
    // leaves no pages.
    QVERIFY(!editor.fillControls(f.entryOf(QStringLiteral("32"), 1), true));
    QCOMPARE(
        f.ui.texts(),
        QStringList{
            QStringLiteral("No item in list, set enable to false! = NO : %1").arg(f.entryOf(QStringLiteral("32"), 1))});
    QCOMPARE(f.ui.messages.first().kind, Ui::Error);
    QVERIFY(editor.pages().isEmpty());
}

void TestParameterEditor::analogInputDependencies()
{
    EditFixture f;
    QVERIFY(f.offline());
    ParameterEditor editor(EditorKind::Group, *f.context);
    QVERIFY(editor.fillControls(f.entryOf(QStringLiteral("42"), 2), true));
    int changes = 0;
    // changed is called by the editor when a control changes, and counting the calls shows that
    // selectItem fires it.
    editor.changed = [&changes] { ++changes; };
    // row returns a copy of the row found again on page 1, so each call reads the state after the
    // latest change.
    auto row = [&](int index) { return editor.row(1, placeOf(editor, f.entryOf(QStringLiteral("42"), index)).row); };
    auto place = [&](int index) { return placeOf(editor, f.entryOf(QStringLiteral("42"), index)); };

    // AI2 selector to "002:0-20 mA": units "mA", minimum "0.0", maximum "20.0".
    f.redefine(QStringLiteral("42"), 10, [&](ParameterDefinition &e) { e.unit = QStringLiteral("V"); });
    // loadControls reads the redefined unit back into the rows.
    editor.loadControls();
    editor.selectItem(place(9).page, place(9).row, 1);
    // At least one change callback was fired by the selection.
    QVERIFY(changes > 0);
    QCOMPARE(row(10).unitText, QStringLiteral("mA"));
    // Both the minimum (10) and the maximum (11) of AI2 take the unit of the chosen item.
    QCOMPARE(row(11).unitText, QStringLiteral("mA"));
    QCOMPARE(row(10).text, QStringLiteral("0.0"));
    QCOMPARE(row(11).text, QStringLiteral("20.0"));
    // The hint follows the new selection.
    QCOMPARE(row(9).hint, QStringLiteral("002:0-20 mA"));

    // AI1 selector to "002:0-20 mA": both AI1 edits take the maximum text.
    editor.selectItem(place(2).page, place(2).row, 1);
    QCOMPARE(row(3).text, QStringLiteral("20.0"));
    QCOMPARE(row(4).text, QStringLiteral("20.0"));
    QCOMPARE(row(3).unitText, QStringLiteral("mA"));

    // OK stores, then the dependent limits follow the selectors.
    f.redefine(QStringLiteral("42"), 10, [&](ParameterDefinition &e) { e.max = 10; });
    // Entry 10's max is set to 10 just before OK. Reading 20 afterwards shows that accept
    // refreshed the limits from the stored selectors.
    QVERIFY(editor.accept());
    QCOMPARE(f.entry(QStringLiteral("42"), 10).min, 0.0f);
    QCOMPARE(f.entry(QStringLiteral("42"), 10).max, 20.0f);
    QCOMPARE(f.entry(QStringLiteral("42"), 11).max, 20.0f);
    QCOMPARE(f.entry(QStringLiteral("42"), 10).unit, QStringLiteral("mA"));
    // The AI1 minimum takes the same mA range, because its selector was moved as well.
    QCOMPARE(f.entry(QStringLiteral("42"), 3).max, 20.0f);
    QCOMPARE(f.entry(QStringLiteral("42"), 3).unit, QStringLiteral("mA"));

    // The refresh on its own: the AI3 selector on "-10/+10 Volts".
    f.state.db.values().setValue(f.entryOf(QStringLiteral("42"), 17), ControlMode::VF, 5);
    refreshDependentLimits(f.state.db);
    QCOMPARE(f.entry(QStringLiteral("42"), 18).unit, QStringLiteral("V"));
    QCOMPARE(f.entry(QStringLiteral("42"), 19).max, 10.0f);
}

// The limits of an input's minimum and maximum are those of the type chosen
// in its selector at once: the hint shows them, leaving the edit checks
// against them, and OK stores the value typed.
void TestParameterEditor::analogInputRangesFollowTheType()
{
    EditFixture f;
    QVERIFY(f.offline());
    f.state.db.values().setValue(f.entryOf(QStringLiteral("42"), 2), ControlMode::VF, 1); // AI1 on 0-10 V
    // Refresh first, so entry 3's stored max matches the 0-10 V choice before the editor loads it.
    refreshDependentLimits(f.state.db);
    QCOMPARE(f.entry(QStringLiteral("42"), 3).max, 10.0f);
    ParameterEditor editor(EditorKind::Group, *f.context);
    QVERIFY(editor.fillControls(f.entryOf(QStringLiteral("42"), 2), true));
    auto place = [&](int index) { return placeOf(editor, f.entryOf(QStringLiteral("42"), index)); };
    auto row = [&](int index) { return editor.row(place(index).page, place(index).row); };
    // The limits text starts from the stored 0..10 range.
    QCOMPARE(row(3).limitsText, QStringLiteral("0.0..10.0"));

    editor.selectItem(place(2).page, place(2).row, 1); // "002:0-20 mA"
    // The limits text switches to 0..20 as soon as the item is selected, without any accept in
    // between.
    QCOMPARE(row(3).limitsText, QStringLiteral("0.0..20.0"));
    QCOMPARE(row(4).limitsText, QStringLiteral("0.0..20.0"));
    // 15.0 is inside 0..20 but outside the earlier 0..10. It passes leaveEdit with no note only
    // because the check already uses the new range.
    for (int index : {3, 4}) {
        editor.setText(place(index).page, place(index).row, QStringLiteral("15.0"));
        editor.leaveEdit(place(index).page, place(index).row);
        QCOMPARE(row(index).text, QStringLiteral("15.0"));
        QVERIFY(row(index).note.isEmpty());
    }
    // 25 exceeds 20, so leaving the edit replaces it with the maximum text.
    editor.setText(place(4).page, place(4).row, QStringLiteral("25"));
    editor.leaveEdit(place(4).page, place(4).row);
    QCOMPARE(row(4).text, QStringLiteral("20.0"));
    // 18.5 is typed without leaving the edit. accept still checks it and stores it, since it is in
    // range.
    editor.setText(place(4).page, place(4).row, QStringLiteral("18.5"));
    QVERIFY(editor.accept());
    QCOMPARE(f.state.db.values().value(f.entryOf(QStringLiteral("42"), 3), ControlMode::VF), 15.0f);
    QCOMPARE(f.state.db.values().value(f.entryOf(QStringLiteral("42"), 4), ControlMode::VF), 18.5f);
    // accept also stores the new 20 as entry 4's max in the table.
    QCOMPARE(f.entry(QStringLiteral("42"), 4).max, 20.0f);
}

void TestParameterEditor::okStoresAndCancelLeavesTheTable()
{
    EditFixture f;
    QVERIFY(f.offline());
    ParameterEditor editor(EditorKind::Group, *f.context);
    const int dec = f.entryOf(QStringLiteral("21"), 1);
    QVERIFY(editor.fillControls(dec, true));
    const Place at = placeOf(editor, dec);
    // 1000 exceeds DEC's maximum. Leaving the edit replaces it with 999.9 and sets a note.
    editor.setText(at.page, at.row, QStringLiteral("1000"));
    editor.leaveEdit(at.page, at.row);
    QCOMPARE(editor.row(at.page, at.row).text, QStringLiteral("999.9"));
    QVERIFY(!editor.row(at.page, at.row).note.isEmpty());
    // Cancel: the editor is just closed, nothing stored.
    QCOMPARE(f.program(QStringLiteral("21"), 1), 3.0f);
    QVERIFY(!f.context->overviewNeedsRebuild);
    // OK: stored, and the overview and the project know.
    QVERIFY(editor.accept());
    // accept stores the clamped 999.9, not the typed 1000.
    QCOMPARE(f.program(QStringLiteral("21"), 1), 999.9f);
    // DEC on the quick-start page takes it within its own limits.
    QCOMPARE(f.program(QStringLiteral("11"), 2), 999.0f);
    QVERIFY(f.context->overviewNeedsRebuild);
    QVERIFY(f.state.shell.modified);
    // A value typed without leaving the edit is checked as well before it is stored.
    editor.setText(at.page, at.row, QStringLiteral("5000"));
    // 5000 goes through the same check inside accept, so 999.9 is stored again.
    QVERIFY(editor.accept());
    QCOMPARE(f.program(QStringLiteral("21"), 1), 999.9f);
}

void TestParameterEditor::okAsksFirstWhenTheOptionSaysSo()
{
    EditFixture f;
    QVERIFY(f.offline());
    f.state.settings.confirmProgramParameterChange = true;
    ParameterEditor editor(EditorKind::Single, *f.context);
    QVERIFY(editor.fillControls(f.entryOf(QStringLiteral("21"), 1), false));
    editor.setText(0, 0, QStringLiteral("4"));
    // The fixture gives its answers in order: Cancel to the first accept's question and Yes to the
    // second.
    f.ui.answers = {Ui::Cancel, Ui::Yes};
    // Cancel makes accept return false and store nothing.
    QVERIFY(!editor.accept());
    QCOMPARE(f.program(QStringLiteral("21"), 1), 3.0f);
    QVERIFY(editor.accept());
    QCOMPARE(f.program(QStringLiteral("21"), 1), 4.0f);
    const QString question = QStringLiteral("Settings will now be changed in program memory!, Continue?");
    // The same question is asked on each accept.
    QCOMPARE(f.ui.texts(), (QStringList{question, question}));
    QCOMPARE(f.ui.messages.first().kind, Ui::Warning);
    // The question is a warning with Yes and Cancel buttons.
    QCOMPARE(f.ui.messages.first().buttons, int(Ui::Yes | Ui::Cancel));
}

// Each row sets readOnly and accessLevel on DEC and gives the single message transmitParameter
// shows before refusing. \r separates the message lines.
void TestParameterEditor::transmitRefusals_data()
{
    QTest::addColumn<int>("readOnly");
    QTest::addColumn<int>("accessLevel");
    QTest::addColumn<QString>("message");
    QTest::newRow("monitor parameter")
        << 1 << 0
        << "This is a monitor parameter and can not be changed.\rUse the online monitoring function in this program "
           "to view this parameter.";
    QTest::newRow("advanced") << 0 << 2
                              << "You currently do not have permission to edit/transmit parameter in the advanced "
                                 "parameter group.\rCheck the \"Edit/View advanced parameters\" checkbox to enable "
                                 "this feature.";
    // With neither flag set, the fixture being offline triggers the question. The answer No keeps
    // the editor offline.
    QTest::newRow("offline, not going online") << 0 << 0 << "You are currently OFFLINE!, would you like to go ONLINE?";
}

void TestParameterEditor::transmitRefusals()
{
    QFETCH(int, readOnly);
    QFETCH(int, accessLevel);
    QFETCH(QString, message);
    EditFixture f;
    QVERIFY(f.offline());
    f.redefine(QStringLiteral("21"), 1, [&](ParameterDefinition &e) { e.readOnly = quint8(readOnly); });
    // Both flags are set on every row. A row with zero in one field leaves that field clear.
    f.redefine(QStringLiteral("21"), 1, [&](ParameterDefinition &e) { e.accessLevel = accessLevel; });
    ParameterEditor editor(EditorKind::Single, *f.context);
    QVERIFY(editor.fillControls(f.entryOf(QStringLiteral("21"), 1), false));
    // The No answer is queued for the go-online question.
    f.ui.answers = {Ui::No};
    // Every row refuses: transmitParameter returns false.
    QVERIFY(!editor.transmitParameter(0, 0));
    QCOMPARE(f.ui.texts(), QStringList{message});
    // A refusal opens no setup and leaves the transfer flag clear.
    QCOMPARE(f.ui.setupOpened, 0);
    QVERIFY(!f.state.transfer.busy);
}

void TestParameterEditor::transmitOneParameter()
{
    EditFixture f;
    // online connects the fixture to the simulated drive, which the transmits below need.
    QVERIFY(f.online());
    ParameterEditor editor(EditorKind::Single, *f.context);
    const int dec = f.entryOf(QStringLiteral("21"), 1);
    QVERIFY(editor.fillControls(dec, true));
    editor.setText(0, 0, QStringLiteral("7.5"));
    editor.leaveEdit(0, 0);
    bool busyDuring = false;
    // barHook runs on each progress update during the transfer. It records whether both the
    // transfer and the editor were busy at that moment.
    f.ui.barHook = [&](int) { busyDuring = f.state.transfer.busy && editor.transmitting(); };
    QVERIFY(editor.transmitParameter(0, 0));
    QVERIFY(busyDuring);
    // The typed 7.5 reaches the drive register as the integer 75.
    QCOMPARE(f.get(1, 9002), 75);
    // One store is counted after the single write.
    QCOMPARE(f.stores(), 1);
    // The program keeps the value that was sent; the flags are back.
    QCOMPARE(f.program(QStringLiteral("21"), 1), 7.5f);
    QVERIFY(!f.state.transfer.busy);
    QVERIFY(!editor.transmitting());
    // The transfer log ends with "hide" once the progress display is closed.
    QCOMPARE(f.ui.transferLog.last(), QStringLiteral("hide"));
    QVERIFY(f.ui.messages.isEmpty());
}

void TestParameterEditor::transmitPageAndGroup()
{
    EditFixture f;
    QVERIFY(f.online());
    ParameterEditor editor(EditorKind::Group, *f.context);
    QVERIFY(editor.fillControls(f.entryOf(QStringLiteral("21"), 1), true));
    // The target's page is the first one, so transmitPage sends page 0.
    QCOMPARE(editor.currentPage(), 0);
    const Place dec = placeOf(editor, f.entryOf(QStringLiteral("21"), 1));
    // 6.5 is typed but not left, so the transmit itself takes the text.
    editor.setText(dec.page, dec.row, QStringLiteral("6.5"));
    const Place inr = placeOf(editor, f.entryOf(QStringLiteral("21"), 2));
    // INR's item 0 reaches the drive as 0.
    editor.selectItem(inr.page, inr.row, 0);
    QVERIFY(editor.transmitPage());
    QCOMPARE(f.get(1, 9002), 65);
    QCOMPARE(f.get(1, 9020), 0);
    // A page transmit ends with one store.
    QCOMPARE(f.stores(), 1);

    // "Transmit Group": every page of the group; the drive then holds what the editor shows.
    editor.lastPage();
    const Place last = {editor.currentPage(), 0};
    const ParameterDefinition &e = f.state.db.entry(editor.row(last.page, last.row).entry);
    QCOMPARE(e.editType, EditType::Numeric);
    // displayText writes the entry's max in its scale, giving the largest text the check accepts.
    const QString typed = ParameterEditor::displayText(e.max, e.scale);
    editor.setText(last.page, last.row, typed);
    QVERIFY(editor.transmitGroup());
    // The group transmit adds a second store to the one from the page.
    QCOMPARE(f.stores(), 2);
    for (const EditorPage &page : editor.pages())
        for (const EditorRow &row : page.rows) {
            const ParameterDefinition &d = f.state.db.entry(row.entry);
            // Only rows with indexInPage of 1 or more are compared. Each drive register equals
            // encodeValue of the value now stored.
            if (d.indexInPage >= 1)
                QCOMPARE(f.get(1, d.Register), int(encodeValue(d, f.state.db.values(), row.entry, ControlMode::VF)));
        }
    // The last row typed reached the drive as its encoded maximum.
    QCOMPARE(f.get(1, e.Register), int(encodeNumber(e, e.max)));
    // Cancel after a transmit: the stored values stay in program memory.
    QCOMPARE(f.program(QStringLiteral("21"), 1), 6.5f);
    // The table keeps the max that was typed and sent.
    QCOMPARE(f.state.db.values().value(f.state.db.numberOf(e), ControlMode::VF), e.max);
    QVERIFY(f.ui.messages.isEmpty());
}

void TestParameterEditor::transmitGroupThatStopsHalfWay()
{
    EditFixture f;
    QVERIFY(f.online());
    ParameterEditor editor(EditorKind::Group, *f.context);
    QVERIFY(editor.fillControls(f.entryOf(QStringLiteral("21"), 1), true));
    // Page 0 is used directly, since the target DEC lies on the first page.
    editor.setText(0, placeOf(editor, f.entryOf(QStringLiteral("21"), 1)).row, QStringLiteral("4.5"));
    // On the second progress update, the simulator is told never to reply again, so the next write
    // fails.
    f.ui.barHook = [&](int position) {
        if (position == 2)
            QVERIFY(f.sim.command(QStringLiteral("fault noreply always")).startsWith(QLatin1String("OK")));
    };
    // The group transmit fails part way and returns false.
    QVERIFY(!editor.transmitGroup());
    // fault off restores replies so the checks after it can read the drive. Its answer starts with
    // OK.
    QCOMPARE(f.sim.command(QStringLiteral("fault off")).left(2), QStringLiteral("OK"));
    QCOMPARE(f.ui.commErrors.size(), 1); // the link's "Error Detected", answered Abort
    QCOMPARE(f.ui.messages.size(), 1);
    const QString text = f.ui.messages.first().text;
    // The message gives the count sent before the full count.
    QVERIFY2(text.startsWith(Stopped + QStringLiteral("2 of ")), qPrintable(text));
    // The first two in table order went; the third parameter of the group did not.
    QVERIFY2(text.contains(QStringLiteral("Written to the drive: 21-02 INR, 21-01 DEC\r")), qPrintable(text));
    // The parameters not reached are listed as well.
    QVERIFY(text.contains(QStringLiteral("Not written: 22-02 LSP, 22-01 HSP")));
    // No store follows a partial transmit, yet DEC's 4.5 already reached the drive as 45.
    QCOMPARE(f.stores(), 0);
    QCOMPARE(f.get(1, 9002), 45);
    // The program keeps what the user typed; nothing is left busy.
    QCOMPARE(f.program(QStringLiteral("21"), 1), 4.5f);
    QVERIFY(!f.state.transfer.busy);
    // Both busy flags are cleared even on failure.
    QVERIFY(!editor.transmitting());
}

QTEST_GUILESS_MAIN(TestParameterEditor)
#include "tst_parametereditor.moc"
