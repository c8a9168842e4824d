/*
 * Finds or creates a private per-user folder and keeps one small file per running virtual drive in
 * it, named after that process's id. announceVirtualDrive() writes this process's file through a
 * temporary file and a rename, and withdrawVirtualDrive() removes it. announcedVirtualDrives()
 * reads every file back and deletes those whose process has gone. Each call resolves and checks
 * the folder again through privateRuntimeFolder().
 */
#include "platform/runtimefolder.h"

#include "platform/userfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {

QString announcementName(qint64 pid)
{
    // For process id 4242 this gives "kdsim-4242.port", the pattern that announcedVirtualDrives()
    // parses back.
    return QStringLiteral("kdsim-%1.port").arg(pid);
}

#ifdef Q_OS_UNIX
// Creates the folder when missing and accepts it only when it is a real
// directory owned by us that nobody else may enter.
bool ensurePrivateFolder(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    // An existing folder is not an error here; the checks below decide whether it is accepted.
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    // lstat rather than stat, so a symbolic link at the path is seen as a link and refused instead
    // of being followed.
    if (::lstat(p.constData(), &st) != 0)
        return false;
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode))
        return false;
    if (st.st_uid != ::getuid())
        return false;
    return (st.st_mode & 077) == 0;
}

bool processAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    // Signal 0 sends nothing and only tests for the process; EPERM means the process exists under
    // another user, so it still counts as alive.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}
#else
bool EnsurePrivateFolder(const QString &path)
{
    return QDir().mkpath(path);
}

bool ProcessAlive(qint64 pid)
{
    return pid > 0; // no cheap liveness test here; a stale file only costs a dead entry
}
#endif

} // namespace

QString privateRuntimeFolder()
{
    QString folder = qEnvironmentVariable("KD_RUNTIME_DIR");
    if (folder.isEmpty()) {
        const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!xdg.isEmpty() && QFileInfo(xdg).isDir() && QFileInfo(xdg).isWritable())
            folder = xdg + QStringLiteral("/kdorvex");
    }
    if (folder.isEmpty()) {
#ifdef Q_OS_UNIX
        folder = QDir::tempPath() + QStringLiteral("/kdorvex-") + QString::number(::getuid());
#else
        folder = QDir::tempPath() + QStringLiteral("/kdorvex");
#endif
    }
    // cleanPath removes doubled or trailing slashes, so one folder gives one string.
    folder = QDir::cleanPath(folder);
    return ensurePrivateFolder(folder) ? folder : QString();
}

bool announceVirtualDrive(const QString &device, const QString &description)
{
    const QString folder = privateRuntimeFolder();
    if (folder.isEmpty())
        return false;
    const qint64 pid = QCoreApplication::applicationPid();
    const QString target = folder + QLatin1Char('/') + announcementName(pid);
    const QString temp = target + QStringLiteral(".tmp");
    const QByteArray text = device.toUtf8() + '\n' + description.toUtf8() + '\n';
#ifdef Q_OS_UNIX
    const QByteArray t = QFile::encodeName(temp);
    ::unlink(t.constData());
    const int fd = ::open(t.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    // write() may write fewer bytes than asked. The loop carries on from where it stopped and
    // retries after a signal; on an error or a zero-length write it gives up and removes the
    // partial file.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, static_cast<size_t>(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(t.constData());
            return false;
        }
        done += n;
    }
    // The file appears under its final name only after it was written and closed without error, so
    // a reader never sees half an announcement.
    if (::close(fd) != 0 || ::rename(t.constData(), QFile::encodeName(target).constData()) != 0) {
        ::unlink(t.constData());
        return false;
    }
    return true;
#else
    QFile::remove(temp);
    QFile f(temp);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
        f.remove();
        return false;
    }
    f.close();
    QFile::remove(target);
    return QFile::rename(temp, target);
#endif
}

void withdrawVirtualDrive()
{
    const QString folder = privateRuntimeFolder();
    if (!folder.isEmpty())
        QFile::remove(folder + QLatin1Char('/') + announcementName(QCoreApplication::applicationPid()));
}

QList<VirtualDriveAnnouncement> announcedVirtualDrives()
{
    QList<VirtualDriveAnnouncement> found;
    const QString folder = privateRuntimeFolder();
    if (folder.isEmpty())
        return found;
    static const QRegularExpression name(QStringLiteral("^kdsim-(\\d+)\\.port$"));
    QDir dir(folder);
    // The glob also matches names such as "kdsim-x.port"; the expression below keeps only those
    // with a numeric id.
    const QStringList files = dir.entryList({QStringLiteral("kdsim-*.port")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QRegularExpressionMatch m = name.match(file);
        if (!m.hasMatch())
            continue;
        const qint64 pid = m.captured(1).toLongLong();
        if (!processAlive(pid)) {
            dir.remove(file);
            continue;
        }
        // An announcement is two short lines.
        QFile f;
        // A file over 4096 bytes, or one that is not a regular file, is skipped and no reason is
        // kept.
        if (!openUserFile(f, dir.filePath(file), nullptr, 4096))
            continue;
        const QList<QByteArray> lines = f.readAll().split('\n');
        if (lines.isEmpty() || lines.first().trimmed().isEmpty())
            continue;
        VirtualDriveAnnouncement a;
        // value() gives an empty line when the description is missing, so a one-line file still
        // yields an entry.
        a.device = QString::fromUtf8(lines.value(0)).trimmed();
        a.description = QString::fromUtf8(lines.value(1)).trimmed();
        a.pid = pid;
        found.append(a);
    }
    return found;
}
