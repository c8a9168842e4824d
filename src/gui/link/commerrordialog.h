#pragma once

#include "core/ui.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The "Error Detected" dialog: a red "Communication Error" band, the failure text,
// and Retry, Abort and (for ignorable failures) Ignore.
class CommErrorDialog : public QDialog {
    Q_OBJECT
public:
    explicit CommErrorDialog(QWidget *parent = nullptr);

    // Shows the failure text (its line breaks kept) and enables Ignore only when
    // the failure may be ignored.
    void prepare(const QString &text, bool ignorable);
    // Retry, Abort or Ignore; NoButton when the window was closed by its frame.
    Ui::Button choice() const { return m_choice; }

    // Shows the dialog modally and returns the choice.
    static Ui::Button execute(QWidget *parent, const QString &text, bool ignorable);

    QLabel *headerBand;
    QLabel *errorText;
    QPushButton *retryBtn;
    QPushButton *abortBtn;
    QPushButton *ignoreBtn;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void choose(Ui::Button choice);

    Ui::Button m_choice = Ui::NoButton;
};
