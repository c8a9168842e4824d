#pragma once

#include <QString>

// The interaction port. Every operation of the system talks to the user only
// through this: the program answers with real windows, the tests with a
// scripted fake, kdctl from its flags.
class Ui {
public:
    enum Kind { Information, Warning, Error, Confirmation };
    enum Button {
        NoButton = 0,
        Ok = 0x1,
        Cancel = 0x2,
        Yes = 0x4,
        No = 0x8,
        Retry = 0x10,
        Abort = 0x20,
        Ignore = 0x40,
        Close = 0x80,
    };

    virtual ~Ui() = default;

    // A message box: kind, exact text and the buttons offered; returns the one chosen.
    virtual Button ask(Kind kind, const QString &text, int buttons) = 0;

    // The "Error Detected" dialog: Retry or Abort, and Ignore when ignorable.
    virtual Button reportCommError(const QString &text, bool ignorable) = 0;

    virtual void beep() = 0;

    Button inform(const QString &text) { return ask(Information, text, Ok); }
    Button warn(const QString &text) { return ask(Warning, text, Ok); }
    Button error(const QString &text) { return ask(Error, text, Ok); }
};
