#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// "Scan Results": what the automatic identification found.
class ScanResultsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ScanResultsDialog(QWidget *parent = nullptr);
    void SetResults(const QString &software, const QString &model, bool hideDialog);
    bool HideDialog() const;
    QLineEdit *SoftwareField() const { return m_software; }
    QLineEdit *ModelField() const { return m_model; }
    QCheckBox *HideBox() const { return m_hide; }

private:
    QLineEdit *m_software;
    QLineEdit *m_model;
    QCheckBox *m_hide;
};
