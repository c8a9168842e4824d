// The recorder window's outputs: the trend report (preview, print, the
// export formats, e-mail) and the samples as CSV.

#include "core/ui.h"
#include "files/projectinfo.h"
#include "gui/report/reportactions.h"
#include "gui/trend/trendrecorderwindow.h"
#include "report/reportmailer.h"
#include "report/reportmodel.h"
#include "trend/trendcsv.h"
#include "trend/trendkeys.h"
#include "trend/trendreport.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <qcustomplot.h>

// Builds the Export tab as three group boxes stacked top to bottom: the report buttons, the CSV
// button and the e-mail form. A stretch at the end keeps them at the top of the page. The mail
// widgets are kept in members because createMail reads and toggles them later.
QWidget *TrendRecorderWindow::buildExportPage()
{
    auto *page = new QWidget(this);
    // Every button on this page has autoDefault turned off, so none becomes the default button
    // when it takes focus. Each button is also given an object name.
    auto button = [page](const QString &text, const QString &name) {
        auto *b = new QPushButton(text, page);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };

    auto *report = new QGroupBox(QStringLiteral("Trend Report"), page);
    auto *preview = button(QStringLiteral("Trend Report Preview"), QStringLiteral("Preview"));
    auto *print = button(QStringLiteral("Print Trend Report"), QStringLiteral("Print1"));
    connect(preview, &QPushButton::clicked, this, &TrendRecorderWindow::previewReport);
    connect(print, &QPushButton::clicked, this, &TrendRecorderWindow::printReport);
    auto *rl = new QGridLayout(report);
    rl->addWidget(preview, 0, 0, 1, 4);
    rl->addWidget(print, 0, 4, 1, 4);
    // Object names are taken from this table by position, one per format button, so it needs an
    // entry for every format allReportFormats returns. With eight formats, the buttons fill
    // columns 0 to 7 of row 1. Above them, the preview and print buttons each span four columns.
    static const char *const names[] = {"PDF", "XLS", "RTF", "HTML", "JPG", "GIF", "BMP", "TIFF"};
    int column = 0;
    for (ReportFormat f : allReportFormats()) {
        auto *b = button(reportFormatCaption(f), QLatin1String(names[column]));
        b->setToolTip(QStringLiteral("Export the trend report as %1").arg(reportFormatCaption(f)));
        // The format is captured by value, so each button exports its own format when clicked.
        connect(b, &QPushButton::clicked, this, [this, f] { exportReport(f); });
        rl->addWidget(b, 1, column++);
    }

    auto *samples = new QGroupBox(QStringLiteral("Samples"), page);
    auto *csv = button(QStringLiteral("CSV"), QStringLiteral("CSV"));
    csv->setToolTip(QStringLiteral("The samples on the chart as comma-separated values"));
    connect(csv, &QPushButton::clicked, this, &TrendRecorderWindow::exportCsvCommand);
    auto *sl = new QHBoxLayout(samples);
    sl->addWidget(csv);
    sl->addWidget(new QLabel(QStringLiteral("Time stamp and one column per signal, for spreadsheets."), samples), 1);

    auto *mail = new QGroupBox(QStringLiteral("E-Mail"), page);
    auto *form = new QFormLayout(mail);
    m_mailTo = new QLineEdit(mail);
    m_mailTo->setObjectName(QStringLiteral("Addr"));
    form->addRow(QStringLiteral("To:"), m_mailTo);
    m_mailSubject = new QLineEdit(QStringLiteral("Trend Report"), mail);
    m_mailSubject->setObjectName(QStringLiteral("SUBJECT"));
    form->addRow(QStringLiteral("Subject:"), m_mailSubject);
    m_mailMessage = new QPlainTextEdit(mail);
    m_mailMessage->setObjectName(QStringLiteral("Memo1"));
    m_mailMessage->setMaximumHeight(120);
    form->addRow(QStringLiteral("Message:"), m_mailMessage);
    m_mailButton = button(QStringLiteral("Create &E-Mail"), QStringLiteral("CreateMail"));
    connect(m_mailButton, &QPushButton::clicked, this, &TrendRecorderWindow::createMail);
    m_mailStatus = new QLabel(ReportMailer::idleStatus(), mail);
    m_mailStatus->setObjectName(QStringLiteral("MAILSTAT"));
    auto *mailRow = new QHBoxLayout;
    mailRow->addWidget(m_mailButton);
    mailRow->addWidget(m_mailStatus, 1);
    form->addRow(QString(), mailRow);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(report);
    layout->addWidget(samples);
    layout->addWidget(mail);
    layout->addStretch();
    return page;
}

QImage TrendRecorderWindow::chartPicture(int width, int height)
{
    return m_chart->picture(width, height);
}

// Gathers what the trend report shows into a TrendReportData and passes it to TrendReport::create.
// The wait cursor covers the chart render and the report build, and it is restored before
// returning. Info lines come from m_reportLines when that pointer is set, otherwise from the
// window's own list.
ReportModel TrendRecorderWindow::report()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TrendReportData d;
    const ProjectInfo &project = m_recorder.projectInfo();
    d.projectName = project.projectName;
    d.userName = project.userName;
    d.infoLines = m_reportLines ? *m_reportLines : m_ownReportLines;
    // The chart is rendered at a fixed 1500 by 900 pixels for the report, whatever its size on
    // screen.
    d.chart = chartPicture(1500, 900);
    d.networkMode = m_recorder.networkMode();
    // Signal and node names are read as the row combo boxes currently display them, while the
    // colours come from the recorder settings, one entry per channel.
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n) {
        d.signalNames[size_t(n)] = m_rows[size_t(n)].signal->currentText();
        d.colours[size_t(n)] = m_recorder.settings.channelColour(n);
        d.nodes[size_t(n)] = m_rows[size_t(n)].node->currentText();
    }
    d.onlineText = m_recorder.onlineText();
    // Channel names are collected here only for the cursor lines, which TrendPlot builds from the
    // marker span and the plotted channels.
    std::array<QString, TrendChannelCount> names;
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n)
        names[size_t(n)] = m_recorder.channel(n).name;
    d.cursorLines = TrendPlot::spanLines(markerSpan(), m_recorder.plotChannels(), names);
    // The print time is the moment this method runs, not the time of the samples.
    d.printed = QDateTime::currentDateTime();
    ReportModel r = TrendReport::create(d);
    QApplication::restoreOverrideCursor();
    return r;
}

void TrendRecorderWindow::previewReport()
{
    m_reports->preview();
}

void TrendRecorderWindow::printReport()
{
    m_reports->print();
}

void TrendRecorderWindow::exportReport(ReportFormat format)
{
    // A failed export ends quietly, as the report's other exports do.
    m_reports->exportAs(format);
}

void TrendRecorderWindow::createMail()
{
    // The button is disabled before mailing starts. It is re-enabled here only when mail() returns
    // false; after a successful call it stays disabled.
    m_mailButton->setEnabled(false);
    if (!m_reports->mail(m_mailTo->text(), m_mailSubject->text(), m_mailMessage->toPlainText()))
        m_mailButton->setEnabled(true);
}

// Builds one CSV column per channel: whether it has a signal and its name come from the recorder
// channel, and its unit from the plot channel. All recorded points are then written. The result is
// TrendCsv::write's return value, and on failure its message is left in error.
bool TrendRecorderWindow::exportCsvTo(const QString &path, QString *error)
{
    std::array<TrendCsv::Column, TrendChannelCount> columns;
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n) {
        const TrendChannel &c = m_recorder.channel(n);
        const TrendPlotChannel p = m_recorder.plotChannels()[size_t(n)];
        columns[size_t(n)] = {c.hasSignal, c.name, p.unit};
    }
    return TrendCsv::write(path, m_recorder.points(), columns, error);
}

// Handles the CSV button and returns whether a file was written. With no points it only shows a
// notice. Otherwise it asks for a file name that defaults to the report base name plus ".csv".
bool TrendRecorderWindow::exportCsvCommand()
{
    if (m_recorder.points().isEmpty()) {
        m_recorder.ui().inform(MessageId::TrendCsvFailed,
                               QStringLiteral("There are no samples on the chart to export."));
        return false;
    }
    const QString path =
        m_recorder.ui().saveFileName(QStringLiteral("Export Samples"), QStringLiteral("CSV file (*.csv)|*.csv|"),
                                     TrendKeys::ReportBaseName + QStringLiteral(".csv"));
    // An empty path, as from a cancelled dialog, ends the command with no message.
    if (path.isEmpty())
        return false;
    QString error;
    if (!exportCsvTo(path, &error)) {
        // The warning names the target path and appends the text exportCsvTo put into error.
        m_recorder.ui().warn(MessageId::TrendCsvFailed, QStringLiteral("The samples could not be written to ") + path +
                                                            QStringLiteral(": ") + error);
        return false;
    }
    return true;
}
