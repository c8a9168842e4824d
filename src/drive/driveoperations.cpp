/*
 * Provides small drive commands built on ModbusLink register access: checks of the running bit,
 * the three keypad status words, the firmware word and the initialization write sequence. Each
 * call reads or writes the link's current drive, and failures come back as false, -1 or a cleared
 * success flag.
 */
#include "drive/driveoperations.h"

#include "core/ui.h"
#include "link/modbuslink.h"
#include "protocol/driveregisters.h"

const QString DriveOperations::DriveRunningText =
    QStringLiteral("The KD Series Drive is currently running, please stop drive to initiate command.");

namespace {
// Bit 2 of the drive status word marks a running drive.
constexpr quint16 RunningBit = 0x0004;
}

bool DriveOperations::requireDriveStopped()
{
    const RegisterRead r = m_link.readRegister(DriveRegister::DriveStatusWord);
    // An unreadable status also refuses the command, but without a beep or warning.
    if (!r.success)
        return false;
    if (r.value & RunningBit) {
        m_ui.beep();
        m_ui.warn(MessageId::DriveRunning, DriveRunningText);
        return false;
    }
    return true;
}

DriveRunning DriveOperations::isDriveRunning()
{
    const RegisterRead r = m_link.readRegister(DriveRegister::DriveStatusWord);
    return {r.success, r.success && (r.value & RunningBit) != 0};
}

KeypadStatus DriveOperations::readKeypadStatus()
{
    KeypadStatus s;
    const quint16 regs[3] = {DriveRegister::StatusWord, DriveRegister::DriveStatusWord,
                             DriveRegister::ExtendedStatusWord};
    for (int i = 0; i < 3; ++i) {
        // These are quiet reads. The first failure returns with success false, leaving the later
        // words at 0.
        const RegisterRead r = m_link.readRegisterQuiet(regs[i]);
        if (!r.success)
            return s;
        s.words[i] = r.value;
    }
    s.success = true;
    return s;
}

int DriveOperations::readFirmwareVersion()
{
    // The link's delay runs before the read.
    m_link.delay(5);
    const RegisterRead r = m_link.readRegister(DriveRegister::FirmwareWord);
    return r.success ? int(r.value) : -1;
}

bool DriveOperations::initializeDrive(quint16 mode)
{
    // The && chain stops at the first failure, so a failed mode write never pulses the trigger.
    return m_link.writeRegister(DriveRegister::InitScope, mode) &&
           m_link.writeRegister(DriveRegister::InitTrigger, 1) && m_link.writeRegister(DriveRegister::InitTrigger, 0);
}
