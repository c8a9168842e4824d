// kdsim over a real pseudo-terminal and loopback TCP: conversations,
// exceptions, silence, injected faults, the ramp, PC control, the fault log,
// initialise and store, garbage on the line and the port-list announcement.

#include "platform/runtimefolder.h"
#include "rtumaster.h"
#include "simprocess.h"

#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// Builds a MODBUS TCP request: transaction id, protocol id 0 and length 6 (unit, function and four
// data bytes), then the PDU with no CRC. For example, tcpRequest(0, 3, 3010, 1, 7) gives 00 07 00
// 00 00 06 00 03 0B C2 00 01.
QByteArray tcpRequest(int unit, int function, int wireRegister, int value, int transaction = 0)
{
    QByteArray b;
    b.append(static_cast<char>(transaction >> 8));
    b.append(static_cast<char>(transaction & 0xFF));
    b.append(char(0)).append(char(0)).append(char(0)).append(char(6));
    b.append(static_cast<char>(unit));
    b.append(static_cast<char>(function));
    b.append(static_cast<char>(wireRegister >> 8));
    b.append(static_cast<char>(wireRegister & 0xFF));
    b.append(static_cast<char>(value >> 8));
    b.append(static_cast<char>(value & 0xFF));
    return b;
}

// Waits as RtuMaster::send does, but on a socket with a fixed 3 s deadline. An empty result means
// no reply came in that time.
QByteArray tcpTransact(QTcpSocket &s, const QByteArray &request, qsizetype count)
{
    s.write(request);
    s.waitForBytesWritten(3000);
    QByteArray data;
    QDeadlineTimer deadline(3000);
    while (data.size() < count && !deadline.hasExpired()) {
        if (s.bytesAvailable() == 0)
            s.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
        data += s.readAll();
    }
    return data;
}

// The processor time a process has used so far, in seconds.
double cpuSeconds(qint64 pid)
{
    // Linux's /proc/PID/stat holds the counts; -1 is returned when it cannot be opened, as once
    // the process is gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // After the name in parentheses: state, then utime and stime as fields 12 and 13.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // Fewer than 13 fields means the line was not in the expected shape, reported as -1 like an
    // unreadable file.
    if (fields.size() < 13)
        return -1;
    // The tick counts are divided by the clock ticks per second: 25 ticks at 100 per second are
    // 0.25 s.
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

} // namespace

// init starts a fresh kdsim and opens an RTU master on its pseudo-terminal before each test, and
// cleanup deletes both, so no drive state carries from one test to the next.
class TestKdsim : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void identificationAndParameters_data();
    void identificationAndParameters();
    void writesAndExceptions_data();
    void writesAndExceptions();
    void unknownFunctionGivesException1();
    void silenceForOtherStationsAndBroadcast();
    void injectedFaults_data();
    void injectedFaults();
    void faultCountsAndAlways();
    void delayedReply();
    void twoWireEcho();
    void garbageIsDroppedAndNextRequestAnswered();
    void tcpConversation();
    void tcpWaitsForADescriptorWhenTheyRunOut();
    void rampFollowsTheClock();
    void pcControlAndFaultLog();
    void piRegulatorDrivesTheReference();
    void initialiseAndStore();
    void controlChannel();
    void announcementInRuntimeFolder();
    void runtimeFolderRefusesOpenFolder();

private:
    bool startSim(SimProcess &sim, const QStringList &args);
    // The temporary folder lives for the whole run and reaches kdsim and the runtime-folder
    // helpers through KD_RUNTIME_DIR.
    QTemporaryDir m_runtime;
    SimProcess *m_sim = nullptr;
    RtuMaster *m_master = nullptr;
};

void TestKdsim::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    qputenv("KD_RUNTIME_DIR", m_runtime.path().toUtf8()); // never the user's own folder
    // The run stops at once if the kdsim binary is missing.
    QVERIFY2(QFile::exists(SimProcess::binary()), qPrintable(SimProcess::binary()));
}

bool TestKdsim::startSim(SimProcess &sim, const QStringList &args)
{
    return sim.start(args);
}

void TestKdsim::init()
{
    m_sim = new SimProcess;
    // Port 0 lets the system pick a free TCP port, which tcpPort reports. A --model without a
    // station sets the default for all stations, one with "5=" sets only station 5, and --firmware
    // sets station 2's.
    QVERIFY(m_sim->start({QStringLiteral("--pty"), QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0"),
                          QStringLiteral("--stations"), QStringLiteral("1,2,5"), QStringLiteral("--model"),
                          QStringLiteral("0x60010"), QStringLiteral("--model"), QStringLiteral("5=M200P37"),
                          QStringLiteral("--firmware"), QStringLiteral("2=0x1107")}));
    QVERIFY(!m_sim->ptyPath().isEmpty());
    QVERIFY(m_sim->tcpPort() != 0);
    m_master = new RtuMaster;
    QVERIFY(m_master->open(m_sim->ptyPath()));
}

void TestKdsim::cleanup()
{
    delete m_master;
    m_master = nullptr;
    delete m_sim;
    m_sim = nullptr;
}

void TestKdsim::identificationAndParameters_data()
{
    QTest::addColumn<int>("station");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("expected");
    // The model 0x60010 reads back split over two words: the low 0x0010 at 3011 and the high 6 at
    // 3012.
    QTest::newRow("type low 0x60010") << 1 << 3011 << 0x0010;
    QTest::newRow("type high 0x60010") << 1 << 3012 << 6;
    QTest::newRow("standard firmware") << 1 << 3303 << 0;
    QTest::newRow("firmware of station 2") << 2 << 3303 << 0x1107;
    QTest::newRow("station 2 default model low") << 2 << 3011 << 0x0010;
    QTest::newRow("catalogue code M200P37 low") << 5 << 3011 << 4;
    QTest::newRow("catalogue code M200P37 high") << 5 << 3012 << 3;
    QTest::newRow("ACC default 3.0 s") << 1 << 9001 << 30;
    QTest::newRow("HSP default 60.0 Hz") << 1 << 3104 << 600;
    QTest::newRow("TBR default 19200") << 1 << 6003 << 32;
    QTest::newRow("NCR of KD410 is Imot") << 1 << 9603 << 140;
    QTest::newRow("rated current In") << 1 << 3016 << 176;
    QTest::newRow("stopped, ready") << 1 << 3250 << 0x0003;
    QTest::newRow("no active fault") << 1 << 7121 << 0;
    QTest::newRow("command channel terminals") << 1 << 8423 << 1;
    QTest::newRow("max speed reference") << 1 << 8609 << 1800;
}

void TestKdsim::identificationAndParameters()
{
    QFETCH(int, station);
    QFETCH(int, reg);
    QFETCH(int, expected);
    // read returns -1 for any bad reply, a value no row expects.
    QCOMPARE(m_master->read(station, reg), expected);
}

void TestKdsim::writesAndExceptions_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("exception");
    QTest::addColumn<int>("readBack");
    // An exception of 0 means the write was accepted. readBack is what the register holds
    // afterwards, so a refused write shows the old value, such as 30 for ACC after writing 0.
    QTest::newRow("ACC 5.0 s") << 9001 << 50 << 0 << 50;
    QTest::newRow("ACC below min") << 9001 << 0 << 3 << 30;
    QTest::newRow("ACC 999.9 valid on the ramp page") << 9001 << 9999 << 0 << 9999;
    QTest::newRow("ACC above every max") << 9001 << 10000 << 3 << 30;
    QTest::newRow("HSP 72 Hz allowed by page 22") << 3104 << 720 << 0 << 720;
    QTest::newRow("list value that is an option") << 6003 << 28 << 0 << 28;
    QTest::newRow("list value that is no option") << 6003 << 30 << 3 << 32;
    QTest::newRow("read-only output frequency") << 3202 << 5 << 3 << 0;
    // -2 marks a register the drive lacks, which cannot be read back either.
    QTest::newRow("register the drive lacks") << 1 << 5 << 2 << -2;
    QTest::newRow("command channel MODBUS") << 8423 << 10 << 0 << 10;
    QTest::newRow("command channel nonsense") << 8423 << 77 << 3 << 1;
}

void TestKdsim::writesAndExceptions()
{
    QFETCH(int, reg);
    QFETCH(int, value);
    QFETCH(int, exception);
    QFETCH(int, readBack);
    QCOMPARE(m_master->write(1, reg, value), exception);
    if (readBack == -2) {
        // read would only give -1 here, so the exact exception reply with code 2 is compared
        // instead.
        QCOMPARE(m_master->send(requestFrame(1, 3, reg, 1), 5), exceptionReply(1, 3, 2));
        return;
    }
    QCOMPARE(m_master->read(1, reg), readBack);
}

void TestKdsim::unknownFunctionGivesException1()
{
    // Function 4 (read input registers) is judged after the end-of-frame silence.
    QCOMPARE(m_master->send(requestFrame(1, 4, 3303, 1), 5), exceptionReply(1, 4, 1));
    QCOMPARE(m_master->send(requestFrame(1, 16, 9001, 1), 5), exceptionReply(1, 16, 1));
}

void TestKdsim::silenceForOtherStationsAndBroadcast()
{
    // Station 3 is not on the line; address 0 is broadcast: neither answers, and
    // the broadcast write is carried out by every drive.
    const QByteArray both = requestFrame(3, 3, 3303, 1) + requestFrame(0, 6, 9001, 40) + requestFrame(1, 3, 9001, 1);
    // Three frames go out in one write, and only the last, a read of station 1, is answered with
    // seven bytes. Its value 40 shows the broadcast write was carried out before it.
    QCOMPARE(m_master->send(both, 7), readReply(1, 40));
    QCOMPARE(m_master->read(5, 9001), 40);
    // The count includes the frames for the absent station and the broadcast: three in the burst
    // plus the read of station 5 make four.
    QCOMPARE(m_sim->value(QStringLiteral("requests")), 4);
}

void TestKdsim::injectedFaults_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("faulty"); // what the faulted read of 3303 at station 2 gives
    const QByteArray good = readReply(2, 0x1107);
    QByteArray badCrc = good;
    // The reply is seven bytes, with the CRC low byte at index 5 and the high byte at 6. Flipping
    // all bits of the high byte spoils only the CRC.
    badCrc[6] = static_cast<char>(badCrc.at(6) ^ 0xFF);
    QTest::newRow("noreply") << "fault noreply" << QByteArray();
    QTest::newRow("badcrc") << "fault badcrc" << badCrc;
    QTest::newRow("wrongstation") << "fault wrongstation" << readReply(3, 0x1107);
    // The short fault cuts the reply to its first five bytes, leaving the CRC off.
    QTest::newRow("short") << "fault short" << good.left(5);
    QTest::newRow("exception") << "fault exception 4" << exceptionReply(2, 3, 4);
    QTest::newRow("garbage") << "fault garbage" << QByteArray("garbage");
}

void TestKdsim::injectedFaults()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, faulty);
    QCOMPARE(m_sim->command(command), QStringLiteral("OK"));
    // The faulted read and a normal one back to back: replies keep their order,
    // and the second is untouched (the fault was for one request).
    const QByteArray second = readReply(2, 6);
    // sendUntil stops as soon as the second reply ends the data, so a missing first reply costs no
    // timeout.
    const QByteArray all = m_master->sendUntil(requestFrame(2, 3, 3303, 1) + requestFrame(2, 3, 3012, 1), second);
    QVERIFY2(all.endsWith(second), all.toHex(' ').constData());
    // Whatever came before the second reply is the faulted one, which is empty for noreply.
    const QByteArray first = all.left(all.size() - second.size());
    if (faulty == "garbage") {
        const QByteArray good = readReply(2, 0x1107);
        // For garbage, three to six stray bytes stand before an intact first reply.
        QVERIFY2(first.size() >= good.size() + 3 && first.size() <= good.size() + 6, first.toHex(' ').constData());
        QCOMPARE(first.right(good.size()), good);
    } else {
        QCOMPARE(first.toHex(' '), faulty.toHex(' '));
    }
}

void TestKdsim::faultCountsAndAlways()
{
    const QByteArray good = readReply(1, 0);
    // The count 2 silences the next two requests to station 1.
    QCOMPARE(m_sim->command(QStringLiteral("fault noreply 2")), QStringLiteral("OK"));
    // Requests to other stations do not use up the count.
    QByteArray all = m_master->send(requestFrame(9, 3, 3303, 1) + requestFrame(1, 3, 3303, 1) +
                                        requestFrame(1, 3, 3303, 1) + requestFrame(1, 3, 3303, 1),
                                    good.size());
    // Of the three station-1 reads, the first two go unanswered, so the single reply, value 0,
    // belongs to the third.
    QCOMPARE(all, good);

    // With "always" the fault stays until "fault off", so every request, read or write, gets
    // exception 6.
    QCOMPARE(m_sim->command(QStringLiteral("fault exception 6 always")), QStringLiteral("OK"));
    QCOMPARE(m_master->send(requestFrame(1, 3, 3303, 1), 5), exceptionReply(1, 3, 6));
    QCOMPARE(m_master->send(requestFrame(1, 6, 9001, 50), 5), exceptionReply(1, 6, 6));
    // read waits for seven bytes, gets the five-byte exception, and returns -1 after its timeout.
    QCOMPARE(m_master->read(1, 9001), -1);
    QCOMPARE(m_sim->command(QStringLiteral("fault off")), QStringLiteral("OK"));
    QCOMPARE(m_master->read(1, 9001), 30); // the refused write was not carried out
}

void TestKdsim::delayedReply()
{
    // echo-late 400 holds the reply back for 400 ms.
    QCOMPARE(m_sim->command(QStringLiteral("fault echo-late 400")), QStringLiteral("OK"));
    m_master->port().write(requestFrame(1, 3, 3303, 1));
    m_master->port().waitForBytesWritten(1000);
    // The reply is held back: nothing within the first 100 ms of 400.
    QVERIFY(!m_master->port().waitForReadyRead(100));
    // collect's 3 s deadline outlasts the delay, so the reply still arrives whole.
    QCOMPARE(m_master->collect(7), readReply(1, 0));
    // A bad argument is answered with a line starting with ERR.
    QCOMPARE(m_sim->command(QStringLiteral("fault delay abc")).left(3), QStringLiteral("ERR"));
}

void TestKdsim::twoWireEcho()
{
    // A separate kdsim in echo mode, apart from the one started by init.
    SimProcess echo;
    QVERIFY(echo.start({QStringLiteral("--echo")}));
    RtuMaster master;
    QVERIFY(master.open(echo.ptyPath()));
    const QByteArray request = requestFrame(1, 3, 3012, 1);
    // The master hears its own request, as on a two-wire line: eight echoed bytes, then the
    // seven-byte reply, fifteen in all.
    QCOMPARE(master.send(request, 15), request + readReply(1, 3));
}

void TestKdsim::garbageIsDroppedAndNextRequestAnswered()
{
    // Random bytes, a partial frame and a frame with a bad CRC, then a good request, in one burst.
    QByteArray junk = QByteArray::fromHex("ff 00 13 37 06 03 01");
    QByteArray badCrc = requestFrame(1, 6, 9001, 55);
    // In the eight-byte request the CRC sits at index 6 and 7. Flipping one bit of byte 7 spoils
    // it, so this write of 55 must be dropped.
    badCrc[7] = static_cast<char>(badCrc.at(7) ^ 0x01);
    // Only the first five of the read's eight bytes are sent.
    const QByteArray partial = requestFrame(1, 3, 9001, 1).left(5);
    // Only the final, whole read is answered, and its value 30 shows the bad-CRC write was not
    // carried out.
    QCOMPARE(m_master->send(junk + partial + badCrc + requestFrame(1, 3, 9001, 1), 7), readReply(1, 30));

    // A partial frame followed by silence is dropped; the next request is answered.
    m_master->port().write(requestFrame(1, 6, 9001, 77).left(4));
    m_master->port().waitForBytesWritten(1000);
    QVERIFY(!m_master->port().waitForReadyRead(50)); // silence ends the fragment
    // The fragment was never carried out, so the register still holds 30.
    QCOMPARE(m_master->read(1, 9001), 30);
}

void TestKdsim::tcpConversation()
{
    QTcpSocket s;
    s.connectToHost(m_sim->tcpHost(), m_sim->tcpPort());
    QVERIFY(s.waitForConnected(3000));
    // Wire address n is register n + 1; unit 0 is the first station.
    QCOMPARE(tcpTransact(s, tcpRequest(0, 3, 3010, 1, 7), 11).toHex(' '),
             QByteArray::fromHex("00 07 00 00 00 05 00 03 02 00 10").toHex(' '));
    // A good write is answered by echoing its twelve bytes; wire 9000 is register 9001, which now
    // holds 45.
    QCOMPARE(tcpTransact(s, tcpRequest(0, 6, 9000, 45), 12), tcpRequest(0, 6, 9000, 45));
    // Writing 0 gives exception 3 in a three-byte PDU: unit, 0x86, code.
    QCOMPARE(tcpTransact(s, tcpRequest(0, 6, 9000, 0), 9), QByteArray::fromHex("00 00 00 00 00 03 00 86 03"));
    // Unit 2 reaches station 2, whose firmware word 0x1107 comes back.
    QCOMPARE(tcpTransact(s, tcpRequest(2, 3, 3302, 1), 11), QByteArray::fromHex("00 00 00 00 00 05 02 03 02 11 07"));
    // Unit 9 names no station, so the reply is exception 0x0B, the standard MODBUS code for a
    // gateway target that failed to respond.
    QCOMPARE(tcpTransact(s, tcpRequest(9, 3, 3302, 1), 9), QByteArray::fromHex("00 00 00 00 00 03 09 83 0b"));
    QCOMPARE(m_sim->value(QStringLiteral("get 1 9001")), 45);

    QCOMPARE(m_sim->command(QStringLiteral("fault short")), QStringLiteral("OK"));
    // With the short fault, the reply is cut after the byte count while its header still states
    // length 5.
    QCOMPARE(tcpTransact(s, tcpRequest(0, 3, 3302, 1), 9), QByteArray::fromHex("00 00 00 00 00 05 00 03 02"));
    // The fault applied to one reply only: the next is whole, with value 0.
    QCOMPARE(tcpTransact(s, tcpRequest(0, 3, 3302, 1), 11), QByteArray::fromHex("00 00 00 00 00 05 00 03 02 00 00"));
}

// Idle clients use up kdsim's file descriptors. It then waits for a client to
// close, costing no processor time, and takes the one that waited.
void TestKdsim::tcpWaitsForADescriptorWhenTheyRunOut()
{
    SimProcess sim;
    // The modifier runs in the child before kdsim starts and lowers its soft limit of open
    // descriptors to 48, so kdsim runs out after a few dozen clients.
    sim.process().setChildProcessModifier([] {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = 48;
        setrlimit(RLIMIT_NOFILE, &limit);
    });
    QVERIFY(sim.start({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0")}));
    // Each client is answered once and then stays idle, until one is not:
    // kdsim had no descriptor left to take it.
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    QTcpSocket *waiting = nullptr;
    QByteArray answer;
    // At most 100 clients are tried, so the loop ends even if kdsim never runs out.
    while (!waiting && clients.size() < 100) {
        auto client = std::make_unique<QTcpSocket>();
        client->connectToHost(sim.tcpHost(), sim.tcpPort());
        QVERIFY(client->waitForConnected(3000));
        const QByteArray reply = tcpTransact(*client, tcpRequest(0, 3, 3010, 1, 7), 11);
        // The first reply becomes the reference that every later answered client must match.
        if (answer.isEmpty())
            answer = reply;
        // No reply within 3 s marks the client kdsim could not take.
        if (reply.isEmpty())
            waiting = client.get();
        else
            QCOMPARE(reply, answer);
        clients.push_back(std::move(client));
    }
    QCOMPARE(answer.size(), 11);
    QVERIFY(waiting);
    // More than ten clients were served before the descriptors ran out.
    QVERIFY(clients.size() > 10);

    const qint64 pid = sim.process().processId();
    const double before = cpuSeconds(pid);
    QVERIFY(before >= 0);
    // Over 2 s of waiting, kdsim may use less than 0.25 s of processor time; a loop that kept
    // retrying the accept would burn close to the whole 2 s.
    QTest::qWait(2000);
    const double used = cpuSeconds(pid) - before;
    QVERIFY2(used < 0.25, qPrintable(QStringLiteral("%1 s of processor time while waiting").arg(used)));

    // Closing the first client frees a descriptor, so kdsim must then take the waiting client and
    // answer the request it sent earlier.
    clients.front()->disconnectFromHost();
    QByteArray reply;
    while (reply.size() < answer.size() && waiting->waitForReadyRead(10000))
        reply += waiting->readAll();
    QCOMPARE(reply, answer);
    const QString told = QString::fromUtf8(sim.process().readAllStandardError());
    // kdsim reports the shortage on standard error with exactly this line.
    QVERIFY2(told.contains(QStringLiteral(
                 "kdsim: cannot take a new TCP client (Too many open files); waiting until a client closes\n")),
             qPrintable(told));
}

void TestKdsim::rampFollowsTheClock()
{
    QCOMPARE(m_master->write(1, 9001, 20), 0);  // ACC 2.0 s
    QCOMPARE(m_master->write(1, 9002, 10), 0);  // DEC 1.0 s
    QCOMPARE(m_master->write(1, 8423, 10), 0);  // commands from MODBUS
    QCOMPARE(m_master->write(1, 8413, 164), 0); // reference from MODBUS
    QCOMPARE(m_master->write(1, 8602, 900), 0); // half of 1800 rpm -> 30 Hz
    // Writing 14 and then 15 to 8501 starts the drive; 3201 is expected to show 0x0021 between the
    // two.
    QCOMPARE(m_master->write(1, 8501, 14), 0);
    QCOMPARE(m_master->read(1, 3201), 0x0021);
    QCOMPARE(m_master->write(1, 8501, 15), 0);
    // The reference is in tenths of a hertz: 900 of 1800 rpm is half of 60 Hz, so 30.0 Hz reads as
    // 300.
    QCOMPARE(m_master->read(1, 3203), 300);

    const int f1 = m_master->read(1, 3202);
    QTest::qWait(200); // no request meanwhile: the ramp runs by the clock
    const int f2 = m_master->read(1, 3202);
    QVERIFY2(f2 > f1, qPrintable(QStringLiteral("%1 %2").arg(f1).arg(f2)));
    QVERIFY(m_master->read(1, 3206) & (1 << 9)); // accelerating
    QVERIFY(m_master->read(1, 3206) & (1 << 2)); // running forward
    QCOMPARE(m_master->read(1, 3250) & 4, 4);
    QCOMPARE(m_master->read(1, 3201), 0x0037); // operation enabled, power stage on

    int f = f2, previous = f2;
    QDeadlineTimer deadline(10000);
    // While accelerating, the frequency may only rise and never pass 300. waitForReadyRead(20)
    // serves as a 20 ms pause, since nothing is sent meanwhile.
    while (f != 300 && !deadline.hasExpired()) {
        m_master->port().waitForReadyRead(20);
        f = m_master->read(1, 3202);
        QVERIFY(f >= previous && f <= 300);
        previous = f;
    }
    QCOMPARE(f, 300);
    // 300 shows from 29.95 Hz on: the last hundredths of the ramp may still be running.
    deadline.setRemainingTime(2000);
    while ((m_master->read(1, 3206) & (1 << 9)) && !deadline.hasExpired())
        m_master->port().waitForReadyRead(20);
    // Once the ramp has fully ended, the accelerating bit must be clear.
    QCOMPARE(m_master->read(1, 3206) & (1 << 9), 0);
    QVERIFY(m_master->read(1, 3204) > 0);               // motor current
    QVERIFY(m_master->read(1, 3208) > 0);               // motor voltage
    QVERIFY(m_master->read(1, 8604) > 800);             // speed near 900 rpm
    QCOMPARE(m_master->read(1, 5211) & 0x0103, 0x0103); // R1 healthy, R2 running, LO1 at reference

    QCOMPARE(m_master->write(1, 8501, 14), 0);    // stop by ramp
    QVERIFY(m_master->read(1, 3206) & (1 << 10)); // decelerating
    m_master->port().waitForReadyRead(50);
    f = m_master->read(1, 3202);
    // Shortly after the stop, the frequency lies strictly between 0 and 300.
    QVERIFY(f > 0 && f < 300);
    previous = f;
    deadline.setRemainingTime(10000);
    // While decelerating, the frequency may only fall and never drop below 0; the 10 s deadline
    // bounds the loop.
    while (f != 0 && !deadline.hasExpired()) {
        m_master->port().waitForReadyRead(20);
        f = m_master->read(1, 3202);
        QVERIFY(f <= previous && f >= 0);
        previous = f;
    }
    QCOMPARE(f, 0);
    // 0 shows below 0.05 Hz: the ramp may need a few more milliseconds to stop.
    deadline.setRemainingTime(2000);
    while (m_master->read(1, 3250) != 0x0003 && !deadline.hasExpired())
        m_master->port().waitForReadyRead(20);
    // 0x0003 is the stopped-and-ready state the drive reported at the start.
    QCOMPARE(m_master->read(1, 3250), 0x0003);
    // The current drops to 0 once the drive has stopped.
    QCOMPARE(m_master->read(1, 3204), 0);
}

// Signed word of a register (the PI error is two's complement).
static int signedWord(int word)
{
    // Words from 0x8000 up are negative, so 0xFF38 (65336) becomes 65336 − 65536 = −200.
    return word >= 0x8000 ? word - 0x10000 : word;
}

void TestKdsim::piRegulatorDrivesTheReference()
{
    QCOMPARE(m_master->write(1, 9001, 10), 0);   // ACC 1.0 s
    QCOMPARE(m_master->write(1, 8423, 10), 0);   // commands from MODBUS
    QCOMPARE(m_master->write(1, 8413, 181), 0);  // reference from the PI output
    QCOMPARE(m_master->write(1, 11901, 1), 0);   // PI feedback on AI1
    QCOMPARE(m_master->write(1, 11920, 600), 0); // PI reference 60.0 %
    // Hold the feedback at 50 %: the error is +10 % of the feedback range (0..1000).
    QCOMPARE(m_sim->command(QStringLiteral("set 1 5222 4096")), QStringLiteral("OK"));
    QCOMPARE(m_master->write(1, 8501, 14), 0);
    QCOMPARE(m_master->write(1, 8501, 15), 0);
    m_master->port().waitForReadyRead(300);
    // The held input 4096 is expected to read back as feedback 500.
    QCOMPARE(m_master->read(1, 11981), 500);
    // Error is reference minus feedback: 600 − 500 = 100.
    QCOMPARE(signedWord(m_master->read(1, 11980)), 100);
    // Two outputs taken 300 ms apart must show the integral growing under a positive error.
    const int out1 = m_master->read(1, 11983);
    m_master->port().waitForReadyRead(300);
    const int out2 = m_master->read(1, 11983);
    QVERIFY2(out1 > 0 && out2 > out1, qPrintable(QStringLiteral("%1 %2").arg(out1).arg(out2))); // the integral grows
    QVERIFY(m_master->read(1, 3203) > 0); // the PI output is the frequency reference

    // A reference below the feedback turns the error negative and the output back down.
    const int before = m_master->read(1, 11983);
    QCOMPARE(m_master->write(1, 11920, 300), 0);
    m_master->port().waitForReadyRead(300);
    // 300 − 500 = −200.
    QCOMPARE(signedWord(m_master->read(1, 11980)), -200);
    QVERIFY(m_master->read(1, 11983) < before);

    // Released, the feedback follows the motor and the loop settles on its reference.
    QCOMPARE(m_sim->command(QStringLiteral("release 1 5222")), QStringLiteral("OK"));
    QCOMPARE(m_master->write(1, 11920, 500), 0);
    int error = 1000;
    QDeadlineTimer deadline(30000);
    // The loop ends once the error is within 20, which is 2 % of the range, or after 30 s.
    while (std::abs(error) > 20 && !deadline.hasExpired()) {
        m_master->port().waitForReadyRead(200);
        error = signedWord(m_master->read(1, 11980));
    }
    QVERIFY2(std::abs(error) <= 20, qPrintable(QString::number(error)));
}

void TestKdsim::pcControlAndFaultLog()
{
    // The keypad's PC control: keep 8423 and 8413, switch both to MODBUS, ready word.
    QCOMPARE(m_master->read(1, 8423), 1);
    QCOMPARE(m_master->read(1, 8413), 1);
    QCOMPARE(m_master->write(1, 8423, 10), 0);
    QCOMPARE(m_master->write(1, 8413, 164), 0);
    QCOMPARE(m_master->write(1, 8501, 14), 0);
    QCOMPARE(m_master->write(1, 8602, 1800), 0);
    QCOMPARE(m_master->write(1, 8501, 15), 0);
    QCOMPARE(m_master->read(1, 3250) & 4, 4);

    // A trip with fault code 9 stops the drive, and the code shows at 7121.
    QCOMPARE(m_sim->command(QStringLiteral("trip 1 9")), QStringLiteral("OK"));
    QCOMPARE(m_master->read(1, 3201), 0x0008);
    QCOMPARE(m_master->read(1, 7121), 9);
    QCOMPARE(m_master->read(1, 3202), 0); // the motor coasts
    QCOMPARE(m_master->read(1, 3250) & 0x000C, 0x0008);
    QCOMPARE(m_master->read(1, 5211) & 1, 0); // R1 drops on a fault
    QCOMPARE(m_sim->command(QStringLiteral("trip 1 17")), QStringLiteral("OK"));
    // A second trip, 17, goes to the top of the log at 7200 and 7201. The earlier 9 moves down to
    // 7202, and 7203 is still empty.
    QCOMPARE(m_master->read(1, 7200), 17);
    QCOMPARE(m_master->read(1, 7201), 17);
    QCOMPARE(m_master->read(1, 7202), 9);
    QCOMPARE(m_master->read(1, 7203), 0);

    // Fault reset by bit 7, as the keypad sends it, then 14.
    QCOMPARE(m_master->write(1, 8501, 15 | 0x80), 0);
    QCOMPARE(m_master->read(1, 7121), 0);
    QCOMPARE(m_master->read(1, 7200), 17); // the last fault stays on record
    QCOMPARE(m_master->read(1, 7201), 17);
    QCOMPARE(m_master->read(1, 3250) & 4, 0); // no restart without a new run command
    QCOMPARE(m_master->write(1, 8501, 14), 0);
    QCOMPARE(m_master->read(1, 3201), 0x0021);
    QCOMPARE(m_master->write(1, 8501, 15), 0);
    QCOMPARE(m_master->read(1, 3250) & 4, 4);
    // Bit 11 (0x0800) of the command word asks for reverse, which shows in bit 15 of 3206.
    QCOMPARE(m_master->write(1, 8501, 15 | 0x0800), 0); // reverse
    QVERIFY(m_master->read(1, 3206) & (1 << 15));

    // The control channel clears a fault too; 3201 follows.
    QCOMPARE(m_sim->command(QStringLiteral("trip 1 99")), QStringLiteral("OK"));
    QCOMPARE(m_sim->command(QStringLiteral("clear 1")), QStringLiteral("OK"));
    QCOMPARE(m_master->read(1, 7121), 0);
    // Clearing leaves 99 on record as the last fault.
    QCOMPARE(m_master->read(1, 7201), 99);
    QCOMPARE(m_master->read(2, 7201), 0); // other stations keep their own state
}

void TestKdsim::initialiseAndStore()
{
    QCOMPARE(m_master->write(1, 9001, 100), 0); // settings scope
    QCOMPARE(m_master->write(1, 9603, 150), 0); // motor scope
    QCOMPARE(m_master->write(1, 8504, 2), 0);   // store
    // Each store write is counted, so after one store the count is 1.
    QCOMPARE(m_sim->value(QStringLiteral("stores 1")), 1);
    // 7 is not a store command and is refused with exception 3.
    QCOMPARE(m_master->write(1, 8504, 7), 3);

    QCOMPARE(m_master->write(1, 64082, 4), 0); // "Setting menu"
    // Writing 1 and then 0 to 64083 initialises the chosen scope: ACC goes back to 30, while the
    // motor-scope 9603 keeps 150.
    QCOMPARE(m_master->write(1, 64083, 1), 0);
    QCOMPARE(m_master->write(1, 64083, 0), 0);
    QCOMPARE(m_master->read(1, 9001), 30);
    QCOMPARE(m_master->read(1, 9603), 150);
    QCOMPARE(m_master->write(1, 64082, 1), 0); // "All Parameters"
    QCOMPARE(m_master->write(1, 64083, 1), 0);
    // Initialising all parameters brings 9603 back to its default of 140.
    QCOMPARE(m_master->read(1, 9603), 140);
    QCOMPARE(m_master->write(1, 64082, 0x0300), 3); // no such scope
}

void TestKdsim::controlChannel()
{
    QCOMPARE(m_sim->command(QStringLiteral("set 1 9001 0")), QStringLiteral("OK")); // limits bypassed
    QCOMPARE(m_master->read(1, 9001), 0);
    QCOMPARE(m_sim->command(QStringLiteral("set 1 3202 0x1234")), QStringLiteral("OK")); // held
    QCOMPARE(m_master->read(1, 3202), 0x1234);
    QCOMPARE(m_sim->command(QStringLiteral("release 1 3202")), QStringLiteral("OK"));
    // After release, the simulated value shows again, which is 0 while stopped.
    QCOMPARE(m_master->read(1, 3202), 0);
    // "inputs" sets the input word that is read at 5201.
    QCOMPARE(m_sim->command(QStringLiteral("inputs 1 0x5")), QStringLiteral("OK"));
    QCOMPARE(m_master->read(1, 5201), 5);
    // Changing the model resets the parameters to their defaults and changes the identification
    // words.
    QCOMPARE(m_sim->command(QStringLiteral("model 1 N4007P5")), QStringLiteral("OK"));
    QCOMPARE(m_master->read(1, 9001), 30); // defaults again
    QCOMPARE(m_master->read(1, 3012), 6);
    QCOMPARE(m_sim->command(QStringLiteral("firmware 1 0x1203")), QStringLiteral("OK"));
    QCOMPARE(m_master->read(1, 3303), 0x1203);
    QCOMPARE(m_sim->value(QStringLiteral("get 5 3011")), 4);

    // Refused commands are answered with "ERR" and a reason.
    QCOMPARE(m_sim->command(QStringLiteral("get 3 9001")), QStringLiteral("ERR no station 3"));
    QCOMPARE(m_sim->command(QStringLiteral("get 1 1")), QStringLiteral("ERR station 1 has no register 1"));
    QCOMPARE(m_sim->command(QStringLiteral("model 1 X9999")), QStringLiteral("ERR unknown model 'X9999'"));
    QCOMPARE(m_sim->command(QStringLiteral("fly")).left(4), QStringLiteral("ERR "));
    QCOMPARE(m_sim->command(QStringLiteral("trip 1 0")).left(4), QStringLiteral("ERR "));

    // help prints a line per command followed by "OK". The lines are gathered from kdsim's
    // standard output until that line arrives or 5 s pass.
    m_sim->process().write("help\n");
    QStringList lines;
    QDeadlineTimer deadline(5000);
    while (!lines.contains(QStringLiteral("OK")) && !deadline.hasExpired()) {
        if (!m_sim->process().canReadLine())
            m_sim->process().waitForReadyRead(100);
        while (m_sim->process().canReadLine())
            lines << QString::fromUtf8(m_sim->process().readLine()).trimmed();
    }
    QCOMPARE(lines.last(), QStringLiteral("OK"));
    QVERIFY(lines.size() > 10);
    QVERIFY(lines.first().startsWith(QLatin1String("get STATION REG")));
}

void TestKdsim::announcementInRuntimeFolder()
{
    // announcedVirtualDrives reads the announcements in the runtime folder. The one whose device
    // is this kdsim's pseudo-terminal belongs to this test.
    const auto announced = announcedVirtualDrives();
    auto mine = std::find_if(announced.begin(), announced.end(),
                             [this](const VirtualDriveAnnouncement &a) { return a.device == m_sim->ptyPath(); });
    QVERIFY(mine != announced.end());
    QCOMPARE(mine->description, QStringLiteral("KD virtual drive (kdsim) stations 1,2,5"));
    QCOMPARE(mine->pid, m_sim->process().processId());
    const QString file = privateRuntimeFolder() + QStringLiteral("/kdsim-%1.port").arg(mine->pid);
    // The announcement file must give no read or write right to group or others.
    QCOMPARE(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());

    // A stale announcement of a process that is gone is removed.
    const QString stale = privateRuntimeFolder() + QStringLiteral("/kdsim-999999999.port");
    // The file names a process id not expected to exist.
    QFile f(stale);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("/dev/pts/999\nold\n");
    f.close();
    const auto again = announcedVirtualDrives();
    QVERIFY(!QFile::exists(stale));
    // Listing again removes the stale file and leaves the count as before.
    QCOMPARE(again.size(), announced.size());

    // SIGTERM withdraws the announcement.
    m_sim->process().terminate();
    QVERIFY(m_sim->process().waitForFinished(5000));
    // On SIGTERM, kdsim exits with 0 and deletes its file.
    QCOMPARE(m_sim->process().exitCode(), 0);
    QVERIFY(!QFile::exists(file));
}

void TestKdsim::runtimeFolderRefusesOpenFolder()
{
    QTemporaryDir dir;
    const QString open = dir.path() + QStringLiteral("/shared");
    QVERIFY(QDir().mkdir(open));
    // A folder that group and others can read and search is refused: privateRuntimeFolder gives an
    // empty string, and nothing can be announced.
    QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QByteArray saved = qgetenv("KD_RUNTIME_DIR");
    qputenv("KD_RUNTIME_DIR", open.toUtf8());
    QCOMPARE(privateRuntimeFolder(), QString());
    QVERIFY(!announceVirtualDrive(QStringLiteral("/dev/pts/1"), QStringLiteral("x")));
    const QString link = dir.path() + QStringLiteral("/link");
    // A symbolic link is refused too, even one pointing to the test's own valid folder.
    QVERIFY(QFile::link(m_runtime.path(), link));
    qputenv("KD_RUNTIME_DIR", link.toUtf8());
    QCOMPARE(privateRuntimeFolder(), QString());
    // A folder that does not exist yet is created, with owner-only permissions.
    const QString fresh = dir.path() + QStringLiteral("/fresh");
    qputenv("KD_RUNTIME_DIR", fresh.toUtf8());
    QCOMPARE(privateRuntimeFolder(), fresh);
    const QFile::Permissions perms = QFile::permissions(fresh);
    QVERIFY(perms.testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(!(perms & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                       QFile::ExeOther)));
    // The saved value is put back for later tests.
    qputenv("KD_RUNTIME_DIR", saved);
}

// QTEST_GUILESS_MAIN uses a QCoreApplication, since these tests need no GUI; the moc output of the
// Q_OBJECT class follows.
QTEST_GUILESS_MAIN(TestKdsim)
#include "tst_kdsim.moc"
