/*
 * Shows a drive's operator panel and passes every key, menu command, knob movement and typed
 * reference to a KeypadController. Whenever the controller emits changed, the window redraws from
 * its display snapshot. The constructor builds the widgets once. execute() and showBeside() open
 * the controller through prepare() and then show the window, modally or not. Closing goes either
 * through reject(), where the controller may refuse with queryClose(), or through the controller's
 * closeRequested signal. Both paths call closed() and end in finish(), which stops the warning
 * blink and hands the window back to its first parent.
 */
#include "gui/hmi/keypadwindow.h"

#include "gui/widgets/knob.h"
#include "gui/widgets/led.h"
#include "gui/widgets/sevensegmentdisplay.h"
#include "hmi/keypadcontroller.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor Green(0x00, 0xd0, 0x00);
const QColor Red(0xe0, 0x20, 0x20);

// Builds one keypad button with a bold font and a minimum size. An empty colour keeps the platform
// look. Any other colour string becomes the background of a style sheet with white text, a darker
// pressed state and a focus border.
QPushButton *key(const QString &text, const char *name, const QString &colour, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(86, 44);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    if (!colour.isEmpty())
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; "
                                        "border: 1px solid #333; padding: 4px 10px; }"
                                        "QPushButton:pressed { background: #444; }"
                                        "QPushButton:focus { border: 2px solid #1a73e8; }")
                             .arg(colour));
    return b;
}

// A fixed size policy keeps each lamp at its natural size, so a row of lamps does not stretch with
// the window.
Led *lampWidget(const QString &text, const QColor &colour, const char *name, QWidget *parent)
{
    auto *l = new Led(text, colour, parent);
    l->setObjectName(QLatin1String(name));
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return l;
}

} // namespace

// m_home keeps the parent given here, so finish() can move the window back after showBeside() has
// placed it under another owner.
KeypadWindow::KeypadWindow(KeypadController &keypad, QWidget *parent)
    : QDialog(parent), m_keypad(keypad), m_home(parent)
{
    setObjectName(KeypadController::FormName);
    setWindowTitle(KeypadController::FormCaption);
    build();
    // The timer runs only while refresh() sees lost communication; each 500 ms timeout flips the
    // warning's colour through blink().
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setInterval(500);
    connect(m_blinkTimer, &QTimer::timeout, this, &KeypadWindow::blink);
    connect(&m_keypad, &KeypadController::changed, this, &KeypadWindow::refresh);
    // The controller asked for the close itself, so queryClose() is not consulted: the window
    // reports closed() and finishes at once.
    connect(&m_keypad, &KeypadController::closeRequested, this, [this] {
        m_keypad.closed();
        finish();
    });
}

KeypadWindow::~KeypadWindow()
{
    // The signals are cut before closed() is called below, so any changed signal it emits cannot
    // call refresh() on a window being destroyed. Blocking the field and the knob keeps them from
    // sending edits to the controller during teardown.
    disconnect(&m_keypad, nullptr, this, nullptr);
    m_reference->blockSignals(true);
    m_knob->blockSignals(true);
    // Gone without closing (the program ends): the poll ends with it.
    if (m_keypad.active())
        m_keypad.closed();
}

// Creates every widget with this window or a panel as its Qt parent, so they are deleted with the
// window. The connections at the end send user input to the controller and never touch the display
// directly; the display is redrawn only by refresh().
void KeypadWindow::build()
{
    auto *menuBar = new QMenuBar(this);
    QMenu *control = menuBar->addMenu(QStringLiteral("&Control"));
    m_startAction = control->addAction(QStringLiteral("Start"));
    m_startAction->setShortcut(QKeySequence(Qt::Key_F6));
    m_stopControlAction = control->addAction(QStringLiteral("Stop"));
    m_stopControlAction->setShortcut(QKeySequence(Qt::Key_F7));
    control->addSeparator();
    m_stopAction = control->addAction(QStringLiteral("Stop/Reset key"));
    m_stopAction->setObjectName(QStringLiteral("stopKeyAction"));
    m_stopAction->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_F8)});
    // Esc is held as a window shortcut, so it triggers the Stop/Reset key instead of reaching the
    // dialog's own Esc handling, which would close the window.
    m_stopAction->setShortcutContext(Qt::WindowShortcut);
    control->addSeparator();
    QAction *exitAction = control->addAction(QStringLiteral("E&xit"));
    QMenu *network = menuBar->addMenu(QStringLiteral("&Network"));
    m_scanAction = network->addAction(QStringLiteral("Scan Network"));
    m_treeAction = network->addAction(QStringLiteral("Network Tree"));
    QMenu *helpMenu = menuBar->addMenu(QStringLiteral("&Help"));
    QAction *helpAction = helpMenu->addAction(QStringLiteral("Help"));
    helpAction->setShortcut(QKeySequence(Qt::Key_F1));
    // The shortcuts act wherever the focus is in this window.
    addAction(m_startAction);
    // Actions live in the menu bar, so they are added to the window as well; otherwise their
    // shortcuts would only work while the menu has them.
    addAction(m_stopControlAction);
    addAction(m_stopAction);
    addAction(helpAction);

    // Top: the node list and the communication warning.
    auto *networkLabel = new QLabel(QStringLiteral("Network:"), this);
    m_nodes = new QComboBox(this);
    m_nodes->setObjectName(QStringLiteral("nodeBox"));
    m_nodes->setMinimumWidth(110);
    // The label holds the controller's lost-communication text and starts hidden; refresh() shows
    // it and starts the blink.
    m_warning = new QLabel(KeypadController::CommunicationLost, this);
    m_warning->setObjectName(QStringLiteral("commLostLabel"));
    QFont wf = m_warning->font();
    wf.setBold(true);
    m_warning->setFont(wf);
    m_warning->setVisible(false);
    auto *top = new QHBoxLayout;
    top->addWidget(networkLabel);
    top->addWidget(m_nodes);
    top->addStretch();
    top->addWidget(m_warning);

    // What waits for the drive: a STOP given while it does not answer, and
    // control going back once it has stopped.
    m_stopWaiting = new QLabel(KeypadController::StopWaiting, this);
    m_stopWaiting->setObjectName(QStringLiteral("stopWaitingLabel"));
    m_stopWaiting->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    m_stopWaiting->setVisible(false);
    // The text comes from the display's waitText, and refresh() shows the label only while that
    // text is not empty.
    m_releaseWait = new QLabel(this);
    m_releaseWait->setObjectName(QStringLiteral("releaseWaitLabel"));
    m_releaseWait->setStyleSheet(QStringLiteral("color: #8a5a00; font-weight: bold;"));
    m_releaseWait->setVisible(false);
    auto *waits = new QHBoxLayout;
    waits->addWidget(m_stopWaiting);
    waits->addWidget(m_releaseWait);
    waits->addStretch();

    // The display panel.
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("displayPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setStyleSheet(QStringLiteral("#displayPanel { background: #20262c; border-radius: 8px; }"
                                        "#displayPanel QLabel { color: #e8e8e8; }"
                                        "#displayPanel Led { color: #e8e8e8; }"));
    // "RDY" shows only until the first refresh(), which writes the state text or "---" when the
    // state is empty.
    m_state = new QLabel(QStringLiteral("RDY"), panel);
    m_state->setObjectName(QStringLiteral("stateLabel"));
    QFont sf = m_state->font();
    sf.setPointSizeF(sf.pointSizeF() * 2.0);
    sf.setBold(true);
    m_state->setFont(sf);
    m_state->setMinimumWidth(80);
    m_forward = lampWidget(QStringLiteral("FWD"), Green, "forwardLed", panel);
    m_reverse = lampWidget(QStringLiteral("REV"), Green, "reverseLed", panel);
    m_runLamp = lampWidget(QStringLiteral("RUN"), Green, "runLed", panel);
    m_fault = lampWidget(QStringLiteral("FLT"), Red, "faultLed", panel);
    auto *lamps = new QHBoxLayout;
    lamps->addWidget(m_state);
    lamps->addStretch();
    for (Led *l : {m_forward, m_reverse, m_runLamp, m_fault})
        lamps->addWidget(l);

    m_title = new QLabel(panel);
    m_title->setObjectName(QStringLiteral("monitorTitleLabel"));
    // The row keeps one line of height even when the title is empty, so the display below does not
    // jump as titles come and go.
    m_title->setMinimumHeight(m_title->fontMetrics().height() + 4);
    m_main = new SevenSegmentDisplay(panel);
    m_main->setObjectName(QStringLiteral("mainDisplay"));
    m_main->setDigitCount(7);
    m_main->setMinimumHeight(64);
    m_unit = new QLabel(panel);
    m_unit->setObjectName(QStringLiteral("mainUnitLabel"));
    QFont uf = m_unit->font();
    uf.setPointSizeF(uf.pointSizeF() * 1.4);
    m_unit->setFont(uf);
    m_unit->setMinimumWidth(40);
    auto *mainRow = new QHBoxLayout;
    mainRow->addWidget(m_main, 1);
    mainRow->addWidget(m_unit);

    auto *monitorGrid = new QGridLayout;
    auto *mainLabel = new QLabel(QStringLiteral("Main Monitor"), panel);
    // Box 0 is the main monitor. Boxes 1 to 4 pair with m_lines 0 to 3, so Monitor 3 uses
    // m_monitorBoxes[3] and m_lines[2] in grid row 3.
    m_monitorBoxes[0] = new QComboBox(panel);
    m_monitorBoxes[0]->setObjectName(QStringLiteral("mainMonitorBox"));
    m_up = new QPushButton(QStringLiteral("\u25B2"), panel);
    m_up->setObjectName(QStringLiteral("monitorUpButton"));
    m_up->setToolTip(QStringLiteral("Next monitor signal"));
    m_down = new QPushButton(QStringLiteral("\u25BC"), panel);
    m_down->setObjectName(QStringLiteral("monitorDownButton"));
    m_down->setToolTip(QStringLiteral("Previous monitor signal"));
    for (QPushButton *b : {m_up, m_down})
        b->setFixedWidth(30);
    monitorGrid->addWidget(mainLabel, 0, 0);
    monitorGrid->addWidget(m_monitorBoxes[0], 0, 1);
    auto *arrows = new QHBoxLayout;
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    monitorGrid->addLayout(arrows, 0, 2);
    for (int n = 1; n <= 4; ++n) {
        auto *label = new QLabel(QStringLiteral("Monitor %1").arg(n), panel);
        m_monitorBoxes[size_t(n)] = new QComboBox(panel);
        m_monitorBoxes[size_t(n)]->setObjectName(QStringLiteral("monitorBox%1").arg(n));
        m_lines[size_t(n - 1)] = new QLabel(panel);
        m_lines[size_t(n - 1)]->setObjectName(QStringLiteral("monitorLine%1").arg(n));
        m_lines[size_t(n - 1)]->setMinimumWidth(90);
        m_lines[size_t(n - 1)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        monitorGrid->addWidget(label, n, 0);
        monitorGrid->addWidget(m_monitorBoxes[size_t(n)], n, 1);
        monitorGrid->addWidget(m_lines[size_t(n - 1)], n, 2);
    }
    // Only the column of combo boxes takes the extra width; the labels and the value lines keep
    // their own widths.
    monitorGrid->setColumnStretch(1, 1);

    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addLayout(lamps);
    panelLayout->addWidget(m_title);
    panelLayout->addLayout(mainRow);
    panelLayout->addSpacing(6);
    panelLayout->addLayout(monitorGrid);

    // The keys.
    auto *controlBox = new QGroupBox(QStringLiteral("PC Control"), this);
    m_commandLamp = lampWidget(QStringLiteral("Command channel"), Green, "commandChannelLed", controlBox);
    m_referenceLamp = lampWidget(QStringLiteral("Reference channel"), Green, "referenceChannelLed", controlBox);
    // ON and OFF pass an empty colour, so they keep the platform button look, unlike the coloured
    // RUN, STOP and direction keys.
    m_on = key(QStringLiteral("ON"), "onButton", QString(), controlBox);
    m_on->setToolTip(QStringLiteral("Take the drive under PC control (F6)"));
    m_off = key(QStringLiteral("OFF"), "offButton", QString(), controlBox);
    m_off->setToolTip(QStringLiteral("Give the drive back to its own control (F7)"));
    auto *controlLayout = new QGridLayout(controlBox);
    controlLayout->addWidget(m_commandLamp, 0, 0);
    controlLayout->addWidget(m_referenceLamp, 1, 0);
    controlLayout->addWidget(m_on, 0, 1);
    controlLayout->addWidget(m_off, 1, 1);

    auto *keysBox = new QGroupBox(QStringLiteral("Keys"), this);
    m_run = key(QStringLiteral("RUN"), "runButton", QStringLiteral("#1e8e3e"), keysBox);
    m_run->setToolTip(QStringLiteral("Run the drive"));
    m_stop = key(QStringLiteral("STOP / RESET"), "stopButton", QStringLiteral("#c5221f"), keysBox);
    m_stop->setToolTip(QStringLiteral("Stop the drive, or reset its fault (Esc or F8)"));
    m_stop->setMinimumHeight(56);
    m_direction = key(QStringLiteral("FWD / REV"), "directionButton", QStringLiteral("#3c4043"), keysBox);
    m_direction->setToolTip(QStringLiteral("Change the direction of rotation"));
    auto *keysLayout = new QGridLayout(keysBox);
    keysLayout->addWidget(m_run, 0, 0);
    keysLayout->addWidget(m_direction, 0, 1);
    // STOP / RESET spans both columns of the second row and is taller than the other keys.
    keysLayout->addWidget(m_stop, 1, 0, 1, 2);

    auto *referenceBox = new QGroupBox(QStringLiteral("Reference"), this);
    m_knob = new Knob(referenceBox);
    m_knob->setObjectName(QStringLiteral("referenceKnob"));
    // The knob works in percent from 0 to 100; refresh() sets its position from the controller's
    // knobPosition().
    m_knob->setRange(0, 100);
    m_knob->setReadOnly(false);
    m_knob->setLabel(QStringLiteral("%"));
    m_knob->setMinimumSize(110, 110);
    m_reference = new QLineEdit(referenceBox);
    m_reference->setObjectName(QStringLiteral("referenceEdit"));
    // Only digits and dots get through, which still allows an empty text or several dots; the text
    // goes to referenceEntered() exactly as typed.
    m_reference->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this));
    m_reference->setAlignment(Qt::AlignRight);
    m_reference->setMaximumWidth(90);
    // A click or Tab into the field selects its number, ready to be typed over.
    m_reference->installEventFilter(this);
    m_referenceUnit = new QLabel(referenceBox);
    m_referenceUnit->setObjectName(QStringLiteral("referenceUnitLabel"));
    // The field holds the drive's speed reference, which the drive takes in rpm.
    m_referenceUnit->setText(ReferenceUnit);
    auto *maxCaption = new QLabel(QStringLiteral("Max. frequency:"), referenceBox);
    m_maxFrequency = new QLabel(referenceBox);
    m_maxFrequency->setObjectName(QStringLiteral("maxFrequencyLabel"));
    m_frequencyUnit = new QLabel(referenceBox);
    auto *referenceLayout = new QGridLayout(referenceBox);
    referenceLayout->addWidget(m_knob, 0, 0, 2, 1);
    auto *fieldRow = new QHBoxLayout;
    fieldRow->addWidget(m_reference);
    fieldRow->addWidget(m_referenceUnit);
    fieldRow->addStretch();
    referenceLayout->addLayout(fieldRow, 0, 1);
    auto *maxRow = new QHBoxLayout;
    maxRow->addWidget(maxCaption);
    maxRow->addWidget(m_maxFrequency);
    maxRow->addWidget(m_frequencyUnit);
    maxRow->addStretch();
    referenceLayout->addLayout(maxRow, 1, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(controlBox);
    right->addWidget(keysBox);
    right->addWidget(referenceBox);
    right->addStretch();

    auto *middle = new QHBoxLayout;
    middle->addWidget(panel, 3);
    middle->addLayout(right, 2);

    m_help = new QPushButton(QStringLiteral("Help"), this);
    m_help->setObjectName(QStringLiteral("helpButton"));
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    // With auto-default off on every button here and on the keys further down, no button becomes
    // the default when it gets the focus. Enter pressed in the reference field therefore ends the
    // edit without pressing a key or closing the window.
    m_close->setAutoDefault(false);
    m_help->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_help);
    bottom->addStretch();
    bottom->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    // As the layout's menu bar, it spans the top of the dialog above all the rows added below.
    layout->setMenuBar(menuBar);
    layout->addLayout(top);
    layout->addLayout(waits);
    layout->addLayout(middle);
    layout->addLayout(bottom);

    for (QPushButton *b : {m_run, m_stop, m_direction, m_on, m_off, m_up, m_down})
        b->setAutoDefault(false);

    // ---- bindings
    KeypadController &k = m_keypad;
    // Each lambda holds the controller by reference, so the controller must outlive this window;
    // the destructor relies on that too.
    connect(m_run, &QPushButton::clicked, this, [&k] { k.runKey(); });
    connect(m_stop, &QPushButton::clicked, this, [&k] { k.stopResetKey(); });
    // The on-screen STOP / RESET key and the Esc/F8 action run the same controller call.
    connect(m_stopAction, &QAction::triggered, this, [&k] { k.stopResetKey(); });
    connect(m_direction, &QPushButton::clicked, this, [&k] { k.directionKey(); });
    connect(m_on, &QPushButton::clicked, this, [&k] { k.controlOn(); });
    connect(m_off, &QPushButton::clicked, this, [&k] { k.controlOff(); });
    // The Start and Stop menu commands (F6 and F7) do the same as the ON and OFF keys, and
    // refresh() enables them together.
    connect(m_startAction, &QAction::triggered, this, [&k] { k.controlOn(); });
    connect(m_stopControlAction, &QAction::triggered, this, [&k] { k.controlOff(); });
    connect(m_up, &QPushButton::clicked, this, [&k] { k.mainMonitorUp(); });
    connect(m_down, &QPushButton::clicked, this, [&k] { k.mainMonitorDown(); });
    connect(m_scanAction, &QAction::triggered, this, [&k] { k.scanNetwork(); });
    connect(m_treeAction, &QAction::triggered, this, [&k] { k.viewNetworkTree(); });
    // Exit and Close both go through the reject() override, so the controller's queryClose() can
    // keep the window open.
    connect(exitAction, &QAction::triggered, this, &KeypadWindow::reject);
    connect(m_close, &QPushButton::clicked, this, &KeypadWindow::reject);
    // help is an optional hook: while it is empty, the Help button and F1 do nothing.
    const auto openHelp = [this] {
        if (help)
            help(KeypadController::HelpTopic);
    };
    connect(helpAction, &QAction::triggered, this, openHelp);
    connect(m_help, &QPushButton::clicked, this, openHelp);
    // activated fires only on a user's choice. The clear(), addItems() and setCurrentIndex() calls
    // in refresh() therefore never send a choice back to the controller.
    connect(m_nodes, &QComboBox::activated, this, [&k](int index) { k.chooseNode(index); });
    // n is captured by value, so each box reports its own slot: 0 for the main monitor, 1 to 4 for
    // the small lines.
    for (int n = 0; n < 5; ++n)
        connect(m_monitorBoxes[size_t(n)], &QComboBox::activated, this,
                [&k, n](int entry) { k.chooseMonitor(n, entry); });
    connect(m_knob, &Knob::moved, this, [&k](double v) { k.knobMoved(v); });
    // refresh() leaves the knob alone while it is being dragged; calling it after the release lets
    // the knob and the field pick up the controller's values.
    connect(m_knob, &Knob::released, this, [this, &k](double) {
        k.knobReleased();
        refresh();
    });
    // editingFinished comes on Enter and on focus loss. The modified flag sends only text typed
    // since the last send. Clearing it first means Enter followed by a focus change sends "1500"
    // once, not twice.
    connect(m_reference, &QLineEdit::editingFinished, this, [this, &k] {
        if (m_reference->isModified()) {
            m_reference->setModified(false);
            k.referenceEntered(m_reference->text());
        }
    });
}

const QString KeypadWindow::ReferenceUnit = QStringLiteral("rpm");

bool KeypadWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_reference && event->type() == QEvent::FocusIn)
        // After the mouse press that gave the focus has placed the cursor.
        QTimer::singleShot(0, m_reference, [this] { m_reference->selectAll(); });
    // The event is passed on unchanged, so the field still takes the focus normally.
    return QDialog::eventFilter(watched, event);
}

// Opening the controller and drawing once before the window is shown avoids a first frame of empty
// or placeholder values. The focus starts on STOP / RESET, so the first Space press lands on the
// safest key.
void KeypadWindow::prepare()
{
    m_keypad.open();
    refresh();
    m_stop->setFocus();
}

int KeypadWindow::execute()
{
    // Application modality blocks every other window until exec() returns.
    setWindowModality(Qt::ApplicationModal);
    prepare();
    return exec();
}

void KeypadWindow::showBeside(QWidget *owner)
{
    // A child of the modal window that asked for it, so it takes input
    // while that window stays modal.
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags());
    // A previous execute() may have left the window application-modal; resetting it here lets the
    // owner and other windows keep working.
    setWindowModality(Qt::NonModal);
    prepare();
    show();
    raise();
    activateWindow();
}

void KeypadWindow::reject()
{
    // A refusal leaves the window open and the controller active, with closed() not called.
    if (!m_keypad.queryClose())
        return;
    m_keypad.closed();
    finish();
}

void KeypadWindow::finish()
{
    m_blinkTimer->stop();
    // Calling the base class directly skips the override, so queryClose() is not asked a second
    // time. This ends exec() with Rejected, or just hides a window shown by showBeside().
    QDialog::reject();
    // Back home: the window that borrowed it may go away.
    if (m_home && parentWidget() != m_home)
        setParent(m_home, windowFlags());
}

// The text turns transparent rather than hidden, so the label keeps its space and the top row does
// not shift on each blink.
void KeypadWindow::blink()
{
    m_blinkOn = !m_blinkOn;
    m_warning->setStyleSheet(m_blinkOn ? QStringLiteral("color: #d00000;") : QStringLiteral("color: transparent;"));
}

void KeypadWindow::refresh()
{
    // Setting the widgets below can lead back through the controller's changed signal; the flag
    // makes such a nested call return at once instead of recursing.
    if (m_refreshing)
        return;
    m_refreshing = true;
    const KeypadDisplay &d = m_keypad.display();
    setWindowTitle(d.caption);

    m_state->setText(d.stateText.isEmpty() ? QStringLiteral("---") : d.stateText);
    // Grey when the readings are stale, red when the state reads "FLT", and green otherwise; stale
    // readings win even over a fault.
    m_state->setStyleSheet(!d.readingsCurrent                    ? QStringLiteral("color: #909090;")
                           : d.stateText == QLatin1String("FLT") ? QStringLiteral("color: #ff5050;")
                                                                 : QStringLiteral("color: #7CFC00;"));
    m_forward->setOn(d.forwardLamp);
    m_reverse->setOn(d.reverseLamp);
    m_runLamp->setOn(d.runLamp);
    m_fault->setOn(d.faultLamp);
    // Channel lamps have three looks. While the channels are unknown, the lamp is green and lit
    // only if its flag is set. Once they are known, it is lit green when the flag is set and red
    // when it is clear. For example, known and clear gives setColour(Red) and setOn(true).
    m_commandLamp->setColour(d.commandChannelLamp || !d.channelsKnown ? Green : Red);
    m_commandLamp->setOn(d.commandChannelLamp || d.channelsKnown);
    m_referenceLamp->setColour(d.referenceChannelLamp || !d.channelsKnown ? Green : Red);
    m_referenceLamp->setOn(d.referenceChannelLamp || d.channelsKnown);

    // A shown fault takes the title line over from the main monitor's title, in red and bold.
    if (d.faultShown) {
        m_title->setText(d.faultText);
        m_title->setStyleSheet(QStringLiteral("color: #ff6060; font-weight: bold;"));
    } else {
        m_title->setText(d.mainTitle);
        m_title->setStyleSheet(QString());
    }
    m_main->setText(d.mainText);
    m_unit->setText(d.mainUnit);
    for (int n = 0; n < 4; ++n)
        m_lines[size_t(n)]->setText(d.smallLines[size_t(n)]);

    // All five boxes list the same monitor names. A box is rebuilt only when its current items
    // differ, so an ordinary redraw does not clear it.
    for (int n = 0; n < 5; ++n) {
        QComboBox *box = m_monitorBoxes[size_t(n)];
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        if (items != d.monitorNames) {
            box->clear();
            box->addItems(d.monitorNames);
        }
        box->setCurrentIndex(d.monitorChoice[size_t(n)]);
        box->setEnabled(d.monitorsEnabled);
    }
    m_up->setEnabled(d.monitorsEnabled);
    m_down->setEnabled(d.monitorsEnabled);

    m_stopWaiting->setVisible(d.stopWaiting);
    m_releaseWait->setText(d.waitText);
    m_releaseWait->setVisible(!d.waitText.isEmpty());

    // The blink starts only if it is not already running, so repeated refreshes do not restart its
    // cycle. Setting m_blinkOn to false and calling blink() turns it true, showing the warning in
    // red at once.
    if (d.communicationLost) {
        if (!m_blinkTimer->isActive()) {
            m_blinkOn = false;
            blink();
            m_blinkTimer->start();
        }
        m_warning->setVisible(true);
    } else {
        m_blinkTimer->stop();
        m_warning->setVisible(false);
    }

    m_on->setEnabled(d.onEnabled);
    m_off->setEnabled(d.offEnabled);
    m_startAction->setEnabled(d.onEnabled);
    m_stopControlAction->setEnabled(d.offEnabled);
    m_maxFrequency->setText(d.maxFrequencyText);
    m_frequencyUnit->setText(d.frequencyUnit);
    // The controller's text replaces the field unless the user is editing it. If "1500" has been
    // typed and the field still has the focus, that text is kept.
    if (!m_reference->hasFocus() || !m_reference->isModified())
        m_reference->setText(m_keypad.referenceText());
    // A knob being dragged keeps the user's position rather than snapping back to the controller's
    // value.
    if (!m_knob->isDragging())
        m_knob->setValue(m_keypad.knobPosition());

    QStringList nodes;
    for (int i = 0; i < m_nodes->count(); ++i)
        nodes << m_nodes->itemText(i);
    // The node list is rebuilt only when its entries change, the same way as the monitor boxes
    // above.
    if (nodes != d.nodeEntries) {
        m_nodes->clear();
        m_nodes->addItems(d.nodeEntries);
    }
    m_nodes->setCurrentIndex(d.nodeIndex);
    m_nodes->setEnabled(d.nodeListEnabled);
    m_scanAction->setEnabled(d.networkCommandsEnabled);
    m_treeAction->setEnabled(d.networkCommandsEnabled);
    // The flag must be cleared on this single exit path; a return added above it would block all
    // later redraws.
    m_refreshing = false;
}
