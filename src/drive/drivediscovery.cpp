#include "files/tableactivation.h"
#include "drive/drivediscovery.h"

#include "core/programsettings.h"
#include "core/ui.h"
#include "link/modbuslink.h"
#include "params/parameterdatabase.h"
#include "core/ui.h"
#include "files/flashfile.h"

#include <QCoreApplication>
#include <QSettings>

const QString DriveDiscovery::RootText = QStringLiteral("KD Series Drive Network");
const QString DriveDiscovery::ConnectedText = QStringLiteral(
    "Is your KD Series Drive connected to this computer?\r\rMake sure the following has been done:\r\r* Serial "
    "cable connected to the KD Series Drive\r* Main power supply connected and turned ON (R/L1,S/L2,T/L3)\r* "
    "MODBUS NETWORK parameters setup correctly?");
const QString DriveDiscovery::ConnectedNote = QStringLiteral(
    "KD Series Drive requires input power to be cycled when changes are made to the MODBUS Network parameters.");

const QString DriveSelection::NotConnectedQuestion = QStringLiteral(
    "You are currently not connected to a KD Series Drive.\r\rWould you like to setup and establish communication "
    "with the KD Series Drive?");
const QString DriveSelection::ModelChangedQuestion = QStringLiteral(
    "The KD Series Drive model has been changed, the program will now setup the software to work with the selected "
    "model.\r\rProceed?");
const QString DriveSelection::FirmwareNotSupportedQuestion =
    QStringLiteral("Firmware Version not supported by program!, Create firmware file?");
const QString DriveSelection::FlashCreatedText = QStringLiteral(
    "Flash file created!\rNOTICE : Program only supports standard parameter settings of the special software "
    "file!\rContact us for a customized Flash File.");

// ------------------------------------------------------------ identification

qint64 DriveDiscovery::IdentifyDriveModel(int station, bool probe)
{
    ModbusLink &link = m_link;
    link.IdentificationInProgress = true;
    auto read = [&](quint16 reg) {
        return probe ? link.ProbeRegister(station, reg) : link.ReadRegisterQuiet(station, reg);
    };
    // Only the high word decides: a drive may lack the low word.
    const RegisterRead low = read(TypeLowRegister);
    const RegisterRead high = read(TypeHighRegister);
    qint64 result = -1;
    if (high.Success) {
        const quint32 code = quint32(low.Success ? low.Value : 0) + quint32(high.Value) * 65536u;
        result = m_db.FindModel(code) ? qint64(code) : 0;
    }
    link.Delay(5);
    link.IdentificationInProgress = false;
    return result;
}

DriveDiscovery::Identity DriveDiscovery::IdentifyConnectedDrive()
{
    Identity id;
    const int firmware = m_link.ReadFirmwareVersion();
    if (firmware < 0)
        return id;
    const QString software = FirmwareText(quint16(firmware));
    const qint64 code = IdentifyDriveModel(m_link.DriveAddress(), false);
    if (code < 0)
        return id;
    id.Firmware = firmware;
    id.Code = code;
    if (m_settings.ShowScanResults) {
        bool hide = false;
        if (m_ui.scanResults(software, ModelNameFor(code), &hide)) {
            m_settings.ShowScanResults = !hide;
            QSettings store;
            ProgramSettings::WriteOption(store, QStringLiteral("L12"), !hide);
        }
    }
    return id;
}

QString DriveDiscovery::ModelNameFor(qint64 code) const
{
    // The name Part of the model list gives: the listed model's name, else the model text.
    if (code > 0)
        if (const DriveModel *m = m_db.FindModel(quint32(code)))
            return m->Name;
    return ModelText(quint32(qMax<qint64>(code, 0)));
}

// ------------------------------------------------------------------- trees

QString DriveDiscovery::NodeNumber(int station)
{
    return QStringLiteral("%1").arg(station, 3, 10, QLatin1Char('0'));
}

QString DriveDiscovery::DriveNodeText(int station, const QString &modelName)
{
    return NodeNumber(station) + QStringLiteral(" KD Series Drive: ") + modelName;
}

QStringList DriveDiscovery::ScanChildTexts(int station, quint16 firmware)
{
    const QString n = NodeNumber(station);
    return {n + QStringLiteral(": Parameters"),     n + QStringLiteral(": Monitor Panel"),
            n + QStringLiteral(": HMI (Keypad)"),   n + QStringLiteral(": Trend Recorder"),
            n + QStringLiteral(": Diagnostics"),    n + QStringLiteral(": Firmware: ") + FirmwareText(firmware)};
}

DriveTreeNode DriveDiscovery::SelectionTree(const NetworkState &network)
{
    DriveTreeNode root{RootText, 0, true, {}};
    for (int a = 1; a <= NetworkState::NodeCount; ++a) {
        const NodeEntry &e = network.Node(a);
        if (!e.Present)
            continue;
        DriveTreeNode drive{DriveNodeText(a, e.ModelName), a, false, {}};
        drive.Children.append(
            DriveTreeNode{NodeNumber(a) + QStringLiteral(": Firmware: ") + FirmwareText(e.Firmware).left(10), 0, false, {}});
        root.Children.append(drive);
    }
    return root;
}

int DriveDiscovery::StationOfItemText(const QString &text)
{
    if (!text.left(30).contains(QLatin1String(" KD Series Drive"), Qt::CaseInsensitive))
        return -1;
    bool ok = false;
    const int n = text.left(3).toInt(&ok);
    return ok ? n : -1;
}

// ------------------------------------------------------------ scan and tree

void DriveDiscovery::ScanNetwork()
{
    NetworkScan scan(m_db, m_link, m_settings, m_network, m_ui);
    m_ui.driveNetwork(scan);
}

int DriveDiscovery::SelectNetworkNode()
{
    m_network.SelectedNode = -1;
    const int node = m_ui.networkTree(m_network, true);
    m_network.SelectedNode = node > 0 && node <= NetworkState::NodeCount ? node : -1;
    return m_network.SelectedNode;
}

void DriveDiscovery::ShowNetworkTree()
{
    m_ui.networkTree(m_network, false);
}

int DriveDiscovery::AskDriveConnected()
{
    return m_ui.driveConnected(ConnectedText, ConnectedNote);
}

int NetworkScan::Limit() const
{
    return ProgramSettings::ClampNodesToScan(m_settings.NodesToScan);
}

void NetworkScan::Cancel()
{
    m_network.ScanCancelled = true;
}

void NetworkScan::Finish(ScanObserver *observer)
{
    m_network.TerminalTree = m_network.Tree;
    if (observer)
        observer->scanProgressReset();
    if (Heartbeat)
        Heartbeat(true);
    m_running = false;
    m_done = true;
}

void NetworkScan::Run(ScanObserver *observer)
{
    if (m_running || m_done)
        return;
    m_running = true;
    NetworkState &net = m_network;
    ModbusLink &link = m_link;
    DriveDiscovery discovery(m_db, m_link, m_settings, m_network, m_ui);

    link.SetupShownWhileOffline = false;
    const int limit = Limit();
    if (Heartbeat)
        Heartbeat(false);
    net.Nodes.fill(NodeEntry{});
    if (observer)
        observer->scanLimit(limit);
    net.Tree = DriveTreeNode{DriveDiscovery::RootText, 0, true, {}};

    for (int a = 1; a <= limit; ++a) {
        QCoreApplication::processEvents();
        if (net.ScanCancelled) {
            Finish(observer);
            return;
        }
        if (observer)
            observer->scanAddress(a);
        const qint64 code = discovery.IdentifyDriveModel(a, true);
        const RegisterRead status = link.ProbeRegister(a, DriveDiscovery::StatusRegister);
        const RegisterRead firmware = link.ProbeRegister(a, DriveDiscovery::FirmwareRegister);
        if (code != -1 && status.Success && firmware.Success) {
            net.NetworkScanned = true;
            NodeEntry &e = net.Node(a);
            e.Present = true;
            e.Status = status.Value;
            e.Firmware = firmware.Value;
            e.ModelName = discovery.ModelNameFor(code).left(NetworkState::ModelNameLength);
            DriveTreeNode drive{DriveDiscovery::DriveNodeText(a, e.ModelName), a, false, {}};
            for (const QString &t : DriveDiscovery::ScanChildTexts(a, e.Firmware))
                drive.Children.append(DriveTreeNode{t, 0, false, {}});
            net.Tree.Children.append(drive);
        } else if (link.SetupShownWhileOffline) {
            // The link was found closed and the setup was offered: this scan is over.
            link.SetupShownWhileOffline = false;
            m_ui.inform(QStringLiteral("Click on scan network to restart scan."));
            net.ScanCancelled = true;
            if (Heartbeat)
                Heartbeat(true);
            m_running = false;
            m_done = true;
            if (observer)
                observer->scanClose();
            return;
        }
    }
    net.Tree.Expanded = true;
    Finish(observer);
    if (observer)
        observer->scanClose();
}

void WatchLinkForNetwork(ModbusLink &link, NetworkState &network)
{
    QObject::connect(&link, &ModbusLink::networkScanInvalidated, &link, [&network] { network.NetworkScanned = false; });
}

// --------------------------------------------------------- drive selection

DriveSelectionState &DriveSelection::S() { return m_selection; }
const DriveSelectionState &DriveSelection::S() const { return m_selection; }

QStringList DriveSelection::FirmwareNames() const
{
    QStringList names;
    for (const FirmwareVersion &f : m_db.Firmwares)
        names << f.Name;
    return names;
}

QStringList DriveSelection::ModelNames() const
{
    QStringList names;
    for (const DriveModel &m : m_db.Models)
        names << m.Name;
    return names;
}

bool DriveSelection::CheckLists()
{
    if (m_db.Firmwares.isEmpty()) {
        m_ui.warn(QStringLiteral("No Firmware Version Available!"));
        return false;
    }
    if (m_db.Models.isEmpty()) {
        m_ui.warn(QStringLiteral("No Drive Models Available!"));
        return false;
    }
    return true;
}

int DriveSelection::FirmwareDropRows() const
{
    const int n = int(m_db.Firmwares.size());
    return n < 9 ? n : 8;
}

int DriveSelection::ModelDropRows() const
{
    const int n = int(m_db.Models.size());
    return n < 13 ? n : 12;
}

int DriveSelection::StandardFirmwarePos() const
{
    return m_settings.TransparentSoftware ? 1 : 0;
}

void DriveSelection::SetButtons(bool enabled)
{
    S().AcceptEnabled = S().CancelEnabled = S().ScanEnabled = enabled;
    if (Changed)
        Changed();
}

void DriveSelection::Show()
{
    const ParameterDatabase &db = m_db;
    DriveSelectionState &s = S();
    s.FirmwarePos = qBound(0, db.SoftwareIndex, qMax(0, int(db.Firmwares.size()) - 1));
    s.ModelPos = 0;
    for (int i = 0; i < db.Models.size(); ++i)
        if (db.Models[i].KvaCode == db.SelectedKvaCode) {
            s.ModelPos = i;
            break;
        }
    s.FirmwareListEnabled = !m_settings.StandardSoftware;
    if (m_settings.StandardSoftware)
        s.FirmwarePos = qMin(StandardFirmwarePos(), qMax(0, int(db.Firmwares.size()) - 1));
    s.RememberedFirmwarePos = s.FirmwarePos;
    s.RememberedModelPos = s.ModelPos;
    s.RememberedMode = db.ActiveMode;
    s.RememberedSoftwareIndex = db.SoftwareIndex;
    s.AcceptEnabled = s.CancelEnabled = s.ScanEnabled = true;
    if (Changed)
        Changed();
}

bool DriveSelection::Scan()
{
    if (!m_link.Online()) {
        if (m_ui.ask(Ui::Confirmation, NotConnectedQuestion, Ui::Yes | Ui::No) != Ui::Yes)
            return false;
        m_ui.openCommunicationSetup();
        // Still offline: the identification would only offer the setup again.
        if (!m_link.Online())
            return false;
    }
    S().FirmwareListEnabled = false;
    SetButtons(false);
    const bool ok = ScanDriveProcedure(0);
    S().FirmwareListEnabled = !m_settings.StandardSoftware;
    SetButtons(true);
    return ok;
}

bool DriveSelection::Accept()
{
    const DriveSelectionState &s = S();
    if (s.FirmwarePos == s.RememberedFirmwarePos && s.ModelPos == s.RememberedModelPos) {
        UpdateControlTableAndDefaultSettings();
        return true;
    }
    if (m_ui.ask(Ui::Warning, ModelChangedQuestion, Ui::Yes | Ui::No) != Ui::Yes)
        return false;
    UpdateControlTableAndDefaultSettings();
    return true;
}

void DriveSelection::Cancel()
{
    DriveSelectionState &s = S();
    s.FirmwarePos = s.RememberedFirmwarePos;
    s.ModelPos = s.RememberedModelPos;
    m_db.ActiveMode = s.RememberedMode;
    m_db.SoftwareIndex = s.RememberedSoftwareIndex;
    if (Changed)
        Changed();
}

bool DriveSelection::ScanDriveProcedure(int mode)
{
    DriveSelectionState &s = S();
    ParameterDatabase &db = m_db;
    SetButtons(false);
    s.DriveControlMode = VF;
    s.DriveFirmware = -1;
    s.DriveKvaCode = -1;
    DriveDiscovery discovery(m_db, m_link, m_settings, m_network, m_ui);
    const DriveDiscovery::Identity id = discovery.IdentifyConnectedDrive();
    if (id.Firmware < 0 || id.Code < 0) {
        SetButtons(true);
        return false;
    }
    s.DriveFirmware = id.Firmware;
    s.DriveKvaCode = id.Code;

    int firmwarePos = -1;
    if (m_settings.StandardSoftware) {
        firmwarePos = 0;
    } else {
        firmwarePos = db.FirmwarePosition(quint16(id.Firmware));
        if (firmwarePos < 0) {
            if (m_ui.ask(Ui::Warning, FirmwareNotSupportedQuestion, Ui::Yes | Ui::No) != Ui::Yes) {
                SetButtons(true);
                return false;
            }
            if (FlashFileLoader::WriteFlashSkeleton(db.FlashDirectory, id.Firmware, m_ui)
                && db.AddFirmware(int(db.Firmwares.size()) + 1, quint16(id.Firmware),
                                  QStringLiteral("%1 Firmware").arg(id.Firmware, 4, 10, QLatin1Char('0')))) {
                firmwarePos = int(db.Firmwares.size()) - 1;
                db.SelectedFirmware = quint16(id.Firmware);
                m_ui.inform(FlashCreatedText);
            } else {
                m_ui.warn(QStringLiteral("Unable to make flash file!"));
            }
        }
    }
    if (firmwarePos >= 0) {
        if (mode == 0)
            s.FirmwarePos = firmwarePos;
        else
            s.FoundFirmwarePos = firmwarePos;
    }

    int modelPos = -1;
    for (int i = 0; i < db.Models.size(); ++i)
        if (db.Models[i].KvaCode == quint32(id.Code))
            modelPos = i;
    if (modelPos < 0) {
        m_ui.warn(QStringLiteral("DRIVE MODEL NOT SUPPORTED by PROGRAM!"));
        SetButtons(true);
        return false;
    }
    if (mode == 0)
        s.ModelPos = modelPos;
    else
        s.FoundModelPos = modelPos;
    SetButtons(true);
    return true;
}

void DriveSelection::TransferScanDataToTable()
{
    DriveSelectionState &s = S();
    s.RememberedFirmwarePos = s.FirmwarePos;
    s.RememberedModelPos = s.ModelPos;
    s.RememberedMode = m_db.ActiveMode;
    s.RememberedSoftwareIndex = m_db.SoftwareIndex;
    if (s.FoundFirmwarePos >= 0)
        s.FirmwarePos = s.FoundFirmwarePos;
    if (s.FoundModelPos >= 0)
        s.ModelPos = s.FoundModelPos;
    UpdateControlTableAndDefaultSettings();
}

bool DriveSelection::UpdateControlTableAndDefaultSettings()
{
    DriveSelectionState &s = S();
    ParameterDatabase &db = m_db;
    if (db.Firmwares.isEmpty() || db.Models.isEmpty())
        return false;
    s.FirmwarePos = qBound(0, s.FirmwarePos, int(db.Firmwares.size()) - 1);
    s.ModelPos = qBound(0, s.ModelPos, int(db.Models.size()) - 1);
    const bool unchanged = s.FirmwarePos == s.RememberedFirmwarePos && s.ModelPos == s.RememberedModelPos
        && db.ActiveMode == s.RememberedMode && db.SoftwareIndex == s.RememberedSoftwareIndex
        && db.SelectedKvaCode == db.Models[s.ModelPos].KvaCode
        && db.SelectedFirmware == db.Firmwares[s.FirmwarePos].Number;
    db.SoftwareIndex = s.FirmwarePos;
    if (unchanged)
        return true;
    db.SelectedKvaCode = db.Models[s.ModelPos].KvaCode;
    db.SelectedFirmware = db.Firmwares[s.FirmwarePos].Number;
    // Activate shows "NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!" itself.
    if (ActivateParameterTable(db, m_ui))
        return true;
    if (db.Firmwares.size() > 1 && s.FirmwarePos != 1) {
        s.FirmwarePos = 1;
        db.SoftwareIndex = 1;
        db.SelectedFirmware = db.Firmwares[1].Number;
        ActivateParameterTable(db, m_ui);
    }
    if (Changed)
        Changed();
    return false;
}

bool DriveSelection::AdoptDriveSelection(const QString &modelMessage)
{
    ParameterDatabase &db = m_db;
    DriveSelectionState &s = S();
    const ProgramSettings &ps = m_settings;
    const int number = ps.StandardSoftware ? (ps.TransparentSoftware ? 1 : 0) : s.DriveFirmware;
    int firmwarePos = -1;
    for (int i = 0; i < db.Firmwares.size(); ++i)
        if (int(db.Firmwares[i].Number) == number)
            firmwarePos = i;
    if (firmwarePos < 0) {
        m_ui.warn(QStringLiteral("Firmware Version NOT SUPPORTED by PROGRAM!"));
        return false;
    }
    int modelPos = -1;
    for (int i = 0; i < db.Models.size(); ++i)
        if (qint64(db.Models[i].KvaCode) == s.DriveKvaCode)
            modelPos = i;
    if (modelPos < 0) {
        m_ui.warn(modelMessage);
        return false;
    }
    db.SelectedFirmware = quint16(number);
    db.SoftwareIndex = ps.StandardSoftware ? (ps.TransparentSoftware ? 1 : 0) : firmwarePos;
    db.SelectedKvaCode = db.Models[modelPos].KvaCode;
    s.FirmwarePos = s.RememberedFirmwarePos = db.SoftwareIndex;
    s.ModelPos = s.RememberedModelPos = modelPos;
    // Activate warns "NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!" and refills from the built-in definitions.
    return ActivateParameterTable(db, m_ui);
}
