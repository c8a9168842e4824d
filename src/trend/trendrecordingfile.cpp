/*
 * Keeps the recording's playback file in the program's temporary folder and copies it out as a
 * trend file. begin writes the header, writeLine appends data lines through the TrendFileWriter,
 * and saveAs or saveTo copy the whole file to a ".KDO" name. Two flags are shared by all of them:
 * m_exists says the playback file is there, from this run or an earlier one, and m_unsaved says it
 * holds lines not yet copied out. begin clears m_unsaved, written or failed lines set it, and a
 * successful copy clears it again. Failures reach the user as message boxes, except in saveTo,
 * which reports through its error string.
 */
#include "trend/trendrecordingfile.h"

#include "core/ui.h"
#include "files/projectinfo.h"
#include "trend/trendkeys.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

namespace {

// The name with its extension, if any, replaced by ".KDO".
QString withTrendExtension(const QString &name, bool *differed)
{
    const QFileInfo info(name);
    const QString file = info.fileName();
    // Only the file name is searched, so a dot in a folder name is not taken for an extension.
    // Earlier dots stay in the base: "log.tar.gz" becomes "log.tar" plus the trend extension, with
    // differed set. "run" gains the extension with differed left false, and the comparison is
    // case-sensitive.
    const int dot = int(file.lastIndexOf(QLatin1Char('.')));
    const QString suffix = dot >= 0 ? file.mid(dot) : QString();
    *differed = !suffix.isEmpty() && suffix != TrendKeys::Extension;
    const QString base = dot >= 0 ? file.left(dot) : file;
    return info.dir().filePath(base + TrendKeys::Extension);
}

// Copies the playback file to `dest` as a whole: an interrupted copy leaves
// what was there before. The copy keeps the recording's date, which playback
// takes its day from.
bool copyWhole(const QString &source, const QString &dest, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    // QSaveFile writes beside the target and replaces it only on commit, so cancelWriting or a
    // failed commit leaves the old file untouched.
    QSaveFile out(dest);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    char buffer[4096];
    for (;;) {
        // read gives -1 on an error and 0 at the end of the file.
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            *error = in.errorString();
            out.cancelWriting();
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            *error = out.errorString();
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    // The date is set only after commit, because commit replaces the file. If the copy cannot be
    // reopened, the copy still counts as done, only without the recording's date.
    const QDateTime modified = QFileInfo(source).lastModified();
    QFile done(dest);
    if (done.open(QIODevice::ReadWrite))
        done.setFileTime(modified, QFileDevice::FileModificationTime);
    return true;
}

} // namespace

TrendRecordingFile::TrendRecordingFile(Ui &ui, ProjectInfo &project, const QString &tempFolder)
    : m_ui(ui), m_project(project), m_folder(tempFolder)
{
    // A playback file left by an earlier run counts as an unsaved recording.
    m_exists = !path().isEmpty() && QFileInfo::exists(path());
    m_unsaved = m_exists;
}

TrendRecordingFile::~TrendRecordingFile()
{
    // Unlike close(), this does not report a failure to close the file.
    m_writer.close();
}

QString TrendRecordingFile::path() const
{
    if (m_folder.isEmpty())
        return QString();
    return QDir(m_folder).filePath(TrendKeys::TempFileName);
}

bool TrendRecordingFile::begin(const TrendFileHeader &header)
{
    // An empty path, when there is no temporary folder, is treated like a failed header write. The
    // header carries today's date in the system's short format.
    const QString file = path();
    if (file.isEmpty() ||
        !m_writer.writeHeader(file, header, QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat))) {
        m_ui.ask(MessageId::TrendFileError, Ui::Warning, TrendText::FileError, Ui::Ok);
        return false;
    }
    m_exists = true;
    // A new header holds no samples, so from here on the flag speaks only of the new recording.
    m_unsaved = false;
    return true;
}

TrendFileWriter::LineResult TrendRecordingFile::writeLine(const TrendValues &values, const TrendFileScaling &scaling)
{
    // Live lines are stamped with the moment they are written.
    return writeLine(values, QTime::currentTime(), scaling);
}

TrendFileWriter::LineResult TrendRecordingFile::writeLine(const TrendValues &values, const QTime &time,
                                                          const TrendFileScaling &scaling)
{
    const TrendFileWriter::LineResult result = m_writer.writeLine(values, time, scaling);
    switch (result) {
    case TrendFileWriter::LineResult::Written: m_unsaved = true; break;
    // Full leaves the flag and the open writer as they are.
    case TrendFileWriter::LineResult::Full: break;
    case TrendFileWriter::LineResult::Error:
        m_unsaved = true; // what reached the file so far may still be saved
        m_writer.close();
        break;
    }
    return result;
}

void TrendRecordingFile::close()
{
    if (!m_writer.close())
        m_ui.ask(MessageId::TrendFileError, Ui::Warning, TrendText::FileError, Ui::Ok);
}

bool TrendRecordingFile::saveAs()
{
    // The proposal falls back from proposedName to the project's name, and then to the default
    // name.
    QString proposed = proposedName;
    if (proposed.isEmpty())
        proposed = m_project.projectName;
    if (proposed.isEmpty())
        proposed = TrendKeys::DefaultSaveName;
    const QString chosen = m_ui.saveFileName(TrendKeys::SaveTitle, TrendKeys::FileFilter, proposed);
    if (chosen.isEmpty())
        return false; // the recording stays unsaved: the next recording asks again
    bool differed = false;
    const QString name = withTrendExtension(chosen, &differed);
    // The warning is only informative: saving goes on under the corrected name, so "run.txt" is
    // saved as "run.KDO".
    if (differed)
        m_ui.ask(MessageId::TrendWrongExtension, Ui::Warning, TrendText::WrongExtension, Ui::Ok);
    // The question is asked about the corrected name. Answering No leaves the recording unsaved.
    if (QFileInfo::exists(name) &&
        m_ui.ask(MessageId::ReplaceFile, Ui::Warning, name + TrendText::AlreadyExists, Ui::Yes | Ui::No) != Ui::Yes)
        return false;
    QString error;
    // The detailed error from copyWhole is dropped, and the user sees only the general message.
    if (!copyWhole(path(), name, &error)) {
        m_ui.ask(MessageId::TrendSaveFailed, Ui::Warning, TrendText::SaveFailed, Ui::Ok);
        return false;
    }
    m_unsaved = false;
    return true;
}

bool TrendRecordingFile::saveTo(const QString &target, QString *error)
{
    // m_exists is never set when there is no temporary folder, so this check also covers an empty
    // path. No warning is given when the extension is changed.
    if (!m_exists) {
        *error = TrendText::NoRecordingToSave;
        return false;
    }
    bool differed = false;
    if (!copyWhole(path(), withTrendExtension(target, &differed), error))
        return false;
    m_unsaved = false;
    return true;
}
