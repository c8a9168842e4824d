/*
 * Implements StopSignals on Unix with a self-pipe. The SIGINT and SIGTERM handler writes the
 * signal number as one byte into a non-blocking pipe, and a QSocketNotifier on the read end calls
 * the stop callback from the event loop. The previous handlers are saved when installing and
 * restored by the destructor. On other systems construction only stores the callback.
 */
#include "stopsignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Both ends are -1 while no instance is installed, and the destructor resets them so a later
// StopSignals can install again.
int gPipe[2] = {-1, -1};
struct sigaction gPreviousInt {};
struct sigaction gPreviousTerm {};

// Only async-signal-safe work here: the number goes through the pipe.
void onStopSignal(int number)
{
    const int saved = errno;
    const char byte = char(number);
    // The write is non-blocking, so when the pipe is full the byte is dropped instead of the
    // handler blocking.
    [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

StopSignals::StopSignals(std::function<void(int)> stop) : m_stop(std::move(stop))
{
    // Only one instance installs at a time. If gPipe is already open or pipe() fails, m_installed
    // stays false and no handler is set.
    if (gPipe[0] >= 0 || ::pipe(gPipe) != 0)
        return;
    for (int fd : gPipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    m_notifier = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
        char bytes[16];
        ssize_t n = 0;
        int number = 0;
        // Drains the pipe until read reports nothing more, keeping only the last signal number
        // that arrived.
        while ((n = ::read(gPipe[0], bytes, sizeof bytes)) > 0)
            number = bytes[n - 1];
        if (number != 0 && m_stop)
            m_stop(number);
    });
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, &gPreviousInt);
    ::sigaction(SIGTERM, &sa, &gPreviousTerm);
    m_installed = true;
}

StopSignals::~StopSignals()
{
    if (!m_installed)
        return;
    ::sigaction(SIGINT, &gPreviousInt, nullptr);
    ::sigaction(SIGTERM, &gPreviousTerm, nullptr);
    // The notifier is destroyed before the pipe is closed, so it never watches a closed
    // descriptor.
    m_notifier.reset();
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
}

#else

StopSignals::StopSignals(std::function<void(int)> stop) : m_stop(std::move(stop))
{}

StopSignals::~StopSignals() = default;

#endif
