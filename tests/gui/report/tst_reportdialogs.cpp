// The preview, printing and the export save dialog of reports.

#include "../../report/reportfixture.h"

#include "gui/report/reportexportdialog.h"
#include "gui/report/reportpreviewdialog.h"
#include "gui/report/reportprinter.h"
#include "gui/widgets/windowplacement.h"
#include "report/reportexporter.h"
#include "report/reportrenderer.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs `act` on the file dialog once it is up, from inside its own event loop.
void whenFileDialogShows(const std::function<void(QFileDialog *)> &act)
{
    // The timer has no parent and deletes itself once the dialog has been handled. It polls every
    // 20 ms because the export call below blocks inside the file dialog's own event loop, and the
    // timer keeps firing from that nested loop.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // The active modal widget may still be null, may be some other widget, or may not be shown
        // yet, so the timer keeps polling until a visible file dialog turns up.
        if (!dialog || !dialog->isVisible())
            return;
        // Stopping before `act` runs keeps a later tick from acting on the same dialog twice.
        // `deleteLater` defers the deletion until control is back in the event loop, so the timer
        // is never freed while its own slot is still running.
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

} // namespace

// The test cases share one temporary folder and one report, both set up once in `initTestCase`.
// Files written by earlier cases stay in the folder, which is why `cancelledExportWritesNothing`
// compares a listing taken before with one taken after.
class TestReportDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void previewShowsEveryPage();
    void printerGetsEveryPage();
    void printerHonoursAPageRange();
    void exportDialogProposesTheFileName_data();
    void exportDialogProposesTheFileName();
    void exportDialogTakesTheFormatOfTheTypedExtension();
    void cancelledExportWritesNothing();

private:
    QTemporaryDir m_dir;
    ReportModel m_report;
};

void TestReportDialogs::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The report is built once and reused by every case. `previewShowsEveryPage` relies on it
    // spanning more than one page.
    m_report = ReportFixture::parameterReport(6, 20);
}

void TestReportDialogs::previewShowsEveryPage()
{
    ReportPreviewDialog preview(m_report);
    QCOMPARE(preview.dialog().objectName(), QStringLiteral("ReportPreview"));
    preview.dialog().show();
    auto *pages = preview.dialog().findChild<QPrintPreviewWidget *>();
    QVERIFY(pages);
    // The preview lays out its pages after being shown, so the count is retried until it matches
    // the renderer's own page count or the timeout runs out.
    QTRY_COMPARE(pages->pageCount(), ReportRenderer(m_report).pageCount());
    QVERIFY(pages->pageCount() > 1);
    // Never taller or wider than the screen, title bar and borders included.
    const QRect area = preview.dialog().screen()->availableGeometry();
    // `height()` and `width()` leave out the window decoration, so the frame margins are added
    // before comparing against the screen's available area.
    const QMargins frame = WindowPlacement::frameMargins(&preview.dialog());
    QVERIFY(preview.dialog().height() + frame.top() + frame.bottom() <= area.height());
    QVERIFY(preview.dialog().width() + frame.left() + frame.right() <= area.width());
    preview.dialog().close();
}

void TestReportDialogs::printerGetsEveryPage()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QPrinter printer(QPrinter::HighResolution);
    ReportPrinter::preparePrinter(printer, m_report);
    // Printing to PDF lets pdftotext read the printed text back page by page.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = m_dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(path);
    QVERIFY(ReportPrinter::paint(printer, m_report));
    QProcess p;
    p.start(pdftotext, {path, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(60000));
    // pdftotext ends each page with a form feed, so `SkipEmptyParts` drops the empty piece after
    // the last one. For example, "a\fb\f" splits into two pages.
    const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    const int count = ReportRenderer(m_report).pageCount();
    QCOMPARE(pages.size(), count);
    // The last page's footer must read N/N, for example "3/3" for a three-page report, which
    // proves the numbering runs to the end.
    QVERIFY(pages.last().contains(QStringLiteral("%1/%1").arg(count)));
}

void TestReportDialogs::printerHonoursAPageRange()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QPrinter printer(QPrinter::HighResolution);
    ReportPrinter::preparePrinter(printer, m_report);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = m_dir.filePath(QStringLiteral("range.pdf"));
    printer.setOutputFileName(path);
    // Only page 2 is requested, so the PDF must hold exactly one page, and its footer must read
    // "2/N" rather than "1/1".
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    QVERIFY(ReportPrinter::paint(printer, m_report));
    QProcess p;
    p.start(pdftotext, {path, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(60000));
    const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages.first().contains(QStringLiteral("2/%1").arg(ReportRenderer(m_report).pageCount())));
}

void TestReportDialogs::exportDialogProposesTheFileName_data()
{
    // Each row pairs a format with the name the save dialog must propose: the base name passed to
    // `exportReport` plus that format's extension. The row tags differ from the extensions, so the
    // "xls" row expects ".xlsx".
    QTest::addColumn<ReportFormat>("format");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("pdf") << ReportFormat::Pdf << "KD PROJECT Parameters.pdf";
    QTest::newRow("xls") << ReportFormat::Xlsx << "KD PROJECT Parameters.xlsx";
    QTest::newRow("rtf") << ReportFormat::Rtf << "KD PROJECT Parameters.rtf";
    QTest::newRow("htm") << ReportFormat::Html << "KD PROJECT Parameters.html";
    QTest::newRow("tiff") << ReportFormat::Tiff << "KD PROJECT Parameters.tiff";
}

void TestReportDialogs::exportDialogProposesTheFileName()
{
    QFETCH(ReportFormat, format);
    QFETCH(QString, proposed);
    QString seen;
    QString filter;
    const QString target = m_dir.filePath(proposed);
    // The lambda captures locals by reference. That works because it runs during `exportReport`,
    // which does not return until the dialog is closed.
    whenFileDialogShows([&](QFileDialog *dialog) {
        // The name field is read before `selectFile` replaces its text, so `seen` holds what the
        // dialog proposed.
        seen = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        filter = dialog->selectedNameFilter();
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        // The full path in the temporary folder makes the export write there, whatever folder the
        // dialog had opened.
        dialog->selectFile(target);
        static_cast<QDialog *>(dialog)->done(QDialog::Accepted); // skips the dialog's own checks of the typed name
    });
    const ReportExportResult result = ReportExportDialog::exportReport(
        m_report, format, QStringLiteral("KD PROJECT Parameters"), m_dir.path(), nullptr);
    QCOMPARE(seen, proposed);
    QCOMPARE(filter, reportFormatFilter(format));
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(!result.files.isEmpty());
    // An export may produce several files, and each one must have content.
    for (const QString &file : result.files)
        QVERIFY(QFileInfo(file).size() > 0);
}

void TestReportDialogs::exportDialogTakesTheFormatOfTheTypedExtension()
{
    // The typed extension decides over the chosen filter. (Typing into the
    // file dialog itself races with its file model, so the rule is driven here
    // the way the dialog applies it to the name it returns.)
    const QString target = m_dir.filePath(QStringLiteral("typed.rtf"));
    // `formatFor` picks the format from the name's extension and falls back to the second argument
    // only when the extension maps to no format. Here "typed.rtf" beats the Pdf filter.
    const ReportFormat format = ReportExportDialog::formatFor(target, ReportFormat::Pdf);
    QCOMPARE(format, ReportFormat::Rtf);
    const ReportExportResult result = ReportExporter(m_report).exportTo(format, target);
    QVERIFY2(result.ok, qPrintable(result.error));
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // An RTF document starts with "{\rtf1", which proves the file was really written as RTF and
    // not in the filter's format.
    QVERIFY(f.read(6) == "{\\rtf1");
    // Extensions are matched regardless of case, and "JPEG" counts as Jpeg. An unknown extension
    // such as ".txt" keeps the fallback.
    QCOMPARE(ReportExportDialog::formatFor(QStringLiteral("x.JPEG"), ReportFormat::Pdf), ReportFormat::Jpeg);
    QCOMPARE(ReportExportDialog::formatFor(QStringLiteral("x.txt"), ReportFormat::Html), ReportFormat::Html);
}

void TestReportDialogs::cancelledExportWritesNothing()
{
    // The folder already holds files from earlier cases, so the check is that the listing stays
    // unchanged, not that the folder is empty.
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
    whenFileDialogShows([](QFileDialog *dialog) { dialog->reject(); });
    const ReportExportResult result = ReportExportDialog::exportReport(
        m_report, ReportFormat::Xlsx, QStringLiteral("KD PROJECT Parameters"), m_dir.path(), nullptr);
    QVERIFY(!result.ok);
    // A cancel is reported as not ok with an empty error, which tells it apart from a failed
    // export.
    QVERIFY(result.error.isEmpty());
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
}

QTEST_MAIN(TestReportDialogs)
#include "tst_reportdialogs.moc"
