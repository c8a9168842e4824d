#include "simlog.h"

#include <QDateTime>
#include <cstdio>

namespace {
bool g_verbose = false;
}

void SimLog::SetVerbose(bool on)
{
    g_verbose = on;
}

bool SimLog::Verbose()
{
    return g_verbose;
}

void SimLog::Frame(const QString &link, const char *direction, const QByteArray &bytes, const QString &note)
{
    if (!g_verbose)
        return;
    const QByteArray line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8()
        + ' ' + link.toUtf8() + ' ' + direction + ' ' + bytes.toHex(' ').toUpper()
        + (note.isEmpty() ? QByteArray() : QByteArray("  (") + note.toUtf8() + ')') + '\n';
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

void SimLog::Note(const QString &text)
{
    std::fputs((QStringLiteral("kdsim: ") + text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}
