#pragma once

#include <QStringList>
#include <QVector>

class ParameterDatabase;
struct ParameterDefinition;

// The signals the six channel lists offer, in the signal list's order: analogue
// (U1) and bit (U0) signals of the active control mode and software whose kind
// the recorder can convert. Entry 0 is the "no signal" choice.
class TrendSignalList {
public:
    // Whether a signal of this kind may be recorded.
    static bool kindOffered(int kind);
    static bool qualifies(const ParameterDatabase &db, const ParameterDefinition &signal);

    // Builds the list for the active selection; remembers the software index.
    void rebuild(const ParameterDatabase &db);
    // The first build, and every build after the software index changed.
    bool needsRebuild(const ParameterDatabase &db) const;

    int size() const { return int(m_positions.size()); }
    bool isEmpty() const { return m_positions.isEmpty(); }
    // Position of entry `choice` in the database's signal list, or -1.
    int signalPosition(int choice) const;
    // The list entry of a signal position, or -1 when it is not offered.
    int choiceOf(int signalPosition) const { return int(m_positions.indexOf(signalPosition)); }
    const QStringList &names() const { return m_names; }

private:
    QVector<int> m_positions;
    QStringList m_names;
    int m_builtFor = -1;
};
