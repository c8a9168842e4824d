// The drive commands of kdctl: identify, scan, read, write and compare, over
// the same line options as 'kdctl reg'.
#include "cliui.h"
#include "commands.h"
#include "linkoptions.h"
#include "linkwatch.h"

#include "app/linebackup.h"
#include "app/programstate.h"
#include "drive/drivediscovery.h"
#include "drive/parametertransfer.h"
#include "edit/editcontext.h"
#include "edit/factorydefaultreset.h"
#include "files/settingsfile.h"

#include <QCoreApplication>
#include <QTextStream>

#include <memory>

// KD_LINK_OPTIONS_HELP is joined by adjacent-literal concatenation, so it must expand to a string
// literal.
const char *const kIdentifyHelp =
    "  Identifies the drive on the line: prints its firmware version and its model.\n"
    "    --yes                        answer Yes to the program's questions\n" KD_LINK_OPTIONS_HELP
    "  Exit status 0 only when the drive answered with a model the program knows.\n";

const char *const kScanHelp =
    "  Scans the drive network from address 1 to --max N (default 16, 1..254) as the\n"
    "  program's \"Drive Network\" window does, and prints one line per drive found:\n"
    "  address, catalogue code, model name and firmware version.\n"
    "    --yes                        answer Yes to the program's questions\n" KD_LINK_OPTIONS_HELP
    "  Exit status 0 only when at least one drive answered and the scan was not cut\n"
    "  short by a lost line.\n";

const char *const kReadHelp =
    "  Reads all parameters from the drive into a settings file: identifies the drive, takes\n"
    "  over its model and firmware, reads every parameter and writes FILE.KDS.\n"
    "    --yes                        answer Yes to the program's questions\n"
    "    --flash-dir DIR              flash files in DIR instead of the program directory\n"
    "    --progress                   show every parameter on standard error\n" KD_LINK_OPTIONS_HELP
    "  Exit status 0 only when the drive was read and the file written; a drive that stops\n"
    "  answering is said with how many parameters were read, and the file is not written.\n";

const char *const kWriteHelp =
    "  Loads FILE.KDS and writes all its parameters to the drive, with the firmware and\n"
    "  model checks of the program's \"Write all parameters to drive\"; the drive then stores\n"
    "  them. Every question of the program (\"Overwrite drive settings!\" first) needs --yes;\n"
    "  without it the command stops at the question with a non-zero exit status.\n"
    "    --yes                        answer Yes to the program's questions\n"
    "    --verify                     read every written parameter back and list those whose\n"
    "                                 drive value differs from the file (tab-separated: id,\n"
    "                                 code, name, file value, drive value, unit)\n"
    "    --flash-dir DIR              flash files in DIR instead of the program directory\n"
    "    --progress                   show every parameter on standard error\n" KD_LINK_OPTIONS_HELP
    "  Prints how many parameters were written and stored, and which the drive left out\n"
    "  because it has no register for them (the write goes on without them).\n"
    "  Exit status 0 only when every parameter and the store command were sent (and, with\n"
    "  --verify, every parameter read back equal); a drive that stops answering is said\n"
    "  with how many parameters were written.\n";

const char *const kResetDriveHelp =
    "  Tells the drive to reset a part of its parameters to its factory values, as the\n"
    "  program's \"Reset drive to factory default\" does; the project files are not touched.\n"
    "    --scope SCOPE                all, configuration, settings, motor, communication,\n"
    "                                 controller, monitoring, display or option (the\n"
    "                                 communication option parameters), or the code itself\n"
    "    --yes                        confirms the reset; without it nothing is sent\n" KD_LINK_OPTIONS_HELP
    "  Exit status 0 only when the drive took the reset.\n";

const char *const kBackupHelp =
    "  Backs up a line of drives into a folder: reads all parameters of each station as\n"
    "  'kdctl read' does and writes one project file per station, \"Station NNN MODEL.KDS\",\n"
    "  and the summary \"backup summary.txt\" (station, model, firmware, parameters read,\n"
    "  result). A station that fails is said and the others go on; it gets no file.\n"
    "    --stations LIST              station addresses, e.g. 1,2,5 or 1-4\n"
    "    --dir DIR                    the backup folder (made when missing)\n"
    "    --yes                        answer Yes to the program's questions\n"
    "    --flash-dir DIR              flash files in DIR instead of the program directory\n" KD_LINK_OPTIONS_HELP
    "  Prints the summary. Exit status 0 only when every station was backed up and the\n"
    "  summary written; each failure is said on standard error.\n";

const char *const kRestoreHelp =
    "  Restores a line of drives from a backup folder: writes every \"Station NNN MODEL.KDS\"\n"
    "  of DIR to its station with the model and firmware checks of 'kdctl write', lets the\n"
    "  drive store it and reads every written parameter back. A station that fails is\n"
    "  said with how far its write got; the others go on.\n"
    "    --dir DIR                    the backup folder\n"
    "    --yes                        confirms the restore and answers the program's\n"
    "                                 questions; without it nothing is written\n"
    "    --flash-dir DIR              flash files in DIR instead of the program directory\n" KD_LINK_OPTIONS_HELP
    "  Prints the summary. Exit status 0 only when every station was written, stored and\n"
    "  read back equal.\n";

const char *const kCompareLineHelp =
    "  Compares a line of drives with its backup folder: reads each station named by a\n"
    "  \"Station NNN MODEL.KDS\" of DIR and lists, per station, the parameters whose drive\n"
    "  value differs from the backup (id, code, name, backup value, drive value, unit).\n"
    "    --dir DIR                    the backup folder\n"
    "    --yes                        answer Yes to the program's questions (another model)\n"
    "    --flash-dir DIR              flash files in DIR instead of the program directory\n" KD_LINK_OPTIONS_HELP
    "  Prints the summary. Exit status 0 only when every station was read and equals its\n"
    "  backup; 1 on any difference or failure, said on standard error.\n";

const char *const kCompareHelp =
    "  Compares FILE.KDS with the drive: loads the file, reads the drive and prints one line\n"
    "  per parameter whose drive value differs from the file value (tab-separated): id, code,\n"
    "  name, file value, drive value, unit.\n"
    "    --yes                        answer Yes to the program's questions (another model)\n"
    "    --flash-dir DIR              flash files in DIR instead of the program directory\n" KD_LINK_OPTIONS_HELP
    "  Exit status 0 when the comparison ran (with or without differences); 1 when the\n"
    "  drive could not be read, said with how many parameters were read.\n";

namespace {

// Each run builds one DriveCommand and calls parse, then open, then its operation, and ends
// through result or fail. ui is declared before state, so it is destroyed after state, which uses
// it through createLink.
struct DriveCommand {
    QString name;
    LinkOptions link;
    QStringList positional;
    bool yes = false;
    bool progress = false;
    bool verify = false;
    QString flashDir;
    // Stays at the program's default unless --max is given.
    int max = ProgramSettings::DefaultNodesToScan;
    QString scope;
    QString stations;
    QString dir;
    std::unique_ptr<CliUi> ui;
    ProgramState state;
    std::unique_ptr<LinkWatch> watch;

    // Parses the arguments; -1 to go on, else the exit status.
    int parse(const QStringList &args, const QStringList &allowed, int positionals)
    {
        QStringList rest;
        if (!parseLinkOptions(name, args, &link, &rest))
            return 2;
        for (int i = 0; i < rest.size(); ++i) {
            const QString &a = rest[i];
            // Any argument not starting with "--" is positional, whatever the command allows; the
            // positional count is checked after the loop.
            if (!a.startsWith(QLatin1String("--"))) {
                positional << a;
                continue;
            }
            // The allowed list is checked before any option is acted on, so an option known to
            // another command is rejected here.
            if (!allowed.contains(a)) {
                err() << "kdctl " << name << ": unknown option " << a << Qt::endl;
                return 2;
            }
            if (a == QLatin1String("--yes")) {
                yes = true;
            } else if (a == QLatin1String("--progress")) {
                progress = true;
            } else if (a == QLatin1String("--verify")) {
                verify = true;
            } else if (i + 1 >= rest.size()) {
                err() << "kdctl " << name << ": " << a << " needs a value" << Qt::endl;
                return 2;
            } else if (a == QLatin1String("--flash-dir")) {
                flashDir = rest[++i];
            } else if (a == QLatin1String("--scope")) {
                scope = rest[++i];
            } else if (a == QLatin1String("--stations")) {
                stations = rest[++i];
            } else if (a == QLatin1String("--dir")) {
                dir = rest[++i];
            } else if (a == QLatin1String("--max")) {
                // --max accepts 1..254; a value outside that range, or one that is not a number,
                // gives status 2.
                if (!parseOptionInt(name, a, rest[++i], 1, 254, &max))
                    return 2;
            }
        }
        // The positional count must match exactly: 1 for the file commands, 0 for the rest.
        if (positional.size() != positionals) {
            err() << "kdctl " << name << ": "
                  << (positionals ? "give one settings file (FILE.KDS)" : "no file expected") << "; see kdctl help "
                  << name << Qt::endl;
            return 2;
        }
        if (!finishLinkOptions(name, &link))
            return 2;
        // The ui is created only after the loop, so it receives the final --yes value.
        ui = std::make_unique<CliUi>(yes);
        ui->showProgress = progress;
        // The transfer's and the scan's window texts send the user to buttons of
        // the program; each command says these in its own words, with counts.
        ui->sayInOwnWords({MessageId::ReadStopped, MessageId::WriteStopped, MessageId::StoreFailed,
                           MessageId::RegistersMissing, MessageId::ClickScanToRestart});
        if (!state.db.buildAll()) {
            err() << "kdctl " << name << ": " << state.db.buildError() << Qt::endl;
            return 1;
        }
        // An empty --flash-dir falls back to the application's own directory.
        state.db.setFlashDirectory(flashDir.isEmpty() ? QCoreApplication::applicationDirPath() : flashDir);
        // The program's defaults, not the user's stored options: a script gets the same behaviour everywhere.
        state.settings.showScanResults = false;
        state.settings.nodesToScan = max;
        // The line settings come from the parsed link options and are copied into the program
        // state used by createLink.
        state.comm = link.settings;
        return -1;
    }

    bool open()
    {
        // The link must exist before the watch binds to it. Transfer progress is connected before
        // any transfer starts, so the counts used by transferred() are recorded from the first
        // parameter.
        state.createLink(*ui);
        state.discoveryWindows = ui.get();
        ui->watchTransfers(state.transfer.progress);
        watch = std::make_unique<LinkWatch>(*state.link, link, state.scheduler.get());
        state.link->openLink();
        if (!state.link->online()) {
            err() << "kdctl " << name << ": " << watch->openFailure() << Qt::endl;
            return false;
        }
        return true;
    }

    // The exit status after an operation: a refused question names itself.
    int result(bool ok)
    {
        // The link is closed on every path through here. A refused question gives status 1 even
        // when the operation reported success.
        if (state.link)
            state.link->closeLink();
        if (ok && !ui->refused())
            return 0;
        return 1;
    }

    // Why the line failed, in words for a command line; empty when it did not.
    QString reason(int reg = -1) const { return watch ? watch->reason(reg) : QString(); }
    // Says why the command stopped and what it had done, and gives exit status 1.
    int fail(const QString &what)
    {
        // failureLine receives the watch's reason for the whole line (reg −1).
        err() << "kdctl " << name << ": " << failureLine(reason(), what) << Qt::endl;
        return result(false);
    }
    // The drive answered the identification (the drive selection took its words).
    bool identified() const { return state.selection.driveFirmware >= 0; }
    // What a transfer that stopped had done: "135 of 289 parameters read".
    QString transferred(const char *verb) const
    {
        // Uses the last count and bar position that CliUi recorded; for example, total 289 and
        // position 135 give "135 of 289 parameters read".
        return QStringLiteral("%1 of %2 parameters %3").arg(ui->transferPosition()).arg(ui->transferTotal()).arg(verb);
    }
};

QString modelLine(const ProgramState &state, qint64 code)
{
    // A code of 0 or below is never looked up and prints as not supported; so does a code the
    // database does not find. The hex part is unpadded.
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
    if (const int rc = c.parse(args, {QStringLiteral("--yes")}, 0); rc >= 0)
        return rc;
    if (!c.open())
        return 1;
    const DriveDiscovery::Identity id = c.state.driveDiscovery(*c.ui).identifyConnectedDrive();
    // A negative firmware or code means the drive did not answer the identification.
    if (id.firmware < 0 || id.code < 0)
        return c.fail(QStringLiteral("the drive was not identified"));
    out() << "firmware: " << firmwareText(quint16(id.firmware))
          << QStringLiteral(" (0x%1)").arg(id.firmware, 4, 16, QLatin1Char('0')) << "\n";
    out() << "model: " << modelLine(c.state, id.code) << "\n";
    // A zero code still prints both lines above, then gives status 1.
    if (id.code == 0) {
        err() << "kdctl identify: the drive's model is not one the program knows" << Qt::endl;
        return c.result(false);
    }
    return c.result(true);
}

int runScan(const QStringList &args)
{
    DriveCommand c;
    c.name = QStringLiteral("scan");
    if (const int rc = c.parse(args, {QStringLiteral("--max"), QStringLiteral("--yes")}, 0); rc >= 0)
        return rc;
    if (!c.open())
        return 1;
    c.state.driveDiscovery(*c.ui).scanNetwork();
    // lost is captured right after the scan, before any output.
    const bool lost = c.watch->lost();
    const NetworkState &net = c.state.network;
    // All NodeCount entries are checked, not only 1..max.
    for (int a = 1; a <= NetworkState::NodeCount; ++a) {
        const NodeEntry &e = net.node(a);
        if (!e.present)
            continue;
        // The node table keeps the model's name cut to its field; the line
        // gives the whole name where the table knows the model.
        QString code;
        QString name = e.modelName;
        // The node table holds the name cut to ModelNameLength, so models are matched on the same
        // cut. If no model matches, the line has an empty code and the table's short name; when
        // several match, the last one wins.
        for (const DriveModel &m : c.state.db.models())
            if (m.name.left(NetworkState::ModelNameLength) == e.modelName) {
                code = catalogueCode(m.kvaCode);
                name = m.name;
            }
        out() << DriveDiscovery::nodeNumber(a) << "\t" << code << "\t" << name << "\t" << firmwareText(e.firmware)
              << "\n";
    }
    int found = 0;
    for (int a = 1; a <= NetworkState::NodeCount; ++a)
        found += net.node(a).present ? 1 : 0;
    if (lost)
        return c.fail(QStringLiteral("the scan stopped at address %1 of 1..%2; %3 %4 found")
                          .arg(c.ui->scannedAddress())
                          .arg(c.max)
                          .arg(found)
                          .arg(found == 1 ? QStringLiteral("drive") : QStringLiteral("drives")));
    if (found == 0) {
        // Silence is what a scan expects of an empty address; anything else is said.
        const QString why = c.state.link->lastFault() == LinkFault::NoReply ? QString() : c.reason();
        err() << "kdctl scan: " << failureLine(why, QStringLiteral("no drive answered at addresses 1..%1").arg(c.max))
              << Qt::endl;
        return c.result(false);
    }
    // A cancelled scan gives status 1 even when drives were found.
    return c.result(!net.scanCancelled);
}

int runRead(const QStringList &args)
{
    DriveCommand c;
    c.name = QStringLiteral("read");
    if (const int rc =
            c.parse(args, {QStringLiteral("--yes"), QStringLiteral("--flash-dir"), QStringLiteral("--progress")}, 1);
        rc >= 0)
        return rc;
    if (!c.open())
        return 1;
    const QString file = c.positional[0];
    ParameterTransfer t = c.state.parameterTransfer(*c.ui);
    if (!t.readAllCommand(QStringLiteral("DRIVE TYPE NOT SUPPORTED by PROGRAM!"))) {
        const QString notWritten = QStringLiteral("%1 was not written").arg(file);
        // The checks narrow the failure step by step: no identification, then a transfer that
        // never started (total 0), then a transfer that stopped partway.
        if (!c.identified())
            return c.fail(QStringLiteral("the drive was not identified; ") + notWritten);
        if (c.ui->transferTotal() == 0)
            return c.fail(QStringLiteral("the drive's model and firmware were not taken over; ") + notWritten);
        return c.fail(c.transferred("read") + QStringLiteral("; ") + notWritten);
    }
    // The file is written only after every parameter was read, so a partial read never leaves a
    // file behind.
    if (!writeSettingsFile(file, c.state.db, c.state.project, false, *c.ui)) {
        err() << "kdctl read: all " << c.ui->transferTotal() << " parameters were read, but " << file
              << " could not be written" << Qt::endl;
        return c.result(false);
    }
    err() << "kdctl read: " << modelLine(c.state, c.state.db.selectedKvaCode()) << ", firmware "
          << firmwareText(c.state.db.selectedFirmware()) << " written to " << file << Qt::endl;
    return c.result(true);
}

int runWrite(const QStringList &args)
{
    DriveCommand c;
    c.name = QStringLiteral("write");
    if (const int rc = c.parse(args,
                               {QStringLiteral("--yes"), QStringLiteral("--verify"), QStringLiteral("--flash-dir"),
                                QStringLiteral("--progress")},
                               1);
        rc >= 0)
        return rc;
    // The file is loaded before the link is opened, so a bad file never touches the line.
    if (!loadSettingsFile(c.positional[0], c.state.db, c.state.project, *c.ui)) {
        err() << "kdctl write: " << c.positional[0] << " could not be loaded; nothing was written to the drive"
              << Qt::endl;
        return 1;
    }
    if (!c.open())
        return 1;
    ParameterTransfer t = c.state.parameterTransfer(*c.ui);
    if (!t.writeAllCommand()) {
        // When nothing started, a drive that was identified or a refused question means the write
        // stopped before its first parameter; otherwise the identification failed.
        if (c.ui->transferTotal() == 0)
            return c.fail(c.identified() || c.ui->refused()
                              ? QStringLiteral("nothing was written to the drive")
                              : QStringLiteral("the drive was not identified; nothing was written to it"));
        // A notice of a failed store means every parameter went out, but the drive did not confirm
        // the store.
        if (c.ui->told(MessageId::StoreFailed))
            return c.fail(QStringLiteral("all %1 parameters were written, but the drive did not confirm the store "
                                         "command: the new values may be lost when the drive is switched off")
                              .arg(c.ui->transferTotal()));
        return c.fail(c.transferred("written") +
                      QStringLiteral("; the drive now holds a mix of old and new values and stored none of them"));
    }
    const QVector<int> &written = t.writtenEntries();
    // Missing entries are counted in the total; for example, 280 written and 9 missing give "280
    // of 289".
    const int total = int(written.size() + t.missingEntries().size());
    if (t.missingEntries().isEmpty()) {
        err() << "kdctl write: " << total << (total == 1 ? " parameter" : " parameters")
              << " written to the drive and stored" << Qt::endl;
    } else {
        err() << "kdctl write: " << written.size() << " of " << total
              << " parameters written to the drive and stored; the drive has no register for "
              << t.missingEntries().size()
              << " of them and left them out: " << t.missingTexts().join(QStringLiteral(", ")) << Qt::endl;
    }
    if (c.ui->refused())
        return c.result(false);
    if (!c.verify)
        return c.result(true);

    // Every written parameter read back and compared, word for word, with what was sent.
    const ControlMode mode = c.state.db.activeMode();
    int differ = 0;
    for (int i = 0; i < written.size(); ++i) {
        const ParameterDefinition &e = c.state.db.entry(written[i]);
        const RegisterRead r = c.state.link->readRegister(e.Register);
        // i is the number of parameters read back successfully before this one.
        if (!r)
            return c.fail(QStringLiteral("%1 of %2 written parameters read back, %3 of them differ; the write itself "
                                         "was completed and stored")
                              .arg(i)
                              .arg(written.size())
                              .arg(differ));
        // The raw word that was sent is rebuilt from the file's value and compared with the
        // drive's word, so any difference at all is reported.
        const quint16 sent = encodeValue(e, c.state.db.values(), written[i], mode);
        if (r.value == sent)
            continue;
        ++differ;
        // A list parameter shows its option text when the value matches an option; otherwise its
        // number is formatted.
        auto text = [&e](double v) {
            if (e.isList())
                if (const OptionItem *item = e.options.find(int(v)))
                    return item->text;
            return formatValue(e, v);
        };
        out() << entryId(e) << "\t" << e.code << "\t" << e.name << "\t"
              << text(c.state.db.values().value(written[i], mode)) << "\t"
              << text(e.isList() ? double(r.value) : decodeValue(e, r.value)) << "\t" << e.unit << "\n";
    }
    if (differ > 0) {
        err() << "kdctl write: verified " << written.size() << " parameters: " << differ
              << (differ == 1 ? " differs" : " differ") << " from the file" << Qt::endl;
        return c.result(false);
    }
    err() << "kdctl write: verified " << written.size() << " parameters: the drive holds the file's values" << Qt::endl;
    return c.result(true);
}

int runCompare(const QStringList &args)
{
    DriveCommand c;
    c.name = QStringLiteral("compare");
    if (const int rc = c.parse(args, {QStringLiteral("--yes"), QStringLiteral("--flash-dir")}, 1); rc >= 0)
        return rc;
    if (!loadSettingsFile(c.positional[0], c.state.db, c.state.project, *c.ui)) {
        err() << "kdctl compare: " << c.positional[0] << " could not be loaded; no comparison was made" << Qt::endl;
        return 1;
    }
    if (!c.open())
        return 1;
    ParameterTransfer t = c.state.parameterTransfer(*c.ui);
    if (!t.compareWithDrive()) {
        const QString none = QStringLiteral("no comparison was made");
        if (!c.identified())
            return c.fail(QStringLiteral("the drive was not identified; ") + none);
        if (c.ui->transferTotal() == 0)
            return c.fail(none);
        return c.fail(c.transferred("read") + QStringLiteral("; ") + none);
    }
    // The left column is the file's value in the active mode; the right is the value read from the
    // drive.
    const QVector<int> rows = t.differences();
    const ControlMode mode = c.state.db.activeMode();
    for (int n : rows) {
        const ParameterDefinition &e = c.state.db.entry(n);
        auto text = [&](float v) {
            if (e.isList())
                if (const OptionItem *item = e.options.find(int(v)))
                    return item->text;
            return formatValue(e, v);
        };
        out() << entryId(e) << "\t" << e.code << "\t" << e.name << "\t" << text(c.state.db.values().value(n, mode))
              << "\t" << text(c.state.db.values().incoming(n)) << "\t" << e.unit << "\n";
    }
    err() << "kdctl compare: " << rows.size() << (rows.size() == 1 ? " difference" : " differences") << Qt::endl;
    // Status 0 whenever the comparison ran, with or without differences, as the help says.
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
    // Code 0 means nothing matched, which includes a missing --scope.
    if (code == 0) {
        QStringList names;
        for (int i = 0; i < words.size(); ++i)
            names << QStringLiteral("%1 (%2, %3)").arg(words[i], scopes[i].caption).arg(scopes[i].code);
        err() << "kdctl reset-drive: give --scope as one of: " << names.join(QStringLiteral("; ")) << Qt::endl;
        return 2;
    }
    // Without --yes the link is never opened and nothing is sent, but the status is still 1.
    if (!c.yes) {
        err() << "kdctl reset-drive: the drive would reset \"" << caption << "\" (code " << code
              << ") to its factory values; run again with --yes to confirm" << Qt::endl;
        return 1;
    }
    if (!c.open())
        return 1;
    EditContext context = EditContext::of(c.state, *c.ui);
    FactoryDefaultReset reset(context);
    // chooseScope is given the code chosen by --scope.
    reset.chooseScope = [code] { return code; };
    if (!reset.run())
        return c.fail(QStringLiteral("the drive took %1 of the 3 commands of the reset").arg(c.watch->answered()));
    out() << "the drive reset \"" << caption << "\" (code " << code << ") to its factory values\n";
    return c.result(true);
}

namespace {

// Prints the summary, says every station that failed on standard error, and
// gives the exit status.
int finishLine(DriveCommand &c, LineBackup::Operation op, const LineBackup &line,
               const QList<LineStationResult> &results)
{
    // No results means the operation never started; its start error is said instead of a summary.
    if (results.isEmpty()) {
        err() << "kdctl " << c.name << ": " << line.startError() << Qt::endl;
        return c.result(false);
    }
    // The summary goes to standard output, stamped with the current time.
    out() << LineBackup::summaryText(op, c.dir, results, QDateTime::currentDateTime());
    for (const LineStationResult &r : results)
        if (!r.ok)
            err() << "kdctl " << c.name << ": station " << r.station << ": " << r.result << Qt::endl;
    bool ok = LineBackup::allOk(results);
    // Only a backup writes a summary file; if that write fails, the status is 1 even when every
    // station succeeded.
    if (op == LineBackup::Operation::Backup) {
        if (line.summaryWritten()) {
            err() << "kdctl backup: summary written to " << line.summaryPath() << Qt::endl;
        } else {
            err() << "kdctl backup: the summary " << line.summaryPath() << " could not be written ("
                  << line.summaryError() << ")" << Qt::endl;
            ok = false;
        }
    }
    return c.result(ok);
}

} // namespace

int runBackup(const QStringList &args)
{
    DriveCommand c;
    c.name = QStringLiteral("backup");
    if (const int rc = c.parse(args,
                               {QStringLiteral("--stations"), QStringLiteral("--dir"), QStringLiteral("--yes"),
                                QStringLiteral("--flash-dir")},
                               0);
        rc >= 0)
        return rc;
    QList<int> stations;
    QString why;
    // --dir is checked first, so a missing folder is reported before any error in the stations
    // list.
    if (c.dir.isEmpty() || !LineBackup::parseStations(c.stations, &stations, &why)) {
        err() << "kdctl backup: " << (c.dir.isEmpty() ? QStringLiteral("give the folder with --dir DIR") : why)
              << Qt::endl;
        return 2;
    }
    if (!c.open())
        return 1;
    LineBackup line(c.state, *c.ui);
    const QList<LineStationResult> results = line.backup(stations, c.dir);
    return finishLine(c, LineBackup::Operation::Backup, line, results);
}

int runRestore(const QStringList &args)
{
    DriveCommand c;
    c.name = QStringLiteral("restore");
    if (const int rc =
            c.parse(args, {QStringLiteral("--dir"), QStringLiteral("--yes"), QStringLiteral("--flash-dir")}, 0);
        rc >= 0)
        return rc;
    if (c.dir.isEmpty()) {
        err() << "kdctl restore: give the folder with --dir DIR" << Qt::endl;
        return 2;
    }
    QString why;
    // The folder is scanned before the --yes check, so the refusal can list the stations that
    // would be overwritten; a folder without backups gives status 1.
    const QMap<int, QString> backups = LineBackup::backupsIn(c.dir, &why);
    if (backups.isEmpty()) {
        err() << "kdctl restore: " << why << Qt::endl;
        return 1;
    }
    if (!c.yes) {
        QStringList list;
        // QMap keys come in ascending order, so the stations are listed sorted.
        for (int s : backups.keys())
            list << QString::number(s);
        err() << "kdctl restore: the parameters of stations " << list.join(QLatin1Char(','))
              << " would be overwritten with their backups; run again with --yes to confirm" << Qt::endl;
        return 1;
    }
    if (!c.open())
        return 1;
    LineBackup line(c.state, *c.ui);
    const QList<LineStationResult> results = line.restore(c.dir, true);
    return finishLine(c, LineBackup::Operation::Restore, line, results);
}

int runCompareLine(const QStringList &args)
{
    DriveCommand c;
    c.name = QStringLiteral("compare-line");
    if (const int rc =
            c.parse(args, {QStringLiteral("--dir"), QStringLiteral("--yes"), QStringLiteral("--flash-dir")}, 0);
        rc >= 0)
        return rc;
    if (c.dir.isEmpty()) {
        err() << "kdctl compare-line: give the folder with --dir DIR" << Qt::endl;
        return 2;
    }
    // compare-line writes nothing to the drives, so it opens the line without needing --yes.
    if (!c.open())
        return 1;
    LineBackup line(c.state, *c.ui);
    const QList<LineStationResult> results = line.compare(c.dir);
    return finishLine(c, LineBackup::Operation::Compare, line, results);
}
