/*
 * Reads the link options of a command in two passes. `parseLinkOptions` scans the arguments once,
 * stores the line options and serial settings, and passes every other argument through in order.
 * `finishLinkOptions` then requires exactly one line, fills in the settings for its medium and
 * opens the trace. Each of these shares `parseOptionInt` for range checks. Every failure prints
 * one line tagged with the command and returns false.
 */
#include "linkoptions.h"

#include "commands.h"

#include "link/linktracelog.h"

#include <QFile>

#include <QTextStream>

const char *const kLinkOptionsHelp = KD_LINK_OPTIONS_HELP;

// Accepts only whole numbers in the inclusive range lo..hi. On failure `*out` is left unchanged;
// for example, `--stop 3` prints "--stop must be 1..2, not '3'".
bool parseOptionInt(const QString &command, const QString &option, const QString &text, int lo, int hi, int *out)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < lo || v > hi) {
        err() << "kdctl " << command << ": " << option << " must be " << lo << ".." << hi << ", not '" << text << "'"
              << Qt::endl;
        return false;
    }
    *out = v;
    return true;
}

bool parseLinkOptions(const QString &command, const QStringList &args, LinkOptions *options, QStringList *rest)
{
    // These options consume the next argument. Anything else, other than the two flags, goes to
    // `rest` unchanged, including unknown options, so the calling command rejects or uses them.
    static const QStringList valued{"--port", "--tcp",     "--rtu-tcp",        "--baud",     "--parity",
                                    "--stop", "--station", "--response-delay", "--tx-delay", "--trace"};
    CommSettings &s = options->settings;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--echo")) {
            s.echoBack = true;
            continue;
        }
        if (a == QLatin1String("--rts")) {
            s.rtsControl = true;
            continue;
        }
        if (!valued.contains(a)) {
            rest->append(a);
            continue;
        }
        // A valued option given as the last argument has nothing to read and fails.
        if (i + 1 >= args.size()) {
            err() << "kdctl " << command << ": " << a << " needs a value" << Qt::endl;
            return false;
        }
        // Advancing `i` makes the value skip the option scan, so `--trace --port` takes "--port"
        // as the trace path. An option given again overwrites the earlier value.
        const QString &v = args[++i];
        if (a == QLatin1String("--port")) {
            options->port = v;
        } else if (a == QLatin1String("--tcp")) {
            options->tcp = v;
        } else if (a == QLatin1String("--rtu-tcp")) {
            options->rtuTcp = v;
        } else if (a == QLatin1String("--baud")) {
            int baud = 0;
            // The range check only rejects non-numbers; the rate must then equal one of the first
            // four `BaudRates` entries, and its index is stored rather than the rate.
            if (!parseOptionInt(command, a, v, 0, 1000000, &baud))
                return false;
            s.baudIndex = -1;
            for (int k = 0; k < 4; ++k)
                if (CommSettings::BaudRates[k] == baud)
                    s.baudIndex = k;
            if (s.baudIndex < 0) {
                err() << "kdctl " << command << ": --baud must be 4800, 9600, 19200 or 38400" << Qt::endl;
                return false;
            }
        } else if (a == QLatin1String("--parity")) {
            const QStringList names{"none", "odd", "even"};
            // The parity is stored as its index in `names`, matched without case: none 0, odd 1,
            // even 2.
            s.parity = int(names.indexOf(v.toLower()));
            if (s.parity < 0) {
                err() << "kdctl " << command << ": --parity must be none, odd or even" << Qt::endl;
                return false;
            }
        } else if (a == QLatin1String("--stop")) {
            if (!parseOptionInt(command, a, v, 1, 2, &s.stopBits))
                return false;
        } else if (a == QLatin1String("--station")) {
            if (!parseOptionInt(command, a, v, 1, 254, &s.address))
                return false;
        } else if (a == QLatin1String("--response-delay")) {
            if (!parseOptionInt(command, a, v, 5, 2000, &s.responseDelayMs))
                return false;
        } else if (a == QLatin1String("--trace")) {
            options->tracePath = v;
        } else if (a == QLatin1String("--tx-delay")) {
            if (!parseOptionInt(command, a, v, 0, 100, &s.transmissionDelayMs))
                return false;
        }
    }
    return true;
}

bool finishLinkOptions(const QString &command, LinkOptions *options)
{
    CommSettings &s = options->settings;
    // An option given with an empty value counts as not given, so `--port ""` alone fails here.
    const int lines = int(!options->port.isEmpty()) + int(!options->tcp.isEmpty()) + int(!options->rtuTcp.isEmpty());
    if (lines != 1) {
        err() << "kdctl " << command
              << ": give the line with one of --port DEVICE, --tcp ADDRESS[:PORT] or --rtu-tcp HOST[:PORT]" << Qt::endl;
        return false;
    }
    if (!options->tcp.isEmpty()) {
        s.medium = CommSettings::ModbusTcp;
        s.registerOffset = -1;
        s.ipAddress = options->tcp.section(QLatin1Char(':'), 0, 0);
        if (options->tcp.contains(QLatin1Char(':'))) {
            int p = 0;
            if (!parseOptionInt(command, QStringLiteral("the TCP port"), options->tcp.section(QLatin1Char(':'), 1), 1,
                                65535, &p))
                return false;
            s.tcpPort = static_cast<quint16>(p);
        }
    } else if (!options->rtuTcp.isEmpty()) {
        s.medium = CommSettings::RtuOverTcp;
        s.registerOffset = CommSettings::registerOffsetFor(s.medium);
        // HOST, HOST:PORT, or [IPv6]:PORT
        QString host = options->rtuTcp;
        QString port;
        // "[fe80::1]:502" gives close 8, port "502" and host "fe80::1", while "[::1]" gives host
        // "::1" and no port. Text whose bracket does not close this way stays whole for the host
        // check.
        if (host.startsWith(QLatin1Char('['))) {
            const qsizetype close = host.indexOf(QLatin1Char(']'));
            if (close > 0 && (close + 1 == host.size() || host.at(close + 1) == QLatin1Char(':'))) {
                port = host.mid(close + 2);
                host = host.mid(1, close - 1);
            }
        } else if (host.count(QLatin1Char(':')) == 1) {
            port = host.section(QLatin1Char(':'), 1);
            host = host.section(QLatin1Char(':'), 0, 0);
        }
        if (!CommSettings::isValidHostText(host)) {
            err() << "kdctl " << command << ": --rtu-tcp needs the gateway's host name or address, not '"
                  << options->rtuTcp << "'" << Qt::endl;
            return false;
        }
        s.rtuTcpHost = host;
        // A trailing colon still goes through the port check and fails. Without a port the setting
        // keeps its existing value.
        if (!port.isEmpty() || options->rtuTcp.endsWith(QLatin1Char(':'))) {
            int p = 0;
            if (!parseOptionInt(command, QStringLiteral("the gateway port"), port, 1, 65535, &p))
                return false;
            s.rtuTcpPort = static_cast<quint16>(p);
        }
    } else {
        s.portName = options->port;
    }
    if (!options->tracePath.isEmpty()) {
        auto file = std::make_shared<QFile>();
        // "-" sends the trace to standard error unbuffered instead of to a file.
        const bool toStderr = options->tracePath == QLatin1String("-");
        if (toStderr) {
            file->open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
        } else {
            file->setFileName(options->tracePath);
            // Truncate replaces any existing trace file.
            if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
                err() << "kdctl " << command << ": the trace file " << options->tracePath
                      << " could not be opened: " << file->errorString() << Qt::endl;
                return false;
            }
        }
        // Only the file keeps the lines: the log's ring holds one.
        options->trace = std::make_shared<LinkTraceLog>(1);
        options->trace->setCopy(file.get());
        // `setCopy` receives a plain pointer, so `traceFile` holds the file open for as long as
        // the options are kept.
        options->traceFile = file;
    }
    return true;
}
