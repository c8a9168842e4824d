#include "files/tableactivation.h"
#include "app/maincommands.h"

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
const QString MainCommands::GoOnlineQuestion = QStringLiteral("You are currently OFFLINE!, would you like to go ONLINE?");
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
QString WithoutExtension(const QString &name, QString *extension)
{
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

MainCommands::MainCommands(ProgramState &state, Ui &ui, QSettings &store)
    : m_state(state), m_ui(ui), m_store(store), m_title(ShellState::MainCaption)
{
}

bool MainCommands::Busy() const
{
    return m_state.Transfer.Busy;
}

bool MainCommands::Online() const
{
    return m_state.Link && m_state.Link->Online();
}

bool MainCommands::NetworkMode() const
{
    return m_state.Comm.IsNetwork();
}

void MainCommands::Panels()
{
    if (PanelsChanged)
        PanelsChanged();
}

void MainCommands::SetTitle(const QString &title)
{
    m_title = title;
    if (TitleChanged)
        TitleChanged(title);
}

void MainCommands::RestoreBuiltIn()
{
    // The built-in definitions of the selected model; a flash file is not applied again.
    ParameterDatabase &db = m_state.Db;
    db.LookupModelRow(db.SelectedKvaCode);
    if (!db.RefillAll())
        m_ui.error(db.BuildError);
}

// ---- file commands

void MainCommands::New()
{
    ShellState &shell = m_state.Shell;
    if (shell.Modified) {
        const Ui::Button b = m_ui.ask(Ui::Confirmation, SaveQuestion, Ui::Yes | Ui::No | Ui::Abort);
        if (b == Ui::Abort || b == Ui::NoButton)
            return;
        if (b == Ui::Yes)
            SaveAs();
    }
    shell.Modified = false;
    RestoreBuiltIn();
    m_state.Project.Clear();
    if (Busy())
        return;
    if (m_ui.projectInformation(m_state.Project, false))
        ShowDriveSelection();
    Panels();
    shell.CurrentFile.clear();
}

bool MainCommands::LoadFile(LoadKind kind, const QString &fileName, bool *stop)
{
    *stop = false;
    SettingsLoadResult result;
    const bool loaded = LoadSettingsFile(fileName, m_state.Db, m_state.Project, m_ui, &result);
    ProgramSettings &ps = m_state.Settings;
    // The file's firmware switches the options only when the program knows it.
    if (result.Stage != SettingsLoadStage::ReadFailed && result.Stage != SettingsLoadStage::FirmwareNotSupported
        && result.Header.FirmwarePresent) {
        const int fw = result.Header.FirmwareNumber;
        switch (kind) {
        case LoadKind::Open:
        case LoadKind::Backup:
            if (fw == 0) {
                ps.StandardSoftware = true;
                ps.TransparentSoftware = false;
            }
            break;
        case LoadKind::Reopen:
        case LoadKind::Startup:
            if (fw == 0) {
                ps.StandardSoftware = true;
                ps.TransparentSoftware = false;
            } else if (fw == 1) {
                ps.StandardSoftware = true;
                ps.TransparentSoftware = true;
            }
            break;
        case LoadKind::Compare:
            break;
        }
    }
    if (kind == LoadKind::Compare) {
        // An unsupported file ends the comparison; any other failure compares
        // with the values the program holds.
        *stop = result.Stage == SettingsLoadStage::FirmwareNotSupported
            || result.Stage == SettingsLoadStage::ModelNotSupported;
    }
    if (!loaded)
        return false;

    ShellState &shell = m_state.Shell;
    const QString shortName = QFileInfo(fileName).fileName();
    switch (kind) {
    case LoadKind::Open:
        shell.CurrentFile = fileName;
        shell.Modified = false;
        SetTitle(OrvexTitlePrefix + shortName);
        ps.AddRecentFile(m_store, fileName);
        break;
    case LoadKind::Reopen:
    case LoadKind::Startup:
        shell.CurrentFile = fileName;
        shell.Modified = false;
        SetTitle(DriveTitlePrefix + shortName);
        break;
    case LoadKind::Backup:
        shell.CurrentFile.clear();
        SetTitle(DriveTitlePrefix + shortName);
        break;
    case LoadKind::Compare:
        shell.CurrentFile.clear();
        shell.Modified = false;
        SetTitle(DriveTitlePrefix + shortName);
        break;
    }
    if (kind == LoadKind::Open && RecentFilesChanged)
        RecentFilesChanged();
    return true;
}

// Loads a file and, when the user wants the overview after a read (L7), shows
// the project information the file carried.
bool MainCommands::LoadAndShowProject(LoadKind kind, const QString &fileName)
{
    bool stop = false;
    const bool loaded = LoadFile(kind, fileName, &stop);
    Panels();
    if (loaded && m_state.Settings.OverviewAfterRead && !m_state.Project.Lines.isEmpty())
        m_ui.projectInformation(m_state.Project, true);
    return loaded;
}

bool MainCommands::LoadChosenFile(LoadKind kind, const QString &title, const QString &filter)
{
    const QString name = m_ui.openFileName(title, filter);
    return !name.isEmpty() && LoadAndShowProject(kind, name);
}

void MainCommands::Open()
{
    if (Busy())
        return;
    if (!LoadChosenFile(LoadKind::Open, OpenTitle, ProgramFilter))
        return;
    // The analog-input dependent limits and the parameter overview (L13)
    // follow here once their windows exist.
}

void MainCommands::Reopen(int index)
{
    if (Busy() || index < 0 || index >= ProgramSettings::RecentCount)
        return;
    const QString name = m_state.Settings.RecentFiles[size_t(index)];
    if (name.isEmpty() || !QFileInfo(name).isFile()) {
        m_ui.error(FileMissing);
        return;
    }
    LoadAndShowProject(LoadKind::Reopen, name);
}

bool MainCommands::LoadStartupFile(const QString &fileName)
{
    if (Busy())
        return false;
    bool stop = false;
    const bool loaded = LoadFile(LoadKind::Startup, fileName, &stop);
    Panels();
    return loaded;
}

void MainCommands::OpenBackup()
{
    if (Busy())
        return;
    if (!LoadChosenFile(LoadKind::Backup, BackupOpenTitle, BackupOpenFilter))
        return;
    if (m_ui.ask(Ui::Confirmation, DownloadBackupQuestion, Ui::Yes | Ui::No) != Ui::Yes)
        return;
    if (!Online()) {
        DriveCommunicationSetup();
        if (!Online())
            return;
    }
    WriteAllParameters();
}

void MainCommands::CompareFileToDrive()
{
    if (Busy())
        return;
    const QString name = m_ui.openFileName(OpenTitle, ProgramFilter);
    if (name.isEmpty())
        return;
    bool stop = false;
    LoadFile(LoadKind::Compare, name, &stop);
    if (stop) {
        Panels();
        return;
    }
    Panels();
    m_state.Settings.AddRecentFile(m_store, name);
    if (RecentFilesChanged)
        RecentFilesChanged();
    if (Busy())
        return;
    if (!Online()) {
        m_ui.inform(CompareOffline);
        return;
    }
    if (NetworkMode() && !ChooseNetworkTarget())
        return;
    CompareWithDrive();
}

void MainCommands::SaveAs()
{
    if (Busy())
        return;
    ShellState &shell = m_state.Shell;
    QString proposed = shell.CurrentFile;
    if (proposed.isEmpty())
        proposed = m_state.Project.ProjectName;
    if (proposed.isEmpty())
        proposed = DefaultProjectFile;
    const QString chosen = m_ui.saveFileName(SaveTitle, ProgramFilter, proposed);
    if (chosen.isEmpty()) {
        // A cancelled dialog still leaves its name in the recent list; the menu
        // shows it only once such a file exists.
        m_state.Settings.AddRecentFile(m_store, proposed);
        if (RecentFilesChanged)
            RecentFilesChanged();
        return;
    }
    QString extension;
    const QString base = WithoutExtension(chosen, &extension);
    if (!extension.isEmpty() && extension != QLatin1String(".KDS"))
        m_ui.warn(ExtensionWarning);
    const QString name = base + QStringLiteral(".KDS");
    bool write = true;
    if (QFileInfo::exists(name))
        write = m_ui.ask(Ui::Warning, name + ReplaceQuestionTail, Ui::Yes | Ui::No) == Ui::Yes;
    if (write && WriteSettingsFile(name, m_state.Db, m_state.Project, m_ui)) {
        // Only a file that was written clears the mark and becomes the current file.
        shell.Modified = false;
        shell.CurrentFile = name;
        Panels();
    }
    // The name that was saved (or would have been): on a case-sensitive file
    // system the typed name with another extension never exists.
    m_state.Settings.AddRecentFile(m_store, name);
    if (RecentFilesChanged)
        RecentFilesChanged();
}

void MainCommands::Save()
{
    ShellState &shell = m_state.Shell;
    if (shell.CurrentFile.isEmpty() || !QFileInfo(shell.CurrentFile).isFile()) {
        SaveAs();
        return;
    }
    if (WriteSettingsFile(shell.CurrentFile, m_state.Db, m_state.Project, m_ui))
        shell.Modified = false;
}

void MainCommands::ProjectInformation()
{
    if (Busy())
        return;
    m_ui.projectInformation(m_state.Project, false);
}

// ---- drive commands

void MainCommands::ShowDriveSelection()
{
    DriveSelection selection = m_state.driveSelection(m_ui);
    selection.Show();
    m_ui.driveSelection(selection);
}

// In network mode: a network that was never scanned is offered a scan.
void MainCommands::OfferNetworkScan()
{
    if (!m_state.Network.NetworkScanned
        && m_ui.ask(Ui::Information, NotScannedQuestion, Ui::Yes | Ui::No) == Ui::Yes)
        ScanNetwork();
}

// A single drive said to be connected: identify it and take it over, then offer a
// recovery backup; a drive that cannot be identified leads to the drive selection.
void MainCommands::IdentifyAndOfferBackup()
{
    DriveSelection selection = m_state.driveSelection(m_ui);
    if (!selection.ScanDriveProcedure(1)) {
        ShowDriveSelection();
        return;
    }
    selection.TransferScanDataToTable();
    Panels();
    if (m_ui.backupParameters())
        MakeRecoveryBackup();
}

bool MainCommands::ChooseNetworkTarget()
{
    OfferNetworkScan();
    if (!m_state.Network.NetworkScanned)
        return false;
    DriveDiscovery discovery = m_state.driveDiscovery(m_ui);
    const int node = discovery.SelectNetworkNode();
    if (node < 1)
        return false;
    if (m_state.Link)
        m_state.Link->SetNodeAddress(node);
    return true;
}

bool MainCommands::AdoptDriveSelection(const QString &modelMessage)
{
    DriveSelection selection = m_state.driveSelection(m_ui);
    const bool ok = selection.AdoptDriveSelection(modelMessage);
    if (ok)
        m_state.Shell.Modified = false;
    return ok;
}

void MainCommands::ScanNetwork()
{
    NetworkScan scan = m_state.networkScan(m_ui);
    scan.Heartbeat = HeartbeatControl;
    m_ui.driveNetwork(scan);
    m_state.Transfer.Busy = false;
    if (NetworkTreeChanged)
        NetworkTreeChanged();
    Panels();
}

void MainCommands::GoOnlineOffline()
{
    if (Busy())
        return;
    if (Online()) {
        m_state.Link->CloseLink();
        if (NetworkBarChanged)
            NetworkBarChanged(false);
    } else {
        DriveCommunicationSetup();
        if (NetworkBarChanged)
            NetworkBarChanged(NetworkMode());
    }
    if (Online() && !m_state.Settings.AutoScanAfterOnline) {
        if (!NetworkMode()) {
            DriveDiscovery discovery = m_state.driveDiscovery(m_ui);
            const int answer = discovery.AskDriveConnected();
            if (answer == 0) {
                Panels();
                return;
            }
            if (answer == 1)
                ShowDriveSelection();
            else
                IdentifyAndOfferBackup();
        } else {
            OfferNetworkScan();
        }
    }
    Panels();
}

void MainCommands::DriveCommunicationSetup()
{
    if (Busy())
        return;
    m_ui.openCommunicationSetup();
    if (NetworkBarChanged)
        NetworkBarChanged(NetworkMode());
    if (Online() && m_state.Settings.AutoScanAfterOnline) {
        if (NetworkMode()) {
            ScanNetwork();
        } else {
            DriveSelection selection = m_state.driveSelection(m_ui);
            selection.Show();
            if (selection.Scan())
                selection.Accept();
        }
    }
    Panels();
}

void MainCommands::DriveSelectionCommand()
{
    if (!Online()) {
        if (m_ui.ask(Ui::Confirmation, GoOnlineQuestion, Ui::Yes | Ui::No) == Ui::Yes) {
            DriveCommunicationSetup();
            if (Online())
                m_ui.inform(SelectAgainNotice);
            Panels();
            return;
        }
        ShowDriveSelection();
    } else {
        if (NetworkMode() && !ChooseNetworkTarget())
            return;
        if (Busy())
            return;
        ShowDriveSelection();
    }
    Panels();
}

void MainCommands::ReadSequence(bool overview)
{
    if (Busy())
        return;
    if (!Online()) {
        m_ui.inform(overview ? OverviewOffline : ReadOffline);
        return;
    }
    if (NetworkMode() && !ChooseNetworkTarget())
        return;
    ParameterTransfer transfer = m_state.parameterTransfer(m_ui);
    const quint32 kva = m_state.Db.SelectedKvaCode;
    const quint16 fw = m_state.Db.SelectedFirmware;
    const bool read = transfer.ReadAllCommand(overview ? OverviewModelMessage : ReadModelMessage);
    if (m_state.Db.SelectedKvaCode != kva || m_state.Db.SelectedFirmware != fw)
        m_state.Shell.Modified = false; // the drive's model or firmware was taken over
    Panels();
    if (!read)
        return;
    // The read command refreshes the analog-input dependent limits, and with
    // L7 the parameter overview opens; both follow once those windows exist.
}

void MainCommands::ReadAllParameters()
{
    ReadSequence(false);
}

void MainCommands::DriveMemoryOverview()
{
    ReadSequence(true);
}

void MainCommands::WriteAllParameters()
{
    if (Busy())
        return;
    if (!Online()) {
        m_ui.inform(WriteOffline);
        return;
    }
    if (NetworkMode() && !ChooseNetworkTarget())
        return;
    ParameterTransfer transfer = m_state.parameterTransfer(m_ui);
    transfer.WriteAllCommand();
    Panels();
}

void MainCommands::CompareProgramToDrive()
{
    if (Busy())
        return;
    if (!Online()) {
        m_ui.inform(CompareOffline);
        return;
    }
    if (NetworkMode() && !ChooseNetworkTarget())
        return;
    CompareWithDrive();
}

void MainCommands::CompareWithDrive()
{
    ParameterTransfer transfer = m_state.parameterTransfer(m_ui);
    if (!transfer.CompareWithDrive())
        return;
    const QVector<int> rows = transfer.Differences();
    if (rows.isEmpty()) {
        m_ui.showNotice(NoDifferencesNotice);
        return;
    }
    const ParameterDatabase &db = m_state.Db;
    QList<QStringList> table;
    for (int n : rows) {
        const ParameterDefinition &e = db.Entry(n);
        auto text = [&e](double v) {
            QString t = FormatValue(e, v);
            if (e.IsList())
                if (const OptionItem *o = e.Options.Find(int(v)))
                    t = o->Text;
            return t;
        };
        table.append({EntryId(e), e.Code, e.Name, text(e.Values[size_t(db.ActiveMode)]), text(e.IncomingValue),
                      e.Unit});
    }
    m_ui.showDifferences(DifferencesCaption, table);
}

void MainCommands::RestoreFactoryDefaults()
{
    if (Busy())
        return;
    if (m_ui.ask(Ui::Confirmation, RestoreQuestion, Ui::Yes | Ui::No) != Ui::Yes)
        return;
    m_state.Shell.Modified = false;
    RestoreBuiltIn();
    if (Online() && m_ui.ask(Ui::Confirmation, DownloadDefaultsQuestion, Ui::Yes | Ui::No) == Ui::Yes)
        WriteAllParameters();
}

void MainCommands::MakeRecoveryBackup()
{
    if (Busy())
        return;
    DriveSelection selection = m_state.driveSelection(m_ui);
    if (!selection.ScanDriveProcedure(1))
        return;
    const DriveSelectionState &s = m_state.Selection;
    if (s.DriveFirmware != int(m_state.Db.SelectedFirmware)) {
        m_ui.warn(FirmwareUseSetup);
        ShowDriveSelection();
        Panels();
        return;
    }
    // The drive's model becomes the selection before the read: activating a
    // selection refills the table, which would wipe values read before it.
    selection.TransferScanDataToTable();
    ParameterTransfer transfer = m_state.parameterTransfer(m_ui);
    if (!transfer.ReadAll(s.DriveControlMode)) {
        Panels();
        return;
    }
    m_state.Db.AcceptEnabled();
    Panels();
    QString name = m_ui.saveFileName(BackupSaveTitle, BackupSaveFilter, QStringLiteral("BACKUP"));
    if (name.isEmpty())
        return;
    QString extension;
    WithoutExtension(name, &extension);
    if (extension != QLatin1String(".KDB"))
        name += QStringLiteral(".KDB");
    if (QFileInfo::exists(name) && m_ui.ask(Ui::Warning, BackupOverwrite, Ui::Ok | Ui::Cancel) != Ui::Ok)
        return;
    WriteSettingsFile(name, m_state.Db, m_state.Project, m_ui);
    Panels();
}

// ---- start-up, heartbeat and closing

void MainCommands::PrepareAtShow(const QString &programDirectory)
{
    m_state.Comm.Load_baud(m_store);
    if (NetworkBarChanged)
        NetworkBarChanged(NetworkMode());
    ProgramSettings &ps = m_state.Settings;
    ps.LoadShellValues(m_store);
    ProgramSettings::WriteInstallation(m_store, programDirectory);
    ParameterDatabase &db = m_state.Db;
    // Firmware number and software index: both 1 with "Standard software" and
    // "Transparent Software ++", else both 0.
    db.SelectedFirmware = quint16(ps.StandardFirmwareNumber());
    db.SoftwareIndex = ps.StandardFirmwareNumber();
    db.AdvancedParameters = ps.AdvancedParameters;
    db.LookupModelRow(db.SelectedKvaCode);
    ActivateParameterTable(db, m_ui);
    Panels();
    if (RecentFilesChanged)
        RecentFilesChanged();
}

MainCommands::StartupPath MainCommands::ChooseStartup() const
{
    const ProgramSettings &ps = m_state.Settings;
    if (m_state.Shell.StartupFileExists && !ps.FirstRun)
        return StartupPath::LoadFile;
    if (ps.ShowWelcomeScreen || ps.FirstRun)
        return StartupPath::Welcome;
    return StartupPath::Questions;
}

bool MainCommands::StartUpdateCheck()
{
    if (!m_state.Settings.CheckForUpdates)
        return false;
    if (UpdateCheckStarting)
        UpdateCheckStarting();
    return true;
}

void MainCommands::WelcomeTimer()
{
    ProgramSettings &ps = m_state.Settings;
    const bool firstRun = ps.FirstRun;
    if (firstRun) {
        ps.StoreValue(m_store, QStringLiteral("ML1"), false);
        ps.StoreValue(m_store, QStringLiteral("L60"), m_ui.automaticUpdates());
    }
    QString search = ps.LastSearchText;
    bool showAgain = true;
    const int choice = m_ui.welcomeScreen(firstRun, search, showAgain);
    ps.StoreValue(m_store, QStringLiteral("L4"), showAgain);
    switch (choice) {
    case WelcomeGoOnline: GoOnlineOffline(); break;
    case WelcomeNewProject: New(); break;
    case WelcomeOpenProject: Open(); break;
    case WelcomeQuickSetup:
        if (OpenQuickSetup)
            OpenQuickSetup();
        break;
    case WelcomeVisualSetup:
        if (OpenVisualSetup)
            OpenVisualSetup();
        break;
    case WelcomeRecoverDrive: OpenBackup(); break;
    case WelcomeSearch:
        ps.LastSearchText = search;
        ps.SaveSearchText(m_store);
        if (OpenSearch)
            OpenSearch(search);
        break;
    default: break;
    }
    StartUpdateCheck();
}

void MainCommands::StartupQuestions()
{
    ProgramSettings &ps = m_state.Settings;
    if (ps.StartupQuestions) {
        DriveDiscovery discovery = m_state.driveDiscovery(m_ui);
        if (discovery.AskDriveConnected() == 2) {
            m_ui.openCommunicationSetup();
            if (NetworkBarChanged)
                NetworkBarChanged(NetworkMode());
            // Without a link there is no drive to ask about.
            if (!ps.AutoScanAfterOnline && Online()) {
                if (!NetworkMode()) {
                    if (discovery.AskDriveConnected() == 1)
                        ShowDriveSelection();
                    else
                        IdentifyAndOfferBackup();
                } else {
                    OfferNetworkScan();
                }
            }
        }
    }
    Panels();
    if (!NetworkMode() || m_state.Network.NetworkScanned) {
        if (ps.VisualSetupFirst) {
            if (OpenVisualSetup)
                OpenVisualSetup();
        } else if (ps.StartupQuestions) {
            // A question is asked only when its window exists.
            bool quick = false;
            if (OpenQuickSetup) {
                quick = m_ui.ask(Ui::Confirmation, QuickSetupQuestion, Ui::Yes | Ui::No) == Ui::Yes;
                if (quick)
                    OpenQuickSetup();
            }
            if (!quick && OpenVisualSetup
                && m_ui.ask(Ui::Confirmation, VisualSetupQuestion, Ui::Yes | Ui::No) == Ui::Yes)
                OpenVisualSetup();
        }
    }
    Panels();
}

bool MainCommands::HeartbeatAllowed() const
{
    if (!Online())
        return false;
    const ModbusLink &link = *m_state.Link;
    return !m_state.Transfer.Busy && !m_state.Shell.AnyPolling() && !link.LinkBusy()
        && !link.IdentificationInProgress;
}

bool MainCommands::Heartbeat()
{
    if (!HeartbeatAllowed())
        return false;
    ModbusLink &link = *m_state.Link;
    bool sent = false;
    if (NetworkMode()) {
        for (int a = 1; a <= NetworkState::NodeCount && link.Online(); ++a)
            if (m_state.Network.Node(a).Present) {
                link.SendKeepAlive(a);
                sent = true;
            }
    } else {
        link.SendKeepAlive(link.DriveAddress());
        sent = true;
    }
    return sent;
}

bool MainCommands::CloseQuery()
{
    if (m_ui.ask(Ui::Confirmation, EndQuestion, Ui::Ok | Ui::Cancel) != Ui::Ok)
        return false;
    if (m_ui.ask(Ui::Confirmation, SaveQuestion, Ui::Yes | Ui::No) == Ui::Yes)
        SaveAs();
    return true;
}

void MainCommands::Close()
{
    m_state.Comm.Save_baud(m_store);
    m_state.Settings.SaveSearchText(m_store);
    if (m_state.Link && m_state.Link->PortOpen())
        m_state.Link->CloseLink();
}
