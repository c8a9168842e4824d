// The manuals of the Help menu: the PDF viewer test of the desktop, the file
// beside the program, and the messages when either is missing.

#include "app/manualopener.h"

#include "scriptedui.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Opens the file for writing, creating or emptying it, and writes the bytes. A failed open makes
// QVERIFY record the failure and return from this helper only, so the calling test goes on. The
// file is closed when f goes out of scope.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

// Each private slot is one test function. A slot ending in _data supplies the rows that the slot
// of the same name without the suffix runs once each.
class TestManualOpener : public QObject {
    Q_OBJECT
private slots:
    void manualsOfTheHelpMenu();
    void openManual_data();
    void openManual();
    void laterFolderIsSearched();
    void viewerThatDoesNotStartIsSaid();
    void desktopPdfViewer_data();
    void desktopPdfViewer();
};

// Pins both the count and the order of the Help menu manuals. Adding, removing or reordering an
// entry breaks this test, because captions and file names are compared index by index.
void TestManualOpener::manualsOfTheHelpMenu()
{
    // Each entry exposes caption and fileName. They are wrapped in QLatin1String so that they
    // compare against the expected QString values.
    const auto &m = ManualOpener::manuals();
    const QStringList captions = {
        QStringLiteral("Low HP Installation Manual (PDF)"),  QStringLiteral("Low HP Simplified Manual (PDF)"),
        QStringLiteral("High HP Installation Manual (PDF)"), QStringLiteral("High HP Simplified Manual (PDF)"),
        QStringLiteral("Programming Manual (PDF)"),          QStringLiteral("MODBUS Manual (PDF)")};
    const QStringList files = {QStringLiteral("KD_Small_Install_EN.PDF"), QStringLiteral("KDSimpleMan_LowHP.PDF"),
                               QStringLiteral("KD_Large_Install_EN.PDF"), QStringLiteral("KDSimpleMan_LargeHp.PDF"),
                               QStringLiteral("KD_Programming_EN.PDF"),   QStringLiteral("KD_Modbus_EN.PDF")};
    QCOMPARE(int(m.size()), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(QLatin1String(m[size_t(i)].caption), captions[i]);
        QCOMPARE(QLatin1String(m[size_t(i)].fileName), files[i]);
    }
}

// viewer is what the pdfViewerAvailable hook reports. present is the name written into the only
// search folder. message is the expected text. kind is the expected Ui message kind. opened is the
// expected return value of openManual.
void TestManualOpener::openManual_data()
{
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<QString>("present"); // the file name on disk, empty for none
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("opened");
    const QString noViewer = QStringLiteral("This option requires a PDF viewer to be installed on your PC.");
    // Viewer and exact file both present: no message is shown. A kind of 0 is never checked when
    // message is empty.
    QTest::newRow("opened") << true << "KD_Modbus_EN.PDF"
                            << "" << 0 << true;
    // A file with lower-case letters on disk is still found. The expected URL is built from
    // present, so the name on disk is what gets opened.
    QTest::newRow("small letters on disk") << true << "kd_modbus_en.pdf"
                                           << "" << 0 << true;
    // The folder is filled in by the test: the message names the manual and where it belongs.
    const QString notFound = QStringLiteral("PDF File not found!\r\rThe manual KD_Modbus_EN.PDF belongs in the "
                                            "folder %1. Copy it there to open it from the Help menu.");
    QTest::newRow("no file") << true << "" << notFound << int(Ui::Error) << false;
    // Another manual in the folder does not stand in for the one asked for.
    QTest::newRow("another manual only") << true << "KD_Programming_EN.PDF" << notFound << int(Ui::Error) << false;
    // Without a viewer the Information message appears even though the file exists. The next row,
    // with neither viewer nor file, gives the same message, so the viewer check is made before the
    // file lookup.
    QTest::newRow("no viewer") << false << "KD_Modbus_EN.PDF" << noViewer << int(Ui::Information) << false;
    QTest::newRow("no viewer, no file") << false << "" << noViewer << int(Ui::Information) << false;
}

void TestManualOpener::openManual()
{
    QFETCH(bool, viewer);
    QFETCH(QString, present);
    QFETCH(QString, message);
    QFETCH(int, kind);
    QFETCH(bool, opened);

    // The temporary folder is removed when the test ends. Its path is the only folder the opener
    // searches.
    QTemporaryDir program;
    if (!present.isEmpty())
        writeFile(program.filePath(present), "%PDF-1.4\n");
    ScriptedUi ui;
    ManualOpener manuals(ui, {program.path()});
    // Both hooks are replaced, so no real desktop query runs and nothing is launched. openUrl only
    // records each URL and reports success.
    manuals.pdfViewerAvailable = [viewer] { return viewer; };
    QList<QUrl> urls;
    manuals.openUrl = [&urls](const QUrl &url) {
        urls.append(url);
        return true;
    };

    QCOMPARE(manuals.openManual(QStringLiteral("KD_Modbus_EN.PDF")), opened);
    if (message.isEmpty()) {
        QVERIFY(ui.messages.isEmpty());
    } else {
        QCOMPARE(ui.messages.size(), 1);
        // For the not-found rows, %1 is filled with the folder path in native separators. On
        // Windows those are backslashes.
        QCOMPARE(ui.messages.first().text, message.contains(QLatin1String("%1"))
                                               ? message.arg(QDir::toNativeSeparators(program.path()))
                                               : message);
        QCOMPARE(int(ui.messages.first().kind), kind);
        // The message offers an OK button only, compared as the int value of Ui::Ok.
        QCOMPARE(ui.messages.first().buttons, int(Ui::Ok));
    }
    // A successful open passes exactly one URL: the local file URL of the file under its on-disk
    // name. Every other row passes none.
    QCOMPARE(urls, opened ? QList<QUrl>{QUrl::fromLocalFile(program.filePath(present))} : QList<QUrl>{});
}

void TestManualOpener::viewerThatDoesNotStartIsSaid()
{
    QTemporaryDir program, shared;
    writeFile(program.filePath(QStringLiteral("KD_Modbus_EN.PDF")), "%PDF-1.4\n");
    ScriptedUi ui;
    // Two folders are searched, the program folder first and the shared folder second. The manual
    // exists only in the first.
    ManualOpener manuals(ui, {program.path(), shared.path()});
    manuals.pdfViewerAvailable = [] { return true; };
    manuals.openUrl = [](const QUrl &) { return false; };
    QVERIFY(!manuals.openManual(QStringLiteral("KD_Modbus_EN.PDF")));
    QCOMPARE(ui.texts(), QStringList{QStringLiteral("The PDF viewer could not be started. The manual is ") +
                                     QDir::toNativeSeparators(program.filePath(QStringLiteral("KD_Modbus_EN.PDF")))});
    // The id identifies the message apart from its text. The notFoundText check that follows uses
    // two folders. The "belongs in" folder is the last one given (shared). The "Looked for in"
    // list follows the search order, program then shared. With the single folder of openManual,
    // that list is left out.
    QCOMPARE(ui.messages.first().id, MessageId::ManualOpenFailed);
    // A missing manual names the manuals' own folder, and every folder searched.
    QCOMPARE(manuals.notFoundText(QStringLiteral("KD_Large_Install_EN.PDF")),
             QStringLiteral("PDF File not found!\r\rThe manual KD_Large_Install_EN.PDF belongs in the folder %1. "
                            "Copy it there to open it from the Help menu.\rLooked for in: %2, %1.")
                 .arg(QDir::toNativeSeparators(shared.path()), QDir::toNativeSeparators(program.path())));
}

// findManual returns the full path in the first folder that holds the file. With the file only in
// shared, the shared path comes back. Once a copy is also written to program, the second call
// returns the program path, so each call looks at the disk again. No viewer hook is needed for
// this lookup.
void TestManualOpener::laterFolderIsSearched()
{
    QTemporaryDir program, shared;
    writeFile(shared.filePath(QStringLiteral("KDSimpleMan_LowHP.PDF")), "%PDF-1.4\n");
    ScriptedUi ui;
    ManualOpener manuals(ui, {program.path(), shared.path()});
    QCOMPARE(manuals.findManual(QStringLiteral("KDSimpleMan_LowHP.PDF")),
             shared.filePath(QStringLiteral("KDSimpleMan_LowHP.PDF")));
    // The program directory comes first.
    writeFile(program.filePath(QStringLiteral("KDSimpleMan_LowHP.PDF")), "%PDF-1.4\n");
    QCOMPARE(manuals.findManual(QStringLiteral("KDSimpleMan_LowHP.PDF")),
             program.filePath(QStringLiteral("KDSimpleMan_LowHP.PDF")));
}

// script is the body of a fake xdg-mime. Only output naming a desktop application counts as a
// viewer. Empty output, a non-zero exit, or no tool on PATH all give false.
void TestManualOpener::desktopPdfViewer_data()
{
    QTest::addColumn<QByteArray>("script"); // empty: no xdg-mime at all
    QTest::addColumn<bool>("viewer");
    QTest::newRow("default application") << QByteArray("echo org.gnome.Evince.desktop") << true;
    QTest::newRow("none") << QByteArray("echo") << false;
    QTest::newRow("query fails") << QByteArray("exit 4") << false;
    QTest::newRow("no xdg-mime") << QByteArray() << false;
}

void TestManualOpener::desktopPdfViewer()
{
#ifdef Q_OS_WIN
    QSKIP("the desktop's PDF association is a Linux matter");
#else
    QFETCH(QByteArray, script);
    QFETCH(bool, viewer);
    QTemporaryDir bin;
    // With an empty script no tool is created, so PATH holds only an empty folder.
    if (!script.isEmpty()) {
        const QString tool = bin.filePath(QStringLiteral("xdg-mime"));
        // The query the desktop answers: xdg-mime query default application/pdf.
        writeFile(tool, "#!/bin/sh\n[ \"$1 $2 $3\" = \"query default application/pdf\" ] || exit 9\n" + script + "\n");
        // The owner execute bit lets the system run the script through its shebang line.
        QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // PATH holds only the temporary folder, so a real xdg-mime cannot answer. PATH is restored
    // before QCOMPARE, because a failing compare returns at once and would leave it changed.
    qputenv("PATH", bin.path().toLocal8Bit());
    const bool found = ManualOpener::systemHasPdfViewer();
    qputenv("PATH", path);
    QCOMPARE(found, viewer);
#endif
}

// Runs the tests under a QCoreApplication with no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestManualOpener)
#include "tst_manualopener.moc"
