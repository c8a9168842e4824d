#include "linkoptions.h"

#include "commands.h"

#include <QTextStream>

const char *const kLinkOptionsHelp = KD_LINK_OPTIONS_HELP;

bool ParseOptionInt(const QString &command, const QString &option, const QString &text, int lo, int hi, int *out)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < lo || v > hi) {
        Err() << "kdctl " << command << ": " << option << " must be " << lo << ".." << hi << ", not '" << text << "'"
              << Qt::endl;
        return false;
    }
    *out = v;
    return true;
}

bool ParseLinkOptions(const QString &command, const QStringList &args, LinkOptions *options, QStringList *rest)
{
    static const QStringList valued{"--port", "--tcp", "--baud", "--parity", "--stop", "--station", "--response-delay",
                                    "--tx-delay"};
    CommSettings &s = options->Settings;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--echo")) {
            s.EchoBack = true;
            continue;
        }
        if (a == QLatin1String("--rts")) {
            s.RtsControl = true;
            continue;
        }
        if (!valued.contains(a)) {
            rest->append(a);
            continue;
        }
        if (i + 1 >= args.size()) {
            Err() << "kdctl " << command << ": " << a << " needs a value" << Qt::endl;
            return false;
        }
        const QString v = args[++i];
        if (a == QLatin1String("--port")) {
            options->Port = v;
        } else if (a == QLatin1String("--tcp")) {
            options->Tcp = v;
        } else if (a == QLatin1String("--baud")) {
            int baud = 0;
            if (!ParseOptionInt(command, a, v, 0, 1000000, &baud))
                return false;
            s.BaudIndex = -1;
            for (int k = 0; k < 4; ++k)
                if (CommSettings::BaudRates[k] == baud)
                    s.BaudIndex = k;
            if (s.BaudIndex < 0) {
                Err() << "kdctl " << command << ": --baud must be 4800, 9600, 19200 or 38400" << Qt::endl;
                return false;
            }
        } else if (a == QLatin1String("--parity")) {
            const QStringList names{"none", "odd", "even"};
            s.Parity = int(names.indexOf(v.toLower()));
            if (s.Parity < 0) {
                Err() << "kdctl " << command << ": --parity must be none, odd or even" << Qt::endl;
                return false;
            }
        } else if (a == QLatin1String("--stop")) {
            if (!ParseOptionInt(command, a, v, 1, 2, &s.StopBits))
                return false;
        } else if (a == QLatin1String("--station")) {
            if (!ParseOptionInt(command, a, v, 1, 254, &s.Address))
                return false;
        } else if (a == QLatin1String("--response-delay")) {
            if (!ParseOptionInt(command, a, v, 5, 2000, &s.ResponseDelayMs))
                return false;
        } else if (a == QLatin1String("--tx-delay")) {
            if (!ParseOptionInt(command, a, v, 0, 100, &s.TransmissionDelayMs))
                return false;
        }
    }
    return true;
}

bool FinishLinkOptions(const QString &command, LinkOptions *options)
{
    CommSettings &s = options->Settings;
    if (options->Port.isEmpty() == options->Tcp.isEmpty()) {
        Err() << "kdctl " << command << ": give the line with either --port DEVICE or --tcp ADDRESS[:PORT]"
              << Qt::endl;
        return false;
    }
    if (!options->Tcp.isEmpty()) {
        s.Medium = CommSettings::ModbusTcp;
        s.RegisterOffset = -1;
        s.IpAddress = options->Tcp.section(QLatin1Char(':'), 0, 0);
        if (options->Tcp.contains(QLatin1Char(':'))) {
            int p = 0;
            if (!ParseOptionInt(command, QStringLiteral("the TCP port"), options->Tcp.section(QLatin1Char(':'), 1), 1,
                                65535, &p))
                return false;
            s.TcpPort = static_cast<quint16>(p);
        }
    } else {
        s.PortName = options->Port;
    }
    return true;
}
