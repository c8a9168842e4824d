#include "monitor/monitorsignallist.h"

#include "params/parameterdatabase.h"

bool MonitorSignalList::kindOffered(int kind)
{
    switch (kind) {
    case 0:
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: return true;
    default: return false;
    }
}

bool MonitorSignalList::qualifies(const ParameterDatabase &db, const ParameterDefinition &signal)
{
    if (signal.pageId != QLatin1String("U1"))
        return false;
    if (db.activeMode < 0 || db.activeMode >= ControlModeCount || signal.enabledInMode[size_t(db.activeMode)] == 0)
        return false;
    if (db.softwareIndex < 0 || db.softwareIndex > 255 || !signal.softwareSet.test(size_t(db.softwareIndex)))
        return false;
    return kindOffered(signal.editType);
}

void MonitorSignalList::rebuild(const ParameterDatabase &db)
{
    m_positions.clear();
    m_names.clear();
    for (int i = 0; i < db.Signals.size(); ++i) {
        if (!qualifies(db, db.Signals[i]))
            continue;
        m_positions.append(i);
        m_names.append(db.Signals[i].name);
    }
    m_builtFor = db.selectedFirmware;
}

bool MonitorSignalList::needsRebuild(const ParameterDatabase &db) const
{
    return m_builtFor < 0 || m_builtFor != int(db.selectedFirmware);
}

int MonitorSignalList::signalPosition(int choice) const
{
    return choice >= 0 && choice < m_positions.size() ? m_positions[choice] : -1;
}
