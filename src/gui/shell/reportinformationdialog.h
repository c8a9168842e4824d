#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Report Information": free text lines that the reports of the monitor panel
// and the trend recorder print. Created once and reused; the text stays for
// the whole run, and neither button reverts it.
class ReportInformationDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportInformationDialog(QWidget *parent = nullptr);

    // Shows the window modally with lines in the memo; on closing, by either
    // button or the frame, lines take the memo's lines.
    void execute(QStringList &lines);

    QLabel *infoLabel;
    QPlainTextEdit *userblock;
    QPushButton *acceptBtn;
    QPushButton *cancelBtn;
    QPushButton *closeBtn; // a viewing form's button, never shown
};
