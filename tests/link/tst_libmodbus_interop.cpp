// The link against libmodbus as an independent MODBUS server: RTU over a
// pseudo-terminal, MODBUS/TCP over loopback, and RTU frames over TCP through a
// serial device server (a loopback socket joined to libmodbus's pty).
#include "drive/uiretrypolicy.h"
#include "link/modbuslink.h"
#include "scriptedui.h"

#include <QtTest>

#include <modbus.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kStart = 3000;
constexpr int kCount = 400;
constexpr int kLimitRegister = 3200; // the server answers writes here with exception 3

// Two pseudo-terminals joined master to master: libmodbus opens one slave side,
// the link the other, and the bytes cross in between like on a cable.
class PtyCable {
public:
    // Opens two pseudo-terminal pairs and starts the forwarding thread only after both pairs and
    // the stop pipe exist. On an early false return no thread is running, and the destructor
    // closes whatever descriptors were already opened.
    bool open()
    {
        char a[128], b[128];
        if (openpty(&m_masterA, &m_slaveA, a, nullptr, nullptr) != 0 ||
            openpty(&m_masterB, &m_slaveB, b, nullptr, nullptr) != 0)
            return false;
        m_nameA = a;
        m_nameB = b;
        // The stop pipe lets the destructor wake the thread's blocking poll by writing one byte to
        // its write end.
        if (pipe(m_stop) != 0)
            return false;
        m_thread = std::thread([this] { run(); });
        return true;
    }
    // Joins the thread before closing any descriptor, so the loop never polls a descriptor that
    // has already been closed. Descriptors still at -1 were never opened and are skipped.
    ~PtyCable()
    {
        if (m_thread.joinable()) {
            (void)!write(m_stop[1], "x", 1);
            m_thread.join();
        }
        for (int fd : {m_masterA, m_masterB, m_slaveA, m_slaveB, m_stop[0], m_stop[1]})
            if (fd >= 0)
                ::close(fd);
    }
    QString nameA() const { return m_nameA; }
    QString nameB() const { return m_nameB; }

private:
    void run()
    {
        char buf[512];
        for (;;) {
            pollfd fds[3] = {{m_masterA, POLLIN, 0}, {m_masterB, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            // A timeout of -1 blocks until a byte arrives. On EINTR the revents fields stay 0 from
            // the initializer, so the loop simply polls again.
            if (poll(fds, 3, -1) < 0 && errno != EINTR)
                return;
            // Stop is checked before forwarding, so bytes waiting at shutdown are dropped.
            if (fds[2].revents)
                return;
            for (int i = 0; i < 2; ++i) {
                if (fds[i].revents & POLLIN) {
                    // Whatever the first master yields is written to the second, and the reverse.
                    // That mirrors a cable: a frame libmodbus writes on slave A reaches the link
                    // reading slave B. A read returning zero or an error forwards nothing.
                    const ssize_t n = read(fds[i].fd, buf, sizeof buf);
                    if (n > 0)
                        (void)!write(i == 0 ? m_masterB : m_masterA, buf, size_t(n));
                }
            }
        }
    }

    int m_masterA = -1, m_slaveA = -1, m_masterB = -1, m_slaveB = -1;
    int m_stop[2] = {-1, -1};
    QString m_nameA, m_nameB;
    std::thread m_thread;
};

// A serial device server: one TCP client on a loopback port, its bytes passed
// to and from a pseudo-terminal whose other side is the RTU slave's line.
class DeviceServer {
public:
    // Binds to loopback port 0 so the kernel picks a free port, then reads it back with
    // getsockname into *port. The backlog of 1 fits the single client that run() serves.
    bool open(quint16 *port)
    {
        char name[128];
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return false;
        m_lineName = name;
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (m_listen < 0 || bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
            listen(m_listen, 1) != 0 || getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
            return false;
        *port = ntohs(addr.sin_port);
        if (pipe(m_stop) != 0)
            return false;
        m_thread = std::thread([this] { run(); });
        return true;
    }
    ~DeviceServer()
    {
        if (m_thread.joinable()) {
            (void)!write(m_stop[1], "x", 1);
            m_thread.join();
        }
        for (int fd : {m_master, m_slave, m_listen, m_client, m_stop[0], m_stop[1]})
            if (fd >= 0)
                ::close(fd);
    }
    QString lineName() const { return m_lineName; }

private:
    // Polls the listening socket while no client is connected, and the client socket once one is.
    // This serves one connection at a time.
    void run()
    {
        char buf[512];
        for (;;) {
            const int socketFd = m_client >= 0 ? m_client : m_listen;
            pollfd fds[3] = {{socketFd, POLLIN, 0}, {m_master, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            if (poll(fds, 3, -1) < 0 && errno != EINTR)
                return;
            if (fds[2].revents)
                return;
            // After accept, continue restarts the loop, so the next poll watches the new client
            // instead of the listener.
            if (fds[0].revents && m_client < 0) {
                m_client = accept(m_listen, nullptr, nullptr);
                continue;
            }
            if (fds[0].revents) {
                const ssize_t n = read(m_client, buf, sizeof buf);
                // A read of zero or less means the client closed or failed. Going back to -1 makes
                // the next poll watch the listener again.
                if (n <= 0) {
                    ::close(m_client); // the link went: wait for the next one
                    m_client = -1;
                    continue;
                }
                (void)!write(m_master, buf, size_t(n));
            }
            // Bytes from the line with no client connected are read and discarded.
            if (fds[1].revents & POLLIN) {
                const ssize_t n = read(m_master, buf, sizeof buf);
                if (n > 0 && m_client >= 0)
                    (void)!write(m_client, buf, size_t(n));
            }
        }
    }

    int m_master = -1, m_slave = -1, m_listen = -1, m_client = -1;
    int m_stop[2] = {-1, -1};
    QString m_lineName;
    std::thread m_thread;
};

// A libmodbus server loop in its own thread, until stopped.
class LibModbusServer {
public:
    ~LibModbusServer() { stop(); }

    modbus_mapping_t *map = nullptr;

    // Sets 19200 baud, even parity, 8 data bits and 1 stop bit. The slave id given here is the
    // only station the server answers; a frame for any other station reaches the loop as a zero
    // return and is not counted.
    bool startRtu(const QString &device, int station)
    {
        m_ctx = modbus_new_rtu(device.toLocal8Bit().constData(), 19200, 'E', 8, 1);
        if (!m_ctx || modbus_set_slave(m_ctx, station) != 0 || modbus_connect(m_ctx) != 0)
            return false;
        return startLoop(false);
    }

    // Port 0 lets the system choose a port; getsockname on the listening socket reports it back
    // through *port.
    bool startTcp(quint16 *port)
    {
        m_ctx = modbus_new_tcp("127.0.0.1", 0);
        if (!m_ctx)
            return false;
        m_listen = modbus_tcp_listen(m_ctx, 1);
        if (m_listen < 0)
            return false;
        sockaddr_in addr{};
        socklen_t len = sizeof addr;
        if (getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
            return false;
        *port = ntohs(addr.sin_port);
        return startLoop(true);
    }

    // Setting the flag first lets the loop leave within one 100 ms receive time-out, and only
    // after the join are the context, listener and map freed. A second call, as from the
    // destructor, finds everything already null or -1.
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_ctx) {
            modbus_close(m_ctx);
            modbus_free(m_ctx);
            m_ctx = nullptr;
        }
        if (m_listen >= 0)
            ::close(m_listen);
        m_listen = -1;
        if (map)
            modbus_mapping_free(map);
        map = nullptr;
    }

    // Counted on the server thread and read by the test thread, hence atomic. Only received
    // requests are counted; ignored frames and time-outs are not.
    std::atomic<int> requests{0};

private:
    bool startLoop(bool tcp)
    {
        // Maps holding registers only, addresses 3000 to 3399, so an address maps to
        // tab_registers[address - kStart]. For example, 3250 is index 250. Register 3999 lies
        // outside the map and libmodbus answers it with exception 2.
        map = modbus_mapping_new_start_address(0, 0, 0, 0, kStart, kCount, 0, 0);
        if (!map)
            return false;
        map->tab_registers[3250 - kStart] = 0x0003;
        map->tab_registers[3303 - kStart] = 0x1203;
        map->tab_registers[3249 - kStart] = 0x0A0B; // 3250 as MODBUS/TCP addresses it
        // A 100 ms indication time-out makes modbus_receive return with ETIMEDOUT when idle, so
        // the loop keeps rechecking m_stop.
        modbus_set_indication_timeout(m_ctx, 0, 100000);
        m_thread = std::thread([this, tcp] { loop(tcp); });
        return true;
    }

    void loop(bool tcp)
    {
        if (tcp) {
            // Wait for the link to connect, without blocking a stop.
            for (;;) {
                if (m_stop)
                    return;
                pollfd p{m_listen, POLLIN, 0};
                // Polls in 100 ms steps instead of blocking in accept, so a stop during the wait
                // is honoured.
                if (poll(&p, 1, 100) > 0)
                    break;
            }
            // A copy of the listening socket is passed to modbus_tcp_accept, so m_listen stays
            // intact for stop() to close.
            int s = m_listen;
            if (modbus_tcp_accept(m_ctx, &s) < 0)
                return;
        }
        uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
        while (!m_stop) {
            const int rc = modbus_receive(m_ctx, query);
            if (rc <= 0) {
                // An idle time-out just loops again. Over TCP any other error ends the loop, while
                // RTU keeps listening.
                if (rc < 0 && errno != ETIMEDOUT && tcp)
                    return; // the link closed the connection
                continue;
            }
            ++requests;
            // The function code follows the header (1 byte for RTU, the 7-byte MBAP for TCP), and
            // then comes the big-endian register address.
            const int header = modbus_get_header_length(m_ctx);
            const int function = query[header];
            const int reg = query[header + 1] << 8 | query[header + 2];
            // Function 6 is a single-register write. Both 3200 and 3199 are refused because the
            // TCP test's offset of -1 sends 3200 as 3199.
            if (function == 6 && (reg == kLimitRegister || reg == kLimitRegister - 1))
                modbus_reply_exception(m_ctx, query, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE);
            else
                modbus_reply(m_ctx, query, rc, map);
        }
    }

    modbus_t *m_ctx = nullptr;
    int m_listen = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

class TestLibModbusInterop : public QObject {
    Q_OBJECT
private slots:
    void rtuOverPty()
    {
        PtyCable cable;
        QVERIFY(cable.open());
        LibModbusServer server;
        QVERIFY(server.startRtu(cable.nameA(), 5));

        CommSettings settings;
        settings.portName = cable.nameB();
        // The link opens the other end of the cable, addressing the server's station 5.
        settings.responseDelayMs = 20; // generous: the test machine is shared
        settings.address = 5;
        ScriptedUi ui;
        UiRetryPolicy policy(ui);
        ModbusLink link(settings, policy);
        link.openLink();
        QVERIFY2(link.online(), qPrintable(link.lastOpenError()));

        // The one-argument form succeeds, so it reaches station 5; the server answers no other
        // station.
        RegisterRead r = link.readRegister(3250);
        QVERIFY(r.success);
        QCOMPARE(r.value, quint16(3));
        QCOMPARE(link.readRegister(5, 3303).value, quint16(0x1203));

        QVERIFY(link.writeRegister(3100, 777));
        QCOMPARE(link.readRegister(3100).value, quint16(777));
        QVERIFY(link.writeRegisterQuiet(3101, 0xFFFF));
        QCOMPARE(link.readRegisterQuiet(3101).value, quint16(0xFFFF));

        // Exception 2 (no such register) to a write counts as done.
        QVERIFY(link.writeRegister(3999, 1));
        // Exception 2 on a write counts as done, so no dialog is shown.
        QVERIFY(ui.commErrors.isEmpty());

        // Exception 3 goes to the dialog at once; Abort fails the write.
        const int before = server.requests;
        ui.commAnswers = {Ui::Abort};
        QVERIFY(!link.writeRegister(kLimitRegister, 9));
        // Exactly one request: exception 3 brings no silent repeats before the dialog.
        QCOMPARE(server.requests - before, 1);
        QCOMPARE(ui.commErrors, QStringList{"?? Write-in Upper/lower Limit Error [ignorable]"});

        // An exception to a read is too short: a failure without a message when quiet.
        QVERIFY(!link.readRegisterQuiet(3999).success);
        // Still one dialog: the quiet read fails without adding one.
        QCOMPARE(ui.commErrors.size(), 1);

        QCOMPARE(link.probeRegister(5, 3303).value, quint16(0x1203));
        link.closeLink();
        QVERIFY(!link.online());
        QVERIFY(ui.messages.isEmpty());
    }

    void rtuOverTcpThroughDeviceServer()
    {
        DeviceServer gateway;
        quint16 port = 0;
        QVERIFY(gateway.open(&port));
        LibModbusServer server;
        // The server sits on the gateway's pty line as station 7, and the link reaches it only
        // through the TCP port.
        QVERIFY(server.startRtu(gateway.lineName(), 7));

        CommSettings settings;
        settings.medium = CommSettings::RtuOverTcp;
        settings.rtuTcpHost = QStringLiteral("127.0.0.1");
        settings.rtuTcpPort = port;
        settings.responseDelayMs = 20;
        settings.address = 7;
        ScriptedUi ui;
        UiRetryPolicy policy(ui);
        ModbusLink link(settings, policy);
        link.openLink();
        QVERIFY2(link.online(), qPrintable(link.lastOpenError()));

        // RTU frames: the station is addressed and no register offset is added.
        QCOMPARE(link.readRegister(3250).value, quint16(3));
        QCOMPARE(link.readRegister(7, 3303).value, quint16(0x1203));
        QVERIFY(link.writeRegister(3100, 1234));
        // With no register offset, 3100 lands at index 100 of the server's map.
        QCOMPARE(server.map->tab_registers[3100 - kStart], quint16(1234));
        QCOMPARE(link.readRegister(3100).value, quint16(1234));

        QVERIFY(link.writeRegister(3999, 1)); // exception 2
        const int before = server.requests;
        ui.commAnswers = {Ui::Abort};
        QVERIFY(!link.writeRegister(kLimitRegister, 9));
        QCOMPARE(server.requests - before, 1);
        QCOMPARE(ui.commErrors, QStringList{"?? Write-in Upper/lower Limit Error [ignorable]"});

        // Another station behind the gateway does not answer: silent attempts as on a line.
        const int tried = server.requests;
        QVERIFY(!link.readRegisterQuiet(9, 3250).success);
        QCOMPARE(link.lastFault(), LinkFault::NoReply);
        // No request is counted for station 9, because the server ignores the frame and the link
        // sees only silence.
        QCOMPARE(server.requests - tried, 0);
        link.closeLink();
        QVERIFY(!link.online());
        QVERIFY(ui.messages.isEmpty());
    }

    void tcpOverLoopback()
    {
        LibModbusServer server;
        quint16 port = 0;
        QVERIFY(server.startTcp(&port));

        CommSettings settings;
        settings.medium = CommSettings::ModbusTcp;
        // With this offset every register goes on the wire one lower, so 3101 is written at 3100
        // and kLimitRegister arrives as 3199.
        settings.registerOffset = -1;
        settings.ipAddress = "127.0.0.1";
        settings.tcpPort = port;
        settings.responseDelayMs = 20;
        ScriptedUi ui;
        UiRetryPolicy policy(ui);
        ModbusLink link(settings, policy);
        link.openLink();
        QVERIFY2(link.online(), qPrintable(link.lastOpenError()));

        // The offset puts register 3250 on the wire as 3249.
        QCOMPARE(link.readRegister(3250).value, quint16(0x0A0B));
        QVERIFY(link.writeRegister(3101, 4242));
        // Register 3101 reached the server at 3100, which is index 100.
        QCOMPARE(server.map->tab_registers[3100 - kStart], quint16(4242));
        QCOMPARE(link.readRegister(3101).value, quint16(4242));

        QVERIFY(link.writeRegister(3999, 1)); // exception 2
        ui.commAnswers = {Ui::Ignore};
        // Answering Ignore to the exception 3 dialog makes the write report success.
        QVERIFY(link.writeRegister(kLimitRegister, 9)); // exception 3, ignored
        QCOMPARE(ui.commErrors, QStringList{"?? Write-in Upper/lower Limit Error [ignorable]"});

        // 3999 goes out as 3998, still outside the map, so the read fails.
        QVERIFY(!link.readRegisterQuiet(3999).success);
        link.closeLink();
        QVERIFY(ui.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLibModbusInterop)
#include "tst_libmodbus_interop.moc"
