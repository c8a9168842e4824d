#pragma once

#include <QList>
#include <QString>

// One entry of the communication port list.
struct PortChoice {
    QString device; // what is opened: "COM3", "/dev/ttyUSB0", a virtual drive's pty
    QString label;  // what the list shows: the device and, where known, what it is
};

// The ports this computer offers. On Windows COM1..COM8 always (the classic
// numbering) and any further port that exists; elsewhere the serial devices that
// exist. Then the virtual drives that kdsim has announced. A port's adapter
// description and maker are shown where the system knows them.
QList<PortChoice> availablePorts();

// The device a port box text stands for: a listed label gives its device, any
// other text is taken as a typed device path (trimmed).
QString deviceForPortText(const QList<PortChoice> &ports, const QString &text);

// The label that shows `device`: its list entry's label, else the device itself.
QString labelForDevice(const QList<PortChoice> &ports, const QString &device);

// The stored port index: COMn is n-1 and /dev/ttySn is n for the first eight
// ports; any other device keeps index 0 and is stored by name beside it.
int portIndexForDevice(const QString &device);
