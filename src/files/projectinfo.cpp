#include "files/projectinfo.h"

void ProjectInfo::Clear()
{
    ProjectName.clear();
    UserName.clear();
    Lines.clear();
}

void ProjectInfo::SetLines(const QStringList &lines)
{
    Lines.clear();
    for (const QString &line : lines) {
        if (Lines.size() >= MaxLines)
            break;
        Lines.append(line.left(MaxLineLength));
    }
}

QStringList ProjectInfo::LinesOfText(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A memo's paragraph separator as well.
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
