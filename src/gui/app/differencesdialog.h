#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;

// The differences between the program's parameters and a drive's, read-only:
// one row per parameter with id, code, name, program value, drive value and unit.
class DifferencesDialog : public QDialog {
    Q_OBJECT
public:
    explicit DifferencesDialog(QWidget *parent = nullptr);

    void Fill(const QString &caption, const QList<QStringList> &rows);
    void Execute(const QString &caption, const QList<QStringList> &rows);

    QLabel *SummaryLabel;
    QTableWidget *Grid;
    QPushButton *CloseBtn;
};
