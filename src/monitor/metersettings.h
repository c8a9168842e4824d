#pragma once

#include <QString>

class QSettings;

// How one channel is drawn: chosen in the meter selection window and kept in
// the settings store.
struct MeterSelection {
    enum Type { AngularGauge = 0, LinearGauge = 1, SlidingScale = 2, Digital = 3, StripChart = 4 };
    static constexpr int TypeCount = 5;
    static constexpr int ColourCount = 5;
    static constexpr int DefaultTimeSpan = 2;
    static constexpr int DefaultPiTimeSpan = 4;

    int meterType = AngularGauge;
    int ledColour = 0;
    int chartColour = 0;
    int timeSpan = DefaultTimeSpan;

    friend bool operator==(const MeterSelection &, const MeterSelection &) = default;
};

// The panel's stored meter settings. Reading repairs what it finds out of
// range and writes the repaired value back, as the values are read at every
// showing of the panel.
class MeterSettings {
public:
    // Channels 1..4; the PI chart's time span is channel 5.
    static constexpr int ChannelCount = 4;
    static constexpr int PiChannel = 5;

    explicit MeterSettings(QSettings &store) : m_store(store) {}

    MeterSelection load(int channel);
    void store(int channel, const MeterSelection &selection);
    int loadPiTimeSpan();
    void storePiTimeSpan(int timeSpan);

    static QString meterTypeText(int type);
    static QString ledColourText(int index);
    static QString chartColourText(int index);

private:
    int readValue(const QString &key, int defaultValue, int low, int high, int lowReplacement, int highReplacement);
    void writeValue(const QString &key, int value);

    QSettings &m_store;
};
