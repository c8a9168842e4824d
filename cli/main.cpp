/*
 * Entry point of kdctl: it builds the application object, answers --help, --version and "help
 * COMMAND" from the command table, and otherwise hands the first argument to the matching
 * command's run function with the remaining arguments. out() and err() give every command and main
 * one shared text stream each on standard output and standard error. Because the streams buffer,
 * main flushes both after a command returns, so nothing stays unwritten at exit. A missing or
 * unknown command gives exit status 2; otherwise the command's own status is returned unchanged.
 */
#include "commands.h"

#include "core/programsettings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

// A function-local static, created on first use and shared by every caller, so text from commands
// and from main goes through one buffer in the order written; main flushes it before returning.
QTextStream &out()
{
    static QTextStream out(stdout);
    return out;
}

// Same as out() for standard error; text ended with Qt::endl is flushed at once, anything else
// waits for an explicit flush.
QTextStream &err()
{
    static QTextStream err(stderr);
    return err;
}

namespace {

// One entry per command: the name matched exactly against the first argument, the synopsis for the
// usage list, the help text and the run function that gets the remaining arguments and returns the
// exit status. The table's order is the order of the usage and the full help; the first entry
// whose name matches is the one run.
const CliCommand kCommands[] = {
    {"table", "table [--model CODE] [--firmware NUMBER] [--mode VF|PG|FL|FLPG] [--csv|--json]", kTableHelp, runTable},
    {"flash-check", "flash-check FILE", kFlashCheckHelp, runFlashCheck},
    {"reg",
     "reg get REGISTER | reg set REGISTER VALUE  (--port DEVICE [--baud B --parity P --stop N --echo --rts] | --tcp "
     "ADDRESS[:PORT] | --rtu-tcp HOST[:PORT]) [--station N --response-delay MS --tx-delay MS]",
     kRegHelp, runReg},
    {"identify", "identify [--yes] (--port DEVICE | --tcp ADDRESS[:PORT] | --rtu-tcp HOST[:PORT]) [line options]",
     kIdentifyHelp, runIdentify},
    {"scan", "scan [--max N] [--yes] (--port DEVICE | --tcp ADDRESS[:PORT] | --rtu-tcp HOST[:PORT]) [line options]",
     kScanHelp, runScan},
    {"read",
     "read FILE.KDS [--yes] [--flash-dir DIR] [--progress] (--port DEVICE | --tcp ADDRESS[:PORT] | --rtu-tcp "
     "HOST[:PORT]) [line options]",
     kReadHelp, runRead},
    {"write",
     "write FILE.KDS [--yes] [--verify] [--flash-dir DIR] [--progress] (--port DEVICE | --tcp ADDRESS[:PORT] | "
     "--rtu-tcp HOST[:PORT]) [line "
     "options]",
     kWriteHelp, runWrite},
    {"compare",
     "compare FILE.KDS [--yes] [--flash-dir DIR] (--port DEVICE | --tcp ADDRESS[:PORT] | --rtu-tcp HOST[:PORT]) [line "
     "options]",
     kCompareHelp, runCompare},
    {"backup",
     "backup --stations LIST --dir DIR [--yes] [--flash-dir DIR] (--port DEVICE | --tcp ADDRESS[:PORT] | --rtu-tcp "
     "HOST[:PORT]) [line options]",
     kBackupHelp, runBackup},
    {"restore",
     "restore --dir DIR [--yes] [--flash-dir DIR] (--port DEVICE | --tcp ADDRESS[:PORT] | --rtu-tcp HOST[:PORT]) [line "
     "options]",
     kRestoreHelp, runRestore},
    {"compare-line",
     "compare-line --dir DIR [--yes] [--flash-dir DIR] (--port DEVICE | --tcp ADDRESS[:PORT] | --rtu-tcp HOST[:PORT]) "
     "[line options]",
     kCompareLineHelp, runCompareLine},
    {"show", "show FILE.KDS [--mode VF|PG|FL|FLPG] [--advanced] [--flash-dir DIR] [--yes] [--csv|--json]", kShowHelp,
     runShow},
    {"search", "search WORDS... [--model CODE] [--advanced] [--yes]", kSearchHelp, runSearch},
    {"set", "set FILE.KDS CODE=VALUE... [--mode VF|PG|FL|FLPG] [--advanced] [--flash-dir DIR] [--yes]", kSetHelp,
     runSet},
    {"diff", "diff A.KDS B.KDS [--mode VF|PG|FL|FLPG] [--advanced] [--flash-dir DIR] [--yes]", kDiffHelp, runDiff},
    {"report",
     "report FILE.KDS --kind program|modified --format pdf|xls|rtf|html|jpg|gif|bmp|tiff --out PATH [--mode MODE] "
     "[--advanced] [--flash-dir DIR] [--yes]",
     kReportHelp, runReport},
    {"reset-drive",
     "reset-drive --scope SCOPE --yes (--port DEVICE | --tcp ADDRESS[:PORT] | --rtu-tcp HOST[:PORT]) [line options]",
     kResetDriveHelp, runResetDrive},
    {"record",
     "record SIGNAL... --out FILE.KDO [--duration S] [--trigger CH:rise|fall:LEVEL[:single]] "
     "[--trigger rise|fall:SIGNAL:LEVEL [--pre S]] [--rate N] [--yes] "
     "(--port DEVICE | --tcp ADDRESS[:PORT] | --rtu-tcp HOST[:PORT]) [line options]",
     kRecordHelp, runRecord},
    {"trend-show", "trend-show FILE.KDO [--csv] [--yes]", kTrendShowHelp, runTrendShow},
    {"faults", "faults [--clear] (--port DEVICE | --tcp ADDRESS[:PORT] | --rtu-tcp HOST[:PORT]) [line options]",
     kFaultsHelp, runFaults},
    {"status", "status (--port DEVICE | --tcp ADDRESS[:PORT] | --rtu-tcp HOST[:PORT]) [line options]", kStatusHelp,
     runStatus},
    {"watch",
     "watch SIGNAL... [--interval MS] [--count N] [--csv] [--yes] (--port DEVICE | --tcp ADDRESS[:PORT] | --rtu-tcp "
     "HOST[:PORT]) [line "
     "options]",
     kWatchHelp, runWatch},
    {"monitor-show", "monitor-show FILE.KDM [--yes]", kMonitorShowHelp, runMonitorShow},
};

// Short usage: one synopsis line per command, each prefixed with "kdctl ".
void printUsage(QTextStream &s)
{
    s << "kdctl - the command-line front end of KD Series Orvex\n\n"
         "Usage: kdctl COMMAND [OPTIONS]\n\nCommands:\n";
    for (const CliCommand &c : kCommands)
        s << "  kdctl " << c.synopsis << "\n";
    s << "\n'kdctl help COMMAND' or 'kdctl COMMAND --help' explains one command;\n"
         "'kdctl --version' prints the version.\n"
         "Exit status is 0 only when the command succeeded.\n";
}

// Full help is the usage followed by every command's synopsis and help text; it flushes because
// its callers return right after.
void printFullHelp(QTextStream &s)
{
    printUsage(s);
    for (const CliCommand &c : kCommands)
        s << "\n" << c.synopsis << "\n" << c.help;
    s.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    // Reports lay out text with fonts, which need a GUI application; without a
    // display it draws offscreen.
    const bool drawsReports = argc > 1 && qstrcmp(argv[1], "report") == 0;
    // Only when QT_QPA_PLATFORM is unset, so a platform the user chose is kept; it has to be set
    // before the application object is constructed, since the platform plugin is chosen then.
    if (drawsReports && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only "report" gets a QGuiApplication; every other command runs on a QCoreApplication, which
    // loads no platform plugin.
    std::unique_ptr<QCoreApplication> application =
        drawsReports ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication &app = *application;
    // QSettings objects created without a file name take their location from these two names.
    QCoreApplication::setOrganizationName(QStringLiteral("VANTREL"));
    QCoreApplication::setApplicationName(QStringLiteral("KD"));
    // Drops the program name: "kdctl reg get 5" gives ["reg", "get", "5"], then name "reg" and
    // args ["get", "5"].
    QStringList args = app.arguments().mid(1);
    // No command at all is a usage error: the usage goes to standard error and the status is 2, as
    // for an unknown command.
    if (args.isEmpty()) {
        printUsage(err());
        err().flush();
        return 2;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        printFullHelp(out());
        return 0;
    }
    if (name == QLatin1String("--version")) {
        out() << "kdctl " << ProgramSettings::ProgramVersion << "\n";
        out().flush();
        return 0;
    }
    // "help" with no command name, or a name not in the table, falls back to the full help, still
    // with status 0.
    if (name == QLatin1String("help")) {
        for (const CliCommand &c : kCommands) {
            if (!args.isEmpty() && args.first() == QLatin1String(c.name)) {
                out() << "kdctl " << c.synopsis << "\n\n" << c.help;
                out().flush();
                return 0;
            }
        }
        printFullHelp(out());
        return 0;
    }
    for (const CliCommand &c : kCommands) {
        if (name == QLatin1String(c.name)) {
            // --help or -h anywhere among a command's arguments shows that command's help instead
            // of running it.
            if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
                out() << "kdctl " << c.synopsis << "\n\n" << c.help;
                out().flush();
                return 0;
            }
            const int rc = c.run(args);
            out().flush();
            err().flush();
            return rc;
        }
    }
    // An unknown command names itself, then the usage follows, all on standard error.
    err() << "kdctl: unknown command '" << name << "'\n\n";
    printUsage(err());
    err().flush();
    return 2;
}
