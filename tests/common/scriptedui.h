#pragma once

#include "core/ui.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A fake of the interaction port: records every message with its kind and
// buttons, and answers from a queue (the first offered button when empty).
class ScriptedUi : public Ui {
public:
    struct Message {
        Kind kind;
        QString text;
        int buttons;
        MessageId id = MessageId::Unspecified;
    };

    QList<Message> messages;
    QList<Button> answers;
    QList<Button> commAnswers;
    QStringList commErrors;
    int beeps = 0;
    int setupOpened = 0;
    bool setupAnswer = false;

    using Ui::ask;
    Button ask(MessageId id, Kind kind, const QString &text, int buttons) override
    {
        messages.append({kind, text, buttons, id});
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

    // setupAction, when set, acts as the user in the window (e.g. opens the link).
    std::function<bool()> setupAction;
    bool openCommunicationSetup() override
    {
        ++setupOpened;
        return setupAction ? setupAction() : setupAnswer;
    }

    // ---- file dialogs and the notice window
    // File dialogs: every opening as "open TITLE|FILTER" or
    // "save TITLE|FILTER|PROPOSED"; answers from fileAnswers (empty = cancelled).
    QStringList fileDialogs;
    QStringList fileAnswers;
    QString openFileName(const QString &title, const QString &filter) override
    {
        fileDialogs << QStringLiteral("open ") + title + QLatin1Char('|') + filter;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    QString saveFileName(const QString &title, const QString &filter, const QString &proposed) override
    {
        fileDialogs << QStringLiteral("save ") + title + QLatin1Char('|') + filter + QLatin1Char('|') + proposed;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    QStringList notices;
    void showNotice(const QString &text) override { notices << text; }

    QStringList texts() const
    {
        QStringList t;
        for (const Message &m : messages)
            t << m.text;
        return t;
    }
};
