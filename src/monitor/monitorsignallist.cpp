/*
 * Builds the channel lists' choices from the parameter database. collectSignals keeps each signal
 * that qualifies (page U1, offered by signalOffered, and of kind 0, 3, 4 or 6 to 10) and fills the
 * positions and names. The list remembers the firmware it was built for, so needsRebuild asks for
 * a new build after a change.
 */
#include "monitor/monitorsignallist.h"

#include "params/parameterdatabase.h"
#include "params/signalselection.h"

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
    return signalOffered(db, signal) && kindOffered(signal.editType);
}

void MonitorSignalList::rebuild(const ParameterDatabase &db)
{
    collectSignals(db, [&db](const ParameterDefinition &s) { return qualifies(db, s); }, &m_positions, &m_names);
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
