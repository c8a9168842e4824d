#pragma once

// Reading a file the user named: only a regular file is opened. A FIFO, a
// device or a directory is refused before anything opens it, so no reader
// ever waits on a pipe nobody writes to or wakes a serial line's modem lines.

#include <QString>

class QFile;

// Why a file could not be read, as the messages say it after the path.
namespace FileReason {
inline const QString Missing = QStringLiteral("missing");
inline const QString Directory = QStringLiteral("a directory");
inline const QString NotRegular = QStringLiteral("not a regular file");
inline const QString NoPermission = QStringLiteral("no permission");
// "too large: " + what the format allows, e.g. "more than 1048576 bytes".
QString tooLarge(const QString &limit);
} // namespace FileReason

// Opens path for reading into file (which must be closed) when it is a
// regular file and, with maxSize > 0, of at most maxSize bytes. False with
// the reason (one of FileReason, or the system's own) otherwise; nothing is
// left open then.
bool openUserFile(QFile &file, const QString &path, QString *reason, qint64 maxSize = 0);

// A file message: the program's headline ("FILE ERROR!"), then on a line of
// its own the path and the reason.
QString fileErrorText(const QString &headline, const QString &path, const QString &reason);
