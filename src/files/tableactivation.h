#pragma once

class ParameterDatabase;
class Ui;

// Activation after a change of model, firmware or control mode: refill from
// the built-in definitions, then load the firmware's flash file when it needs
// one. False when the flash file could not be applied (the user was told and
// the built-in definitions are back) or the table itself failed.
bool activateParameterTable(ParameterDatabase &db, Ui &ui);
