/*
 * Runs two commands. table builds the parameter database, applies the model, mode and firmware
 * given on the command line, activates the table and prints it. flash-check loads one flash file
 * into a newly built database and reports whether it loads. After the build, table checks its
 * options in a fixed order (model, then mode, then firmware), so the first bad one gives the
 * error. Status 2 marks a usage error, 1 a build, flash-file or activation failure, and 0 success.
 */
#include "cliui.h"
#include "commands.h"
#include "files/tableactivation.h"

#include "files/flashfile.h"
#include "params/parameterdatabase.h"
#include "params/tableprinter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

const char *const kTableHelp =
    "  Activates a drive selection and prints the active parameter table: entry number, id,\n"
    "  register, code, name, unit, active value, default, minimum, maximum, scale, edit type,\n"
    "  availability and the option texts of list parameters.\n"
    "    --model CODE       a KvaCode (0x30004) or catalogue code (M200P37); default 0x30004\n"
    "    --firmware NUMBER  firmware number, decimal or 0x hex (0x1203); default 0 (standard).\n"
    "                       A number that is not built in is activated from its flash file\n"
    "                       NNNN.KDF in the program directory.\n"
    "    --flash-dir DIR    look for flash files in DIR instead of the program directory\n"
    "    --mode MODE        control mode VF, PG, FL or FLPG; default VF\n"
    "    --csv, --json      machine-readable output instead of the aligned text table\n";

const char *const kFlashCheckHelp =
    "  Verifies a flash file without applying it and prints the loader's messages with their\n"
    "  line numbers. Exit status 0 only when the file loads.\n";

namespace {

// On success i is moved onto the value so the caller's loop skips it. The message names the option
// that lacks its value.
bool takeValue(QStringList &args, int &i, QString *value)
{
    if (i + 1 >= args.size()) {
        err() << "kdctl: " << args[i] << " needs a value" << Qt::endl;
        return false;
    }
    *value = args[++i];
    return true;
}

// Takes decimal, or hexadecimal after 0x or 0X. For example "0x10" gives 16, and "65536" or "0x"
// is refused with *number left as it was.
bool parseFirmwareNumber(const QString &text, quint16 *number)
{
    bool ok = false;
    uint v = 0;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = text.mid(2).toUInt(&ok, 16);
    else
        v = text.toUInt(&ok, 10);
    if (!ok || v > 0xFFFF)
        return false;
    *number = static_cast<quint16>(v);
    return true;
}

} // namespace

int runTable(const QStringList &argsIn)
{
    QStringList args = argsIn;
    QString model, firmware, mode, flashDir;
    TablePrinter::Format format = TablePrinter::Text;
    // Every argument must be a known option; the command takes no positional arguments.
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--model")) {
            if (!takeValue(args, i, &model))
                return 2;
        } else if (a == QLatin1String("--firmware")) {
            if (!takeValue(args, i, &firmware))
                return 2;
        } else if (a == QLatin1String("--mode")) {
            if (!takeValue(args, i, &mode))
                return 2;
        } else if (a == QLatin1String("--flash-dir")) {
            if (!takeValue(args, i, &flashDir))
                return 2;
        } else if (a == QLatin1String("--csv")) {
            format = TablePrinter::Csv;
        } else if (a == QLatin1String("--json")) {
            format = TablePrinter::Json;
        } else {
            err() << "kdctl table: unknown option " << a << Qt::endl;
            return 2;
        }
    }

    CliUi ui;
    ParameterDatabase db;
    // The flash directory must be set before buildAll, and later lookups of flash file names use
    // it.
    db.setFlashDirectory(flashDir.isEmpty() ? QCoreApplication::applicationDirPath() : flashDir);
    if (!db.buildAll()) {
        err() << "error: " << db.buildError() << Qt::endl;
        return 1;
    }
    if (!model.isEmpty()) {
        quint32 code = 0;
        // A model that parses but is not in the database is refused the same way as text that does
        // not parse.
        if (!parseModelArgument(model, &code) || !db.findModel(code)) {
            err() << "kdctl table: unknown drive model '" << model << "'" << Qt::endl;
            return 2;
        }
        db.setSelectedKvaCode(code);
    }
    if (!mode.isEmpty()) {
        const std::optional<ControlMode> m = parseControlMode(mode);
        if (!m) {
            err() << "kdctl table: unknown control mode '" << mode << "' (VF, PG, FL or FLPG)" << Qt::endl;
            return 2;
        }
        db.setActiveMode(*m);
    }
    if (!firmware.isEmpty()) {
        quint16 number = 0;
        if (!parseFirmwareNumber(firmware, &number)) {
            err() << "kdctl table: '" << firmware << "' is not a firmware number" << Qt::endl;
            return 2;
        }
        // A firmware that is not built in needs its flash file. It is then added at position
        // size()+1, named with its five-digit zero-padded number (42 becomes '00042 Firmware'),
        // and selected like a built-in one.
        if (db.firmwarePosition(number) < 0) {
            const QString file = FlashFileLoader::fileNameFor(db.flashDirectory(), number);
            if (!QFileInfo::exists(file)) {
                err() << "kdctl table: firmware " << number << " is not built in and there is no flash file " << file
                      << Qt::endl;
                return 1;
            }
            db.addFirmware(db.firmwares().size() + 1, number,
                           QStringLiteral("%1 Firmware").arg(number, 5, 10, QLatin1Char('0')));
        }
        db.selectFirmware(number);
    }
    // Activation runs only after model, mode and firmware are set, so the printed table reflects
    // all three.
    if (!activateParameterTable(db, ui))
        return 1;
    TablePrinter::print(db, format, out());
    return 0;
}

int runFlashCheck(const QStringList &args)
{
    // Exactly one argument, the file, is accepted.
    if (args.size() != 1) {
        err() << "usage: kdctl flash-check FILE" << Qt::endl;
        return 2;
    }
    CliUi ui;
    ParameterDatabase db;
    if (!db.buildAll()) {
        err() << "error: " << db.buildError() << Qt::endl;
        return 1;
    }
    FlashFileLoader loader(db, ui);
    if (!loader.loadFlashFile(args.first(), false))
        return 1;
    // On success the name the loaded flash gave itself is read back from the database.
    out() << args.first() << ": loads (flash name \"" << db.flash().name << "\")" << Qt::endl;
    return 0;
}
