/*
 * Finds a PDF manual in an ordered list of folders and hands it to a replaceable opener, reporting
 * problems through the Ui. openManual runs three steps in order: the viewer check, the search and
 * the open. Each failure shows one message and returns false. The viewer check defaults to
 * systemHasPdfViewer.
 */
#include "app/manualopener.h"

#include "core/ui.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTimer>

const QString ManualOpener::NoViewer = QStringLiteral("This option requires a PDF viewer to be installed on your PC.");
const QString ManualOpener::NotFound = QStringLiteral("PDF File not found!");
const QString ManualOpener::OpenFailed = QStringLiteral("The PDF viewer could not be started. The manual is %1");

const std::array<ManualOpener::Manual, ManualOpener::ManualCount> &ManualOpener::manuals()
{
    // Built on first call and shared afterwards; its six entries fill ManualCount.
    static const std::array<Manual, ManualCount> list = {{
        {"Low HP Installation Manual (PDF)", "KD_Small_Install_EN.PDF"},
        {"Low HP Simplified Manual (PDF)", "KDSimpleMan_LowHP.PDF"},
        {"High HP Installation Manual (PDF)", "KD_Large_Install_EN.PDF"},
        {"High HP Simplified Manual (PDF)", "KDSimpleMan_LargeHp.PDF"},
        {"Programming Manual (PDF)", "KD_Programming_EN.PDF"},
        {"MODBUS Manual (PDF)", "KD_Modbus_EN.PDF"},
    }};
    return list;
}

ManualOpener::ManualOpener(Ui &ui, const QStringList &folders)
    : pdfViewerAvailable(&ManualOpener::systemHasPdfViewer), m_ui(ui), m_folders(folders)
{}

bool ManualOpener::systemHasPdfViewer()
{
#ifdef Q_OS_WIN
    // Any key under the .pdf class counts as a viewer; what the keys hold is not checked.
    const QSettings pdfClass(QStringLiteral("HKEY_CLASSES_ROOT\\.pdf"), QSettings::NativeFormat);
    return !pdfClass.allKeys().isEmpty();
#else
    // xdg-mime answers in a moment; the wait still lets the window repaint.
    QProcess query;
    // User input is excluded from this loop, so nothing can be clicked while the query runs.
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&query, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&query, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
    deadline.start(5000);
    // When the start fails at once, no further quit arrives, so the loop is skipped rather than
    // sitting until the 5000 ms deadline.
    if (query.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // A process still running here means the deadline fired: it is killed, reaped for up to a
    // second, and counted as no viewer.
    if (query.state() != QProcess::NotRunning) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    // A viewer counts only when xdg-mime exited normally with code 0 and printed something
    // non-blank.
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
#endif
}

QString ManualOpener::findManual(const QString &fileName) const
{
    for (const QString &folder : m_folders) {
        const QDir dir(folder);
        // Folders are tried in order and the first hit wins; the directory listing is read only
        // when the exact name misses.
        if (QFileInfo(dir.filePath(fileName)).isFile())
            return dir.filePath(fileName);
        // For example, asked for KD_Modbus_EN.PDF, a file kd_modbus_en.pdf matches here and its
        // on-disk spelling is returned.
        for (const QString &name : dir.entryList(QDir::Files))
            if (name.compare(fileName, Qt::CaseInsensitive) == 0)
                return dir.filePath(name);
    }
    return QString();
}

bool ManualOpener::openManual(const QString &fileName)
{
    // An empty pdfViewerAvailable also counts as no viewer, so clearing it blocks every manual.
    if (!pdfViewerAvailable || !pdfViewerAvailable()) {
        m_ui.ask(MessageId::NoPdfViewer, Ui::Information, NoViewer, Ui::Ok);
        return false;
    }
    const QString path = findManual(fileName);
    if (path.isEmpty()) {
        m_ui.ask(MessageId::PdfNotFound, Ui::Error, notFoundText(fileName), Ui::Ok);
        return false;
    }
    // An unset openUrl falls through to the same failure message as an opener that returns false.
    if (openUrl && openUrl(QUrl::fromLocalFile(path)))
        return true;
    m_ui.ask(MessageId::ManualOpenFailed, Ui::Warning, OpenFailed.arg(QDir::toNativeSeparators(path)), Ui::Ok);
    return false;
}

QString ManualOpener::notFoundText(const QString &fileName) const
{
    // The manuals' own folder is the last one searched; the program directory
    // comes first only so that a manual copied beside the program is found too.
    if (m_folders.isEmpty())
        return NotFound;
    // Folders are cleaned and shown with native separators, so the message names each path in its
    // shortest form.
    QStringList folders;
    for (const QString &folder : m_folders)
        folders << QDir::toNativeSeparators(QDir::cleanPath(folder));
    // The last folder is named as the manual's place; the full search list follows only when there
    // is more than one folder.
    QString text = NotFound + QStringLiteral("\r\rThe manual %1 belongs in the folder %2. Copy it there to open it "
                                             "from the Help menu.")
                                  .arg(fileName, folders.last());
    if (folders.size() > 1)
        text += QStringLiteral("\rLooked for in: %1.").arg(folders.join(QStringLiteral(", ")));
    return text;
}
