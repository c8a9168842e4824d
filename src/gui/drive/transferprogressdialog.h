#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TransferProgress;
class Ui;

// "Data Transfer": the progress of the program's parameter transfers and
// their "&Abort". It follows the progress's signals; the one who shows it
// calls showTransfer when a transfer starts.
class TransferProgressDialog : public QDialog {
    Q_OBJECT
public:
    TransferProgressDialog(TransferProgress &progress, Ui &ui, QWidget *parent = nullptr);

    void showTransfer();
    void hideTransfer();
    void setInfo(const QString &text);
    void setStatusMinMax(int n);
    void setBar(int position, const QString &valueText, const QString &nameText);

    void onAbortClicked();
    // The window lost the focus to another window of the program.
    void focusLost();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setAbort();
    TransferProgress &m_progress;
    Ui &m_ui;
    int m_max = 0;
    bool m_asking = false;
    QLabel *m_info;
    QLabel *m_name;
    QLineEdit *m_value;
    QProgressBar *m_bar;
    QPushButton *m_abort;
};
