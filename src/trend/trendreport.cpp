/*
 * Builds the printed trend report. create() lays out a title band and a page footer in a
 * ReportModel, measured against its content width, and gives each object a name. fill() later
 * finds those objects by name and sets their texts, colours, chart picture and visibility from a
 * TrendReportData. create(data) runs the two in that order. The names are the only link between
 * the two halves, so a name changed in one must change in the other. Objects created with empty
 * text stay blank until fill runs.
 */
#include "trend/trendreport.h"

#include "report/reportstyle.h"

namespace {

using ReportStyle::Accent;
using ReportStyle::Ink;
using ReportStyle::Rule;
using ReportStyle::style;

} // namespace

ReportModel TrendReport::create()
{
    ReportModel r;
    r.setDocumentTitle(title());
    const qreal width = r.contentWidthMm();
    const auto titleBand = ReportBandKind::Title;
    using O = ReportObject;

    // The title takes the left 60% of the row and the print date the right 40%: with a width of
    // 180, the title ends at 108 and the date spans 108 to 180.
    r.addObject(titleBand, O::makeText(QStringLiteral("ReportTitle"), QRectF(0, 0, width * 0.6, 9), title(),
                                       style(16, true, Accent)));
    ReportTextStyle dateStyle = style(9);
    dateStyle.alignment = Qt::AlignRight | Qt::AlignVCenter;
    r.addObject(titleBand,
                O::makeText(QStringLiteral("PrintDate"), QRectF(width * 0.6, 0, width * 0.4, 9), QString(), dateStyle));
    // A thin rule at height 10 separates the title row from the details below.
    r.addObject(titleBand, O::makeBox(QString(), QRectF(0, 10, width, 0.5), Rule));

    // Labels sit in a column 30 wide, and their values start at x 30.
    const qreal labelW = 30;
    r.addObject(titleBand, O::makeText(QStringLiteral("ProjectLabel"), QRectF(0, 13, labelW, 5),
                                       QStringLiteral("Project:"), style(9, true)));
    // The project name stops 40 short of the right edge, leaving room for the online label, which
    // starts at width minus 40.
    r.addObject(titleBand, O::makeText(QStringLiteral("ProjectName"), QRectF(labelW, 13, width - labelW - 40, 5),
                                       QString(), style(9)));
    ReportTextStyle onlineStyle = style(9, true, Accent);
    onlineStyle.alignment = Qt::AlignRight | Qt::AlignTop;
    r.addObject(titleBand,
                O::makeText(QStringLiteral("ONLINE_Label"), QRectF(width - 40, 13, 40, 5), QString(), onlineStyle));
    r.addObject(titleBand, O::makeText(QStringLiteral("UserLabel"), QRectF(0, 18.5, labelW, 5), QStringLiteral("User:"),
                                       style(9, true)));
    r.addObject(titleBand,
                O::makeText(QStringLiteral("UserName"), QRectF(labelW, 18.5, width - labelW, 5), QString(), style(9)));
    r.addObject(titleBand, O::makeText(QStringLiteral("InfoLabel"), QRectF(0, 24, labelW, 5),
                                       QStringLiteral("Information"), style(9, true)));
    ReportObject info =
        O::makeText(QStringLiteral("UserInfo"), QRectF(labelW, 24, width - labelW, 4.5), QString(), style(9));
    // Information can run to several lines, so this object is marked to grow beyond its starting
    // height of 4.5.
    info.grows = true;
    r.addObject(titleBand, info);

    r.addObject(titleBand, O::makeText(QStringLiteral("ChartLabel"), QRectF(0, 31, width, 6),
                                       QStringLiteral("Trend Chart"), style(11, true, Accent)));
    // The chart occupies heights 38 to 158 inside a ruled frame, and the signals heading follows
    // at 162.
    ReportObject chart = O::makePicture(QStringLiteral("CHART01"), QRectF(0, 38, width, 120));
    chart.frame = Rule;
    r.addObject(titleBand, chart);

    r.addObject(titleBand, O::makeText(QStringLiteral("SignalsLabel"), QRectF(0, 162, width, 6),
                                       QStringLiteral("Signals"), style(11, true, Accent)));
    // Two columns of three signals: colour square, name, and the drive's node in network mode.
    const qreal colW = width / 2;
    for (int n = 0; n < TrendChannelCount; ++n) {
        // n / 3 picks the column and n % 3 the row. Channels 0 to 2 go in the left column at
        // heights 170, 177 and 184, and channel 4 lands at x colW, height 177.
        const qreal x = qreal(n / 3) * colW;
        const qreal y = 170 + (n % 3) * 7;
        const QString d = QString::number(n + 1);
        // The colour square starts white, and fill gives it the channel's colour.
        r.addObject(titleBand,
                    O::makeBox(QStringLiteral("SIG%1COLOR").arg(d), QRectF(x, y + 0.5, 4, 4), Qt::white, Ink));
        r.addObject(titleBand,
                    O::makeText(QStringLiteral("SIGNAL") + d, QRectF(x + 6, y, colW - 40, 5), QString(), style(9)));
        ReportObject node =
            O::makeText(QStringLiteral("NODE") + d, QRectF(x + colW - 34, y, 30, 5), QString(), style(8, false, Rule));
        // The node starts hidden, and fill only sets its text.
        node.visible = false;
        r.addObject(titleBand, node);
    }
    ReportObject cursorsLabel = O::makeText(QStringLiteral("CursorsLabel"), QRectF(0, 192, width, 6),
                                            QStringLiteral("Cursors A/B"), style(11, true, Accent));
    // The cursor heading and lines start hidden, and fill shows both only when there are cursor
    // lines.
    cursorsLabel.visible = false;
    r.addObject(titleBand, cursorsLabel);
    ReportObject cursors = O::makeText(QStringLiteral("CURSORS"), QRectF(0, 199, width, 4.5), QString(), style(9));
    cursors.grows = true;
    cursors.visible = false;
    r.addObject(titleBand, cursors);
    // A height of 204 takes in the cursor text, whose starting box ends at 203.5.
    r.setBandHeight(titleBand, 204);

    const auto footerBand = ReportBandKind::PageFooter;
    r.addObject(footerBand, O::makeBox(QString(), QRectF(0, 1.5, width, 0.3), Rule));
    // The footer is split into the footer line on the left 40%, the print time in the middle 30%
    // and the page number on the right 30%.
    r.addObject(footerBand, O::makeText(QStringLiteral("PrintFooter"), QRectF(0, 3, width * 0.4, 4.5), footerLine(),
                                        style(7.5, false, Accent)));
    // Every page says when it was printed, as the other reports' pages do.
    ReportTextStyle printedStyle = style(7.5);
    printedStyle.alignment = Qt::AlignHCenter | Qt::AlignTop;
    r.addObject(footerBand, O::makeText(QStringLiteral("PrintedAt"), QRectF(width * 0.4, 3, width * 0.3, 4.5),
                                        QStringLiteral("Printed ") + ReportModel::PrintDateToken, printedStyle));
    ReportTextStyle pageStyle = style(7.5);
    pageStyle.alignment = Qt::AlignRight | Qt::AlignTop;
    r.addObject(footerBand, O::makeText(QStringLiteral("PageNumber"), QRectF(width * 0.7, 3, width * 0.3, 4.5),
                                        QStringLiteral("[Page#]/[TotalPages#]"), pageStyle));
    r.setBandHeight(footerBand, 8);
    return r;
}

void TrendReport::fill(ReportModel &report, const TrendReportData &data)
{
    // The same date and time as every other report shows.
    report.setText(QStringLiteral("PrintDate"), ReportModel::dateTimeText(data.printed));
    // Lines are joined and end with a newline: ["A", "B"] gives "A\nB\n". An empty list gives
    // empty text, not a lone newline.
    report.setText(QStringLiteral("UserInfo"),
                   data.infoLines.isEmpty() ? QString() : data.infoLines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    report.setText(QStringLiteral("ProjectName"), data.projectName);
    report.setText(QStringLiteral("UserName"), data.userName);
    report.setText(QStringLiteral("PrintFooter"), footerLine());
    for (int n = 0; n < TrendChannelCount; ++n) {
        const QString d = QString::number(n + 1);
        report.setText(QStringLiteral("SIGNAL") + d, data.signalNames[size_t(n)]);
        report.setFillColour(QStringLiteral("SIG%1COLOR").arg(d), data.colours[size_t(n)]);
        // In single-drive mode, every node gets the noNetwork() text instead of the drive's node.
        report.setText(QStringLiteral("NODE") + d, data.networkMode ? data.nodes[size_t(n)] : noNetwork());
    }
    report.setPicture(QStringLiteral("CHART01"), data.chart);
    // A null picture hides the chart object, framed area included.
    report.setVisible(QStringLiteral("CHART01"), !data.chart.isNull());
    report.setText(QStringLiteral("ONLINE_Label"), data.onlineText);
    const bool cursors = !data.cursorLines.isEmpty();
    report.setText(QStringLiteral("CURSORS"), cursors ? data.cursorLines.join(QLatin1Char('\n')) : QString());
    report.setVisible(QStringLiteral("CursorsLabel"), cursors);
    report.setVisible(QStringLiteral("CURSORS"), cursors);
}

ReportModel TrendReport::create(const TrendReportData &data)
{
    // A fresh layout each time, so nothing from an earlier fill carries over.
    ReportModel r = create();
    fill(r, data);
    return r;
}
