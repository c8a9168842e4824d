#include "commands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

QTextStream &Out()
{
    static QTextStream out(stdout);
    return out;
}

QTextStream &Err()
{
    static QTextStream err(stderr);
    return err;
}

namespace {

const CliCommand kCommands[] = {
    {"table", "table [--model CODE] [--firmware NUMBER] [--mode VF|PG|FL|FLPG] [--csv|--json]", kTableHelp, RunTable},
    {"flash-check", "flash-check FILE", kFlashCheckHelp, RunFlashCheck},
    {"reg", "reg get REGISTER | reg set REGISTER VALUE  (--port DEVICE [--baud B --parity P --stop N --echo --rts] | --tcp ADDRESS[:PORT]) [--station N --response-delay MS --tx-delay MS]", kRegHelp, RunReg},
    {"identify", "identify (--port DEVICE | --tcp ADDRESS[:PORT]) [line options]", kIdentifyHelp, RunIdentify},
    {"scan", "scan [--max N] (--port DEVICE | --tcp ADDRESS[:PORT]) [line options]", kScanHelp, RunScan},
    {"read", "read FILE.KDS [--flash-dir DIR] [--progress] (--port DEVICE | --tcp ADDRESS[:PORT]) [line options]", kReadHelp, RunRead},
    {"write", "write FILE.KDS [--yes] [--flash-dir DIR] [--progress] (--port DEVICE | --tcp ADDRESS[:PORT]) [line options]", kWriteHelp, RunWrite},
    {"compare", "compare FILE.KDS [--yes] [--flash-dir DIR] (--port DEVICE | --tcp ADDRESS[:PORT]) [line options]", kCompareHelp, RunCompare},
    {"show", "show FILE.KDS [--mode VF|PG|FL|FLPG] [--advanced] [--flash-dir DIR] [--yes] [--csv|--json]", kShowHelp, RunShow},
};

void PrintUsage(QTextStream &s)
{
    s << "kdctl - the command-line front end of KD Series Orvex\n\n"
         "Usage: kdctl COMMAND [OPTIONS]\n\nCommands:\n";
    for (const CliCommand &c : kCommands)
        s << "  kdctl " << c.Synopsis << "\n";
    s << "\n'kdctl help COMMAND' or 'kdctl COMMAND --help' explains one command.\n"
         "Exit status is 0 only when the command succeeded.\n";
}

void PrintFullHelp(QTextStream &s)
{
    PrintUsage(s);
    for (const CliCommand &c : kCommands)
        s << "\n" << c.Synopsis << "\n" << c.Help;
    s.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VANTREL"));
    QCoreApplication::setApplicationName(QStringLiteral("KD"));
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        PrintUsage(Err());
        Err().flush();
        return 2;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        PrintFullHelp(Out());
        return 0;
    }
    if (name == QLatin1String("help")) {
        for (const CliCommand &c : kCommands) {
            if (!args.isEmpty() && args.first() == QLatin1String(c.Name)) {
                Out() << "kdctl " << c.Synopsis << "\n\n" << c.Help;
                Out().flush();
                return 0;
            }
        }
        PrintFullHelp(Out());
        return 0;
    }
    for (const CliCommand &c : kCommands) {
        if (name == QLatin1String(c.Name)) {
            if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
                Out() << "kdctl " << c.Synopsis << "\n\n" << c.Help;
                Out().flush();
                return 0;
            }
            const int rc = c.Run(args);
            Out().flush();
            Err().flush();
            return rc;
        }
    }
    Err() << "kdctl: unknown command '" << name << "'\n\n";
    PrintUsage(Err());
    Err().flush();
    return 2;
}
