#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct ProjectInfo;

// "Project Information": the project name, the user name and the information
// lines that settings files carry and reports print. Opened for editing
// (accept and cancel) or, after a load, for viewing (close only).
class ProjectInformationDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProjectInformationDialog(QWidget *parent = nullptr);

    // Copies info into the controls and shows the window modally; on accept the
    // controls are copied back into info. True when the user accepted.
    bool Execute(ProjectInfo &info, bool viewOnly);

    // Opening: the controls take the project information; viewOnly shows the
    // close button instead of accept and cancel, and locks the fields.
    void LoadFrom(const ProjectInfo &info, bool viewOnly);
    // Accepting: the first 20 memo lines, each cut to 80 characters; names cut to 60.
    void StoreTo(ProjectInfo &info) const;

    // Whether the last opening ended with the accept button.
    bool UserAccepted() const { return m_accepted; }

    QLineEdit *ProjectName;
    QLineEdit *username;
    QPlainTextEdit *Memo;
    QPushButton *AcceptB;
    QPushButton *CancelB;
    QPushButton *CloseB;

private:
    void AcceptBClick();
    void CancelBClick();
    bool m_accepted = false;
};
