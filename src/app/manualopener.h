#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <functional>

class Ui;

// The PDF manuals of the Help menu. They are not part of the program: the
// maker ships them beside it, and this class finds one and hands it to the
// user's PDF viewer.
class ManualOpener {
public:
    static const QString NoViewer;   // "This option requires a PDF viewer to be installed on your PC."
    static const QString NotFound;   // "PDF File not found!"
    static const QString OpenFailed; // %1 the manual that no viewer could open

    struct Manual {
        const char *caption;  // the Help menu item
        const char *fileName; // the file beside the program
    };
    static constexpr int ManualCount = 6;
    static const std::array<Manual, ManualCount> &manuals();

    // folders: where manuals are looked for, the program directory first.
    ManualOpener(Ui &ui, const QStringList &folders);

    // Whether the system has an application for PDF files; the system's own
    // answer unless replaced.
    std::function<bool()> pdfViewerAvailable;
    // Opens a file or page with the application the system associates with
    // it; unset, nothing can be opened.
    std::function<bool(const QUrl &)> openUrl;

    // The system's answer: on Linux the desktop's default application for
    // application/pdf (xdg-mime), on Windows a file class for ".PDF".
    static bool systemHasPdfViewer();

    void setFolders(const QStringList &folders) { m_folders = folders; }
    QStringList folders() const { return m_folders; }

    // The manual's path, or empty. Matches the name exactly first, then
    // without regard to letter case (manuals copied from other systems often
    // end in ".pdf").
    QString findManual(const QString &fileName) const;

    // Opens one manual, with the messages for a missing viewer or file.
    // True when the file was handed to the viewer.
    bool openManual(const QString &fileName);
    // "PDF File not found!", with the manual's name and the folder it belongs in.
    QString notFoundText(const QString &fileName) const;

private:
    Ui &m_ui;
    QStringList m_folders;
};
