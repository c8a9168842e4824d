/*
 * Carries out the main window's file, drive and start-up commands on the shared ProgramState. It
 * asks the user through Ui and keeps recent files and settings in the QSettings store. Most
 * commands first refuse while a transfer is busy, then check the link, pick a network node in
 * network mode, and build a short-lived helper (DriveSelection, DriveDiscovery, ParameterTransfer,
 * NetworkScan) from the state for one job. Results reach the window only through the optional
 * callbacks such as panelsChanged, titleChanged and recentFilesChanged, and each is called only
 * when set. Loads, saves and model takeovers set or clear the shell's modified mark and current
 * file.
 */
#include "app/maincommands.h"
#include "files/tableactivation.h"

#include "app/programstate.h"
#include "core/ui.h"

#include "drive/drivediscovery.h"
#include "drive/parametertransfer.h"
#include "files/settingsfile.h"

#include <QFileInfo>
#include <QSettings>

const QString MainCommands::SaveQuestion = QStringLiteral("Save KD Series Drive active parameter settings?");
const QString MainCommands::EndQuestion = QStringLiteral("End KD Series Drive Software?");
const QString MainCommands::NotScannedQuestion = QStringLiteral(
    "Network has not been scanned!, would you like to scan the Drive Network now?\rNOTE: It is not possible to use "
    "this feature when the Drive Network has not been scanned.");
const QString MainCommands::FileMissing = QStringLiteral("File does not exist!");
// The filters are in "description|pattern|" form and are handed unchanged to the Ui's file
// dialogs.
const QString MainCommands::ProgramFilter = QStringLiteral("KD Program Files (*.KDS)|*.KDS|");
const QString MainCommands::OpenTitle = QStringLiteral("Open KD Series Drive File");
const QString MainCommands::BackupOpenFilter = QStringLiteral("KD Recovery Backup Files (*.KDB)|*.KDB|");
const QString MainCommands::BackupOpenTitle = QStringLiteral("Open KD Series Drive Backup File");
const QString MainCommands::SaveTitle = QStringLiteral("Save KD Series Drive File");
const QString MainCommands::DefaultProjectFile = QStringLiteral("KD PROJECT.KDS");
const QString MainCommands::ExtensionWarning = QStringLiteral(
    "The Extension specified does not match the program's file extension, the program will automatically update the "
    "specified extension to the correct extension.");
const QString MainCommands::ReplaceQuestionTail = QStringLiteral(" already exists!\rDo you want to replace it?");
const QString MainCommands::DownloadBackupQuestion =
    QStringLiteral("Would you like to download the backup parameters to the drive?");
const QString MainCommands::CompareOffline =
    QStringLiteral("You are currently OFFLINE, please go ONLINE to compare drive parameters.");
const QString MainCommands::ReadOffline =
    QStringLiteral("You are currently OFFLINE, please go ONLINE to read all parameters from the drive.");
const QString MainCommands::OverviewOffline = QStringLiteral(
    "You are currently not connected to a KD Series Drive.\r\rPlease establish communication in order to read all "
    "parameters.");
const QString MainCommands::WriteOffline =
    QStringLiteral("You are currently OFFLINE, please go ONLINE to write the parameters to the drive.");
const QString MainCommands::GoOnlineQuestion =
    QStringLiteral("You are currently OFFLINE!, would you like to go ONLINE?");
const QString MainCommands::SelectAgainNotice =
    QStringLiteral("Please select Drive Setup option again to change or view drive model.");
const QString MainCommands::RestoreQuestion =
    QStringLiteral("Restore program parameters to factory default values, are you sure?");
const QString MainCommands::DownloadDefaultsQuestion =
    QStringLiteral("Would you like to download default parameters to the drive?");
const QString MainCommands::FirmwareUseSetup = QStringLiteral(
    "Firmware Version does not match Firmware Version selected in Program!, use Drive Setup to change Firmware "
    "Version.");
const QString MainCommands::BackupSaveFilter = QStringLiteral("KD Program Files (*.KDB)|*.KDB|");
const QString MainCommands::BackupSaveTitle = QStringLiteral("Save KD Program Files");
const QString MainCommands::BackupOverwrite = QStringLiteral("File Already Exists!, Overwrite");
const QString MainCommands::ReadModelMessage = QStringLiteral("DRIVE TYPE NOT SUPPORTED by PROGRAM!");
const QString MainCommands::OverviewModelMessage = QStringLiteral("KD Series Drive MODEL NOT SUPPORTED by PROGRAM!");
const QString MainCommands::QuickSetupQuestion = QStringLiteral("Open the KD Series Drive Quick setup?");
const QString MainCommands::VisualSetupQuestion = QStringLiteral("Open visual setup screen?");
const QString MainCommands::DifferencesCaption =
    QStringLiteral("Differences between KD Series Drive Parameters and Program Parameters");
const QString MainCommands::NoDifferencesNotice =
    QStringLiteral("There are no differenced between the drive and the program settings.");
const QString MainCommands::OrvexTitlePrefix = QStringLiteral("KD Series Orvex Software: ");
const QString MainCommands::DriveTitlePrefix = QStringLiteral("KD Series Drive Software: ");

namespace {

// The file name without its extension: everything before the last dot of the
// name part (a dot in a folder name does not count).
QString withoutExtension(const QString &name, QString *extension)
{
    // The later of the last forward or back slash marks where the name part starts, or -1 when
    // there is none. For "dir.v2/proj" the dot (3) lies before the slash (6), so there is no
    // extension. For "dir/proj.kds" the extension is ".kds" and "dir/proj" is returned.
    const qsizetype slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash) {
        extension->clear();
        return name;
    }
    *extension = name.mid(dot); // with the dot
    return name.left(dot);
}

} // namespace

// The title starts as the shell's main caption until a load calls setTitle.
MainCommands::MainCommands(ProgramState &state, Ui &ui, QSettings &store)
    : m_state(state), m_ui(ui), m_store(store), m_title(ShellState::MainCaption)
{}

bool MainCommands::busy() const
{
    // Most commands return at once while this flag is set, so no second drive job starts during a
    // transfer.
    return m_state.transfer.busy;
}

bool MainCommands::online() const
{
    // A missing link object counts as offline, so callers may dereference m_state.link once this
    // returned true.
    return m_state.link && m_state.link->online();
}

bool MainCommands::networkMode() const
{
    return m_state.comm.isNetwork();
}

void MainCommands::panels()
{
    // An unset callback is skipped, so the commands also run without a window attached.
    if (panelsChanged)
        panelsChanged();
}

void MainCommands::setTitle(const QString &title)
{
    m_title = title;
    if (titleChanged)
        titleChanged(title);
}

void MainCommands::restoreBuiltIn()
{
    // The built-in definitions of the selected model; a flash file is not applied again.
    ParameterDatabase &db = m_state.db;
    // The selected model's row is looked up before refilling, so refillAll works from that model's
    // built-in definitions. A failed refill shows the database's build error.
    db.lookupModelRow(db.selectedKvaCode);
    if (!db.refillAll())
        m_ui.error(db.buildError);
}

// ---- file commands

void MainCommands::New()
{
    ShellState &shell = m_state.shell;
    if (shell.modified) {
        // Yes saves through saveAs first and No discards. Abort or a closed dialog (NoButton)
        // leaves everything as it was.
        const Ui::Button b = m_ui.ask(Ui::Confirmation, SaveQuestion, Ui::Yes | Ui::No | Ui::Abort);
        if (b == Ui::Abort || b == Ui::NoButton)
            return;
        if (b == Ui::Yes)
            saveAs();
    }
    // From here the values go back to the built-in ones and the project is emptied, whatever the
    // save did.
    shell.modified = false;
    restoreBuiltIn();
    m_state.project.clear();
    // While a transfer runs, the reset stays but the project dialog, drive selection, panel
    // refresh and clearing of the current file are skipped.
    if (busy())
        return;
    // The drive selection follows only when the project dialog returns true.
    if (m_ui.projectInformation(m_state.project, false))
        showDriveSelection();
    panels();
    shell.currentFile.clear();
}

bool MainCommands::loadFile(LoadKind kind, const QString &fileName, bool *stop)
{
    *stop = false;
    SettingsLoadResult result;
    // loadSettingsFile fills result even when it fails. Its stage decides both the firmware switch
    // and the compare stop below.
    const bool loaded = loadSettingsFile(fileName, m_state.db, m_state.project, m_ui, &result);
    ProgramSettings &ps = m_state.settings;
    // The file's firmware switches the options only when the program knows it.
    if (result.stage != SettingsLoadStage::ReadFailed && result.stage != SettingsLoadStage::FirmwareNotSupported &&
        result.header.firmwarePresent) {
        const int fw = result.header.firmwareNumber;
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
        // An unsupported file ends the comparison; any other failure compares
        // with the values the program holds.
        *stop = result.stage == SettingsLoadStage::FirmwareNotSupported ||
                result.stage == SettingsLoadStage::ModelNotSupported;
    }
    // A failed load leaves the title, current file and recent list as they were.
    if (!loaded)
        return false;

    ShellState &shell = m_state.shell;
    const QString shortName = QFileInfo(fileName).fileName();
    // Open, Reopen and Startup make the file current. Backup and Compare clear the current file,
    // so a later save asks for a name. Backup keeps the modified mark; every other kind clears it.
    switch (kind) {
    case LoadKind::Open:
        shell.currentFile = fileName;
        shell.modified = false;
        // Only Open uses OrvexTitlePrefix; the other kinds use DriveTitlePrefix. The title carries
        // the file name without its folder.
        setTitle(OrvexTitlePrefix + shortName);
        ps.addRecentFile(m_store, fileName);
        break;
    case LoadKind::Reopen:
    case LoadKind::Startup:
        shell.currentFile = fileName;
        shell.modified = false;
        setTitle(DriveTitlePrefix + shortName);
        break;
    case LoadKind::Backup:
        shell.currentFile.clear();
        setTitle(DriveTitlePrefix + shortName);
        break;
    case LoadKind::Compare:
        shell.currentFile.clear();
        shell.modified = false;
        setTitle(DriveTitlePrefix + shortName);
        break;
    }
    // Only Open changed the recent list in this method, so only it tells the window.
    if (kind == LoadKind::Open && recentFilesChanged)
        recentFilesChanged();
    return true;
}

// Loads a file and, when the user wants the overview after a read (L7), shows
// the project information the file carried.
bool MainCommands::loadAndShowProject(LoadKind kind, const QString &fileName)
{
    bool stop = false;
    const bool loaded = loadFile(kind, fileName, &stop);
    // The panels refresh after a failed load too.
    panels();
    // The overview opens only for a loaded file that carried project lines, and only when the
    // setting asks for it.
    if (loaded && m_state.settings.overviewAfterRead && !m_state.project.lines.isEmpty())
        m_ui.projectInformation(m_state.project, true);
    return loaded;
}

bool MainCommands::loadChosenFile(LoadKind kind, const QString &title, const QString &filter)
{
    const QString name = m_ui.openFileName(title, filter);
    // An empty name from the dialog loads nothing and returns false.
    return !name.isEmpty() && loadAndShowProject(kind, name);
}

void MainCommands::open()
{
    if (busy())
        return;
    if (!loadChosenFile(LoadKind::Open, OpenTitle, ProgramFilter))
        return;
    // The analog-input dependent limits and the parameter overview (L13)
    // follow here once their windows exist.
}

void MainCommands::reopen(int index)
{
    // index must lie in 0..RecentCount-1; any other index, or a busy program, is ignored.
    if (busy() || index < 0 || index >= ProgramSettings::RecentCount)
        return;
    const QString name = m_state.settings.recentFiles[size_t(index)];
    // An empty slot, or a name that is no longer a regular file, reports FileMissing instead of
    // loading.
    if (name.isEmpty() || !QFileInfo(name).isFile()) {
        m_ui.error(FileMissing);
        return;
    }
    loadAndShowProject(LoadKind::Reopen, name);
}

bool MainCommands::loadStartupFile(const QString &fileName)
{
    if (busy())
        return false;
    bool stop = false;
    // Unlike loadAndShowProject, a start-up load never opens the project overview.
    const bool loaded = loadFile(LoadKind::Startup, fileName, &stop);
    panels();
    return loaded;
}

void MainCommands::openBackup()
{
    if (busy())
        return;
    if (!loadChosenFile(LoadKind::Backup, BackupOpenTitle, BackupOpenFilter))
        return;
    // The backup's values are already in the program; this question only decides whether they are
    // also written to a drive.
    if (m_ui.ask(Ui::Confirmation, DownloadBackupQuestion, Ui::Yes | Ui::No) != Ui::Yes)
        return;
    // When offline, the communication setup gets one chance to bring the link up; if it stays
    // offline, nothing is written.
    if (!online()) {
        driveCommunicationSetup();
        if (!online())
            return;
    }
    writeAllParameters();
}

void MainCommands::compareFileToDrive()
{
    if (busy())
        return;
    const QString name = m_ui.openFileName(OpenTitle, ProgramFilter);
    if (name.isEmpty())
        return;
    bool stop = false;
    // Only stop matters here; the result of the load itself is not checked.
    loadFile(LoadKind::Compare, name, &stop);
    if (stop) {
        panels();
        return;
    }
    panels();
    // The compared file enters the recent list only after the stop check has passed.
    m_state.settings.addRecentFile(m_store, name);
    if (recentFilesChanged)
        recentFilesChanged();
    // busy is checked again after the load, before any drive traffic starts.
    if (busy())
        return;
    if (!online()) {
        m_ui.inform(CompareOffline);
        return;
    }
    // In network mode a node must be chosen, after an offered scan, before comparing; declining
    // ends the command.
    if (networkMode() && !chooseNetworkTarget())
        return;
    compareWithDrive();
}

void MainCommands::saveAs()
{
    if (busy())
        return;
    ShellState &shell = m_state.shell;
    // The proposal falls back from the current file to the project name to DefaultProjectFile. For
    // example, with no current file and project name "PUMP1", "PUMP1" is proposed.
    QString proposed = shell.currentFile;
    if (proposed.isEmpty())
        proposed = m_state.project.projectName;
    if (proposed.isEmpty())
        proposed = DefaultProjectFile;
    const QString chosen = m_ui.saveFileName(SaveTitle, ProgramFilter, proposed);
    if (chosen.isEmpty()) {
        // A cancelled dialog still leaves its name in the recent list; the menu
        // shows it only once such a file exists.
        m_state.settings.addRecentFile(m_store, proposed);
        if (recentFilesChanged)
            recentFilesChanged();
        return;
    }
    QString extension;
    const QString base = withoutExtension(chosen, &extension);
    // The test is case-sensitive: "proj.kds" warns and becomes "proj.KDS", while a name without an
    // extension just gets ".KDS".
    if (!extension.isEmpty() && extension != QLatin1String(".KDS"))
        m_ui.warn(ExtensionWarning);
    const QString name = base + QStringLiteral(".KDS");
    bool write = true;
    // An existing file is replaced only on Yes. No skips the write but still records the name in
    // the recent list below.
    if (QFileInfo::exists(name))
        write = m_ui.ask(Ui::Warning, name + ReplaceQuestionTail, Ui::Yes | Ui::No) == Ui::Yes;
    if (write && writeSettingsFile(name, m_state.db, m_state.project, m_ui)) {
        // Only a file that was written clears the mark and becomes the current file.
        shell.modified = false;
        shell.currentFile = name;
        panels();
    }
    // The name that was saved (or would have been): on a case-sensitive file
    // system the typed name with another extension never exists.
    m_state.settings.addRecentFile(m_store, name);
    if (recentFilesChanged)
        recentFilesChanged();
}

void MainCommands::save()
{
    ShellState &shell = m_state.shell;
    // With no current file, or one that is no longer a regular file, saveAs asks for a name
    // instead.
    if (shell.currentFile.isEmpty() || !QFileInfo(shell.currentFile).isFile()) {
        saveAs();
        return;
    }
    // A failed write keeps the modified mark.
    if (writeSettingsFile(shell.currentFile, m_state.db, m_state.project, m_ui))
        shell.modified = false;
}

void MainCommands::projectInformation()
{
    if (busy())
        return;
    m_ui.projectInformation(m_state.project, false);
}

// ---- drive commands

void MainCommands::showDriveSelection()
{
    DriveSelection selection = m_state.driveSelection(m_ui);
    selection.show();
    m_ui.driveSelection(selection);
}

// In network mode: a network that was never scanned is offered a scan.
void MainCommands::offerNetworkScan()
{
    // A scanned network is never asked about again. A declined scan leaves networkScanned false,
    // which chooseNetworkTarget checks right after.
    if (!m_state.network.networkScanned && m_ui.ask(Ui::Information, NotScannedQuestion, Ui::Yes | Ui::No) == Ui::Yes)
        scanNetwork();
}

// A single drive said to be connected: identify it and take it over, then offer a
// recovery backup; a drive that cannot be identified leads to the drive selection.
void MainCommands::identifyAndOfferBackup()
{
    DriveSelection selection = m_state.driveSelection(m_ui);
    // When the scan fails, the drive selection opens instead of the backup offer.
    if (!selection.scanDriveProcedure(1)) {
        showDriveSelection();
        return;
    }
    // The scanned model goes into the parameter table before the backup question, so a backup
    // reads under that model.
    selection.transferScanDataToTable();
    panels();
    if (m_ui.backupParameters())
        makeRecoveryBackup();
}

bool MainCommands::chooseNetworkTarget()
{
    offerNetworkScan();
    if (!m_state.network.networkScanned)
        return false;
    DriveDiscovery discovery = m_state.driveDiscovery(m_ui);
    const int node = discovery.selectNetworkNode();
    // A node below 1 ends the command. Otherwise the link is pointed at that node before the
    // caller transfers anything.
    if (node < 1)
        return false;
    if (m_state.link)
        m_state.link->setNodeAddress(node);
    return true;
}

bool MainCommands::adoptDriveSelection(const QString &modelMessage)
{
    DriveSelection selection = m_state.driveSelection(m_ui);
    const bool ok = selection.adoptDriveSelection(modelMessage);
    // The modified mark is cleared only when the takeover succeeded.
    if (ok)
        m_state.shell.modified = false;
    return ok;
}

void MainCommands::scanNetwork()
{
    NetworkScan scan = m_state.networkScan(m_ui);
    scan.heartbeat = heartbeatControl;
    m_ui.driveNetwork(scan);
    // busy is cleared once the scan dialog returns, whatever state the scan left it in.
    m_state.transfer.busy = false;
    if (networkTreeChanged)
        networkTreeChanged();
    panels();
}

void MainCommands::goOnlineOffline()
{
    if (busy())
        return;
    // Going offline closes the link and passes false to the network bar. Going online runs the
    // communication setup and passes the network mode.
    if (online()) {
        m_state.link->closeLink();
        if (networkBarChanged)
            networkBarChanged(false);
    } else {
        driveCommunicationSetup();
        if (networkBarChanged)
            networkBarChanged(networkMode());
    }
    // The drive questions follow only when online with automatic scanning off. With it on,
    // driveCommunicationSetup has already scanned.
    if (online() && !m_state.settings.autoScanAfterOnline) {
        if (!networkMode()) {
            DriveDiscovery discovery = m_state.driveDiscovery(m_ui);
            // An answer of 0 stops here and 1 opens the drive selection. Any other answer
            // identifies the connected drive and offers a backup.
            const int answer = discovery.askDriveConnected();
            if (answer == 0) {
                panels();
                return;
            }
            if (answer == 1)
                showDriveSelection();
            else
                identifyAndOfferBackup();
        } else {
            offerNetworkScan();
        }
    }
    panels();
}

void MainCommands::driveCommunicationSetup()
{
    if (busy())
        return;
    m_ui.openCommunicationSetup();
    if (networkBarChanged)
        networkBarChanged(networkMode());
    // With automatic scanning, network mode scans the whole network. A single drive is scanned in
    // the selection, which is accepted only when the scan succeeds.
    if (online() && m_state.settings.autoScanAfterOnline) {
        if (networkMode()) {
            scanNetwork();
        } else {
            DriveSelection selection = m_state.driveSelection(m_ui);
            selection.show();
            if (selection.scan())
                selection.accept();
        }
    }
    panels();
}

void MainCommands::driveSelectionCommand()
{
    if (!online()) {
        // Offline, Yes runs the communication setup and then only asks the user to choose the
        // command again. No shows the selection without a drive.
        if (m_ui.ask(Ui::Confirmation, GoOnlineQuestion, Ui::Yes | Ui::No) == Ui::Yes) {
            driveCommunicationSetup();
            if (online())
                m_ui.inform(SelectAgainNotice);
            panels();
            return;
        }
        showDriveSelection();
    } else {
        // Online, the network node is chosen first, and a transfer running by then blocks the
        // selection.
        if (networkMode() && !chooseNetworkTarget())
            return;
        if (busy())
            return;
        showDriveSelection();
    }
    panels();
}

void MainCommands::readSequence(bool overview)
{
    if (busy())
        return;
    if (!online()) {
        m_ui.inform(overview ? OverviewOffline : ReadOffline);
        return;
    }
    if (networkMode() && !chooseNetworkTarget())
        return;
    ParameterTransfer transfer = m_state.parameterTransfer(m_ui);
    // Model and firmware are noted before the read. If readAllCommand changes either one, the
    // modified mark is cleared below.
    const quint32 kva = m_state.db.selectedKvaCode;
    const quint16 fw = m_state.db.selectedFirmware;
    // overview only picks the message shown when the drive's model is not supported.
    const bool read = transfer.readAllCommand(overview ? OverviewModelMessage : ReadModelMessage);
    if (m_state.db.selectedKvaCode != kva || m_state.db.selectedFirmware != fw)
        m_state.shell.modified = false; // the drive's model or firmware was taken over
    panels();
    if (!read)
        return;
    // The read command refreshes the analog-input dependent limits, and with
    // L7 the parameter overview opens; both follow once those windows exist.
}

void MainCommands::readAllParameters()
{
    readSequence(false);
}

void MainCommands::driveMemoryOverview()
{
    readSequence(true);
}

void MainCommands::writeAllParameters()
{
    if (busy())
        return;
    if (!online()) {
        m_ui.inform(WriteOffline);
        return;
    }
    if (networkMode() && !chooseNetworkTarget())
        return;
    ParameterTransfer transfer = m_state.parameterTransfer(m_ui);
    transfer.writeAllCommand();
    panels();
}

void MainCommands::compareProgramToDrive()
{
    if (busy())
        return;
    if (!online()) {
        m_ui.inform(CompareOffline);
        return;
    }
    if (networkMode() && !chooseNetworkTarget())
        return;
    compareWithDrive();
}

void MainCommands::compareWithDrive()
{
    ParameterTransfer transfer = m_state.parameterTransfer(m_ui);
    // A failed compare returns quietly. Otherwise the method shows a notice when nothing differs,
    // or a table of the differing rows.
    if (!transfer.compareWithDrive())
        return;
    const QVector<int> rows = transfer.differences();
    if (rows.isEmpty()) {
        m_ui.showNotice(NoDifferencesNotice);
        return;
    }
    const ParameterDatabase &db = m_state.db;
    QList<QStringList> table;
    for (int n : rows) {
        const ParameterDefinition &e = db.entry(n);
        // A list parameter shows its option text when the value, truncated to int, matches an
        // option; otherwise the formatted number is shown.
        auto text = [&e](double v) {
            QString t = formatValue(e, v);
            if (e.isList())
                if (const OptionItem *o = e.options.find(int(v)))
                    t = o->text;
            return t;
        };
        table.append(
            {entryId(e), e.code, e.name, text(e.values[size_t(db.activeMode)]), text(e.incomingValue), e.unit});
    }
    m_ui.showDifferences(DifferencesCaption, table);
}

void MainCommands::restoreFactoryDefaults()
{
    if (busy())
        return;
    if (m_ui.ask(Ui::Confirmation, RestoreQuestion, Ui::Yes | Ui::No) != Ui::Yes)
        return;
    // The mark is cleared and the built-in values restored before anything else. Writing them is
    // offered only when online.
    m_state.shell.modified = false;
    restoreBuiltIn();
    if (online() && m_ui.ask(Ui::Confirmation, DownloadDefaultsQuestion, Ui::Yes | Ui::No) == Ui::Yes)
        writeAllParameters();
}

void MainCommands::makeRecoveryBackup()
{
    if (busy())
        return;
    DriveSelection selection = m_state.driveSelection(m_ui);
    // A failed scan ends the command here without a further message.
    if (!selection.scanDriveProcedure(1))
        return;
    const DriveSelectionState &s = m_state.selection;
    // A drive whose firmware differs from the program's selection is not read; the drive selection
    // opens instead.
    if (s.driveFirmware != int(m_state.db.selectedFirmware)) {
        m_ui.warn(FirmwareUseSetup);
        showDriveSelection();
        panels();
        return;
    }
    // The drive's model becomes the selection before the read: activating a
    // selection refills the table, which would wipe values read before it.
    selection.transferScanDataToTable();
    ParameterTransfer transfer = m_state.parameterTransfer(m_ui);
    // readAll uses the control mode the scan reported for the drive.
    if (!transfer.readAll(s.driveControlMode)) {
        panels();
        return;
    }
    m_state.db.acceptEnabled();
    panels();
    // The dialog proposes "BACKUP", which becomes "BACKUP.KDB". The test is case-sensitive, so
    // "a.txt" becomes "a.txt.KDB".
    QString name = m_ui.saveFileName(BackupSaveTitle, BackupSaveFilter, QStringLiteral("BACKUP"));
    if (name.isEmpty())
        return;
    QString extension;
    withoutExtension(name, &extension);
    if (extension != QLatin1String(".KDB"))
        name += QStringLiteral(".KDB");
    // Overwriting needs Ok. Unlike saveAs, a backup is neither made current nor added to the
    // recent list.
    if (QFileInfo::exists(name) && m_ui.ask(Ui::Warning, BackupOverwrite, Ui::Ok | Ui::Cancel) != Ui::Ok)
        return;
    writeSettingsFile(name, m_state.db, m_state.project, m_ui);
    panels();
}

// ---- start-up, heartbeat and closing

void MainCommands::prepareAtShow(const QString &programDirectory)
{
    // Baud and shell settings come from the store first, because the firmware number below is
    // derived from them.
    m_state.comm.loadBaud(m_store);
    if (networkBarChanged)
        networkBarChanged(networkMode());
    ProgramSettings &ps = m_state.settings;
    ps.loadShellValues(m_store);
    ProgramSettings::writeInstallation(m_store, programDirectory);
    ParameterDatabase &db = m_state.db;
    // Firmware number and software index: both 1 with "Standard software" and
    // "Transparent Software ++", else both 0.
    db.selectedFirmware = quint16(ps.standardFirmwareNumber());
    db.softwareIndex = ps.standardFirmwareNumber();
    db.advancedParameters = ps.advancedParameters;
    db.lookupModelRow(db.selectedKvaCode);
    // Activation comes last, after the model row, firmware, software index and advanced flag are
    // set, since it builds the table from them.
    activateParameterTable(db, m_ui);
    panels();
    if (recentFilesChanged)
        recentFilesChanged();
}

MainCommands::StartupPath MainCommands::chooseStartup() const
{
    const ProgramSettings &ps = m_state.settings;
    // For example, a start-up file on first run still leads to the welcome screen. With no file,
    // welcome off and not first run, the questions run.
    if (m_state.shell.startupFileExists && !ps.firstRun)
        return StartupPath::LoadFile;
    if (ps.showWelcomeScreen || ps.firstRun)
        return StartupPath::Welcome;
    return StartupPath::Questions;
}

bool MainCommands::startUpdateCheck()
{
    if (!m_state.settings.checkForUpdates)
        return false;
    if (updateCheckStarting)
        updateCheckStarting();
    return true;
}

void MainCommands::welcomeTimer()
{
    ProgramSettings &ps = m_state.settings;
    const bool firstRun = ps.firstRun;
    // On first run two values are stored under fixed keys, one of them the Ui's automatic-updates
    // answer.
    if (firstRun) {
        ps.storeValue(m_store, QStringLiteral("ML1"), false);
        ps.storeValue(m_store, QStringLiteral("L60"), m_ui.automaticUpdates());
    }
    QString search = ps.lastSearchText;
    bool showAgain = true;
    // search and showAgain are passed in and may be changed by the screen. showAgain is stored
    // whatever the choice.
    const int choice = m_ui.welcomeScreen(firstRun, search, showAgain);
    ps.storeValue(m_store, QStringLiteral("L4"), showAgain);
    switch (choice) {
    case WelcomeGoOnline: goOnlineOffline(); break;
    case WelcomeNewProject: New(); break;
    case WelcomeOpenProject: open(); break;
    case WelcomeQuickSetup:
        if (openQuickSetup)
            openQuickSetup();
        break;
    case WelcomeVisualSetup:
        if (openVisualSetup)
            openVisualSetup();
        break;
    case WelcomeRecoverDrive: openBackup(); break;
    // Only the search choice keeps the typed text, in the settings and the store, before the
    // search window opens.
    case WelcomeSearch:
        ps.lastSearchText = search;
        ps.saveSearchText(m_store);
        if (openSearch)
            openSearch(search);
        break;
    default: break;
    }
    // The update check starts after the chosen command has returned, and only when enabled.
    startUpdateCheck();
}

void MainCommands::startupQuestions()
{
    ProgramSettings &ps = m_state.settings;
    if (ps.startupQuestions) {
        DriveDiscovery discovery = m_state.driveDiscovery(m_ui);
        // Only answer 2 opens the communication setup. The drive questions that follow repeat
        // those of goOnlineOffline.
        if (discovery.askDriveConnected() == 2) {
            m_ui.openCommunicationSetup();
            if (networkBarChanged)
                networkBarChanged(networkMode());
            // Without a link there is no drive to ask about.
            if (!ps.autoScanAfterOnline && online()) {
                if (!networkMode()) {
                    if (discovery.askDriveConnected() == 1)
                        showDriveSelection();
                    else
                        identifyAndOfferBackup();
                } else {
                    offerNetworkScan();
                }
            }
        }
    }
    panels();
    // Setup windows are offered only outside network mode or once the network was scanned.
    // visualSetupFirst opens the visual setup without asking.
    if (!networkMode() || m_state.network.networkScanned) {
        if (ps.visualSetupFirst) {
            if (openVisualSetup)
                openVisualSetup();
        } else if (ps.startupQuestions) {
            // A question is asked only when its window exists.
            bool quick = false;
            if (openQuickSetup) {
                quick = m_ui.ask(Ui::Confirmation, QuickSetupQuestion, Ui::Yes | Ui::No) == Ui::Yes;
                if (quick)
                    openQuickSetup();
            }
            if (!quick && openVisualSetup &&
                m_ui.ask(Ui::Confirmation, VisualSetupQuestion, Ui::Yes | Ui::No) == Ui::Yes)
                openVisualSetup();
        }
    }
    panels();
}

bool MainCommands::heartbeatAllowed() const
{
    if (!online())
        return false;
    // online() has just proved the link exists, so dereferencing it is allowed.
    const ModbusLink &link = *m_state.link;
    // No keep-alive goes out during a transfer, while the shell polls, while the link is busy, or
    // during drive identification.
    return !m_state.transfer.busy && !m_state.shell.anyPolling() && !link.linkBusy() && !link.identificationInProgress;
}

bool MainCommands::heartbeat()
{
    if (!heartbeatAllowed())
        return false;
    ModbusLink &link = *m_state.link;
    bool sent = false;
    if (networkMode()) {
        // Network mode sends to each present node from 1 to NodeCount and stops early if the link
        // drops. It returns false when no node was present.
        for (int a = 1; a <= NetworkState::NodeCount && link.online(); ++a)
            if (m_state.network.node(a).present) {
                link.sendKeepAlive(a);
                sent = true;
            }
    } else {
        // Single-drive mode always sends one keep-alive, to the link's drive address.
        link.sendKeepAlive(link.driveAddress());
        sent = true;
    }
    return sent;
}

bool MainCommands::closeQuery()
{
    // Cancel keeps the program running. After Ok the save question may run saveAs, and closing
    // goes on whatever that does.
    if (m_ui.ask(Ui::Confirmation, EndQuestion, Ui::Ok | Ui::Cancel) != Ui::Ok)
        return false;
    if (m_ui.ask(Ui::Confirmation, SaveQuestion, Ui::Yes | Ui::No) == Ui::Yes)
        saveAs();
    return true;
}

void MainCommands::close()
{
    // Baud and search text are stored before the link closes. A link whose port is not open is
    // left alone.
    m_state.comm.saveBaud(m_store);
    m_state.settings.saveSearchText(m_store);
    if (m_state.link && m_state.link->portOpen())
        m_state.link->closeLink();
}
