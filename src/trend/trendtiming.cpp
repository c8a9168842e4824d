/*
 * Implements the trend timing helpers: the time-base table and its span arithmetic, the
 * sample-rate items and text parsing, and the trigger's level text and summary. The time base is
 * looked up by index through item(), which returns null outside the table, so each caller picks
 * its own fallback. restore() and store() keep the index and the knob as text in the settings
 * group.
 */
#include "trend/trendtiming.h"

#include "trend/trendkeys.h"

#include <QSettings>

namespace {

struct TimeBaseItem {
    const char *text;
    double days;
    int n;
    const char *unit;
};

// Each base value is the item's length in seconds times 0.000011574.
constexpr TimeBaseItem kTimeBase[] = {
    {"10 s", 0.00011574, 10, " s"},    {"20 s", 0.00023148, 20, " s"},    {"30 s", 0.00034722, 30, " s"},
    {"1 min", 0.00069444, 1, " min"},  {"2 min", 0.00138888, 2, " min"},  {"3 min", 0.00208332, 3, " min"},
    {"4 min", 0.00277776, 4, " min"},  {"5 min", 0.0034722, 5, " min"},   {"10 min", 0.0069444, 10, " min"},
    {"20 min", 0.0138888, 20, " min"}, {"30 min", 0.0208332, 30, " min"}, {"40 min", 0.0277776, 40, " min"},
    {"50 min", 0.034722, 50, " min"},  {"1 hr", 0.0416664, 1, " hr"},     {"2 hrs", 0.0833328, 2, " hr"},
    {"3 hrs", 0.1249992, 3, " hr"},    {"4 hrs", 0.1666656, 4, " hr"},    {"5 hrs", 0.208332, 5, " hr"},
    {"10 hrs", 0.416664, 10, " hr"},   {"24 hrs", 0.9999936, 24, " hr"},
};
constexpr int kTimeBaseCount = int(sizeof(kTimeBase) / sizeof(kTimeBase[0]));

// Null for any index outside 0..kTimeBaseCount-1; span() and baseValue() then return FallbackSpan,
// and the labels return empty text.
const TimeBaseItem *item(int index)
{
    return index >= 0 && index < kTimeBaseCount ? &kTimeBase[index] : nullptr;
}

} // namespace

QStringList TrendTimeBase::items()
{
    QStringList list;
    for (const TimeBaseItem &i : kTimeBase)
        list << QLatin1String(i.text);
    return list;
}

int TrendTimeBase::itemCount()
{
    return kTimeBaseCount;
}

double TrendTimeBase::baseValue(int index)
{
    const TimeBaseItem *i = item(index);
    return i ? i->days : FallbackSpan;
}

double TrendTimeBase::span() const
{
    const TimeBaseItem *i = item(index);
    // The knob scales the item linearly in percent: item 1 at knob 50 is 0.00023148 × 50 / 100 =
    // 0.00011574 days.
    return i ? i->days * knob / 100.0 : FallbackSpan;
}

QString TrendTimeBase::spanLabel() const
{
    const TimeBaseItem *i = item(index);
    if (!i)
        return QString();
    // Uses the item's count and unit rather than its days: "1 hr" at knob 25 gives "0.25 hr".
    return QString::number(knob / 100.0 * i->n, 'f', 2) + QLatin1String(i->unit);
}

QString TrendTimeBase::minimumLabel() const
{
    const TimeBaseItem *i = item(index);
    return i ? QString::number(i->n / 100.0, 'f', 2) : QString();
}

TrendTimeBase TrendTimeBase::restore(QSettings &store)
{
    store.beginGroup(TrendKeys::SettingsGroup);
    TrendTimeBase t;
    bool ok = false;
    t.index = store.value(TrendKeys::TimeBase, DefaultIndex).toInt(&ok);
    // A failed conversion, or an index outside the table, is reset to DefaultIndex and the
    // correction is written back.
    if (!ok || t.index < 0 || t.index >= kTimeBaseCount) {
        t.index = DefaultIndex;
        store.setValue(TrendKeys::TimeBase, QString::number(DefaultIndex));
    }
    t.knob = store.value(TrendKeys::TimeBaseKnob, DefaultKnob).toInt(&ok);
    // A bad knob also resets the index, even a valid one, but only the knob's key is rewritten.
    if (!ok || t.knob < 1 || t.knob > 100) {
        t.index = DefaultIndex;
        t.knob = DefaultKnob;
        store.setValue(TrendKeys::TimeBaseKnob, QString::number(DefaultKnob));
    }
    store.endGroup();
    return t;
}

void TrendTimeBase::store(QSettings &store) const
{
    store.beginGroup(TrendKeys::SettingsGroup);
    store.setValue(TrendKeys::TimeBase, QString::number(index));
    store.setValue(TrendKeys::TimeBaseKnob, QString::number(knob));
    store.endGroup();
}

QStringList TrendSampleRate::items()
{
    return {QStringLiteral("1"),  QStringLiteral("5"),  QStringLiteral("10"),
            QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("Custom")};
}

quint16 TrendSampleRate::rateOfItem(int item, quint16 custom)
{
    static constexpr quint16 rates[] = {1, 5, 10, 15, 20};
    // Items 0..4 map to the fixed rates; CustomItem and any other value, negatives included,
    // return custom.
    if (item >= 0 && item < CustomItem)
        return rates[item];
    return custom;
}

quint16 TrendSampleRate::valueOfText(const QString &text)
{
    bool ok = false;
    // Parsed as a 64-bit number so that text wider than 16 bits still reads: "70000" becomes 70000
    // & 0xFFFF = 4464. Text that is not a number gives 0, which atLeastOne() turns into 1.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    // Kept as the 16-bit number it is stored as: -1 becomes 65535.
    return ok ? quint16(v & 0xFFFF) : 0;
}

QStringList TrendTrigger::channelItems()
{
    return {QStringLiteral("Auto"),     QStringLiteral("Signal 1"), QStringLiteral("Signal 2"),
            QStringLiteral("Signal 3"), QStringLiteral("Signal 4"), QStringLiteral("Signal 5"),
            QStringLiteral("Signal 6")};
}

QStringList TrendTrigger::edgeItems()
{
    return {QStringLiteral("Rise"), QStringLiteral("Fall")};
}

double TrendTrigger::levelOfText(const QString &text)
{
    bool ok = false;
    const double v = text.left(10).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

QString TrendTrigger::levelText(double level)
{
    // Two decimals, then cut to 10 characters: 1234567.891 gives "1234567.89", and longer numbers
    // lose their last characters.
    return QString::number(level, 'f', 2).left(10);
}

QStringList TrendTrigger::kindItems()
{
    return {QStringLiteral("Level (gate)"), QStringLiteral("Edge (pre-trigger)")};
}

QString TrendTrigger::summary() const
{
    if (channel == 0)
        return QStringLiteral("Auto (no trigger)");
    QString text = QStringLiteral("Signal %1, %2, level %3")
                       .arg(channel)
                       .arg(fallEdge ? QStringLiteral("Fall") : QStringLiteral("Rise"), levelText(level));
    // The edge text takes the place of the single-shot note, so singleShot is not shown when edge
    // is set.
    if (edge)
        return text + QStringLiteral(", edge, %1 s before").arg(QString::number(preSeconds, 'f', 1));
    return singleShot ? text + QStringLiteral(", single shot") : text;
}
