#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The notice window: a text and "&Close". Created once and reused.
class TShowMessageBB : public QDialog {
    Q_OBJECT
public:
    explicit TShowMessageBB(QWidget *parent = nullptr);

    // Shows the text modally.
    void Execute(const QString &text);

    QLabel *MessageLabel;
    QPushButton *CloseBtn;
};
