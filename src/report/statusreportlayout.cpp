/*
 * Builds the fixed status report as a model measured in millimetres: a tall title band of
 * captioned value fields in two columns, and a three-part page footer. Small helpers add texts,
 * headings, rules and caption/value pairs to the title band. create places them section by
 * section, carrying a running y downward and drawing a rule between sections. Value objects start
 * empty and are found later by name, and the caption lists give the texts beside numbered objects
 * in matching order.
 */
#include "report/statusreportlayout.h"

#include "report/reportstyle.h"

namespace {

using ReportStyle::Accent;
using ReportStyle::Rule;
using ReportStyle::style;

using O = ReportObject;
// Line pitch in millimetres; each field row steps down by it.
constexpr qreal Line = 4.2;

// Adds a text to the title band; without a style it is 9 pt body text, one line high.
void text(ReportModel &r, const QString &name, qreal x, qreal y, qreal w, const QString &t,
          const ReportTextStyle &s = style(9), qreal h = Line)
{
    r.addObject(ReportBandKind::Title, O::makeText(name, QRectF(x, y, w, h), t, s));
}

// Headings are 10 pt bold in the accent colour and 5.5 mm high, which is why each section's y
// moves down by 5.5 after one.
void heading(ReportModel &r, const QString &name, qreal x, qreal y, qreal w, const QString &t)
{
    text(r, name, x, y, w, t, style(10, true, Accent), 5.5);
}

// A rule is a filled box w wide and thickness high.
void rule(ReportModel &r, qreal y, qreal w, qreal thickness = 0.3)
{
    r.addObject(ReportBandKind::Title, O::makeBox(QString(), QRectF(0, y, w, thickness), Rule));
}

// A caption and its value object on one line.
void field(ReportModel &r, const QString &captionName, const QString &caption, const QString &name, qreal x, qreal y,
           qreal captionW, qreal valueW, qreal h = Line)
{
    // The caption always takes one line; only the value can be taller through h. The value starts
    // empty at x + captionW.
    text(r, captionName, x, y, captionW, caption, style(9, true), Line);
    text(r, name, x + captionW, y, valueW, QString(), style(9), h);
}

} // namespace

// create reads these lists at n - 1, so each must hold at least as many entries as its count: 17
// here, then 7, 6 and 4 below.
const QStringList &StatusReportLayout::lampCaptions()
{
    static const QStringList captions = {
        QStringLiteral("Stop"),
        QStringLiteral("Drive running"),
        QStringLiteral("Reverse ramp"),
        QStringLiteral("Ready to switch on"),
        QStringLiteral("Switched on"),
        QStringLiteral("Operation enabled"),
        QStringLiteral("Power stage is on"),
        QStringLiteral("Quick stop"),
        QStringLiteral("Switched on disabled"),
        QStringLiteral("Fault"),
        QStringLiteral("In acceleration"),
        QStringLiteral("In deceleration"),
        QStringLiteral("DC-injection on"),
        QStringLiteral("Braking transistor on"),
        QStringLiteral("Alarm present"),
        QStringLiteral("Current/Torque limit"),
        QStringLiteral("Thermal overload"),
    };
    return captions;
}

const QStringList &StatusReportLayout::driveSignalCaptions()
{
    static const QStringList captions = {
        QStringLiteral("Frequency reference:"), QStringLiteral("HMI frequency ref.:"),
        QStringLiteral("HMI torque ref.:"),     QStringLiteral("Output frequency:"),
        QStringLiteral("Mains voltage"),        QStringLiteral("Drive thermal state"),
        QStringLiteral("Energy Consumption"),
    };
    return captions;
}

const QStringList &StatusReportLayout::motorSignalCaptions()
{
    static const QStringList captions = {
        QStringLiteral("Motor current:"), QStringLiteral("Motor speed:"),  QStringLiteral("Motor voltage:"),
        QStringLiteral("Motor power:"),   QStringLiteral("Motor torque:"), QStringLiteral("Motor thermal state:"),
    };
    return captions;
}

const QStringList &StatusReportLayout::counterCaptions()
{
    static const QStringList captions = {
        QStringLiteral("Trips:"),
        QStringLiteral("Power-on hours:"),
        QStringLiteral("Running hours:"),
        QStringLiteral("Starts:"),
    };
    return captions;
}

ReportModel StatusReportLayout::create()
{
    ReportModel r;
    // The paper of the user's country; the layout follows its width.
    r.setPageSize(ReportModel::localePageSize(QLocale()));
    r.setDocumentTitle(title());
    const qreal width = r.contentWidthMm();
    // Two columns with an 8 mm gap: at a 180 mm content width the left one runs from 0 to 86, and
    // the right one starts at 94 with the same 86.
    const qreal half = width / 2;
    const qreal right = half + 4;
    const qreal colW = half - 4;

    // The title takes the left 60 percent of the width and the right-aligned date the remaining 40
    // percent.
    text(r, QStringLiteral("ReportTitle"), 0, 0, width * 0.6, title(), style(16, true, Accent), 9);
    ReportTextStyle dateStyle = style(9);
    dateStyle.alignment = Qt::AlignRight | Qt::AlignTop;
    text(r, QStringLiteral("ReportDate"), width * 0.6, 2.5, width * 0.4, QString(), dateStyle);
    rule(r, 10, width, 0.5);
    field(r, QStringLiteral("ProjectLabel"), QStringLiteral("Project:"), QStringLiteral("ProjectName"), 0, 12.5, 30,
          width - 30);
    field(r, QStringLiteral("UserLabel"), QStringLiteral("User:"), QStringLiteral("UserName"), 0, 17.5, 30, width - 30);
    rule(r, 23.5, width);

    // The lamps on the left, drive and motor signals on the right.
    qreal y = 25.5;
    heading(r, QStringLiteral("StatusHeading"), 0, y, colW, QStringLiteral("Status"));
    heading(r, QStringLiteral("DriveSignalsHeading"), right, y, colW, QStringLiteral("Drive Signals"));
    y += 5.5;
    // Lamp n sits on row n - 1 with a 50 mm caption; seventeen rows from y = 31 end at 102.4.
    for (int n = 1; n <= LampCount; ++n)
        field(r, QStringLiteral("LBL%1Caption").arg(n), lampCaptions().at(n - 1), lampObject(n), 0, y + (n - 1) * Line,
              50, colW - 50);
    for (int n = 1; n <= DriveSignalCount; ++n)
        field(r, QStringLiteral("VAL%1Caption").arg(n), driveSignalCaptions().at(n - 1), driveSignalObject(n), right,
              y + (n - 1) * Line, 45, colW - 45);
    // The motor block starts under the seven drive signals, at 31 + 29.4 + 1.5 = 61.9. Its six
    // values end at 92.6, above the end of the lamps, so the rule after the lamps lies below both
    // columns.
    const qreal motorTop = y + DriveSignalCount * Line + 1.5;
    heading(r, QStringLiteral("MotorHeading"), right, motorTop, colW, QStringLiteral("Motor"));
    for (int n = 1; n <= MotorSignalCount; ++n)
        field(r, QStringLiteral("MOT%1Caption").arg(n), motorSignalCaptions().at(n - 1), motorSignalObject(n), right,
              motorTop + 5.5 + (n - 1) * Line, 45, colW - 45);
    y += LampCount * Line + 1.5;
    rule(r, y, width);

    // Analog signals on the left, inputs and outputs on the right.
    y += 2;
    heading(r, QStringLiteral("AnalogHeading"), 0, y, colW, QStringLiteral("Analog Signals"));
    heading(r, QStringLiteral("IoHeading"), right, y, colW, QStringLiteral("I/O Status"));
    y += 5.5;
    // AI1 to AI4 take rows 0 to 3 and AO1 to AO3 take rows 4 to 6, seven rows in all, which the
    // step after this block covers.
    for (int n = 1; n <= 4; ++n)
        field(r, QStringLiteral("AI%1Caption").arg(n), QStringLiteral("AI%1").arg(n), QStringLiteral("AI%1").arg(n), 0,
              y + (n - 1) * Line, 20, 40);
    for (int n = 1; n <= 3; ++n)
        field(r, QStringLiteral("AO%1Caption").arg(n), QStringLiteral("AO%1").arg(n), QStringLiteral("AO%1").arg(n), 0,
              y + (n + 3) * Line, 20, 40);
    // Fourteen inputs take two lines.
    field(r, QStringLiteral("DIGIN_Caption"), QStringLiteral("Logic Inputs"), QStringLiteral("DIGIN_Label"), right, y,
          30, colW - 30, 2 * Line);
    // Relay outputs start at row 2, below the two rows the logic inputs' value takes; logic
    // outputs follow at row 3.
    field(r, QStringLiteral("DIGOUT_Caption"), QStringLiteral("Relay Outputs"), QStringLiteral("DIGOUT_Label"), right,
          y + 2 * Line, 30, colW - 30);
    field(r, QStringLiteral("LOGICOUT_Caption"), QStringLiteral("Logic Outputs"), QStringLiteral("LOGICOUT_Label"),
          right, y + 3 * Line, 30, colW - 30);
    y += 7 * Line + 1.5;
    rule(r, y, width);

    y += 2;
    heading(r, QStringLiteral("FaultHeading"), 0, y, width, QStringLiteral("Active Fault / Fault Log"));
    y += 5.5;
    field(r, QStringLiteral("FaultCaption"), QStringLiteral("Active/Last Fault:"), QStringLiteral("FaultLabel1"), 0, y,
          40, width - 40);
    field(r, QStringLiteral("FLT1Caption"), QStringLiteral("Fault Record 1:"), QStringLiteral("FLT1"), 0, y + Line, 40,
          width - 40);
    field(r, QStringLiteral("FLT2Caption"), QStringLiteral("Fault Record 2:"), QStringLiteral("FLT2"), 0, y + 2 * Line,
          40, width - 40);
    // The online state sits 1.5 mm below the fault records; the step below covers its row plus 1.5
    // mm more.
    field(r, QStringLiteral("ONLINE_Caption"), QStringLiteral("Drive status:"), QStringLiteral("ONLINE_Label"), 0,
          y + 3 * Line + 1.5, 40, width - 40);
    y += 4 * Line + 3;
    rule(r, y, width);

    // The drive's counters, two a column.
    y += 2;
    heading(r, QStringLiteral("CountersHeading"), 0, y, width, QStringLiteral("Drive Counters"));
    y += 5.5;
    // Integer division puts counters 1 and 2 in the left column and 3 and 4 in the right one,
    // while (n - 1) % 2 alternates them between rows 0 and 1.
    for (int n = 1; n <= CounterCount; ++n)
        field(r, QStringLiteral("CNT%1Caption").arg(n), counterCaptions().at(n - 1), counterObject(n),
              qreal((n - 1) / 2) * right, y + (n - 1) % 2 * Line, 40, colW - 40);
    y += 2 * Line + 1.5;
    rule(r, y, width);

    // The project information last: it grows with its lines and pushes nothing.
    y += 2;
    heading(r, QStringLiteral("InformationHeading"), 0, y, width, QStringLiteral("Information"));
    y += 5.5;
    ReportObject info = O::makeText(QStringLiteral("UserInfo"), QRectF(0, y, width, Line), QString(), style(8));
    // A growing object can take more height than its one line. The band height set next ends one
    // line plus 1 mm below its top.
    info.grows = true;
    r.addObject(ReportBandKind::Title, info);
    r.setBandHeight(ReportBandKind::Title, y + Line + 1);

    const auto footerBand = ReportBandKind::PageFooter;
    // Footer parts: a rule, then the program line on the left, the print date centred and the page
    // numbers on the right. In the sheet's print footer, these alignments decide which part each
    // text goes to.
    r.addObject(footerBand, O::makeBox(QString(), QRectF(0, 1.5, width, 0.3), Rule));
    r.addObject(footerBand, O::makeText(QStringLiteral("PrintFooter"), QRectF(0, 3, width * 0.4, 4.5), footerLine(),
                                        style(7.5, false, Accent)));
    ReportTextStyle pageStyle = style(7.5);
    pageStyle.alignment = Qt::AlignRight | Qt::AlignTop;
    // When the report was put out, on every page.
    ReportTextStyle printedStyle = style(7.5);
    printedStyle.alignment = Qt::AlignHCenter | Qt::AlignTop;
    r.addObject(footerBand, O::makeText(QStringLiteral("PrintDate"), QRectF(width * 0.4, 3, width * 0.3, 4.5),
                                        QStringLiteral("Printed ") + ReportModel::PrintDateToken, printedStyle));
    r.addObject(footerBand, O::makeText(QStringLiteral("PageNumber"), QRectF(width * 0.7, 3, width * 0.3, 4.5),
                                        QStringLiteral("[Page#]/[TotalPages#]"), pageStyle));
    // An 8 mm band holds the rule at 1.5 mm and the 4.5 mm high texts that start at 3 mm.
    r.setBandHeight(footerBand, 8);
    return r;
}
