/*
 * Converts between the values a user sees and the 16-bit integers held in drive registers,
 * following each definition's edit type and scale, and supplies the small helpers that views and
 * printers share: mode names, option lookup, decimals, range checks and the entry id. encodeNumber
 * and inRange both multiply by the scale and round through roundToInt, so a value that passes
 * inRange is compared as the same integer it codes to.
 */
#include "params/parameterdefinition.h"

#include <cmath>

const char *controlModeName(ControlMode mode)
{
    static const char *const names[] = {"VF", "PG", "FL", "FLPG"};
    const std::size_t i = modeIndex(mode);
    // A mode outside 0..3 gives "?" instead of reading past the array.
    return i < std::size(names) ? names[i] : "?";
}

std::optional<ControlMode> parseControlMode(const QString &text)
{
    // Case is ignored, so "flpg" parses to FLPG.
    for (int m = 0; m < ControlModeCount; ++m)
        if (text.compare(QLatin1String(controlModeName(controlModeAt(m))), Qt::CaseInsensitive) == 0)
            return controlModeAt(m);
    return std::nullopt;
}

int OptionItem::value() const
{
    bool ok = false;
    // Only the first three characters are read, so "001:60Hz NEMA" gives 1; text that does not
    // start with three decimal digits gives -1.
    const int v = text.left(3).toInt(&ok, 10);
    return ok ? v : -1;
}

const OptionItem *OptionList::find(int v) const
{
    for (const OptionItem &item : items)
        if (item.value() == v)
            return &item;
    return nullptr;
}

int OptionList::highestValue() const
{
    // Starting at -1 makes an empty list report -1.
    int highest = -1;
    for (const OptionItem &item : items)
        highest = std::max(highest, item.value());
    return highest;
}

int decimalsForScale(double scale)
{
    const double s = std::fabs(scale);
    // The sign of the scale is ignored: a scale of 100 gives 2 decimals, 50 gives 1, and anything
    // below 10 gives 0.
    if (s >= 10000)
        return 4;
    if (s >= 1000)
        return 3;
    if (s >= 100)
        return 2;
    if (s >= 10)
        return 1;
    return 0;
}

int ParameterDefinition::decimals() const
{
    return decimalsForScale(scale);
}

qint64 roundToInt(long double v)
{
    return static_cast<qint64>(std::llround(v));
}

quint16 encodeNumber(const ParameterDefinition &entry, double v)
{
    const long double scale = entry.scale;
    if (entry.editType == EditType::Numeric) {
        // The magnitude is rounded before the sign is applied, so halves round away from zero on
        // both sides. A negative value becomes 16-bit two's complement: -1.5 at scale 10 gives r =
        // 15 and the register value 65521.
        const qint64 r = roundToInt(std::fabs(static_cast<long double>(v)) * scale);
        if (v < 0)
            return static_cast<quint16>((65536 - r) & 0xFFFF);
        return static_cast<quint16>(r & 0xFFFF);
    }
    if (entry.editType == EditType::List || entry.editType == EditType::Reference)
        return static_cast<quint16>(roundToInt(static_cast<long double>(v) * scale) & 0xFFFF);
    return 0;
}

double decodeValue(const ParameterDefinition &entry, quint16 raw)
{
    // A list value is the raw integer itself and is returned before the scale is checked.
    if (entry.editType == EditType::List)
        return raw;
    if (entry.scale == 0)
        return 0; // a table error; the transfer reports it
    if (entry.editType == EditType::Reference)
        return raw / static_cast<double>(entry.scale);
    long r = raw;
    // Raw values are read as signed only when the minimum is negative. At scale 10, 65521 decodes
    // to -1.5 when min is -100, but to 6552.1 when min is 0.
    if (raw >= 0x8000 && entry.min < 0)
        r -= 65536;
    return r / static_cast<double>(entry.scale);
}

bool inRange(const ParameterDefinition &entry, double v)
{
    const long double scale = entry.scale;
    // Value and limits are compared as scaled integers, so with scale 10 and max 50, a value of
    // 50.04 rounds to 500 and passes.
    const qint64 value = roundToInt(static_cast<long double>(v) * scale);
    const qint64 lo = roundToInt(static_cast<long double>(entry.min) * scale);
    const qint64 hi = roundToInt(static_cast<long double>(entry.max) * scale);
    return value >= lo && value <= hi;
}

QString formatValue(const ParameterDefinition &entry, double v)
{
    // Cutting to ten characters drops trailing characters; it does not round them.
    return QString::number(v, 'f', entry.decimals()).left(10);
}

QString entryId(const ParameterDefinition &entry)
{
    // Page "b5" with index 3 gives "b5-03".
    return entry.pageId + QLatin1Char('-') + QString::number(entry.indexInPage).rightJustified(2, QLatin1Char('0'));
}
