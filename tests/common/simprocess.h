#pragma once

// Starts the virtual drive kdsim for an integration test and talks to its
// control channel. kdsim prints "PTY <device>", "TCP <address>:<port>" or
// "RTUTCP <address>:<port>" and then "READY" on standard output; every control command is answered by one
// line starting with "OK", "VALUE" or "ERR".

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

class SimProcess {
public:
    SimProcess() = default;
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;
    ~SimProcess() { stop(); }

    // Tests get kdsim through the environment; benchmarks are built with its path.
    static QString binary()
    {
        QString fromEnvironment = qEnvironmentVariable("KD_KDSIM");
#ifdef KD_KDSIM_PATH
        if (fromEnvironment.isEmpty())
            return QStringLiteral(KD_KDSIM_PATH);
#endif
        return fromEnvironment;
    }

    // Starts kdsim with these arguments and waits until it is ready.
    bool start(const QStringList &args, int timeoutMs = 10000)
    {
        m_proc.setProgram(binary());
        m_proc.setArguments(args);
        m_proc.setProcessChannelMode(QProcess::SeparateChannels);
        m_proc.start();
        if (!m_proc.waitForStarted(timeoutMs))
            return false;
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            const QString line = readLine(deadline);
            if (line.isNull())
                return false;
            if (line.startsWith(QLatin1String("PTY ")))
                m_pty = line.mid(4).trimmed();
            else if (line.startsWith(QLatin1String("TCP "))) {
                const QString addr = line.mid(4).trimmed();
                m_tcpHost = addr.section(QLatin1Char(':'), 0, -2);
                m_tcpPort = static_cast<quint16>(addr.section(QLatin1Char(':'), -1).toUInt());
            } else if (line.startsWith(QLatin1String("RTUTCP "))) {
                const QString addr = line.mid(7).trimmed();
                m_rtuTcpHost = addr.section(QLatin1Char(':'), 0, -2);
                m_rtuTcpPort = static_cast<quint16>(addr.section(QLatin1Char(':'), -1).toUInt());
            } else if (line == QLatin1String("READY"))
                return true;
        }
        return false;
    }

    // Sends one control command and returns kdsim's one-line answer (null on time-out).
    QString command(const QString &line, int timeoutMs = 5000)
    {
        m_proc.write(line.toUtf8() + '\n');
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            QString reply = readLine(deadline);
            if (reply.isNull())
                return reply;
            if (reply.startsWith(QLatin1String("OK")) || reply.startsWith(QLatin1String("VALUE")) ||
                reply.startsWith(QLatin1String("ERR")))
                return reply;
        }
    }

    // The value of "VALUE n", or -1.
    int value(const QString &line)
    {
        const QString reply = command(line);
        if (!reply.startsWith(QLatin1String("VALUE ")))
            return -1;
        bool ok = false;
        const int v = reply.mid(6).trimmed().toInt(&ok);
        return ok ? v : -1;
    }

    void stop()
    {
        if (m_proc.state() == QProcess::NotRunning)
            return;
        m_proc.write("quit\n");
        m_proc.closeWriteChannel();
        if (!m_proc.waitForFinished(3000)) {
            m_proc.kill();
            m_proc.waitForFinished(3000);
        }
    }

    QString ptyPath() const
    {
        return m_pty;
    }
    QString tcpHost() const
    {
        return m_tcpHost;
    }
    quint16 tcpPort() const
    {
        return m_tcpPort;
    }
    // The MODBUS RTU over TCP server (--rtu-tcp).
    QString rtuTcpHost() const
    {
        return m_rtuTcpHost;
    }
    quint16 rtuTcpPort() const
    {
        return m_rtuTcpPort;
    }
    QProcess &process()
    {
        return m_proc;
    }

private:
    QString readLine(const QDeadlineTimer &deadline)
    {
        while (!m_proc.canReadLine()) {
            if (m_proc.state() == QProcess::NotRunning || deadline.hasExpired())
                return QString();
            m_proc.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
        }
        return QString::fromUtf8(m_proc.readLine()).trimmed();
    }

    QProcess m_proc;
    QString m_pty;
    QString m_tcpHost;
    quint16 m_tcpPort = 0;
    QString m_rtuTcpHost;
    quint16 m_rtuTcpPort = 0;
};
