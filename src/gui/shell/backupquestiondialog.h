#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Backup Parameters": offers a recovery backup of the drive's parameters.
class BackupQuestionDialog : public QDialog {
    Q_OBJECT
public:
    explicit BackupQuestionDialog(QWidget *parent = nullptr);

    // Modal; true when the user chose "&Yes".
    bool execute();

    QLabel *questionLabel;
    QLabel *infoLabel;
    QPushButton *yesBtn;
    QPushButton *noBtn;
};
