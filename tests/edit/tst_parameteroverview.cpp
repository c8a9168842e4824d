// The parameter overview without its window: which parameters each kind
// lists, the texts of the rows, the messages with their exact texts, the
// rebuild after an edit, the editor choice and the report filled from it.

#include "edit/parameteroverview.h"
#include "edit/parameterreport.h"
#include "edit/parametersearch.h"
#include "files/settingsfile.h"
#include "report/reportexporter.h"
#include "report/reportmodel.h"

#include "editfixture.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Tests ParameterOverview, its static helpers, ParameterSearch, and the report that
// ParameterReport builds from it, against EditFixture's table. Messages and notices are captured
// by the fixture's ui. Each test builds an overview of one OverviewKind, sometimes after changing
// program or drive values, and checks the groups, rows, report rows and the texts shown. padded,
// pageIds and entries reduce an overview to comparable forms: a padded title, the page ids, and
// the entries in display order. The report tests go from the overview to a ReportModel, and on to
// an HTML export read back from a temporary directory.
QString padded(const QString &title)
{
    return title.leftJustified(ParameterOverview::TitleWidth, QLatin1Char(' '));
}

// Page id of each group, in the order the overview holds them.
QStringList pageIds(const ParameterOverview &overview)
{
    QStringList ids;
    for (const OverviewGroup &g : overview.groups())
        ids << g.pageId;
    return ids;
}

// Entry numbers of all rows, group by group, so the order of the list is compared as well.
QList<int> entries(const ParameterOverview &overview)
{
    QList<int> list;
    for (const OverviewGroup &g : overview.groups())
        for (const OverviewRow &r : g.rows)
            list << r.entry;
    return list;
}

} // namespace

class TestParameterOverview : public QObject {
    Q_OBJECT

private slots:
    void valueText_data();
    void valueText();
    void referenceTextNamesTheLastAvailableEntry();
    void programKindListsEveryListableParameter();
    void kindsHaveTheirCaptionsAndTopics_data();
    void kindsHaveTheirCaptionsAndTopics();
    void modifiedKindAfterLoadingASettingsFile();
    void differencesKindComparesTheDriveValues();
    void emptyKindsGiveTheirNotices_data();
    void emptyKindsGiveTheirNotices();
    void emptyTableIsNotPresent();
    void searchMatchesEveryTerm_data();
    void searchMatchesEveryTerm();
    void advancedParametersOnlyWhenSwitchedOn();
    void listValueWithoutOptionStopsTheBuild();
    void disabledOptionIsWarnedThenNotFound();
    void rebuildAfterAnEdit();
    void selectionFromPrmnum_data();
    void selectionFromPrmnum();
    void editorChoiceIsStored();
    void reportCarriesTheNamedObjects_data();
    void reportCarriesTheNamedObjects();
    void reportExportReadsBack();
};

// valueText takes its decimals from the scale and then trims the result. Scale 5 gives two
// decimals here, not one as in the editor. A negative zero or a small negative value prints
// without a sign, and a long value is cut to ten characters with the point counted.
void TestParameterOverview::valueText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("text");
    QTest::newRow("scale 10") << 3.0 << 10.0 << "3.0";
    QTest::newRow("scale 1") << 50.0 << 1.0 << "50";
    QTest::newRow("scale 5 gives two decimals") << 3.0 << 5.0 << "3.00";
    QTest::newRow("scale 100") << 1.5 << 100.0 << "1.50";
    QTest::newRow("scale 1000") << 0.25 << 1000.0 << "0.250";
    QTest::newRow("scale 10000") << 1.23456 << 10000.0 << "1.2346";
    QTest::newRow("negative zero") << -0.0 << 1.0 << "0";
    // -0.01 at scale 10 rounds to 0.0 and the minus is dropped.
    QTest::newRow("small negative shown as zero") << -0.01 << 10.0 << "0.0";
    QTest::newRow("negative") << -12.5 << 10.0 << "-12.5";
    // "123456789.250" is cut to its first ten characters, which leaves a trailing point.
    QTest::newRow("cut to ten characters") << 123456789.125 << 1000.0 << "123456789.";
}

void TestParameterOverview::valueText()
{
    QFETCH(double, value);
    QFETCH(double, scale);
    QFETCH(QString, text);
    QCOMPARE(ParameterOverview::valueText(value, scale), text);
}

void TestParameterOverview::referenceTextNamesTheLastAvailableEntry()
{
    EditFixture f;
    QVERIFY(f.offline());
    const ParameterDatabase &db = f.state.db;
    // ACC (register 9001) is on pages 11, 21 and 81: the last entry names it.
    QCOMPARE(ParameterOverview::referenceText(db, 9002), QStringLiteral("8103 "));
    // 9002.4 names the same entry as 9002, so the fraction does not change the lookup.
    QCOMPARE(ParameterOverview::referenceText(db, 9002.4), QStringLiteral("8103 "));
    // A value that matches no register gives "None".
    QCOMPARE(ParameterOverview::referenceText(db, 1), QStringLiteral("None"));
    // An entry not available in the active mode does not count.
    f.redefine(QStringLiteral("81"), 3,
               [&](ParameterDefinition &e) { e.enabledInMode[modeIndex(ControlMode::VF)] = 0; });
    // Once page 81's entry is unavailable, the last available one, on page 21, is named instead.
    QCOMPARE(ParameterOverview::referenceText(db, 9002), QStringLiteral("2100 "));

    // A reference parameter shows it in both settings, with "-" as its unit.
    f.redefine(QStringLiteral("21"), 2, [](ParameterDefinition &e) { e.editType = EditType::Reference; });
    const ParameterDefinition &inr = f.entry(QStringLiteral("21"), 2);
    f.state.db.values().setValue(f.state.db.numberOf(inr), ControlMode::VF,
                                 9003); // register 9002 + 1: DEC, last on page 81
    // The drive value 77 names no entry, so driveSetting reads None.
    f.state.db.values().setIncoming(f.state.db.numberOf(inr), 77);
    ParameterOverview overview(db, f.ui);
    QVERIFY(overview.build({OverviewKind::Program}));
    const OverviewRow *row = overview.rowForEntry(inr.sequenceNo);
    QVERIFY(row);
    QCOMPARE(row->setting, QStringLiteral("8104 "));
    QCOMPARE(row->driveSetting, QStringLiteral("None"));
    QCOMPARE(row->unit, QStringLiteral("-"));
    // A reference row has no info text.
    QCOMPARE(row->info, QString());
}

void TestParameterOverview::programKindListsEveryListableParameter()
{
    EditFixture f;
    QVERIFY(f.offline());
    ParameterOverview overview(f.state.db, f.ui);
    QVERIFY(overview.build({OverviewKind::Program}));
    // No message during the build. On failure, the texts are printed joined by "|".
    QVERIFY2(f.ui.messages.isEmpty(), qPrintable(f.ui.texts().join(QLatin1Char('|'))));
    QVERIFY(!overview.nothingToShow());

    // The quick-start page is not an overview page; the groups follow the table.
    const QStringList ids = pageIds(overview);
    QVERIFY(!ids.contains(QStringLiteral("11")));
    QCOMPARE(ids.first(), QStringLiteral("21"));
    const OverviewGroup &ramp = overview.groups().first();
    QCOMPARE(ramp.pageName, QStringLiteral("Settings: Ramp"));
    // Page 21 gives three rows.
    QCOMPARE(ramp.rows.size(), 3);

    // In table order: INR (a list), ACC, DEC.
    const OverviewRow &inr = ramp.rows[0];
    QCOMPARE(inr.title, padded(QStringLiteral("Ramp increment")));
    // Titles are padded to TitleWidth, which is 45 characters.
    QCOMPARE(inr.title.size(), 45);
    QCOMPARE(inr.setting, QStringLiteral("1"));
    QCOMPARE(inr.unit, QStringLiteral("-"));
    // A list row shows the code as its setting and the option text as its info.
    QCOMPARE(inr.info, f.entry(QStringLiteral("21"), 2).options.find(1)->text);
    const OverviewRow &acc = ramp.rows[1];
    QCOMPARE(acc.entry, f.entryOf(QStringLiteral("21"), 0));
    QCOMPARE(acc.setting, QStringLiteral("3.0"));
    QCOMPARE(acc.driveSetting, QStringLiteral("3.0"));
    QCOMPARE(acc.unit, QStringLiteral("sec."));
    QCOMPARE(acc.info, QString());
    // searchText joins the padded title, the setting and the unit, so searches can match values
    // and units.
    QCOMPARE(acc.searchText, padded(QStringLiteral("Acceleration ramp time")) + QStringLiteral("3.0 sec."));

    // A list parameter: its code and the text of its option.
    const OverviewRow *bfr = overview.rowForEntry(f.entryOf(QStringLiteral("32"), 1));
    QVERIFY(bfr);
    QCOMPARE(bfr->setting, QStringLiteral("1"));
    QCOMPARE(bfr->info, QStringLiteral("001:60Hz NEMA"));
    // info2 holds the option text for the drive value, which here equals the program's.
    QCOMPARE(bfr->info2, QStringLiteral("001:60Hz NEMA"));

    // Every listable entry is a row, once.
    int listable = 0;
    for (const ParameterDefinition &e : f.state.db.table())
        listable += ParameterOverview::isListable(f.state.db, e) ? 1 : 0;
    // The listable count is taken from the table, and each of those entries gives exactly one row.
    QCOMPARE(overview.parameterCount(), listable);

    // The report table: a header before the first row of every group.
    const QVector<OverviewReportRow> report = overview.reportRows();
    // The report has one row per parameter plus one header per group.
    QCOMPARE(report.size(), overview.parameterCount() + overview.groups().size());
    QVERIFY(report[0].groupHeader);
    QCOMPARE(report[0].title, QStringLiteral("[ Settings: Ramp ]"));
    QCOMPARE(report[0].value, QStringLiteral("*** GROUP ***"));
    QCOMPARE(report[0].units, QString());
    QCOMPARE(report[0].info, QString());
    // report[2] is the second parameter of the first group: it comes after the header and INR.
    QCOMPARE(report[2].title, acc.title);

    // The model text comes from the selected KVA code. Offline, the firmware reads Standard and no
    // drive comparison is shown.
    QCOMPARE(overview.programModelText(), modelText(f.state.db.selectedKvaCode()));
    QCOMPARE(overview.programFirmwareText(), QStringLiteral("Standard"));
    QVERIFY(!overview.driveComparisonShown());
}

void TestParameterOverview::kindsHaveTheirCaptionsAndTopics_data()
{
    QTest::addColumn<OverviewKind>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("topic");
    QTest::newRow("program") << OverviewKind::Program << "Active Parameters: Program Memory"
                             << "Parameter_Overview";
    // Differences shares its help topic with Program.
    QTest::newRow("differences") << OverviewKind::Differences
                                 << "Differences between KD Series Drive Parameters and Program Parameters"
                                 << "Parameter_Overview";
    QTest::newRow("modified") << OverviewKind::Modified << "Modified Parameters: Program Memory"
                              << "Modified_Parameters";
    QTest::newRow("search") << OverviewKind::Search << "Search results"
                            << "Search_for_Parameters";
}

void TestParameterOverview::kindsHaveTheirCaptionsAndTopics()
{
    QFETCH(OverviewKind, kind);
    QFETCH(QString, caption);
    QFETCH(QString, topic);
    QCOMPARE(ParameterOverview::caption(kind), caption);
    QCOMPARE(ParameterOverview::helpTopic(kind), topic);
}

void TestParameterOverview::modifiedKindAfterLoadingASettingsFile()
{
    EditFixture f;
    QVERIFY(f.offline());
    // Loading partial.KDS changes the table and fills the project, including its name.
    QVERIFY(loadSettingsFile(QStringLiteral(KD_TEST_DATA "/kds/partial.KDS"), f.state.db, f.state.project, f.ui));
    ParameterOverview overview(f.state.db, f.ui);
    QVERIFY(overview.build({OverviewKind::Modified}));
    // ACC=12.5 is the file's only change, on pages 21 and 81 (page 11 repeats
    // it but is no overview page).
    QCOMPARE(pageIds(overview), (QStringList{QStringLiteral("21"), QStringLiteral("81")}));
    QCOMPARE(entries(overview), (QList<int>{f.entryOf(QStringLiteral("21"), 0), f.entryOf(QStringLiteral("81"), 3)}));
    QCOMPARE(overview.groups()[0].rows[0].setting, QStringLiteral("12.5"));
    // The model text follows the catalogue code that the loaded file gives.
    QCOMPARE(overview.programModelText(), modelText(parseCatalogueCode(QStringLiteral("N400P75"))));

    const ReportModel report = ParameterReport::create(overview, f.state.project);
    QCOMPARE(report.text(QStringLiteral("ReportTitle")), QStringLiteral("Modified Parameters"));
    QCOMPARE(report.text(QStringLiteral("ProjectName")), f.state.project.projectName);
    QVERIFY(f.state.project.projectName.contains(QStringLiteral("Pump station 4")));
    // Four report rows: a header and one parameter for each of the two groups.
    QCOMPARE(report.rowCount(), 4);
    // Row 1 is the first parameter, right after the header.
    QCOMPARE(report.value(1, QStringLiteral("value")), QStringLiteral("12.5"));
    QCOMPARE(report.value(1, QStringLiteral("units")), QStringLiteral("sec."));
}

void TestParameterOverview::differencesKindComparesTheDriveValues()
{
    EditFixture f;
    QVERIFY(f.offline());
    // After stageAll, only the two values changed next differ between the drive and the program.
    // The empty-differences test below relies on the same.
    f.state.db.stageAll();
    // The drive holds another DEC and another standard motor frequency.
    f.state.db.values().setIncoming(f.entryOf(QStringLiteral("21"), 1), 7.5f);
    f.state.db.values().setIncoming(f.entryOf(QStringLiteral("32"), 1), 0);
    ParameterOverview overview(f.state.db, f.ui);
    const quint32 drive = parseCatalogueCode(QStringLiteral("N400P75"));
    // The build receives the kind, an empty search text, the drive's catalogue code and a firmware
    // number. These last two fill the drive model and firmware texts.
    QVERIFY(overview.build({OverviewKind::Differences, QString(), drive, 0x1107}));
    QCOMPARE(entries(overview), (QList<int>{f.entryOf(QStringLiteral("21"), 1), f.entryOf(QStringLiteral("32"), 1)}));
    const OverviewRow &dec = overview.groups()[0].rows[0];
    // setting keeps the program's 3.0, while driveSetting shows the 7.5 that was set as incoming.
    QCOMPARE(dec.setting, QStringLiteral("3.0"));
    QCOMPARE(dec.driveSetting, QStringLiteral("7.5"));
    const OverviewRow &bfr = overview.groups()[1].rows[0];
    QCOMPARE(bfr.info, QStringLiteral("001:60Hz NEMA"));
    // The program holds option 001 and the drive 000, and each is shown with its own text.
    QCOMPARE(bfr.info2, QStringLiteral("000:50Hz IEC"));
    QVERIFY(overview.driveComparisonShown());
    QCOMPARE(overview.driveModelText(), modelText(drive));
    QCOMPARE(overview.driveFirmwareText(), QStringLiteral("1.1IE07"));
}

void TestParameterOverview::emptyKindsGiveTheirNotices_data()
{
    QTest::addColumn<OverviewKind>("kind");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("notice");
    QTest::newRow("differences") << OverviewKind::Differences << QString()
                                 << "There are no differenced between the drive and the program settings.";
    QTest::newRow("modified") << OverviewKind::Modified << QString()
                              << "No parameters were modified from the default program setting.";
    QTest::newRow("search") << OverviewKind::Search << "no such words"
                            << "No parameters found that match the entered search criteria!";
}

void TestParameterOverview::emptyKindsGiveTheirNotices()
{
    QFETCH(OverviewKind, kind);
    QFETCH(QString, search);
    QFETCH(QString, notice);
    EditFixture f;
    QVERIFY(f.offline());
    f.state.db.stageAll();
    ParameterOverview overview(f.state.db, f.ui);
    // An empty result makes build return false and shows a notice instead of a message.
    QVERIFY(!overview.build({kind, search}));
    QVERIFY(overview.nothingToShow());
    QCOMPARE(f.ui.notices, QStringList{notice});
    QVERIFY(f.ui.messages.isEmpty());
}

void TestParameterOverview::emptyTableIsNotPresent()
{
    EditFixture f;
    QVERIFY(f.offline());
    // A default-built database has no table, so the build fails with a single warning.
    const ParameterDatabase unbuilt;
    ParameterOverview overview(unbuilt, f.ui);
    QVERIFY(!overview.build({OverviewKind::Program}));
    QVERIFY(overview.nothingToShow());
    QCOMPARE(f.ui.texts(), QStringList{QStringLiteral("Parameter List not present!")});
    QCOMPARE(f.ui.messages.first().kind, Ui::Warning);
}

void TestParameterOverview::searchMatchesEveryTerm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("terms");
    // Terms are split on "+" and keep their case. A trailing empty term is dropped, and spaces
    // stay inside a term.
    QTest::newRow("two words") << "Motor+Current" << QStringList{"Motor", "Current"};
    QTest::newRow("letter case ignored") << "mOTOR+cURRENT" << QStringList{"mOTOR", "cURRENT"};
    QTest::newRow("plus at the end") << "Motor+" << QStringList{"Motor"};
    QTest::newRow("percent") << "%" << QStringList{"%"};
    QTest::newRow("a value and its unit") << "3.0 sec" << QStringList{"3.0 sec"};
}

void TestParameterOverview::searchMatchesEveryTerm()
{
    QFETCH(QString, text);
    QFETCH(QStringList, terms);
    // The split is checked before it is used in a search.
    QCOMPARE(ParameterSearch::terms(text), terms);
    EditFixture f;
    QVERIFY(f.offline());
    ParameterOverview all(f.state.db, f.ui);
    QVERIFY(all.build({OverviewKind::Program}));
    ParameterOverview search(f.state.db, f.ui);
    QVERIFY(search.build({OverviewKind::Search, text}));
    // Exactly the rows of the full list whose search text holds every term.
    QList<int> expected;
    for (const OverviewGroup &g : all.groups())
        for (const OverviewRow &r : g.rows) {
            bool every = true;
            for (const QString &t : terms)
                every = every && r.searchText.contains(t, Qt::CaseInsensitive);
            if (every)
                expected << r.entry;
        }
    // The data rows are chosen so that at least one row matches.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(entries(search), expected);
    // Strictly fewer rows than the full list: the search filtered something.
    QVERIFY(search.parameterCount() < all.parameterCount());
    // A header for every group that has a row, and only for those.
    for (const OverviewGroup &g : search.groups())
        QVERIFY(!g.rows.isEmpty());
    // An empty text gives no terms.
    QCOMPARE(ParameterSearch::terms(QString()), QStringList());
    // Twelve terms are cut to ten.
    QCOMPARE(ParameterSearch::terms(QStringLiteral("a+b+c+d+e+f+g+h+i+j+k+l")).size(), 10);
}

void TestParameterOverview::advancedParametersOnlyWhenSwitchedOn()
{
    EditFixture f;
    QVERIFY(f.offline());
    const int acc = f.entryOf(QStringLiteral("21"), 0);
    // redefineEntry changes one entry by its number. ACC becomes advanced.
    redefineEntry(f.state.db, acc, [&](ParameterDefinition &e) { e.accessLevel = 1; });
    f.state.db.values().setValue(acc, ControlMode::VF, 9); // modified as well
    for (OverviewKind kind : {OverviewKind::Program, OverviewKind::Modified}) {
        ParameterOverview overview(f.state.db, f.ui);
        // The build result is ignored here. Only the absence of ACC matters.
        overview.build({kind});
        QVERIFY(!entries(overview).contains(acc));
    }
    f.state.db.setAdvancedParameters(true);
    ParameterOverview overview(f.state.db, f.ui);
    QVERIFY(overview.build({OverviewKind::Modified}));
    // With advanced switched on, ACC is the only modified row.
    QCOMPARE(entries(overview), QList<int>{acc});
    // A negative access level is never listed.
    redefineEntry(f.state.db, acc, [&](ParameterDefinition &e) { e.accessLevel = -1; });
    // With a negative level, the only modified row disappears, so the build finds nothing and
    // returns false.
    QVERIFY(!overview.build({OverviewKind::Modified}));
}

void TestParameterOverview::listValueWithoutOptionStopsTheBuild()
{
    EditFixture f;
    QVERIFY(f.offline());
    f.setProgram(QStringLiteral("32"), 1, 7); // no option "007"
    ParameterOverview overview(f.state.db, f.ui);
    overview.build({OverviewKind::Program});
    // The message names the page and index, followed by "NO. 1".
    QCOMPARE(f.ui.texts(), QStringList{QStringLiteral("PARAMETER SETTING NOT FOUND IN LIST : 32-1 NO. 1")});
    QCOMPARE(f.ui.messages.first().kind, Ui::Warning);
    QCOMPARE(f.ui.messages.first().buttons, int(Ui::Ok));
    // stoppedEarly is set, but the rows built before remain, so nothingToShow stays false.
    QVERIFY(overview.stoppedEarly());
    QVERIFY(!overview.nothingToShow());
    // The rows built before that parameter stay; nothing after it.
    const QStringList ids = pageIds(overview);
    QVERIFY(ids.contains(QStringLiteral("31")));
    QVERIFY(!ids.contains(QStringLiteral("32")));
    QVERIFY(!ids.contains(QStringLiteral("41")));
}

void TestParameterOverview::disabledOptionIsWarnedThenNotFound()
{
    EditFixture f;
    QVERIFY(f.offline());
    f.redefine(QStringLiteral("32"), 1, [](ParameterDefinition &bfr) {
        bfr.options.items[1].enabledInMode[modeIndex(ControlMode::VF)] = 0; // "001:60Hz NEMA" not in this mode
    });
    ParameterOverview overview(f.state.db, f.ui);
    overview.build({OverviewKind::Program});
    // The disabled option first gets its own warning. The value is then not found among the
    // remaining options, which gives the second warning.
    QCOMPARE(f.ui.texts(), (QStringList{QStringLiteral("PARAMETER SETTING DISABLED : 32-1 NO. 1"),
                                        QStringLiteral("PARAMETER SETTING NOT FOUND IN LIST : 32-1 NO. 1")}));
}

void TestParameterOverview::rebuildAfterAnEdit()
{
    EditFixture f;
    QVERIFY(f.offline());
    const int dec = f.entryOf(QStringLiteral("21"), 1);
    // Modified: the row set follows the edit.
    ParameterOverview modified(f.state.db, f.ui);
    // ACC set to 5 puts it in the Modified list.
    f.setProgram(QStringLiteral("21"), 0, 5);
    QVERIFY(modified.build({OverviewKind::Modified}));
    // DEC is selected while it is not yet listed.
    modified.selectParameter(dec);
    f.setProgram(QStringLiteral("21"), 1, 4.5f);
    // This rebuild returns false. DEC, now modified, joins the list, and the selection is cleared
    // to -1.
    QVERIFY(!modified.rebuild());
    QCOMPARE(entries(modified), (QList<int>{f.entryOf(QStringLiteral("21"), 0), dec}));
    QCOMPARE(modified.selectedParameter(), -1);
    // Back at its starting 3, DEC leaves the list.
    f.setProgram(QStringLiteral("21"), 1, 3);
    modified.rebuild();
    QCOMPARE(entries(modified), QList<int>{f.entryOf(QStringLiteral("21"), 0)});

    // Search: the same rows with new texts, even when a row no longer matches.
    ParameterOverview search(f.state.db, f.ui);
    // "3.0 sec" matches the rows holding 3.0 seconds, DEC among them.
    QVERIFY(search.build({OverviewKind::Search, QStringLiteral("3.0 sec")}));
    const QList<int> before = entries(search);
    QVERIFY(before.contains(dec));
    f.setProgram(QStringLiteral("21"), 1, 9.9f);
    // A search rebuild returns true and keeps the same entries. DEC stays listed with its new 9.9,
    // even though it no longer matches.
    QVERIFY(search.rebuild());
    QCOMPARE(entries(search), before);
    QCOMPARE(search.rowForEntry(dec)->setting, QStringLiteral("9.9"));
}

void TestParameterOverview::selectionFromPrmnum_data()
{
    QTest::addColumn<QString>("prmnum");
    QTest::addColumn<int>("selected");
    // A positive number is taken as the selected parameter. Zero, a non-number and an empty string
    // select nothing (-1).
    QTest::newRow("number") << "12" << 12;
    QTest::newRow("zero") << "0" << -1;
    QTest::newRow("not a number") << "x" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestParameterOverview::selectionFromPrmnum()
{
    QFETCH(QString, prmnum);
    QFETCH(int, selected);
    EditFixture f;
    QVERIFY(f.offline());
    ParameterOverview overview(f.state.db, f.ui);
    overview.selectPrmnum(prmnum);
    QCOMPARE(overview.selectedParameter(), selected);
}

void TestParameterOverview::editorChoiceIsStored()
{
    QTemporaryDir dir;
    // An INI file in a temporary directory holds the choice for this test only.
    QSettings store(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
    // Without a stored value, the single editor is chosen.
    QVERIFY(ParameterOverview::singleEditorChosen(store)); // the default
    ParameterOverview::storeEditorChoice(store, false);
    // false is stored as the string "0" under SETUP/PRG/OVERVIEW.
    QCOMPARE(store.value(QStringLiteral("SETUP/PRG/OVERVIEW")).toString(), QStringLiteral("0"));
    QVERIFY(!ParameterOverview::singleEditorChosen(store));
    ParameterOverview::storeEditorChoice(store, true);
    QVERIFY(ParameterOverview::singleEditorChosen(store));
}

void TestParameterOverview::reportCarriesTheNamedObjects_data()
{
    QTest::addColumn<OverviewKind>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("secondDrive");
    QTest::newRow("program") << OverviewKind::Program << "Parameter Settings (Program)" << false;
    QTest::newRow("search") << OverviewKind::Search << "Parameter Settings (Program)" << false;
    QTest::newRow("differences") << OverviewKind::Differences << "Parameters Comparison" << true;
    QTest::newRow("modified") << OverviewKind::Modified << "Modified Parameters" << false;
}

void TestParameterOverview::reportCarriesTheNamedObjects()
{
    QFETCH(OverviewKind, kind);
    QFETCH(QString, title);
    QFETCH(bool, secondDrive);
    EditFixture f;
    QVERIFY(f.offline());
    f.state.db.stageAll();
    // ACC at 8 differs from its starting value and, after stageAll, from the drive, so every kind,
    // including the Acceleration search, has a row.
    f.setProgram(QStringLiteral("21"), 0, 8); // modified, and different from the drive
    f.state.project.setProjectName(QStringLiteral("Conveyor 7"));
    f.state.project.setUserName(QStringLiteral("A. Engineer"));
    f.state.project.setLines({QStringLiteral("line one"), QStringLiteral("line two")});
    ParameterOverview overview(f.state.db, f.ui);
    // 0x60012 is passed as the drive's catalogue code, and its modelText fills ModelNumber2
    // whatever the kind.
    QVERIFY(overview.build({kind, QStringLiteral("Acceleration"), 0x60012, 0}));
    const ReportModel report = ParameterReport::create(overview, f.state.project);
    QCOMPARE(report.text(QStringLiteral("ReportTitle")), title);
    // The second-drive objects are visible only in the Differences report.
    for (const QString &name : ParameterReportLayout::secondDriveObjects())
        QCOMPARE(report.isVisible(name), secondDrive);
    QCOMPARE(report.text(QStringLiteral("ModelNumber")), overview.programModelText());
    QCOMPARE(report.text(QStringLiteral("SoftwareVersion")), QStringLiteral("Standard"));
    QCOMPARE(report.text(QStringLiteral("ModelNumber2")), modelText(0x60012));
    QCOMPARE(report.text(QStringLiteral("ProjectName")), QStringLiteral("Conveyor 7"));
    QCOMPARE(report.text(QStringLiteral("UserName")), QStringLiteral("A. Engineer"));
    // The project lines are joined with a newline.
    QCOMPARE(report.text(QStringLiteral("UserInfo")), QStringLiteral("line one\nline two"));
    // The report rows are the overview's report table.
    const QVector<OverviewReportRow> rows = overview.reportRows();
    // The report rows match the overview's report rows one for one, with header rows becoming
    // GroupHeader rows.
    QCOMPARE(report.rowCount(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(report.rowKind(i) == ReportRowKind::GroupHeader, rows[i].groupHeader);
        QCOMPARE(report.value(i, QStringLiteral("title")), rows[i].title);
        QCOMPARE(report.value(i, QStringLiteral("value")), rows[i].value);
        QCOMPARE(report.value(i, QStringLiteral("info")), rows[i].info);
    }
}

void TestParameterOverview::reportExportReadsBack()
{
    EditFixture f;
    QVERIFY(f.offline());
    f.state.project.setProjectName(QStringLiteral("Conveyor 7"));
    ParameterOverview overview(f.state.db, f.ui);
    QVERIFY(overview.build({OverviewKind::Program}));
    const ReportModel report = ParameterReport::create(overview, f.state.project);
    QTemporaryDir dir;
    // The file name contains spaces, and the export still succeeds.
    const QString path = dir.filePath(QStringLiteral("KD PROJECT Parameters.html"));
    QVERIFY(ReportExporter(report).exportTo(ReportFormat::Html, path).ok);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // The title, project, group header and marker, a parameter title and a list option text all
    // appear in the HTML.
    for (const QString &text : {QStringLiteral("Parameter Settings (Program)"), QStringLiteral("Conveyor 7"),
                                QStringLiteral("[ Settings: Ramp ]"), QStringLiteral("*** GROUP ***"),
                                QStringLiteral("Acceleration ramp time"), QStringLiteral("001:60Hz NEMA")})
        QVERIFY2(html.contains(text), qPrintable(text));
    // The Program report does not carry the comparison title.
    QVERIFY(!html.contains(QStringLiteral("Parameters Comparison")));
}

QTEST_GUILESS_MAIN(TestParameterOverview)
#include "tst_parameteroverview.moc"
