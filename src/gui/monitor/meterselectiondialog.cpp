/*
 * Builds a window that shows one sample meter and one radio button per meter type in side-by-side
 * columns, with lists for LED colour, chart colour and time span below them. The button group ids
 * equal the type indexes, so m_types, m_samples and the checked id all share one numbering.
 * setSelection loads capped stored values into the controls, selection() reads them back, and
 * choose() wraps both around a modal run. Clicking a sample checks its type through the event
 * filter. Picking a colour also checks the meter type that uses that colour.
 */
#include "gui/monitor/meterselectiondialog.h"

#include "gui/widgets/angulargauge.h"
#include "gui/widgets/lineargauge.h"
#include "gui/widgets/sevensegmentdisplay.h"
#include "gui/widgets/slidingscale.h"
#include "gui/widgets/stripchart.h"
#include "monitor/monitorconversion.h"
#include "monitor/monitorkeys.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QColor rgb(quint32 value)
{
    // QColor::fromRgb with a QRgb ignores the alpha part, so every colour built here is opaque.
    return QColor::fromRgb(QRgb(value));
}

} // namespace

MeterSelectionDialog::MeterSelectionDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TSETMONI"));
    setWindowTitle(MonitorText::MeterSelectionCaption);
    auto *layout = new QVBoxLayout(this);
    auto *hint = new QLabel(MonitorText::MeterSelectionHint);
    QFont bold = hint->font();
    bold.setBold(true);
    hint->setFont(bold);
    layout->addWidget(hint);

    auto *grid = new QGridLayout;
    m_group = new QButtonGroup(this);
    auto *angular = new AngularGauge;
    angular->setRange(0, 60);
    angular->setValue(42);
    angular->setUnit(QStringLiteral("Hz"));
    angular->setColourBands(
        {{48, QColor(0x2e, 0xa0, 0x43)}, {54, QColor(0xe8, 0xc2, 0x1c)}, {60, QColor(0xd0, 0x30, 0x30)}});
    auto *linear = new LinearGauge(Qt::Vertical);
    linear->setRange(0, 100);
    linear->setValue(65);
    linear->setUnit(QStringLiteral("%"));
    auto *sliding = new SlidingScale;
    sliding->setRange(0, 100);
    sliding->setSpan(40);
    sliding->setValue(55);
    m_digits = new SevenSegmentDisplay;
    m_digits->setDigitCount(5);
    m_digits->setDecimals(1);
    m_digits->setValue(12.3);
    auto *chart = new StripChart(1);
    // The x values are seconds since the epoch. The 41 points below, 0.25 s apart, span exactly
    // the 10-second window that starts at now.
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    chart->setTimeWindow(now, 10, QString());
    for (int i = 0; i <= 40; ++i)
        chart->addPoint(0, now + i * 0.25, 50 + 35 * std::sin(i / 4.0));
    // With no interactions the sample chart cannot be dragged or zoomed, so a press on it only
    // selects the strip chart type.
    chart->setInteractions({});
    chart->xAxis->setTickLabels(false); // too small for clock times
    // This order must match the type numbering, because sample t sits above button t, and button t
    // gets group id t.
    m_samples = {angular, linear, sliding, m_digits, chart};
    for (int t = 0; t < MeterSelection::TypeCount; ++t) {
        auto *button = new QRadioButton(MeterSettings::meterTypeText(t));
        m_types[size_t(t)] = button;
        m_group->addButton(button, t);
        QWidget *sample = m_samples[size_t(t)];
        sample->setFixedSize(150, 120);
        sample->setCursor(Qt::PointingHandCursor);
        // The filter goes on the sample and on every child widget it already has. A press on a
        // child is reported to the filter as well, not only a press on the sample's own area.
        sample->installEventFilter(this);
        for (QWidget *child : sample->findChildren<QWidget *>())
            child->installEventFilter(this);
        grid->addWidget(sample, 0, t, Qt::AlignHCenter);
        grid->addWidget(button, 1, t, Qt::AlignHCenter);
    }
    layout->addLayout(grid);

    auto *form = new QFormLayout;
    m_ledColour = new QComboBox;
    // The LED list always has four entries, indexes 0 to 3. setSelection relies on this when it
    // folds a stored 4 into index 0.
    for (int i = 0; i < 4; ++i)
        m_ledColour->addItem(MeterSettings::ledColourText(i));
    m_chartColour = new QComboBox;
    m_chartColour->setObjectName(QStringLiteral("SIGCOLORBOX"));
    for (int i = 0; i < MeterSelection::ColourCount; ++i)
        m_chartColour->addItem(MeterSettings::chartColourText(i));
    m_dot = new QLabel;
    m_dot->setFixedSize(16, 16);
    auto *chartRow = new QHBoxLayout;
    chartRow->addWidget(m_chartColour, 1);
    chartRow->addWidget(m_dot);
    m_timeSpan = new QComboBox;
    m_timeSpan->setObjectName(QStringLiteral("TIMEBASE"));
    for (int i = 0; i < MonitorTimeSpan::Count; ++i)
        m_timeSpan->addItem(MonitorTimeSpan::text(i));
    form->addRow(QStringLiteral("LED colour:"), m_ledColour);
    form->addRow(QStringLiteral("Chart colour:"), chartRow);
    form->addRow(QStringLiteral("Time span:"), m_timeSpan);
    layout->addLayout(form);
    auto *note = new QLabel(MonitorText::MeterSelectionNote);
    note->setStyleSheet(QStringLiteral("color: #555;"));
    layout->addWidget(note);

    auto *buttons = new QDialogButtonBox;
    QPushButton *accept = buttons->addButton(QStringLiteral("&Accept"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    accept->setObjectName(QStringLiteral("AcceptButton"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // activated fires only on a user's choice, not on setCurrentIndex. Loading a selection
    // therefore never changes the checked meter type.
    connect(m_ledColour, &QComboBox::activated, this, [this](int index) {
        m_types[MeterSelection::Digital]->setChecked(true);
        m_digits->setDigitColour(rgb(MonitorColour::led(index)));
    });
    connect(m_chartColour, &QComboBox::activated, this, [this] {
        m_types[MeterSelection::StripChart]->setChecked(true);
        updateDot();
    });
    // This also follows programmatic index changes, so the dot and the sample line keep the list's
    // colour whatever changed it.
    connect(m_chartColour, &QComboBox::currentIndexChanged, this, [this] { updateDot(); });
}

void MeterSelectionDialog::updateDot()
{
    const QColor c = rgb(MonitorColour::chart(m_chartColour->currentIndex()));
    // The cast depends on the strip chart sample sitting at the StripChart index of m_samples.
    static_cast<StripChart *>(m_samples[MeterSelection::StripChart])->setLineColour(0, c);
    m_dot->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #666; border-radius: 8px;").arg(c.name()));
}

void MeterSelectionDialog::setSelection(const MeterSelection &s)
{
    // Out-of-range types are clamped: -1 becomes the first type, and anything past the last type
    // becomes the last. The result is kept in m_typeOnShow.
    m_typeOnShow = qBound(0, s.meterType, MeterSelection::TypeCount - 1);
    m_types[size_t(m_typeOnShow)]->setChecked(true);
    // A stored 4 is lime, the list's first colour.
    const int led = qMin(s.ledColour, 4);
    // Example: a stored 7 is capped to 4, so the list shows index 0 and the display uses the
    // colour for 4. A stored 2 shows index 2 with colour 2, and a negative value shows index 0.
    m_ledColour->setCurrentIndex(led >= 4 ? 0 : qMax(0, led));
    m_digits->setDigitColour(rgb(MonitorColour::led(led)));
    m_timeSpan->setCurrentIndex(qBound(0, s.timeSpan, MonitorTimeSpan::Last));
    // The chart colour index is clamped to 0..4.
    m_chartColour->setCurrentIndex(qBound(0, s.chartColour, 4));
    updateDot();
}

MeterSelection MeterSelectionDialog::selection() const
{
    MeterSelection s;
    // checkedId is -1 when no button is checked, so that case reads back as type 0.
    s.meterType = qMax(0, m_group->checkedId());
    // The list index is stored as it is, so a stored 4 comes back as 0.
    s.ledColour = m_ledColour->currentIndex();
    s.chartColour = m_chartColour->currentIndex();
    s.timeSpan = m_timeSpan->currentIndex();
    return s;
}

bool MeterSelectionDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The press, not the release, is handled. Returning true keeps the sample from getting it.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int t = 0; t < MeterSelection::TypeCount; ++t) {
            QWidget *sample = m_samples[size_t(t)];
            // A press on a child counts for the sample that contains it.
            if (watched == sample || sample->isAncestorOf(qobject_cast<QWidget *>(watched))) {
                m_types[size_t(t)]->setChecked(true);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

MeterSelection MeterSelectionDialog::choose(QWidget *parent, int channel, const MeterSelection &current, bool *accepted)
{
    MeterSelectionDialog dialog(parent);
    dialog.setProperty("channel", channel);
    dialog.setSelection(current);
    // exec blocks until Accept, Cancel or Escape. Only Accept gives QDialog::Accepted.
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (accepted)
        *accepted = ok;
    // Cancel keeps the meter type of the showing, whatever was clicked since.
    return ok ? dialog.selection() : current;
}
