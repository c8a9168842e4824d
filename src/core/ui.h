#pragma once

#include "core/messageid.h"

#include <QList>
#include <QString>
#include <QStringList>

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
    virtual Button ask(MessageId id, Kind kind, const QString &text, int buttons) = 0;

    // The "Error Detected" dialog: Retry or Abort, and Ignore when ignorable.
    virtual Button reportCommError(const QString &text, bool ignorable) = 0;

    virtual void beep() = 0;

    // The communication setup window, opened when a send finds the link offline;
    // true when the user accepted it.
    virtual bool openCommunicationSetup() = 0;

    // ---- file dialogs and the notice window
    // File dialogs: the chosen name, or empty when cancelled. `filter` is the
    // program's "Description (*.EXT)|*.EXT|" text. Without windows nothing is chosen.
    virtual QString openFileName(const QString &title, const QString &filter)
    {
        (void)title;
        (void)filter;
        return QString();
    }
    virtual QString saveFileName(const QString &title, const QString &filter, const QString &proposed)
    {
        (void)title;
        (void)filter;
        (void)proposed;
        return QString();
    }
    // The notice window: the text and "&Close", modal.
    virtual void showNotice(const QString &text) { (void)text; }

    Button inform(MessageId id, const QString &text) { return ask(id, Information, text, Ok); }
    Button warn(MessageId id, const QString &text) { return ask(id, Warning, text, Ok); }
    Button error(MessageId id, const QString &text) { return ask(id, Error, text, Ok); }
};
