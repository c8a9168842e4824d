#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class Ui;

// "Data Transfer": the progress of a parameter transfer and its "&Abort".
class TransferProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit TransferProgressDialog(Ui &ui, QWidget *parent = nullptr);

    void ShowTransfer(bool *abortFlag);
    void HideTransfer();
    void SetInfo(const QString &text);
    void SetStatusMinMax(int n);
    void SetBar(int position, const QString &valueText, const QString &nameText);

    QProgressBar *Bar() const { return m_bar; }
    QPushButton *AbortButton() const { return m_abort; }
    QLabel *InfoLabel() const { return m_info; }
    QLabel *NameLabel() const { return m_name; }
    QLineEdit *ValueField() const { return m_value; }

    void AbortBClick();
    // The window lost the focus to another window of the program.
    void FocusLost();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SetAbort();
    Ui &m_ui;
    bool *m_abortFlag = nullptr;
    int m_max = 0;
    bool m_asking = false;
    QLabel *m_info;
    QLabel *m_name;
    QLineEdit *m_value;
    QProgressBar *m_bar;
    QPushButton *m_abort;
};
