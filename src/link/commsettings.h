#pragma once

#include <QString>

class QSettings;

// Everything the link needs: medium, network type, serial framing, drive address,
// echo and RTS handling, the two delays and the IP address. Stored as text values
// under "COM/SETTINGS/SETUP" of the settings store.
class CommSettings {
public:
    enum MediumKind { SerialLine = 0, ModbusTcp = 1 };
    enum NetworkKind { SingleDrive = 0, Rs422 = 1, DriveNetwork = 2 };
    enum ParityKind { NoParity = 0, OddParity = 1, EvenParity = 2 };

    static constexpr int BaudRates[4] = {4800, 9600, 19200, 38400};
    static const QString DefaultIpAddress;
    static const QString Group; // "COM/SETTINGS/SETUP"

    int Medium = SerialLine;
    int NetworkType = SingleDrive;
    int Port = 0;         // 0..7: COM1..COM8
    QString PortName;     // the device the index stands for where ports are not numbered ("PORTNAME")
    int Parity = EvenParity;
    int BaudIndex = 2;    // 19200
    int Address = 1;
    int StopBits = 1;
    int DataBits = 8;
    bool EchoBack = false;
    bool RtsControl = false;
    int ResponseDelayMs = 10;
    int TransmissionDelayMs = 1;
    QString IpAddress = DefaultIpAddress;
    qint16 RegisterOffset = 0; // not stored: 0 on the serial line, -1 on MODBUS/TCP
    quint16 TcpPort = 502;     // not stored: drives listen on 502; only kdctl and tests change it

    void Load_baud(QSettings &store);
    void Save_baud(QSettings &store) const;

    int BaudRate() const { return BaudRates[BaudIndex >= 0 && BaudIndex < 4 ? BaudIndex : 2]; }
    bool IsNetwork() const { return NetworkType != SingleDrive; }
    // The serial device to open: PortName when set, else the numbered port.
    QString PortDevice() const;
    // The reply time-out: ten response-delay periods.
    int ReplyTimeoutMs() const { return 10 * (ResponseDelayMs > 0 ? ResponseDelayMs : 10); }

    static bool IsValidIpText(const QString &text);
};
