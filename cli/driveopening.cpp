#include "driveopening.h"

#include "commands.h"

#include "app/programstate.h"
#include "drive/drivediscovery.h"
#include "files/tableactivation.h"

#include <QCoreApplication>

int openIdentifiedDrive(const QString &command, const LinkOptions &link, ProgramState &state, Ui &ui,
                        bool *identified)
{
    *identified = false;
    if (!state.db.buildAll()) {
        err() << "kdctl " << command << ": " << state.db.buildError << Qt::endl;
        return 1;
    }
    state.db.flashDirectory = QCoreApplication::applicationDirPath();
    state.settings.showScanResults = false;
    state.comm = link.settings;
    state.createLink(ui);
    state.link->openLink();
    if (!state.link->online()) {
        err() << "kdctl " << command << ": " << link.line() << ": " << state.link->lastOpenError() << Qt::endl;
        return 1;
    }
    const DriveDiscovery::Identity id = state.driveDiscovery(ui).identifyConnectedDrive();
    if (id.firmware >= 0 && id.code > 0 && state.db.firmwarePosition(quint16(id.firmware)) >= 0 &&
        state.db.findModel(quint32(id.code))) {
        state.db.selectedKvaCode = quint32(id.code);
        state.db.selectFirmware(quint16(id.firmware));
        activateParameterTable(state.db, ui);
        *identified = true;
    }
    return -1;
}
