/*
 * Loads and saves the recorder's trend display settings in a QSettings store, and converts their
 * values. restore() reads the settings group, the colour group, one group for each channel's line
 * width, and the scaling group. Each raw value passes through the parsers below, so a missing or
 * unreadable text falls back to a default and an out-of-range number is replaced. store() writes
 * the same groups back except the colours, which storeColour() writes one channel at a time. Every
 * value is kept as text, with booleans as "1" or "0". The colour helpers convert between the
 * stored 0x00BBGGRR number and QColor, and the scaling helpers check a field's text when the field
 * is left.
 */
#include "trend/trendsettings.h"

#include "trend/trendkeys.h"

#include <QSettings>

#include <algorithm>

namespace {

// Accepts "1"/"true" and "0"/"false" in any case and with surrounding spaces; anything else, such
// as "yes", and a missing key both give the fallback.
bool readBool(QSettings &store, const QString &key, bool fallback)
{
    const QVariant v = store.value(key);
    if (!v.isValid())
        return fallback;
    const QString t = v.toString().trimmed().toLower();
    if (t == QLatin1String("1") || t == QLatin1String("true"))
        return true;
    if (t == QLatin1String("0") || t == QLatin1String("false"))
        return false;
    return fallback;
}

// A value that is present but not a whole number still sets *present to true and returns the
// fallback; restore() relies on this to tell a missing Y range from a bad one.
int readInt(QSettings &store, const QString &key, int fallback, bool *present = nullptr)
{
    const QVariant v = store.value(key);
    bool ok = false;
    const int i = v.toString().trimmed().toInt(&ok);
    if (present)
        *present = v.isValid();
    return ok ? i : fallback;
}

QString boolText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString twoDecimals(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

// Every channel's scaling text starts as 0.00 to 100.00, the same defaults restore() uses for
// missing keys.
TrendSettings::TrendSettings()
{
    scaleMin.fill(QStringLiteral("0.00"));
    scaleMax.fill(QStringLiteral("100.00"));
}

std::array<unsigned, TrendChannelCount> TrendSettings::defaultColours()
{
    // Red, blue, black, green, purple, aqua.
    return {255, 16711680, 0, 32768, 8388736, 16776960};
}

QStringList TrendSettings::gridItems()
{
    return {QStringLiteral("Solid"),        QStringLiteral("Dash"),         QStringLiteral("Dots"),
            QStringLiteral("Dot Dash Dot"), QStringLiteral("Dash Dot Dot"), QStringLiteral("None")};
}

QStringList TrendSettings::yRangeItems()
{
    return {QStringLiteral("0 - 120%"), QStringLiteral("-120% to 120%")};
}

QStringList TrendSettings::lineWidthItems()
{
    return {QStringLiteral("1X"), QStringLiteral("2X"), QStringLiteral("3X"), QStringLiteral("4X")};
}

TrendSettings TrendSettings::restore(QSettings &store)
{
    TrendSettings s;
    store.beginGroup(TrendKeys::SettingsGroup);
    s.legend = readBool(store, TrendKeys::Legend, false);
    s.ampm = readBool(store, TrendKeys::AmPm, true);
    s.grid = readInt(store, TrendKeys::Grid, 0);
    // Grid items run from 0 to GridNone (5); anything else, such as 9 or a negative number,
    // selects item 0.
    if (s.grid < 0 || s.grid > GridNone)
        s.grid = 0;
    bool present = false;
    // The fallback -1 sends an unreadable text into the out-of-range branch: "abc" reads as -1,
    // becomes 0, and "0" is written back, while a missing key becomes 0 without any write.
    s.yScale = readInt(store, TrendKeys::YScale, -1, &present);
    if (!present) {
        s.yScale = 0;
    } else if (s.yScale < 0 || s.yScale >= YRangeCount) {
        s.yScale = 0;
        store.setValue(TrendKeys::YScale, QStringLiteral("0"));
    }
    s.autoY = readBool(store, TrendKeys::AutoY, true);
    s.maxY = readBool(store, TrendKeys::MaxY, true);
    s.minY = readBool(store, TrendKeys::MinY, true);
    s.realValues = readBool(store, TrendKeys::RealValues, false);
    store.endGroup();

    const auto defaults = defaultColours();
    store.beginGroup(TrendKeys::ColoursGroup);
    for (int n = 0; n < TrendChannelCount; ++n) {
        bool ok = false;
        // The colour is parsed as an unsigned 64-bit number, so a text such as "-1" fails, a value
        // above 0xFFFFFF is refused, and in both cases the channel keeps its default colour.
        const qulonglong c = store.value(TrendKeys::colourValue(n + 1)).toString().trimmed().toULongLong(&ok);
        s.colours[size_t(n)] = ok && c <= 0xFFFFFF ? unsigned(c) : defaults[size_t(n)];
    }
    store.endGroup();

    for (int n = 0; n < TrendChannelCount; ++n) {
        store.beginGroup(TrendKeys::lineWidthGroup(n + 1));
        // A missing width gives DefaultLineWidth (1), but a stored width outside 0..3 gives item
        // 0, not the default.
        int w = readInt(store, TrendKeys::lineWidthValue(n + 1), DefaultLineWidth);
        if (w < 0 || w >= LineWidthCount)
            w = 0;
        s.lineWidth[size_t(n)] = w;
        store.endGroup();
    }

    store.beginGroup(TrendKeys::ScalingGroup);
    for (int n = 0; n < TrendChannelCount; ++n) {
        s.scaleMin[size_t(n)] = store.value(TrendKeys::scalingMinValue(n + 1), QStringLiteral("0.00")).toString();
        s.scaleMax[size_t(n)] = store.value(TrendKeys::scalingMaxValue(n + 1), QStringLiteral("100.00")).toString();
        s.scaleActive[size_t(n)] = readBool(store, TrendKeys::scalingActiveValue(n + 1), false);
        // Units are cut to UnitLength characters, so "RPMs" reads as "RPM"; the scaling minimum
        // and maximum texts are taken as stored, with no check.
        s.units[size_t(n)] = store.value(TrendKeys::scalingUnitValue(n + 1)).toString().left(UnitLength);
    }
    store.endGroup();
    return s;
}

void TrendSettings::store(QSettings &store) const
{
    store.beginGroup(TrendKeys::SettingsGroup);
    store.setValue(TrendKeys::AmPm, boolText(ampm));
    store.setValue(TrendKeys::RealValues, boolText(realValues));
    store.setValue(TrendKeys::Legend, boolText(legend));
    store.setValue(TrendKeys::Grid, QString::number(grid));
    store.setValue(TrendKeys::YScale, QString::number(yScale));
    store.setValue(TrendKeys::AutoY, boolText(autoY));
    store.setValue(TrendKeys::MaxY, boolText(maxY));
    store.setValue(TrendKeys::MinY, boolText(minY));
    store.endGroup();
    for (int n = 0; n < TrendChannelCount; ++n) {
        store.beginGroup(TrendKeys::lineWidthGroup(n + 1));
        store.setValue(TrendKeys::lineWidthValue(n + 1), QString::number(lineWidth[size_t(n)]));
        store.endGroup();
    }
    store.beginGroup(TrendKeys::ScalingGroup);
    for (int n = 0; n < TrendChannelCount; ++n)
        store.setValue(TrendKeys::scalingMinValue(n + 1), scaleMin[size_t(n)]);
    for (int n = 0; n < TrendChannelCount; ++n)
        store.setValue(TrendKeys::scalingMaxValue(n + 1), scaleMax[size_t(n)]);
    for (int n = 0; n < TrendChannelCount; ++n)
        store.setValue(TrendKeys::scalingActiveValue(n + 1), boolText(scaleActive[size_t(n)]));
    for (int n = 0; n < TrendChannelCount; ++n)
        store.setValue(TrendKeys::scalingUnitValue(n + 1), units[size_t(n)].left(UnitLength));
    store.endGroup();
}

// n is 0-based; the key uses n + 1, as in restore().
void TrendSettings::storeColour(QSettings &store, int n, unsigned colour)
{
    store.beginGroup(TrendKeys::ColoursGroup);
    store.setValue(TrendKeys::colourValue(n + 1), QString::number(colour));
    store.endGroup();
}

QString TrendSettings::axisTimeFormat() const
{
    return ampm ? QStringLiteral("hh:mm:ss.zzz AP") : QStringLiteral("HH:mm:ss.zzz");
}

QString TrendSettings::clockFormat() const
{
    return ampm ? QStringLiteral("hh:mm:ss AP") : QStringLiteral("HH:mm:ss");
}

QColor TrendSettings::colour(unsigned bgr)
{
    // The low byte is red: 0x123456 gives red 0x56, green 0x34, blue 0x12. colourNumber() packs
    // the bytes the same way and ignores alpha.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

unsigned TrendSettings::colourNumber(const QColor &colour)
{
    return unsigned(colour.red()) | unsigned(colour.green()) << 8 | unsigned(colour.blue()) << 16;
}

namespace {

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

std::optional<QString> TrendSettings::leaveScalingMinimum(const QString &minimum, const QString &maximum)
{
    // Only a readable maximum below a readable minimum refuses the text; an unreadable maximum
    // never blocks it. Otherwise the minimum (0 when unreadable) is clamped to ±ScalingLimit:
    // "2500" against "3000" gives "2000.00", and "abc" gives "0.00".
    const std::optional<double> lo = number(minimum);
    const std::optional<double> hi = number(maximum);
    if (lo && hi && *lo > *hi)
        return std::nullopt;
    return twoDecimals(std::clamp(lo.value_or(0), -ScalingLimit, ScalingLimit));
}

std::optional<QString> TrendSettings::leaveScalingMaximum(const QString &minimum, const QString &maximum)
{
    // Mirrors leaveScalingMinimum(): "5" against a minimum of "10" is refused, and "-3000" against
    // "-4000" gives "-2000.00".
    const std::optional<double> lo = number(minimum);
    const std::optional<double> hi = number(maximum);
    if (lo && hi && *hi < *lo)
        return std::nullopt;
    return twoDecimals(std::clamp(hi.value_or(0), -ScalingLimit, ScalingLimit));
}

double TrendSettings::fixedMaximum(QSettings &store, int n)
{
    store.beginGroup(TrendKeys::FixedScaleGroup);
    // The text is cut to 20 characters before parsing. A missing key reads as "100.0", and an
    // unreadable text also gives 100.0.
    const QString text = store.value(TrendKeys::fixedScaleValue(n + 1), QStringLiteral("100.0")).toString().left(20);
    store.endGroup();
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 100.0;
}
