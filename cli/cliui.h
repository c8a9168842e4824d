#pragma once

#include "app/ui.h"

// kdctl's answer to the interaction port: messages go to standard error, and
// questions are answered from the command line (--yes) or stop the command.
class CliUi : public Ui {
public:
    explicit CliUi(bool assumeYes = false) : m_assumeYes(assumeYes) {}

    Button ask(Kind kind, const QString &text, int buttons) override;
    Button reportCommError(const QString &text, bool ignorable) override;
    void beep() override {}

    // True once a question was left unanswered; the command must then stop.
    bool Refused() const { return m_refused; }
    QString LastMessage() const { return m_last; }

private:
    bool m_assumeYes;
    bool m_refused = false;
    QString m_last;
};
