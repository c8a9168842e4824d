#pragma once

// A program state with the built-in table and an edit context on it, for the
// tests of the parameter windows' logic. start() links it to kdsim.

#include "app/programstate.h"
#include "edit/editcontext.h"

#include "drivefixture.h"
#include "redefine.h"

#include <memory>

struct EditFixture : DriveFixture {
    std::unique_ptr<EditContext> context;

    // The table without a drive.
    bool offline()
    {
        if (!state.db.buildAll() || !activate())
            return false;
        makeContext();
        return true;
    }

    // As the program does when its window shows: the table filled for the selected model.
    bool activate()
    {
        state.db.lookupModelRow(state.db.selectedKvaCode());
        return state.db.refillAll();
    }

    // The table and a link to kdsim.
    bool online(const QStringList &simArgs = {})
    {
        if (!start(simArgs) || !activate())
            return false;
        makeContext();
        return true;
    }

    void makeContext() { context = std::make_unique<EditContext>(EditContext::of(state, ui)); }

    int entryOf(const QString &pageId, int index) const
    {
        const QVector<int> found = state.db.entriesWithId(pageId, index);
        return found.isEmpty() ? 0 : found.first();
    }
    const ParameterDefinition &entry(const QString &pageId, int index) const
    {
        return state.db.entry(entryOf(pageId, index));
    }
    template<typename Change> void redefine(const QString &pageId, int index, Change change)
    {
        redefineEntry(state.db, entryOf(pageId, index), change);
    }
    float program(const QString &pageId, int index) const
    {
        return state.db.values().value(entryOf(pageId, index), state.db.activeMode());
    }
    void setProgram(const QString &pageId, int index, float v)
    {
        state.db.values().setValue(entryOf(pageId, index), state.db.activeMode(), v);
    }
};
