/*
 * Shows the progress of a network scan: the node address on an LCD, the maximum node in a label,
 * and a bar ranging from 0 to that maximum. The first showing starts the NetworkScan one second
 * later through run(this). The scan-prefixed methods update the display and close the window.
 * Cancel, Escape or closing the window all go through reject, which cancels the scan before the
 * dialog closes.
 */
#include "gui/drive/drivenetworkdialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLCDNumber>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

DriveNetworkDialog::DriveNetworkDialog(NetworkScan &scan, QWidget *parent) : QDialog(parent), m_scan(scan)
{
    setObjectName(QStringLiteral("TWinV2"));
    setWindowTitle(QStringLiteral("Drive Network"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    m_address = new QLCDNumber(3, this);
    m_address->setObjectName(QStringLiteral("addressDisplay"));
    m_address->setSegmentStyle(QLCDNumber::Filled);
    m_address->setMinimumSize(90, 36);
    m_limit = new QLabel(this);
    m_limit->setObjectName(QStringLiteral("limitLabel"));
    grid->addWidget(new QLabel(QStringLiteral("Node Address:"), this), 0, 0);
    grid->addWidget(m_address, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Maximum Node to Scan:"), this), 1, 0);
    grid->addWidget(m_limit, 1, 1);
    layout->addLayout(grid);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setRange(0, m_scan.limit());
    m_progress->setValue(0);
    layout->addWidget(m_progress);
    layout->addWidget(new QLabel(QStringLiteral("Scanning Network, Please wait..."), this));
    auto *row = new QHBoxLayout;
    row->addStretch();
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    row->addWidget(m_cancel);
    layout->addLayout(row);
    connect(m_cancel, &QPushButton::clicked, this, &DriveNetworkDialog::reject);
    scanLimit(m_scan.limit());
    setMinimumWidth(320);
}

void DriveNetworkDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_started makes a later re-show skip this, so the scan is started only once per window.
    if (m_started)
        return;
    m_started = true;
    // The one-second delay lets the window draw before the scan begins. Because the timer's
    // context is this window, the call is dropped if the window is destroyed first.
    QTimer::singleShot(1000, this, [this] { m_scan.run(this); });
}

void DriveNetworkDialog::scanLimit(int limit)
{
    // A new limit resets the address display to 0, but not the bar's value.
    m_address->display(0);
    m_limit->setText(QString::number(limit));
    m_progress->setRange(0, limit);
}

void DriveNetworkDialog::scanAddress(int address)
{
    m_address->display(address);
    // The bar's value is the address itself; for example, address 16 with a limit of 32 shows the
    // bar half full.
    m_progress->setValue(address);
}

void DriveNetworkDialog::scanProgressReset()
{
    m_progress->setValue(0);
}

void DriveNetworkDialog::scanClose()
{
    // Does nothing while the window is not visible, so a close before showing or after the window
    // has gone is ignored.
    if (isVisible())
        QDialog::accept();
}

void DriveNetworkDialog::reject()
{
    // The scan is told to stop before the dialog closes.
    m_scan.cancel();
    QDialog::reject();
}
