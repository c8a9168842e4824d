// Pacing of kdsim against the computed wire time: a master reads one register
// after another over kdsim's pseudo-terminal with --pace at 9600, 19200 and
// 38400 baud; the mean time per transaction is compared with
//   (8 + 7 characters) x 11 bits / baud + 2 x 3.5 characters + turnaround.
// Prints figures; never fails.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Builds an 8-byte Modbus RTU request (function 3, one register), made of the station, the
// function, the register (high byte first) and a count of 1. A CRC-16 (start value 0xFFFF,
// reflected polynomial 0xA001) follows, low byte first.
QByteArray readRequest(int station, int reg)
{
    QByteArray b;
    b.append(static_cast<char>(station)).append(char(3));
    b.append(static_cast<char>(reg >> 8)).append(static_cast<char>(reg & 0xFF));
    b.append(char(0)).append(char(1));
    quint16 crc = 0xFFFF;
    for (char c : b) {
        crc ^= static_cast<quint8>(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? static_cast<quint16>((crc >> 1) ^ 0xA001) : static_cast<quint16>(crc >> 1);
    }
    b.append(static_cast<char>(crc & 0xFF)).append(static_cast<char>(crc >> 8));
    return b;
}

// Waits in 100 ms steps until a whole line is available or the deadline passes; on timeout it
// returns an empty string, which ends the start-up loop below.
QString readLine(QProcess &p, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!p.canReadLine() && !deadline.hasExpired())
        p.waitForReadyRead(100);
    return QString::fromUtf8(p.readLine()).trimmed();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString kdsim = QStringLiteral(KD_KDSIM_PATH);
    QTemporaryDir runtime;
    // The started kdsim inherits this process's environment, so it gets the temporary runtime
    // folder.
    qputenv("KD_RUNTIME_DIR", runtime.path().toUtf8());
    const double turnaroundMs = 2.0;
    std::printf("%-8s %8s %12s %12s %12s %8s\n", "baud", "reads", "wire ms", "mean ms", "min ms", "ratio");
    for (int baud : {9600, 19200, 38400}) {
        QProcess sim;
        sim.start(kdsim, {QStringLiteral("--pace"), QStringLiteral("--baud"), QString::number(baud),
                          QStringLiteral("--turnaround"), QString::number(turnaroundMs)});
        QString pty;
        // Reads kdsim's start-up output until READY, or until an empty line or a timeout; the path
        // comes from the line beginning "PTY ".
        for (QString line = readLine(sim, 10000); !line.isEmpty() && line != QLatin1String("READY");
             line = readLine(sim, 10000))
            if (line.startsWith(QLatin1String("PTY ")))
                pty = line.mid(4);
        QSerialPort port(pty);
        if (pty.isEmpty() || !port.open(QIODevice::ReadWrite)) {
            std::printf("%-8d kdsim did not start\n", baud);
            continue;
        }
        const QByteArray request = readRequest(1, 3303);
        // Half as many reads at 9600 baud, where each read takes about twice as long.
        const int reads = baud == 9600 ? 200 : 400;
        const int warmup = 10;
        QElapsedTimer total, one;
        double minMs = 1e9;
        int good = 0;
        // The first 10 reads only warm up, and the total timer starts at the first measured one.
        for (int i = 0; i < warmup + reads; ++i) {
            if (i == warmup)
                total.start();
            one.start();
            port.write(request);
            QByteArray reply;
            QDeadlineTimer deadline(2000);
            // A complete reply is 7 bytes: station, function, byte count, two data bytes and the
            // CRC. The wait is at least 1 ms and at most 2 s in all.
            while (reply.size() < 7 && !deadline.hasExpired()) {
                if (port.bytesAvailable() == 0)
                    port.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
                reply += port.readAll();
            }
            // Only complete measured replies set the minimum and count as good.
            if (i >= warmup && reply.size() == 7) {
                ++good;
                minMs = std::min(minMs, one.nsecsElapsed() / 1e6);
            }
        }
        // The mean divides by every measured read, including those whose reply did not arrive.
        const double meanMs = total.nsecsElapsed() / 1e6 / reads;
        // At 19200 baud: (15 + 7) × 11 / 19200 × 1000 ≈ 12.60 ms plus 2 ms turnaround, giving
        // 14.60 ms; at 9600 baud it is ≈ 27.21 ms.
        const double wireMs = ((8 + 7) * 11.0 / baud + 2 * 3.5 * 11.0 / baud) * 1000.0 + turnaroundMs;
        std::printf("%-8d %8d %12.3f %12.3f %12.3f %8.3f%s\n", baud, good, wireMs, meanMs, minMs, meanMs / wireMs,
                    good == reads ? "" : "  (replies missing)");
        // kdsim is asked to quit through its standard input, with up to 3 s allowed for it to
        // exit.
        sim.write("quit\n");
        sim.waitForFinished(3000);
    }
    return 0;
}
