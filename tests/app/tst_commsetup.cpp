// The window-less rules of the communication setup: field ranges, the port
// list, and applying settings on MODBUS/TCP against the virtual drive.

#include "app/commsetup.h"
#include "drive/uiretrypolicy.h"
#include "link/modbuslink.h"
#include "link/portlist.h"
#include "protocol/driveregisters.h"
#include "scriptedui.h"
#include "simprocess.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Tests CommSetup's field checks, the mapping between port names and devices, and the accept and
// cancel flow against a kdsim process started inside each test.
class TestCommSetup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fieldRanges_data();
    void fieldRanges();
    void portIndex_data();
    void portIndex();
    void portListNamesAnnouncedDrive();
    void tcpAcceptAndCancelKeepRegisterOffset();

private:
    // Lives as long as the test object, so the directory named in KD_RUNTIME_DIR stays in place
    // for every test.
    QTemporaryDir m_runtime;
};

void TestCommSetup::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    // Set before any test runs, so the process environment names the temporary directory for all
    // of them.
    qputenv("KD_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void TestCommSetup::fieldRanges_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // Each field is tested just inside and just outside its range: address 1..254, response delay
    // 1..2000, transmission delay 0..100. Blank, signed and overflowing text must be refused.
    const int a = CommSetup::AddressField, r = CommSetup::ResponseDelayField, t = CommSetup::TransmissionDelayField;
    QTest::newRow("address 1") << a << "1" << true;
    QTest::newRow("address 254") << a << "254" << true;
    QTest::newRow("address 0") << a << "0" << false;
    QTest::newRow("address 255") << a << "255" << false;
    QTest::newRow("address blank") << a << "" << false;
    QTest::newRow("address sign") << a << "+5" << false;
    QTest::newRow("response 1") << r << "1" << true;
    QTest::newRow("response 2000") << r << "2000" << true;
    QTest::newRow("response 0") << r << "0" << false;
    QTest::newRow("response 2001") << r << "2001" << false;
    QTest::newRow("transmission 0") << t << "0" << true;
    QTest::newRow("transmission 100") << t << "100" << true;
    QTest::newRow("transmission 101") << t << "101" << false;
    QTest::newRow("transmission huge") << t << "99999999999" << false;
}

void TestCommSetup::fieldRanges()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(CommSetup::fieldValid(CommSetup::Field(field), text), valid);
}

void TestCommSetup::portIndex_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("index");
    // These rows expect COM1..COM8 to give 0..7 and /dev/ttyS3 to give 3, while COM9, /dev/ttyS12
    // and a USB adapter fall back to 0.
    QTest::newRow("COM1") << "COM1" << 0;
    QTest::newRow("COM8") << "COM8" << 7;
    QTest::newRow("COM9") << "COM9" << 0;
    QTest::newRow("ttyS3") << "/dev/ttyS3" << 3;
    QTest::newRow("ttyS12") << "/dev/ttyS12" << 0;
    QTest::newRow("USB adapter") << "/dev/ttyUSB1" << 0;
}

void TestCommSetup::portIndex()
{
    QFETCH(QString, device);
    QFETCH(int, index);
    QCOMPARE(portIndexForDevice(device), index);
    // With the name stored beside it, the settings open that device.
    CommSettings s;
    s.port = index;
    s.portName = device;
    QCOMPARE(s.portDevice(), device);
}

void TestCommSetup::portListNamesAnnouncedDrive()
{
    SimProcess sim;
    // kdsim is started with stations 1 and 2, so its port label carries that announcement.
    QVERIFY(sim.start({QStringLiteral("--stations"), QStringLiteral("1,2")}));
    const QList<PortChoice> ports = availablePorts();
    const QString label = labelForDevice(ports, sim.ptyPath());
    QCOMPARE(label, sim.ptyPath() + QStringLiteral("  (KD virtual drive (kdsim) stations 1,2)"));
    QCOMPARE(deviceForPortText(ports, label), sim.ptyPath());
    // Anything else typed is a device path.
    QCOMPARE(deviceForPortText(ports, QStringLiteral(" /dev/ttyACM0 ")), QStringLiteral("/dev/ttyACM0"));
    // Once the process stops, its pty no longer announces a drive, so the label is the bare path.
    sim.stop();
    QCOMPARE(labelForDevice(availablePorts(), sim.ptyPath()), sim.ptyPath());
}

void TestCommSetup::tcpAcceptAndCancelKeepRegisterOffset()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0")}));
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("kd.ini")), QSettings::IniFormat);
    // Storing medium "1" before CommSetup is built makes show() report MODBUS/TCP.
    store.setValue(CommSettings::Group + QStringLiteral("/MEDIUM"), QStringLiteral("1"));
    CommSettings comm;
    // The simulator listens on port 0, so the port it actually bound is copied into the settings.
    comm.tcpPort = sim.tcpPort();
    ScriptedUi ui;
    UiRetryPolicy policy(ui);
    ModbusLink link(comm, policy);
    CommSetup setup(comm, link, ui, store);

    CommSetupChoices c = setup.show();
    QCOMPARE(c.medium, int(CommSettings::ModbusTcp));
    c.ipAddress = sim.tcpHost();
    c.tcpTransmissionDelay = QStringLiteral("3");
    // Both delays are changed to show that, under MODBUS/TCP, only the TCP field sets
    // transmissionDelayMs: 3, not 50.
    c.serialTransmissionDelay = QStringLiteral("50");
    QVERIFY(setup.accept(c));
    QVERIFY(link.online());
    // Accepting on MODBUS/TCP leaves the register offset at -1.
    QCOMPARE(comm.registerOffset, qint16(-1));
    QCOMPARE(comm.transmissionDelayMs, 3);
    QCOMPARE(store.value(CommSettings::Group + QStringLiteral("/IP")).toString(), sim.tcpHost());
    // Under MODBUS/TCP's offset register 3017 goes on the wire as 3016, which
    // the drive takes as its register 3017.
    QCOMPARE(sim.command(QStringLiteral("set 1 3017 4660")), QStringLiteral("OK"));
    QCOMPARE(link.readRegister(1, DriveRegister::CommTest).value, quint16(4660));

    // Cancel of a window shown while online puts the stored settings back on
    // the stored medium, offset included.
    c = setup.show();
    QVERIFY(setup.onlineAtShow());
    // The offset is changed in memory, so the check below proves that cancel takes it from the
    // stored settings.
    comm.registerOffset = 0;
    QVERIFY(setup.cancel(c));
    QVERIFY(link.online());
    QCOMPARE(comm.medium, int(CommSettings::ModbusTcp));
    QCOMPARE(comm.registerOffset, qint16(-1));
    QCOMPARE(link.readRegister(1, DriveRegister::CommTest).value, quint16(4660));
    // Neither the accept nor the cancel may have shown a message or a communication error.
    QVERIFY(ui.messages.isEmpty());
    QVERIFY(ui.commErrors.isEmpty());
}

QTEST_GUILESS_MAIN(TestCommSetup)
#include "tst_commsetup.moc"
