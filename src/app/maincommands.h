#pragma once

#include "app/commandsteps.h"
#include "app/drivecommands.h"
#include "app/filecommands.h"
#include "app/shellevents.h"
#include "app/startupsequence.h"

// The main window's commands, by menu, and what they share. The main window,
// the welcome screen and the start-up questions only call these.
struct MainCommands {
    MainCommands(ProgramState &state, Ui &ui, QSettings &store)
        : steps(state, ui, store, events), drive(steps), file(steps, drive), startup(steps, file, drive)
    {}

    ShellEvents events;
    CommandSteps steps;
    DriveCommands drive;
    FileCommands file;
    StartupSequence startup;
};
