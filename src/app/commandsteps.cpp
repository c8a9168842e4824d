/*
 * Carries out the steps the main window's commands share, using the ProgramState, the Ui for
 * questions and file dialogs, the QSettings store and the ShellEvents hooks. Each hook is called
 * only when it is set. loadFile reads a settings file, adjusts the firmware options, then sets the
 * current file, modified flag and title according to LoadKind; loadAndShowProject and
 * loadChosenFile wrap it. The drive steps build short-lived DriveSelection, DriveDiscovery and
 * ParameterTransfer objects from the state on each call. makeRecoveryBackup chains scan, firmware
 * check, read-all and save into one backup.
 */
#include "app/commandsteps.h"

#include "app/commandtexts.h"
#include "app/programstate.h"
#include "app/shellevents.h"
#include "core/ui.h"
#include "drive/drivediscovery.h"
#include "drive/parametertransfer.h"
#include "files/projectinfo.h"
#include "files/settingsfile.h"
#include "files/tableactivation.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// The file name without its extension: everything before the last dot of the
// name part (a dot in a folder name does not count).
QString withoutExtension(const QString &name, QString *extension)
{
    // Example: "dir.x/name" has slash 5 and dot 3, so it has no extension; "BACKUP.KDB" has slash
    // -1 and dot 6, giving ".KDB" and "BACKUP".
    const qsizetype slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Also covers a name with no dot and no slash, where both indexes are -1.
    if (dot <= slash) {
        extension->clear();
        return name;
    }
    *extension = name.mid(dot); // with the dot
    return name.left(dot);
}

} // namespace

CommandSteps::CommandSteps(ProgramState &state, Ui &ui, QSettings &store, ShellEvents &events)
    : m_state(state), m_ui(ui), m_store(store), m_events(events)
{}

bool CommandSteps::busy() const
{
    // True while the transfer state is marked busy; scanNetwork clears the mark.
    return m_state.transfer.busy;
}

bool CommandSteps::online() const
{
    // False when no link exists as well as when the link is offline.
    return m_state.link && m_state.link->online();
}

bool CommandSteps::networkMode() const
{
    return m_state.comm.isNetwork();
}

void CommandSteps::panels()
{
    if (m_events.panelsChanged)
        m_events.panelsChanged();
}

void CommandSteps::say(const QString &text)
{
    if (m_events.statusMessage)
        m_events.statusMessage(text);
}

void CommandSteps::setTitle(const QString &title)
{
    // The title is stored on the events even when no titleChanged hook is set.
    m_events.title = title;
    if (m_events.titleChanged)
        m_events.titleChanged(title);
}

void CommandSteps::restoreBuiltIn()
{
    // The built-in definitions of the selected model; a flash file is not applied again.
    ParameterDatabase &db = m_state.db;
    // Selects the model row of the current kVA code before refilling; a failed refill is reported
    // with the database's build error.
    db.lookupModelRow(db.selectedKvaCode());
    if (!db.refillAll())
        m_ui.error(MessageId::TableBuildError, db.buildError());
}

bool CommandSteps::loadFile(LoadKind kind, const QString &fileName, bool *stop)
{
    *stop = false;
    SettingsLoadResult result;
    const bool loaded = loadSettingsFile(fileName, m_state.db, m_state.project, m_ui, &result);
    ProgramSettings &ps = m_state.settings;
    // The file's firmware switches the options only when the program knows it.
    if (result.stage != SettingsLoadStage::ReadFailed && result.stage != SettingsLoadStage::FirmwareNotSupported &&
        result.stage != SettingsLoadStage::Cancelled && result.header.firmwarePresent) {
        const int fw = result.header.firmwareNumber;
        // Open and Backup act on firmware 0 only; Reopen and Startup also act on firmware 1, which
        // turns both options on; Compare never changes them; any other number changes nothing.
        switch (kind) {
        case LoadKind::Open:
        case LoadKind::Backup:
            if (fw == 0) {
                ps.standardSoftware = true;
                ps.transparentSoftware = false;
            }
            break;
        case LoadKind::Reopen:
        case LoadKind::Startup:
            if (fw == 0) {
                ps.standardSoftware = true;
                ps.transparentSoftware = false;
            } else if (fw == 1) {
                ps.standardSoftware = true;
                ps.transparentSoftware = true;
            }
            break;
        case LoadKind::Compare: break;
        }
    }
    if (kind == LoadKind::Compare) {
        // An unsupported file ends the comparison, and so does the user's
        // Cancel at the file's problem list; any other failure compares with
        // the values the program holds.
        *stop = result.stage == SettingsLoadStage::FirmwareNotSupported ||
                result.stage == SettingsLoadStage::ModelNotSupported || result.stage == SettingsLoadStage::Cancelled;
    }
    // The firmware options may already have changed on a failed load; file name and title change
    // only on success.
    if (!loaded)
        return false;

    ShellState &shell = m_state.shell;
    const QString shortName = QFileInfo(fileName).fileName();
    switch (kind) {
    case LoadKind::Open:
        shell.currentFile = fileName;
        shell.modified = false;
        setTitle(CommandText::OrvexTitlePrefix + shortName);
        ps.addRecentFile(m_store, fileName);
        break;
    case LoadKind::Reopen:
    case LoadKind::Startup:
        shell.currentFile = fileName;
        shell.modified = false;
        setTitle(CommandText::DriveTitlePrefix + shortName);
        break;
    // A backup is not adopted as the current file, and its modified flag is left as it was.
    case LoadKind::Backup:
        shell.currentFile.clear();
        setTitle(CommandText::DriveTitlePrefix + shortName);
        break;
    case LoadKind::Compare:
        shell.currentFile.clear();
        shell.modified = false;
        setTitle(CommandText::DriveTitlePrefix + shortName);
        break;
    }
    // Only Open adds to the recent files, so only Open tells the hook.
    if (kind == LoadKind::Open && m_events.recentFilesChanged)
        m_events.recentFilesChanged();
    return true;
}

bool CommandSteps::loadAndShowProject(LoadKind kind, const QString &fileName)
{
    bool stop = false;
    const bool loaded = loadFile(kind, fileName, &stop);
    // Panels refresh whether or not the load succeeded.
    panels();
    // The project information window opens only after a successful load, with the setting on and
    // at least one project line present.
    if (loaded && m_state.settings.overviewAfterRead && !m_state.project.lines.isEmpty())
        m_state.windows().projectInformation(m_state.project, true);
    return loaded;
}

bool CommandSteps::loadChosenFile(LoadKind kind, const QString &title, const QString &filter)
{
    const QString name = m_ui.openFileName(title, filter);
    // An empty name (a cancelled dialog) returns false without loading.
    return !name.isEmpty() && loadAndShowProject(kind, name);
}

void CommandSteps::showDriveSelection()
{
    DriveSelection selection = m_state.driveSelection(m_ui);
    selection.show();
    m_state.discovery().driveSelection(selection);
}

void CommandSteps::offerNetworkScan()
{
    // Asks only while the network is unscanned; Yes runs the scan now.
    if (!m_state.network.networkScanned && m_ui.ask(MessageId::NotScannedQuestion, Ui::Information,
                                                    CommandText::NotScannedQuestion, Ui::Yes | Ui::No) == Ui::Yes)
        scanNetwork();
}

void CommandSteps::identifyAndOfferBackup()
{
    DriveSelection selection = m_state.driveSelection(m_ui);
    // A failed identification opens the drive selection instead.
    if (!selection.scanDriveProcedure(DriveSelection::ScanMode::RecordForTable)) {
        showDriveSelection();
        return;
    }
    selection.transferScanDataToTable();
    panels();
    // The backup runs only when the backup-parameters window returns true.
    if (m_state.windows().backupParameters())
        makeRecoveryBackup();
}

bool CommandSteps::chooseNetworkTarget()
{
    offerNetworkScan();
    // Declining the scan, or a scan that still leaves the network unscanned, ends here.
    if (!m_state.network.networkScanned)
        return false;
    DriveDiscovery discovery = m_state.driveDiscovery(m_ui);
    const int node = discovery.selectNetworkNode();
    // A node below 1 means nothing was chosen.
    if (node < 1)
        return false;
    // With no link the node is not set anywhere, yet the result is still true.
    if (m_state.link)
        m_state.link->setNodeAddress(node);
    return true;
}

bool CommandSteps::adoptDriveSelection(const QString &modelMessage)
{
    DriveSelection selection = m_state.driveSelection(m_ui);
    const bool ok = selection.adoptDriveSelection(modelMessage);
    // A successful adoption leaves the program in an unmodified state.
    if (ok)
        m_state.shell.modified = false;
    return ok;
}

void CommandSteps::compareWithDrive()
{
    ParameterTransfer transfer = m_state.parameterTransfer(m_ui);
    // The drive's values stay in IncomingValue; the overview lists where they differ.
    if (transfer.compareWithDrive())
        showOverview(ShellEvents::Overview::Differences);
}

void CommandSteps::refreshDependentLimits()
{
    if (m_events.refreshDependentLimits)
        m_events.refreshDependentLimits();
}

void CommandSteps::showOverview(ShellEvents::Overview kind)
{
    if (m_events.openOverview)
        m_events.openOverview(kind);
}

void CommandSteps::makeRecoveryBackup()
{
    // Refused while a read-all or write-all runs.
    if (busy())
        return;
    DriveSelection selection = m_state.driveSelection(m_ui);
    if (!selection.scanDriveProcedure(DriveSelection::ScanMode::RecordForTable))
        return;
    const DriveSelectionState &s = m_state.selection;
    // The drive's firmware must equal the program's selected firmware; otherwise the user is sent
    // to drive setup and nothing is read.
    if (s.driveFirmware != int(m_state.db.selectedFirmware())) {
        m_ui.warn(MessageId::FirmwareUseSetup, CommandText::FirmwareUseSetup);
        showDriveSelection();
        panels();
        return;
    }
    // The drive's model becomes the selection before the read: activating a
    // selection refills the table, which would wipe values read before it.
    selection.transferScanDataToTable();
    ParameterTransfer transfer = m_state.parameterTransfer(m_ui);
    if (!transfer.readAll(s.driveControlMode)) {
        panels();
        return;
    }
    // Reached only after readAll succeeded; a failed read returns above.
    m_state.db.acceptEnabled();
    panels();
    QString name =
        m_ui.saveFileName(CommandText::BackupSaveTitle, CommandText::BackupSaveFilter, QStringLiteral("BACKUP"));
    if (name.isEmpty())
        return;
    QString extension;
    withoutExtension(name, &extension);
    // The comparison is case-sensitive: "X.kdb" becomes "X.kdb.KDB", and a name without an
    // extension gets ".KDB" added.
    if (extension != QLatin1String(".KDB"))
        name += QStringLiteral(".KDB");
    // The existence check uses the name after the extension is added; an existing file is replaced
    // only on Ok.
    if (QFileInfo::exists(name) &&
        m_ui.ask(MessageId::BackupOverwrite, Ui::Warning, CommandText::BackupOverwrite, Ui::Ok | Ui::Cancel) != Ui::Ok)
        return;
    // Asked after the file name is settled, so a cancelled save dialog asks nothing about project
    // information.
    const bool withProject = offerProjectInformation();
    if (writeSettingsFile(name, m_state.db, m_state.project, withProject, m_ui))
        say(QStringLiteral("Backup of the drive's parameters saved to %1").arg(QDir::toNativeSeparators(name)));
    panels();
}

void CommandSteps::scanNetwork()
{
    NetworkScan scan = m_state.networkScan(m_ui);
    m_state.discovery().driveNetwork(scan);
    // Busy is cleared after every scan.
    m_state.transfer.busy = false;
    if (m_events.networkTreeChanged)
        m_events.networkTreeChanged();
    panels();
}

bool CommandSteps::offerToSaveChanges()
{
    ShellState &shell = m_state.shell;
    if (!shell.modified)
        return true;
    const Ui::Button b = m_ui.ask(MessageId::SaveActiveSettings, Ui::Confirmation, CommandText::SaveQuestion,
                                  Ui::Yes | Ui::No | Ui::Abort);
    // No continues without saving; Abort or any other answer stops the command.
    if (b == Ui::No)
        return true;
    if (b != Ui::Yes)
        return false;
    // With no save command set, the flag stays set and the command stops.
    if (saveAsCommand)
        saveAsCommand();
    // A cancelled or failed save leaves the changes unsaved: nothing replaces them.
    return !shell.modified;
}

bool CommandSteps::offerProjectInformation()
{
    return offerProjectInformation(m_ui, m_state.windows(), m_state.project);
}

bool CommandSteps::offerProjectInformation(Ui &ui, ShellWindows &windows, ProjectInfo &project)
{
    // Yes opens the window, whose accept changes the information; No, and a
    // cancelled window, keep it as it is. Either way the file carries the
    // information the program holds: a save must not drop what the user typed
    // or loaded.
    if (ui.ask(MessageId::ProjectInformationBeforeSave, Ui::Confirmation, CommandText::ProjectInformationQuestion,
               Ui::Yes | Ui::No) == Ui::Yes)
        windows.projectInformation(project, false);
    // The answer does not decide the result; only whether the project holds any information does.
    return !project.isEmpty();
}
