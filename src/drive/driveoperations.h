#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

class ModbusLink;
class Ui;

struct DriveRunning {
    bool success = false;
    bool running = false;
};

struct KeypadStatus {
    bool success = false;
    std::array<quint16, 3> words{}; // registers 3201, 3250, 3206
};

// The small operations on the drive that several commands share, built on
// the link's register reads and writes.
class DriveOperations {
public:
    static const QString DriveRunningText;

    DriveOperations(ModbusLink &link, Ui &ui) : m_link(link), m_ui(ui) {}

    // False (with a beep and the warning) while the drive runs, or when its
    // status could not be read.
    bool requireDriveStopped();
    DriveRunning isDriveRunning();
    KeypadStatus readKeypadStatus();
    // The firmware word, or -1 when it could not be read.
    int readFirmwareVersion();
    // Writes the mode, then 1 and 0 to the trigger; false at the first failed write.
    bool initializeDrive(quint16 mode);

private:
    ModbusLink &m_link;
    Ui &m_ui;
};
