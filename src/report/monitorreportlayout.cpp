/*
 * Builds the monitor report's page layout in millimetres on the user's local paper. The header,
 * the project and user lines, the four-channel table, the PI controller block and the chart all go
 * into the title band, and the rule, footer line, print date and page number go into the page
 * footer. Most value objects are created with empty text and carry names that the panel later
 * looks up to fill them. Every horizontal position is a fraction of the content width, or an
 * offset from fixed column widths.
 */
#include "report/monitorreportlayout.h"

#include "report/reportstyle.h"

#include <QPageSize>

namespace {

using ReportStyle::Accent;
using ReportStyle::Rule;
using ReportStyle::Shade;
using ReportStyle::style;

} // namespace

ReportModel MonitorReportLayout::create()
{
    ReportModel r;
    // The paper of the user's country; the layout follows its width.
    r.setPageSize(ReportModel::localePageSize(QLocale()));
    r.setMargins(QMarginsF(10, 10, 10, 10));
    r.setDocumentTitle(title());
    // Read only after the page size and margins are set, so every x position and width below
    // follows the chosen paper; a content width of 190 mm is used in the examples here.
    const qreal width = r.contentWidthMm();
    const auto titleBand = ReportBandKind::Title;
    using O = ReportObject;
    // Every object this lambda adds goes to the title band; the footer objects further down are
    // added directly to their own band.
    auto add = [&r, titleBand](const ReportObject &o) { r.addObject(titleBand, o); };

    add(O::makeText(QStringLiteral("ReportTitle"), QRectF(0, 0, width * 0.7, 9), title(), style(16, true, Accent)));
    ReportTextStyle online = style(11, true, Accent);
    online.alignment = Qt::AlignRight | Qt::AlignTop;
    // Starts empty and sits in the right 30% of the line, beside the title's 70%. Its text is
    // right-aligned, and it starts 1.5 mm lower than the title.
    add(O::makeText(QStringLiteral("ONLINE_Label"), QRectF(width * 0.7, 1.5, width * 0.3, 7), QString(), online));
    // This rule is under 1 mm tall, so ReportFlow::carriesContent rejects it and the flowing
    // exports (spreadsheet, RTF, HTML) leave it out; it appears only on rendered pages.
    add(O::makeBox(QString(), QRectF(0, 10, width, 0.5), Rule));

    // Labels take the first 34 mm of a line and their values take the rest, which is 156 mm on 190
    // mm.
    const qreal labelW = 34;
    add(O::makeText(QStringLiteral("ProjectLabel"), QRectF(0, 13, labelW, 5), QStringLiteral("Project:"),
                    style(9, true)));
    add(O::makeText(QStringLiteral("ProjectName"), QRectF(labelW, 13, width - labelW, 5), QString(), style(9)));
    add(O::makeText(QStringLiteral("UserLabel"), QRectF(0, 18.5, labelW, 5), QStringLiteral("User:"), style(9, true)));
    add(O::makeText(QStringLiteral("UserName"), QRectF(labelW, 18.5, width - labelW, 5), QString(), style(9)));
    ReportObject info =
        O::makeText(QStringLiteral("UserInfo"), QRectF(labelW, 24, width - labelW, 4.5), QString(), style(9));
    // UserInfo is the only object in this layout that is marked as growing.
    info.grows = true;
    add(info);

    // The four channels: signal, value and node.
    const qreal top = 34;
    // A 6 mm shaded strip behind the captions, running from 34 to 40 mm.
    add(O::makeBox(QString(), QRectF(0, top, width, 6), Shade));
    // nodeX is 8 + 80 + 50 = 138 mm, so the node column gets whatever width is left, for example
    // 52 mm on 190 mm.
    const qreal signalW = 80, valueW = 50, nodeX = 8 + signalW + valueW;
    add(O::makeText(QStringLiteral("ChannelCaption"), QRectF(1, top + 1, 8, 5), QStringLiteral("#"), style(9, true)));
    add(O::makeText(QStringLiteral("SignalCaption"), QRectF(8, top + 1, signalW, 5), QStringLiteral("Signal"),
                    style(9, true)));
    add(O::makeText(QStringLiteral("ValueCaption"), QRectF(8 + signalW, top + 1, valueW, 5), QStringLiteral("Value"),
                    style(9, true)));
    add(O::makeText(QStringLiteral("NodeCaption"), QRectF(nodeX, top + 1, width - nodeX, 5), QStringLiteral("Node"),
                    style(9, true)));
    for (int n = 1; n <= 4; ++n) {
        // Each row is 5 mm tall with a 6.5 mm pitch. For n = 1 the row sits at 41.5 mm, just below
        // the strip, and for n = 4 it sits at 61 mm, ending at 66.
        const qreal y = top + 1 + 6.5 * n;
        // Only the channel number has fixed text. SIGNALn, VALn (bold) and NODEn start empty and
        // are found by these numbered names.
        add(O::makeText(QStringLiteral("CH%1").arg(n), QRectF(1, y, 8, 5), QString::number(n), style(9)));
        add(O::makeText(QStringLiteral("SIGNAL%1").arg(n), QRectF(8, y, signalW, 5), QString(), style(9)));
        add(O::makeText(QStringLiteral("VAL%1").arg(n), QRectF(8 + signalW, y, valueW, 5), QString(), style(9, true)));
        add(O::makeText(QStringLiteral("NODE%1").arg(n), QRectF(nodeX, y, width - nodeX, 5), QString(), style(9)));
    }
    // pi is 34 + 36 = 70 mm, 4 mm below the bottom of the last channel row.
    const qreal pi = top + 36;
    add(O::makeBox(QString(), QRectF(0, pi, width, 0.3), Rule));
    add(O::makeText(QStringLiteral("PidLabel"), QRectF(0, pi + 2, width, 6), QStringLiteral("PI controller"),
                    style(11, true, Accent)));
    const char *names[] = {"Feedback:", "Input:", "Output:"};
    for (int i = 0; i < 3; ++i) {
        // The three signals split the width into equal thirds (0, 63.3 and 126.7 mm on 190). Each
        // label is 22 mm wide, and its value fills the rest of its third.
        const qreal x = i * width / 3;
        add(O::makeText(QStringLiteral("PidSigLabel%1").arg(i + 1), QRectF(x, pi + 9, 22, 5),
                        QString::fromLatin1(names[i]), style(9, true)));
        add(O::makeText(QStringLiteral("PIDSIG%1").arg(i + 1), QRectF(x + 22, pi + 9, width / 3 - 22, 5), QString(),
                        style(9)));
    }
    // The two gains reuse the first two thirds of the signal line's grid, 6 mm lower; the third
    // slot stays empty.
    add(O::makeText(QStringLiteral("PidVal1Label"), QRectF(0, pi + 15, 22, 5), QStringLiteral("P-gain:"),
                    style(9, true)));
    add(O::makeText(QStringLiteral("PIDVAL1"), QRectF(22, pi + 15, width / 3 - 22, 5), QString(), style(9)));
    add(O::makeText(QStringLiteral("PidVal2Label"), QRectF(width / 3, pi + 15, 22, 5), QStringLiteral("I-time:"),
                    style(9, true)));
    add(O::makeText(QStringLiteral("PIDVAL2"), QRectF(width / 3 + 22, pi + 15, width / 3 - 22, 5), QString(),
                    style(9)));
    // The chart starts at 70 + 23 = 93 mm and is 110 mm tall, ending at 203 mm; the frame gives it
    // a ruled border.
    ReportObject chart = O::makePicture(QStringLiteral("CHART01"), QRectF(0, pi + 23, width, 110));
    chart.frame = Rule;
    add(chart);
    // 70 + 23 + 112 = 205 mm leaves 2 mm below the chart's bottom edge.
    r.setBandHeight(titleBand, pi + 23 + 112);

    const auto footerBand = ReportBandKind::PageFooter;
    r.addObject(footerBand, O::makeBox(QString(), QRectF(0, 1.5, width, 0.3), Rule));
    // The footer line is split 40/30/30 across the width: this text, then the centred print date,
    // then the right-aligned page number.
    r.addObject(footerBand, O::makeText(QStringLiteral("PrintFooter"), QRectF(0, 3, width * 0.4, 4.5),
                                        QStringLiteral("KD Series Orvex Software"), style(7.5, false, Accent)));
    ReportTextStyle pageStyle = style(7.5);
    pageStyle.alignment = Qt::AlignRight | Qt::AlignTop;
    // When the report was put out, on every page.
    ReportTextStyle dateStyle = style(7.5);
    dateStyle.alignment = Qt::AlignHCenter | Qt::AlignTop;
    r.addObject(footerBand, O::makeText(QStringLiteral("PrintDate"), QRectF(width * 0.4, 3, width * 0.3, 4.5),
                                        QStringLiteral("Printed ") + ReportModel::PrintDateToken, dateStyle));
    // The HTML writer drops any text containing [Page#] or [TotalPages#], so this object appears
    // only in the page formats.
    r.addObject(footerBand, O::makeText(QStringLiteral("PageNumber"), QRectF(width * 0.7, 3, width * 0.3, 4.5),
                                        QStringLiteral("[Page#]/[TotalPages#]"), pageStyle));
    // The footer texts end at 3 + 4.5 = 7.5 mm, inside the 8 mm band.
    r.setBandHeight(footerBand, 8);
    return r;
}
