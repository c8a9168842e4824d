/*
 * Builds and caches the list of signals that can be recorded. qualifies() filters each signal by
 * its page prefix, whether it is offered, and its edit kind. rebuild() hands that filter to
 * collectSignals to fill the positions and names, and needsRebuild() compares the remembered
 * software index.
 */
#include "trend/trendsignallist.h"

#include "params/parameterdatabase.h"
#include "params/signalselection.h"

bool TrendSignalList::kindOffered(int kind)
{
    if (kind == 1 || kind == 2 || kind == 5)
        return false;
    if (kind >= 11 && kind <= 19)
        return false;
    return kind >= 0 && kind < 33;
}

bool TrendSignalList::qualifies(const ParameterDatabase &db, const ParameterDefinition &signal)
{
    const QString &page = signal.pageId;
    // Only page ids that begin with "U0" or "U1" pass; a shorter id is refused before it is
    // indexed.
    if (page.size() < 2 || page[0] != QLatin1Char('U') || (page[1] != QLatin1Char('0') && page[1] != QLatin1Char('1')))
        return false;
    return signalOffered(db, signal) && kindOffered(signal.editType);
}

void TrendSignalList::rebuild(const ParameterDatabase &db)
{
    collectSignals(db, [&db](const ParameterDefinition &s) { return qualifies(db, s); }, &m_positions, &m_names);
    m_builtFor = db.softwareIndex;
}

bool TrendSignalList::needsRebuild(const ParameterDatabase &db) const
{
    return m_builtFor < 0 || m_builtFor != db.softwareIndex;
}

int TrendSignalList::signalPosition(int choice) const
{
    return choice >= 0 && choice < m_positions.size() ? m_positions[choice] : -1;
}
