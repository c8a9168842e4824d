#include "files/tableactivation.h"

#include "core/ui.h"
#include "files/flashfile.h"
#include "params/parameterdatabase.h"

bool ActivateParameterTable(ParameterDatabase &db, Ui &ui)
{
    if (!db.RefillAll()) {
        ui.error(db.BuildError);
        return false;
    }
    if (!db.NeedsFlashFile())
        return true;
    FlashFileLoader loader(db, ui);
    if (loader.LoadFlashFile(FlashFileLoader::FileNameFor(db.FlashDirectory, db.SelectedFirmware), true))
        return true;
    ui.warn(QStringLiteral("NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!"));
    db.RefillAll();
    return false;
}
