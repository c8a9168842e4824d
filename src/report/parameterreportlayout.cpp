/*
 * Builds the parameter report. The title band holds the program's and the compared drive's
 * identification and the project lines. Six data columns, defined by field name, carry the rows.
 * The footer holds the software line, the print date and the page number. applyKind then sets the
 * title and shows or hides the second-drive objects for one report kind; create calls it last with
 * Program, so a new model starts with those objects hidden. The overview adds parameter rows and
 * uses addGroupHeader for page separators.
 */
#include "report/parameterreportlayout.h"

#include "report/reportstyle.h"

namespace {

using ReportStyle::Accent;
using ReportStyle::Rule;
using ReportStyle::style;

// Wraps addObject so every call names its band explicitly.
void add(ReportModel &report, ReportBandKind band, const ReportObject &object)
{
    report.addObject(band, object);
}

// Fills only the field, caption, width and object names. Alignment stays left and both visibility
// flags stay true, as the ReportColumn defaults give them.
ReportColumn column(const QString &field, const QString &caption, qreal width, const QString &captionObject,
                    const QString &fieldObject)
{
    ReportColumn c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    c.captionObject = captionObject;
    c.fieldObject = fieldObject;
    return c;
}

} // namespace

ReportModel ParameterReportLayout::create()
{
    ReportModel r;
    // The paper of the user's country; the layout follows its width.
    r.setPageSize(ReportModel::localePageSize(QLocale()));
    // Soon overwritten by applyKind at the end of create with the same Program title; any later
    // applyKind call replaces it.
    r.setDocumentTitle(titleFor(ParameterReportKind::Program));
    const qreal width = r.contentWidthMm();
    const auto titleBand = ReportBandKind::Title;
    using O = ReportObject;

    add(r, titleBand,
        O::makeText(QStringLiteral("ReportTitle"), QRectF(0, 0, width, 9), titleFor(ParameterReportKind::Program),
                    style(16, true, Accent)));
    add(r, titleBand, O::makeBox(QString(), QRectF(0, 10, width, 0.5), Rule));

    // The program's drive on the left, the connected drive of a comparison on the right.
    const qreal labelW = 34, valueW = 62, right = 100;
    // The left block starts at 0 mm and the right block at the fixed x of 100 mm. Left values run
    // from 34 to 96 mm, which leaves a 4 mm gap before the right block.
    add(r, titleBand,
        O::makeText(QStringLiteral("ProgramLabel"), QRectF(0, 12.5, 60, 5), QStringLiteral("Program"),
                    style(9, true, Accent)));
    add(r, titleBand,
        O::makeText(QStringLiteral("DriveRatingLabel"), QRectF(0, 18, labelW, 5), QStringLiteral("Drive Rating:"),
                    style(9, true)));
    add(r, titleBand, O::makeText(QStringLiteral("ModelNumber"), QRectF(labelW, 18, valueW, 5), QString(), style(9)));
    add(r, titleBand,
        O::makeText(QStringLiteral("FirmwareVersionLabel"), QRectF(0, 23.5, labelW, 5),
                    QStringLiteral("Firmware Version:"), style(9, true)));
    add(r, titleBand,
        O::makeText(QStringLiteral("SoftwareVersion"), QRectF(labelW, 23.5, valueW, 5), QString(), style(9)));

    add(r, titleBand,
        O::makeText(QStringLiteral("DRIVECOMPARELABEL"), QRectF(right, 12.5, 60, 5), QStringLiteral("Compare to:"),
                    style(9, true, Accent)));
    add(r, titleBand,
        O::makeText(QStringLiteral("ModelNumber2Label"), QRectF(right, 18, labelW, 5), QStringLiteral("Drive Rating:"),
                    style(9, true)));
    // Right-hand values take width - 100 - 34, for example 56 mm on 190 mm, so only they shrink or
    // grow with the paper.
    add(r, titleBand,
        O::makeText(QStringLiteral("ModelNumber2"), QRectF(right + labelW, 18, width - right - labelW, 5), QString(),
                    style(9)));
    add(r, titleBand,
        O::makeText(QStringLiteral("SoftwareVersion2Label"), QRectF(right, 23.5, labelW, 5),
                    QStringLiteral("Firmware Version:"), style(9, true)));
    add(r, titleBand,
        O::makeText(QStringLiteral("SoftwareVersion2"), QRectF(right + labelW, 23.5, width - right - labelW, 5),
                    QString(), style(9)));

    // A 0.2 mm rule, thinner than 1 mm, so like the title rule it is skipped outside rendered
    // pages.
    add(r, titleBand, O::makeBox(QString(), QRectF(0, 30, width, 0.2), Rule));
    add(r, titleBand,
        O::makeText(QStringLiteral("ProjectLabel"), QRectF(0, 32, labelW, 5), QStringLiteral("Project:"),
                    style(9, true)));
    add(r, titleBand,
        O::makeText(QStringLiteral("ProjectName"), QRectF(labelW, 32, width - labelW, 5), QString(), style(9)));
    add(r, titleBand,
        O::makeText(QStringLiteral("UserLabel"), QRectF(0, 37.5, labelW, 5), QStringLiteral("User:"), style(9, true)));
    add(r, titleBand,
        O::makeText(QStringLiteral("UserName"), QRectF(labelW, 37.5, width - labelW, 5), QString(), style(9)));
    ReportObject info =
        O::makeText(QStringLiteral("UserInfo"), QRectF(labelW, 43, width - labelW, 4.5), QString(), style(9));
    info.grows = true;
    add(r, titleBand, info);
    // UserInfo ends at 43 + 4.5 = 47.5 mm, which leaves 3.5 mm before the band ends at 51 mm.
    r.setBandHeight(titleBand, 51);

    // These widths (62 + 21 + 21 + 13 + 40 + 40 = 197) are weights. ReportFlow scales the visible
    // ones to the content width, so with all six visible the title column gets 190 × 62 / 197 ≈
    // 59.8 mm.
    r.addColumn(column(QStringLiteral("title"), QStringLiteral("Parameter"), 62, QStringLiteral("TitleLabel"),
                       QStringLiteral("TitleField")));
    // The "\n" splits the caption over two lines in the header band; the HTML writer turns it into
    // <br/>.
    r.addColumn(column(QStringLiteral("value"), QStringLiteral("Program \nSetting"), 21, QStringLiteral("ValueLabel"),
                       QStringLiteral("ValueField")));
    r.addColumn(column(QStringLiteral("value2"), QStringLiteral("Drive \nSetting"), 21, QStringLiteral("Value2Label"),
                       QStringLiteral("Value2Field")));
    r.addColumn(column(QStringLiteral("units"), QStringLiteral("Eng.\nUnits"), 13, QStringLiteral("UnitsLabel"),
                       QStringLiteral("UnitsField")));
    r.addColumn(column(QStringLiteral("info"), QStringLiteral("Program Setting\nInformation"), 40,
                       QStringLiteral("InfoLabel"), QStringLiteral("InfoField")));
    r.addColumn(column(QStringLiteral("info2"), QStringLiteral("Drive Setting\nInformation"), 40,
                       QStringLiteral("Info2Label"), QStringLiteral("Info2Field")));

    const auto footerBand = ReportBandKind::PageFooter;
    add(r, footerBand, O::makeBox(QString(), QRectF(0, 1.5, width, 0.3), Rule));
    add(r, footerBand,
        O::makeText(QStringLiteral("PrintFooter"), QRectF(0, 3, width * 0.4, 4.5), footerLine(),
                    style(7.5, false, Accent)));
    ReportTextStyle pageStyle = style(7.5);
    pageStyle.alignment = Qt::AlignRight | Qt::AlignTop;
    // When the report was put out, on every page.
    ReportTextStyle dateStyle = style(7.5);
    dateStyle.alignment = Qt::AlignHCenter | Qt::AlignTop;
    add(r, footerBand,
        O::makeText(QStringLiteral("PrintDate"), QRectF(width * 0.4, 3, width * 0.3, 4.5),
                    QStringLiteral("Printed ") + ReportModel::PrintDateToken, dateStyle));
    add(r, footerBand,
        O::makeText(QStringLiteral("PageNumber"), QRectF(width * 0.7, 3, width * 0.3, 4.5),
                    QStringLiteral("[Page#]/[TotalPages#]"), pageStyle));
    r.setBandHeight(footerBand, 8);

    // Runs last so that the title and the second-drive visibility are settled by the same code a
    // later kind switch uses.
    applyKind(r, ParameterReportKind::Program);
    return r;
}

// Program and Search share one title. The empty return is reached only for a value outside the
// four enumerators.
QString ParameterReportLayout::titleFor(ParameterReportKind kind)
{
    switch (kind) {
    case ParameterReportKind::Program:
    case ParameterReportKind::Search: return QStringLiteral("Parameter Settings (Program)");
    case ParameterReportKind::Differences: return QStringLiteral("Parameters Comparison");
    case ParameterReportKind::Modified: return QStringLiteral("Modified Parameters");
    }
    return {};
}

// Built once on first use. It lists the five title-band objects of the compared drive, then the
// caption and field objects of the value2 and info2 columns.
const QStringList &ParameterReportLayout::secondDriveObjects()
{
    static const QStringList names = {
        QStringLiteral("DRIVECOMPARELABEL"),
        QStringLiteral("ModelNumber2Label"),
        QStringLiteral("SoftwareVersion2Label"),
        QStringLiteral("ModelNumber2"),
        QStringLiteral("SoftwareVersion2"),
        QStringLiteral("Value2Field"),
        QStringLiteral("Value2Label"),
        QStringLiteral("Info2Field"),
        QStringLiteral("Info2Label"),
    };
    return names;
}

// Can be called again on an existing model to switch kinds. Only Differences shows the
// second-drive objects; Program, Search and Modified all hide them.
void ParameterReportLayout::applyKind(ReportModel &report, ParameterReportKind kind)
{
    const QString title = titleFor(kind);
    report.setText(QStringLiteral("ReportTitle"), title);
    report.setDocumentTitle(title);
    // Visibility is set by object name, so a name missing from secondDriveObjects keeps whatever
    // visibility it already had.
    const bool comparison = kind == ParameterReportKind::Differences;
    for (const QString &name : secondDriveObjects())
        report.setVisible(name, comparison);
}

// Sets only the title and value fields, so ReportFlow::groupSpan can stretch "*** GROUP ***" over
// the empty cells after it. With all six columns visible and the missing fields reading as empty,
// the title cell spans 1 and the value cell spans 5.
void ParameterReportLayout::addGroupHeader(ReportModel &report, const QString &pageName)
{
    report.addRow(ReportRowKind::GroupHeader,
                  {{QStringLiteral("title"), QStringLiteral("[ ") + pageName + QStringLiteral(" ]")},
                   {QStringLiteral("value"), QStringLiteral("*** GROUP ***")}});
}
