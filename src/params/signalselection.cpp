/*
 * Picks signals from the database's signal table: signalOffered applies the mode test and the
 * software-index test, and collectSignals applies the caller's filter.
 */
#include "params/signalselection.h"

#include "params/parameterdatabase.h"

bool signalOffered(const ParameterDatabase &db, const SignalDefinition &signal)
{
    if (!signal.enabledIn(db.activeMode()))
        return false;
    // A software index outside 0..255 offers nothing, because the bitset holds only 256 bits.
    return db.softwareIndex() >= 0 && db.softwareIndex() <= 255 && signal.softwareSet.test(size_t(db.softwareIndex()));
}

void collectSignals(const ParameterDatabase &db, const std::function<bool(const SignalDefinition &)> &wanted,
                    QVector<int> *positions, QStringList *names)
{
    // Positions are 0-based table positions, one less than the entry numbers.
    positions->clear();
    names->clear();
    for (int i = 0; i < db.signalTable().size(); ++i) {
        if (!wanted(db.signalTable()[i]))
            continue;
        positions->append(i);
        names->append(db.signalTable()[i].name);
    }
}
