#pragma once

#include "params/parameterdatabase.h"

// The program-wide state: created once by main and passed by reference.
// Tests create a fresh one.
struct ProgramState {
    ParameterDatabase Db;
};
