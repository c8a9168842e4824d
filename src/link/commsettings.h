#pragma once

#include <QString>

class QSettings;

// Everything the link needs: medium, network type, serial framing, drive address,
// echo and RTS handling, the two delays, the IP address and the RTU gateway's
// host and port. Stored as text values under "COM/SETTINGS/SETUP" of the
// settings store.
class CommSettings {
public:
    // RTU over TCP is stored as the Ethernet medium ("MEDIUM" 1) with "RTU_TCP"
    // set: "MEDIUM" keeps its values (2 and 3 stay reserved), and a program that
    // does not know the key sees an Ethernet link.
    enum MediumKind { SerialLine = 0, ModbusTcp = 1, RtuOverTcp = 4 };
    enum NetworkKind { SingleDrive = 0, Rs422 = 1, DriveNetwork = 2 };
    enum ParityKind { NoParity = 0, OddParity = 1, EvenParity = 2 };

    static constexpr int BaudRates[4] = {4800, 9600, 19200, 38400};
    static const QString DefaultIpAddress;
    static const QString Group; // "COM/SETTINGS/SETUP"
    static constexpr quint16 DefaultRtuTcpPort = 502;

    int medium = SerialLine;
    int networkType = SingleDrive;
    int port = 0;     // 0..7: COM1..COM8
    QString portName; // the device the index stands for where ports are not numbered ("PORTNAME")
    int parity = EvenParity;
    int baudIndex = 2; // 19200
    int address = 1;
    int stopBits = 1;
    int dataBits = 8;
    bool echoBack = false;
    bool rtsControl = false;
    int responseDelayMs = 10;
    int transmissionDelayMs = 1;
    QString ipAddress = DefaultIpAddress;
    qint16 registerOffset = 0;              // not stored: 0 on the serial line, -1 on MODBUS/TCP
    quint16 tcpPort = 502;                  // not stored: drives listen on 502; only kdctl and tests change it
    QString rtuTcpHost;                     // the RTU gateway: a host name or an address ("RTU_TCP_HOST")
    quint16 rtuTcpPort = DefaultRtuTcpPort; // "RTU_TCP_PORT"

    void loadBaud(QSettings &store);
    void saveBaud(QSettings &store) const;

    int baudRate() const { return BaudRates[baudIndex >= 0 && baudIndex < 4 ? baudIndex : 2]; }
    bool isNetwork() const { return networkType != SingleDrive; }
    // The serial device to open: PortName when set, else the numbered port.
    QString portDevice() const;
    // The reply time-out: ten response-delay periods.
    int replyTimeoutMs() const { return 10 * (responseDelayMs > 0 ? responseDelayMs : 10); }

    // The register offset of the medium: -1 on MODBUS/TCP, 0 where RTU frames go.
    static qint16 registerOffsetFor(int medium) { return medium == ModbusTcp ? -1 : 0; }

    static bool isValidIpText(const QString &text);
    // A host name or an IPv4 or IPv6 address: letters, digits, '.', '-', ':', at most 253 characters.
    static bool isValidHostText(const QString &text);
};
