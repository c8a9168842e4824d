/*
 * Builds the printable parameter report from a parameter overview and the project details. create
 * starts from the empty layout of ParameterReportLayout and hands it to fill. fill maps the
 * overview's kind to a report kind and applies it, writes the model, firmware and project fields,
 * then rebuilds the rows as one header per group followed by that group's data rows.
 */
#include "edit/parameterreport.h"

#include "files/projectinfo.h"
#include "report/reportmodel.h"

ParameterReportKind ParameterReport::reportKind(OverviewKind kind)
{
    switch (kind) {
    case OverviewKind::Program: return ParameterReportKind::Program;
    case OverviewKind::Search: return ParameterReportKind::Search;
    case OverviewKind::Differences: return ParameterReportKind::Differences;
    case OverviewKind::Modified: return ParameterReportKind::Modified;
    }
    // Reached only for a kind outside the four cases above, which then reports with the Program
    // layout.
    return ParameterReportKind::Program;
}

ReportModel ParameterReport::create(const ParameterOverview &overview, const ProjectInfo &project)
{
    ReportModel report = ParameterReportLayout::create();
    fill(report, overview, project);
    return report;
}

void ParameterReport::fill(ReportModel &report, const ParameterOverview &overview, const ProjectInfo &project)
{
    ParameterReportLayout::applyKind(report, reportKind(overview.kind()));
    report.setText(QStringLiteral("ModelNumber"), overview.programModelText());
    report.setText(QStringLiteral("SoftwareVersion"), overview.programFirmwareText());
    report.setText(QStringLiteral("ModelNumber2"), overview.driveModelText());
    report.setText(QStringLiteral("SoftwareVersion2"), overview.driveFirmwareText());
    report.setText(QStringLiteral("ProjectName"), project.projectName);
    report.setText(QStringLiteral("UserName"), project.userName);
    // The project's info lines become a single field, one line per entry, joined by newlines.
    report.setText(QStringLiteral("UserInfo"), project.lines.join(QLatin1Char('\n')));

    // Rows are cleared first, so filling a report that already holds rows replaces them instead of
    // appending to them.
    report.clearRows();
    // Reserves one row per parameter plus one header row per group.
    report.reserveRows(overview.parameterCount() + int(overview.groups().size()));
    for (const OverviewGroup &g : overview.groups()) {
        ParameterReportLayout::addGroupHeader(report, g.pageName);
        for (const OverviewRow &r : g.rows)
            report.addRow(ReportRowKind::Data, {{QStringLiteral("title"), r.title},
                                                {QStringLiteral("value"), r.setting},
                                                {QStringLiteral("value2"), r.driveSetting},
                                                {QStringLiteral("units"), r.unit},
                                                {QStringLiteral("info"), r.info},
                                                {QStringLiteral("info2"), r.info2}});
    }
}
