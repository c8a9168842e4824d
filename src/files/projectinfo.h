#pragma once

#include <QString>
#include <QStringList>

// The project information written into settings files and printed on reports.
struct ProjectInfo {
    static constexpr int MaxNameLength = 60;
    static constexpr int MaxLines = 20;
    static constexpr int MaxLineLength = 80;

    QString ProjectName; // at most 60 characters
    QString UserName;    // at most 60 characters
    QStringList Lines;   // at most 20 information lines of at most 80 characters

    void Clear();
    bool IsEmpty() const { return ProjectName.isEmpty() && UserName.isEmpty() && Lines.isEmpty(); }

    // Setters that keep the limits: names cut to 60 characters, the first 20
    // lines each cut to 80.
    void SetProjectName(const QString &name) { ProjectName = name.left(MaxNameLength); }
    void SetUserName(const QString &name) { UserName = name.left(MaxNameLength); }
    void SetLines(const QStringList &lines);
    // Memo text to lines: a final line break does not start another line.
    static QStringList LinesOfText(const QString &text);

    bool operator==(const ProjectInfo &other) const = default;
};
