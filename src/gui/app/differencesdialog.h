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

    void fill(const QString &caption, const QList<QStringList> &rows);
    void execute(const QString &caption, const QList<QStringList> &rows);

    QLabel *summaryLabel;
    QTableWidget *grid;
    QPushButton *closeBtn;
};
