#include "trend/trendsignallist.h"

#include "params/parameterdatabase.h"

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
    if (page.size() < 2 || page[0] != QLatin1Char('U') || (page[1] != QLatin1Char('0') && page[1] != QLatin1Char('1')))
        return false;
    if (db.activeMode < 0 || db.activeMode >= ControlModeCount || signal.enabledInMode[size_t(db.activeMode)] == 0)
        return false;
    if (db.softwareIndex < 0 || db.softwareIndex > 255 || !signal.softwareSet.test(size_t(db.softwareIndex)))
        return false;
    return kindOffered(signal.editType);
}

void TrendSignalList::rebuild(const ParameterDatabase &db)
{
    m_positions.clear();
    m_names.clear();
    for (int i = 0; i < db.Signals.size(); ++i) {
        if (!qualifies(db, db.Signals[i]))
            continue;
        m_positions.append(i);
        m_names.append(db.Signals[i].name);
    }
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
