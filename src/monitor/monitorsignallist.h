#pragma once

#include <QStringList>
#include <QVector>

class ParameterDatabase;
struct ParameterDefinition;

// The signals the four channel lists offer, in the signal list's order: the
// analogue (U1) signals of the active control mode and software whose kind the
// panel converts. Entry 0 is the table's "no signal" choice.
class MonitorSignalList {
public:
    static bool kindOffered(int kind);
    static bool qualifies(const ParameterDatabase &db, const ParameterDefinition &signal);

    // Builds the list for the active selection; remembers the firmware number.
    void rebuild(const ParameterDatabase &db);
    // The first build, and every build after the active firmware changed.
    bool needsRebuild(const ParameterDatabase &db) const;

    int size() const { return int(m_positions.size()); }
    bool isEmpty() const { return m_positions.isEmpty(); }
    // Position of entry `choice` in the database's signal list, or -1.
    int signalPosition(int choice) const;
    // The entry of a signal title, or -1.
    int choiceOf(const QString &title) const { return int(m_names.indexOf(title)); }
    const QStringList &names() const { return m_names; }

private:
    QVector<int> m_positions;
    QStringList m_names;
    int m_builtFor = -1;
};
