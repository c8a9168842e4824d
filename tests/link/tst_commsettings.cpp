// Communication settings: defaults, range rules and the stored texts.
#include "link/commsettings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Tests how CommSettings loads, repairs and saves its values through QSettings INI files. Each
// test writes keys into a fresh file in a temporary directory, reopens it, and checks the fields
// after loadBaud, or checks the raw texts after saveBaud. Data-driven rows cover the range rules:
// which stored values are accepted, which keep the field's previous value, and which are replaced
// by a default. Pointers to members let one test body check every integer and boolean field.
// Further tests cover the IP address check, the RTU-over-TCP gateway keys and the repair of delays
// on save.
class TestCommSettings : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Counter behind newFile, so every test and every data row gets its own file and never sees
    // keys left by another.
    int m_n = 0;

    QString newFile() { return m_dir.filePath(QStringLiteral("comm%1.ini").arg(++m_n)); }

private slots:
    // Fields are first set to non-default values, so the test shows that an empty store resets
    // them to defaults rather than leaving them as they were.
    void emptyStoreGivesDefaults()
    {
        QSettings store(newFile(), QSettings::IniFormat);
        CommSettings s;
        s.parity = 0;
        s.stopBits = 2;
        s.baudIndex = 0;
        s.loadBaud(store);
        QCOMPARE(s.parity, 2);
        QCOMPARE(s.stopBits, 1);
        QCOMPARE(s.dataBits, 8);
        QCOMPARE(s.baudIndex, 2);
        // Baud index 2 stands for 19200 baud; with the 10 ms response delay the reply time-out
        // comes to 100 ms.
        QCOMPARE(s.baudRate(), 19200);
        QCOMPARE(s.address, 1);
        QCOMPARE(s.medium, 0);
        QCOMPARE(s.networkType, 0);
        QCOMPARE(s.port, 0);
        QCOMPARE(s.echoBack, false);
        QCOMPARE(s.rtsControl, false);
        QCOMPARE(s.responseDelayMs, 10);
        QCOMPARE(s.transmissionDelayMs, 1);
        QCOMPARE(s.ipAddress, CommSettings::DefaultIpAddress);
        QCOMPARE(s.replyTimeoutMs(), 100);
    }

    // Each row names a key, the text stored under it, the field's value before loading and its
    // expected value after. Out-of-range texts split three ways: kept previous (parity 5, address
    // 0 or 255), default (parity "x" gives 2, response delay 3 or 2001 gives 10), or zero
    // (transmission delay 150 or -1).
    void loadRules_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("port 9 ignored") << "PORT"
                                        << "9" << 0 << 0;
        QTest::newRow("port 3") << "PORT"
                                << "3" << 0 << 3;
        QTest::newRow("parity invalid keeps previous") << "PARITY"
                                                       << "5" << 1 << 1;
        QTest::newRow("parity unparsable reads default") << "PARITY"
                                                         << "x" << 1 << 2;
        QTest::newRow("parity odd") << "PARITY"
                                    << "1" << 2 << 1;
        QTest::newRow("baud 4 ignored") << "BAUDRATE"
                                        << "4" << 1 << 1;
        QTest::newRow("address 255 ignored") << "ADDRESS"
                                             << "255" << 7 << 7;
        QTest::newRow("address 0 ignored") << "ADDRESS"
                                           << "0" << 7 << 7;
        QTest::newRow("address 254") << "ADDRESS"
                                     << "254" << 7 << 254;
        QTest::newRow("stop 3 ignored") << "STOPBITS"
                                        << "3" << 2 << 2;
        QTest::newRow("data 7") << "DATABITS"
                                << "7" << 8 << 7;
        QTest::newRow("medium 4 ignored") << "MEDIUM"
                                          << "4" << 0 << 0;
        QTest::newRow("medium 1") << "MEDIUM"
                                  << "1" << 0 << 1;
        QTest::newRow("type 2") << "TYPE"
                                << "2" << 0 << 2;
        QTest::newRow("type 3 ignored") << "TYPE"
                                        << "3" << 0 << 0;
        QTest::newRow("response 3 -> 10") << "RESPONSE_DELAY"
                                          << "3" << 50 << 10;
        QTest::newRow("response 5") << "RESPONSE_DELAY"
                                    << "5" << 50 << 5;
        QTest::newRow("response 2001 -> 10") << "RESPONSE_DELAY"
                                             << "2001" << 50 << 10;
        QTest::newRow("tx 150 -> 0") << "TRANSMISSION_DELAY"
                                     << "150" << 7 << 0;
        QTest::newRow("tx -1 -> 0") << "TRANSMISSION_DELAY"
                                    << "-1" << 7 << 0;
        QTest::newRow("tx 100") << "TRANSMISSION_DELAY"
                                << "100" << 7 << 100;
        // "1x" still loads as true for the echo flag, so this text is not rejected as a whole.
        QTest::newRow("echo 1x") << "ECHOBACK"
                                 << "1x" << 0 << 1;
        QTest::newRow("echo 0") << "ECHOBACK"
                                << "0" << 1 << 0;
        QTest::newRow("usb 1") << "USB"
                               << "1" << 0 << 1;
    }
    void loadRules()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(int, before);
        QFETCH(int, after);
        // The store is written in an inner scope so that its destructor flushes the file before
        // the second QSettings reads it.
        const QString file = newFile();
        {
            QSettings store(file, QSettings::IniFormat);
            store.setValue("COM/SETTINGS/SETUP/" + value, text);
        }
        QSettings store(file, QSettings::IniFormat);
        CommSettings s;
        // Exactly one of these pointers ends up set: field for integer keys, flag for the two
        // boolean keys.
        int CommSettings::*field = nullptr;
        bool CommSettings::*flag = nullptr;
        const QHash<QString, int CommSettings::*> ints{{"PORT", &CommSettings::port},
                                                       {"PARITY", &CommSettings::parity},
                                                       {"BAUDRATE", &CommSettings::baudIndex},
                                                       {"ADDRESS", &CommSettings::address},
                                                       {"STOPBITS", &CommSettings::stopBits},
                                                       {"DATABITS", &CommSettings::dataBits},
                                                       {"MEDIUM", &CommSettings::medium},
                                                       {"TYPE", &CommSettings::networkType},
                                                       {"RESPONSE_DELAY", &CommSettings::responseDelayMs},
                                                       {"TRANSMISSION_DELAY", &CommSettings::transmissionDelayMs}};
        // Keys outside the integer table are boolean: USB maps to rtsControl, any other (here only
        // ECHOBACK) to echoBack.
        if (ints.contains(value))
            field = ints.value(value);
        else
            flag = value == "USB" ? &CommSettings::rtsControl : &CommSettings::echoBack;
        if (field)
            s.*field = before;
        else
            s.*flag = before != 0;
        s.loadBaud(store);
        // The flag is compared as 0 or 1, so the same integer columns serve both kinds of field.
        QCOMPARE(field ? s.*field : int(s.*flag), after);
    }

    void ipAddress_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("valid") << "10.0.0.7"
                               << "10.0.0.7";
        // A host name or an address with a part over three digits is not accepted; both fall back
        // to DefaultIpAddress.
        QTest::newRow("letters") << "drive.local" << CommSettings::DefaultIpAddress;
        QTest::newRow("too long") << "192.168.100.1000" << CommSettings::DefaultIpAddress;
    }
    void ipAddress()
    {
        QFETCH(QString, stored);
        QFETCH(QString, loaded);
        const QString file = newFile();
        // The temporary QSettings is destroyed at the end of this statement, which writes the file
        // before it is reopened.
        QSettings(file, QSettings::IniFormat).setValue("COM/SETTINGS/SETUP/IP", stored);
        QSettings store(file, QSettings::IniFormat);
        CommSettings s;
        s.loadBaud(store);
        QCOMPARE(s.ipAddress, loaded);
    }

    void saveWritesTextsAndRoundTrips()
    {
        const QString file = newFile();
        CommSettings s;
        s.medium = 1;
        s.networkType = 2;
        s.port = 4;
        s.portName = "/dev/ttyUSB0";
        s.parity = 0;
        s.baudIndex = 3;
        s.address = 17;
        s.stopBits = 2;
        s.dataBits = 7;
        s.echoBack = true;
        s.rtsControl = true;
        s.responseDelayMs = 25;
        s.transmissionDelayMs = 40;
        s.ipAddress = "10.1.2.3";
        {
            QSettings store(file, QSettings::IniFormat);
            s.saveBaud(store);
        }
        QSettings raw(file, QSettings::IniFormat);
        raw.beginGroup("COM/SETTINGS/SETUP");
        const QHash<QString, QString> expected{{"MEDIUM", "1"},
                                               {"TYPE", "2"},
                                               {"PORT", "4"},
                                               {"PORTNAME", "/dev/ttyUSB0"},
                                               {"PARITY", "0"},
                                               {"BAUDRATE", "3"},
                                               {"ADDRESS", "17"},
                                               {"STOPBITS", "2"},
                                               {"DATABITS", "7"},
                                               {"ECHOBACK", "1"},
                                               {"USB", "1"},
                                               {"RESPONSE_DELAY", "25"},
                                               {"TRANSMISSION_DELAY", "40"},
                                               {"TRANSMISSION_DELAY2", "40"},
                                               {"IP", "10.1.2.3"}};
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const QVariant v = raw.value(it.key());
            // Every value must be stored as a string type, not a number, so the INI file holds
            // plain texts.
            QCOMPARE(v.typeId(), int(QMetaType::QString));
            QCOMPARE(v.toString(), it.value());
        }
        raw.endGroup();
        CommSettings back;
        // loadBaud is given the store after endGroup, so it reads from the root and enters the
        // setup group itself.
        back.loadBaud(raw);
        QCOMPARE(back.medium, 1);
        QCOMPARE(back.portName, QStringLiteral("/dev/ttyUSB0"));
        // For this medium and port name, portDevice yields the stored name unchanged.
        QCOMPARE(back.portDevice(), QStringLiteral("/dev/ttyUSB0"));
        // Baud index 3 comes back as 38400 baud.
        QCOMPARE(back.baudRate(), 38400);
        QCOMPARE(back.address, 17);
        QCOMPARE(back.echoBack, true);
        QCOMPARE(back.rtsControl, true);
        QCOMPARE(back.responseDelayMs, 25);
        QCOMPARE(back.transmissionDelayMs, 40);
        QCOMPARE(back.ipAddress, QStringLiteral("10.1.2.3"));
    }

    // RTU over TCP is stored as MEDIUM 1 plus an RTU_TCP flag, with the gateway host and port
    // under their own keys; loading both back gives the RtuOverTcp medium again.
    void rtuOverTcpRoundTrip()
    {
        const QString file = newFile();
        CommSettings s;
        s.medium = CommSettings::RtuOverTcp;
        s.networkType = CommSettings::DriveNetwork;
        s.address = 5;
        s.ipAddress = "10.1.2.3";
        s.rtuTcpHost = "gateway-7.plant.local";
        s.rtuTcpPort = 4001;
        {
            QSettings store(file, QSettings::IniFormat);
            s.saveBaud(store);
        }
        QSettings raw(file, QSettings::IniFormat);
        raw.beginGroup("COM/SETTINGS/SETUP");
        // "MEDIUM" keeps its meaning: the Ethernet medium, which carries RTU frames here.
        const QHash<QString, QString> expected{
            {"MEDIUM", "1"},          {"RTU_TCP", "1"},   {"RTU_TCP_HOST", "gateway-7.plant.local"},
            {"RTU_TCP_PORT", "4001"}, {"IP", "10.1.2.3"}, {"ADDRESS", "5"}};
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(raw.value(it.key()).toString(), it.value());
        raw.endGroup();
        CommSettings back;
        back.loadBaud(raw);
        QCOMPARE(back.medium, int(CommSettings::RtuOverTcp));
        QCOMPARE(back.rtuTcpHost, QStringLiteral("gateway-7.plant.local"));
        QCOMPARE(back.rtuTcpPort, quint16(4001));
        QCOMPARE(back.ipAddress, QStringLiteral("10.1.2.3"));
        QCOMPARE(back.networkType, int(CommSettings::DriveNetwork));
        QCOMPARE(back.address, 5);

        // Back to MODBUS/TCP: the gateway stays stored, the medium is MODBUS/TCP again.
        back.medium = CommSettings::ModbusTcp;
        // Saving and loading go through the same QSettings object without reopening the file. The
        // test shows that a MODBUS/TCP save keeps the gateway keys.
        back.saveBaud(raw);
        CommSettings again;
        again.loadBaud(raw);
        QCOMPARE(again.medium, int(CommSettings::ModbusTcp));
        QCOMPARE(again.rtuTcpHost, QStringLiteral("gateway-7.plant.local"));
    }

    // Settings written before the gateway keys existed load as they always did;
    // the new keys mean nothing beside another medium.
    void olderSettingsLoadAsBefore_data()
    {
        // Every row expects port 502 unless the stored gateway port is valid, so 502 is the
        // default gateway port.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("medium");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("serial, no gateway keys") << QStringList{"MEDIUM=0"} << 0 << QString() << 502;
        QTest::newRow("tcp, no gateway keys") << QStringList{"MEDIUM=1"} << 1 << QString() << 502;
        // The RTU_TCP flag changes the medium only when MEDIUM is 1. With medium 0 or 2 it is
        // ignored, and no gateway host is loaded.
        QTest::newRow("reserved medium stays reserved")
            << QStringList{"MEDIUM=2", "RTU_TCP=1"} << 2 << QString() << 502;
        QTest::newRow("serial with the flag") << QStringList{"MEDIUM=0", "RTU_TCP=1"} << 0 << QString() << 502;
        // With MEDIUM=1 and the flag, medium becomes 4 even when the gateway port (70000, beyond
        // 16 bits) or host (containing a space) is rejected. Only the bad field falls back.
        // Storing MEDIUM=4 directly is ignored, as a loadRules row shows.
        QTest::newRow("bad gateway port")
            << QStringList{"MEDIUM=1", "RTU_TCP=1", "RTU_TCP_PORT=70000"} << 4 << QString() << 502;
        QTest::newRow("bad gateway host")
            << QStringList{"MEDIUM=1", "RTU_TCP=1", "RTU_TCP_HOST=a b"} << 4 << QString() << 502;
        // An IPv6 literal is accepted as a gateway host together with its port.
        QTest::newRow("IPv6 gateway") << QStringList{"MEDIUM=1", "RTU_TCP=1", "RTU_TCP_HOST=::1", "RTU_TCP_PORT=5021"}
                                      << 4 << QStringLiteral("::1") << 5021;
    }
    void olderSettingsLoadAsBefore()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, medium);
        QFETCH(QString, host);
        QFETCH(int, port);
        const QString file = newFile();
        {
            QSettings store(file, QSettings::IniFormat);
            // Each line is split at its first '=': the part before it is the key under
            // CommSettings::Group, and everything after it is the value, so "RTU_TCP_HOST=::1"
            // keeps "::1".
            for (const QString &line : lines)
                store.setValue(CommSettings::Group + QLatin1Char('/') + line.section(QLatin1Char('='), 0, 0),
                               line.section(QLatin1Char('='), 1));
        }
        QSettings store(file, QSettings::IniFormat);
        CommSettings s;
        s.loadBaud(store);
        QCOMPARE(s.medium, medium);
        QCOMPARE(s.rtuTcpHost, host);
        QCOMPARE(int(s.rtuTcpPort), port);
    }

    // Out-of-range delays are repaired on save. A response delay of 0 is written as 10, and a
    // transmission delay of 101 is written as 1 under both transmission keys. The loadRules rows
    // show that loading 150 gives 0, so save and load repair differently.
    void saveRepairsDelays()
    {
        const QString file = newFile();
        CommSettings s;
        s.responseDelayMs = 0;
        s.transmissionDelayMs = 101;
        {
            QSettings store(file, QSettings::IniFormat);
            s.saveBaud(store);
        }
        QSettings raw(file, QSettings::IniFormat);
        QCOMPARE(raw.value("COM/SETTINGS/SETUP/RESPONSE_DELAY").toString(), QStringLiteral("10"));
        QCOMPARE(raw.value("COM/SETTINGS/SETUP/TRANSMISSION_DELAY").toString(), QStringLiteral("1"));
        QCOMPARE(raw.value("COM/SETTINGS/SETUP/TRANSMISSION_DELAY2").toString(), QStringLiteral("1"));
    }
};

// The tests need no application object, so the appless main runs them without creating one.
QTEST_APPLESS_MAIN(TestCommSettings)
#include "tst_commsettings.moc"
