#pragma once

#include "monitor/signalscaling.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

// The signal scaling window: the fixed maximum of one channel of the monitor
// panel or of the trend recorder, and whether it is used. The caller names
// the user and the channel; "&Accept" stores through SignalScaling.
class SignalScalingDialog : public QDialog {
    Q_OBJECT
public:
    SignalScalingDialog(SignalScaling &scaling, SignalScaling::User user, int channel, QWidget *parent = nullptr);

    QLineEdit *maximumField() const { return m_field; }
    QCheckBox *activateBox() const { return m_box; }

    // Runs the window modally; true when accepted.
    static bool edit(SignalScaling &scaling, SignalScaling::User user, int channel, QWidget *parent);

    void accept() override;

private:
    void normalise();

    SignalScaling &m_scaling;
    SignalScaling::User m_user;
    int m_channel;
    QLineEdit *m_field = nullptr;
    QCheckBox *m_box = nullptr;
};
