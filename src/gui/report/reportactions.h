#pragma once

#include "report/reportexportresult.h"
#include "report/reportformat.h"

#include <QObject>
#include <QString>

#include <functional>

class MailHandoff;
class QWidget;
class ReportMailer;
class ReportModel;

// What a window with a report offers: preview, print, export to the report
// formats and the report by e-mail. The window says how its report is built
// and under which base name its files go; the report is built afresh for
// every action, so it shows what the window shows at that moment.
class ReportActions : public QObject {
    Q_OBJECT
public:
    using Builder = std::function<ReportModel()>;

    // `temporaryFolder` holds the e-mail's attachment; empty when none is safe to use.
    ReportActions(QWidget *window, const QString &baseName, Builder build, const QString &temporaryFolder);
    ~ReportActions() override;

    void preview();
    // The print dialog (over `parent`, else the window), then printing; false
    // when cancelled or failed.
    bool print(QWidget *parent = nullptr);
    // The save dialog of the format; errors are returned, never shown.
    ReportExportResult exportAs(ReportFormat format);
    // The report as a PDF attachment of a new message in the desktop's mail
    // program; false when nothing was handed over.
    bool mail(const QString &to, const QString &subject, const QString &body);
    bool mailBusy() const;

    QString baseName() const { return m_baseName; }
    ReportMailer &mailer() { return *m_mailer; }

signals:
    // "Opening email program..." while the hand-off runs, "-" afterwards.
    void mailStatusChanged(const QString &text);
    void mailFinished(bool opened);
    // No mail program, or the mail program refused: the window tells the user.
    void mailFailed(const QString &message);

private:
    QWidget *m_window;
    QString m_baseName;
    Builder m_build;
    MailHandoff *m_handoff;
    ReportMailer *m_mailer;
};
