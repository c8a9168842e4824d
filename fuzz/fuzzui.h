#pragma once

#include "core/ui.h"

// The interaction port as a fuzz harness needs it: every question gets the
// first button offered (OK, Yes, Retry: the answer that reads on), and no
// window opens. Counts what was asked so a harness can check its invariants.
class FuzzUi : public Ui {
public:
    int questions = 0;

    using Ui::ask;
    Button ask(MessageId id, Kind kind, const QString &text, int buttons) override
    {
        (void)id;
        (void)kind;
        (void)text;
        ++questions;
        for (int b = Ok; b <= Close; b <<= 1)
            if (buttons & b)
                return static_cast<Button>(b);
        return NoButton;
    }
    Button reportCommError(const QString &text, bool ignorable) override
    {
        (void)text;
        (void)ignorable;
        return Abort;
    }
    void beep() override {}
    bool openCommunicationSetup() override { return false; }
};
