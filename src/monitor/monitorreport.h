#pragma once

#include <QImage>

class MonitorController;
class ReportModel;
struct ProjectInfo;

// The panel's report: the monitor report layout filled from the channels'
// last readings, the PI controller and the project; `chart` is the PI chart
// as drawn (none: the chart's place stays empty).
class MonitorReport {
public:
    static ReportModel create(const MonitorController &monitor, const ProjectInfo &project, const QImage &chart);
    static void fill(ReportModel &report, const MonitorController &monitor, const ProjectInfo &project,
                     const QImage &chart);
};
