/*
 * Builds the drive selection window over a shared DriveSelection. The selection's state is what
 * the window shows. refresh copies the state's list positions and enable flags into the widgets,
 * and picks in the lists write their positions back into the state. The buttons call the
 * selection's scan, accept and cancel. The selection's changed callback also calls refresh, so
 * changes the selection makes on its own reach the window. m_handlers counts button handlers that
 * are running, so focus taken by their message boxes is not read as the user leaving the window.
 * Losing activation to any other program window cancels the selection.
 */
#include "gui/drive/driveselectiondialog.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Empty unless someone assigns it. It is read in the constructor, so it must be set before a
// dialog is built.
std::function<void(const QString &)> DriveSelectionDialog::helpOpener;

DriveSelectionDialog::DriveSelectionDialog(DriveSelection &selection, QWidget *parent)
    : QDialog(parent), m_sel(selection)
{
    setObjectName(QStringLiteral("TCTRLMETH"));
    setWindowTitle(QStringLiteral("Selection"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Drive Selection"), this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    heading->setFont(f);
    layout->addWidget(heading);

    auto *manual = new QGroupBox(QStringLiteral("Manual Selection (Online or Offline)"), this);
    auto *ml = new QVBoxLayout(manual);
    auto *hint =
        new QLabel(QStringLiteral("Select Model and Software version then press Accept to confirm selection."), manual);
    hint->setWordWrap(true);
    ml->addWidget(hint);
    ml->addWidget(new QLabel(QStringLiteral("Software Version"), manual));
    m_firmware = new QComboBox(manual);
    m_firmware->setObjectName(QStringLiteral("firmwareList"));
    // The lists come from the selection once, at construction. Later positions index into these
    // items.
    m_firmware->addItems(m_sel.firmwareNames());
    m_firmware->setMaxVisibleItems(m_sel.firmwareDropRows());
    ml->addWidget(m_firmware);
    ml->addWidget(new QLabel(QStringLiteral("Drive Model"), manual));
    m_model = new QComboBox(manual);
    m_model->setObjectName(QStringLiteral("modelList"));
    m_model->addItems(m_sel.modelNames());
    m_model->setMaxVisibleItems(m_sel.modelDropRows());
    m_model->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ml->addWidget(m_model);
    layout->addWidget(manual);

    auto *automatic = new QGroupBox(QStringLiteral("Automatic Selection (Online only)"), this);
    auto *al = new QHBoxLayout(automatic);
    auto *autoHint =
        new QLabel(QStringLiteral("Click on the Scan button and the software will determine the model of the "
                                  "drive currently connected to this computer. Press Accept to confirm."),
                   automatic);
    autoHint->setWordWrap(true);
    al->addWidget(autoHint, 1);
    m_scan = new QPushButton(QStringLiteral("&Scan"), automatic);
    m_scan->setObjectName(QStringLiteral("scanButton"));
    al->addWidget(m_scan, 0, Qt::AlignTop);
    layout->addWidget(automatic);

    auto *row = new QHBoxLayout;
    m_help = new QPushButton(QStringLiteral("&help"), this);
    m_help->setObjectName(QStringLiteral("helpButton"));
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_accept = new QPushButton(QStringLiteral("&Accept"), this);
    m_accept->setObjectName(QStringLiteral("acceptButton"));
    m_accept->setDefault(true);
    row->addWidget(m_help);
    row->addStretch();
    row->addWidget(m_cancel);
    row->addWidget(m_accept);
    layout->addLayout(row);
    // Checked only here: assigning helpOpener after construction leaves this dialog's help button
    // disabled.
    m_help->setEnabled(bool(helpOpener));

    connect(m_scan, &QPushButton::clicked, this, &DriveSelectionDialog::onScanClicked);
    connect(m_accept, &QPushButton::clicked, this, &DriveSelectionDialog::onAcceptClicked);
    connect(m_cancel, &QPushButton::clicked, this, &DriveSelectionDialog::onCancelClicked);
    connect(m_help, &QPushButton::clicked, this, [] {
        if (helpOpener)
            helpOpener(QStringLiteral("Selecting_drive_type"));
    });
    // A combo reports index -1 when it has no current item. The guard keeps -1 out of the state.
    connect(m_firmware, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            m_sel.state().firmwarePos = i;
    });
    connect(m_model, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            m_sel.state().modelPos = i;
    });
    setMinimumWidth(480);
    // From here on, every change the selection reports is copied into the widgets.
    m_sel.changed = [this] { refresh(); };
    // The selection is told the window is up before the first refresh reads its state.
    m_sel.show();
    refresh();
}

void DriveSelectionDialog::refresh()
{
    const DriveSelectionState &s = m_sel.state();
    // setCurrentIndex fires currentIndexChanged, which writes the same position back into the
    // state, so this round trip changes nothing.
    m_firmware->setCurrentIndex(s.firmwarePos);
    m_model->setCurrentIndex(s.modelPos);
    // The firmware list needs both flags. The model list and Scan follow scanEnabled alone.
    m_firmware->setEnabled(s.firmwareListEnabled && s.scanEnabled);
    m_model->setEnabled(s.scanEnabled);
    m_scan->setEnabled(s.scanEnabled);
    m_accept->setEnabled(s.acceptEnabled);
    m_cancel->setEnabled(s.cancelEnabled);
}

void DriveSelectionDialog::onScanClicked()
{
    // While scan runs, its own message boxes may take the focus. The counter keeps changeEvent
    // from cancelling because of them. The widgets are refreshed afterwards.
    ++m_handlers;
    m_sel.scan();
    --m_handlers;
    refresh();
}

void DriveSelectionDialog::onAcceptClicked()
{
    ++m_handlers;
    // The selection decides whether the window closes. When it returns false, for example after it
    // has shown a message, the dialog stays open.
    const bool close = m_sel.accept();
    --m_handlers;
    if (close)
        accept();
}

void DriveSelectionDialog::onCancelClicked()
{
    m_sel.cancel();
    // QDialog::reject is called directly because this class's reject calls back into
    // onCancelClicked, and calling it here would recurse.
    QDialog::reject();
}

// Escape and the window frame's close go through reject, so they cancel the selection like the
// Cancel button does.
void DriveSelectionDialog::reject()
{
    onCancelClicked();
}

void DriveSelectionDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Another window of the program took the focus (not one of our own
    // questions or the communication setup): the selection is cancelled.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && m_handlers == 0) {
        // Deferred to the next event-loop pass, so QApplication::activeWindow already names the
        // window that took the focus. All conditions are checked again then, because a handler or
        // modal box may have started in the meantime.
        QTimer::singleShot(0, this, [this] {
            QWidget *active = QApplication::activeWindow();
            if (isVisible() && !isActiveWindow() && m_handlers == 0 && active && active != this &&
                !QApplication::activeModalWidget())
                onCancelClicked();
        });
    }
}
