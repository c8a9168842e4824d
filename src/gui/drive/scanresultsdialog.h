/*
 * Declares the scan results dialog: the caller fills it with setResults, shows it, then reads back
 * the user's hide choice.
 */
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// "Scan Results": what the automatic identification found.
class ScanResultsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ScanResultsDialog(QWidget *parent = nullptr);
    void setResults(const QString &software, const QString &model, bool hideDialog);
    bool hideDialog() const;

private:
    QLineEdit *m_software;
    QLineEdit *m_model;
    QCheckBox *m_hide;
};
