/*
 * Reads and writes the monitor panel's per-channel meter choices in QSettings under
 * MonitorKeys::SettingsGroup, one key per field with the channel number appended and values stored
 * as decimal text. readValue falls back to a default for an absent key, repairs unreadable or
 * out-of-range values and writes the repair back; load and loadPiTimeSpan pass each field's range
 * to it. The text functions turn stored indices into display names.
 */
#include "monitor/metersettings.h"

#include "monitor/monitorconversion.h"
#include "monitor/monitorkeys.h"

#include <QSettings>

int MeterSettings::readValue(const QString &key, int defaultValue, int low, int high, int lowReplacement,
                             int highReplacement)
{
    const QString path = MonitorKeys::SettingsGroup + QLatin1Char('/') + key;
    const QVariant stored = m_store.value(path);
    // An absent key returns the default without writing anything.
    if (!stored.isValid())
        return defaultValue;
    bool ok = false;
    // Surrounding blanks are trimmed, so " 3 " parses as 3; text that is not a number leaves ok
    // false.
    const int value = stored.toString().trimmed().toInt(&ok);
    int repaired = value;
    // Example with range 0..4 and replacements 0 and 4: stored "7" becomes 4, "-1" becomes 0, and
    // "x" becomes the default.
    if (!ok)
        repaired = defaultValue;
    else if (value < low)
        repaired = lowReplacement;
    else if (value > high)
        repaired = highReplacement;
    // Written back only when the text failed to parse or the value changed, so a valid entry is
    // never rewritten.
    if (!ok || repaired != value)
        writeValue(key, repaired);
    return repaired;
}

void MeterSettings::writeValue(const QString &key, int value)
{
    m_store.setValue(MonitorKeys::SettingsGroup + QLatin1Char('/') + key, QString::number(value));
}

MeterSelection MeterSettings::load(int channel)
{
    const QString n = QString::number(channel);
    MeterSelection s;
    // An unknown meter type on either side becomes 0, the angular gauge.
    s.meterType = readValue(MonitorKeys::MeterType + n, 0, 0, MeterSelection::TypeCount - 1, 0, 0);
    // Colour indices outside 0..4 go to the nearer end: below 0 to 0, above 4 to 4.
    s.ledColour = readValue(MonitorKeys::LedColour + n, 0, 0, 4, 0, 4);
    s.chartColour = readValue(MonitorKeys::ChartColour + n, 0, 0, 4, 0, 4);
    s.timeSpan = readValue(MonitorKeys::TimeSpan + n, MeterSelection::DefaultTimeSpan, 0, MonitorTimeSpan::Last, 0,
                           MonitorTimeSpan::Last);
    return s;
}

void MeterSettings::store(int channel, const MeterSelection &s)
{
    const QString n = QString::number(channel);
    writeValue(MonitorKeys::MeterType + n, s.meterType);
    writeValue(MonitorKeys::LedColour + n, s.ledColour);
    writeValue(MonitorKeys::ChartColour + n, s.chartColour);
    writeValue(MonitorKeys::TimeSpan + n, s.timeSpan);
}

int MeterSettings::loadPiTimeSpan()
{
    // The PI chart's span uses the TimeSpan key with channel 5 as its suffix and its own default.
    return readValue(MonitorKeys::TimeSpan + QString::number(PiChannel), MeterSelection::DefaultPiTimeSpan, 0,
                     MonitorTimeSpan::Last, 0, MonitorTimeSpan::Last);
}

void MeterSettings::storePiTimeSpan(int timeSpan)
{
    writeValue(MonitorKeys::TimeSpan + QString::number(PiChannel), timeSpan);
}

QString MeterSettings::meterTypeText(int type)
{
    switch (type) {
    case MeterSelection::LinearGauge: return QStringLiteral("Linear Gauge");
    case MeterSelection::SlidingScale: return QStringLiteral("Sliding Scale");
    case MeterSelection::Digital: return QStringLiteral("LED Display");
    case MeterSelection::StripChart: return QStringLiteral("Trending");
    // Any type outside 1..4, including 0, reads as the angular gauge.
    default: return QStringLiteral("Angular Gauge");
    }
}

QString MeterSettings::ledColourText(int index)
{
    switch (index) {
    case 1: return QStringLiteral("Red");
    case 2: return QStringLiteral("Blue");
    case 3: return QStringLiteral("Yellow");
    // Index 0, 4 and any other value outside 1..3 show Lime.
    default: return QStringLiteral("Lime");
    }
}

QString MeterSettings::chartColourText(int index)
{
    switch (index) {
    case 1: return QStringLiteral("Red");
    case 2: return QStringLiteral("Blue");
    case 3: return QStringLiteral("Yellow");
    case 4: return QStringLiteral("Lime");
    // Index 0 and any value outside 1..4 show Black.
    default: return QStringLiteral("Black");
    }
}
