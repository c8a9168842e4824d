#pragma once

// The layout of the monitor panel's report: the project, the four channels
// with their signal, value and node, the PI controller's values and its
// chart, and whether the readings came from a drive or the demonstration.
// The panel fills it by the object names used here.

#include "report/reportmodel.h"

class MonitorReportLayout {
public:
    static ReportModel create();
    static QString title() { return QStringLiteral("Monitor Report"); }
    // The export's proposed file name and the e-mail attachment's name, without extension.
    static QString fileBaseName() { return QStringLiteral("KD PROJECT Monitor"); }
};
