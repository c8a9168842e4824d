// The drive commands of kdctl: identify, scan, read, write and compare, over
// the same line options as 'kdctl reg'.
#include "cliui.h"
#include "commands.h"
#include "linkoptions.h"

#include "app/programstate.h"
#include "drive/drivediscovery.h"
#include "drive/parametertransfer.h"
#include "files/settingsfile.h"

#include <QCoreApplication>
#include <QTextStream>

#include <memory>

const char *const kIdentifyHelp =
    "  Identifies the drive on the line: prints its firmware version and its model.\n" KD_LINK_OPTIONS_HELP
    "  Exit status 0 only when the drive answered with a model the program knows.\n";

const char *const kScanHelp =
    "  Scans the drive network from address 1 to --max N (default 16, 1..254) as the\n"
    "  program's \"Drive Network\" window does, and prints one line per drive found:\n"
    "  address, catalogue code, model name and firmware version.\n" KD_LINK_OPTIONS_HELP
    "  Exit status 0 only when at least one drive answered.\n";

const char *const kReadHelp =
    "  Reads all parameters from the drive into a settings file: identifies the drive, takes\n"
    "  over its model and firmware, reads every parameter and writes FILE.KDS.\n"
    "    --flash-dir DIR              flash files in DIR instead of the program directory\n"
    "    --progress                   show every parameter on standard error\n" KD_LINK_OPTIONS_HELP
    "  Exit status 0 only when the drive was read and the file written.\n";

const char *const kWriteHelp =
    "  Loads FILE.KDS and writes all its parameters to the drive, with the firmware and\n"
    "  model checks of the program's \"Write all parameters to drive\"; the drive then stores\n"
    "  them. Every question of the program (\"Overwrite drive settings!\" first) needs --yes;\n"
    "  without it the command stops at the question with a non-zero exit status.\n"
    "    --yes                        answer Yes to the program's questions\n"
    "    --flash-dir DIR              flash files in DIR instead of the program directory\n"
    "    --progress                   show every parameter on standard error\n" KD_LINK_OPTIONS_HELP
    "  Exit status 0 only when every parameter and the store command were sent.\n";

const char *const kCompareHelp =
    "  Compares FILE.KDS with the drive: loads the file, reads the drive and prints one line\n"
    "  per parameter whose drive value differs from the file value (tab-separated): id, code,\n"
    "  name, file value, drive value, unit.\n"
    "    --yes                        answer Yes to the program's questions (another model)\n"
    "    --flash-dir DIR              flash files in DIR instead of the program directory\n" KD_LINK_OPTIONS_HELP
    "  Exit status 0 when the comparison ran (with or without differences).\n";

namespace {

// kdctl has no project information window: the question before saving is answered No.
class DriveCliUi : public CliUi {
public:
    using CliUi::CliUi;
    Button ask(Kind kind, const QString &text, int buttons) override
    {
        if (text == QLatin1String("Would you like to change or view the project information before saving this file?"))
            return No;
        return CliUi::ask(kind, text, buttons);
    }
};

struct DriveCommand {
    QString Name;
    LinkOptions Link;
    QStringList Positional;
    bool Yes = false;
    bool Progress = false;
    QString FlashDir;
    int Max = ProgramSettings::DefaultNodesToScan;
    std::unique_ptr<DriveCliUi> Ui;
    ProgramState State;

    // Parses the arguments; -1 to go on, else the exit status.
    int Parse(const QStringList &args, const QStringList &allowed, int positionals)
    {
        QStringList rest;
        if (!ParseLinkOptions(Name, args, &Link, &rest))
            return 2;
        for (int i = 0; i < rest.size(); ++i) {
            const QString &a = rest[i];
            if (!a.startsWith(QLatin1String("--"))) {
                Positional << a;
                continue;
            }
            if (!allowed.contains(a)) {
                Err() << "kdctl " << Name << ": unknown option " << a << Qt::endl;
                return 2;
            }
            if (a == QLatin1String("--yes")) {
                Yes = true;
            } else if (a == QLatin1String("--progress")) {
                Progress = true;
            } else if (i + 1 >= rest.size()) {
                Err() << "kdctl " << Name << ": " << a << " needs a value" << Qt::endl;
                return 2;
            } else if (a == QLatin1String("--flash-dir")) {
                FlashDir = rest[++i];
            } else if (a == QLatin1String("--max")) {
                if (!ParseOptionInt(Name, a, rest[++i], 1, 254, &Max))
                    return 2;
            }
        }
        if (Positional.size() != positionals) {
            Err() << "kdctl " << Name << ": " << (positionals ? "give one settings file (FILE.KDS)" : "no file expected")
                  << "; see kdctl help " << Name << Qt::endl;
            return 2;
        }
        if (!FinishLinkOptions(Name, &Link))
            return 2;
        Ui = std::make_unique<DriveCliUi>(Yes);
        Ui->ShowProgress = Progress;
        if (!State.Db.BuildAll()) {
            Err() << "kdctl " << Name << ": " << State.Db.BuildError << Qt::endl;
            return 1;
        }
        State.Db.FlashDirectory = FlashDir.isEmpty() ? QCoreApplication::applicationDirPath() : FlashDir;
        // The program's defaults, not the user's stored options: a script gets the same behaviour everywhere.
        State.Settings.ShowScanResults = false;
        State.Settings.NodesToScan = Max;
        State.Comm = Link.Settings;
        return -1;
    }

    bool Open()
    {
        State.Link = std::make_unique<ModbusLink>(State.Comm, *Ui, &State.Db);
        State.Link->OpenLink();
        if (!State.Link->Online()) {
            if (!State.Link->LastOpenError().isEmpty())
                Err() << "kdctl " << Name << ": " << Link.Line() << ": " << State.Link->LastOpenError() << Qt::endl;
            return false;
        }
        return true;
    }

    // The exit status after an operation: a refused question names itself.
    int Result(bool ok)
    {
        if (State.Link)
            State.Link->CloseLink();
        if (ok && !Ui->Refused())
            return 0;
        return 1;
    }
};

QString ModelLine(const ProgramState &state, qint64 code)
{
    const DriveModel *m = code > 0 ? state.Db.FindModel(quint32(code)) : nullptr;
    if (!m)
        return QStringLiteral("not supported by the program");
    return QStringLiteral("%1 %2 (0x%3)").arg(CatalogueCode(m->KvaCode), m->Name).arg(m->KvaCode, 0, 16);
}

} // namespace

int RunIdentify(const QStringList &args)
{
    DriveCommand c;
    c.Name = QStringLiteral("identify");
    if (const int rc = c.Parse(args, {}, 0); rc >= 0)
        return rc;
    if (!c.Open())
        return 1;
    const DriveDiscovery::Identity id = c.State.driveDiscovery(*c.Ui).IdentifyConnectedDrive();
    if (id.Firmware < 0 || id.Code < 0) {
        Err() << "kdctl identify: the drive did not identify itself" << Qt::endl;
        return c.Result(false);
    }
    Out() << "firmware: " << FirmwareText(quint16(id.Firmware))
          << QStringLiteral(" (0x%1)").arg(id.Firmware, 4, 16, QLatin1Char('0')) << "\n";
    Out() << "model: " << ModelLine(c.State, id.Code) << "\n";
    return c.Result(id.Code > 0);
}

int RunScan(const QStringList &args)
{
    DriveCommand c;
    c.Name = QStringLiteral("scan");
    if (const int rc = c.Parse(args, {QStringLiteral("--max")}, 0); rc >= 0)
        return rc;
    if (!c.Open())
        return 1;
    c.State.driveDiscovery(*c.Ui).ScanNetwork();
    const NetworkState &net = c.State.Network;
    for (int a = 1; a <= NetworkState::NodeCount; ++a) {
        const NodeEntry &e = net.Node(a);
        if (!e.Present)
            continue;
        QString code;
        for (const DriveModel &m : c.State.Db.Models)
            if (m.Name.left(NetworkState::ModelNameLength) == e.ModelName)
                code = CatalogueCode(m.KvaCode);
        Out() << DriveDiscovery::NodeNumber(a) << "\t" << code << "\t" << e.ModelName << "\t"
              << FirmwareText(e.Firmware) << "\n";
    }
    if (!net.NetworkScanned)
        Err() << "kdctl scan: no drive answered at addresses 1.." << c.Max << Qt::endl;
    return c.Result(net.NetworkScanned && !net.ScanCancelled);
}

int RunRead(const QStringList &args)
{
    DriveCommand c;
    c.Name = QStringLiteral("read");
    if (const int rc = c.Parse(args, {QStringLiteral("--flash-dir"), QStringLiteral("--progress")}, 1); rc >= 0)
        return rc;
    if (!c.Open())
        return 1;
    ParameterTransfer t = c.State.parameterTransfer(*c.Ui);
    if (!t.ReadAllCommand(QStringLiteral("DRIVE TYPE NOT SUPPORTED by PROGRAM!")))
        return c.Result(false);
    const bool written = WriteSettingsFile(c.Positional[0], c.State.Db, c.State.Project, *c.Ui);
    if (written)
        Err() << "kdctl read: " << ModelLine(c.State, c.State.Db.SelectedKvaCode) << ", firmware "
              << FirmwareText(c.State.Db.SelectedFirmware) << " written to " << c.Positional[0] << Qt::endl;
    return c.Result(written);
}

int RunWrite(const QStringList &args)
{
    DriveCommand c;
    c.Name = QStringLiteral("write");
    if (const int rc = c.Parse(args, {QStringLiteral("--yes"), QStringLiteral("--flash-dir"), QStringLiteral("--progress")}, 1);
        rc >= 0)
        return rc;
    if (!LoadSettingsFile(c.Positional[0], c.State.Db, c.State.Project, *c.Ui))
        return 1;
    if (!c.Open())
        return 1;
    const bool ok = c.State.parameterTransfer(*c.Ui).WriteAllCommand();
    return c.Result(ok);
}

int RunCompare(const QStringList &args)
{
    DriveCommand c;
    c.Name = QStringLiteral("compare");
    if (const int rc = c.Parse(args, {QStringLiteral("--yes"), QStringLiteral("--flash-dir")}, 1); rc >= 0)
        return rc;
    if (!LoadSettingsFile(c.Positional[0], c.State.Db, c.State.Project, *c.Ui))
        return 1;
    if (!c.Open())
        return 1;
    ParameterTransfer t = c.State.parameterTransfer(*c.Ui);
    if (!t.CompareWithDrive())
        return c.Result(false);
    const QVector<int> rows = t.Differences();
    const int mode = c.State.Db.ActiveMode;
    for (int n : rows) {
        const ParameterDefinition &e = c.State.Db.Entry(n);
        auto text = [&](float v) {
            if (e.IsList())
                if (const OptionItem *item = e.Options.Find(int(v)))
                    return item->Text;
            return FormatValue(e, v);
        };
        Out() << EntryId(e) << "\t" << e.Code << "\t" << e.Name << "\t" << text(e.Values[size_t(mode)]) << "\t"
              << text(e.IncomingValue) << "\t" << e.Unit << "\n";
    }
    Err() << "kdctl compare: " << rows.size() << (rows.size() == 1 ? " difference" : " differences") << Qt::endl;
    return c.Result(true);
}
