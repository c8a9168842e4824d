/*
 * Writes diagnostic lines to standard error. frame() prints a timestamped hex dump of one frame,
 * and only after setVerbose(true). note() prints a prefixed message whatever the flag, and both
 * flush at once.
 */
#include "simlog.h"

#include <QDateTime>
#include <cstdio>

namespace {
// Off until setVerbose is called, so frame() prints nothing by default.
bool gVerbose = false;
}

void SimLog::setVerbose(bool on)
{
    gVerbose = on;
}

bool SimLog::verbose()
{
    return gVerbose;
}

void SimLog::frame(const QString &link, const char *direction, const QByteArray &bytes, const QString &note)
{
    if (!gVerbose)
        return;
    // Layout: timestamp, link, direction, upper-case hex bytes separated by spaces, then any note
    // in parentheses.
    const QByteArray line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8() +
                            ' ' + link.toUtf8() + ' ' + direction + ' ' + bytes.toHex(' ').toUpper() +
                            (note.isEmpty() ? QByteArray() : QByteArray("  (") + note.toUtf8() + ')') + '\n';
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

void SimLog::note(const QString &text)
{
    std::fputs((QStringLiteral("kdsim: ") + text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}
