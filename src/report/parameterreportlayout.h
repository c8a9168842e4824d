#pragma once

// The layout of the parameter report of the overview: its title band with the
// program's and (for comparisons) the drive's rating and firmware, the project
// information, the six row columns with their two-line captions, and the
// footer. The overview fills it by the object and field names used here.

#include "report/reportmodel.h"

enum class ParameterReportKind { Program, Search, Differences, Modified };

class ParameterReportLayout {
public:
    static ReportModel create();
    // Sets "ReportTitle" and shows the second-drive objects for comparisons only.
    static void applyKind(ReportModel &report, ParameterReportKind kind);
    static QString titleFor(ParameterReportKind kind);
    static const QStringList &secondDriveObjects();
    // The export's proposed file name and the e-mail attachment's name, without extension.
    static QString fileBaseName() { return QStringLiteral("KD PROJECT Parameters"); }
    static QString footerLine() { return QStringLiteral("KD Series Orvex Software"); }

    // A group header row: "[ " + page name + " ]" and "*** GROUP ***".
    static void addGroupHeader(ReportModel &report, const QString &pageName);
};
