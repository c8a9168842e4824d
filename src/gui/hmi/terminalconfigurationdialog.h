#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Configuration" (TDlg1): a terminal's name, kind and assignment, with
// "Modify Setting" to edit the assignment parameter.
class TerminalConfigurationDialog : public QDialog {
    Q_OBJECT
public:
    explicit TerminalConfigurationDialog(QWidget *parent = nullptr);
    static constexpr int TextWidth = 420; // the texts' lines wrap at this width

    // The three lines; "Modify Setting" shows only when modifiable.
    void setTexts(const QString &terminal, const QString &description, const QString &programmedFor, bool modifiable);
    // Shown modally; true when "Modify Setting" closed it.
    bool execute();
    bool modifyRequested() const { return m_modify; }

private:
    QLabel *m_terminal, *m_description, *m_programmedFor;
    QPushButton *m_modifyButton, *m_closeButton;
    bool m_modify = false;
};
