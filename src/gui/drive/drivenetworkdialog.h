/*
 * A dialog that also acts as a ScanObserver: the NetworkScan it holds by reference reports its
 * limit, the addresses it reaches, progress resets and its end through the observer overrides, and
 * the dialog shows these in its widgets.
 */
#pragma once

#include "drive/drivediscovery.h"

#include <QDialog>

class QLCDNumber;
class QLabel;
class QProgressBar;
class QPushButton;

// "Drive Network": runs one network scan, one second after it is shown.
class DriveNetworkDialog : public QDialog, public ScanObserver {
    Q_OBJECT
public:
    DriveNetworkDialog(NetworkScan &scan, QWidget *parent = nullptr);

    void scanLimit(int limit) override;
    void scanAddress(int address) override;
    void scanProgressReset() override;
    void scanClose() override;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Held by reference, so the scan passed in must outlive the dialog.
    NetworkScan &m_scan;
    QLCDNumber *m_address;
    QLabel *m_limit;
    QProgressBar *m_progress;
    QPushButton *m_cancel;
    bool m_started = false;
};
