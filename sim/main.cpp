// kdsim, the virtual KD Series drive: a MODBUS RTU slave on a pseudo-terminal
// or a serial port, a MODBUS/TCP server and a MODBUS RTU over TCP server (as a
// serial device server offers), for one drive or a network.

#include "controlchannel.h"
#include "modbusslave.h"
#include "posixio.h"
#include "rtulink.h"
#include "simlog.h"
#include "tcplink.h"

#include "core/programsettings.h"
#include "platform/runtimefolder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTimer>
#include <cstdio>

namespace {

// Flushes after every line, so a process reading kdsim's output sees PTY, READY and each answer at
// once.
void printLine(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Logs the message and yields exit status 2, which main returns for every start-up error.
int fail(const QString &message)
{
    SimLog::note(message);
    return 2;
}

// Each comma part is a single address or an a-b range; a single address splits into one element,
// so first and last are the same. "1-4,2" gives 1,2,3,4 in first-seen order without the duplicate.
// "1-2-3", "5-3" and addresses outside 1..247 are rejected. An empty list also fails.
bool parseStations(const QString &text, QList<int> *stations)
{
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList range = part.split(QLatin1Char('-'));
        qint64 a = 0, b = 0;
        if (range.size() > 2 || !parseNumber(range.first(), &a) || !parseNumber(range.last(), &b) || a < 1 || b > 247 ||
            a > b)
            return false;
        for (qint64 s = a; s <= b; ++s)
            if (!stations->contains(int(s)))
                stations->append(int(s));
    }
    return !stations->isEmpty();
}

// "VALUE" for every station, or "STATION=VALUE" for one.
bool splitPerStation(const QString &option, int *station, QString *value)
{
    // Without '=' the option applies to every station, marked as station 0. "2=0x60010" gives
    // station 2 and the value "0x60010".
    const qsizetype eq = option.indexOf(QLatin1Char('='));
    if (eq < 0) {
        *station = 0;
        *value = option;
        return true;
    }
    qint64 s = 0;
    if (!parseNumber(option.left(eq), &s) || s < 1 || s > 247)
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
    QCoreApplication::setApplicationVersion(ProgramSettings::ProgramVersion);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "kdsim, the virtual KD Series drive: a MODBUS RTU slave on a new pseudo-terminal (default) or a serial "
        "port, and/or a MODBUS/TCP server, and/or a MODBUS RTU over TCP server. Prints one line per link (PTY, "
        "SERIAL, TCP, RTUTCP), then READY; reads "
        "control commands on standard input (type help)."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {QStringLiteral("stations"), QStringLiteral("Station addresses on the line, e.g. 1,2,5 or 1-4."),
         QStringLiteral("LIST"), QStringLiteral("1")},
        {QStringLiteral("model"),
         QStringLiteral(
             "Drive model: KvaCode (0x60010) or catalogue code (N4007P5); STATION=CODE for one station. Repeatable."),
         QStringLiteral("CODE")},
        {QStringLiteral("firmware"),
         QStringLiteral("Firmware version word, e.g. 0x1203; STATION=WORD for one station. Repeatable."),
         QStringLiteral("WORD")},
        {QStringLiteral("pty"),
         QStringLiteral("Serve a new pseudo-terminal (the default without --port, --tcp and --rtu-tcp).")},
        {QStringLiteral("port"), QStringLiteral("Serve this real serial port instead of a new pseudo-terminal."),
         QStringLiteral("DEVICE")},
        {QStringLiteral("baud"), QStringLiteral("Baud rate (default 19200)."), QStringLiteral("B"),
         QStringLiteral("19200")},
        {QStringLiteral("parity"), QStringLiteral("none, odd or even (default even)."), QStringLiteral("P"),
         QStringLiteral("even")},
        {QStringLiteral("stop"), QStringLiteral("Stop bits, 1 or 2 (default 1)."), QStringLiteral("N"),
         QStringLiteral("1")},
        {QStringLiteral("pace"),
         QStringLiteral("Send every reply no earlier than a real line at --baud would deliver it.")},
        {QStringLiteral("turnaround"), QStringLiteral("The drive's turnaround in ms when pacing (default 2)."),
         QStringLiteral("MS"), QStringLiteral("2")},
        {QStringLiteral("echo"),
         QStringLiteral("Send back every request byte before the reply (two-wire RS-485 adapter).")},
        {QStringLiteral("tcp"),
         QStringLiteral("MODBUS/TCP server on ADDRESS:PORT; without a port 502 when it may be bound, else 5020; port 0 "
                        "picks a free port."),
         QStringLiteral("ADDRESS[:PORT]")},
        {QStringLiteral("rtu-tcp"),
         QStringLiteral("MODBUS RTU over TCP server (raw RTU frames with CRC, no MBAP header) on ADDRESS:PORT; "
                        "without a port 502 when it may be bound, else 5021; port 0 picks a free port."),
         QStringLiteral("ADDRESS[:PORT]")},
        {QStringLiteral("verbose"),
         QStringLiteral("Log every request and reply in hexadecimal with a timestamp (standard error).")},
        {QStringLiteral("do"), QStringLiteral("Run a control command before READY. Repeatable."),
         QStringLiteral("COMMAND")},
    });
    parser.process(app);
    SimLog::setVerbose(parser.isSet(QStringLiteral("verbose")));

    ModelCatalogue catalogue;
    QString error;
    if (!catalogue.init(&error))
        return fail(QStringLiteral("parameter table error: ") + error);

    QList<int> stations;
    if (!parseStations(parser.value(QStringLiteral("stations")), &stations))
        return fail(QStringLiteral("bad --stations '%1' (addresses 1..247, e.g. 1,2,5)")
                        .arg(parser.value(QStringLiteral("stations"))));

    QMap<int, quint32> models;
    QMap<int, quint16> firmwares;
    // These defaults go to every station that has no option of its own.
    quint32 defaultModel = ParameterDatabase::DefaultKvaCode;
    quint16 defaultFirmware = 0; // standard firmware
    for (const QString &opt : parser.values(QStringLiteral("model"))) {
        int s = 0;
        QString v;
        quint32 code = 0;
        if (!splitPerStation(opt, &s, &v) || !catalogue.parseModel(v, &code))
            return fail(
                QStringLiteral("unknown model '%1' (a KvaCode such as 0x60010 or a catalogue code such as N4007P5)")
                    .arg(opt));
        // Later options win: a repeated default replaces the earlier one, and QMap::insert
        // replaces an earlier entry for the same station.
        if (s == 0)
            defaultModel = code;
        else
            models.insert(s, code);
    }
    for (const QString &opt : parser.values(QStringLiteral("firmware"))) {
        int s = 0;
        QString v;
        qint64 word = 0;
        if (!splitPerStation(opt, &s, &v) || !parseNumber(v, &word) || word < 0 || word > 0xFFFF)
            return fail(QStringLiteral("bad firmware word '%1' (e.g. 0x1203)").arg(opt));
        if (s == 0)
            defaultFirmware = quint16(word);
        else
            firmwares.insert(s, quint16(word));
    }

    ModbusSlave slave(catalogue);
    // The slave is built before the per-station options are checked against --stations. A stray
    // station still stops start-up before any link opens.
    for (int s : stations)
        slave.addStation(s, models.value(s, defaultModel), firmwares.value(s, defaultFirmware));
    for (int s : models.keys() + firmwares.keys())
        if (!stations.contains(s))
            return fail(QStringLiteral("station %1 is not in --stations").arg(s));

    RtuTiming timing;
    bool ok = false;
    // The baud rate must lie in 300..4000000 and the turnaround in 0..10000 ms. Any other value,
    // or text that is not a number, stops start-up.
    timing.baud = parser.value(QStringLiteral("baud")).toInt(&ok);
    if (!ok || timing.baud < 300 || timing.baud > 4000000)
        return fail(QStringLiteral("bad --baud '%1'").arg(parser.value(QStringLiteral("baud"))));
    timing.pace = parser.isSet(QStringLiteral("pace"));
    timing.turnaroundMs = parser.value(QStringLiteral("turnaround")).toDouble(&ok);
    if (!ok || timing.turnaroundMs < 0 || timing.turnaroundMs > 10000)
        return fail(QStringLiteral("bad --turnaround '%1'").arg(parser.value(QStringLiteral("turnaround"))));
    const QString parityText = parser.value(QStringLiteral("parity")).toLower();
    // The parity word is mapped to its letter, with 0 marking an unknown word, which is rejected
    // below.
    const char parity = parityText == QLatin1String("none")   ? 'N'
                        : parityText == QLatin1String("odd")  ? 'O'
                        : parityText == QLatin1String("even") ? 'E'
                                                              : 0;
    if (!parity)
        return fail(QStringLiteral("bad --parity '%1' (none, odd or even)").arg(parityText));
    const QString stopText = parser.value(QStringLiteral("stop"));
    if (stopText != QLatin1String("1") && stopText != QLatin1String("2"))
        return fail(QStringLiteral("bad --stop '%1' (1 or 2)").arg(stopText));

    // A termination request quits the event loop, so app.exec returns normally and the announced
    // drive is withdrawn below.
    TerminationWatcher watcher;
    watcher.install();
    QObject::connect(&watcher, &TerminationWatcher::terminate, &app, &QCoreApplication::quit);

    const bool wantTcp = parser.isSet(QStringLiteral("tcp"));
    const bool wantRtuTcp = parser.isSet(QStringLiteral("rtu-tcp"));
    const bool wantSerial = parser.isSet(QStringLiteral("port"));
    // The pseudo-terminal is the default only when no other link is requested; --pty can also be
    // combined with the others.
    const bool wantPty = parser.isSet(QStringLiteral("pty")) || (!wantTcp && !wantRtuTcp && !wantSerial);
    const bool echo = parser.isSet(QStringLiteral("echo"));

    QStringList stationTexts;
    for (int s : stations)
        stationTexts << QString::number(s);
    const QString description =
        QStringLiteral("KD virtual drive (kdsim) stations ") + stationTexts.join(QLatin1Char(','));

    QStringList startLines;
    QString ptyPath;
    if (wantPty) {
        // Channels and links are parented to the application object, so they live until the
        // program ends.
        auto *pty = new PtyChannel(&app);
        if (!pty->open(&error))
            return fail(error);
        new RtuLink(slave, pty, timing, echo, &app);
        ptyPath = pty->name();
        startLines << QStringLiteral("PTY ") + ptyPath;
    }
    if (wantSerial) {
        auto *serial = new SerialChannel(&app);
        if (!serial->open(parser.value(QStringLiteral("port")), timing.baud, parity, stopText.toInt(), &error))
            return fail(error);
        new RtuLink(slave, serial, timing, echo, &app);
        startLines << QStringLiteral("SERIAL ") + serial->name();
    }
    // ADDRESS, ADDRESS:PORT, :PORT, or [IPv6]:PORT; port -1 when none is given.
    const auto endpointOf = [](const QString &option, const QString &text, QHostAddress *address, int *port,
                               QString *problem) {
        QString host = text;
        *port = -1;
        qsizetype colon = -1;
        // For a bracketed host, the split point is the colon just after "]"; without "]:" the text
        // is taken as a host with no port.
        if (text.startsWith(QLatin1Char('[')))
            colon = text.indexOf(QLatin1String("]:")) >= 0 ? text.indexOf(QLatin1String("]:")) + 1 : -1;
        else if (text.count(QLatin1Char(':')) == 1)
            colon = text.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            host = text.left(colon);
            bool numeric = false;
            *port = text.mid(colon + 1).toInt(&numeric);
            if (!numeric || *port < 0 || *port > 65535) {
                *problem = QStringLiteral("bad --%1 port in '%2'").arg(option, text);
                return false;
            }
        }
        host.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        if (host.isEmpty())
            host = QStringLiteral("127.0.0.1");
        if (!address->setAddress(host)) {
            *problem = QStringLiteral("bad --%1 address '%2'").arg(option, host);
            return false;
        }
        return true;
    };
    if (wantTcp) {
        QHostAddress address;
        int port = -1;
        if (!endpointOf(QStringLiteral("tcp"), parser.value(QStringLiteral("tcp")), &address, &port, &error))
            return fail(error);
        // A port of -1 is passed on when the option names none.
        auto *tcp = new TcpLink(slave, &app);
        if (!tcp->listen(address, port, &error))
            return fail(error);
        startLines << QStringLiteral("TCP ") + tcp->endpoint();
    }
    if (wantRtuTcp) {
        QHostAddress address;
        int port = -1;
        if (!endpointOf(QStringLiteral("rtu-tcp"), parser.value(QStringLiteral("rtu-tcp")), &address, &port, &error))
            return fail(error);
        // The line behind the server is not timed: replies leave as soon as
        // they are ready, late only by an injected delay.
        RtuTiming untimed = timing;
        untimed.pace = false;
        auto *rtuTcp = new TcpLink(slave, untimed, &app);
        // 5021 is handed to listen as the fallback port that the option's help text names for this
        // server.
        if (!rtuTcp->listen(address, port, &error, 5021))
            return fail(error);
        startLines << QStringLiteral("RTUTCP ") + rtuTcp->endpoint();
    }
    // The link lines are printed only once every requested link has opened, so a start-up failure
    // prints none of them.
    for (const QString &l : startLines)
        printLine(l);

    ControlChannel control(slave);
    // --do commands run in order before READY. Their help lines are discarded. Any answer other
    // than OK or VALUE stops start-up with status 2, and a quit ends the program with status 0
    // before READY.
    for (const QString &command : parser.values(QStringLiteral("do"))) {
        QStringList lines;
        bool quit = false;
        const QString answer = control.execute(command, &lines, &quit);
        if (!answer.startsWith(QLatin1String("OK")) && !answer.startsWith(QLatin1String("VALUE")))
            return fail(QStringLiteral("--do \"%1\": %2").arg(command, answer));
        if (quit)
            return 0;
    }

    // The pseudo-terminal is announced only when one was opened; a failure is logged and does not
    // stop the simulator.
    if (!ptyPath.isEmpty() && !announceVirtualDrive(ptyPath, description))
        SimLog::note(QStringLiteral("could not announce %1 in the private runtime folder").arg(ptyPath));
    printLine(QStringLiteral("READY"));

    StdinReader input;
    // Each line read from standard input is run as one command. Blank lines get no answer; any
    // help lines are printed before the answer line.
    QObject::connect(&input, &StdinReader::lineReceived, &app, [&](const QByteArray &raw) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty())
            return;
        QStringList lines;
        bool quit = false;
        const QString answer = control.execute(line, &lines, &quit);
        for (const QString &l : lines)
            printLine(l);
        printLine(answer);
        // The quit is queued to the event loop, so it takes effect only after this handler returns
        // and the answer has been printed.
        if (quit)
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });

    const int rc = app.exec();
    // Withdraws the announcement whenever a pseudo-terminal was opened, even if the announcement
    // itself failed.
    if (!ptyPath.isEmpty())
        withdrawVirtualDrive();
    return rc;
}
