/*
 * Draws a drive: a power row with the mains and motor terminal groups, and a control board below
 * it with rows of I/O groups. Each group is a GroupPanel holding TerminalButtons. ioGroup and
 * powerGroup create the buttons and connect their clicks to the strip's signals, then hand them to
 * group, which frames them under a title button or label. I/O buttons are kept in m_io by
 * assignment slot so that setHint can find them later. paintEvent draws the housing and both
 * boards behind the child widgets, at the geometry the layouts gave m_powerRow and m_board.
 */
#include "gui/hmi/terminalstrip.h"

#include "gui/hmi/terminalbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// Shown in italics at the left of the control board's footer.
const QString TerminalStrip::Note = QStringLiteral("Available I/O depends on installed options.");

namespace {

// Accent colours, one per group. Each is passed both to the group's GroupPanel for its accent bar
// and to every TerminalButton in that group.
const QColor PowerColour(0xc0, 0x39, 0x2b);
const QColor MotorColour(0x2c, 0x3e, 0x50);
const QColor SupplyColour(0xe6, 0x7e, 0x22);
const QColor LogicInColour(0x27, 0xae, 0x60);
const QColor RelayColour(0x8e, 0x44, 0xad);
const QColor LogicOutColour(0xf1, 0xc4, 0x0f);
const QColor AnalogInColour(0x29, 0x80, 0xb9);
const QColor AnalogOutColour(0x16, 0xa0, 0x85);

// A group's frame: a darker panel on the board.
class GroupPanel : public QWidget {
public:
    GroupPanel(const QColor &accent, QWidget *parent) : QWidget(parent), m_accent(accent) {}

protected:
    // Draws a translucent dark rounded frame inset by half a pixel, so the 1-pixel pen falls on
    // whole pixels. It then draws a small accent bar at the top left.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 60), 1));
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(m_accent);
        // The bar covers x 6 to 10 and y 4 to 22, inside the 16-pixel left margin that group gives
        // every panel, so the title never covers it.
        p.drawRoundedRect(QRectF(6, 4, 4, 18), 2, 2);
    }

private:
    QColor m_accent;
};

// One style sheet shared by every group title button and by the motor data button: white bold text
// on a translucent face that lightens on hover and darkens when pressed.
QString groupStyle()
{
    return QStringLiteral("QPushButton { color: white; font-weight: bold; border: 1px solid rgba(255,255,255,90);"
                          " border-radius: 4px; padding: 2px 8px; background: rgba(255,255,255,25); }"
                          "QPushButton:hover { background: rgba(255,255,255,60); }"
                          "QPushButton:pressed { background: rgba(0,0,0,60); }");
}

} // namespace

TerminalStrip::TerminalStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TerminalStrip"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(24, 18, 24, 18);
    v->setSpacing(14);

    // Power side: mains in, motor out.
    m_powerRow = new QWidget(this);
    auto *top = new QHBoxLayout(m_powerRow);
    top->setContentsMargins(14, 12, 14, 12);
    // A null searchGroup inside powerGroup makes the title a plain label. Each of these buttons
    // emits powerTerminalClicked with its caption.
    top->addWidget(powerGroup(QStringLiteral("Input Power"),
                              {QStringLiteral("R/L1"), QStringLiteral("S/L2"), QStringLiteral("T/L3")}, PowerColour));
    // The stretch pushes the motor group to the right edge of the power row.
    top->addStretch(1);
    // The motor data button is placed next to the motor terminals as powerGroup's extra widget.
    // Like the I/O group titles, it emits groupClicked, here with MotorData.
    auto *motorData = new QPushButton(TerminalAssignments::groupCaption(TerminalGroup::MotorData), this);
    motorData->setObjectName(QStringLiteral("motorDataButton"));
    motorData->setToolTip(QStringLiteral("View or edit motor data"));
    motorData->setStyleSheet(groupStyle());
    motorData->setCursor(Qt::PointingHandCursor);
    connect(motorData, &QPushButton::clicked, this, [this] { emit groupClicked(TerminalGroup::MotorData); });
    top->addWidget(powerGroup(QStringLiteral("Motor Connection"),
                              {QStringLiteral("U/T1"), QStringLiteral("V/T2"), QStringLiteral("W/T3")}, MotorColour,
                              motorData));
    v->addWidget(m_powerRow);

    // The control board.
    m_board = new QWidget(this);
    auto *board = new QVBoxLayout(m_board);
    // The top margin of 30 leaves room for "Control terminals", which paintEvent draws above the
    // first row.
    board->setContentsMargins(16, 30, 16, 12);
    board->setSpacing(10);
    // Rows of groups, centred on the board.
    const auto row = [board](std::initializer_list<QWidget *> groups) {
        // Equal stretches on both sides keep each row of groups centred however wide the board is.
        auto *h = new QHBoxLayout;
        h->addStretch(1);
        for (QWidget *g : groups)
            h->addWidget(g);
        h->addStretch(1);
        board->addLayout(h);
    };
    row({powerGroup(QStringLiteral("Logic Powersupply"),
                    {QStringLiteral("+10V"), QStringLiteral("0V"), QStringLiteral("P24"), QStringLiteral("PWR")},
                    SupplyColour),
         ioGroup(TerminalKind::RelayOutput, TerminalGroup::RelayOutputs, RelayColour),
         ioGroup(TerminalKind::LogicOutput, TerminalGroup::LogicOutputs, LogicOutColour)});
    row({ioGroup(TerminalKind::LogicInput, TerminalGroup::LogicInputs, LogicInColour)});
    row({ioGroup(TerminalKind::AnalogInput, TerminalGroup::AnalogInputs, AnalogInColour),
         ioGroup(TerminalKind::AnalogOutput, TerminalGroup::AnalogOutputs, AnalogOutColour)});
    // This stretch keeps the groups at the top and the footer at the bottom of the board.
    board->addStretch(1);
    auto *foot = new QHBoxLayout;
    auto *note = new QLabel(Note, m_board);
    note->setObjectName(QStringLiteral("noteLabel"));
    note->setStyleSheet(QStringLiteral("color: #e8f0e8; font-style: italic;"));
    foot->addWidget(note);
    foot->addStretch(1);
    // Starts hidden. The terminal view shows it through waitLabel() while an editor is opening.
    m_wait = new QLabel(QStringLiteral("Please wait...."), m_board);
    m_wait->setObjectName(QStringLiteral("waitLabel"));
    m_wait->setStyleSheet(QStringLiteral("color: #fff3a0; font-weight: bold;"));
    m_wait->hide();
    foot->addWidget(m_wait);
    board->addLayout(foot);
    // Stretch factor 1 gives the board all the extra height, so the power row keeps its natural
    // height.
    v->addWidget(m_board, 1);
}

// Builds one framed group: a title first, then a row of terminals. A non-null searchGroup makes
// the title a button that emits groupClicked; null gives a plain label. In both cases the terminal
// row is the panel layout's item 1, because item 0 is either the button's layout or the label.
// powerGroup relies on that index.
QWidget *TerminalStrip::group(const QString &title, TerminalGroup *searchGroup, const QList<QWidget *> &terminals,
                              const QColor &accent)
{
    auto *panel = new GroupPanel(accent, this);
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(16, 4, 8, 4);
    v->setSpacing(2);
    if (searchGroup) {
        auto *b = new QPushButton(title, panel);
        // "Relay Outputs" is "relayOutputsButton".
        QString name = title.simplified().remove(QLatin1Char(' ')) + QStringLiteral("Button");
        name[0] = name[0].toLower();
        b->setObjectName(name);
        b->setToolTip(QStringLiteral("View setup"));
        b->setStyleSheet(groupStyle());
        b->setCursor(Qt::PointingHandCursor);
        // A copy is needed because ioGroup passes the address of its own parameter. The lambda
        // keeps this value after that parameter is gone.
        const TerminalGroup g = *searchGroup;
        connect(b, &QPushButton::clicked, this, [this, g] { emit groupClicked(g); });
        auto *h = new QHBoxLayout;
        h->addWidget(b);
        h->addStretch(1);
        v->addLayout(h);
    } else {
        auto *l = new QLabel(title, panel);
        l->setStyleSheet(QStringLiteral("color: white; font-weight: bold; padding: 3px 2px;"));
        v->addWidget(l);
    }
    auto *h = new QHBoxLayout;
    h->setSpacing(2);
    for (QWidget *t : terminals) {
        // The buttons were created with the strip as parent. Reparenting makes the panel own and
        // show them.
        t->setParent(panel);
        h->addWidget(t);
    }
    h->addStretch(1);
    v->addLayout(h);
    return panel;
}

// Creates one button for each terminal numbered 1 to terminalCount(kind); a count of 0 leaves the
// group with only its title button. Each button is stored in m_io under slotOf(kind, n). If two
// terminals map to the same slot, the later button replaces the earlier one in the hash.
QWidget *TerminalStrip::ioGroup(TerminalKind kind, TerminalGroup searchGroup, const QColor &accent)
{
    QList<QWidget *> buttons;
    for (int n = 1; n <= TerminalAssignments::terminalCount(kind); ++n) {
        auto *b = new TerminalButton(TerminalAssignments::caption(kind, n), accent, this);
        b->setObjectName(TerminalAssignments::caption(kind, n));
        m_io.insert(TerminalAssignments::slotOf(kind, n), b);
        // kind and n are captured by value, so each button reports its own terminal.
        connect(b, &QAbstractButton::clicked, this, [this, kind, n] { emit ioTerminalClicked(kind, n); });
        buttons << b;
    }
    return group(TerminalAssignments::groupCaption(searchGroup), &searchGroup, buttons, accent);
}

QWidget *TerminalStrip::powerGroup(const QString &title, const QStringList &captions, const QColor &accent,
                                   QWidget *extra)
{
    QList<QWidget *> buttons;
    for (const QString &c : captions) {
        auto *b = new TerminalButton(c, accent, this);
        b->setObjectName(c);
        connect(b, &QAbstractButton::clicked, this, [this, c] { emit powerTerminalClicked(c); });
        buttons << b;
    }
    QWidget *panel = group(title, nullptr, buttons, accent);
    if (extra) {
        // Item 1 is the terminal row that group built, and it already ends in a stretch. The
        // spacing and the extra widget are therefore added after the stretch, at the panel's right
        // edge.
        auto *h = qobject_cast<QBoxLayout *>(panel->layout()->itemAt(1)->layout());
        h->addSpacing(8);
        h->addWidget(extra, 0, Qt::AlignVCenter);
    }
    return panel;
}

// Nothing happens when no button exists for that terminal. Carriage returns become line breaks and
// the ends are trimmed, so "In 1\r" shows as "In 1". An empty result leaves the button without a
// tooltip.
void TerminalStrip::setHint(TerminalKind kind, int number, const QString &text)
{
    TerminalButton *b = ioButton(kind, number);
    if (!b)
        return;
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    b->setToolTip(shown.trimmed());
}

void TerminalStrip::setModelText(const QString &text)
{
    // The text is only stored here; update() repaints the strip so paintEvent draws it on the
    // power board.
    m_model = text;
    update();
}

TerminalButton *TerminalStrip::ioButton(TerminalKind kind, int number) const
{
    // Returns null for a slot that has no button.
    return m_io.value(TerminalAssignments::slotOf(kind, number));
}

// Paints behind all child widgets: first the window colour, then a metal housing, the power board
// with the drive name and model, and the green control board.
void TerminalStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().color(QPalette::Window));

    // The drive's housing behind both boards.
    const QRectF housing = QRectF(rect()).adjusted(10, 6, -10, -6);
    QLinearGradient metal(housing.topLeft(), housing.bottomLeft());
    metal.setColorAt(0, QColor(0x5d, 0x63, 0x6b));
    metal.setColorAt(1, QColor(0x3b, 0x40, 0x46));
    p.setPen(QPen(QColor(0x22, 0x25, 0x29), 1.5));
    p.setBrush(metal);
    p.drawRoundedRect(housing, 12, 12);

    // The power board and the drive's name between its terminal groups.
    const QRectF power = QRectF(m_powerRow->geometry()).adjusted(0, 0, 0, 0);
    p.setPen(QPen(QColor(0x1c, 0x1c, 0x1c), 1));
    p.setBrush(QColor(0x2a, 0x2d, 0x31));
    p.drawRoundedRect(power, 8, 8);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0xf0, 0xf0, 0xf0));
    // The name sits bottom-aligned in the upper half of the power row, below an 8-pixel inset. The
    // model text is top-aligned from 4 pixels below the middle. For a row 100 high, the name fills
    // y 8 to 50 and the model starts at y 54.
    const QRectF title = power.adjusted(0, 8, 0, -power.height() / 2);
    p.drawText(title, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("KD Series"));
    QFont small = font();
    p.setFont(small);
    p.setPen(QColor(0xbf, 0xc7, 0xcf));
    p.drawText(power.adjusted(0, power.height() / 2 + 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop, m_model);

    // The control board: a circuit board with its name.
    const QRectF board = m_board->geometry();
    QLinearGradient pcb(board.topLeft(), board.bottomRight());
    pcb.setColorAt(0, QColor(0x2e, 0x6b, 0x3f));
    pcb.setColorAt(1, QColor(0x1f, 0x4d, 0x2c));
    p.setPen(QPen(QColor(0x14, 0x33, 0x1d), 1.5));
    p.setBrush(pcb);
    p.drawRoundedRect(board, 8, 8);
    p.setPen(QColor(0xd8, 0xe8, 0xd8));
    QFont label = font();
    label.setBold(true);
    p.setFont(label);
    // The 16-pixel inset matches the board layout's side margins. The text sits in the 30-pixel
    // top margin.
    p.drawText(board.adjusted(16, 6, -16, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Control terminals"));
    // Mounting holes in the corners.
    p.setPen(QPen(QColor(0xc8, 0xb0, 0x60), 2));
    p.setBrush(QColor(0x1a, 0x1a, 0x1a));
    // Four holes of radius 4, each 9 pixels in from a corner of the board.
    for (const QPointF &c : {board.topLeft() + QPointF(9, 9), board.topRight() + QPointF(-9, 9),
                             board.bottomLeft() + QPointF(9, -9), board.bottomRight() + QPointF(-9, -9)})
        p.drawEllipse(c, 4, 4);
}
