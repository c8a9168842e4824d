#pragma once

#include <QDialog>

class QLineEdit;

// "Sample Rate": the custom rate, one out of n triggered cycles is written.
// Cancel restores the value the dialog was shown with.
class SampleRateDialog : public QDialog {
    Q_OBJECT
public:
    explicit SampleRateDialog(QWidget *parent = nullptr);

    quint16 value() const { return m_value; }
    // Shows the value (0 becomes 1) and remembers it for Cancel.
    void setValue(quint16 value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeText(bool leaving);
    void onCancelClicked();

    QLineEdit *m_edit;
    quint16 m_value = 10;
    quint16 m_remembered = 10;
};
