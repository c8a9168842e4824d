#pragma once

#include "report/reportmodel.h"
#include "trend/trendfile.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>

// What the trend report prints, gathered by the recorder's window.
struct TrendReportData {
    QString projectName;
    QString userName;
    QStringList infoLines; // the "Report Information" lines
    QImage chart;          // the chart as drawn; a null image hides the picture
    std::array<QString, TrendChannelCount> signalNames;
    std::array<QColor, TrendChannelCount> colours;
    bool networkMode = false;
    std::array<QString, TrendChannelCount> nodes; // the node lists' texts in network mode
    QString onlineText;                           // "ONLINE", "OFFLINE" or "DEMO MODE"
    // What the trend cursors A and B measure; empty when they are not both placed.
    QStringList cursorLines;
    QDateTime printed;
};

// The trend report: one letter page with the title, the date, the project,
// the information lines, the chart picture, the six signals with their
// colours and the link state, what the trend cursors A and B measure when
// they are placed, and a footer with the page count. Its objects
// are filled by name.
class TrendReport {
public:
    static ReportModel create();
    static void fill(ReportModel &report, const TrendReportData &data);
    static ReportModel create(const TrendReportData &data);

    static QString title() { return QStringLiteral("Trend Report"); }
    static QString footerLine() { return QStringLiteral("KD Series Orvex Software"); }
    static QString noNetwork() { return QStringLiteral("<No Network>"); }
};
