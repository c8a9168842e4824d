/*
 * Keeps the fixed scale maxima of six monitor and six trend channels. The constructor loads them
 * from the settings store, and accept sets a channel's maximum and on state and writes the typed
 * text back at once. The static helpers format and check the field's text.
 */
#include "monitor/signalscaling.h"

#include "monitor/monitorkeys.h"

#include <QSettings>

#include <cmath>

namespace {

constexpr int StoredTextLength = 20;

bool toNumber(const QString &text, double *value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Infinity and NaN are refused, as well as text that is no number.
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

} // namespace

SignalScaling::SignalScaling(QSettings &store) : m_store(store)
{
    for (User user : {User::Trend, User::Monitor}) {
        for (int n = 1; n <= ChannelCount; ++n) {
            // Keys read e.g. "SCL/SETTINGS/SCALE/MSCALE1". A stored text is cut to 20 characters,
            // and one that is no finite number leaves the default of 100.
            const QString text =
                m_store.value(MonitorKeys::ScaleGroup + QLatin1Char('/') + valueName(user, n), QStringLiteral("100.0"))
                    .toString()
                    .left(StoredTextLength);
            double v = 0;
            if (toNumber(text, &v))
                channel(user, n)->maximum = v;
        }
    }
}

QString SignalScaling::valueName(User user, int channel)
{
    return (user == User::Monitor ? MonitorKeys::MonitorScale : MonitorKeys::TrendScale) + QString::number(channel);
}

SignalScaling::Channel *SignalScaling::channel(User user, int n)
{
    if (n < 1 || n > ChannelCount)
        return nullptr;
    return &(user == User::Monitor ? m_monitor : m_trend)[size_t(n - 1)];
}

const SignalScaling::Channel *SignalScaling::channel(User user, int n) const
{
    if (n < 1 || n > ChannelCount)
        return nullptr;
    return &(user == User::Monitor ? m_monitor : m_trend)[size_t(n - 1)];
}

double SignalScaling::maximum(User user, int n) const
{
    const Channel *c = channel(user, n);
    return c ? c->maximum : DefaultMaximum;
}

bool SignalScaling::isOn(User user, int n) const
{
    const Channel *c = channel(user, n);
    return c && c->on;
}

QString SignalScaling::caption(User user, int n)
{
    return (user == User::Monitor ? QStringLiteral("Monitor Signal ") : QStringLiteral("Oscilloscope Signal ")) +
           QString::number(n) + QStringLiteral(" Scaling");
}

QString SignalScaling::fieldText(double maximum)
{
    return QString::number(maximum, 'f', 2);
}

QString SignalScaling::normalisedFieldText(const QString &text)
{
    double v = 0;
    // "0" and "abc" give "1.00", "2500" gives "2000.00", and "12.5" gives "12.50".
    if (!toNumber(text, &v) || v <= 0)
        v = Lowest;
    else if (v > Highest)
        v = Highest;
    return fieldText(v);
}

bool SignalScaling::acceptsCharacter(QChar c)
{
    // A typed text never holds a sign or an exponent.
    return c.isDigit() || c == QLatin1Char('.');
}

bool SignalScaling::accept(User user, int n, const QString &text, bool on)
{
    Channel *c = channel(user, n);
    double v = 0;
    if (!c || !toNumber(text, &v))
        return false;
    c->maximum = v;
    c->on = on;
    m_store.setValue(MonitorKeys::ScaleGroup + QLatin1Char('/') + valueName(user, n), text);
    // sync writes the stored text at once rather than when the store is next saved.
    m_store.sync();
    return true;
}
