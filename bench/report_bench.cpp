// Times the parameter report of all 294 built-in entries: building the report
// (rows and page layout), writing the PDF and writing the workbook. Prints
// the median of several runs of each; the target is under 300 ms apiece in a
// release build.

#include "params/builtintable.h"
#include "report/parameterreportlayout.h"
#include "report/reportexporter.h"
#include "report/reportrenderer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Picks the decimal places from an exact match on the scale. For example, 1000 gives 3 and 1 gives
// 0, and any other scale, such as 25, falls back to 2.
int decimalsFor(float scale)
{
    if (scale == 10000.0f)
        return 4;
    if (scale == 1000.0f)
        return 3;
    if (scale == 100.0f)
        return 2;
    if (scale == 10.0f)
        return 1;
    return scale == 1.0f ? 0 : 2;
}

// Only the first source whose key range holds the register is searched. An item matches when its
// first three characters parse to the code, so code 2 matches an item starting "002", and it is
// cut to 55 characters. If no item in that source matches, the result is empty and later sources
// are not tried.
QString optionText(const BuiltinParameterRow &p, int code)
{
    for (const BuiltinOptionSource &source : builtinOptionSources()) {
        for (const auto &[from, to] : source.keys) {
            if (p.Register < from || p.Register > to)
                continue;
            for (const QString &item : source.items) {
                if (item.left(3).toInt() == code)
                    return item.left(55);
            }
            return {};
        }
    }
    return {};
}

// The report as the overview fills it: a header row before each group, then one row per entry.
ReportModel buildReport()
{
    ReportModel r = ParameterReportLayout::create();
    ParameterReportLayout::applyKind(r, ParameterReportKind::Program);
    r.setText(QStringLiteral("ModelNumber"), QStringLiteral("400..480V (3PH) / 5.5 kW (7.5 HP)"));
    r.setText(QStringLiteral("SoftwareVersion"), QStringLiteral("Standard"));
    r.setText(QStringLiteral("ProjectName"), QStringLiteral("Benchmark project"));
    r.setText(QStringLiteral("UserName"), QStringLiteral("Bench"));
    r.setText(QStringLiteral("UserInfo"), QStringLiteral("All built-in parameters\nDefault values"));
    const QVector<BuiltinParameterRow> &rows = builtinParameterRows();
    // Reserves more than the entry count because group header rows are added as well.
    r.reserveRows(int(rows.size()) + 64);
    QString group;
    for (const BuiltinParameterRow &p : rows) {
        // The group is the first two characters of the page id. A header is added whenever this
        // changes from the previous entry, so a page that comes back after another one gets a
        // second header.
        const QString page = QString::fromLatin1(p.pageId).left(2);
        if (page != group) {
            ParameterReportLayout::addGroupHeader(r, pageTitle(page));
            group = page;
        }
        // Defaults given by formula are shown as 0.
        const double v = p.Default.isFormula() ? 0.0 : double(p.Default.factor);
        // Entries with edit type 1 are treated as lists: the value is rounded to an integer, units
        // show "-", and both info columns carry the matching option text.
        const bool list = p.editType == 1;
        const QString title =
            (QString::fromLatin1(p.code) + QLatin1Char(' ') + QString::fromLatin1(p.name)).leftJustified(45);
        // For example, a default of 50 with scale 10 becomes "50.0"; the text is cut to 10
        // characters.
        const QString value =
            list ? QString::number(qRound(v)) : QString::number(v, 'f', decimalsFor(p.scale)).left(10);
        r.addRow(ReportRowKind::Data,
                 {{QStringLiteral("title"), title},
                  {QStringLiteral("value"), value},
                  {QStringLiteral("value2"), value},
                  {QStringLiteral("units"), list ? QStringLiteral("-") : QString::fromLatin1(p.unit)},
                  {QStringLiteral("info"), list ? optionText(p, qRound(v)) : QString()},
                  {QStringLiteral("info2"), list ? optionText(p, qRound(v)) : QString()}});
    }
    return r;
}

// Sorts the timings and takes index size/2, so 7 runs give the 4th smallest, and an even count
// gives the upper of the two middle values. The code expects runs of at least 1, because at() on
// an empty list is out of range.
double medianMs(const std::function<void()> &work, int runs)
{
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms << t.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return ms.at(ms.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    // A GUI application needs a platform plugin. Offscreen lets the benchmark run with no display,
    // and a value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const int runs = 7;
    // Built once before timing so the report exists even before the timed rebuilds; each timed run
    // replaces it and takes the page count from a fresh renderer.
    ReportModel report = buildReport();
    int pages = 0;
    const double build = medianMs(
        [&] {
            report = buildReport();
            pages = ReportRenderer(report).pageCount();
        },
        runs);
    bool ok = true;
    const QString pdf = dir.filePath(QStringLiteral("KD PROJECT Parameters.pdf"));
    const QString xlsx = dir.filePath(QStringLiteral("KD PROJECT Parameters.xlsx"));
    // Each run is combined with && into ok, so a single failed export in any run leaves it false
    // and makes the exit code 1.
    const double pdfMs = medianMs([&] { ok = ReportExporter(report).exportTo(ReportFormat::Pdf, pdf).ok && ok; }, runs);
    const double xlsxMs =
        medianMs([&] { ok = ReportExporter(report).exportTo(ReportFormat::Xlsx, xlsx).ok && ok; }, runs);
    std::printf("parameter report: %d entries, %d rows, %d pages\n", int(builtinParameterRows().size()),
                report.rowCount(), pages);
    std::printf("build (rows and page layout): median %.1f ms over %d runs (target < 300 ms)\n", build, runs);
    std::printf("PDF export:                   median %.1f ms over %d runs (target < 300 ms)\n", pdfMs, runs);
    std::printf("XLSX export:                  median %.1f ms over %d runs (target < 300 ms)\n", xlsxMs, runs);
    if (!ok) {
        std::fprintf(stderr, "an export failed\n");
        return 1;
    }
    return 0;
}
