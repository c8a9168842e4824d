/*
 * Builds the modal drive diagnostics dialog as a view over a DiagnosticsController that it owns.
 * The view has a top bar with the node list and command buttons, four tabs (status lamps and
 * signals, I/O, fault log and counters, export and mail), a panel shown while a close waits, and a
 * status bar. The controller's refreshed, stateChanged and nodeListChanged signals drive the
 * matching refresh methods, and a 500 ms timer re-reads only the status bar texts. Every close
 * goes through reject, which asks the controller; when the controller must wait, closeReady later
 * ends the window through closeNow. Status reports are built on demand by report() and handed to
 * ReportActions for preview, print, export and mail.
 */
#include "gui/hmi/diagnosticswindow.h"

#include "core/ui.h"
#include "files/projectinfo.h"
#include "gui/report/reportactions.h"
#include "gui/widgets/led.h"
#include "hmi/diagnosticsfaults.h"
#include "hmi/diagnosticstexts.h"
#include "hmi/keypadcontroller.h"
#include "hmi/statusreport.h"
#include "platform/runtimefolder.h"
#include "report/reportmailer.h"
#include "report/reportmodel.h"
#include "report/statusreportlayout.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using V = DiagnosticsValues;
using L = DiagnosticsValues::Lamp;
using S = DiagnosticsValues::Signal;

// Lamp colours: green is the default on-colour, red marks the fault lamp, and amber marks the
// warning lamps (see lampColour).
const QColor Green(0x00, 0xc0, 0x30);
const QColor Red(0xe0, 0x20, 0x20);
const QColor Amber(0xf0, 0xa0, 0x00);

// A sunken, right-aligned monospace readout for numbers. Its width is held between 70 and 140 px
// so that the value columns line up across groups.
QLabel *valueLabel(QWidget *parent, const QString &name, const QString &text = QString())
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(70);
    l->setMaximumWidth(140);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("background: #10202a; color: #7cf08c; font-family: monospace; "
                                    "font-weight: bold; padding: 1px 6px;"));
    return l;
}

// A sunken text field for fault texts. The user can select its text with the mouse to copy it.
QLabel *textLabel(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumWidth(260);
    return l;
}

Led *makeLamp(QWidget *parent, const QString &text, const QColor &colour, const QString &name)
{
    auto *led = new Led(text, colour, parent);
    led->setObjectName(name);
    return led;
}

// Gives each status lamp its on-colour. Fault is red; AlarmPresent, ThermalOverload and
// CurrentTorqueLimit are amber; every other lamp is green.
QColor lampColour(L lamp)
{
    switch (lamp) {
    case L::Fault: return Red;
    case L::AlarmPresent:
    case L::ThermalOverload:
    case L::CurrentTorqueLimit: return Amber;
    default: return Green;
    }
}

} // namespace

DiagnosticsWindow::DiagnosticsWindow(const DiagnosticsContext &context, bool openedOffline, const ProjectInfo &project,
                                     QWidget *parent)
    : QDialog(parent), m_controller(context, openedOffline), m_project(project)
{
    setObjectName(QStringLiteral("TStatFault"));
    setWindowTitle(DiagnosticsText::WindowTitle);
    setModal(true);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 0, 6, 0);
    // Must come after the root layout is created, because buildMenus installs the menu bar through
    // layout(), which is null until a layout is set.
    buildMenus();

    // The top bar: node list and buttons.
    auto *bar = new QHBoxLayout;
    bar->setSpacing(6);
    bar->addWidget(new QLabel(QStringLiteral("Network:"), this));
    m_nodeBox = new QComboBox(this);
    m_nodeBox->setObjectName(QStringLiteral("nodeBox"));
    m_nodeBox->setMinimumContentsLength(10);
    // activated fires only on a user choice, so refilling the box never reselects a node in the
    // controller.
    connect(m_nodeBox, &QComboBox::activated, this, [this](int index) { m_controller.selectNode(index); });
    bar->addWidget(m_nodeBox);
    bar->addSpacing(12);
    // Shared builder for the top-bar buttons. It returns the button, so only the buttons whose
    // enabled state changes later are kept in members.
    auto button = [this, bar](const QString &text, QStyle::StandardPixmap icon, const QString &hint,
                              const QString &name, auto slot) {
        auto *b = new QPushButton(text, this);
        // SP_CustomBase serves here as "no icon"; the Help, Preview and Print buttons pass it.
        if (icon != QStyle::SP_CustomBase)
            b->setIcon(style()->standardIcon(icon));
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    m_start = button(QStringLiteral("Start"), QStyle::SP_MediaPlay, QStringLiteral("Start"),
                     QStringLiteral("startButton"), [this] { startCommand(); });
    m_stop = button(QStringLiteral("Stop"), QStyle::SP_MediaStop, QStringLiteral("Stop"), QStringLiteral("stopButton"),
                    [this] { stopCommand(); });
    m_demo = button(QStringLiteral("Demo On/Off"), QStyle::SP_MediaSeekForward, QStringLiteral("Run Demo Mode"),
                    QStringLiteral("demoButton"), [this] { demoCommand(); });
    bar->addStretch(1);
    button(QStringLiteral("Help"), QStyle::SP_CustomBase, QStringLiteral("Get Help!"), QStringLiteral("helpButton"),
           [this] {
               if (help)
                   help(DiagnosticsText::HelpTopic);
           });
    button(QStringLiteral("Preview"), QStyle::SP_CustomBase, QStringLiteral("Status Report Preview"),
           QStringLiteral("previewButton"), [this] { previewCommand(); });
    button(QStringLiteral("Print"), QStyle::SP_CustomBase, QStringLiteral("Print Report"),
           QStringLiteral("printButton"), [this] { printCommand(); });
    // Goes through close(), so closeEvent and reject run the controller's close check instead of
    // hiding the dialog directly.
    button(QStringLiteral("Close"), QStyle::SP_DialogCloseButton, QStringLiteral("Close Status Panel"),
           QStringLiteral("closeButton"), [this] { close(); });
    root->addLayout(bar);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pages"));
    m_tabs->addTab(buildStatusPage(), QStringLiteral("Status"));
    m_tabs->addTab(buildIoPage(), QStringLiteral("I/O Status"));
    m_tabs->addTab(buildFaultPage(), QStringLiteral("Alarm / Fault"));
    m_tabs->addTab(buildExportPage(), QStringLiteral("Export / E-Mail"));
    root->addWidget(m_tabs, 1);

    // Closing with the drive under PC control: the keypad stops it and gives
    // control back; the window says what it waits for meanwhile.
    m_waitPanel = new QWidget(this);
    m_waitPanel->setObjectName(QStringLiteral("releaseWaitPanel"));
    auto *wait = new QHBoxLayout(m_waitPanel);
    wait->setContentsMargins(4, 4, 4, 4);
    auto *waitText = new QLabel(KeypadController::WaitingForStop, m_waitPanel);
    waitText->setObjectName(QStringLiteral("releaseWaitLabel"));
    waitText->setStyleSheet(QStringLiteral("font-weight: bold; color: #8a5a00;"));
    auto *busy = new QProgressBar(m_waitPanel);
    busy->setRange(0, 0); // busy: the time a ramp takes is the drive's
    busy->setTextVisible(false);
    busy->setMaximumHeight(14);
    wait->addWidget(waitText);
    wait->addWidget(busy, 1);
    wait->addWidget(new QLabel(QStringLiteral("then PC control is given back and the window closes."), m_waitPanel));
    // Hidden until refreshState finds the controller waiting for the drive to be released.
    m_waitPanel->setVisible(false);
    root->addWidget(m_waitPanel);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    m_linkPanel = new QLabel(this);
    m_linkPanel->setObjectName(QStringLiteral("linkStatePanel"));
    m_linkPanel->setMinimumWidth(80);
    m_linkPanel->setAlignment(Qt::AlignCenter);
    m_statusPanel = new QLabel(this);
    m_statusPanel->setObjectName(QStringLiteral("statusPanel"));
    status->addWidget(m_linkPanel);
    status->addWidget(m_statusPanel, 1);
    root->addWidget(status);

    m_statusTimer = new QTimer(this);
    // Started in showEvent and stopped in closeNow. It only re-reads the link and status texts;
    // the value displays follow the controller's refreshed signal.
    m_statusTimer->setInterval(StatusBarMs);
    connect(m_statusTimer, &QTimer::timeout, this, &DiagnosticsWindow::refreshStatusBar);

    connect(&m_controller, &DiagnosticsController::refreshed, this, &DiagnosticsWindow::refreshDisplays);
    connect(&m_controller, &DiagnosticsController::stateChanged, this, &DiagnosticsWindow::refreshState);
    connect(&m_controller, &DiagnosticsController::nodeListChanged, this, &DiagnosticsWindow::refreshNodeList);
    connect(&m_controller, &DiagnosticsController::closeReady, this, &DiagnosticsWindow::closeNow);

    // report() is passed as a callback, so each preview, print, export or mail builds the report
    // from the values current at that moment.
    m_reports = new ReportActions(
        this, StatusReportLayout::fileBaseName(), [this] { return report(); }, privateRuntimeFolder());
    // This relies on buildExportPage having already run when the tabs were added; m_mailStatus and
    // m_mailButton are created there and would still be null before it.
    connect(m_reports, &ReportActions::mailStatusChanged, m_mailStatus, &QLabel::setText);
    connect(m_reports, &ReportActions::mailFailed, this,
            [this](const QString &message) { m_controller.ui().warn(MessageId::MailFailed, message); });
    // mailCommand disables the button; it is enabled again here once sending ends.
    connect(m_reports, &ReportActions::mailFinished, this, [this] { m_mailButton->setEnabled(true); });

    // Fills every display from the controller's present state, so the window is correct before the
    // first signal arrives.
    refreshDisplays();
    refreshState();
    refreshNodeList();
    refreshStatusBar();
}

DiagnosticsWindow::~DiagnosticsWindow()
{
    // The controller is told to close whenever the window is destroyed, whether or not reject ran.
    m_controller.close();
}

namespace {

// The action is owned by the menu, and the window serves as connection context, so the lambda is
// dropped with the window. A default key sequence means no shortcut.
QAction *menuEntry(QMenu *menu, const QString &text, QObject *context, const std::function<void()> &run,
                   const QKeySequence &key = {})
{
    auto *a = new QAction(text, menu);
    a->setShortcut(key);
    QObject::connect(a, &QAction::triggered, context, run);
    menu->addAction(a);
    return a;
}

} // namespace

void DiagnosticsWindow::buildMenus()
{
    auto *menus = new QMenuBar(this);
    layout()->setMenuBar(menus);
    QMenu *file = menus->addMenu(QStringLiteral("&File"));
    m_startAct = menuEntry(
        file, QStringLiteral("Start"), this, [this] { startCommand(); }, QKeySequence(Qt::Key_F6));
    m_stopAct = menuEntry(
        file, QStringLiteral("Stop"), this, [this] { stopCommand(); }, QKeySequence(Qt::Key_F7));
    file->addSeparator();
    menuEntry(file, QStringLiteral("Print preview"), this, [this] { previewCommand(); });
    menuEntry(
        file, QStringLiteral("Print..."), this, [this] { printCommand(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    menuEntry(
        file, QStringLiteral("Demo Mode"), this, [this] { demoCommand(); }, QKeySequence(Qt::ALT | Qt::Key_D));
    file->addSeparator();
    menuEntry(file, QStringLiteral("E&xit"), this, [this] { close(); });
    QMenu *control = menus->addMenu(QStringLiteral("&Control"));
    m_keypadAct =
        menuEntry(control, QStringLiteral("HMI &Panel (Keypad)"), this, [this] { m_controller.requestKeypad(); });
    m_keypadAct->setObjectName(QStringLiteral("keypadAction"));
    QMenu *network = menus->addMenu(QStringLiteral("&Network"));
    m_scanAct = menuEntry(network, QStringLiteral("&Scan Network"), this, [this] { m_controller.scanNetwork(); });
    m_scanAct->setObjectName(QStringLiteral("scanNetworkAction"));
    // Network Tree first stops the controller's cycle; the stop happens even when viewNetwork is
    // unset.
    m_treeAct = menuEntry(network, QStringLiteral("Network &Tree"), this, [this] {
        m_controller.stop();
        if (viewNetwork)
            viewNetwork();
    });
    m_treeAct->setObjectName(QStringLiteral("networkTreeAction"));
    QMenu *helpMenu = menus->addMenu(QStringLiteral("&Help"));
    menuEntry(
        helpMenu, QStringLiteral("Help"), this,
        [this] {
            if (help)
                help(DiagnosticsText::HelpTopic);
        },
        QKeySequence(Qt::Key_F1));
}

QWidget *DiagnosticsWindow::buildStatusPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    auto *status = new QGroupBox(QStringLiteral("Main Drive Status"), page);
    auto *lamps = new QGridLayout(status);
    lamps->setVerticalSpacing(2);
    // Lamps fill columns of nine: lamp n goes to row n % 9 and column n / 9. For example, n = 9
    // lands in row 0 of column 1. Object names count from 1.
    for (int n = 0; n < V::LampCount; ++n) {
        const L l = L(n);
        m_lamps[size_t(n)] =
            makeLamp(status, V::lampCaption(l), lampColour(l), QStringLiteral("statusLamp%1").arg(n + 1));
        lamps->addWidget(m_lamps[size_t(n)], n % 9, n / 9);
    }
    // The lamp group spans grid rows 0 and 1, beside the two signal groups stacked in column 1.
    grid->addWidget(status, 0, 0, 2, 1);

    // Each signal gets one row with its caption, value and unit. Its labels are stored at the
    // signal's index, so a signal listed in neither group keeps null entries, which
    // refreshDisplays skips. Stretching column 3 keeps the three used columns at their natural
    // width.
    auto signalGroup = [this, page](const QString &title, std::initializer_list<S> list) {
        auto *box = new QGroupBox(title, page);
        auto *g = new QGridLayout(box);
        g->setVerticalSpacing(3);
        int row = 0;
        for (S s : list) {
            g->addWidget(new QLabel(V::caption(s), box), row, 0);
            m_signals[size_t(s)] = valueLabel(box, QStringLiteral("signal%1").arg(int(s) + 1));
            g->addWidget(m_signals[size_t(s)], row, 1);
            m_units[size_t(s)] = new QLabel(box);
            m_units[size_t(s)]->setMinimumWidth(36);
            g->addWidget(m_units[size_t(s)], row, 2);
            ++row;
        }
        g->setColumnStretch(3, 1);
        return box;
    };
    grid->addWidget(signalGroup(QStringLiteral("Main Drive Signals"),
                                {S::FrequencyReference, S::OutputFrequency, S::HmiFrequencyReference,
                                 S::HmiTorqueReference, S::MainsVoltage, S::DriveThermal, S::Energy}),
                    0, 1);
    grid->addWidget(signalGroup(QStringLiteral("Motor"), {S::MotorCurrent, S::MotorVoltage, S::MotorTorque,
                                                          S::MotorSpeed, S::MotorThermal, S::MotorPower}),
                    1, 1);

    auto *fault = new QGroupBox(QStringLiteral("Active Fault"), page);
    auto *fl = new QHBoxLayout(fault);
    fl->addWidget(new QLabel(QStringLiteral("Active/Last Fault:"), fault));
    m_faultMnemonic = valueLabel(fault, QStringLiteral("activeFaultMnemonic"));
    m_faultMnemonic->setAlignment(Qt::AlignCenter);
    fl->addWidget(m_faultMnemonic);
    m_faultDescription = textLabel(fault, QStringLiteral("activeFaultDescription"));
    fl->addWidget(m_faultDescription, 1);
    // The fault box spans both columns of row 2. The stretch on the empty row 3 pushes everything
    // to the top.
    grid->addWidget(fault, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    // The lamps' captions are read whole; the value fields need little room.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    return page;
}

QWidget *DiagnosticsWindow::buildIoPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    auto *inputs = new QGroupBox(QStringLiteral("Logic Inputs"), page);
    auto *il = new QGridLayout(inputs);
    // Inputs count from 1 in names and values but are stored from index 0. They fill columns of
    // seven: LI8 goes to row 0 of column 1.
    for (int n = 1; n <= V::LogicInputCount; ++n) {
        m_inputs[size_t(n - 1)] =
            makeLamp(inputs, QStringLiteral("LI%1").arg(n), Green, QStringLiteral("logicInputLamp%1").arg(n));
        il->addWidget(m_inputs[size_t(n - 1)], (n - 1) % 7, (n - 1) / 7);
    }
    grid->addWidget(inputs, 0, 0, 2, 1);

    auto *relays = new QGroupBox(QStringLiteral("Relay Outputs"), page);
    auto *rl = new QVBoxLayout(relays);
    for (int n = 1; n <= V::RelayCount; ++n) {
        m_relays[size_t(n - 1)] =
            makeLamp(relays, QStringLiteral("R%1").arg(n), Green, QStringLiteral("relayLamp%1").arg(n));
        rl->addWidget(m_relays[size_t(n - 1)]);
    }
    grid->addWidget(relays, 0, 1);

    auto *outputs = new QGroupBox(QStringLiteral("Logic Outputs"), page);
    auto *ol = new QVBoxLayout(outputs);
    for (int n = 1; n <= V::LogicOutputCount; ++n) {
        m_outputs[size_t(n - 1)] =
            makeLamp(outputs, QStringLiteral("LO%1").arg(n), Green, QStringLiteral("logicOutputLamp%1").arg(n));
        ol->addWidget(m_outputs[size_t(n - 1)]);
    }
    grid->addWidget(outputs, 0, 2);

    // Writes through a raw pointer into the caller's array, so count must not exceed that array's
    // size; both calls pass the count the array was sized with.
    auto analogGroup = [page](const QString &title, const QString &prefix, const QString &name, int count,
                              QLabel **labels) {
        auto *box = new QGroupBox(title, page);
        auto *f = new QFormLayout(box);
        for (int n = 1; n <= count; ++n) {
            labels[n - 1] = valueLabel(box, name + QString::number(n));
            f->addRow(prefix + QString::number(n), labels[n - 1]);
        }
        return box;
    };
    grid->addWidget(analogGroup(QStringLiteral("Analog Inputs"), QStringLiteral("AI"), QStringLiteral("analogInput"),
                                V::AnalogInputCount, m_analogIn.data()),
                    1, 1);
    grid->addWidget(analogGroup(QStringLiteral("Analog Outputs"), QStringLiteral("AO"), QStringLiteral("analogOutput"),
                                V::AnalogOutputCount, m_analogOut.data()),
                    1, 2);

    // An always-lit sample lamp that serves as a legend for the I/O lamps.
    auto *legend = makeLamp(page, QStringLiteral("I/O Active"), Green, QStringLiteral("ioActiveLegend"));
    legend->setOn(true);
    grid->addWidget(legend, 2, 0);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget *DiagnosticsWindow::buildFaultPage()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    auto *box = new QGroupBox(QStringLiteral("Active Fault / Fault Log"), page);
    auto *f = new QFormLayout(box);
    m_faultActive = makeLamp(box, QStringLiteral("Fault Active"), Red, QStringLiteral("faultActiveLamp"));
    m_faultActive->setBlinking(true);
    f->addRow(m_faultActive);
    // Slot 0 holds the active or last fault, and slots 1 to FaultRecordCount hold the log records.
    // This is why the array has one more entry than the record count.
    m_records[0] = textLabel(box, QStringLiteral("lastFault"));
    f->addRow(QStringLiteral("Active/Last Fault:"), m_records[0]);
    for (int n = 1; n <= V::FaultRecordCount; ++n) {
        m_records[size_t(n)] = textLabel(box, QStringLiteral("faultRecord%1").arg(n));
        f->addRow(QStringLiteral("Fault Record %1:").arg(n), m_records[size_t(n)]);
    }
    v->addWidget(box);

    auto *counters = new QGroupBox(QStringLiteral("Drive Counters"), page);
    auto *grid = new QGridLayout(counters);
    // Counters go in pairs of rows. Counter n sits in row n % 2, with its caption in column n / 2
    // * 3 and its value beside it, so every third column is left empty. For example, n = 3 goes to
    // row 1, columns 3 and 4. Column 2 is a 24 px gap, and column 5 takes the spare width.
    for (int n = 0; n < V::CounterCount; ++n) {
        const auto c = V::Counter(n);
        // The object name uses the counter's register number rather than its index.
        m_counters[size_t(n)] = valueLabel(counters, QStringLiteral("counter%1").arg(V::counterRegister(c)));
        grid->addWidget(new QLabel(V::counterCaption(c), counters), n % 2, n / 2 * 3);
        grid->addWidget(m_counters[size_t(n)], n % 2, n / 2 * 3 + 1);
    }
    grid->setColumnMinimumWidth(2, 24);
    grid->setColumnStretch(5, 1);
    v->addWidget(counters);
    v->addStretch(1);
    return page;
}

QWidget *DiagnosticsWindow::buildExportPage()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    auto *exports = new QGroupBox(QStringLiteral("Select format to export status and diagnostics overview"), page);
    auto *el = new QHBoxLayout(exports);
    // One export button per report format. Its object name is "export" followed by the format's
    // caption.
    for (ReportFormat format : allReportFormats()) {
        auto *b = new QPushButton(reportFormatCaption(format), exports);
        b->setObjectName(QStringLiteral("export") + reportFormatCaption(format));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, format] { exportCommand(format); });
        el->addWidget(b);
    }
    v->addWidget(exports);

    auto *mail = new QGroupBox(QStringLiteral("E-Mail"), page);
    auto *form = new QFormLayout(mail);
    m_mailTo = new QLineEdit(mail);
    m_mailTo->setObjectName(QStringLiteral("mailToEdit"));
    form->addRow(QStringLiteral("To:"), m_mailTo);
    m_mailSubject = new QLineEdit(mail);
    m_mailSubject->setObjectName(QStringLiteral("mailSubjectEdit"));
    form->addRow(QStringLiteral("Subject:"), m_mailSubject);
    m_mailMessage = new QPlainTextEdit(mail);
    m_mailMessage->setObjectName(QStringLiteral("mailMessageEdit"));
    m_mailMessage->setMaximumHeight(90);
    form->addRow(QStringLiteral("Message:"), m_mailMessage);
    auto *row = new QHBoxLayout;
    m_mailButton = new QPushButton(QStringLiteral("Create &E-Mail"), mail);
    m_mailButton->setObjectName(QStringLiteral("mailButton"));
    m_mailButton->setAutoDefault(false);
    connect(m_mailButton, &QPushButton::clicked, this, [this] { mailCommand(); });
    row->addWidget(m_mailButton);
    m_mailStatus = new QLabel(ReportMailer::idleStatus(), mail);
    m_mailStatus->setObjectName(QStringLiteral("mailStatusLabel"));
    row->addWidget(m_mailStatus, 1);
    form->addRow(QString(), row);
    auto *hint =
        new QLabel(QStringLiteral("Click on create e-mail to send the report as a PDF attachment to recipient."), mail);
    hint->setWordWrap(true);
    form->addRow(QString(), hint);
    v->addWidget(mail);
    v->addStretch(1);
    return page;
}

// ------------------------------------------------------------ showing

void DiagnosticsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Cleared on every show, so that a window shown again goes through the controller's close
    // check once more.
    m_closed = false;
    m_statusTimer->start();
    // The one-time setup below runs only on the first show.
    if (m_opened)
        return;
    m_opened = true;
    m_tabs->setCurrentIndex(0);
    setWindowTitle(m_controller.caption());
    // The scan question waits until the window is on screen.
    QTimer::singleShot(0, this, [this] { m_controller.open(); });
}

void DiagnosticsWindow::closeEvent(QCloseEvent *event)
{
    // The window's close button, Close and Exit all ask through reject, once.
    reject();
    // If reject left the window visible (the close is waiting or was kept), the close event is
    // ignored so the window stays open.
    if (isVisible())
        event->ignore();
    else
        event->accept();
}

void DiagnosticsWindow::reject()
{
    // m_closed is set only by closeNow, so a later reject just closes the base dialog without
    // asking the controller again.
    if (m_closed) {
        QDialog::reject();
        return;
    }
    // Closed ends the window at once. Waiting shows the wait panel through refreshState, and the
    // controller's closeReady calls closeNow later. Kept leaves the window open with its state
    // refreshed.
    switch (m_controller.requestClose()) {
    case DiagnosticsController::CloseRequest::Closed: closeNow(); break;
    case DiagnosticsController::CloseRequest::Waiting:
    case DiagnosticsController::CloseRequest::Kept: refreshState(); break;
    }
}

void DiagnosticsWindow::closeNow()
{
    m_closed = true;
    // Stops the status polling before the dialog closes; showEvent restarts it.
    m_statusTimer->stop();
    m_waitPanel->setVisible(false);
    QDialog::reject();
}

void DiagnosticsWindow::refreshNodeList()
{
    // Blocks the box's signals while it is cleared and refilled, so the rebuild emits no
    // index-change signals.
    const QSignalBlocker block(m_nodeBox);
    m_nodeBox->clear();
    m_nodeBox->addItems(m_controller.nodeList());
    m_nodeBox->setCurrentIndex(m_controller.nodeIndex());
    m_nodeBox->setEnabled(m_controller.nodeListEnabled());
    m_scanAct->setEnabled(m_controller.networkMenusEnabled());
    m_treeAct->setEnabled(m_controller.networkMenusEnabled());
}

void DiagnosticsWindow::refreshState()
{
    m_start->setEnabled(m_controller.startEnabled());
    m_startAct->setEnabled(m_controller.startEnabled());
    // Stop stays enabled while the demo runs, so the demo can be stopped from here too.
    m_stop->setEnabled(m_controller.stopEnabled() || m_controller.demoRunning());
    m_stopAct->setEnabled(m_controller.stopEnabled() || m_controller.demoRunning());
    m_keypadAct->setEnabled(m_controller.keypadMenuEnabled());
    // A pressed-down look shows the demo toggle's state, since this is not a checkable button.
    m_demo->setDown(m_controller.demoRunning());
    // While closing waits nothing new starts.
    const bool waiting = m_controller.waitingForRelease();
    m_waitPanel->setVisible(waiting);
    // While waiting for release, Start and Demo are disabled even if the controller would allow
    // them; Stop keeps the controller's own state.
    if (waiting) {
        m_start->setEnabled(false);
        m_startAct->setEnabled(false);
        m_demo->setEnabled(false);
    } else {
        m_demo->setEnabled(true);
    }
    // Updates the status bar at once rather than waiting up to StatusBarMs for the timer.
    refreshStatusBar();
}

void DiagnosticsWindow::refreshStatusBar()
{
    m_linkPanel->setText(m_controller.linkStateText());
    m_statusPanel->setText(m_controller.statusText());
}

void DiagnosticsWindow::refreshDisplays()
{
    const V &v = m_controller.values();
    for (int n = 0; n < V::LampCount; ++n)
        m_lamps[size_t(n)]->setOn(v.lamp(L(n)));
    for (int n = 0; n < V::SignalCount; ++n) {
        // Signals placed in no group on the status page have no labels.
        if (!m_signals[size_t(n)])
            continue;
        m_signals[size_t(n)]->setText(v.valueText(S(n)));
        m_units[size_t(n)]->setText(v.unit(S(n)));
    }
    // The active fault code is looked up for its mnemonic and description.
    const DiagnosticsFault active = DiagnosticsFaults::fault(v.activeFault());
    m_faultMnemonic->setText(active.mnemonic);
    m_faultDescription->setText(active.description);
    m_faultActive->setOn(v.faultActive());
    m_records[0]->setText(DiagnosticsFaults::recordText(v.lastFault()));
    for (int n = 1; n <= V::FaultRecordCount; ++n)
        m_records[size_t(n)]->setText(DiagnosticsFaults::recordText(v.faultRecord(n)));
    for (int n = 0; n < V::CounterCount; ++n) {
        const auto c = V::Counter(n);
        QLabel *label = m_counters[size_t(n)];
        label->setText(v.counterText(c));
        // The tooltip names the counter's register, and says when the drive has no such register.
        label->setToolTip(v.counterState(c) == V::CounterState::NotAvailable
                              ? QStringLiteral("Not available: the drive has no register %1").arg(V::counterRegister(c))
                              : QStringLiteral("Register %1").arg(V::counterRegister(c)));
    }
    // Inputs, relays, outputs and analog channels are numbered from 1 in the values and stored
    // from index 0 in the arrays.
    for (int n = 1; n <= V::LogicInputCount; ++n)
        m_inputs[size_t(n - 1)]->setOn(v.logicInput(n));
    for (int n = 1; n <= V::RelayCount; ++n)
        m_relays[size_t(n - 1)]->setOn(v.relay(n));
    for (int n = 1; n <= V::LogicOutputCount; ++n)
        m_outputs[size_t(n - 1)]->setOn(v.logicOutput(n));
    for (int n = 1; n <= V::AnalogInputCount; ++n)
        m_analogIn[size_t(n - 1)]->setText(v.analogInputText(n));
    for (int n = 1; n <= V::AnalogOutputCount; ++n)
        m_analogOut[size_t(n - 1)]->setText(v.analogOutputText(n));
}

// ------------------------------------------------------------ commands

void DiagnosticsWindow::startCommand()
{
    m_controller.start();
}

void DiagnosticsWindow::stopCommand()
{
    m_controller.stop();
}

void DiagnosticsWindow::demoCommand()
{
    m_controller.toggleDemo();
}

ReportModel DiagnosticsWindow::report() const
{
    // The wait cursor is shown while the report is built from the current values, online state and
    // project info, and restored before returning.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReportModel r = StatusReport::create(m_controller.values(), m_controller.onlineStateText(), m_project);
    QApplication::restoreOverrideCursor();
    return r;
}

void DiagnosticsWindow::previewCommand()
{
    m_reports->preview();
}

void DiagnosticsWindow::printCommand()
{
    m_reports->print();
}

void DiagnosticsWindow::exportCommand(ReportFormat format)
{
    // Export errors end the export quietly.
    m_reports->exportAs(format);
}

void DiagnosticsWindow::mailCommand()
{
    // Disabled so the mail cannot be sent twice. If mail() returns false, the button is enabled
    // again at once; otherwise the mailFinished connection enables it again.
    m_mailButton->setEnabled(false);
    if (!m_reports->mail(m_mailTo->text(), m_mailSubject->text(), m_mailMessage->toPlainText()))
        m_mailButton->setEnabled(true);
}
