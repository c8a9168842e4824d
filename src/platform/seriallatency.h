#pragma once

#include <QtGlobal>

namespace Platform {

// Asks the serial driver to pass received bytes on at once instead of holding
// them for the adapter's latency timer. False where that is not possible
// (pseudo-terminals, other systems); the port works either way.
bool setSerialLowLatency(qintptr handle);

// Bytes still queued in the driver for transmission, or -1 when unknown.
int serialOutputQueue(qintptr handle);

// True for a pseudo-terminal (a virtual drive's line): it keeps no parity setting.
bool isPseudoTerminal(qintptr handle);

} // namespace Platform
