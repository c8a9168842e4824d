/*
 * Prepares the program state for a command that polls one drive, then opens the line and
 * identifies the drive on it. Each step depends on the one before: tables, link settings, link and
 * watch, opening the line, and identification. A failure prints one line tagged with the command
 * and returns 1. Otherwise it returns -1, with the table taken over only for a known model and
 * firmware.
 */
#include "driveopening.h"

#include "cliui.h"
#include "commands.h"

#include "app/programstate.h"
#include "drive/drivediscovery.h"
#include "files/tableactivation.h"

#include <QCoreApplication>

int openIdentifiedDrive(const QString &command, const LinkOptions &link, ProgramState &state, CliUi &ui,
                        std::unique_ptr<LinkWatch> *watch, bool *identified, const QString &nothing)
{
    *identified = false;
    // Nothing is opened yet when the tables fail to build, so `*watch` is left as it was.
    if (!state.db.buildAll()) {
        err() << "kdctl " << command << ": " << state.db.buildError() << Qt::endl;
        return 1;
    }
    state.db.setFlashDirectory(QCoreApplication::applicationDirPath());
    state.settings.showScanResults = false;
    state.comm = link.settings;
    state.createLink(ui);
    state.discoveryWindows = &ui;
    ui.watchTransfers(state.transfer.progress);
    *watch = std::make_unique<LinkWatch>(*state.link, link, state.scheduler.get());
    state.link->openLink();
    if (!state.link->online()) {
        err() << "kdctl " << command << ": " << (*watch)->openFailure() << Qt::endl;
        return 1;
    }
    const DriveDiscovery::Identity id = state.driveDiscovery(ui).identifyConnectedDrive();
    // A negative firmware or code means no answer. The line is closed here, but on the two earlier
    // failures no line is open to close.
    if (id.firmware < 0 || id.code < 0) {
        // A drive that does not answer is not watched with another drive's table.
        err() << "kdctl " << command << ": "
              << failureLine((*watch)->reason(), QStringLiteral("the drive was not identified; nothing was ") + nothing)
              << Qt::endl;
        state.link->closeLink();
        return 1;
    }
    // The code must be above zero and both values must be known to the tables. A code of 0 passes
    // the check above, but it still returns -1 with `identified` false and no table taken.
    if (id.firmware >= 0 && id.code > 0 && state.db.firmwarePosition(quint16(id.firmware)) >= 0 &&
        state.db.findModel(quint32(id.code))) {
        state.db.setSelectedKvaCode(quint32(id.code));
        state.db.selectFirmware(quint16(id.firmware));
        activateParameterTable(state.db, ui);
        *identified = true;
    }
    return -1;
}
