/*
 * Loads and saves the link settings as text values under Group in a QSettings store. Integers are
 * parsed from text. A missing value takes a probe default, and one out of range leaves the field's
 * current value. Address texts are checked by character set and length only. RTU over TCP has no
 * MEDIUM value of its own: it is saved as MEDIUM 1 plus RTU_TCP 1, and loadBaud turns that pair
 * back into RtuOverTcp.
 */
#include "link/commsettings.h"

#include <QSettings>

const QString CommSettings::DefaultIpAddress = QStringLiteral("192.168.1.100");
const QString CommSettings::Group = QStringLiteral("COM/SETTINGS/SETUP");

namespace {

QString key(const char *value)
{
    // For example, "PARITY" becomes "COM/SETTINGS/SETUP/PARITY".
    return CommSettings::Group + QLatin1Char('/') + QLatin1String(value);
}

// An integer value: a text that does not parse reads as the probe default.
int readInt(QSettings &store, const char *value, int probe)
{
    const QVariant v = store.value(key(value));
    if (!v.isValid())
        return probe;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : probe;
}

// Two-step read: the probe default for a missing value, accepted only when in range.
void readRanged(QSettings &store, const char *value, int probe, int lo, int hi, int &field)
{
    // Example: a missing PARITY reads as probe 2, which is in 0..2 and is stored; a stored "5" is
    // out of range and leaves parity unchanged.
    const int n = readInt(store, value, probe);
    if (n >= lo && n <= hi)
        field = n;
}

bool readBool(QSettings &store, const char *value)
{
    // Any text starting with '1' is true ("1", "10"); a missing value is empty and reads as false.
    return store.value(key(value)).toString().startsWith(QLatin1Char('1'));
}

} // namespace

bool CommSettings::isValidIpText(const QString &text)
{
    // Only length and characters are checked: at most 15 ASCII digits and dots, with no octet
    // parsing.
    if (text.isEmpty() || text.size() > 15)
        return false;
    for (QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.'))
            return false;
    return true;
}

bool CommSettings::isValidHostText(const QString &text)
{
    if (text.isEmpty() || text.size() > 253)
        return false;
    for (QChar c : text) {
        // isLetterOrNumber alone would accept non-ASCII letters and digits, so the code point is
        // also limited to ASCII.
        const bool ascii = c.unicode() < 128;
        if (!(ascii && c.isLetterOrNumber()) && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char(':'))
            return false;
    }
    return true;
}

QString CommSettings::portDevice() const
{
    if (!portName.isEmpty())
        return portName;
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(Port + 1);
#else
    return QStringLiteral("/dev/ttyS%1").arg(port);
#endif
}

void CommSettings::loadBaud(QSettings &store)
{
    readRanged(store, "PARITY", 2, 0, 2, parity);
    readRanged(store, "STOPBITS", 1, 1, 2, stopBits);
    readRanged(store, "DATABITS", 8, 7, 8, dataBits);
    readRanged(store, "BAUDRATE", 2, 0, 3, baudIndex);
    readRanged(store, "ADDRESS", 1, 1, 254, address);
    // MEDIUM accepts 0..3 here; RtuOverTcp (4) is never read directly but comes only from the
    // RTU_TCP flag below.
    readRanged(store, "MEDIUM", 0, 0, 3, medium);
    readRanged(store, "TYPE", 0, 0, 2, networkType);
    readRanged(store, "PORT", 0, 0, 7, port);
    portName = store.value(key("PORTNAME")).toString();

    echoBack = readBool(store, "ECHOBACK");
    rtsControl = readBool(store, "USB");

    responseDelayMs = readInt(store, "RESPONSE_DELAY", 10);
    // Out-of-range delays fall back to fixed values rather than keeping the field.
    if (responseDelayMs < 5 || responseDelayMs > 2000)
        responseDelayMs = 10;
    transmissionDelayMs = readInt(store, "TRANSMISSION_DELAY", 1);
    if (transmissionDelayMs < 0 || transmissionDelayMs > 100)
        transmissionDelayMs = 0;

    const QString ip = store.value(key("IP")).toString();
    ipAddress = isValidIpText(ip) ? ip : DefaultIpAddress;

    // The RTU gateway; settings without these keys load as they always did.
    const QString host = store.value(key("RTU_TCP_HOST")).toString().trimmed();
    // An invalid or missing host clears rtuTcpHost, after trimming spaces.
    rtuTcpHost = isValidHostText(host) ? host : QString();
    int gatewayPort = DefaultRtuTcpPort;
    readRanged(store, "RTU_TCP_PORT", DefaultRtuTcpPort, 1, 65535, gatewayPort);
    rtuTcpPort = static_cast<quint16>(gatewayPort);
    if (medium == ModbusTcp && readBool(store, "RTU_TCP"))
        medium = RtuOverTcp;
}

void CommSettings::saveBaud(QSettings &store) const
{
    const auto put = [&store](const char *value, int n) { store.setValue(key(value), QString::number(n)); };
    // Reverses the load: RtuOverTcp is written as MEDIUM 1 with RTU_TCP 1, and every other medium
    // writes RTU_TCP 0.
    put("MEDIUM", medium == RtuOverTcp ? ModbusTcp : medium);
    put("RTU_TCP", medium == RtuOverTcp ? 1 : 0);
    put("TYPE", networkType);
    put("PORT", port);
    store.setValue(key("PORTNAME"), portName);
    put("PARITY", parity);
    put("BAUDRATE", baudIndex);
    put("ADDRESS", address);
    put("STOPBITS", stopBits);
    put("DATABITS", dataBits);
    put("ECHOBACK", echoBack ? 1 : 0);
    put("USB", rtsControl ? 1 : 0);
    put("RESPONSE_DELAY", responseDelayMs >= 1 && responseDelayMs <= 2000 ? responseDelayMs : 10);
    const int tx = transmissionDelayMs >= 0 && transmissionDelayMs <= 100 ? transmissionDelayMs : 1;
    put("TRANSMISSION_DELAY", tx);
    put("TRANSMISSION_DELAY2", tx);
    store.setValue(key("IP"), ipAddress);
    store.setValue(key("RTU_TCP_HOST"), rtuTcpHost);
    put("RTU_TCP_PORT", rtuTcpPort > 0 ? rtuTcpPort : DefaultRtuTcpPort);
    // Flushes the written values to the store before returning.
    store.sync();
}
