/*
 * Answers questions about the recorder's six channels by combining each TrendChannel's own state
 * with the signal list, the parameter database's signal table, the communication settings and the
 * network state, all held by reference. A channel's choice is an entry in the signal list. The
 * list maps that entry to a position in the signal table, and the position gives both the
 * definition and the signal number. Per-channel fixed maxima replace a signal's own full scale
 * only while switched on. The label and plot helpers read the scales, units and last values that
 * the channel entries already hold.
 */
#include "trend/trendchannels.h"

#include "drive/networkstate.h"
#include "link/commsettings.h"
#include "link/modbuslink.h"
#include "params/parameterdatabase.h"
#include "poll/pollnodes.h"

// Only references are kept, so the database, settings and network state must outlive this object;
// the link may be null.
TrendChannels::TrendChannels(ParameterDatabase &db, CommSettings &comm, NetworkState &network, ModbusLink *link,
                             const TrendSettings &settings)
    : m_db(db), m_comm(comm), m_network(network), m_link(link), m_settings(settings)
{}

// n is not checked here; the caller keeps it in 0..Count-1. A choice the list has no name for,
// such as -1, gives an empty text through QList::value.
QString TrendChannels::choiceName(int n) const
{
    return m_list.names().value(m_channels[size_t(n)].choice).left(30);
}

// The empty case is tested first because qBound needs a maximum not below its minimum. Otherwise
// the choice is clamped, so 9 on a list of 5 entries becomes 4. Only entries above 0 switch the
// channel on, so entry 0 and -1 both leave it off.
void TrendChannels::setChoice(int n, int choice)
{
    TrendChannel &c = m_channels[size_t(n)];
    c.choice = m_list.isEmpty() ? -1 : qBound(0, choice, m_list.size() - 1);
    c.on = c.choice > 0;
}

// A negative position from the list, or one at or past the end of the table, gives null, so a
// choice the table no longer holds yields no definition.
const SignalDefinition *TrendChannels::definition(int n) const
{
    const int pos = m_list.signalPosition(m_channels[size_t(n)].choice);
    return pos >= 0 && pos < m_db.signalTable().size() ? &m_db.signalTable()[pos] : nullptr;
}

// Same lookup as definition(), counted from 1: table position 0 is signal 1, and 0 means none.
int TrendChannels::signalNumber(int n) const
{
    const int pos = m_list.signalPosition(m_channels[size_t(n)].choice);
    return pos >= 0 && pos < m_db.signalTable().size() ? pos + 1 : 0;
}

bool TrendChannels::anySignal() const
{
    for (const TrendChannel &c : m_channels)
        if (c.hasSignal)
            return true;
    return false;
}

bool TrendChannels::networkMode() const
{
    return m_comm.isNetwork();
}

// A channel's node overrides the active drive only in network mode and only when it is above 0;
// otherwise the channel reads the active address.
int TrendChannels::address(int n) const
{
    if (networkMode() && m_channels[size_t(n)].node > 0)
        return m_channels[size_t(n)].node;
    return activeAddress();
}

// With a link, the link's drive address is used; without one, the configured address is used.
int TrendChannels::activeAddress() const
{
    return m_link ? m_link->driveAddress() : m_comm.address;
}

bool TrendChannels::networkScanned() const
{
    return m_network.networkScanned;
}

QList<int> TrendChannels::nodeAddresses() const
{
    return PollNodes::presentAddresses(m_network);
}

// Out-of-range channels are ignored here, unlike the other accessors, which index without a check.
void TrendChannels::setFixedScale(int n, double maximum, bool on)
{
    if (n < 0 || n >= Count)
        return;
    m_fixedMaximum[size_t(n)] = maximum;
    m_fixedOn[size_t(n)] = on;
}

// Example with a fixed maximum of 200: own {50, -50} gives {200, -200}, and own {50, 0} gives
// {200, 0}.
ScalePair TrendChannels::plotScale(int n, const ScalePair &own) const
{
    if (!m_fixedOn[size_t(n)])
        return own;
    const double max = m_fixedMaximum[size_t(n)];
    ScalePair p = own;
    p.full = max;
    p.zero = own.zero < 0 ? -max : 0;
    return p;
}

// The settings' flag picks the custom unit even when the channel has no definition; without the
// flag and without a definition the unit is empty.
QString TrendChannels::liveUnit(int n) const
{
    if (m_settings.scaleActive[size_t(n)])
        return m_settings.units[size_t(n)];
    const SignalDefinition *def = definition(n);
    return def ? def->unit : QString();
}

// hasSignal is reported only while a definition still exists, and scale falls back to 1 without
// one. bitKind tests kind >= 20 alone.
std::array<TrendPlotChannel, TrendChannels::Count> TrendChannels::plotChannels(bool recordingLoaded) const
{
    std::array<TrendPlotChannel, Count> list;
    for (int n = 0; n < Count; ++n) {
        const TrendChannel &c = m_channels[size_t(n)];
        TrendPlotChannel &p = list[size_t(n)];
        const SignalDefinition *def = definition(n);
        p.on = c.on;
        p.hasSignal = c.hasSignal && def;
        p.fullScale = c.fullScale;
        p.zeroScale = c.zeroScale;
        p.scale = def ? def->scale : 1;
        p.bitKind = def && def->kind >= 20;
        p.unit = recordingLoaded ? c.unit : (def ? def->unit : QString());
    }
    return list;
}

// The channel's stored full and zero scales go to TrendPlot, and the settings' realValues flag
// picks percent or real values.
double TrendChannels::chartValue(int n, double value) const
{
    const TrendChannel &c = m_channels[size_t(n)];
    return TrendPlot::chartValue(value, c.fullScale, c.zeroScale, m_settings.realValues);
}

// Channel index 2 gives "3: " alone without a signal; otherwise it gives "3: ", the live text, a
// space and the channel's unit.
QString TrendChannels::valueLabel(int n) const
{
    const TrendChannel &c = m_channels[size_t(n)];
    const SignalDefinition *def = definition(n);
    QString prefix = QString::number(n + 1) + QStringLiteral(": ");
    if (!def || !c.hasSignal)
        return prefix;
    return prefix + TrendPlot::liveText(c.lastValue, def->scale, def->kind >= 20) + QLatin1Char(' ') + c.unit;
}

// The full scale gets as many decimals as TrendPlot derives from the definition's scale; without a
// signal the label is a single dash.
QString TrendChannels::scaleLabel(int n) const
{
    const TrendChannel &c = m_channels[size_t(n)];
    const SignalDefinition *def = definition(n);
    if (!def || !c.hasSignal)
        return QStringLiteral("-");
    return QStringLiteral("100% = ") + QString::number(c.fullScale, 'f', TrendPlot::liveDecimals(def->scale)) +
           QLatin1Char(' ') + c.unit;
}
