#pragma once

#include <QDateTime>
#include <QString>

class DiagnosticsValues;
class ReportModel;
struct ProjectInfo;

// The diagnostics window's status report: the status report layout filled
// from the values on display, the online state and the project.
class StatusReport {
public:
    static ReportModel create(const DiagnosticsValues &values, const QString &onlineState, const ProjectInfo &project,
                              const QDateTime &when = QDateTime::currentDateTime());
    static void fill(ReportModel &report, const DiagnosticsValues &values, const QString &onlineState,
                     const ProjectInfo &project, const QDateTime &when);
};
