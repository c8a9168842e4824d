#pragma once

#include "link/keypadhost.h"
#include "link/linkowner.h"

// The keypad beside a polling window (monitor panel, trend recorder,
// diagnostics): the rules the windows share.

// Whether the keypad is open; without a shell's keypad, the owner's flag says.
inline bool keypadIsOpen(const KeypadHost *host, const LinkOwner &owner)
{
    return host ? host->keypadOpen() : owner.keypadActive;
}

// The window's "HMI Panel (Keypad)": an open keypad comes to the front; while
// the window's loop runs the request waits (true: the loop hands the line over
// after its step); otherwise the keypad takes the turn and opens.
inline bool requestKeypadBeside(KeypadHost *host, LinkOwner &owner, bool loopRunning)
{
    if (!host)
        return false;
    if (host->keypadOpen()) {
        host->showKeypad();
        return false;
    }
    if (loopRunning)
        return true;
    owner.turn = LinkOwner::Turn::Keypad;
    host->showKeypad();
    return false;
}
