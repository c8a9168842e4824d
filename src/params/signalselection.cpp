#include "params/signalselection.h"

#include "params/parameterdatabase.h"

bool signalOffered(const ParameterDatabase &db, const ParameterDefinition &signal)
{
    if (db.activeMode < 0 || db.activeMode >= ControlModeCount || signal.enabledInMode[size_t(db.activeMode)] == 0)
        return false;
    return db.softwareIndex >= 0 && db.softwareIndex <= 255 && signal.softwareSet.test(size_t(db.softwareIndex));
}

void collectSignals(const ParameterDatabase &db, const std::function<bool(const ParameterDefinition &)> &wanted,
                    QVector<int> *positions, QStringList *names)
{
    positions->clear();
    names->clear();
    for (int i = 0; i < db.Signals.size(); ++i) {
        if (!wanted(db.Signals[i]))
            continue;
        positions->append(i);
        names->append(db.Signals[i].name);
    }
}
