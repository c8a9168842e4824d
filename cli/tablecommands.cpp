#include "files/tableactivation.h"
#include "cliui.h"
#include "commands.h"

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

bool TakeValue(QStringList &args, int &i, QString *value)
{
    if (i + 1 >= args.size()) {
        Err() << "kdctl: " << args[i] << " needs a value" << Qt::endl;
        return false;
    }
    *value = args[++i];
    return true;
}

bool ParseFirmwareNumber(const QString &text, quint16 *number)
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

int RunTable(const QStringList &argsIn)
{
    QStringList args = argsIn;
    QString model, firmware, mode, flashDir;
    TablePrinter::Format format = TablePrinter::Text;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--model")) {
            if (!TakeValue(args, i, &model)) return 2;
        } else if (a == QLatin1String("--firmware")) {
            if (!TakeValue(args, i, &firmware)) return 2;
        } else if (a == QLatin1String("--mode")) {
            if (!TakeValue(args, i, &mode)) return 2;
        } else if (a == QLatin1String("--flash-dir")) {
            if (!TakeValue(args, i, &flashDir)) return 2;
        } else if (a == QLatin1String("--csv")) {
            format = TablePrinter::Csv;
        } else if (a == QLatin1String("--json")) {
            format = TablePrinter::Json;
        } else {
            Err() << "kdctl table: unknown option " << a << Qt::endl;
            return 2;
        }
    }

    CliUi ui;
    ParameterDatabase db;
    db.FlashDirectory = flashDir.isEmpty() ? QCoreApplication::applicationDirPath() : flashDir;
    if (!db.BuildAll()) {
        Err() << "error: " << db.BuildError << Qt::endl;
        return 1;
    }
    if (!model.isEmpty()) {
        quint32 code = 0;
        if (!ParseModelArgument(model, &code) || !db.FindModel(code)) {
            Err() << "kdctl table: unknown drive model '" << model << "'" << Qt::endl;
            return 2;
        }
        db.SelectedKvaCode = code;
    }
    if (!mode.isEmpty()) {
        const int m = ParseControlMode(mode);
        if (m < 0) {
            Err() << "kdctl table: unknown control mode '" << mode << "' (VF, PG, FL or FLPG)" << Qt::endl;
            return 2;
        }
        db.ActiveMode = m;
    }
    if (!firmware.isEmpty()) {
        quint16 number = 0;
        if (!ParseFirmwareNumber(firmware, &number)) {
            Err() << "kdctl table: '" << firmware << "' is not a firmware number" << Qt::endl;
            return 2;
        }
        if (db.FirmwarePosition(number) < 0) {
            const QString file = FlashFileLoader::FileNameFor(db.FlashDirectory, number);
            if (!QFileInfo::exists(file)) {
                Err() << "kdctl table: firmware " << number << " is not built in and there is no flash file " << file
                      << Qt::endl;
                return 1;
            }
            db.AddFirmware(db.Firmwares.size() + 1, number,
                           QStringLiteral("%1 Firmware").arg(number, 5, 10, QLatin1Char('0')));
        }
        db.SelectFirmware(number);
    }
    if (!ActivateParameterTable(db, ui))
        return 1;
    TablePrinter::Print(db, format, Out());
    return 0;
}

int RunFlashCheck(const QStringList &args)
{
    if (args.size() != 1) {
        Err() << "usage: kdctl flash-check FILE" << Qt::endl;
        return 2;
    }
    CliUi ui;
    ParameterDatabase db;
    if (!db.BuildAll()) {
        Err() << "error: " << db.BuildError << Qt::endl;
        return 1;
    }
    FlashFileLoader loader(db, ui);
    if (!loader.LoadFlashFile(args.first(), false))
        return 1;
    Out() << args.first() << ": loads (flash name \"" << db.Flash.Name << "\")" << Qt::endl;
    return 0;
}
