#pragma once

#include <QString>

#include <array>

class QSettings;

// The fixed maximum of a channel's scale and whether it is used, for the
// monitor panel's and the trend recorder's channels. The maxima are kept in
// the settings store; the on/off state lives only as long as this object, so
// every program run begins with the fixed scales off.
class SignalScaling {
public:
    enum class User { Monitor, Trend };
    static constexpr int ChannelCount = 6;
    static constexpr double DefaultMaximum = 100.0;
    static constexpr double Lowest = 1.0;
    static constexpr double Highest = 2000.0;
    static constexpr int FieldLength = 8;

    // Reads the stored maxima of both users.
    explicit SignalScaling(QSettings &store);

    // Channels are 1-based; a channel outside 1..6 has the default maximum, off.
    double maximum(User user, int channel) const;
    bool isOn(User user, int channel) const;

    // The window's caption for the channel.
    static QString caption(User user, int channel);
    // The text of a maximum as the field shows it (2 decimals).
    static QString fieldText(double maximum);
    // Leaving the field: the text's number held in 1..2000 and shown with 2
    // decimals; a text that is no number shows the lowest value.
    static QString normalisedFieldText(const QString &text);
    // Whether a character may be typed into the field.
    static bool acceptsCharacter(QChar c);

    // "&Accept": the field's text becomes the channel's maximum and is stored
    // as typed; `on` switches the fixed scale. False when the text is no
    // number (nothing changes then).
    bool accept(User user, int channel, const QString &fieldText, bool on);

private:
    struct Channel {
        double maximum = DefaultMaximum;
        bool on = false;
    };
    static QString valueName(User user, int channel);
    Channel *channel(User user, int channel);
    const Channel *channel(User user, int channel) const;

    QSettings &m_store;
    std::array<Channel, ChannelCount> m_monitor{};
    std::array<Channel, ChannelCount> m_trend{};
};
