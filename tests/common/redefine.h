#pragma once

#include "params/parameterdatabase.h"

// Changes entry n's definition the way a flash file or a dependent limit
// does, for a case the built-in table does not have.
template<typename Change> void redefineEntry(ParameterDatabase &db, int n, Change change)
{
    ParameterDefinition definition = db.entry(n);
    change(definition);
    db.redefine(n, definition);
}
