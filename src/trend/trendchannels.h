#pragma once

#include "poll/signallist.h"
#include "trend/trendconversion.h"
#include "trend/trendplot.h"
#include "trend/trendsettings.h"

#include <QList>
#include <QString>

#include <array>

class CommSettings;
class ModbusLink;
class ParameterDatabase;
struct NetworkState;
struct SignalDefinition;

// One of the six channels.
struct TrendChannel {
    int choice = 0; // entry of the signal list; -1 when the list has no selection
    bool on = false;
    int node = 0; // drive address in network mode
    ChannelBase base;
    double fullScale = 0, zeroScale = 0;
    double lastValue = 0;
    QString name;           // the list entry's text (30 characters), taken at Start
    QString unit;           // the unit field
    bool hasSignal = false; // taken at Start: the chosen definition's Scale is not negative
};

// The recorder's six channels: which signal each shows and from which drive,
// its scaling, and the texts of its labels. It knows nothing of when the
// drive is read or where the samples go.
class TrendChannels {
public:
    static constexpr int Count = TrendChannelCount;

    TrendChannels(ParameterDatabase &db, CommSettings &comm, NetworkState &network, ModbusLink *link,
                  const TrendSettings &settings);

    TrendChannel &operator[](int n) { return m_channels[size_t(n)]; }
    const TrendChannel &operator[](int n) const { return m_channels[size_t(n)]; }
    std::array<TrendChannel, Count> &all() { return m_channels; }
    const std::array<TrendChannel, Count> &all() const { return m_channels; }

    // The signals the channels offer, rebuilt when the software changed.
    SignalList &list() { return m_list; }
    const SignalList &list() const { return m_list; }
    // The list's text of a channel's choice, as far as a label shows it (30 characters).
    QString choiceName(int n) const;

    // The signal list's choice: entry 0 clears and the others set the channel's on/off.
    void setChoice(int n, int choice);
    // The definition chosen on channel n, or null.
    const SignalDefinition *definition(int n) const;
    // The number of the signal chosen on channel n in the signal list (from 1), or 0.
    int signalNumber(int n) const;
    // Some channel has a signal (taken at Start).
    bool anySignal() const;

    // The drive address a channel reads from.
    int address(int n) const;
    bool networkMode() const;
    bool networkScanned() const;
    int activeAddress() const;
    QList<int> nodeAddresses() const;

    // The fixed maximum of a channel (the signal scaling window's value) and
    // whether it replaces the signal's own full scale in the plot.
    void setFixedScale(int n, double maximum, bool on);
    double fixedMaximum(int n) const { return m_fixedMaximum[size_t(n)]; }
    bool fixedScaleOn(int n) const { return m_fixedOn[size_t(n)]; }
    // The scale pair the plot uses for a signal's own pair: the fixed maximum
    // when it is on (a symmetric or negative zero follows it as -maximum).
    ScalePair plotScale(int n, const ScalePair &own) const;
    // The unit a live value is shown with: the custom unit when the
    // channel's custom scaling is active, else the signal's own.
    QString liveUnit(int n) const;
    // What the chart needs of the six channels to draw and read them; a
    // loaded recording speaks in its own units.
    std::array<TrendPlotChannel, Count> plotChannels(bool recordingLoaded) const;

    // The chart value of a sample with the current display (percent or real values).
    double chartValue(int n, double value) const;
    // "n: value unit" and "100% = full unit".
    QString valueLabel(int n) const;
    QString scaleLabel(int n) const;

private:
    ParameterDatabase &m_db;
    CommSettings &m_comm;
    NetworkState &m_network;
    ModbusLink *m_link;
    const TrendSettings &m_settings;
    SignalList m_list{SignalList::Filter::Trend};
    std::array<TrendChannel, Count> m_channels;
    std::array<double, Count> m_fixedMaximum{100, 100, 100, 100, 100, 100};
    std::array<bool, Count> m_fixedOn{};
};
