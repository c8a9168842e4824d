#pragma once

// Hands a new message to the desktop's mail program: recipient, subject,
// body and attachments from a name-value list ("to", "cc", "bcc",
// "subject", "body", "attachment0", "attachment1", ...), through xdg-email
// started with an argument list, never through a shell.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <utility>

class QProcess;

using MailFields = QList<std::pair<QString, QString>>;

enum class MailOutcome {
    Opened,        // the mail program took the message
    NoMailProgram, // xdg-email is missing or finds no mail client
    Failed,        // the mail program refused the message
};

class MailHandoff : public QObject {
    Q_OBJECT

public:
    explicit MailHandoff(QObject *parent = nullptr);
    // `program` replaces xdg-email, for a desktop with a hand-off of its own.
    MailHandoff(const QString &program, QObject *parent);

    QString program() const { return m_program; }
    static QStringList arguments(const MailFields &fields);

    // Starts the hand-off; finished() follows. False while one is still running.
    bool open(const MailFields &fields);
    bool isRunning() const { return m_process != nullptr; }

signals:
    // `detail` is the mail program's own complaint, when it gave one.
    void finished(MailOutcome outcome, const QString &detail);

private:
    void finish(MailOutcome outcome, const QString &detail);

    QString m_program;
    QProcess *m_process = nullptr;
};
