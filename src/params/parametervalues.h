#pragma once

#include "params/parameterdefinition.h"

#include <QObject>
#include <QVector>
#include <array>

// The values of a parameter table (or of the signal list), apart from the
// definitions: per entry the program's value in each control mode, the value
// last read from the drive or a file (incoming) and the default of the active
// mode. Entries are numbered from 1, as the table's entries are.
//
// Changing one value emits valueChanged or incomingChanged; an operation on
// every entry (a build, a read-all, staging, accepting) emits reset once, so
// that a view does not redraw hundreds of times.
class ParameterValues : public QObject {
    Q_OBJECT
public:
    static constexpr int ModeCount = ControlModeCount;
    using ModeValues = std::array<float, ModeCount>;

    explicit ParameterValues(QObject *parent = nullptr);

    int count() const { return int(m_entries.size()); }
    // Entries added are zero; emits reset.
    void resize(int count);
    // Takes every value of another model; emits reset.
    void assign(const ParameterValues &other);

    float value(int n, ControlMode mode) const { return m_entries[n - 1].values[modeIndex(mode)]; }
    const ModeValues &values(int n) const { return m_entries[n - 1].values; }
    void setValue(int n, ControlMode mode, float v);
    void setValues(int n, const ModeValues &v);
    float incoming(int n) const { return m_entries[n - 1].incoming; }
    void setIncoming(int n, float v);
    float activeDefault(int n) const { return m_entries[n - 1].activeDefault; }

    // Loads an entry as a table build does, without a signal (the build announces
    // the reset when it is done): its mode values, the active mode's default and,
    // when `staged`, the default as the incoming value.
    // An entry beyond the end adds the entries up to it.
    void load(int n, const ModeValues &v, ControlMode activeMode, bool staged);
    // As resize, without a signal, as load does.
    void resizeQuietly(int count) { m_entries.resize(count); }
    // Announces that many entries changed at once.
    void announceReset() { emit reset(); }

    // Incoming := the value of `mode`, for every entry.
    void stageAll(ControlMode mode);
    // Incoming := the active default, for every entry.
    void stageDefaults();
    // The value of `mode` := incoming, for every entry.
    void acceptAll(ControlMode mode);
    // As acceptAll, for the entries n for which take(n) holds.
    template<typename Predicate> void acceptIf(ControlMode mode, Predicate take)
    {
        for (int n = 1; n <= count(); ++n)
            if (take(n))
                m_entries[n - 1].values[modeIndex(mode)] = m_entries[n - 1].incoming;
        emit reset();
    }

    // While a batch is open, changes of single values are not signalled one by
    // one; closing the outermost batch emits reset once if anything changed.
    class Batch {
    public:
        explicit Batch(ParameterValues &values) : m_values(values) { ++m_values.m_batchDepth; }
        ~Batch() { m_values.endBatch(); }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        ParameterValues &m_values;
    };

signals:
    void valueChanged(int n, ControlMode mode);
    // The incoming value of entry n changed.
    void incomingChanged(int n);
    void reset();

private:
    struct Entry {
        ModeValues values{};
        float incoming = 0;
        float activeDefault = 0;
    };
    void changedValue(int n, ControlMode mode);
    void changedIncoming(int n);
    bool quietInBatch();
    void endBatch();

    QVector<Entry> m_entries;
    int m_batchDepth = 0;
    bool m_batchChanged = false;
};

// The register integer of entry n's value in `mode`.
quint16 encodeValue(const ParameterDefinition &entry, const ParameterValues &values, int n, ControlMode mode);
