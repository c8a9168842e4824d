#include "link/commsettings.h"

#include <QSettings>

const QString CommSettings::DefaultIpAddress = QStringLiteral("192.168.1.100");
const QString CommSettings::Group = QStringLiteral("COM/SETTINGS/SETUP");

namespace {

QString Key(const char *value)
{
    return CommSettings::Group + QLatin1Char('/') + QLatin1String(value);
}

// An integer value: a text that does not parse reads as the probe default.
int ReadInt(QSettings &store, const char *value, int probe)
{
    const QVariant v = store.value(Key(value));
    if (!v.isValid())
        return probe;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : probe;
}

// Two-step read: the probe default for a missing value, accepted only when in range.
void ReadRanged(QSettings &store, const char *value, int probe, int lo, int hi, int &field)
{
    const int n = ReadInt(store, value, probe);
    if (n >= lo && n <= hi)
        field = n;
}

bool ReadBool(QSettings &store, const char *value)
{
    return store.value(Key(value)).toString().startsWith(QLatin1Char('1'));
}

} // namespace

bool CommSettings::IsValidIpText(const QString &text)
{
    if (text.isEmpty() || text.size() > 15)
        return false;
    for (QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.'))
            return false;
    return true;
}

QString CommSettings::PortDevice() const
{
    if (!PortName.isEmpty())
        return PortName;
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(Port + 1);
#else
    return QStringLiteral("/dev/ttyS%1").arg(Port);
#endif
}

void CommSettings::Load_baud(QSettings &store)
{
    ReadRanged(store, "PARITY", 2, 0, 2, Parity);
    ReadRanged(store, "STOPBITS", 1, 1, 2, StopBits);
    ReadRanged(store, "DATABITS", 8, 7, 8, DataBits);
    ReadRanged(store, "BAUDRATE", 2, 0, 3, BaudIndex);
    ReadRanged(store, "ADDRESS", 1, 1, 254, Address);
    ReadRanged(store, "MEDIUM", 0, 0, 3, Medium);
    ReadRanged(store, "TYPE", 0, 0, 2, NetworkType);
    ReadRanged(store, "PORT", 0, 0, 7, Port);
    PortName = store.value(Key("PORTNAME")).toString();

    EchoBack = ReadBool(store, "ECHOBACK");
    RtsControl = ReadBool(store, "USB");

    ResponseDelayMs = ReadInt(store, "RESPONSE_DELAY", 10);
    if (ResponseDelayMs < 5 || ResponseDelayMs > 2000)
        ResponseDelayMs = 10;
    TransmissionDelayMs = ReadInt(store, "TRANSMISSION_DELAY", 1);
    if (TransmissionDelayMs < 0 || TransmissionDelayMs > 100)
        TransmissionDelayMs = 0;

    const QString ip = store.value(Key("IP")).toString();
    IpAddress = IsValidIpText(ip) ? ip : DefaultIpAddress;
}

void CommSettings::Save_baud(QSettings &store) const
{
    const auto put = [&store](const char *value, int n) { store.setValue(Key(value), QString::number(n)); };
    put("MEDIUM", Medium);
    put("TYPE", NetworkType);
    put("PORT", Port);
    store.setValue(Key("PORTNAME"), PortName);
    put("PARITY", Parity);
    put("BAUDRATE", BaudIndex);
    put("ADDRESS", Address);
    put("STOPBITS", StopBits);
    put("DATABITS", DataBits);
    put("ECHOBACK", EchoBack ? 1 : 0);
    put("USB", RtsControl ? 1 : 0);
    put("RESPONSE_DELAY", ResponseDelayMs >= 1 && ResponseDelayMs <= 2000 ? ResponseDelayMs : 10);
    const int tx = TransmissionDelayMs >= 0 && TransmissionDelayMs <= 100 ? TransmissionDelayMs : 1;
    put("TRANSMISSION_DELAY", tx);
    put("TRANSMISSION_DELAY2", tx);
    store.setValue(Key("IP"), IpAddress);
    store.sync();
}
