#pragma once

// Sends a report by e-mail: the report is written without a dialog as
// "<base name>.pdf" into the program's private temporary folder, and the
// desktop's mail program is asked for a new message with that attachment.
// The status texts follow the hand-off: "Opening email program..." while it
// runs, "-" afterwards.

#include "platform/mailhandoff.h"

#include <QObject>
#include <QString>

class ReportModel;

class ReportMailer : public QObject {
    Q_OBJECT

public:
    // `temporaryFolder` is the program's private folder for such files; empty when none is safe to use.
    ReportMailer(MailHandoff &handoff, const QString &temporaryFolder, QObject *parent = nullptr);

    static QString openingStatus() { return QStringLiteral("Opening email program..."); }
    static QString idleStatus() { return QStringLiteral("-"); }

    QString attachmentPath(const QString &baseName) const;
    // False when nothing was handed over (no folder, export failed, a hand-off still running);
    // the status is back at "-" then.
    bool send(const ReportModel &report, const QString &baseName, const QString &to, const QString &subject,
              const QString &body);
    bool isBusy() const { return m_busy; }

signals:
    void statusChanged(const QString &text);
    // A message the user should see: no mail program, or the mail program refused.
    void failed(const QString &message);
    void finished(bool opened);

private:
    void onHandoffFinished(MailOutcome outcome, const QString &detail);

    MailHandoff &m_handoff;
    QString m_folder;
    QString m_attachment;
    bool m_busy = false;
};
