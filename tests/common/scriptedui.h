#pragma once

#include "app/ui.h"

#include <QList>
#include <QString>
#include <QStringList>

// A fake of the interaction port: records every message with its kind and
// buttons, and answers from a queue (the first offered button when empty).
class ScriptedUi : public Ui {
public:
    struct Message {
        Kind kind;
        QString text;
        int buttons;
    };

    QList<Message> messages;
    QList<Button> answers;
    QList<Button> commAnswers;
    QStringList commErrors;
    int beeps = 0;

    Button ask(Kind kind, const QString &text, int buttons) override
    {
        messages.append({kind, text, buttons});
        if (!answers.isEmpty())
            return answers.takeFirst();
        for (int b = Ok; b <= Close; b <<= 1)
            if (buttons & b)
                return static_cast<Button>(b);
        return NoButton;
    }

    Button reportCommError(const QString &text, bool ignorable) override
    {
        commErrors.append(text + (ignorable ? QStringLiteral(" [ignorable]") : QString()));
        return commAnswers.isEmpty() ? Abort : commAnswers.takeFirst();
    }

    void beep() override { ++beeps; }

    QStringList texts() const
    {
        QStringList t;
        for (const Message &m : messages)
            t << m.text;
        return t;
    }
};
