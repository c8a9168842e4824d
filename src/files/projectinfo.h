#pragma once

#include <QString>
#include <QStringList>

// The project information written into settings files and printed on reports.
struct ProjectInfo {
    static constexpr int MaxNameLength = 60;
    static constexpr int MaxLines = 20;
    static constexpr int MaxLineLength = 80;

    QString projectName; // at most 60 characters
    QString userName;    // at most 60 characters
    QStringList lines;   // at most 20 information lines of at most 80 characters

    void clear();
    bool isEmpty() const { return projectName.isEmpty() && userName.isEmpty() && lines.isEmpty(); }

    // Setters that keep the limits: names cut to 60 characters, the first 20
    // lines each cut to 80.
    void setProjectName(const QString &name) { projectName = name.left(MaxNameLength); }
    void setUserName(const QString &name) { userName = name.left(MaxNameLength); }
    void setLines(const QStringList &lines);
    // Memo text to lines: a final line break does not start another line.
    static QStringList linesOfText(const QString &text);

    bool operator==(const ProjectInfo &other) const = default;
};
