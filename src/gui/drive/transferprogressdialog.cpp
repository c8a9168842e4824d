/*
 * Shows a parameter transfer driven by TransferProgress signals. infoChanged sets the heading,
 * countChanged stores the maximum, barChanged sets the bar as a percentage along with the name and
 * value texts, and hidden hides the window. The Abort button, Escape and the frame's close all
 * call the progress's abort. Closing also beeps and reports the abort. When another program window
 * takes activation, and it is not a modal box, the user is asked whether to abort. m_asking keeps
 * that question from stacking.
 */
#include "gui/drive/transferprogressdialog.h"

#include "core/ui.h"
#include "drive/transferprogress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

TransferProgressDialog::TransferProgressDialog(TransferProgress &progress, Ui &ui, QWidget *parent)
    : QDialog(parent), m_progress(progress), m_ui(ui)
{
    setObjectName(QStringLiteral("TStatusWin"));
    setWindowTitle(QStringLiteral("Data Transfer"));
    auto *layout = new QVBoxLayout(this);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("infoLabel"));
    QFont f = m_info->font();
    f.setBold(true);
    m_info->setFont(f);
    layout->addWidget(m_info);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    layout->addWidget(m_bar);
    auto *row = new QHBoxLayout;
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("nameLabel"));
    m_name->setMinimumWidth(260);
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("valueField"));
    m_value->setReadOnly(true);
    m_value->setFocusPolicy(Qt::NoFocus);
    m_value->setMaximumWidth(130);
    row->addWidget(m_name, 1);
    row->addWidget(m_value);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_abort = new QPushButton(QStringLiteral("&Abort"), this);
    m_abort->setObjectName(QStringLiteral("abortButton"));
    buttons->addWidget(m_abort);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(m_abort, &QPushButton::clicked, this, &TransferProgressDialog::onAbortClicked);
    setMinimumWidth(440);
    // The progress object drives the window. Whoever owns it calls showTransfer, since nothing
    // here shows the window.
    connect(&progress, &TransferProgress::hidden, this, &TransferProgressDialog::hideTransfer);
    connect(&progress, &TransferProgress::infoChanged, this, &TransferProgressDialog::setInfo);
    connect(&progress, &TransferProgress::countChanged, this, &TransferProgressDialog::setStatusMinMax);
    connect(&progress, &TransferProgress::barChanged, this, &TransferProgressDialog::setBar);
}

void TransferProgressDialog::showTransfer()
{
    show();
    raise();
    activateWindow();
}

void TransferProgressDialog::hideTransfer()
{
    hide();
}

void TransferProgressDialog::setInfo(const QString &text)
{
    m_info->setText(text);
}

void TransferProgressDialog::setStatusMinMax(int n)
{
    m_max = n;
}

void TransferProgressDialog::setBar(int position, const QString &valueText, const QString &nameText)
{
    // Until countChanged gives a non-zero maximum, bar updates are dropped, which also avoids
    // dividing by zero.
    if (m_max == 0)
        return;
    // Percent of the maximum, rounded: position 37 of 150 gives 24.67, shown as 25. Position 1 of
    // 8 gives 12.5, rounded away from zero to 13.
    m_bar->setValue(int(std::lround(double(position) / m_max * 100.0)));
    m_name->setText(nameText);
    m_value->setText(valueText);
}

void TransferProgressDialog::setAbort()
{
    // Outside a transfer there is nothing to stop.
    m_progress.abort();
}

void TransferProgressDialog::onAbortClicked()
{
    setAbort();
}

void TransferProgressDialog::focusLost()
{
    // The question below takes the focus itself. m_asking stops that activation change from asking
    // again.
    if (m_asking || !isVisible())
        return;
    // The window comes back to the front first, so the question appears over the transfer.
    raise();
    activateWindow();
    m_asking = true;
    const Ui::Button answer = m_ui.ask(MessageId::AbortDataTransferQuestion, Ui::Confirmation,
                                       QStringLiteral("Abort Data Transfer?"), Ui::Yes | Ui::No);
    m_asking = false;
    // "No" leaves the transfer running and the window shown. "Yes" hides it without closeEvent, so
    // no "aborted" message follows.
    if (answer == Ui::Yes) {
        setAbort();
        hide();
    }
}

// Every close, whether from the frame, Escape or close(), aborts and informs. hide() does not pass
// through here.
void TransferProgressDialog::closeEvent(QCloseEvent *event)
{
    setAbort();
    m_ui.beep();
    m_ui.ask(MessageId::DataTransferAborted, Ui::Information, QStringLiteral("Data Transfer Aborted"), Ui::Ok);
    QDialog::closeEvent(event);
}

void TransferProgressDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window like its frame does.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own Escape handling would reject and hide without closeEvent. Routing it
        // through close() makes Escape abort too.
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TransferProgressDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Only the moment the visible window loses activation counts, and not while its own question
    // is open.
    if (event->type() != QEvent::ActivationChange || isActiveWindow() || !isVisible() || m_asking)
        return;
    // Decided once the new window is active: the link's "Error Detected" dialog
    // and other modal questions keep the focus; another program window does not.
    QTimer::singleShot(0, this, [this] {
        QWidget *active = QApplication::activeWindow();
        if (isVisible() && !isActiveWindow() && active && active != this && !QApplication::activeModalWidget())
            focusLost();
    });
}
