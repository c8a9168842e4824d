#pragma once

#include <QDialog>

class QLabel;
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
    bool execute(ProjectInfo &info, bool viewOnly);

    // Opening: the controls take the project information; viewOnly shows the
    // close button instead of accept and cancel, and locks the fields.
    void loadFrom(const ProjectInfo &info, bool viewOnly);
    // Accepting: the first 20 memo lines, each cut to 80 characters; names cut to 60.
    void storeTo(ProjectInfo &info) const;

    // Whether the last opening ended with the accept button.
    bool userAccepted() const { return m_accepted; }

    QLineEdit *projectName;
    QLineEdit *username;
    QPlainTextEdit *memo;
    QPushButton *acceptB;
    QPushButton *cancelB;
    QPushButton *closeB;
    // Says which typed or pasted characters were left out.
    QLabel *noteLabel;

private:
    // A project file is Latin-1: characters beyond it are left out as they
    // are typed or pasted, and the note says which.
    void keepLatin1(QLineEdit *edit);
    void keepLatin1InMemo(int position, int added);
    void noteLeftOut(const QString &characters);
    void onAcceptClicked();
    void onCancelClicked();
    bool m_accepted = false;
    QString m_leftOut;
};
