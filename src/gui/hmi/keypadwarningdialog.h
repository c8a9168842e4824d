#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

// "Warning" (TWarning): shown before the keypad takes a drive online. The
// user accepts or goes back; "Hide dialog" stops the warning from showing
// again.
class KeypadWarningDialog : public QDialog {
    Q_OBJECT
public:
    static const QString Caption; // "Warning"
    static const QString Text;

    explicit KeypadWarningDialog(QWidget *parent = nullptr);

    // Modal; true when left with "&Accept".
    bool execute();
    bool hideDialog() const;
    void setHideDialog(bool hide);

private:
    QCheckBox *m_hide;
    QPushButton *m_accept;
    QPushButton *m_cancel;
};
