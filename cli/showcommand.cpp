/*
 * Runs the show command: it loads a settings file offline into a newly built parameter database
 * and prints the resulting table. The arguments pick the control mode, advanced parameters, the
 * flash directory, whether a syntax error may be passed over, and the output format, and exactly
 * one non-option argument names the file. Before the real load, the file is read once into a copy
 * of the database through a silent UI, only to learn its firmware number. A firmware that is not
 * built in can then be registered from its flash file first. Text output puts the file name and
 * any project lines above the table.
 */
#include "cliui.h"
#include "commands.h"

#include "files/flashfile.h"
#include "files/projectinfo.h"
#include "files/settingsfile.h"
#include "params/parameterdatabase.h"
#include "params/tableprinter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

const char *const kShowHelp =
    "  Loads a drive settings file (.KDS project or .KDB recovery backup) offline, as the\n"
    "  program's Open command does, and prints the resulting parameter table like\n"
    "  'kdctl table'. The loader's messages go to standard error; exit status 0 only when\n"
    "  the file loaded.\n"
    "    --mode MODE        control mode the values are loaded into: VF, PG, FL or FLPG;\n"
    "                       default VF (the file does not store one)\n"
    "    --advanced         advanced parameters on\n"
    "    --flash-dir DIR    look for flash files in DIR instead of the program directory\n"
    "    --yes              go on after a line with a syntax error (\"Error in line\"); without\n"
    "                       it such a line stops the load. Values out of range and unknown\n"
    "                       codes are reported and skipped either way.\n"
    "    --csv, --json      machine-readable output instead of the aligned text table\n";

namespace {

// Answers everything silently: used to look at a file's firmware number
// before the real load, which then shows every message.
class QuietUi : public CliUi {
public:
    using Ui::ask;
    // Prefers Ok, then Yes, and otherwise gives NoButton. So a question offering Ok|Cancel goes
    // on, and one offering only No or Cancel gets NoButton.
    Button ask(MessageId, Kind, const QString &, int buttons) override
    {
        return (buttons & Ok) ? Ok : (buttons & Yes) ? Yes : NoButton;
    }
};

} // namespace

int runShow(const QStringList &args)
{
    QString fileName, mode, flashDir;
    bool assumeYes = false, advanced = false;
    TablePrinter::Format format = TablePrinter::Text;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Takes the next argument as the option's value and advances i so the loop skips it. An
        // option given as the last argument is a usage error.
        auto value = [&](QString *target) {
            if (i + 1 >= args.size()) {
                err() << "kdctl show: " << a << " needs a value" << Qt::endl;
                return false;
            }
            *target = args[++i];
            return true;
        };
        if (a == QLatin1String("--mode")) {
            if (!value(&mode))
                return 2;
        } else if (a == QLatin1String("--flash-dir")) {
            if (!value(&flashDir))
                return 2;
        } else if (a == QLatin1String("--yes")) {
            assumeYes = true;
        } else if (a == QLatin1String("--advanced")) {
            advanced = true;
        } else if (a == QLatin1String("--csv")) {
            format = TablePrinter::Csv;
        } else if (a == QLatin1String("--json")) {
            format = TablePrinter::Json;
        } else if (a.startsWith(QLatin1String("--")) || !fileName.isEmpty()) {
            err() << "kdctl show: unexpected argument " << a << Qt::endl;
            return 2;
        } else {
            fileName = a;
        }
    }
    if (fileName.isEmpty()) {
        err()
            << "usage: kdctl show FILE.KDS [--mode VF|PG|FL|FLPG] [--advanced] [--flash-dir DIR] [--yes] [--csv|--json]"
            << Qt::endl;
        return 2;
    }

    ParameterDatabase db;
    // The flash directory is set before buildAll and defaults to the executable's directory.
    db.setFlashDirectory(flashDir.isEmpty() ? QCoreApplication::applicationDirPath() : flashDir);
    if (!db.buildAll()) {
        err() << "error: " << db.buildError() << Qt::endl;
        return 1;
    }
    // Mode and the advanced flag are applied before the probe copy is made, so the copy and the
    // real load start from the same settings.
    if (!mode.isEmpty()) {
        const std::optional<ControlMode> m = parseControlMode(mode);
        if (!m) {
            err() << "kdctl show: unknown control mode '" << mode << "' (VF, PG, FL or FLPG)" << Qt::endl;
            return 2;
        }
        db.setActiveMode(*m);
    }
    db.setAdvancedParameters(advanced);

    // The program lists a firmware beyond the built-in ones when its flash
    // file is there; do the same for the file's firmware.
    {
        ParameterDatabase probe(db); // only its header is read, into a copy
        ProjectInfo ignored;
        QuietUi quiet;
        SettingsFileHeader header;
        // The result is ignored: only the header fields tested next decide anything, and the real
        // load below reports the file's problems.
        readSettingsFile(fileName, false, probe, ignored, quiet, &header);
        // The number must be positive and fit a quint16 before the narrowing cast. For example
        // 70000 is skipped rather than wrapping to 4464.
        if (header.firmwarePresent && header.firmwareNumber > 0 && header.firmwareNumber <= 0xFFFF) {
            const quint16 number = static_cast<quint16>(header.firmwareNumber);
            // A firmware is added only when the database lacks it and its flash file exists. It
            // goes in at position size()+1 and is named with the number zero-padded to five
            // digits, so 1203 becomes '01203 Firmware'.
            if (db.firmwarePosition(number) < 0 &&
                QFileInfo::exists(FlashFileLoader::fileNameFor(db.flashDirectory(), number)))
                db.addFirmware(db.firmwares().size() + 1, number,
                               QStringLiteral("%1 Firmware").arg(number, 5, 10, QLatin1Char('0')));
        }
    }

    // assumeYes reaches only this UI, so --yes affects the real load and never the probe.
    CliUi ui(assumeYes);
    ProjectInfo project;
    // A failed load returns 1 with nothing written to standard output.
    if (!loadSettingsFile(fileName, db, project, ui))
        return 1;

    // The header lines are written only in text mode, so CSV and JSON output contain the table
    // alone.
    if (format == TablePrinter::Text) {
        out() << "File:     " << fileName << "\n";
        if (!project.isEmpty()) {
            out() << "Project:  " << project.projectName << "\n";
            out() << "User:     " << project.userName << "\n";
            for (const QString &line : project.lines)
                out() << "Info:     " << line << "\n";
        }
    }
    TablePrinter::print(db, format, out());
    return 0;
}
