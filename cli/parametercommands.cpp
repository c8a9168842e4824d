// The parameter commands of kdctl: search, set, diff and report, on the
// parameter windows' own logic (the overview's rows and matching, the
// editors' rounding, the parameter report).
#include "cliui.h"
#include "commands.h"

#include "edit/parametereditor.h"
#include "edit/parameteroverview.h"
#include "edit/parameterreport.h"
#include "edit/parametersearch.h"
#include "files/flashfile.h"
#include "files/projectinfo.h"
#include "files/settingsfile.h"
#include "files/tableactivation.h"
#include "params/parameterdatabase.h"
#include "report/reportexporter.h"
#include "report/reportformat.h"
#include "report/reportmodel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

const char *const kSearchHelp =
    "  Lists the parameters whose row in the parameter overview matches, as the program's\n"
    "  search does: every word must occur (letter case ignored) in the name, the value with\n"
    "  its unit, or the option text. A word may itself join terms with \"+\" (Motor+Current).\n"
    "  One line per parameter (tab-separated): id, code, name, value, unit.\n"
    "    --model CODE       a KvaCode (0x30004) or catalogue code (M200P37); default 0x30004\n"
    "    --advanced         advanced parameters on\n"
    "    --yes              answer Yes to the program's questions\n"
    "  Exit status 0 when something matched, 1 when nothing did.\n";

const char *const kSetHelp = "  Changes parameters of a project file offline. Each CODE=VALUE sets every entry with\n"
                             "  that code; a list value is its number or its option text (\"60Hz NEMA\" or\n"
                             "  \"001:60Hz NEMA\"). A value outside the limits, a text that is no number, an option\n"
                             "  that does not exist or an unknown code is refused with the limits or options named,\n"
                             "  and then nothing in the file changes. More decimals than the parameter holds are\n"
                             "  rounded as the editors round them; every value written is printed.\n"
                             "    --mode MODE        control mode whose values change: VF, PG, FL or FLPG; default VF\n"
                             "    --advanced         advanced parameters on\n"
                             "    --flash-dir DIR    look for flash files in DIR instead of the program directory\n"
                             "    --yes              answer Yes to the program's questions (a line of the file\n"
                             "                       with a syntax error: go on)\n"
                             "  Exit status 0 only when every value was taken and the file written.\n";

const char *const kDiffHelp =
    "  Compares two project files as the Differences overview compares a drive with the\n"
    "  program: A is loaded, B is read into the same table, and one line per parameter whose\n"
    "  values differ is printed (tab-separated): id, code, name, value in A, value in B,\n"
    "  unit (list values with their option texts).\n"
    "    --mode MODE        control mode of the values: VF, PG, FL or FLPG; default VF\n"
    "    --advanced         advanced parameters on\n"
    "    --flash-dir DIR    look for flash files in DIR instead of the program directory\n"
    "    --yes              answer Yes to the program's questions (a line of a file with a\n"
    "                       syntax error: go on)\n"
    "  Exit status 0 when the files agree, 1 when they differ, 2 on bad arguments or files.\n";

const char *const kReportHelp =
    "  Writes the parameter report of a project file, as the overview's export does:\n"
    "    --kind program|modified       all parameters, or those changed from their defaults\n"
    "    --format pdf|xls|rtf|html|jpg|gif|bmp|tiff\n"
    "    --out PATH                    the file; image formats write one file per page,\n"
    "                                  PATH with _p1, _p2, ... before the extension\n"
    "    --mode MODE, --advanced, --flash-dir DIR, --yes   as for kdctl show\n"
    "  Prints the files written. Exit status 0 only when the report was written.\n";

namespace {

// Messages on standard error; notices too.
class ParameterCliUi : public CliUi {
public:
    using CliUi::CliUi;
    // Notices go to standard error with a flush, leaving standard output to the command's results.
    void showNotice(const QString &text) override { err() << text << Qt::endl; }
};

// The options every parameter command takes, and the table they set up.
struct ParameterCommand {
    // Used in every message as "kdctl NAME: ..."; the caller sets it before parse().
    QString name;
    // Arguments not starting with "--", in the order given.
    QStringList positional;
    // Option values, empty when the option was not given; each command checks the ones it needs.
    QString mode, flashDir, model, kind, format, outPath;
    bool advanced = false;
    // The UI, the database and the project info of the loaded file, shared by load() and the
    // command.
    ParameterCliUi ui;
    ParameterDatabase db;
    ProjectInfo project;

    // -1 to go on, else the exit status.
    int parse(const QStringList &args, const QStringList &valueOptions)
    {
        // --advanced and --yes are accepted by every parameter command; any other "--" option must
        // be listed in valueOptions and takes the next argument. Then the database is built and
        // the mode and advanced setting applied. It returns -1 to go on, 2 for bad arguments or
        // mode, and 1 when the database does not build.
        for (int i = 0; i < args.size(); ++i) {
            const QString &a = args[i];
            if (a == QLatin1String("--advanced")) {
                advanced = true;
                continue;
            }
            if (a == QLatin1String("--yes")) {
                ui.setAssumeYes(true);
                continue;
            }
            if (!a.startsWith(QLatin1String("--"))) {
                positional << a;
                continue;
            }
            if (!valueOptions.contains(a)) {
                err() << "kdctl " << name << ": unknown option " << a << Qt::endl;
                return 2;
            }
            if (i + 1 >= args.size()) {
                err() << "kdctl " << name << ": " << a << " needs a value" << Qt::endl;
                return 2;
            }
            const QString &v = args[++i];
            if (a == QLatin1String("--mode"))
                mode = v;
            else if (a == QLatin1String("--flash-dir"))
                flashDir = v;
            else if (a == QLatin1String("--model"))
                model = v;
            else if (a == QLatin1String("--kind"))
                kind = v;
            else if (a == QLatin1String("--format"))
                format = v;
            else if (a == QLatin1String("--out"))
                outPath = v;
        }
        // The flash directory must be set before buildAll() so the build reads from it; without
        // --flash-dir it is the program's own directory.
        db.setFlashDirectory(flashDir.isEmpty() ? QCoreApplication::applicationDirPath() : flashDir);
        if (!db.buildAll()) {
            err() << "kdctl " << name << ": " << db.buildError() << Qt::endl;
            return 1;
        }
        // The mode is changed only when --mode was given; otherwise the database's active mode
        // stays.
        if (!mode.isEmpty()) {
            const std::optional<ControlMode> m = parseControlMode(mode);
            if (!m) {
                err() << "kdctl " << name << ": unknown control mode '" << mode << "' (VF, PG, FL or FLPG)" << Qt::endl;
                return 2;
            }
            db.setActiveMode(*m);
        }
        // Applied after the build, with or without --advanced, so the flag always reflects the
        // command line.
        db.setAdvancedParameters(advanced);
        return -1;
    }

    // The file loaded as the program's Open command loads it.
    bool load(const QString &fileName)
    {
        // A missing file gets its own short message here; otherwise the loader's result and its
        // messages decide.
        if (!QFileInfo::exists(fileName)) {
            err() << "kdctl " << name << ": " << fileName << ": no such file" << Qt::endl;
            return false;
        }
        return loadSettingsFile(fileName, db, project, ui);
    }
};

// The row's info text, when not empty, is shown instead of its setting.
QString valueWithInfo(const QString &value, const QString &info)
{
    return info.isEmpty() ? value : info;
}

// The option a typed list value names: its number, its whole text, or its text after "ddd:".
const OptionItem *optionFor(const ParameterDefinition &e, ControlMode mode, const QString &typed)
{
    // A text that converts wholly to an int is matched against the option's value, so "001"
    // matches value 1; anything else matches the whole option text or the text after its first
    // four characters, letter case ignored, so "60hz nema" matches "001:60Hz NEMA". Options
    // disabled in the mode are skipped, and the first match wins.
    bool isNumber = false;
    const int number = typed.toInt(&isNumber);
    for (const OptionItem &item : e.options.items) {
        if (item.enabledInMode[size_t(mode)] == 0)
            continue;
        if (isNumber ? item.value() == number
                     : (item.text.compare(typed, Qt::CaseInsensitive) == 0 ||
                        item.text.mid(4).compare(typed, Qt::CaseInsensitive) == 0))
            return &item;
    }
    return nullptr;
}

} // namespace

// Only --model takes a value. All words are joined with "+" into one search, so "Motor Current"
// searches as "Motor+Current" and the overview's own matching decides each row.
int runSearch(const QStringList &args)
{
    ParameterCommand c;
    c.name = QStringLiteral("search");
    if (const int rc = c.parse(args, {QStringLiteral("--model")}); rc >= 0)
        return rc;
    if (c.positional.isEmpty()) {
        err() << "usage: kdctl search WORDS... [--model CODE] [--advanced] [--yes]" << Qt::endl;
        return 2;
    }
    // The model must both parse and exist in the database, and it is selected before the table is
    // activated so the table is that model's.
    if (!c.model.isEmpty()) {
        quint32 code = 0;
        if (!parseModelArgument(c.model, &code) || !c.db.findModel(code)) {
            err() << "kdctl search: unknown drive model '" << c.model << "'" << Qt::endl;
            return 2;
        }
        c.db.setSelectedKvaCode(code);
    }
    // Activation reports its own failure through the UI, so only the status is returned here.
    if (!activateParameterTable(c.db, c.ui))
        return 1;
    ParameterOverview overview(c.db, c.ui);
    if (!overview.build({OverviewKind::Search, c.positional.join(QLatin1Char('+'))}))
        return 1;
    for (const OverviewGroup &g : overview.groups())
        for (const OverviewRow &r : g.rows) {
            const ParameterDefinition &e = c.db.entry(r.entry);
            // A unit of "-" is printed as an empty last column.
            out() << entryId(e) << "\t" << e.code << "\t" << e.name << "\t" << valueWithInfo(r.setting, r.info) << "\t"
                  << (r.unit == QLatin1String("-") ? QString() : r.unit) << "\n";
        }
    return 0;
}

// The first positional is the file and the rest are assignments. All assignments are checked
// first; only when none is refused are the values set and the file written once, so a refusal
// leaves the file untouched.
int runSet(const QStringList &args)
{
    ParameterCommand c;
    c.name = QStringLiteral("set");
    if (const int rc = c.parse(args, {QStringLiteral("--mode"), QStringLiteral("--flash-dir")}); rc >= 0)
        return rc;
    if (c.positional.size() < 2) {
        err() << "usage: kdctl set FILE.KDS CODE=VALUE... [--mode VF|PG|FL|FLPG] [--flash-dir DIR] [--yes]" << Qt::endl;
        return 2;
    }
    const QString fileName = c.positional.takeFirst();
    if (!c.load(fileName))
        return 1;
    // The mode after loading, set by --mode in parse() or left as it was; only this mode's values
    // are checked and changed.
    const ControlMode mode = c.db.activeMode();

    // Every assignment is checked before anything changes.
    struct Change {
        // The code as typed, echoed in the final output.
        QString code;
        // Sequence numbers of every available, writable entry with this code.
        QVector<int> entries;
        // The value as stored: an option's value or the rounded number.
        float value = 0;
        // The text printed after the file is written.
        QString shown;
    };
    QVector<Change> changes;
    bool refused = false;
    for (const QString &assignment : std::as_const(c.positional)) {
        // Split at the first "=": "P01=5" gives code "P01" and value "5"; "=5" (eq 0) and "abc"
        // (eq -1) are refused below.
        const qsizetype eq = assignment.indexOf(QLatin1Char('='));
        const QString code = assignment.left(eq).trimmed();
        const QString typed = eq < 0 ? QString() : assignment.mid(eq + 1).trimmed();
        // A refusal does not stop the loop, so every bad assignment is reported in one run.
        if (eq <= 0) {
            err() << "kdctl set: '" << assignment << "' is not CODE=VALUE" << Qt::endl;
            refused = true;
            continue;
        }
        Change change{code, {}, 0, {}};
        // Several entries can share a code; each matching one is changed, letter case of the code
        // ignored.
        for (const ParameterDefinition &e : c.db.table())
            if (e.code.compare(code, Qt::CaseInsensitive) == 0 && c.db.isAvailable(e) && e.readOnly == 0)
                change.entries << e.sequenceNo;
        if (change.entries.isEmpty()) {
            err() << "kdctl set: " << code << ": no such parameter in this table" << Qt::endl;
            refused = true;
            continue;
        }
        // The first entry decides whether the value is an option or a number, and which options
        // exist; all entries then get the same value.
        const ParameterDefinition &first = c.db.entry(change.entries.first());
        if (first.isList()) {
            const OptionItem *item = optionFor(first, mode, typed);
            if (!item) {
                QStringList options;
                // The options listed are those enabled in the current mode, the same set
                // optionFor() searches.
                for (const OptionItem &o : first.options.items)
                    if (o.enabledInMode[size_t(mode)] != 0)
                        options << o.text;
                err() << "kdctl set: " << code << ": '" << typed << "' is no option; the options are "
                      << options.join(QStringLiteral(", ")) << Qt::endl;
                refused = true;
                continue;
            }
            change.value = float(item->value());
            change.shown = item->text;
        } else {
            bool isNumber = false;
            // The whole text must convert to a number; "12a" or an empty value is refused.
            const double v = typed.toDouble(&isNumber);
            if (!isNumber) {
                err() << "kdctl set: " << code << ": '" << typed << "' is not a number" << Qt::endl;
                refused = true;
                continue;
            }
            bool inLimits = true;
            // The unrounded value is checked against every entry sharing the code; the first entry
            // out of limits names its limits in the parameter's own display format.
            for (int n : change.entries) {
                const ParameterDefinition &e = c.db.entry(n);
                if (v < e.min || v > e.max) {
                    err() << "kdctl set: " << code << ": " << typed << " is outside the limits "
                          << ParameterEditor::displayText(e.min, e.scale) << " to "
                          << ParameterEditor::displayText(e.max, e.scale) << (e.unit.isEmpty() ? "" : " ") << e.unit
                          << Qt::endl;
                    inLimits = false;
                    break;
                }
            }
            if (!inLimits) {
                refused = true;
                continue;
            }
            // Rounded to the decimals the parameter holds, as the editors write it back.
            change.shown = ParameterEditor::checkedText(first, typed);
            change.value = ParameterEditor::parseNumber(change.shown);
        }
        changes << change;
    }
    // Any refusal ends with status 1 before a single value is set.
    if (refused) {
        err() << "kdctl set: nothing was changed in " << fileName << Qt::endl;
        return 1;
    }
    // Values are set only for the current mode.
    for (const Change &change : std::as_const(changes))
        for (int n : change.entries)
            c.db.values().setValue(n, mode, change.value);
    // A failed write returns 1 without printing the assignments, since they were not saved.
    if (!writeSettingsFile(fileName, c.db, c.project, true, c.ui))
        return 1;
    // One "CODE=VALUE" line per assignment, with the rounded value or option text that was
    // written.
    for (const Change &change : std::as_const(changes))
        out() << change.code << "=" << change.shown << "\n";
    return 0;
}

// A is loaded into the table and B is read as the drive side, then the Differences overview lists
// the parameters that differ. Status 0 means the files agree, 1 that they differ, 2 bad arguments
// or a file that could not be read.
int runDiff(const QStringList &args)
{
    ParameterCommand c;
    c.name = QStringLiteral("diff");
    if (const int rc = c.parse(args, {QStringLiteral("--mode"), QStringLiteral("--flash-dir")}); rc >= 0)
        return rc;
    if (c.positional.size() != 2) {
        err() << "usage: kdctl diff A.KDS B.KDS [--mode VF|PG|FL|FLPG] [--flash-dir DIR] [--yes]" << Qt::endl;
        return 2;
    }
    // A file that cannot be loaded gives status 2 here, unlike set and report, so that 1 means
    // only "they differ".
    if (!c.load(c.positional[0]))
        return 2;
    // B's values into the drive side of the comparison, in A's table.
    ProjectInfo ignored;
    // B must exist; its project info is not wanted and is read into a throwaway object.
    if (!QFileInfo::exists(c.positional[1]) || !readSettingsFile(c.positional[1], true, c.db, ignored, c.ui)) {
        err() << "kdctl diff: " << c.positional[1] << " could not be read" << Qt::endl;
        return 2;
    }
    ParameterOverview overview(c.db, c.ui);
    // The notice of no differences is the answer "they agree".
    if (!overview.build({OverviewKind::Differences}))
        return overview.groups().isEmpty() && !c.db.table().isEmpty() ? 0 : 2;
    // Each row is one differing parameter: A's setting (or info), then B's drive-side setting (or
    // info2).
    for (const OverviewGroup &g : overview.groups())
        for (const OverviewRow &r : g.rows) {
            const ParameterDefinition &e = c.db.entry(r.entry);
            out() << entryId(e) << "\t" << e.code << "\t" << e.name << "\t" << valueWithInfo(r.setting, r.info) << "\t"
                  << valueWithInfo(r.driveSetting, r.info2) << "\t"
                  << (r.unit == QLatin1String("-") ? QString() : r.unit) << "\n";
        }
    // Reaching here means the overview built, which is taken to mean differences were found.
    return 1;
}

int runReport(const QStringList &args)
{
    ParameterCommand c;
    c.name = QStringLiteral("report");
    if (const int rc = c.parse(args, {QStringLiteral("--kind"), QStringLiteral("--format"), QStringLiteral("--out"),
                                      QStringLiteral("--mode"), QStringLiteral("--flash-dir")});
        rc >= 0)
        return rc;
    // An unknown or missing format name gives no value, which the usage check below rejects.
    const std::optional<ReportFormat> format = reportFormatForName(c.format);
    // The default never passes alone: the check below also requires --kind to be exactly "program"
    // or "modified".
    OverviewKind kind = OverviewKind::Program;
    if (c.kind == QLatin1String("modified"))
        kind = OverviewKind::Modified;
    // Every required argument is checked together before the file is loaded, with one usage line
    // for any of them.
    if (c.positional.size() != 1 || c.outPath.isEmpty() || !format ||
        (c.kind != QLatin1String("program") && c.kind != QLatin1String("modified"))) {
        err() << "usage: kdctl report FILE.KDS --kind program|modified --format pdf|xls|rtf|html|jpg|gif|bmp|tiff "
                 "--out PATH"
              << Qt::endl;
        return 2;
    }
    if (!c.load(c.positional.first()))
        return 1;
    ParameterOverview overview(c.db, c.ui);
    if (!overview.build({kind}))
        return 1;
    // The report is laid out from the overview's rows, with the file's project info.
    const ReportModel report = ParameterReport::create(overview, c.project);
    // Image formats write one file per page, so the result lists every file written, and each is
    // printed on its own line.
    const ReportExportResult written = ReportExporter(report).exportTo(*format, c.outPath);
    if (!written.ok) {
        err() << "kdctl report: " << c.outPath << ": " << written.error << Qt::endl;
        return 1;
    }
    for (const QString &file : written.files)
        out() << file << "\n";
    return 0;
}
