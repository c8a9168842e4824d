/*
 * Opens a user-named file for reading only after it proves to be a regular file within a size
 * limit, and turns every refusal into a short reason. On Unix the name is checked with stat,
 * opened without blocking, checked again on the open descriptor, and only then handed to the
 * QFile. On other systems QFileInfo checks come before a plain open.
 */
#include "platform/userfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

QString FileReason::tooLarge(const QString &limit)
{
    return QStringLiteral("too large: ") + limit;
}

namespace {

QString sizeLimit(qint64 maxSize)
{
    return QStringLiteral("more than %1 bytes").arg(maxSize);
}

#ifdef Q_OS_UNIX
// ENOTDIR, a path component that is not a folder, is reported the same way as a missing file.
QString reasonOfErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return FileReason::Missing;
    case EACCES:
    case EPERM: return FileReason::NoPermission;
    case EISDIR: return FileReason::Directory;
    default: return qt_error_string(error);
    }
}

QString reasonOfMode(mode_t mode)
{
    return S_ISDIR(mode) ? FileReason::Directory : FileReason::NotRegular;
}
#endif

} // namespace

bool openUserFile(QFile &file, const QString &path, QString *reason, qint64 maxSize)
{
    QString why;
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    struct stat before {};
    if (path.isEmpty()) {
        why = FileReason::Missing;
    } else if (::stat(native.constData(), &before) != 0) {
        why = reasonOfErrno(errno);
    } else if (!S_ISREG(before.st_mode)) {
        // Known before anything opens it: a FIFO would block the open, a
        // device would wake up.
        why = reasonOfMode(before.st_mode);
    } else {
        // Without blocking, in case the name was changed into a FIFO since.
        const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        // fstat on the opened descriptor describes the very file that was opened, whatever the
        // name points to now.
        struct stat after {};
        if (fd < 0) {
            why = reasonOfErrno(errno);
        } else if (::fstat(fd, &after) != 0) {
            why = qt_error_string(errno);
        } else if (!S_ISREG(after.st_mode)) {
            why = reasonOfMode(after.st_mode);
        } else if (maxSize > 0 && after.st_size > maxSize) {
            // For example, maxSize 4096 and a 5000-byte file give "too large: more than 4096
            // bytes"; a maxSize of 0 or below means no limit.
            why = FileReason::tooLarge(sizeLimit(maxSize));
        } else {
            const int flags = ::fcntl(fd, F_GETFL);
            // Blocking is restored so later reads wait for data as they would on any plain file.
            if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
                why = qt_error_string(errno);
            } else {
                file.setFileName(path);
                // With AutoCloseHandle the QFile owns the descriptor and closes it; when this open
                // fails, the code below closes it instead.
                if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
                    return true;
                why = file.errorString();
            }
        }
        if (fd >= 0 && !file.isOpen())
            ::close(fd);
    }
#else
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        why = FileReason::Missing;
    } else if (info.isDir()) {
        why = FileReason::Directory;
    } else if (!info.isFile()) {
        why = FileReason::NotRegular;
    } else if (!info.isReadable()) {
        why = FileReason::NoPermission;
    } else if (maxSize > 0 && info.size() > maxSize) {
        why = FileReason::tooLarge(sizeLimit(maxSize));
    } else {
        file.setFileName(path);
        if (file.open(QIODevice::ReadOnly))
            return true;
        why = file.error() == QFileDevice::PermissionsError ? FileReason::NoPermission : file.errorString();
    }
#endif
    if (reason)
        *reason = why;
    return false;
}

QString fileErrorText(const QString &headline, const QString &path, const QString &reason)
{
    // A carriage return separates the headline from the rest. For example, headline "FILE ERROR!",
    // path "data/a.kd" and reason Missing give "FILE ERROR!\rdata/a.kd: missing" on Unix, with
    // backslashes on Windows.
    return headline + QLatin1Char('\r') + QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
}
