#pragma once

#include <QStringList>
#include <QVector>

class ParameterDatabase;
struct SignalDefinition;

// The signals a polling window's lists offer, in the signal list's order,
// available in the active control mode and software. Entry 0 is the table's
// "no signal" choice. The windows differ in what they offer:
// - Monitor: the analogue (U1) signals of a kind the monitor panel converts;
//   rebuilt when the firmware changed.
// - Trend: the analogue (U1) and bit (U0) signals of a kind the recorder can
//   convert; rebuilt when the software index changed.
// - Keypad: the analogue (U1) signals of a kind the keypad can show; rebuilt
//   when the control mode changed.
class SignalList {
public:
    enum class Filter { Monitor, Trend, Keypad };

    explicit SignalList(Filter filter) : m_filter(filter) {}

    static bool kindOffered(Filter filter, int kind);
    static bool qualifies(Filter filter, const ParameterDatabase &db, const SignalDefinition &signal);

    Filter filter() const { return m_filter; }
    // Builds the list for the active selection.
    void rebuild(const ParameterDatabase &db);
    // The first build, and every build after the selection it depends on changed.
    bool needsRebuild(const ParameterDatabase &db) const;

    int size() const { return int(m_positions.size()); }
    bool isEmpty() const { return m_positions.isEmpty(); }
    // Position of entry `choice` in the database's signal list, or -1.
    int signalPosition(int choice) const;
    // The entry of a signal title, or -1.
    int choiceOf(const QString &title) const { return int(m_names.indexOf(title)); }
    // The entry of a signal position, or -1 when it is not offered.
    int choiceOfPosition(int signalPosition) const { return int(m_positions.indexOf(signalPosition)); }
    const QStringList &names() const { return m_names; }

private:
    // What the list was built for: the firmware, the software index or the control mode.
    int buildKey(const ParameterDatabase &db) const;

    Filter m_filter;
    QVector<int> m_positions;
    QStringList m_names;
    int m_builtFor = -1;
};
