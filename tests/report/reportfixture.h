/*
 * Builds sample reports for the export tests. parameterReport starts from ParameterReportLayout's
 * layout and fixes the page to Letter. It fills the header texts, then adds one group header per
 * group followed by that group's data rows, whose titles and values come from the group and index
 * numbers, so a test can recompute what any row holds. formReport instead places its objects band
 * by band and later fills the named ones through setText, setFillColour and setPicture.
 * chartPicture supplies the picture for that form.
 */
#pragma once

// Sample reports for the report tests: a parameter report of several pages
// and a one-page form with a picture and colour boxes.

#include "report/parameterreportlayout.h"
#include "report/reportmodel.h"

#include <QImage>
#include <QPainter>

namespace ReportFixture {

// The index is zero-padded to two digits only in the code part: group 3, index 7 gives "P307
// Parameter 7 of group 3".
inline QString parameterTitle(int group, int index)
{
    return QStringLiteral("P%1%2 Parameter %3 of group %4")
        .arg(group)
        .arg(index, 2, 10, QLatin1Char('0'))
        .arg(index)
        .arg(group);
}

inline QString groupName(int group)
{
    return QStringLiteral("Group %1 settings").arg(group);
}

// `groups` groups of `perGroup` parameters; every seventh parameter carries a
// long information text that wraps, one carries the characters that the
// export formats must escape.
inline ReportModel parameterReport(int groups, int perGroup, ParameterReportKind kind = ParameterReportKind::Program)
{
    ReportModel r = ParameterReportLayout::create();
    // Letter, whatever the locale of the machine: the tests measure its pages.
    r.setPageSize(QPageSize(QPageSize::Letter));
    // The kind is applied to the finished layout. In the exports, Differences shows the second
    // value column and "Compare to:", and Program shows neither.
    ParameterReportLayout::applyKind(r, kind);
    r.setText(QStringLiteral("ModelNumber"), QStringLiteral("400..480V (3PH) / 5.5 kW (7.5 HP)"));
    r.setText(QStringLiteral("SoftwareVersion"), QStringLiteral("Standard"));
    r.setText(QStringLiteral("ModelNumber2"), QStringLiteral("400..480V (3PH) / 7.5 kW (10 HP)"));
    r.setText(QStringLiteral("SoftwareVersion2"), QStringLiteral("1.0IE02"));
    r.setText(QStringLiteral("ProjectName"), QStringLiteral("Conveyor line 3"));
    r.setText(QStringLiteral("UserName"), QStringLiteral("J. Smith"));
    // The newline splits UserInfo into two lines, which the workbook and RTF tests find as
    // separate texts or as a line break.
    r.setText(QStringLiteral("UserInfo"), QStringLiteral("Packing hall\nMotor 5.5 kW, 1460 rpm"));
    for (int g = 1; g <= groups; ++g) {
        ParameterReportLayout::addGroupHeader(r, groupName(g));
        for (int i = 1; i <= perGroup; ++i) {
            QString info;
            // With 20 parameters per group this hits indexes 7 and 14, e.g. "007:Long option text
            // that needs more than one line in its column 7".
            if (i % 7 == 0)
                info = QStringLiteral("%1:Long option text that needs more than one line in its column %2")
                           .arg(i, 3, 10, QLatin1Char('0'))
                           .arg(i);
            // Set after the seventh-row rule; index 2 is never a multiple of 7, so this row
            // carries only the characters to escape.
            if (g == 1 && i == 2)
                info = QStringLiteral("Ä & <b> {x} \\ µ \"q\"");
            // The title is padded to 45 characters. The values are g*100+i and one more, with
            // ".0", so group 2, index 5 gives "205.0" and "206.0", which the tests look for. info2
            // stays empty in every row.
            r.addRow(ReportRowKind::Data,
                     {{QStringLiteral("title"), parameterTitle(g, i).leftJustified(45)},
                      {QStringLiteral("value"), QString::number(g * 100 + i) + QStringLiteral(".0")},
                      {QStringLiteral("value2"), QString::number(g * 100 + i + 1) + QStringLiteral(".0")},
                      {QStringLiteral("units"), QStringLiteral("Hz")},
                      {QStringLiteral("info"), info},
                      {QStringLiteral("info2"), QString()}});
        }
    }
    return r;
}

// The RTF test decodes this picture and checks its 400×200 size; a red rising diagonal and a blue
// middle line keep it from being blank.
inline QImage chartPicture()
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(QColor(0xc0, 0x20, 0x20), 4));
    p.drawLine(0, 180, 400, 20);
    p.setPen(QPen(QColor(0x20, 0x20, 0xc0), 4));
    p.drawLine(0, 100, 400, 100);
    return image;
}

// A one-page report in the manner of a monitor or status report.
inline ReportModel formReport()
{
    // Starts from an empty model rather than the parameter layout, with only a title band and a
    // page footer.
    ReportModel r;
    r.setPageSize(QPageSize(QPageSize::Letter));
    r.setDocumentTitle(QStringLiteral("Monitor Report"));
    ReportTextStyle big;
    big.pointSize = 16;
    big.bold = true;
    ReportTextStyle label;
    label.bold = true;
    const auto title = ReportBandKind::Title;
    r.addObject(title, ReportObject::makeText(QStringLiteral("ReportTitle"), QRectF(0, 0, 150, 9),
                                              QStringLiteral("Monitor Report"), big));
    r.addObject(title, ReportObject::makeText(QStringLiteral("ProjectLabel"), QRectF(0, 12, 30, 5),
                                              QStringLiteral("Project:"), label));
    // Objects created with empty text are filled by name further down.
    r.addObject(title, ReportObject::makeText(QStringLiteral("ProjectName"), QRectF(30, 12, 100, 5), QString()));
    r.addObject(title, ReportObject::makeText(QStringLiteral("SIGNAL1"), QRectF(10, 20, 60, 5), QString()));
    // Created grey, then set to red by setFillColour below; the HTML test looks for that red.
    r.addObject(title, ReportObject::makeBox(QStringLiteral("SIG1COLOR"), QRectF(0, 20, 5, 4), QColor(Qt::gray),
                                             QColor(Qt::black)));
    r.addObject(title, ReportObject::makeText(QStringLiteral("VAL1"), QRectF(80, 20, 40, 5), QString()));
    r.addObject(title, ReportObject::makePicture(QStringLiteral("CHART01"), QRectF(0, 30, 120, 60)));
    r.addObject(title, ReportObject::makeText(QStringLiteral("ONLINE_Label"), QRectF(0, 95, 60, 5), QString()));
    r.setBandHeight(title, 100);
    const auto footer = ReportBandKind::PageFooter;
    r.addObject(footer, ReportObject::makeText(QStringLiteral("PrintFooter"), QRectF(0, 1, 120, 5),
                                               QStringLiteral("KD Series Orvex Software")));
    ReportTextStyle right;
    right.alignment = Qt::AlignRight | Qt::AlignTop;
    // The placeholders must be replaced on output: the tests check that no export keeps "[Page#]"
    // and that the workbook footer becomes &P/&N.
    r.addObject(footer, ReportObject::makeText(QStringLiteral("PageNumber"), QRectF(120, 1, 75.9, 5),
                                               QStringLiteral("[Page#]/[TotalPages#]"), right));
    r.setBandHeight(footer, 7);

    // Values are found by the object names given above, e.g. "VAL1" gets "50.0 Hz".
    r.setText(QStringLiteral("ProjectName"), QStringLiteral("Pump station 7"));
    r.setText(QStringLiteral("SIGNAL1"), QStringLiteral("Output frequency"));
    r.setFillColour(QStringLiteral("SIG1COLOR"), QColor(0xff, 0x00, 0x00));
    r.setText(QStringLiteral("VAL1"), QStringLiteral("50.0 Hz"));
    r.setPicture(QStringLiteral("CHART01"), chartPicture());
    r.setText(QStringLiteral("ONLINE_Label"), QStringLiteral("DEMO MODE"));
    return r;
}

} // namespace ReportFixture
