#pragma once

// Opens the keypad beside a polling window. The shell owns the keypad window;
// the monitor panel, the trend recorder and diagnostics reach it through this
// port, so they do not depend on the keypad's window.
class KeypadHost {
public:
    virtual ~KeypadHost() = default;
    virtual bool keypadOpen() const = 0;
    // Opens the keypad (not modal) or brings it to the front.
    virtual void showKeypad() = 0;
    virtual void closeKeypad() = 0;
};
