/*
 * Wraps three POSIX descriptors in Qt notifiers: a pseudo-terminal whose master side the simulator
 * reads and writes, a self-pipe that turns SIGINT and SIGTERM into a Qt signal, and a non-blocking
 * standard input split into lines. On each notification every reader drains its descriptor until
 * read stops returning data, so one activation delivers everything buffered.
 */
#include "posixio.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyChannel::PtyChannel(QObject *parent) : ByteChannel(parent)
{}

PtyChannel::~PtyChannel()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

bool PtyChannel::open(QString *error)
{
    // cfmakeraw turns off echo, line editing and character translation so MODBUS bytes pass
    // unchanged.
    struct termios raw {};
    ::cfmakeraw(&raw);
    raw.c_cflag |= CREAD | CLOCAL;
    ::cfsetispeed(&raw, B19200);
    ::cfsetospeed(&raw, B19200);
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) {
        *error =
            QStringLiteral("cannot create a pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    m_slavePath = QString::fromLocal8Bit(name);
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyChannel::readMaster);
    return true;
}

void PtyChannel::readMaster()
{
    QByteArray all;
    char buf[4096];
    // The loop stops on end of file or on any error other than EINTR.
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            all.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // EAGAIN: drained
    }
    if (!all.isEmpty())
        emit received(all);
}

void PtyChannel::send(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // Partial writes just advance `done` and the rest is written on the next pass.
        const ssize_t n = ::write(m_master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // nobody reads and the queue is full: the bytes are lost, as on a dead line
        done += n;
    }
}

namespace {
int gSignalPipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int)
{
    // The handler only writes one byte; errno is saved and restored because write may change it
    // under the interrupted code.
    const int saved = errno;
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &b, 1);
    errno = saved;
}
} // namespace

TerminationWatcher::TerminationWatcher(QObject *parent) : QObject(parent)
{}

bool TerminationWatcher::install()
{
    if (::pipe(gSignalPipe) != 0)
        return false;
    // Non-blocking ends keep the handler from stalling on a full pipe and let the drain loop below
    // stop once the pipe is empty.
    for (int fd : gSignalPipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    auto *notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char b[16];
        // Several signals that arrive before the event loop runs collapse into one terminate().
        while (::read(gSignalPipe[0], b, sizeof b) > 0) {
        }
        emit terminate();
    });
    struct sigaction sa {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART makes interrupted system calls resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::signal(SIGPIPE, SIG_IGN); // a vanished TCP client must not end the simulator
    ::signal(SIGTTIN, SIG_IGN); // in the background a read of the terminal fails instead of stopping us
    return true;
}

namespace {
int gStdinFlags = -1;
}

StdinReader::StdinReader(QObject *parent) : QObject(parent)
{
    // The original flags are kept so the destructor can restore them.
    gStdinFlags = ::fcntl(STDIN_FILENO, F_GETFL);
    if (gStdinFlags >= 0)
        ::fcntl(STDIN_FILENO, F_SETFL, gStdinFlags | O_NONBLOCK);
    m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StdinReader::readInput);
}

void StdinReader::readInput()
{
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n > 0) {
            m_pending.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // With SIGTTIN ignored, a background read of the terminal returns EIO, which is treated
        // like end of input.
        if (n == 0 || (n < 0 && errno == EIO)) {
            // End of input: keep serving the line (`kdsim &` from a shell).
            m_notifier->setEnabled(false);
        }
        break;
    }
    for (;;) {
        const qsizetype nl = m_pending.indexOf('\n');
        if (nl < 0)
            break;
        // A trailing partial line stays in m_pending until its newline arrives; the newline is
        // dropped but a carriage return is kept.
        const QByteArray line = m_pending.left(nl);
        m_pending.remove(0, nl + 1);
        emit lineReceived(line);
    }
}

StdinReader::~StdinReader()
{
    if (gStdinFlags >= 0)
        ::fcntl(STDIN_FILENO, F_SETFL, gStdinFlags); // the shell shares this descriptor
}
