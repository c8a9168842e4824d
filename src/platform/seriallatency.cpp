/*
 * Thin Linux wrappers over serial ioctls and fstat on a raw port descriptor; on other systems each
 * returns its "not possible" value.
 */
#include "platform/seriallatency.h"

#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#endif

namespace Platform {

bool setSerialLowLatency(qintptr handle)
{
#ifdef Q_OS_LINUX
    if (handle < 0)
        return false;
    serial_struct info{};
    if (::ioctl(int(handle), TIOCGSERIAL, &info) != 0)
        return false;
    // When the flag is already set, this counts as success without a second ioctl.
    if (info.flags & ASYNC_LOW_LATENCY)
        return true;
    info.flags |= ASYNC_LOW_LATENCY;
    return ::ioctl(int(handle), TIOCSSERIAL, &info) == 0;
#else
    Q_UNUSED(handle);
    return false;
#endif
}

int serialOutputQueue(qintptr handle)
{
#ifdef Q_OS_LINUX
    int queued = 0;
    // TIOCOUTQ reports the bytes not yet sent; a failed call or a negative handle gives -1.
    if (handle >= 0 && ::ioctl(int(handle), TIOCOUTQ, &queued) == 0)
        return queued;
#else
    Q_UNUSED(handle);
#endif
    return -1;
}

bool isPseudoTerminal(qintptr handle)
{
#ifdef Q_OS_LINUX
    struct stat st {};
    if (handle < 0 || ::fstat(int(handle), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    // Only the device's major number is compared; the minor number selects which terminal.
    const unsigned m = major(st.st_rdev);
    return m >= 136 && m <= 143; // Unix 98 pseudo-terminal slaves
#else
    Q_UNUSED(handle);
    return false;
#endif
}

} // namespace Platform
