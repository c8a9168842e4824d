/*
 * Holds a project's names and information lines and splits memo text into lines.
 */
#include "files/projectinfo.h"

void ProjectInfo::clear()
{
    projectName.clear();
    userName.clear();
    lines.clear();
}

void ProjectInfo::setLines(const QStringList &newLines)
{
    lines.clear();
    for (const QString &line : newLines) {
        if (lines.size() >= MaxLines)
            break;
        lines.append(line.left(MaxLineLength));
    }
}

QStringList ProjectInfo::linesOfText(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A memo's paragraph separator as well.
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // "a\r\nb\n" becomes "a\nb\n", which splits into ["a", "b", ""], and the empty last entry is
    // then dropped.
    QStringList lines = t.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
