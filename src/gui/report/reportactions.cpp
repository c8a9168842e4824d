/*
 * Gives a window one set of report commands: preview, print, export and mail. Each command builds
 * a fresh ReportModel through the stored builder, so the output matches the moment of the command.
 * Mail goes through a ReportMailer that this object owns together with its MailHandoff. The
 * mailer's status, finished and failed signals are re-emitted as this object's own.
 */
#include "gui/report/reportactions.h"

#include "gui/report/reportexportdialog.h"
#include "gui/report/reportpreviewdialog.h"
#include "gui/report/reportprinter.h"
#include "platform/mailhandoff.h"
#include "report/reportmailer.h"
#include "report/reportmodel.h"

#include <QWidget>

ReportActions::ReportActions(QWidget *window, const QString &baseName, Builder build, const QString &temporaryFolder)
    : QObject(window), m_window(window), m_baseName(baseName), m_build(std::move(build)),
      m_handoff(new MailHandoff(this)), m_mailer(new ReportMailer(*m_handoff, temporaryFolder, this))
{
    connect(m_mailer, &ReportMailer::statusChanged, this, &ReportActions::mailStatusChanged);
    connect(m_mailer, &ReportMailer::finished, this, &ReportActions::mailFinished);
    connect(m_mailer, &ReportMailer::failed, this, &ReportActions::mailFailed);
}

ReportActions::~ReportActions() = default;

void ReportActions::preview()
{
    const ReportModel r = m_build();
    ReportPreviewDialog::showPreview(r, m_window);
}

bool ReportActions::print(QWidget *parent)
{
    const ReportModel r = m_build();
    // A null parent falls back to the owning window.
    return ReportPrinter::printWithDialog(r, parent ? parent : m_window);
}

ReportExportResult ReportActions::exportAs(ReportFormat format)
{
    const ReportModel r = m_build();
    return ReportExportDialog::exportReport(r, format, m_baseName, QString(), m_window);
}

bool ReportActions::mail(const QString &to, const QString &subject, const QString &body)
{
    const ReportModel r = m_build();
    // send's result is returned unchanged; mailBusy reports whether the mailer is still busy.
    return m_mailer->send(r, m_baseName, to, subject, body);
}

bool ReportActions::mailBusy() const
{
    return m_mailer->isBusy();
}
