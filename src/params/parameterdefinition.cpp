#include "params/parameterdefinition.h"

#include <cmath>

const char *ControlModeName(int mode)
{
    static const char *const names[] = {"VF", "PG", "FL", "FLPG"};
    return mode >= 0 && mode < ControlModeCount ? names[mode] : "?";
}

int ParseControlMode(const QString &text)
{
    for (int m = 0; m < ControlModeCount; ++m)
        if (text.compare(QLatin1String(ControlModeName(m)), Qt::CaseInsensitive) == 0)
            return m;
    return -1;
}

int OptionItem::Value() const
{
    bool ok = false;
    const int v = Text.left(3).toInt(&ok, 10);
    return ok ? v : -1;
}

const OptionItem *OptionList::Find(int v) const
{
    for (const OptionItem &item : Items)
        if (item.Value() == v)
            return &item;
    return nullptr;
}

int OptionList::HighestValue() const
{
    int highest = -1;
    for (const OptionItem &item : Items)
        highest = std::max(highest, item.Value());
    return highest;
}

int DecimalsForScale(double scale)
{
    const double s = std::fabs(scale);
    if (s >= 10000) return 4;
    if (s >= 1000) return 3;
    if (s >= 100) return 2;
    if (s >= 10) return 1;
    return 0;
}

int ParameterDefinition::Decimals() const { return DecimalsForScale(Scale); }

qint64 RoundToInt(long double v)
{
    return static_cast<qint64>(std::llround(v));
}

quint16 EncodeNumber(const ParameterDefinition &entry, double v)
{
    const long double scale = entry.Scale;
    if (entry.EditType == 0) {
        const qint64 r = RoundToInt(std::fabs(static_cast<long double>(v)) * scale);
        if (v < 0)
            return static_cast<quint16>((65536 - r) & 0xFFFF);
        return static_cast<quint16>(r & 0xFFFF);
    }
    if (entry.EditType == 1 || entry.EditType == 2)
        return static_cast<quint16>(RoundToInt(static_cast<long double>(v) * scale) & 0xFFFF);
    return 0;
}

quint16 EncodeValue(const ParameterDefinition &entry, int mode)
{
    return EncodeNumber(entry, entry.Values[mode]);
}

double DecodeValue(const ParameterDefinition &entry, quint16 raw)
{
    if (entry.EditType == 1)
        return raw;
    if (entry.Scale == 0)
        return 0; // a table error; the transfer reports it
    if (entry.EditType == 2)
        return raw / static_cast<double>(entry.Scale);
    long r = raw;
    if (raw >= 0x8000 && entry.Min < 0)
        r -= 65536;
    return r / static_cast<double>(entry.Scale);
}

bool InRange(const ParameterDefinition &entry, double v)
{
    const long double scale = entry.Scale;
    const qint64 value = RoundToInt(static_cast<long double>(v) * scale);
    const qint64 lo = RoundToInt(static_cast<long double>(entry.Min) * scale);
    const qint64 hi = RoundToInt(static_cast<long double>(entry.Max) * scale);
    return value >= lo && value <= hi;
}

QString FormatValue(const ParameterDefinition &entry, double v)
{
    return QString::number(v, 'f', entry.Decimals()).left(10);
}

QString EntryId(const ParameterDefinition &entry)
{
    return entry.PageId + QLatin1Char('-') + QString::number(entry.IndexInPage).rightJustified(2, QLatin1Char('0'));
}
