/*
 * Mails a report as a PDF attachment by handing the message fields to a MailHandoff and following
 * its finished signal. send writes the PDF into the private temporary folder, announces the
 * opening status, and marks the mailer busy only once the hand-off has started; onHandoffFinished
 * clears that flag, restores the idle status and turns the outcome into a user message and a
 * finished signal. Only one hand-off runs at a time.
 */
#include "report/reportmailer.h"

#include "report/reportexporter.h"
#include "report/reportmodel.h"

#include <QDir>

ReportMailer::ReportMailer(MailHandoff &handoff, const QString &temporaryFolder, QObject *parent)
    : QObject(parent), m_handoff(handoff), m_folder(temporaryFolder)
{
    connect(&m_handoff, &MailHandoff::finished, this, &ReportMailer::onHandoffFinished);
}

QString ReportMailer::attachmentPath(const QString &baseName) const
{
    // An empty folder means no path; send turns that into a failed message.
    if (m_folder.isEmpty())
        return {};
    return QDir(m_folder).filePath(baseName + QStringLiteral(".pdf"));
}

bool ReportMailer::send(const ReportModel &report, const QString &baseName, const QString &to, const QString &subject,
                        const QString &body)
{
    // Refuses a second message while one is pending, whether it was started here or elsewhere.
    if (m_busy || m_handoff.isRunning())
        return false;
    const QString path = attachmentPath(baseName);
    if (path.isEmpty()) {
        emit failed(QStringLiteral("No private temporary folder is available for the e-mail attachment."));
        return false;
    }
    const ReportExportResult written = ReportExporter(report).exportTo(ReportFormat::Pdf, path);
    if (!written.ok)
        return false; // export errors end the e-mail quietly
    emit statusChanged(openingStatus());
    const MailFields fields = {
        {QStringLiteral("to"), to},
        {QStringLiteral("subject"), subject},
        {QStringLiteral("body"), body},
        {QStringLiteral("attachment0"), path},
    };
    // The status goes back to idle when the hand-off cannot start, so the caller never sees a
    // stale opening text.
    if (!m_handoff.open(fields)) {
        emit statusChanged(idleStatus());
        return false;
    }
    // Set only after a successful open, so a finished signal for a hand-off this mailer did not
    // start is ignored.
    m_busy = true;
    m_attachment = path;
    return true;
}

void ReportMailer::onHandoffFinished(MailOutcome outcome, const QString &detail)
{
    // Ignores hand-offs that this mailer did not start.
    if (!m_busy)
        return;
    m_busy = false;
    emit statusChanged(idleStatus());
    switch (outcome) {
    case MailOutcome::Opened: break;
    case MailOutcome::NoMailProgram:
        emit failed(QStringLiteral("No e-mail program was found on this computer. The report was saved as "
                                   "\"%1\"; attach it to a message by hand.")
                        .arg(QDir::toNativeSeparators(m_attachment)));
        break;
    case MailOutcome::Failed:
        emit failed(QStringLiteral("The e-mail program could not open a new message%1. The report was saved as "
                                   "\"%2\"; attach it to a message by hand.")
                        .arg(detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + QLatin1Char(')'),
                             QDir::toNativeSeparators(m_attachment)));
        break;
    }
    // True only when the mail program opened the message; both failure outcomes also emitted
    // failed first.
    emit finished(outcome == MailOutcome::Opened);
}
