#pragma once

#include "linkoptions.h"
#include "linkwatch.h"

#include <memory>

class CliUi;
struct ProgramState;

// For the commands that poll one drive as a window of the program does
// (watch, record): builds the tables, opens the line of `link` with a watch
// on its transactions and, when the drive names a model and firmware the
// program knows, takes over its table as a read does. Returns -1 when the
// drive is online and answered, else the exit status with the reason printed
// ("nothing was" followed by `nothing`); `identified` tells whether the
// drive's table was taken.
int openIdentifiedDrive(const QString &command, const LinkOptions &link, ProgramState &state, CliUi &ui,
                        std::unique_ptr<LinkWatch> *watch, bool *identified, const QString &nothing);
