/*
 * Holds the values of each entry apart from its definition and turns changes into Qt signals. A
 * single setter signals only when the stored bits actually change, while a bulk operation emits
 * reset once. A Batch raises m_batchDepth; while it is above zero, changes only set
 * m_batchChanged, and closing the outermost batch emits a single reset. load and resizeQuietly
 * write without any signal, so the builder must call announceReset when it finishes.
 */
#include "params/parametervalues.h"

#include "params/parameterdefinition.h"

#include <bit>

namespace {

// Compared bit for bit: a NaN written twice is no change, -0 after +0 is one.
bool sameBits(float a, float b)
{
    return std::bit_cast<quint32>(a) == std::bit_cast<quint32>(b);
}

} // namespace

ParameterValues::ParameterValues(QObject *parent) : QObject(parent)
{}

void ParameterValues::resize(int count)
{
    m_entries.resize(count);
    emit reset();
}

void ParameterValues::assign(const ParameterValues &other)
{
    m_entries = other.m_entries;
    emit reset();
}

void ParameterValues::setValue(int n, ControlMode mode, float v)
{
    // n is 1-based and must lie in 1..count().
    float &slot = m_entries[n - 1].values[modeIndex(mode)];
    if (sameBits(slot, v))
        return;
    slot = v;
    changedValue(n, mode);
}

void ParameterValues::setValues(int n, const ModeValues &v)
{
    for (int m = 0; m < ModeCount; ++m)
        setValue(n, controlModeAt(m), v[size_t(m)]);
}

void ParameterValues::setIncoming(int n, float v)
{
    float &slot = m_entries[n - 1].incoming;
    if (sameBits(slot, v))
        return;
    slot = v;
    changedIncoming(n);
}

bool ParameterValues::quietInBatch()
{
    if (m_batchDepth == 0)
        return false;
    // Records the change so that endBatch knows a reset is owed.
    m_batchChanged = true;
    return true;
}

void ParameterValues::changedValue(int n, ControlMode mode)
{
    if (!quietInBatch())
        emit valueChanged(n, mode);
}

void ParameterValues::changedIncoming(int n)
{
    if (!quietInBatch())
        emit incomingChanged(n);
}

void ParameterValues::endBatch()
{
    // Nested batches only decrement the depth. The flag is cleared before the signal, so the next
    // batch starts clean.
    if (--m_batchDepth > 0 || !m_batchChanged)
        return;
    m_batchChanged = false;
    emit reset();
}

void ParameterValues::load(int n, const ModeValues &v, ControlMode activeMode, bool staged)
{
    // The model grows with zeroed entries up to n and never shrinks here.
    if (n > count())
        m_entries.resize(n);
    Entry &e = m_entries[n - 1];
    e.values = v;
    // activeDefault is fixed at load time; later calls to setValue leave it unchanged.
    e.activeDefault = v[modeIndex(activeMode)];
    if (staged)
        e.incoming = e.activeDefault;
}

void ParameterValues::stageAll(ControlMode mode)
{
    for (Entry &e : m_entries)
        e.incoming = e.values[modeIndex(mode)];
    emit reset();
}

void ParameterValues::stageDefaults()
{
    for (Entry &e : m_entries)
        e.incoming = e.activeDefault;
    emit reset();
}

void ParameterValues::acceptAll(ControlMode mode)
{
    for (Entry &e : m_entries)
        e.values[modeIndex(mode)] = e.incoming;
    emit reset();
}

quint16 encodeValue(const ParameterDefinition &entry, const ParameterValues &values, int n, ControlMode mode)
{
    return encodeNumber(entry, values.value(n, mode));
}
