/*
 * Tests loading and saving settings files through loadSettingsFile, readSettingsFile and
 * writeSettingsFile, using fixtures, hand-built bytes and temporary directories. ScriptedAppUi
 * answers questions from a queue and records messages, beeps and project windows. Each test builds
 * a ParameterDatabase; initTestCase builds m_built once for the tests that copy it, and most tests
 * activate a parameter table first. Load tests start from buildStart's database, so an unchanged
 * model code and the 42.0 on ACC show that a refused or cancelled load left everything alone. Save
 * tests check the layout, Latin-1 bytes and CR LF ends, and that a failed or interrupted save
 * leaves an older file byte for byte; the last tests run the kdctl tool named by KD_KDCTL.
 */
#include "app/commandsteps.h"
#include "files/projectinfo.h"
#include "files/settingsfile.h"
#include "files/tableactivation.h"
#include "params/parameterdatabase.h"
#include "redefine.h"
#include "scriptedappui.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using Answers = QList<Ui::Button>;
// Lets the list of queued answers serve as a QTest column and as a QFETCH type.
Q_DECLARE_METATYPE(Answers)

namespace {

// Joins the KD_TEST_DATA path with the kds folder; whether the file exists is left to the caller,
// as the missing-file row relies on.
QString fixture(const QString &name)
{
    return QStringLiteral(KD_TEST_DATA "/kds/") + name;
}

// A message as "K:text", K the kind's letter: I, W, E or C.
QStringList messagesOf(const ScriptedUi &ui)
{
    QStringList out;
    for (const ScriptedUi::Message &m : ui.messages)
        out << QString(QLatin1Char("IWEC"[m.kind])) + QLatin1Char(':') + m.text;
    return out;
}

// As messagesOf, but of the settings file's lists only their heads: the
// lines that could not be used, not the defaults they go on to name.
QStringList headsOf(const ScriptedUi &ui)
{
    QStringList out;
    for (const ScriptedUi::Message &m : ui.messages) {
        QString text = m.text;
        // A problems list reads "head\r\rbad lines\r\rmissing head\r\r...". Keeping sections 0 to
        // 1 leaves "head\r\rbad lines", the form load_data's lines lambda builds.
        if (m.id == MessageId::SettingsFileProblems)
            text = text.section(QStringLiteral("\r\r"), 0, 1);
        else if (m.id == MessageId::SettingsFileParametersMissing)
            text = text.section(QStringLiteral("\r\r"), 0, 0);
        out << QString(QLatin1Char("IWEC"[m.kind])) + QLatin1Char(':') + text;
    }
    return out;
}

// Entries are numbered from 1 to count, and the search is linear. A return of 0 means no entry has
// that id, which valueOf checks for.
int entryById(const ParameterDatabase &db, const QString &id)
{
    for (int n = 1; n <= db.count(); ++n)
        if (entryId(db.entry(n)) == id)
            return n;
    return 0;
}

QString valueOf(const ParameterDatabase &db, const QString &id)
{
    const int n = entryById(db, id);
    // An unknown id formats as "<no entry id>", so a QCOMPARE prints which id was wrong instead of
    // reading entry 0.
    return n ? formatValue(db.entry(n), db.values().value(n, db.activeMode()))
             : QStringLiteral("<no entry %1>").arg(id);
}

bool isSaved(const ParameterDatabase &db, const ParameterDefinition &e)
{
    // An entry counts toward the file when it has a code and the database calls it available. The
    // load tests count these to fill in the program's parameter total (%2) of the
    // missing-parameters notice.
    return !e.code.isEmpty() && db.isAvailable(e);
}

// Every entry's register integer of the active mode.
QVector<qint64> registers(const ParameterDatabase &db)
{
    QVector<qint64> r;
    for (const ParameterDefinition &e : db.table())
        r << roundToInt(static_cast<long double>(db.values().value(db.numberOf(e), db.activeMode())) * e.scale);
    return r;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a comparison with the old bytes fails rather
    // than passes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the file opened and every byte was accepted by write.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

#ifdef Q_OS_LINUX
// Kills its own process when asked a message that starts with killAt.
class KillingUi : public ScriptedUi {
public:
    // Empty means the process is never killed.
    QString killAt;

    using Ui::ask;
    Button ask(MessageId id, Kind kind, const QString &text, int buttons) override
    {
        // SIGKILL cannot be caught, so the process dies inside the save with no cleanup of its
        // own. The test therefore runs this only in a forked child.
        if (!killAt.isEmpty() && text.startsWith(killAt))
            raise(SIGKILL);
        return ScriptedUi::ask(id, kind, text, buttons);
    }
};
#endif

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT

    static void build(ParameterDatabase &db) { QVERIFY2(db.buildAll(), qPrintable(db.buildError())); }

    // A database at another model than the fixtures', with one value changed,
    // so that a load that must not touch the selection can be seen not to.
    static void buildStart(ParameterDatabase &db)
    {
        build(db);
        // The same code stays selected after a load that stops before activation, as load()
        // checks.
        db.setSelectedKvaCode(0x60009);
        ScriptedAppUi ui;
        QVERIFY(activateParameterTable(db, ui));
        for (const ParameterDefinition &e : db.table())
            if (e.code == QLatin1String("ACC")) {
                // Value and incoming value are both set to 42.0, so a cancelled load must show
                // 11-00=42.0, and the incoming-equals-value check after a failure holds from the
                // start.
                db.values().setValue(db.numberOf(e), db.activeMode(), 42.0f);
                db.values().setIncoming(db.numberOf(e), 42.0f);
            }
    }

    // A freshly built program, copied for the many rows that need one.
    ParameterDatabase m_built;

private Q_SLOTS:
    // Built once; load_data rows use their own databases, but roundTripEveryModel copies this one
    // for each of its 43 rows.
    void initTestCase() { build(m_built); }

    void load_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QStringList>("messages"); // of the file's lists only their heads, see headsOf
        QTest::addColumn<QStringList>("values");   // "id=value" after the load

        const Answers none;
        const Answers cancel = {Ui::Cancel};
        // The values list defaults to empty for rows that check messages only.
        auto row = [](const char *name, const char *file, const Answers &a, bool loaded, const QStringList &m,
                      const QStringList &v = {}) {
            QTest::newRow(name) << QString::fromLatin1(file) << a << loaded << m << v;
        };
        // The one list of the lines that could not be used.
        auto lines = [](const char *file, const QStringList &problems) {
            // The wording depends on the count: one problem gives "One line of f could not be
            // used:", five give "5 lines of f could not be used:".
            const QString head =
                problems.size() == 1
                    ? QStringLiteral("One line of %1 could not be used:").arg(QLatin1String(file))
                    : QStringLiteral("%1 lines of %2 could not be used:").arg(problems.size()).arg(QLatin1String(file));
            // The head is separated from the problems by "\r\r", and the problems by single "\r",
            // matching the two sections headsOf keeps.
            return QStringLiteral("W:") + head + QStringLiteral("\r\r") + problems.join(QLatin1Char('\r'));
        };
        // The notice of the parameters the file did not hold; %1 and %2 are
        // the counts of the load.
        auto missing = [](const char *file) {
            // The %1 and %2 placeholders stay in the string; load() fills them after the load from
            // result.missing and the count of saved entries of the model then selected.
            return QStringLiteral("W:") + QLatin1String(file) +
                   QStringLiteral(": The file does not hold %1 of the program's %2 parameters; they were set to "
                                  "their defaults:");
        };

        // ACC's one line sets 12.5 on all three pages that share the code (11-00, 21-00, 81-03),
        // while 11-02 keeps 3.0.
        row("code on three pages sets all", "partial.KDS", none, true, {missing("partial.KDS")},
            {"11-00=12.5", "21-00=12.5", "81-03=12.5", "11-02=3.0"});
        row("colon and comma separate too", "separators.KDS", none, true, {missing("separators.KDS")},
            {"11-00=12.5", "21-00=12.5", "11-02=7.0", "11-04=50.0"});
        // Both reads of a load find the line; it is listed once.
        row("blank after separator", "blank_after_separator.KDS", none, true,
            {lines("blank_after_separator.KDS", {"Error in line : 16!  ACC= 3.0;"})}, {"11-00=3.0"});
        // Cancel at the list leaves the program as it was.
        row("blank after separator, cancel", "blank_after_separator.KDS", cancel, false,
            {lines("blank_after_separator.KDS", {"Error in line : 16!  ACC= 3.0;"})}, {"11-00=42.0"});
        // Leading zeros push the semicolon past column 30, so the whole line is refused even
        // though its number is valid.
        row("semicolon after column 30", "semicolon_late.KDS", none, true,
            {lines("semicolon_late.KDS", {"Error in line : 16!  ACC=0000000000000000000000003.0;"})});
        row("no semicolon", "no_semicolon.KDS", none, true,
            {lines("no_semicolon.KDS", {"Error in line : 16!  ACC=3.0"})});
        row("no value", "no_value.KDS", none, true, {lines("no_value.KDS", {"Error in line : 16!  ACC=;"})});
        // "1.2.3" is refused, so 11-00 keeps the 3.0 it had before.
        row("value characters but no number", "not_a_number.KDS", none, true,
            {lines("not_a_number.KDS", {"Error in line : 16!  ACC=1.2.3;"})}, {"11-00=3.0"});
        row("no separator", "no_separator.KDS", none, true,
            {lines("no_separator.KDS", {"Error in line : 16!  ACC 3.0;"})});
        // Five different faults in one file give a single list in file order: missing semicolon,
        // blank after "=", no value, no separator, late semicolon.
        const QStringList five = {"Error in line : 16!  ACC=4.0", "Error in line : 17!  DEC= 5.0;",
                                  "Error in line : 19!  LSP=;", "Error in line : 20!  HSP 50.0;",
                                  "Error in line : 22!  ACC=0000000000000000000000000000000004.0;"};
        row("five bad lines, one list", "five_bad_lines.KDS", none, true, {lines("five_bad_lines.KDS", five)},
            {"11-00=4.0", "11-02=5.0"});
        row("five bad lines, cancel", "five_bad_lines.KDS", cancel, false, {lines("five_bad_lines.KDS", five)},
            {"11-00=42.0"});
        row("short and separator-first lines ignored", "ignored_lines.KDS", none, true, {missing("ignored_lines.KDS")},
            {"11-00=4.0"});
        row("unknown code", "unknown_code.KDS", none, true,
            {lines("unknown_code.KDS", {"Line 16: Parameter: XYZQ  does not match!"})}, {"11-00=4.0"});
        row("unknown code, cancel", "unknown_code.KDS", cancel, false,
            {lines("unknown_code.KDS", {"Line 16: Parameter: XYZQ  does not match!"})}, {"11-00=42.0"});
        const QString highSpeed =
            QStringLiteral("Line 17: Parameter: High Speed out of range!, parameter will be skipped!");
        // The range check refuses High Speed on one page only; 11-04 still takes 60.0 and 22-01
        // takes 65.0.
        row("out of range on one of two pages", "out_of_range.KDS", none, true,
            {lines("out_of_range.KDS", {highSpeed})}, {"11-04=60.0", "22-01=65.0", "11-00=4.0"});
        row("out of range, cancel", "out_of_range.KDS", cancel, false, {lines("out_of_range.KDS", {highSpeed})},
            {"11-00=42.0"});
        // A parameter section before the drive type stops the whole load, so 11-00 keeps 42.0.
        row("no drive type before parameters", "no_drive_type.KDS", none, false,
            {"E:Drive Type Information must be set before parameter section!, file transfer aborted!"}, {"11-00=42.0"});
        // With both sections missing, the two errors appear in this order: firmware first, then
        // drive type.
        row("neither before parameters", "no_firmware_no_drive_type.KDS", none, false,
            {"E:Firmware Version Information must be set before parameter section!, file transfer aborted!",
             "E:Drive Type Information must be set before parameter section!, file transfer aborted!"});
        row("no firmware before parameters", "no_firmware_before_parameters.KDS", none, false,
            {"E:Firmware Version Information must be set before parameter section!, file transfer aborted!"});
        row("neither drive type nor parameters", "only_file_info.KDS", none, false,
            {"E:DRIVE TYPE INFORMATION MISSING!"});
        row("no firmware number", "no_firmware.KDS", none, false, {"E: Firmware Version MISSING!"});
        row("firmware line of 7 characters", "flash_no_long.KDS", none, false,
            {"E:Firmware Version NO. line Error, file transfer aborted!"});
        row("firmware line with blanks", "flash_no_blanks.KDS", none, false,
            {"W:Firmware Version NOT SUPPORTED by PROGRAM!"});
        row("firmware line not a number", "flash_no_text.KDS", none, false,
            {"E:Firmware Version NO. line Error, file transfer aborted!"});
        row("unknown control mode", "control_mode_bad.KDS", none, false,
            {"E:CONTROL MODE line Error, file transfer aborted!"});
        row("known control mode", "control_mode_ok.KDS", none, true, {missing("control_mode_ok.KDS")}, {"11-00=4.0"});
        row("firmware not in the list", "firmware_unsupported.KDS", none, false,
            {"W:Firmware Version NOT SUPPORTED by PROGRAM!"}, {"11-00=42.0"});
        row("unknown catalogue prefix", "drive_unsupported.KDS", none, false,
            {"W:DRIVE TYPE NOT SUPPORTED by PROGRAM!"}, {"11-00=42.0"});
        row("catalogue code of 6 characters", "drive_short_code.KDS", none, false,
            {"W:DRIVE TYPE NOT SUPPORTED by PROGRAM!"});
        row("LF line ends, lower case", "lf_only.KDS", none, true, {missing("lf_only.KDS")}, {"11-00=4.0"});
        row("a monitor panel file", "monitor_panel.KDM", none, false,
            {"E:Firmware Version NO. line Error, file transfer aborted!"});
        row("a second parameter header", "parameters_twice.KDS", none, true, {missing("parameters_twice.KDS")},
            {"11-00=4.0", "11-02=5.0"});
        // The message names the full path that was tried, not only the file name.
        row("missing file", "no such file.KDS", none, false,
            {"W:FILE ERROR!\r" + fixture(QStringLiteral("no such file.KDS")) + ": missing"}, {"11-00=42.0"});
    }

    void load()
    {
        QFETCH(QString, file);
        QFETCH(Answers, answers);
        QFETCH(bool, loaded);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, values);

        // Each row gets its own database, so a partial load in one row cannot affect the next.
        ParameterDatabase db;
        buildStart(db);
        // Copied before the load so that a cancel can be compared with the starting model and
        // values entry by entry.
        const ParameterDatabase before = db;
        ScriptedAppUi ui;
        ui.answers = answers;
        ProjectInfo project;
        // A name that must vanish on any read that gets far enough, and survive only a cancel.
        project.setProjectName(QStringLiteral("left over"));
        SettingsLoadResult result;
        // The return value must match the row, and result.stage must agree with it (checked
        // below).
        QCOMPARE(loadSettingsFile(fixture(file), db, project, ui, &result), loaded);
        int saved = 0;
        for (const ParameterDefinition &e : db.table())
            saved += isSaved(db, e) ? 1 : 0;
        // Rows with the missing notice get their counts here, since both depend on the model the
        // load selected.
        for (QString &m : messages)
            if (m.contains(QLatin1String("%1")))
                m = m.arg(result.missing.size()).arg(saved);
        QCOMPARE(headsOf(ui), messages);
        QCOMPARE(result.stage == SettingsLoadStage::Loaded, loaded);
        // Every queued answer has to be used, so a row cannot pass when its question was never
        // asked.
        QVERIFY(ui.answers.isEmpty());
        for (const QString &v : values) {
            const QStringList p = v.split(QLatin1Char('='));
            // Each value is compared as formatValue prints it, for example "12.5" and not 12.5f.
            QCOMPARE(valueOf(db, p[0]), p[1]);
        }
        if (result.stage == SettingsLoadStage::Cancelled) {
            // Everything as it was, the project information too.
            QCOMPARE(project.projectName, QStringLiteral("left over"));
            QCOMPARE(db.selectedKvaCode(), before.selectedKvaCode());
            for (int n = 1; n <= db.count(); ++n) {
                QCOMPARE(db.values().values(n), before.values().values(n));
                QCOMPARE(db.values().incoming(n), before.values().incoming(n));
            }
        } else {
            // Every read clears the project information.
            QVERIFY(project.projectName != QLatin1String("left over"));
        }
        // After any failed load the incoming values must equal the active values, so nothing
        // staged is waiting to be applied later.
        if (!loaded) {
            // Nothing half-applied waits in the incoming values.
            for (const ParameterDefinition &e : db.table())
                QCOMPARE(db.values().incoming(db.numberOf(e)), db.values().value(db.numberOf(e), db.activeMode()));
            // These stages are expected to keep the starting code 0x60009; any other failed stage
            // is expected to have selected 0x30004 before stopping.
            const bool beforeActivation = result.stage == SettingsLoadStage::ReadFailed ||
                                          result.stage == SettingsLoadStage::FirmwareNotSupported ||
                                          result.stage == SettingsLoadStage::ModelNotSupported ||
                                          result.stage == SettingsLoadStage::Cancelled;
            QCOMPARE(db.selectedKvaCode(), beforeActivation ? 0x60009u : 0x30004u);
        } else {
            // A successful load selects exactly the code the file header gave.
            QCOMPARE(db.selectedKvaCode(), result.header.kvaCode);
            // The parameters the file did not name hold their defaults, and the
            // list names the missing ones when there is one.
            for (int n : result.missing)
                QCOMPARE(db.values().value(n, db.activeMode()), db.values().activeDefault(n));
            // Only lists from a load that left parameters missing may mention them; a list of bad
            // lines alone must not.
            for (const ScriptedUi::Message &m : ui.messages)
                if (m.id == MessageId::SettingsFileProblems)
                    QCOMPARE(m.text.contains(QLatin1String("The file does not hold")), !result.missing.isEmpty());
        }
        // One beep for a list with a syntax error in it.
        QCOMPARE(ui.beeps, messages.filter(QStringLiteral("Error in line")).isEmpty() ? 0 : 1);
    }

    void loadSelectsModelAndReadsProject()
    {
        ParameterDatabase db;
        buildStart(db);
        ScriptedAppUi ui;
        ProjectInfo project;
        QVERIFY(loadSettingsFile(fixture(QStringLiteral("partial.KDS")), db, project, ui));
        // partial.KDS selects code 0x60006, and firmware 0.
        QCOMPARE(db.selectedKvaCode(), 0x60006u);
        QCOMPARE(db.selectedFirmware(), quint16(0));
        // Entries the file does not name take the new model's defaults.
        ParameterDatabase fresh;
        build(fresh);
        fresh.setSelectedKvaCode(0x60006);
        QVERIFY(activateParameterTable(fresh, ui));
        for (int n = 1; n <= db.count(); ++n)
            if (db.entry(n).code != QLatin1String("ACC"))
                QCOMPARE(db.values().value(n, ControlMode::VF), fresh.values().value(n, ControlMode::VF));
        // Leading blanks of the project name are kept as they appear in the file.
        QCOMPARE(project.projectName, QStringLiteral("  Pump station 4"));
        QCOMPARE(project.userName, QString::fromUtf8("J. Müller"));
        // Info lines keep their empty line and their indentation.
        QCOMPARE(project.lines, QStringList({"first line", "", "  third line, indented"}));
    }

    void projectSectionsAreRead()
    {
        ParameterDatabase db;
        build(db);
        ScriptedAppUi ui;
        ProjectInfo project;
        SettingsFileHeader header;
        // Called with false and asked for the header.
        QVERIFY(readSettingsFile(fixture(QStringLiteral("project_info.KDS")), false, db, project, ui, &header));
        // The fixture must produce no messages at all.
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(header.kvaCode, 0x30004u);
        QVERIFY(header.firmwarePresent && header.driveTypePresent);
        // When the name appears twice the last one wins, capped at 60 characters. The second name
        // is 41 characters long, and 19 x's bring it to 60.
        QCOMPARE(project.projectName,
                 QStringLiteral("   Second project name, the last one wins") + QString(19, QLatin1Char('x')));
        QCOMPARE(project.projectName.size(), 60);
        QCOMPARE(project.userName, QStringLiteral("  Operator  "));
        QCOMPARE(project.lines.size(), 20);
        QCOMPARE(project.lines.first(), QStringLiteral("line 01 "));
        QCOMPARE(project.lines.last(), QStringLiteral("line 20 "));
        QCOMPARE(project.lines[2], (QStringLiteral("line 03 ") + QString(90, QLatin1Char('.'))).left(80));
    }

    void writtenLayout()
    {
        ParameterDatabase db;
        build(db);
        ScriptedAppUi ui;
        QVERIFY(activateParameterTable(db, ui));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("layout.KDS"));
        ProjectInfo project;
        ProjectInfo typed;
        typed.setProjectName(QString::fromUtf8("Förderband"));
        typed.setUserName(QStringLiteral("Service"));
        typed.setLines({QStringLiteral("one"), QString(), QStringLiteral("three")});
        // The user answers Yes to the project question and the window returns typed, so project
        // must come back equal to typed.
        ui.answers = {Ui::Yes};
        ui.projectAnswer = typed;
        // The bool from offerProjectInformation tells writeSettingsFile whether to write the
        // project sections; the charactersBeyondLatin1 test passes false to get a file without
        // them.
        QVERIFY(writeSettingsFile(path, db, project, CommandSteps::offerProjectInformation(ui, ui, project), ui));
        QCOMPARE(messagesOf(ui),
                 QStringList({"C:Would you like to change or view the project information before saving this file?"}));
        QCOMPARE(ui.projectWindows, QList<bool>({false}));
        QCOMPARE(project, typed);

        const QByteArray bytes = readAll(path);
        QVERIFY(bytes.endsWith("\r\n"));
        // Every LF in the file is part of a CR LF.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        // The ö is written as the single byte 0xF6.
        QVERIFY(bytes.contains("F\xF6rderband\r\n")); // Latin-1
        const QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        const QStringList head = {"[FILE INFO]",
                                  "",
                                  "FILE TYPE  : KD SERIES ORVEX FILE 0.02.00",
                                  "DATE       : " +
                                      QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat),
                                  "",
                                  "[DRIVE TYPE]",
                                  "",
                                  "M200P37",
                                  "",
                                  "[FLASH NO.]",
                                  "",
                                  "0",
                                  "",
                                  "[PARAMETERS KD]",
                                  ""};
        QCOMPARE(lines.mid(0, head.size()), head);
        int saved = 0;
        for (const ParameterDefinition &e : db.table())
            saved += isSaved(db, e) ? 1 : 0;
        // The parameter lines follow the header directly, one line per saved entry, in table
        // order.
        QVERIFY(saved > 250);
        const QStringList params = lines.mid(head.size(), saved);
        QCOMPARE(params[0], QStringLiteral("ACC=3.0;                  sec    Acceleration ramp time"));
        // The unit column starts at index 26, whatever the value's width.
        QCOMPARE(params[0].indexOf(QLatin1String("sec")), 26);
        QCOMPARE(params[1],
                 QStringLiteral("BFR=1;                           Std. motor frequency           - 001:60Hz NEMA"));
        QCOMPARE(params[10], QStringLiteral("NSP=1700;                 RPM    Rated motor speed"));
        for (const QString &p : params)
            QVERIFY2(p.indexOf(QLatin1Char(';')) < 30 && !p.startsWith(QLatin1Char('[')), qPrintable(p));
        // The last element is "" because the file ends with CR LF, which split turns into an empty
        // string at the end.
        QCOMPARE(lines.mid(head.size() + saved),
                 QStringList({"", "[PROJECT NAME]", QString::fromUtf8("Förderband"), "[USER NAME]", "Service", "",
                              "[INFO]", "one", "", "three", ""}));
    }

    // The project information the program holds goes into the file: "No"
    // keeps it unchanged, a cancelled window too; only an accepted window
    // changes it.
    void projectSectionsKeptUnlessChanged_data()
    {
        QTest::addColumn<Ui::Button>("answer");
        QTest::addColumn<bool>("accept");
        // windows is the number of project windows opened; answering No opens none.
        QTest::addColumn<int>("windows");
        QTest::addColumn<bool>("changed");
        QTest::newRow("No") << Ui::No << false << 0 << false;
        QTest::newRow("Yes, then cancel") << Ui::Yes << false << 1 << false;
        QTest::newRow("Yes, then accept changes") << Ui::Yes << true << 1 << true;
    }

    void projectSectionsKeptUnlessChanged()
    {
        QFETCH(Ui::Button, answer);
        QFETCH(bool, accept);
        QFETCH(int, windows);
        QFETCH(bool, changed);
        ParameterDatabase db;
        build(db);
        ScriptedAppUi ui;
        QVERIFY(activateParameterTable(db, ui));
        // Project information loaded from a file is there before the save.
        ProjectInfo project;
        // Project information loaded from partial.KDS is what a No or a cancelled window must
        // keep.
        QVERIFY(loadSettingsFile(fixture(QStringLiteral("partial.KDS")), db, project, ui));
        QVERIFY(!project.isEmpty());
        const ProjectInfo loaded = project;
        ProjectInfo typed;
        typed.setProjectName(QStringLiteral("Pump station 5"));
        typed.setUserName(QStringLiteral("K. Berg"));
        typed.setLines({QStringLiteral("valve replaced")});
        ui.answers = {answer};
        // Only the accepting row sets a projectAnswer; the others expect the window not to change
        // project.
        if (accept)
            ui.projectAnswer = typed;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.KDS"));
        QVERIFY(writeSettingsFile(path, db, project, CommandSteps::offerProjectInformation(ui, ui, project), ui));
        QCOMPARE(ui.projectWindows.size(), windows);
        const ProjectInfo expected = changed ? typed : loaded;
        QCOMPARE(project, expected);
        const QByteArray bytes = readAll(path);
        // The file must end with exactly these sections, with a blank line between the user name
        // and [INFO].
        QVERIFY(bytes.endsWith("\r\n[PROJECT NAME]\r\n" + expected.projectName.toLatin1() + "\r\n[USER NAME]\r\n" +
                               expected.userName.toLatin1() + "\r\n\r\n[INFO]\r\n" +
                               expected.lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n"));
        ProjectInfo reread;
        // Reading the saved file back must reproduce the same project information.
        QVERIFY(readSettingsFile(path, false, db, reread, ui));
        QCOMPARE(reread, expected);
    }

    // A project file cut short: one list names the line that could not be
    // used and the parameters the file does not hold, which take their
    // defaults, never the values of the project loaded before.
    void cutFileSaysWhatIsMissing()
    {
        ParameterDatabase db;
        build(db);
        ScriptedAppUi ui;
        QVERIFY(activateParameterTable(db, ui));
        QTemporaryDir dir;
        const QString full = dir.filePath(QStringLiteral("full.KDS"));
        ProjectInfo project;
        // A full file without project sections, written from the activated defaults.
        QVERIFY(writeSettingsFile(full, db, project, false, ui));
        QByteArray bytes = readAll(full);
        // Cut in a parameter line past the first 600 bytes, before its value ends.
        const qsizetype cutAt = bytes.indexOf('=', 600) + 2;
        QVERIFY(cutAt > 600);
        const QString cut = dir.filePath(QStringLiteral("cut.KDS"));
        QVERIFY(writeBytes(cut, bytes.left(cutAt)));
        // The lines the cut file still holds, the last one cut in two.
        const QStringList lines = QString::fromLatin1(bytes.left(cutAt)).split(QStringLiteral("\r\n"));
        // Because the cut file has no CR LF at its end, the last element of the split is the
        // partial line. Counting lines from 1, the number of elements is that line's number.
        const int lastLine = int(lines.size());
        QVERIFY(!lines.last().contains(QLatin1Char(';')));

        // The project loaded before holds other values everywhere it can.
        for (const ParameterDefinition &e : db.table())
            if (!e.isList() && e.max > e.min) {
                db.values().setValue(db.numberOf(e), db.activeMode(), e.max);
                db.values().setIncoming(db.numberOf(e), e.max);
            }
        ui.messages.clear();
        SettingsLoadResult result;
        QVERIFY(loadSettingsFile(cut, db, project, ui, &result));
        // Both the bad line and the missing parameters go into one message.
        QCOMPARE(ui.messages.size(), 1);
        const ScriptedUi::Message &m = ui.messages.first();
        QCOMPARE(m.id, MessageId::SettingsFileProblems);
        QCOMPARE(m.kind, Ui::Warning);
        QCOMPARE(m.buttons, int(Ui::Ok | Ui::Cancel));
        int saved = 0;
        for (const ParameterDefinition &e : db.table())
            saved += isSaved(db, e) ? 1 : 0;
        QVERIFY(result.missing.size() > 200);
        const QStringList parts = m.text.split(QStringLiteral("\r\r"));
        // Five parts: the head, the bad line, the missing head, the names, and what OK and Cancel
        // do.
        QCOMPARE(parts.size(), 5);
        QCOMPARE(parts[0], QStringLiteral("One line of cut.KDS could not be used:"));
        // The bad line is quoted trimmed.
        QCOMPARE(parts[1], QStringLiteral("Error in line : %1!  %2").arg(lastLine).arg(lines.last().trimmed()));
        QCOMPARE(parts[2], QStringLiteral("The file does not hold %1 of the program's %2 parameters; they were set to "
                                          "their defaults:")
                               .arg(result.missing.size())
                               .arg(saved));
        // The first parameters missing by name, with the value each now has; the rest counted.
        const QStringList listed = parts[3].split(QLatin1Char('\r'));
        // At most 40 names are listed, then a count line. With 230 missing entries the last line
        // would read "... and 190 more".
        QCOMPARE(listed.size(), 41);
        QCOMPARE(listed.last(), QStringLiteral("... and %1 more").arg(result.missing.size() - 40));
        const ParameterDefinition &first = db.entry(result.missing.first());
        // Each name line reads "id code  name = value", with two blanks before the name.
        QVERIFY2(listed.first().startsWith(entryId(first) + QLatin1Char(' ') + first.code + QStringLiteral("  ") +
                                           first.name.trimmed() + QStringLiteral(" = ")),
                 qPrintable(listed.first()));
        QCOMPARE(parts[4], QStringLiteral("OK loads the rest of the file. Cancel loads nothing: the program keeps "
                                          "the parameters it had."));
        // No missing entry may keep the maximum set above; each holds its active default.
        for (int n : result.missing)
            QCOMPARE(db.values().value(n, db.activeMode()), db.values().activeDefault(n));
        QCOMPARE(ui.beeps, 1);
    }

    // Characters a project file cannot hold: the save says so first; Cancel
    // writes nothing, OK writes them as "?".
    void charactersBeyondLatin1AreWarnedAbout()
    {
        ParameterDatabase db;
        build(db);
        ScriptedAppUi ui;
        QVERIFY(activateParameterTable(db, ui));
        ProjectInfo project;
        project.setProjectName(QString::fromUtf8("Pump \u20ac5 \u03a9"));
        project.setLines({QString::fromUtf8("caf\u00e9 \u2013 line")});
        // Only the characters outside Latin-1 are returned, in the order found. é is in Latin-1,
        // so it is absent.
        QCOMPARE(charactersNotInFile(project), QString::fromUtf8("\u20ac\u03a9\u2013"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("w.KDS"));
        ui.answers = {Ui::Cancel};
        // Cancel makes the save return false without creating the file.
        QVERIFY(!writeSettingsFile(path, db, project, true, ui));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.first().id, MessageId::ProjectCharactersLost);
        QCOMPARE(ui.messages.first().text,
                 QString::fromUtf8("The project information holds characters that a project file cannot hold: "
                                   "\u20ac \u03a9 \u2013\rThey would be saved as \"?\". Save anyway?\r\r"
                                   "Cancel saves nothing; change them in File > Project information."));
        ui.answers = {Ui::Ok};
        QVERIFY(writeSettingsFile(path, db, project, true, ui));
        // Each character the file cannot hold becomes '?', while é stays the single byte 0xE9.
        QVERIFY(readAll(path).contains("\r\nPump ?5 ?\r\n"));
        QVERIFY(readAll(path).contains("\r\ncaf\xe9 ? line\r\n"));
        // Without project sections there is nothing to warn about.
        ui.messages.clear();
        // Passing false leaves out the project sections, so no question is asked.
        QVERIFY(writeSettingsFile(path, db, project, false, ui));
        QVERIFY(ui.messages.isEmpty());
    }

    // Without project information there is nothing to write.
    void noProjectSectionsWithoutInformation()
    {
        ParameterDatabase db;
        build(db);
        ScriptedAppUi ui;
        QVERIFY(activateParameterTable(db, ui));
        ProjectInfo project;
        // With empty project information the No answer applies, and the file gets no project
        // sections.
        ui.answers = {Ui::No};
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.KDS"));
        QVERIFY(writeSettingsFile(path, db, project, CommandSteps::offerProjectInformation(ui, ui, project), ui));
        QVERIFY(!readAll(path).contains("[PROJECT NAME]"));
    }

    // Four decimals, negative values and reference entries come only from
    // flash files; shape two entries that way.
    void valuesKeepTheirDecimalsAndSign()
    {
        ParameterDatabase db;
        build(db);
        ScriptedAppUi ui;
        QVERIFY(activateParameterTable(db, ui));
        const int lfa = entryById(db, QStringLiteral("33-03"));
        const int rpg = entryById(db, QStringLiteral("M1-04"));
        QVERIFY(lfa && rpg);
        // Scale 10000 gives four decimals: 4.1234 is stored as 41234, and the maximum 6.5535 is
        // 65535 over the same scale.
        redefineEntry(db, lfa, [](ParameterDefinition &fine) {
            fine.scale = 10000;
            fine.min = 0;
            fine.max = 6.5535f;
        });
        db.values().setValue(lfa, ControlMode::VF, 4.1234f);
        // A reference entry with limits −10 to 10 and one decimal, so −0.5 is in range.
        redefineEntry(db, rpg, [](ParameterDefinition &signedEntry) {
            signedEntry.min = -10;
            signedEntry.max = 10;
            signedEntry.scale = 10;
            signedEntry.editType = EditType::Reference;
        });
        db.values().setValue(rpg, ControlMode::VF, -0.5f);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("d.KDS"));
        ProjectInfo project;
        ui.answers = {Ui::No};
        QVERIFY(writeSettingsFile(path, db, project, CommandSteps::offerProjectInformation(ui, ui, project), ui));
        const QByteArray bytes = readAll(path);
        // The leading CR LF in the pattern makes it match from the start of a line.
        QVERIFY(bytes.contains("\r\nLFA=4.1234;"));
        QVERIFY(bytes.contains("\r\nRPG=-0.5;"));

        // The incoming values are zeroed so that only the read can bring back 4.1234 and −0.5.
        db.values().setIncoming(lfa, 0);
        db.values().setIncoming(rpg, 0);
        ui.messages.clear();
        QVERIFY(readSettingsFile(path, true, db, project, ui));
        QCOMPARE(messagesOf(ui), QStringList());
        QCOMPARE(db.values().incoming(lfa), 4.1234f);
        QCOMPARE(db.values().incoming(rpg), -0.5f);
    }

    void listValueWithoutOptionIsRefused()
    {
        ParameterDatabase db;
        build(db);
        ScriptedAppUi ui;
        QVERIFY(activateParameterTable(db, ui));
        // INR (0..2) loses its option 1 on page 21 only.
        const int inr = entryById(db, QStringLiteral("21-02"));
        const int inr2 = entryById(db, QStringLiteral("81-02"));
        redefineEntry(db, inr, [](ParameterDefinition &e) {
            // count is decreased along with the list, so the two stay in step.
            e.options.items.removeAt(1);
            --e.options.count;
        });
        // 2 is still an option on page 21, so the entry's current value stays valid.
        db.values().setValue(inr, ControlMode::VF, 2);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("l.KDS"));
        QVERIFY(writeBytes(path, "[DRIVE TYPE]\r\nM200P37\r\n[FLASH NO.]\r\n0\r\n[PARAMETERS KD]\r\nINR=1;\r\n"));
        ProjectInfo project;
        // Incoming values start equal to the active ones, so the refused page can be seen to keep
        // its 2.
        db.stageAll();
        QVERIFY(readSettingsFile(path, true, db, project, ui));
        // A read of its own shows its one list at its end.
        QCOMPARE(messagesOf(ui),
                 QStringList({"W:One line of l.KDS could not be used:\r\rLine 6: Parameter: " + db.entry(inr).name +
                              " out of range!, parameter will be skipped!\r\r"
                              "OK keeps what could be read; Cancel stops."}));
        // The refused page keeps 2, while page 81, which shares the code INR and still has option
        // 1, takes 1.
        QCOMPARE(db.values().incoming(inr), 2.0f);
        QCOMPARE(db.values().incoming(inr2), 1.0f);
    }

    void stoppedSaveKeepsTheOldFile()
    {
        ParameterDatabase db;
        build(db);
        ScriptedAppUi ui;
        QVERIFY(activateParameterTable(db, ui));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.KDS"));
        const QByteArray old = "the project saved yesterday\r\n";
        QVERIFY(writeBytes(path, old));
        // Entry 2 (BFR, options 0 and 1) holds a value that no option has.
        db.values().setValue(2, ControlMode::VF, 7);
        ProjectInfo project;
        ui.answers = {Ui::No};
        QVERIFY(!writeSettingsFile(path, db, project, CommandSteps::offerProjectInformation(ui, ui, project), ui));
        // The first message is the project question; the abort warning follows it.
        QCOMPARE(messagesOf(ui).mid(1), QStringList({"W:PARAMETER SETTING NOT FOUND LIST NO 2 OPERTATION ABORTED!"}));
        QCOMPARE(ui.beeps, 1);
        // The old file keeps its exact bytes.
        QCOMPARE(readAll(path), old);
        // No file appears where there was none, and nothing is left behind.
        const QString fresh = dir.filePath(QStringLiteral("new.KDS"));
        ui.answers = {Ui::No};
        QVERIFY(!writeSettingsFile(fresh, db, project, CommandSteps::offerProjectInformation(ui, ui, project), ui));
        QVERIFY(!QFile::exists(fresh));
        // Only the old file is left in the folder: no new file and no partial file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"old.KDS"}));
    }

    void disabledOptionIsWrittenWithWarning()
    {
        ParameterDatabase db;
        build(db);
        ScriptedAppUi ui;
        QVERIFY(activateParameterTable(db, ui));
        redefineEntry(db, 2, [](ParameterDefinition &bfr) {
            // Disabling in VF the option that matches the current value makes the save warn, but
            // still write it.
            bfr.options.items[1].enabledInMode[modeIndex(ControlMode::VF)] = 0; // 001:60Hz NEMA, the current value
        });
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("d.KDS"));
        ProjectInfo project;
        ui.answers = {Ui::No};
        QVERIFY(writeSettingsFile(path, db, project, CommandSteps::offerProjectInformation(ui, ui, project), ui));
        QCOMPARE(messagesOf(ui).mid(1), QStringList({"W:PARAMETER SETTING DISABLED : BFR NO 2"}));
        QCOMPARE(ui.beeps, 1);
        // The value is written even though its option is disabled.
        QVERIFY(readAll(path).contains("\r\nBFR=1;"));
    }

    void writeErrorKeepsTheOldFile()
    {
        ParameterDatabase db;
        build(db);
        ScriptedAppUi ui;
        QVERIFY(activateParameterTable(db, ui));
        QTemporaryDir dir;
        ProjectInfo project;

        // A file that cannot even be created.
        const QString nowhere = dir.filePath(QStringLiteral("missing folder/x.KDS"));
        ui.answers = {Ui::No};
        QVERIFY(!writeSettingsFile(nowhere, db, project, CommandSteps::offerProjectInformation(ui, ui, project), ui));
        QStringList m = messagesOf(ui);
        // Three messages are expected: the project question, "FILE ERROR!", and the detail naming
        // the path.
        QCOMPARE(m.size(), 3);
        QCOMPARE(m[1], QStringLiteral("W:FILE ERROR!"));
        QVERIFY2(m[2].startsWith(QStringLiteral("W:The settings could not be saved to ") + nowhere), qPrintable(m[2]));
        QVERIFY(m[2].endsWith(QStringLiteral("Nothing was written; a file already there is unchanged.")));
    }

#ifdef Q_OS_LINUX
    void saveCutShortKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("diskFull"); // else the program is killed
        QTest::newRow("disk full") << true;
        QTest::newRow("program killed") << false;
    }

    // A save cut short from outside, in a child process: by a file-size limit
    // (the disk is full) or by SIGKILL at a warning the save shows near its
    // end. The file that was there stays as it was, byte for byte, and no
    // half-written file is left beside it.
    void saveCutShortKeepsTheOldFile()
    {
        QFETCH(bool, diskFull);
        ParameterDatabase db;
        build(db);
        ScriptedUi ready;
        QVERIFY(activateParameterTable(db, ready));
        // The last saved list entry's option is disabled: its warning comes
        // after more than a write buffer of lines.
        int last = 0;
        for (int n = 1; n <= db.count(); ++n)
            if (db.entry(n).isList() && isSaved(db, db.entry(n)))
                last = n;
        QVERIFY(last > db.count() / 2);
        const qint64 current = roundToInt(db.values().value(last, db.activeMode()));
        // Disables the option equal to the current value in the active mode, so the save reaches a
        // "PARAMETER SETTING DISABLED" warning there.
        redefineEntry(db, last, [&](ParameterDefinition &e) {
            for (OptionItem &item : e.options.items)
                if (item.value() == current)
                    item.enabledInMode[modeIndex(db.activeMode())] = 0;
        });

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.KDS"));
        QByteArray old;
        // Forty distinct lines, so any partial overwrite would show in the byte comparison.
        for (int i = 0; i < 40; ++i)
            old += "the project saved yesterday, line " + QByteArray::number(i) + "\r\n";
        QVERIFY(writeBytes(path, old));

        const pid_t child = fork();
        QVERIFY(child >= 0);
        // The child runs the save and reports through its exit status alone.
        if (child == 0) {
            KillingUi ui;
            if (!diskFull)
                ui.killAt = QStringLiteral("PARAMETER SETTING DISABLED");
            if (diskFull) {
                // With SIGXFSZ ignored, a write past the limit fails with an error instead of
                // ending the process.
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                // The soft limit of 4096 bytes is reached before the save can finish. Exit code 3
                // marks a limit that could not be set, which the parent's check for 1 rejects.
                limit.rlim_cur = 4096;
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                    _exit(3);
            }
            ProjectInfo project;
            // false: no project sections, so no question is asked.
            const bool written = writeSettingsFile(path, db, project, false, ui);
            const QStringList m = messagesOf(ui);
            // 1: refused, and the user was told; 2: anything else.
            _exit(!written && m.size() == 3 && m[1] == QLatin1String("W:FILE ERROR!") ? 1 : 2);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        if (diskFull) {
            QVERIFY2(WIFEXITED(status), qPrintable(QString::number(status)));
            QCOMPARE(WEXITSTATUS(status), 1);
        } else {
            QVERIFY(WIFSIGNALED(status));
            QCOMPARE(WTERMSIG(status), SIGKILL);
        }
        QCOMPARE(readAll(path), old);
        // Hidden files are listed too, so a dot-named leftover from the save would also fail the
        // test.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"old.KDS"}));
    }
#endif

    void roundTripEveryModel_data()
    {
        QTest::addColumn<int>("model");
        // The built program must hold 43 models; each row is named after its catalogue code.
        QCOMPARE(m_built.models().size(), 43);
        for (int i = 0; i < m_built.models().size(); ++i)
            QTest::newRow(qPrintable(catalogueCode(m_built.models()[i].kvaCode))) << i;
    }

    // Every saved entry is set away from its default (one value per code, in
    // the limits of all entries that share it), saved, and loaded into a fresh
    // program; firmware and control mode vary with the model.
    void roundTripEveryModel()
    {
        QFETCH(int, model);
        ParameterDatabase db = m_built;
        ScriptedAppUi ui;
        db.setSelectedKvaCode(db.models()[model].kvaCode);
        // The control mode cycles with the model index.
        db.setActiveMode(controlModeAt(model % ControlModeCount));
        // Firmware index = model % (lastBuiltinFirmware + 1). With firmwares 0 to 2 built in,
        // model 7 uses index 1.
        const int firmwares = db.lastBuiltinFirmware() + 1;
        QVERIFY(db.selectFirmware(db.firmwares()[model % firmwares].number));
        QVERIFY(activateParameterTable(db, ui));
        const ControlMode mode = db.activeMode();

        // Entries that share a code are saved as one line, so each group gets one common value.
        QHash<QString, QVector<int>> byCode;
        for (int n = 1; n <= db.count(); ++n)
            if (!db.entry(n).code.isEmpty())
                byCode[db.entry(n).code].append(n);
        // Seeded by model + 1, so each row's values are the same on every run.
        QRandomGenerator random(static_cast<quint32>(model) + 1);
        int changed = 0;
        for (auto it = byCode.cbegin(); it != byCode.cend(); ++it) {
            const QVector<int> &group = it.value();
            const ParameterDefinition &first = db.entry(group.first());
            double value = db.values().value(db.numberOf(first), mode);
            if (first.isList()) {
                QVector<int> common;
                for (const OptionItem &item : first.options.items)
                    common << item.value();
                // Keeps only option values that every entry of the group has and has enabled in
                // this mode. Walking backwards lets remove(k) leave the unvisited items in place.
                for (int n : group)
                    for (int k = common.size() - 1; k >= 0; --k)
                        if (!db.entry(n).options.find(common[k]) ||
                            !db.entry(n).options.find(common[k])->enabledInMode[modeIndex(mode)])
                            common.remove(k);
                if (!common.isEmpty())
                    value = common[random.bounded(static_cast<int>(common.size()))];
            } else {
                // The group's limits are intersected in register units. For example, 0..10 and
                // 0..5 at scale 10 give lo 0 and hi 50.
                qint64 lo = LLONG_MIN, hi = LLONG_MAX;
                bool sameScale = true;
                for (int n : group) {
                    const ParameterDefinition &e = db.entry(n);
                    sameScale = sameScale && e.scale == first.scale;
                    lo = std::max(lo, roundToInt(static_cast<long double>(e.min) * e.scale));
                    hi = std::min(hi, roundToInt(static_cast<long double>(e.max) * e.scale));
                }
                // bounded(hi − lo + 1), cut to an integer, picks one of lo to hi, which is then
                // divided back by the scale. A group with mixed scales or an empty range keeps its
                // current value.
                if (sameScale && lo < hi)
                    value = static_cast<double>(lo +
                                                static_cast<qint64>(random.bounded(static_cast<double>(hi - lo + 1)))) /
                            first.scale;
            }
            for (int n : group) {
                if (db.values().value(n, mode) != static_cast<float>(value))
                    ++changed;
                db.values().setValue(n, mode, static_cast<float>(value));
            }
        }
        QVERIFY(changed > 100);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("roundtrip.KDS"));
        ProjectInfo project;
        ui.answers = {Ui::No};
        QVERIFY(writeSettingsFile(path, db, project, CommandSteps::offerProjectInformation(ui, ui, project), ui));
        // Only the project question is expected; any warning during the save fails the row.
        QCOMPARE(ui.messages.size(), 1);

        ParameterDatabase fresh = m_built;
        // The fresh copy uses the same active mode, so both register lists read the same mode's
        // values.
        fresh.setActiveMode(mode);
        ScriptedUi ui2;
        ProjectInfo project2;
        QVERIFY(loadSettingsFile(path, fresh, project2, ui2));
        QCOMPARE(messagesOf(ui2), QStringList());
        QCOMPARE(fresh.selectedKvaCode(), db.selectedKvaCode());
        QCOMPARE(fresh.selectedFirmware(), db.selectedFirmware());
        QCOMPARE(fresh.softwareIndex(), db.softwareIndex());
        // Only saved entries are compared, as integers, so float noise from parsing does not
        // count.
        const QVector<qint64> expected = registers(db), got = registers(fresh);
        int compared = 0;
        for (int i = 0; i < db.count(); ++i) {
            if (!isSaved(db, db.table()[i]))
                continue;
            ++compared;
            QVERIFY2(got[i] == expected[i], qPrintable(QStringLiteral("%1 %2: %3, saved %4")
                                                           .arg(entryId(db.table()[i]), db.table()[i].code)
                                                           .arg(got[i])
                                                           .arg(expected[i])));
        }
        QVERIFY(compared > 200);
    }

    void hostileFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("dec"); // DEC on page 11 after a load

        // A minimal header that selects a model and opens the parameter section; the parameter
        // lines follow it as the file's sixth line.
        const QByteArray head = "[DRIVE TYPE]\r\nM200P37\r\n[FLASH NO.]\r\n0\r\n[PARAMETERS KD]\r\n";
        const QByteArray tenMegabytes(qsizetype(10) * 1024 * 1024, '1');
        // 256 KiB of seeded random bytes, with every '[' replaced, so the junk contains no section
        // header.
        QByteArray junk(qsizetype(256) * 1024, '\0');
        QRandomGenerator random(7);
        for (char &c : junk)
            c = static_cast<char>(random.bounded(256));
        junk.replace('[', '(');
        // Of the lists only their heads: see headsOf.
        auto lines = [](const QString &problem) {
            return QStringLiteral("W:One line of h.KDS could not be used:\r\r") + problem;
        };
        const QString missing = QStringLiteral(
            "W:h.KDS: The file does not hold %1 of the program's %2 parameters; they were set to their defaults:");
        const QString range =
            QStringLiteral("Line 6: Parameter: Deceleration ramp time out of range!, parameter will be skipped!");

        QTest::newRow("empty") << QByteArray() << false << QStringList{"E:DRIVE TYPE INFORMATION MISSING!"}
                               << QString();
        QTest::newRow("binary junk") << junk << false << QStringList{"E:DRIVE TYPE INFORMATION MISSING!"} << QString();
        // The bad line is quoted as its first 60 characters plus "...", so "ACC=" leaves room for
        // 56 ones. DEC on the next line is still read as 4.0.
        QTest::newRow("10 MB parameter line")
            << head + "ACC=" + tenMegabytes + ";\r\nDEC=4.0;\r\n"
            << true << QStringList{lines("Error in line : 6!  ACC=" + QString(56, QLatin1Char('1')) + "...")} << "4.0";
        // A line with no end is quoted the same way; there is no DEC line, so DEC keeps 3.0.
        QTest::newRow("10 MB without a line end")
            << head + tenMegabytes << true
            << QStringList{lines("Error in line : 6!  " + QString(60, QLatin1Char('1')) + "...")} << "3.0";
        // The huge info line is cut to 80 characters (checked in hostileFiles), and the line after
        // it is still read.
        QTest::newRow("10 MB info line") << head + "DEC=4.0;\r\n[INFO]\r\n" + tenMegabytes + "\r\nsecond\r\n"
                                         << true << QStringList{missing} << "4.0";
        // The length 27 has to be given because of the embedded NULs. "DEC\0" is reported as an
        // unknown code with the NUL in it.
        QTest::newRow("NUL bytes in lines") << head + QByteArray("DEC\0=4.0;\r\n\0\0\0\0\r\nDEC=4.0;\r\n", 27) << true
                                            << QStringList{lines(QStringLiteral("Line 6: Parameter: DEC") + QChar(0) +
                                                                 QStringLiteral("  does not match!"))}
                                            << "4.0";
        // DEC stands on three pages: one line in the list all the same.
        QTest::newRow("huge value") << head + "DEC=99999999999999999999999;\r\n"
                                    << true << QStringList{lines(range)} << "3.0";
    }

    void hostileFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, loaded);
        QFETCH(QStringList, messages);
        QFETCH(QString, dec);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("h.KDS"));
        QVERIFY(writeBytes(path, content));
        ParameterDatabase db;
        buildStart(db);
        ScriptedAppUi ui;
        ProjectInfo project;
        SettingsLoadResult result;
        QCOMPARE(loadSettingsFile(path, db, project, ui, &result), loaded);
        int saved = 0;
        for (const ParameterDefinition &e : db.table())
            saved += isSaved(db, e) ? 1 : 0;
        for (QString &m : messages)
            if (m.contains(QLatin1String("%1")))
                m = m.arg(result.missing.size()).arg(saved);
        QCOMPARE(headsOf(ui), messages);
        // Whatever the content, no incoming value may differ from the active value after the load.
        for (const ParameterDefinition &e : db.table())
            QCOMPARE(db.values().incoming(db.numberOf(e)), db.values().value(db.numberOf(e), db.activeMode()));
        if (loaded)
            QCOMPARE(valueOf(db, QStringLiteral("11-02")), dec);
        if (QTest::currentDataTag() == QLatin1String("10 MB info line"))
            QCOMPARE(project.lines, QStringList({QString(80, QLatin1Char('1')), QStringLiteral("second")}));
    }

    void flashActivationFailureLeavesBuiltinTable()
    {
        ParameterDatabase db;
        buildStart(db);
        QTemporaryDir dir;
        // The temporary folder has no flash file, so activating firmware 4865 must fail.
        db.setFlashDirectory(dir.path()); // no 4865.KDF there
        QVERIFY(db.addFirmware(db.firmwares().size() + 1, 4865, QStringLiteral("04865 Firmware")));
        const QString path = dir.filePath(QStringLiteral("f.KDS"));
        QVERIFY(writeBytes(path, "[DRIVE TYPE]\r\nN400P75\r\n[FLASH NO.]\r\n4865\r\n[PARAMETERS KD]\r\nACC=9.0;\r\n"));
        ScriptedAppUi ui;
        ProjectInfo project;
        SettingsLoadResult result;
        QVERIFY(!loadSettingsFile(path, db, project, ui, &result));
        // The load stops at activation, and the built-in table stays active.
        QCOMPARE(result.stage, SettingsLoadStage::ActivationFailed);
        QCOMPARE(messagesOf(ui).last(), QStringLiteral("W:NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!"));
        QCOMPARE(db.selectedKvaCode(), 0x60006u);
        ParameterDatabase builtin;
        build(builtin);
        builtin.setSelectedKvaCode(0x60006);
        QVERIFY(activateParameterTable(builtin, ui));
        // The registers equal those of a built-in table activated at 0x60006, so nothing from the
        // flash entry leaked in.
        QCOMPARE(registers(db), registers(builtin));

        // With the flash file in place the same file loads through it.
        QVERIFY(QFile::copy(QStringLiteral(KD_TEST_DATA "/flash/good.KDF"), dir.filePath(QStringLiteral("4865.KDF"))));
        ui.messages.clear();
        QVERIFY2(loadSettingsFile(path, db, project, ui), qPrintable(messagesOf(ui).join(QLatin1Char('|'))));
        QCOMPARE(db.selectedFirmware(), quint16(4865));
        QCOMPARE(db.flash().name, QStringLiteral("Test firmware"));
        QCOMPARE(valueOf(db, QStringLiteral("11-00")), QStringLiteral("9.0"));
    }

    void kdctlShow_data()
    {
        QTest::addColumn<QStringList>("args");
        // 0 means loaded, 1 means refused or left unanswered, 2 means a usage error.
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stdoutHas");
        QTest::addColumn<QString>("stderr");
        // A file that holds one parameter says which took their defaults; of
        // that list only its first line is compared.
        const QString missing = QStringLiteral("warning: partial.KDS: The file does not hold ");
        QTest::newRow("loads") << QStringList{fixture(QStringLiteral("partial.KDS"))} << 0
                               << "  17 21-00   9001 ACC   Acceleration ramp time           sec.        12.5"
                               << missing;
        QTest::newRow("project shown") << QStringList{fixture(QStringLiteral("partial.KDS"))} << 0
                                       << "Project:    Pump station 4\nUser:     J. M\u00fcller\n"
                                       << missing;
        QTest::newRow("csv") << QStringList{fixture(QStringLiteral("partial.KDS")), "--csv"} << 0
                             << "1,11-00,9001,ACC,Acceleration ramp time,sec,12.5," << missing;
        QTest::newRow("unsupported model") << QStringList{fixture(QStringLiteral("drive_unsupported.KDS"))} << 1
                                           << QString() << "warning: DRIVE TYPE NOT SUPPORTED by PROGRAM!\n";
        QTest::newRow("syntax error stops")
            << QStringList{fixture(QStringLiteral("no_value.KDS"))} << 1 << QString()
            << "warning: One line of no_value.KDS could not be used:\n\nError in line : 16!  ACC=;\n\n";
        // With --yes the question is answered Yes, so the same file loads and exits with 0.
        QTest::newRow("syntax error, --yes")
            << QStringList{fixture(QStringLiteral("no_value.KDS")), "--yes"} << 0 << "Model:    KD201"
            << "warning: One line of no_value.KDS could not be used:\n\nError in line : 16!  ACC=;\n\n";
        QTest::newRow("missing file") << QStringList{fixture(QStringLiteral("none.KDS"))} << 1 << QString()
                                      << "warning: FILE ERROR!\n" + fixture(QStringLiteral("none.KDS")) + ": missing\n";
        QTest::newRow("no file named") << QStringList{} << 2 << QString() << QString();
    }

    void kdctlShow()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, stdoutHas);
        QFETCH(QString, stderr);
        QProcess p;
        // The tool's path comes from the KD_KDCTL environment variable; it is run with "show"
        // followed by the row's arguments.
        p.start(qEnvironmentVariable("KD_KDCTL"), QStringList{QStringLiteral("show")} + args);
        // Waits up to 60 seconds before counting the run as hung.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), exitCode);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (exitCode == 0)
            QVERIFY2(out.contains(stdoutHas), qPrintable(out.left(2000)));
        else
            QCOMPARE(out, QString());
        if (exitCode != 2) {
            // The lists of a file are compared by their heads; other messages whole.
            if (stderr.startsWith(QLatin1String("warning: partial.KDS")) ||
                stderr.startsWith(QLatin1String("warning: One line"))) {
                QVERIFY2(err.startsWith(stderr), qPrintable(err.left(2000)));
                // With exit 1 the output ends with the note that the question needs --yes.
                if (exitCode == 1)
                    QVERIFY(err.endsWith(QStringLiteral(
                        "kdctl: the question above needs an answer; run again with --yes to answer Yes\n")));
            } else {
                QCOMPARE(err, stderr);
            }
        } else
            QVERIFY(err.startsWith(QStringLiteral("usage: kdctl show")));
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
