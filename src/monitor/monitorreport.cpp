/*
 * Fills the monitor report layout's named fields: the project texts, then each channel's signal
 * title, last reading with unit, and node, then the PI readings, gains, chart and status label.
 * create starts from a fresh layout, while fill can rewrite an existing report.
 */
#include "monitor/monitorreport.h"

#include "files/projectinfo.h"
#include "monitor/monitorcontroller.h"
#include "monitor/monitorkeys.h"
#include "report/monitorreportlayout.h"

ReportModel MonitorReport::create(const MonitorController &monitor, const ProjectInfo &project, const QImage &chart)
{
    ReportModel r = MonitorReportLayout::create();
    fill(r, monitor, project, chart);
    return r;
}

void MonitorReport::fill(ReportModel &r, const MonitorController &m, const ProjectInfo &project, const QImage &chart)
{
    r.setText(QStringLiteral("ProjectName"), project.projectName);
    r.setText(QStringLiteral("UserName"), project.userName);
    r.setText(QStringLiteral("UserInfo"), project.lines.join(QLatin1Char('\n')));
    for (int n = 0; n < MonitorController::ChannelCount; ++n) {
        const QString k = QString::number(n + 1);
        r.setText(QStringLiteral("SIGNAL") + k, m.signalTitle(n));
        const ConvertedReading &reading = m.channel(n).reading;
        // An invalid reading leaves the value field empty. Otherwise text "12.5" and unit "A" give
        // "12.5 A".
        r.setText(QStringLiteral("VAL") + k,
                  reading.valid ? reading.text + QLatin1Char(' ') + m.unitText(n) : QString());
        r.setText(QStringLiteral("NODE") + k,
                  m.networkMode() ? m.channelNodeText(n + 1) : QStringLiteral("<No Network>"));
    }
    const PiReading &pi = m.piReading();
    r.setText(QStringLiteral("PIDSIG1"), MonitorController::percentText(pi.feedback));
    r.setText(QStringLiteral("PIDSIG2"), MonitorController::percentText(pi.input));
    r.setText(QStringLiteral("PIDSIG3"), MonitorController::percentText(pi.output));
    r.setText(QStringLiteral("PIDVAL1"), QString::number(m.pGain(), 'f', 2));
    // An integral time of 2.5 shows as "2.5s.".
    r.setText(QStringLiteral("PIDVAL2"), QString::number(m.iTime(), 'f', 1) + QStringLiteral("s."));
    if (!chart.isNull())
        r.setPicture(QStringLiteral("CHART01"), chart);
    r.setVisible(QStringLiteral("CHART01"), !chart.isNull());
    r.setText(QStringLiteral("ONLINE_Label"), m.statusLabel());
}
