// kdsim, the virtual KD Series drive: a MODBUS RTU slave on a pseudo-terminal
// or a serial port, and a MODBUS/TCP server, for one drive or a network.

#include "controlchannel.h"
#include "modbusslave.h"
#include "posixio.h"
#include "rtulink.h"
#include "simlog.h"
#include "tcplink.h"

#include "platform/runtimefolder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTimer>
#include <cstdio>

namespace {

void PrintLine(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

int Fail(const QString &message)
{
    SimLog::Note(message);
    return 2;
}

bool ParseStations(const QString &text, QList<int> *stations)
{
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList range = part.split(QLatin1Char('-'));
        qint64 a = 0, b = 0;
        if (range.size() > 2 || !ParseNumber(range.first(), &a) || !ParseNumber(range.last(), &b) || a < 1 || b > 247
            || a > b)
            return false;
        for (qint64 s = a; s <= b; ++s)
            if (!stations->contains(int(s)))
                stations->append(int(s));
    }
    return !stations->isEmpty();
}

// "VALUE" for every station, or "STATION=VALUE" for one.
bool SplitPerStation(const QString &option, int *station, QString *value)
{
    const qsizetype eq = option.indexOf(QLatin1Char('='));
    if (eq < 0) {
        *station = 0;
        *value = option;
        return true;
    }
    qint64 s = 0;
    if (!ParseNumber(option.left(eq), &s) || s < 1 || s > 247)
        return false;
    *station = int(s);
    *value = option.mid(eq + 1);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kdsim"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "kdsim, the virtual KD Series drive: a MODBUS RTU slave on a new pseudo-terminal (default) or a serial "
        "port, and/or a MODBUS/TCP server. Prints one line per link (PTY, SERIAL, TCP), then READY; reads "
        "control commands on standard input (type help)."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {QStringLiteral("stations"), QStringLiteral("Station addresses on the line, e.g. 1,2,5 or 1-4."), QStringLiteral("LIST"), QStringLiteral("1")},
        {QStringLiteral("model"), QStringLiteral("Drive model: KvaCode (0x60010) or catalogue code (N4007P5); STATION=CODE for one station. Repeatable."), QStringLiteral("CODE")},
        {QStringLiteral("firmware"), QStringLiteral("Firmware version word, e.g. 0x1203; STATION=WORD for one station. Repeatable."), QStringLiteral("WORD")},
        {QStringLiteral("pty"), QStringLiteral("Serve a new pseudo-terminal (the default without --port and --tcp).")},
        {QStringLiteral("port"), QStringLiteral("Serve this real serial port instead of a new pseudo-terminal."), QStringLiteral("DEVICE")},
        {QStringLiteral("baud"), QStringLiteral("Baud rate (default 19200)."), QStringLiteral("B"), QStringLiteral("19200")},
        {QStringLiteral("parity"), QStringLiteral("none, odd or even (default even)."), QStringLiteral("P"), QStringLiteral("even")},
        {QStringLiteral("stop"), QStringLiteral("Stop bits, 1 or 2 (default 1)."), QStringLiteral("N"), QStringLiteral("1")},
        {QStringLiteral("pace"), QStringLiteral("Send every reply no earlier than a real line at --baud would deliver it.")},
        {QStringLiteral("turnaround"), QStringLiteral("The drive's turnaround in ms when pacing (default 2)."), QStringLiteral("MS"), QStringLiteral("2")},
        {QStringLiteral("echo"), QStringLiteral("Send back every request byte before the reply (two-wire RS-485 adapter).")},
        {QStringLiteral("tcp"), QStringLiteral("MODBUS/TCP server on ADDRESS:PORT; without a port 502 when it may be bound, else 5020; port 0 picks a free port."), QStringLiteral("ADDRESS[:PORT]")},
        {QStringLiteral("verbose"), QStringLiteral("Log every request and reply in hexadecimal with a timestamp (standard error).")},
        {QStringLiteral("do"), QStringLiteral("Run a control command before READY. Repeatable."), QStringLiteral("COMMAND")},
    });
    parser.process(app);
    SimLog::SetVerbose(parser.isSet(QStringLiteral("verbose")));

    ModelCatalogue catalogue;
    QString error;
    if (!catalogue.Init(&error))
        return Fail(QStringLiteral("parameter table error: ") + error);

    QList<int> stations;
    if (!ParseStations(parser.value(QStringLiteral("stations")), &stations))
        return Fail(QStringLiteral("bad --stations '%1' (addresses 1..247, e.g. 1,2,5)").arg(parser.value(QStringLiteral("stations"))));

    QMap<int, quint32> models;
    QMap<int, quint16> firmwares;
    quint32 defaultModel = ParameterDatabase::DefaultKvaCode;
    quint16 defaultFirmware = 0; // standard firmware
    for (const QString &opt : parser.values(QStringLiteral("model"))) {
        int s = 0;
        QString v;
        quint32 code = 0;
        if (!SplitPerStation(opt, &s, &v) || !catalogue.ParseModel(v, &code))
            return Fail(QStringLiteral("unknown model '%1' (a KvaCode such as 0x60010 or a catalogue code such as N4007P5)").arg(opt));
        if (s == 0)
            defaultModel = code;
        else
            models.insert(s, code);
    }
    for (const QString &opt : parser.values(QStringLiteral("firmware"))) {
        int s = 0;
        QString v;
        qint64 word = 0;
        if (!SplitPerStation(opt, &s, &v) || !ParseNumber(v, &word) || word < 0 || word > 0xFFFF)
            return Fail(QStringLiteral("bad firmware word '%1' (e.g. 0x1203)").arg(opt));
        if (s == 0)
            defaultFirmware = quint16(word);
        else
            firmwares.insert(s, quint16(word));
    }

    ModbusSlave slave(catalogue);
    for (int s : stations)
        slave.AddStation(s, models.value(s, defaultModel), firmwares.value(s, defaultFirmware));
    for (int s : models.keys() + firmwares.keys())
        if (!stations.contains(s))
            return Fail(QStringLiteral("station %1 is not in --stations").arg(s));

    RtuTiming timing;
    bool ok = false;
    timing.baud = parser.value(QStringLiteral("baud")).toInt(&ok);
    if (!ok || timing.baud < 300 || timing.baud > 4000000)
        return Fail(QStringLiteral("bad --baud '%1'").arg(parser.value(QStringLiteral("baud"))));
    timing.pace = parser.isSet(QStringLiteral("pace"));
    timing.turnaroundMs = parser.value(QStringLiteral("turnaround")).toDouble(&ok);
    if (!ok || timing.turnaroundMs < 0 || timing.turnaroundMs > 10000)
        return Fail(QStringLiteral("bad --turnaround '%1'").arg(parser.value(QStringLiteral("turnaround"))));
    const QString parityText = parser.value(QStringLiteral("parity")).toLower();
    const char parity = parityText == QLatin1String("none") ? 'N' : parityText == QLatin1String("odd") ? 'O' : parityText == QLatin1String("even") ? 'E' : 0;
    if (!parity)
        return Fail(QStringLiteral("bad --parity '%1' (none, odd or even)").arg(parityText));
    const QString stopText = parser.value(QStringLiteral("stop"));
    if (stopText != QLatin1String("1") && stopText != QLatin1String("2"))
        return Fail(QStringLiteral("bad --stop '%1' (1 or 2)").arg(stopText));

    TerminationWatcher watcher;
    watcher.Install();
    QObject::connect(&watcher, &TerminationWatcher::Terminate, &app, &QCoreApplication::quit);

    const bool wantTcp = parser.isSet(QStringLiteral("tcp"));
    const bool wantSerial = parser.isSet(QStringLiteral("port"));
    const bool wantPty = parser.isSet(QStringLiteral("pty")) || (!wantTcp && !wantSerial);
    const bool echo = parser.isSet(QStringLiteral("echo"));

    QStringList stationTexts;
    for (int s : stations)
        stationTexts << QString::number(s);
    const QString description = QStringLiteral("KD virtual drive (kdsim) stations ") + stationTexts.join(QLatin1Char(','));

    QStringList startLines;
    QString ptyPath;
    if (wantPty) {
        auto *pty = new PtyChannel(&app);
        if (!pty->Open(&error))
            return Fail(error);
        new RtuLink(slave, pty, timing, echo, &app);
        ptyPath = pty->Name();
        startLines << QStringLiteral("PTY ") + ptyPath;
    }
    if (wantSerial) {
        auto *serial = new SerialChannel(&app);
        if (!serial->Open(parser.value(QStringLiteral("port")), timing.baud, parity, stopText.toInt(), &error))
            return Fail(error);
        new RtuLink(slave, serial, timing, echo, &app);
        startLines << QStringLiteral("SERIAL ") + serial->Name();
    }
    if (wantTcp) {
        const QString tcpOption = parser.value(QStringLiteral("tcp"));
        QString host = tcpOption;
        int port = -1;
        // ADDRESS, ADDRESS:PORT, :PORT, or [IPv6]:PORT
        qsizetype colon = -1;
        if (tcpOption.startsWith(QLatin1Char('[')))
            colon = tcpOption.indexOf(QLatin1String("]:")) >= 0 ? tcpOption.indexOf(QLatin1String("]:")) + 1 : -1;
        else if (tcpOption.count(QLatin1Char(':')) == 1)
            colon = tcpOption.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            host = tcpOption.left(colon);
            port = tcpOption.mid(colon + 1).toInt(&ok);
            if (!ok || port < 0 || port > 65535)
                return Fail(QStringLiteral("bad --tcp port in '%1'").arg(tcpOption));
        }
        host.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        if (host.isEmpty())
            host = QStringLiteral("127.0.0.1");
        QHostAddress address;
        if (!address.setAddress(host))
            return Fail(QStringLiteral("bad --tcp address '%1'").arg(host));
        auto *tcp = new TcpLink(slave, &app);
        if (!tcp->Listen(address, port, &error))
            return Fail(error);
        startLines << QStringLiteral("TCP ") + tcp->Endpoint();
    }
    for (const QString &l : startLines)
        PrintLine(l);

    ControlChannel control(slave);
    for (const QString &command : parser.values(QStringLiteral("do"))) {
        QStringList lines;
        bool quit = false;
        const QString answer = control.Execute(command, &lines, &quit);
        if (!answer.startsWith(QLatin1String("OK")) && !answer.startsWith(QLatin1String("VALUE")))
            return Fail(QStringLiteral("--do \"%1\": %2").arg(command, answer));
        if (quit)
            return 0;
    }

    if (!ptyPath.isEmpty() && !AnnounceVirtualDrive(ptyPath, description))
        SimLog::Note(QStringLiteral("could not announce %1 in the private runtime folder").arg(ptyPath));
    PrintLine(QStringLiteral("READY"));

    StdinReader input;
    QObject::connect(&input, &StdinReader::Line, &app, [&](const QByteArray &raw) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty())
            return;
        QStringList lines;
        bool quit = false;
        const QString answer = control.Execute(line, &lines, &quit);
        for (const QString &l : lines)
            PrintLine(l);
        PrintLine(answer);
        if (quit)
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });

    const int rc = app.exec();
    if (!ptyPath.isEmpty())
        WithdrawVirtualDrive();
    return rc;
}
