#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The notice window: a text and "&Close". Created once and reused.
class NoticeDialog : public QDialog {
    Q_OBJECT
public:
    explicit NoticeDialog(QWidget *parent = nullptr);

    // Shows the text modally.
    void execute(const QString &text);

    QLabel *messageLabel;
    QPushButton *closeBtn;
};
