/*
 * Builds the list of serial ports offered for choice and translates between what that list shows
 * and the device that gets opened. availablePorts gathers the system's ports and sorts them in
 * natural order. On Windows, fixed COM1..COM8 entries come first, then the sorted ports, then
 * announced virtual drives, and any device already listed is dropped. The lookup helpers map a
 * port box's text or a stored device back and forth through that list.
 */
#include "link/portlist.h"

#include "platform/runtimefolder.h"

#include <QCollator>
#include <QRegularExpression>
#include <QSerialPortInfo>

#include <algorithm>

namespace {

// Appends what is known in parentheses, e.g. "/dev/ttyUSB0  (USB Serial, Maker)". The maker is
// left out when the description already contains it, and a blank description and maker give the
// bare device.
QString describe(const QString &device, const QString &description, const QString &maker)
{
    QStringList known;
    if (!description.trimmed().isEmpty())
        known << description.trimmed();
    if (!maker.trimmed().isEmpty() && !description.contains(maker.trimmed(), Qt::CaseInsensitive))
        known << maker.trimmed();
    return known.isEmpty() ? device
                           : device + QStringLiteral("  (") + known.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The first entry for a device wins, so a fixed COM entry or a real port keeps its label over a
// later virtual drive with the same device.
void addUnique(QList<PortChoice> &list, const PortChoice &choice)
{
    for (const PortChoice &p : list)
        if (p.device == choice.device)
            return;
    list.append(choice);
}

} // namespace

QList<PortChoice> availablePorts()
{
    QList<PortChoice> real;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
        const QString device = info.portName();
#else
        const QString device = info.systemLocation();
#endif
        real.append({device, describe(device, info.description(), info.manufacturer())});
    }
    // Numeric mode puts COM2 before COM10, which plain string order would reverse.
    QCollator natural;
    natural.setNumericMode(true);
    std::sort(real.begin(), real.end(),
              [&natural](const PortChoice &a, const PortChoice &b) { return natural.compare(a.device, b.device) < 0; });

    QList<PortChoice> ports;
#ifdef Q_OS_WIN
    // The classic numbering stays on offer whether or not the port is present now.
    for (int n = 1; n <= 8; ++n) {
        const QString device = QStringLiteral("COM%1").arg(n);
        const auto found =
            std::find_if(real.cbegin(), real.cend(), [&](const PortChoice &p) { return p.Device == device; });
        // A present port keeps its described label; an absent one is shown by its name alone.
        ports.append(found != real.cend() ? *found : PortChoice{device, device});
    }
#endif
    for (const PortChoice &p : real)
        addUnique(ports, p);
    for (const VirtualDriveAnnouncement &drive : announcedVirtualDrives())
        addUnique(ports, {drive.device, describe(drive.device, drive.description, QString())});
    return ports;
}

QString deviceForPortText(const QList<PortChoice> &ports, const QString &text)
{
    for (const PortChoice &p : ports)
        if (p.label == text)
            return p.device;
    return text.trimmed();
}

QString labelForDevice(const QList<PortChoice> &ports, const QString &device)
{
    for (const PortChoice &p : ports)
        if (p.device == device)
            return p.label;
    return device;
}

int portIndexForDevice(const QString &device)
{
    static const QRegularExpression numbered(QStringLiteral("^(?:COM([1-8])|/dev/ttyS([0-7]))$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = numbered.match(device);
    if (!m.hasMatch())
        return 0;
    // "COM3" captures "3" in group 1 and gives 2; "/dev/ttyS5" captures "5" in group 2 and gives
    // 5; "COM9" does not match and gives 0.
    return m.captured(1).isEmpty() ? m.captured(2).toInt() : m.captured(1).toInt() - 1;
}
