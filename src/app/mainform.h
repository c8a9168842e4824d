#pragma once

#include <QMainWindow>

struct ProgramState;
class QLabel;

// The main window of the program.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(ProgramState &state, QWidget *parent = nullptr);

    // Refresh the status panels from the program-wide state.
    void UpdateStatusPanels();

private:
    ProgramState &m_state;
    QLabel *m_modelPanel;
    QLabel *m_firmwarePanel;
    QLabel *m_modePanel;
};
