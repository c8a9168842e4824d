// The drive commands of kdctl: identify, scan, read, write and compare, over
// the same line options as 'kdctl reg'.
#include "cliui.h"
#include "commands.h"
#include "linkoptions.h"

#include "app/programstate.h"
#include "drive/drivediscovery.h"
#include "drive/parametertransfer.h"
#include "edit/editcontext.h"
#include "edit/factorydefaultreset.h"
#include "files/settingsfile.h"

#include <QCoreApplication>
#include <QTextStream>

#include <memory>

const char *const kIdentifyHelp =
    "  Identifies the drive on the line: prints its firmware version and its model.\n" KD_LINK_OPTIONS_HELP
    "  Exit status 0 only when the drive answered with a model the program knows.\n";

const char *const kScanHelp = "  Scans the drive network from address 1 to --max N (default 16, 1..254) as the\n"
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

const char *const kResetDriveHelp =
    "  Tells the drive to reset a part of its parameters to its factory values, as the\n"
    "  program's \"Reset drive to factory default\" does; the project files are not touched.\n"
    "    --scope SCOPE                all, configuration, settings, motor, communication,\n"
    "                                 controller, monitoring, display or option (the\n"
    "                                 communication option parameters), or the code itself\n"
    "    --yes                        confirms the reset; without it nothing is sent\n" KD_LINK_OPTIONS_HELP
    "  Exit status 0 only when the drive took the reset.\n";

const char *const kCompareHelp =
    "  Compares FILE.KDS with the drive: loads the file, reads the drive and prints one line\n"
    "  per parameter whose drive value differs from the file value (tab-separated): id, code,\n"
    "  name, file value, drive value, unit.\n"
    "    --yes                        answer Yes to the program's questions (another model)\n"
    "    --flash-dir DIR              flash files in DIR instead of the program directory\n" KD_LINK_OPTIONS_HELP
    "  Exit status 0 when the comparison ran (with or without differences).\n";

namespace {

struct DriveCommand {
    QString name;
    LinkOptions link;
    QStringList positional;
    bool yes = false;
    bool progress = false;
    QString flashDir;
    int max = ProgramSettings::DefaultNodesToScan;
    QString scope;
    std::unique_ptr<CliUi> ui;
    ProgramState state;

    // Parses the arguments; -1 to go on, else the exit status.
    int parse(const QStringList &args, const QStringList &allowed, int positionals)
    {
        QStringList rest;
        if (!parseLinkOptions(name, args, &link, &rest))
            return 2;
        for (int i = 0; i < rest.size(); ++i) {
            const QString &a = rest[i];
            if (!a.startsWith(QLatin1String("--"))) {
                positional << a;
                continue;
            }
            if (!allowed.contains(a)) {
                err() << "kdctl " << name << ": unknown option " << a << Qt::endl;
                return 2;
            }
            if (a == QLatin1String("--yes")) {
                yes = true;
            } else if (a == QLatin1String("--progress")) {
                progress = true;
            } else if (i + 1 >= rest.size()) {
                err() << "kdctl " << name << ": " << a << " needs a value" << Qt::endl;
                return 2;
            } else if (a == QLatin1String("--flash-dir")) {
                flashDir = rest[++i];
            } else if (a == QLatin1String("--scope")) {
                scope = rest[++i];
            } else if (a == QLatin1String("--max")) {
                if (!parseOptionInt(name, a, rest[++i], 1, 254, &max))
                    return 2;
            }
        }
        if (positional.size() != positionals) {
            err() << "kdctl " << name << ": "
                  << (positionals ? "give one settings file (FILE.KDS)" : "no file expected") << "; see kdctl help "
                  << name << Qt::endl;
            return 2;
        }
        if (!finishLinkOptions(name, &link))
            return 2;
        ui = std::make_unique<CliUi>(yes);
        ui->showProgress = progress;
        if (!state.db.buildAll()) {
            err() << "kdctl " << name << ": " << state.db.buildError << Qt::endl;
            return 1;
        }
        state.db.flashDirectory = flashDir.isEmpty() ? QCoreApplication::applicationDirPath() : flashDir;
        // The program's defaults, not the user's stored options: a script gets the same behaviour everywhere.
        state.settings.showScanResults = false;
        state.settings.nodesToScan = max;
        state.comm = link.settings;
        return -1;
    }

    bool open()
    {
        state.createLink(*ui);
        state.link->openLink();
        if (!state.link->online()) {
            // Said once: the warning may carry the reason already.
            if (!state.link->lastOpenError().isEmpty() && !ui->lastMessage().contains(state.link->lastOpenError()))
                err() << "kdctl " << name << ": " << link.line() << ": " << state.link->lastOpenError() << Qt::endl;
            return false;
        }
        return true;
    }

    // The exit status after an operation: a refused question names itself.
    int result(bool ok)
    {
        if (state.link)
            state.link->closeLink();
        if (ok && !ui->refused())
            return 0;
        return 1;
    }
};

QString modelLine(const ProgramState &state, qint64 code)
{
    const DriveModel *m = code > 0 ? state.db.findModel(quint32(code)) : nullptr;
    if (!m)
        return QStringLiteral("not supported by the program");
    return QStringLiteral("%1 %2 (0x%3)").arg(catalogueCode(m->kvaCode), m->name).arg(m->kvaCode, 0, 16);
}

} // namespace

int runIdentify(const QStringList &args)
{
    DriveCommand c;
    c.name = QStringLiteral("identify");
    if (const int rc = c.parse(args, {}, 0); rc >= 0)
        return rc;
    if (!c.open())
        return 1;
    const DriveDiscovery::Identity id = c.state.driveDiscovery(*c.ui).identifyConnectedDrive();
    if (id.firmware < 0 || id.code < 0) {
        err() << "kdctl identify: the drive did not identify itself" << Qt::endl;
        return c.result(false);
    }
    out() << "firmware: " << firmwareText(quint16(id.firmware))
          << QStringLiteral(" (0x%1)").arg(id.firmware, 4, 16, QLatin1Char('0')) << "\n";
    out() << "model: " << modelLine(c.state, id.code) << "\n";
    return c.result(id.code > 0);
}

int runScan(const QStringList &args)
{
    DriveCommand c;
    c.name = QStringLiteral("scan");
    if (const int rc = c.parse(args, {QStringLiteral("--max")}, 0); rc >= 0)
        return rc;
    if (!c.open())
        return 1;
    c.state.driveDiscovery(*c.ui).scanNetwork();
    const NetworkState &net = c.state.network;
    for (int a = 1; a <= NetworkState::NodeCount; ++a) {
        const NodeEntry &e = net.node(a);
        if (!e.present)
            continue;
        QString code;
        for (const DriveModel &m : c.state.db.models)
            if (m.name.left(NetworkState::ModelNameLength) == e.modelName)
                code = catalogueCode(m.kvaCode);
        out() << DriveDiscovery::nodeNumber(a) << "\t" << code << "\t" << e.modelName << "\t"
              << firmwareText(e.firmware) << "\n";
    }
    if (!net.networkScanned)
        err() << "kdctl scan: no drive answered at addresses 1.." << c.max << Qt::endl;
    return c.result(net.networkScanned && !net.scanCancelled);
}

int runRead(const QStringList &args)
{
    DriveCommand c;
    c.name = QStringLiteral("read");
    if (const int rc = c.parse(args, {QStringLiteral("--flash-dir"), QStringLiteral("--progress")}, 1); rc >= 0)
        return rc;
    if (!c.open())
        return 1;
    ParameterTransfer t = c.state.parameterTransfer(*c.ui);
    if (!t.readAllCommand(QStringLiteral("DRIVE TYPE NOT SUPPORTED by PROGRAM!")))
        return c.result(false);
    const bool written = writeSettingsFile(c.positional[0], c.state.db, c.state.project, false, *c.ui);
    if (written)
        err() << "kdctl read: " << modelLine(c.state, c.state.db.selectedKvaCode) << ", firmware "
              << firmwareText(c.state.db.selectedFirmware) << " written to " << c.positional[0] << Qt::endl;
    return c.result(written);
}

int runWrite(const QStringList &args)
{
    DriveCommand c;
    c.name = QStringLiteral("write");
    if (const int rc =
            c.parse(args, {QStringLiteral("--yes"), QStringLiteral("--flash-dir"), QStringLiteral("--progress")}, 1);
        rc >= 0)
        return rc;
    if (!loadSettingsFile(c.positional[0], c.state.db, c.state.project, *c.ui))
        return 1;
    if (!c.open())
        return 1;
    const bool ok = c.state.parameterTransfer(*c.ui).writeAllCommand();
    return c.result(ok);
}

int runCompare(const QStringList &args)
{
    DriveCommand c;
    c.name = QStringLiteral("compare");
    if (const int rc = c.parse(args, {QStringLiteral("--yes"), QStringLiteral("--flash-dir")}, 1); rc >= 0)
        return rc;
    if (!loadSettingsFile(c.positional[0], c.state.db, c.state.project, *c.ui))
        return 1;
    if (!c.open())
        return 1;
    ParameterTransfer t = c.state.parameterTransfer(*c.ui);
    if (!t.compareWithDrive())
        return c.result(false);
    const QVector<int> rows = t.differences();
    const int mode = c.state.db.activeMode;
    for (int n : rows) {
        const ParameterDefinition &e = c.state.db.entry(n);
        auto text = [&](float v) {
            if (e.isList())
                if (const OptionItem *item = e.options.find(int(v)))
                    return item->text;
            return formatValue(e, v);
        };
        out() << entryId(e) << "\t" << e.code << "\t" << e.name << "\t" << text(e.values[size_t(mode)]) << "\t"
              << text(e.incomingValue) << "\t" << e.unit << "\n";
    }
    err() << "kdctl compare: " << rows.size() << (rows.size() == 1 ? " difference" : " differences") << Qt::endl;
    return c.result(true);
}

int runResetDrive(const QStringList &args)
{
    DriveCommand c;
    c.name = QStringLiteral("reset-drive");
    if (const int rc = c.parse(args, {QStringLiteral("--scope"), QStringLiteral("--yes")}, 0); rc >= 0)
        return rc;
    // The window's scopes by a word of their caption, or by code.
    static const QStringList words = {
        QStringLiteral("all"),        QStringLiteral("configuration"), QStringLiteral("settings"),
        QStringLiteral("motor"),      QStringLiteral("communication"), QStringLiteral("controller"),
        QStringLiteral("monitoring"), QStringLiteral("display"),       QStringLiteral("option")};
    const QList<FactoryDefaultReset::Scope> &scopes = FactoryDefaultReset::scopes();
    quint16 code = 0;
    QString caption;
    for (int i = 0; i < words.size(); ++i)
        if (c.scope.compare(words[i], Qt::CaseInsensitive) == 0 || c.scope == QString::number(scopes[i].code)) {
            code = scopes[i].code;
            caption = scopes[i].caption;
        }
    if (code == 0) {
        QStringList names;
        for (int i = 0; i < words.size(); ++i)
            names << QStringLiteral("%1 (%2, %3)").arg(words[i], scopes[i].caption).arg(scopes[i].code);
        err() << "kdctl reset-drive: give --scope as one of: " << names.join(QStringLiteral("; ")) << Qt::endl;
        return 2;
    }
    if (!c.yes) {
        err() << "kdctl reset-drive: the drive would reset \"" << caption << "\" (code " << code
              << ") to its factory values; run again with --yes to confirm" << Qt::endl;
        return 1;
    }
    if (!c.open())
        return 1;
    ProgramState &s = c.state;
    EditContext context{s.db,        s.settings, s.comm,           s.transfer, s.network,
                        s.selection, s.project,  s.shell.modified, *c.ui,      s.link.get()};
    FactoryDefaultReset reset(context);
    reset.chooseScope = [code] { return code; };
    const bool ok = reset.run();
    if (ok)
        out() << "the drive reset \"" << caption << "\" (code " << code << ") to its factory values\n";
    return c.result(ok);
}
