#pragma once

// Taking connections from a listening socket by hand, for a server that must
// see why an accept failed: out of file descriptors, the connection waits in
// the backlog and the socket stays readable, so a server that only retries
// would spin.

#include <QList>
#include <QString>
#include <QtGlobal>

enum class AcceptOutcome {
    Accepted,         // the new connection (non-blocking, close-on-exec)
    NoneWaiting,      // nothing (more) to take now
    OutOfDescriptors, // the process or the system has no descriptor left
    Failed,           // another error; the reason says which
};

// Accepts the connections of one listening socket. It keeps a few descriptors
// in reserve and gives them up when the others have run out, so the program
// still has some for its own needs (its diagnostics among them) while it
// waits for a client to close; they are taken back before the next accept.
class SocketAcceptor {
public:
    explicit SocketAcceptor(qintptr listener);
    ~SocketAcceptor();
    SocketAcceptor(const SocketAcceptor &) = delete;
    SocketAcceptor &operator=(const SocketAcceptor &) = delete;

    AcceptOutcome accept(qintptr *socket, QString *reason);

    // Closes a descriptor accept() handed out that nobody took over.
    static void close(qintptr socket);

private:
    int takeReserve(); // 0, or the error that stopped it
    void giveUpReserve();

    qintptr m_listener;
    QList<int> m_reserve;
};
