/*
 * Decides which signal definitions each polling window's list offers, and rebuilds that list when
 * the database selection it depends on changes. qualifies filters by page and then by kind.
 * rebuild collects the matching signals into parallel position and name lists. buildKey stores the
 * selection the list was built for, so needsRebuild can compare it later.
 */
#include "poll/signallist.h"

#include "params/parameterdatabase.h"
#include "params/signalselection.h"

bool SignalList::kindOffered(Filter filter, int kind)
{
    switch (filter) {
    case Filter::Monitor:
    case Filter::Keypad:
        switch (kind) {
        case 0:
        case 3:
        case 4:
        case 6:
        case 7:
        case 8:
        case 9: return true;
        // Kind 10 is offered to the monitor panel but not to the keypad.
        case 10: return filter == Filter::Monitor;
        default: return false;
        }
    // Trend offers kinds 0 to 32 except 1, 2, 5 and 11 to 19: kind 20 passes, kind 15 does not.
    case Filter::Trend:
        if (kind == 1 || kind == 2 || kind == 5)
            return false;
        if (kind >= 11 && kind <= 19)
            return false;
        return kind >= 0 && kind < 33;
    }
    return false;
}

bool SignalList::qualifies(Filter filter, const ParameterDatabase &db, const SignalDefinition &signal)
{
    const QString &page = signal.pageId;
    if (filter == Filter::Monitor && page != QLatin1String("U1"))
        return false;
    // This size check guards the reads of page[1] below; a page that does not start with 'U' is
    // never offered.
    if (page.size() < 2 || page[0] != QLatin1Char('U'))
        return false;
    const bool analogue = page[1] == QLatin1Char('1');
    const bool bits = page[1] == QLatin1Char('0');
    // Bit pages (U0) pass only for Trend, and any other second character fails every filter.
    if (!analogue && !(bits && filter == Filter::Trend))
        return false;
    return signalOffered(db, signal) && kindOffered(filter, signal.kind);
}

int SignalList::buildKey(const ParameterDatabase &db) const
{
    switch (m_filter) {
    case Filter::Monitor: return int(db.selectedFirmware());
    case Filter::Trend: return db.softwareIndex();
    case Filter::Keypad: return int(db.activeMode());
    }
    return -1;
}

void SignalList::rebuild(const ParameterDatabase &db)
{
    collectSignals(
        db, [this, &db](const SignalDefinition &s) { return qualifies(m_filter, db, s); }, &m_positions, &m_names);
    m_builtFor = buildKey(db);
}

bool SignalList::needsRebuild(const ParameterDatabase &db) const
{
    // A negative stored key means the list was never built; a changed firmware, software index or
    // mode also calls for a build.
    return m_builtFor < 0 || m_builtFor != buildKey(db);
}

int SignalList::signalPosition(int choice) const
{
    // Out-of-range choices, including negative ones, give -1 instead of indexing past the list.
    return choice >= 0 && choice < m_positions.size() ? m_positions[choice] : -1;
}
