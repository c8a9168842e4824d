#pragma once

#include "app/linebackup.h"

#include <QDialog>

class CommandSteps;
class QLabel;
class QPlainTextEdit;
class QTableWidget;
struct ProgramState;
class Ui;

// The result of a line backup, restore or comparison: one row per station
// (station, model, firmware, parameters, result) and, for the chosen
// station, its file and the parameters that differ.
class LineBackupWindow : public QDialog {
    Q_OBJECT
public:
    LineBackupWindow(LineBackup::Operation operation, const QString &dir, const QList<LineStationResult> &results,
                     const QString &summaryNote, QWidget *parent = nullptr);

    // The whole summary as text (what "Save as text..." writes).
    QString summary() const { return m_summary; }

    // The Drive menu's "Back up all drives", "Restore from backup" and
    // "Compare line to backup": asks for the folder (and the stations where
    // no network scan names them), runs the line through the program's Ui
    // and shows the result.
    static void run(LineBackup::Operation operation, ProgramState &state, Ui &ui, CommandSteps &steps, QWidget *parent);

private:
    void showStation(int row);
    void saveAsText();

    LineBackup::Operation m_operation;
    QList<LineStationResult> m_results;
    QString m_summary;
    QTableWidget *m_table = nullptr;
    QPlainTextEdit *m_details = nullptr;
    QLabel *m_totals = nullptr;
};
