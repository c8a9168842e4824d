#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

struct ProgramState;
class Ui;

// What happened at one station of a line backup, restore or comparison.
struct LineStationResult {
    int station = 0;
    QString fileName;   // the station's project file, without folder
    QString model;      // catalogue code of the drive or of its backup; empty when unknown
    QString firmware;   // firmware text; empty when unknown
    int parameters = 0; // read, written or compared
    int total = 0;      // of how many
    bool ok = false;
    QString result; // "backed up", "restored, read back equal", "3 differences", or why it failed
    // A comparison's differing parameters, tab-separated: id, code, name, backup value, drive value, unit.
    QStringList differences;
};

// A line of drives backed up into a folder, one project file per station,
// restored from it or compared with it. Each station goes through the
// program's own read-all, write-all (with its model and firmware checks) and
// compare; a station that fails is reported and the others go on. The
// program's parameter table holds the last station's values afterwards.
class LineBackup {
public:
    enum class Operation { Backup, Restore, Compare };

    static const QString SummaryFileName; // "backup summary.txt"
    static const QString RestoreQuestion; // asked once before a restore; %1 stations, %2 folder

    LineBackup(ProgramState &state, Ui &ui);

    // "Station 005 N4007P5.KDS".
    static QString fileNameFor(int station, quint32 kvaCode);
    // The station backups in a folder by station; empty with *error when there are none.
    static QMap<int, QString> backupsIn(const QString &dir, QString *error);
    // "1,2,5" or "1-4,7" into addresses 1..254; false with *error for bad text.
    static bool parseStations(const QString &text, QList<int> *stations, QString *error);

    // Reads every station into DIR and writes the summary file there.
    QList<LineStationResult> backup(const QList<int> &stations, const QString &dir);
    // Writes each backup of DIR to its station, stores it and reads it back.
    // With confirmed the line's one question was answered already (kdctl --yes,
    // or the window asked it); else it is asked first.
    QList<LineStationResult> restore(const QString &dir, bool confirmed);
    // Reads each station and lists where it differs from its backup.
    QList<LineStationResult> compare(const QString &dir);

    // Why the operation did not start at all (no backups, folder not writable); empty when
    // the user declined the restore's question.
    QString startError() const { return m_startError; }
    // Whether the summary file was written by the last backup, and where.
    QString summaryPath() const { return m_summaryPath; }
    bool summaryWritten() const { return m_summaryWritten; }
    QString summaryError() const { return m_summaryError; }

    // The summary as text: a heading, one line per station, the totals.
    static QString summaryText(Operation operation, const QString &dir, const QList<LineStationResult> &results,
                               const QDateTime &when);
    static bool allOk(const QList<LineStationResult> &results);

    // Told before each station starts (index from 0).
    std::function<void(int station, int index, int count)> stationStarted;

private:
    LineStationResult backupStation(int station, const QString &dir);
    LineStationResult restoreStation(int station, const QString &path);
    LineStationResult compareStation(int station, const QString &path);
    // Runs perStation on every backup of the folder in station order, telling stationStarted.
    QList<LineStationResult> eachBackup(const QMap<int, QString> &backups,
                                        LineStationResult (LineBackup::*perStation)(int, const QString &));
    bool loadBackup(int station, const QString &path, Ui &watch, const QString &notDone, LineStationResult *r);
    void useStation(int station);
    LineStationResult withLinkReason(LineStationResult r) const;
    void giveBackStation(int before);

    ProgramState &m_state;
    Ui &m_ui;
    QString m_startError;
    QString m_summaryPath;
    bool m_summaryWritten = false;
    QString m_summaryError;
};
