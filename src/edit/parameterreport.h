#pragma once

#include "edit/parameteroverview.h"
#include "report/parameterreportlayout.h"

class ReportModel;
struct ProjectInfo;

// The overview's report: the parameter report layout filled from the last
// build, with the kind's title and objects, the drives and the project.
class ParameterReport {
public:
    static ParameterReportKind reportKind(OverviewKind kind);
    // A new report of the overview as it was last built.
    static ReportModel create(const ParameterOverview &overview, const ProjectInfo &project);
    static void fill(ReportModel &report, const ParameterOverview &overview, const ProjectInfo &project);
};
