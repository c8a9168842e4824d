/*
 * Wraps accept4() on one listening descriptor and keeps a small reserve of descriptors open on
 * /dev/null. The constructor fills the reserve, accept() refills it before every accept and
 * releases it when descriptors run out, and the destructor closes whatever is held.
 */
#include "platform/socketaccept.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
// Enough for a diagnostic that needs a pipe, and some to spare.
constexpr int ReserveSize = 4;
} // namespace

SocketAcceptor::SocketAcceptor(qintptr listener) : m_listener(listener)
{
    takeReserve();
}

SocketAcceptor::~SocketAcceptor()
{
    giveUpReserve();
}

int SocketAcceptor::takeReserve()
{
#ifdef Q_OS_UNIX
    // Tops up to ReserveSize, so after giveUpReserve() all four are opened again; it stops at the
    // first failed open and returns its errno, keeping the descriptors it already has.
    while (m_reserve.size() < ReserveSize) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        m_reserve.append(fd);
    }
#endif
    return 0;
}

void SocketAcceptor::giveUpReserve()
{
#ifdef Q_OS_UNIX
    for (int fd : std::as_const(m_reserve))
        ::close(fd);
#endif
    m_reserve.clear();
}

AcceptOutcome SocketAcceptor::accept(qintptr *socket, QString *reason)
{
#ifdef Q_OS_UNIX
    // The reserve first: without it, no client is taken.
    if (const int error = takeReserve()) {
        // When the reserve cannot be refilled, what it holds is released as well and no client is
        // taken.
        giveUpReserve();
        if (reason)
            *reason = qt_error_string(error);
        return AcceptOutcome::OutOfDescriptors;
    }
    for (;;) {
        // accept4 sets non-blocking and close-on-exec on the new socket in the same call.
        const int fd = ::accept4(int(m_listener), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            *socket = fd;
            return AcceptOutcome::Accepted;
        }
        const int error = errno;
        switch (error) {
        // A client that gave up before it was taken, or a signal: take the next.
        case EINTR:
        case ECONNABORTED:
        case EPROTO: continue;
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
            return AcceptOutcome::NoneWaiting;
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            // The reserve is closed so the program has descriptors to work with; the next accept()
            // takes them back.
            giveUpReserve();
            if (reason)
                *reason = qt_error_string(error);
            return AcceptOutcome::OutOfDescriptors;
        default:
            if (reason)
                *reason = qt_error_string(error);
            return AcceptOutcome::Failed;
        }
    }
#else
    Q_UNUSED(socket);
    if (reason)
        *reason = QStringLiteral("not available on this system");
    return AcceptOutcome::Failed;
#endif
}

void SocketAcceptor::close(qintptr socket)
{
#ifdef Q_OS_UNIX
    ::close(int(socket));
#else
    Q_UNUSED(socket);
#endif
}
