#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

// "Automatic Updates": the first-run choice between update notifications and
// manual checks. Created for one showing.
class AutomaticUpdatesDialog : public QDialog {
    Q_OBJECT
public:
    explicit AutomaticUpdatesDialog(QWidget *parent = nullptr);

    // Modal. "&Close" answers with the radio buttons; closing the window in
    // any other way answers no.
    bool execute();

    QRadioButton *yesRadio;
    QRadioButton *noRadio;
    QPushButton *closeBtn;

private:
    bool m_closedByButton = false;
};
