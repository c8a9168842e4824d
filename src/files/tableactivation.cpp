/*
 * Refills the parameter table from the built-in definitions, then applies the selected firmware's
 * flash file only when it needs one; a flash load that fails warns and refills the built-in
 * definitions again.
 */
#include "files/tableactivation.h"

#include "core/ui.h"
#include "files/flashfile.h"
#include "params/parameterdatabase.h"

bool activateParameterTable(ParameterDatabase &db, Ui &ui)
{
    if (!db.refillAll()) {
        ui.error(MessageId::TableBuildError, db.buildError());
        return false;
    }
    if (!db.needsFlashFile())
        return true;
    FlashFileLoader loader(db, ui);
    if (loader.loadFlashFile(FlashFileLoader::fileNameFor(db.flashDirectory(), db.selectedFirmware()), true))
        return true;
    ui.warn(MessageId::FlashFileNotActivated, QStringLiteral("NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!"));
    db.refillAll();
    return false;
}
