/*
 * Identifies drives over the Modbus link from their type and firmware registers, scans station
 * addresses into the shared NetworkState node table and tree, and carries the drive selection
 * window's rules. DriveDiscovery reads one station. NetworkScan walks it address by address with
 * the windowless DiscoveryWindows and reports to an optional ScanObserver. DriveSelection uses
 * identifyConnectedDrive for its scan, then writes the chosen list rows into the ParameterDatabase
 * and activates the parameter table. DriveSelectionState holds the rows and the remembered values
 * that cancel and the change checks compare against; show, transferScanDataToTable and
 * adoptDriveSelection set those remembered values.
 */
#include "drive/drivediscovery.h"
#include "drive/driveoperations.h"
#include "files/tableactivation.h"
#include "protocol/driveregisters.h"

#include "core/programsettings.h"
#include "core/ui.h"
#include "files/flashfile.h"
#include "link/modbuslink.h"
#include "params/parameterdatabase.h"

#include <QCoreApplication>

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

qint64 DriveDiscovery::identifyDriveModel(int station, bool probe)
{
    ModbusLink &link = m_link;
    // With probe set, probeRegister is used, as the network scan does for every address; otherwise
    // readRegisterQuiet is used on the given station.
    auto read = [&](quint16 reg) {
        return probe ? link.probeRegister(station, reg) : link.readRegisterQuiet(station, reg);
    };
    // Only the high word decides: a drive may lack the low word.
    const RegisterRead low = read(DriveRegister::DriveTypeLow);
    const RegisterRead high = read(DriveRegister::DriveTypeHigh);
    qint64 result = -1;
    if (high.success) {
        // The two 16-bit words join into one code with the high word on top: high 3 and low 18
        // give 3*65536+18 = 196626. A failed low read counts as 0.
        const quint32 code = quint32(low.success ? low.value : 0) + quint32(high.value) * 65536u;
        // A code that no listed model has becomes 0, not -1, so callers can tell a drive that
        // answered with an unknown type from no answer at all.
        result = m_db.findModel(code) ? qint64(code) : 0;
    }
    // The link's delay runs on every path, whether or not the reads succeeded.
    link.delay(5);
    return result;
}

DriveDiscovery::Identity DriveDiscovery::identifyConnectedDrive()
{
    Identity id;
    // A temporary DriveOperations reads the firmware word at the link's current address; on
    // failure both fields of id stay -1.
    const int firmware = DriveOperations(m_link, m_ui).readFirmwareVersion();
    if (firmware < 0)
        return id;
    const QString software = firmwareText(quint16(firmware));
    // With probe false the reads are quiet and go to the link's own drive address. A code of 0
    // (unlisted model) still passes this check and is stored.
    const qint64 code = identifyDriveModel(m_link.driveAddress(), false);
    if (code < 0)
        return id;
    id.firmware = firmware;
    id.code = code;
    // The window is offered only while showScanResults is on. hide starts false, and only a window
    // that was actually shown can turn the option off.
    if (m_settings.showScanResults) {
        bool hide = false;
        // The window keeps the box's state in the program's settings store.
        if (m_windows.scanResults(software, modelNameFor(code), &hide))
            m_settings.showScanResults = !hide;
    }
    return id;
}

QString DriveDiscovery::modelNameFor(qint64 code) const
{
    // The name Part of the model list gives: the listed model's name, else the model text.
    if (code > 0)
        if (const DriveModel *m = m_db.findModel(quint32(code)))
            return m->name;
    // Codes of 0 and below both reach modelText as 0. A positive code that no listed model has
    // gets modelText of the code itself.
    return modelText(quint32(qMax<qint64>(code, 0)));
}

// ------------------------------------------------------------------- trees

QString DriveDiscovery::nodeNumber(int station)
{
    // The number is padded to three digits, so station 7 gives "007"; stationOfItemText reads
    // these three characters back.
    return QStringLiteral("%1").arg(station, 3, 10, QLatin1Char('0'));
}

QString DriveDiscovery::driveNodeText(int station, const QString &modelName)
{
    // Station 12 gives "012 KD Series Drive: " followed by the model name. The " KD Series Drive"
    // part is what stationOfItemText searches for.
    return nodeNumber(station) + QStringLiteral(" KD Series Drive: ") + modelName;
}

QStringList DriveDiscovery::scanChildTexts(int station, quint16 firmware)
{
    const QString n = nodeNumber(station);
    // There are six children in this fixed order, each prefixed with the node number; only the
    // last one carries drive data, the firmware text.
    return {n + QStringLiteral(": Parameters"),   n + QStringLiteral(": Monitor Panel"),
            n + QStringLiteral(": HMI (Keypad)"), n + QStringLiteral(": Trend Recorder"),
            n + QStringLiteral(": Diagnostics"),  n + QStringLiteral(": Firmware: ") + firmwareText(firmware)};
}

DriveTreeNode DriveDiscovery::selectionTree(const NetworkState &network)
{
    DriveTreeNode root{RootText, 0, true, {}};
    // The loop walks every address up to NodeCount, not the scan limit, and keeps only the entries
    // that the scan marked present.
    for (int a = 1; a <= NetworkState::NodeCount; ++a) {
        const NodeEntry &e = network.node(a);
        if (!e.present)
            continue;
        DriveTreeNode drive{driveNodeText(a, e.modelName), a, false, {}};
        // Here the firmware text is cut to its first 10 characters; the scan tree shows it whole.
        drive.children.append(DriveTreeNode{
            nodeNumber(a) + QStringLiteral(": Firmware: ") + firmwareText(e.firmware).left(10), 0, false, {}});
        root.children.append(drive);
    }
    return root;
}

int DriveDiscovery::stationOfItemText(const QString &text)
{
    // Only the first 30 characters are searched, ignoring case. Child items such as "012:
    // Firmware: ..." lack the phrase and give -1.
    if (!text.left(30).contains(QLatin1String(" KD Series Drive"), Qt::CaseInsensitive))
        return -1;
    bool ok = false;
    // "012 KD Series Drive: ..." gives 12; a prefix that is not a number fails and gives -1.
    const int n = text.left(3).toInt(&ok);
    return ok ? n : -1;
}

// ------------------------------------------------------------ scan and tree

void DriveDiscovery::scanNetwork()
{
    // The scan object lives only for this call. The windows implementation runs it, and the
    // windowless one calls run directly with no observer.
    NetworkScan scan(m_db, m_link, m_settings, m_network, m_ui);
    m_windows.driveNetwork(scan);
}

int DriveDiscovery::selectNetworkNode()
{
    m_network.selectedNode = -1;
    const int node = m_windows.networkTree(m_network, true);
    // Any answer outside 1..NodeCount, such as -1 or 0, is stored as -1, and the stored value is
    // returned.
    m_network.selectedNode = node > 0 && node <= NetworkState::NodeCount ? node : -1;
    return m_network.selectedNode;
}

void DriveDiscovery::showNetworkTree()
{
    m_windows.networkTree(m_network, false);
}

DiscoveryWindows::DriveConnectedAnswer DriveDiscovery::askDriveConnected()
{
    return m_windows.driveConnected(ConnectedText, ConnectedNote);
}

int NetworkScan::limit() const
{
    // The limit is read from the settings on every call, so a changed setting takes effect at the
    // next run.
    return ProgramSettings::clampNodesToScan(m_settings.nodesToScan);
}

void NetworkScan::cancel()
{
    // This only sets the shared flag. run notices it at the top of the next address, after
    // processEvents, so the address already being probed finishes first.
    m_network.scanCancelled = true;
}

void NetworkScan::finish(ScanObserver *observer)
{
    // terminalTree takes the tree as it stands, so a cancelled scan still keeps the drives found
    // before it stopped.
    m_network.terminalTree = m_network.tree;
    if (observer)
        observer->scanProgressReset();
    m_running = false;
    m_done = true;
}

void NetworkScan::run(ScanObserver *observer)
{
    // These guards make run one-shot. A nested call from processEvents while the scan runs, or any
    // call after it is done, returns at once.
    if (m_running || m_done)
        return;
    m_running = true;
    NetworkState &net = m_network;
    ModbusLink &link = m_link;
    // The scan identifies each station by its registers alone: no window opens.
    DriveDiscovery discovery(m_db, m_link, m_settings, m_network, m_ui, DiscoveryWindows::none());

    // The flag is cleared so that only an offline finding during this scan ends it below.
    link.requestFoundOffline = false;
    const int lastAddress = limit();
    // Every node entry is reset before probing, so stations that are gone since the last scan drop
    // out of the table.
    net.nodes.fill(NodeEntry{});
    if (observer)
        observer->scanLimit(lastAddress);
    net.tree = DriveTreeNode{DriveDiscovery::RootText, 0, true, {}};

    for (int a = 1; a <= lastAddress; ++a) {
        // Events are handled before each address; this is how cancel() can set scanCancelled while
        // the loop runs.
        QCoreApplication::processEvents();
        if (net.scanCancelled) {
            finish(observer);
            return;
        }
        if (observer)
            observer->scanAddress(a);
        // All three probes run for every address, even after a failed first one. A station counts
        // only when the type high word, the status word and the firmware word all answered. A code
        // of 0 (answered but unlisted) still counts.
        const qint64 code = discovery.identifyDriveModel(a, true);
        const RegisterRead status = link.probeRegister(a, DriveRegister::StatusWord);
        const RegisterRead firmware = link.probeRegister(a, DriveRegister::FirmwareWord);
        if (code != -1 && status.success && firmware.success) {
            // networkScanned turns true at the first drive found; watchLinkForNetwork clears it
            // when the link reports that the scan no longer holds.
            net.networkScanned = true;
            NodeEntry &e = net.node(a);
            e.present = true;
            e.status = status.value;
            e.firmware = firmware.value;
            // The name is cut to ModelNameLength once, so the node table and the tree text show
            // the same name.
            e.modelName = discovery.modelNameFor(code).left(NetworkState::ModelNameLength);
            DriveTreeNode drive{DriveDiscovery::driveNodeText(a, e.modelName), a, false, {}};
            for (const QString &t : DriveDiscovery::scanChildTexts(a, e.firmware))
                drive.children.append(DriveTreeNode{t, 0, false, {}});
            net.tree.children.append(drive);
        } else if (link.requestFoundOffline) {
            // The link was found closed and the setup was offered: this scan is over.
            link.requestFoundOffline = false;
            m_ui.inform(MessageId::ClickScanToRestart, QStringLiteral("Click on scan network to restart scan."));
            // Unlike a cancel, this ending skips finish: terminalTree keeps its earlier value and
            // the observer gets no progress reset, only scanClose.
            net.scanCancelled = true;
            m_running = false;
            m_done = true;
            if (observer)
                observer->scanClose();
            return;
        }
    }
    // This line is reached only when every address up to the limit was probed.
    net.tree.expanded = true;
    // finish runs before scanClose, so terminalTree already holds the final tree when the window
    // is told to close.
    finish(observer);
    if (observer)
        observer->scanClose();
}

void watchLinkForNetwork(ModbusLink &link, NetworkState &network)
{
    // The lambda holds network by reference, with link as the context object. The connection ends
    // when link is destroyed, so network must stay alive as long as link does.
    QObject::connect(&link, &ModbusLink::networkScanInvalidated, &link, [&network] { network.networkScanned = false; });
}

// --------------------------------------------------------- drive selection

DriveSelectionState &DriveSelection::state()
{
    return m_selection;
}
const DriveSelectionState &DriveSelection::state() const
{
    return m_selection;
}

QStringList DriveSelection::firmwareNames() const
{
    QStringList names;
    // Names are listed in database order, so a list row is the same index that firmwarePos uses.
    for (const FirmwareVersion &f : m_db.firmwares())
        names << f.name;
    return names;
}

QStringList DriveSelection::modelNames() const
{
    QStringList names;
    // Names are listed in database order, so a list row is the same index that modelPos uses.
    for (const DriveModel &m : m_db.models())
        names << m.name;
    return names;
}

bool DriveSelection::checkLists()
{
    // Firmware is checked first, so with both lists empty only the firmware warning appears.
    if (m_db.firmwares().isEmpty()) {
        m_ui.warn(MessageId::NoFirmwareAvailable, QStringLiteral("No Firmware Version Available!"));
        return false;
    }
    if (m_db.models().isEmpty()) {
        m_ui.warn(MessageId::NoModelsAvailable, QStringLiteral("No Drive Models Available!"));
        return false;
    }
    return true;
}

int DriveSelection::firmwareDropRows() const
{
    const int n = int(m_db.firmwares().size());
    // Lists of up to 8 entries drop down whole; from 9 entries on the list shows 8 rows, so 20
    // firmwares give 8.
    return n < 9 ? n : 8;
}

int DriveSelection::modelDropRows() const
{
    const int n = int(m_db.models().size());
    // The same rule applies with a cap of 12: 12 models show 12 rows, 13 or more show 12.
    return n < 13 ? n : 12;
}

int DriveSelection::standardFirmwarePos() const
{
    // With transparentSoftware the standard entry is the second row, otherwise the first; show
    // caps this by the list size.
    return m_settings.transparentSoftware ? 1 : 0;
}

void DriveSelection::setButtons(bool enabled)
{
    // All three buttons share one enabled state, and changed tells the window to refresh.
    state().acceptEnabled = state().cancelEnabled = state().scanEnabled = enabled;
    if (changed)
        changed();
}

void DriveSelection::show()
{
    const ParameterDatabase &db = m_db;
    DriveSelectionState &s = state();
    // softwareIndex is bounded to a valid row. With an empty list, qMax keeps the upper bound at
    // 0, so the row becomes 0.
    s.firmwarePos = qBound(0, db.softwareIndex(), qMax(0, int(db.firmwares().size()) - 1));
    s.modelPos = 0;
    // The first model whose kvaCode matches the selected code is chosen; no match leaves row 0.
    for (int i = 0; i < db.models().size(); ++i)
        if (db.models()[i].kvaCode == db.selectedKvaCode()) {
            s.modelPos = i;
            break;
        }
    // With standardSoftware the firmware list is locked and pinned to the standard row. For
    // example, transparentSoftware with a single firmware gives min(1, 0) = 0.
    s.firmwareListEnabled = !m_settings.standardSoftware;
    if (m_settings.standardSoftware)
        s.firmwarePos = qMin(standardFirmwarePos(), qMax(0, int(db.firmwares().size()) - 1));
    // These remembered values are what cancel restores, and what accept and
    // updateControlTableAndDefaultSettings compare against to detect a change.
    s.rememberedFirmwarePos = s.firmwarePos;
    s.rememberedModelPos = s.modelPos;
    s.rememberedMode = db.activeMode();
    s.rememberedSoftwareIndex = db.softwareIndex();
    s.acceptEnabled = s.cancelEnabled = s.scanEnabled = true;
    if (changed)
        changed();
}

bool DriveSelection::scan()
{
    // When offline, the user is asked first, and a Yes opens the communication setup. The setup's
    // return value is ignored; only online() decides whether to continue.
    if (!m_link.online()) {
        if (m_ui.ask(MessageId::NotConnectedQuestion, Ui::Confirmation, NotConnectedQuestion, Ui::Yes | Ui::No) !=
            Ui::Yes)
            return false;
        m_ui.openCommunicationSetup();
        // Still offline: the identification would only offer the setup again.
        if (!m_link.online())
            return false;
    }
    // The lists and buttons are locked during identification and restored afterwards; the firmware
    // list stays locked while standardSoftware is on.
    state().firmwareListEnabled = false;
    setButtons(false);
    const bool ok = scanDriveProcedure(DriveSelection::ScanMode::ChooseInLists);
    state().firmwareListEnabled = !m_settings.standardSoftware;
    setButtons(true);
    return ok;
}

bool DriveSelection::accept()
{
    const DriveSelectionState &s = state();
    // Unchanged rows close the window without a question, but the update still runs, because it
    // also compares the database's selected codes and mode.
    if (s.firmwarePos == s.rememberedFirmwarePos && s.modelPos == s.rememberedModelPos) {
        updateControlTableAndDefaultSettings();
        return true;
    }
    // A No keeps the window open: the method returns false and nothing is applied.
    if (m_ui.ask(MessageId::ModelChangedQuestion, Ui::Warning, ModelChangedQuestion, Ui::Yes | Ui::No) != Ui::Yes)
        return false;
    updateControlTableAndDefaultSettings();
    return true;
}

void DriveSelection::cancel()
{
    DriveSelectionState &s = state();
    // Besides the rows, the database's mode and software index are restored, since a scan or an
    // earlier update may have moved them.
    s.firmwarePos = s.rememberedFirmwarePos;
    s.modelPos = s.rememberedModelPos;
    m_db.setActiveMode(s.rememberedMode);
    m_db.setSoftwareIndex(s.rememberedSoftwareIndex);
    if (changed)
        changed();
}

bool DriveSelection::scanDriveProcedure(ScanMode mode)
{
    DriveSelectionState &s = state();
    ParameterDatabase &db = m_db;
    // The buttons stay disabled until each return path enables them again. The drive fields are
    // reset so that a failed identification leaves them at -1.
    setButtons(false);
    s.driveControlMode = ControlMode::VF;
    s.driveFirmware = -1;
    s.driveKvaCode = -1;
    // This DriveDiscovery uses the real windows, so "Scan Results" may appear during
    // identification.
    DriveDiscovery discovery(m_db, m_link, m_settings, m_network, m_ui, m_windows);
    const DriveDiscovery::Identity id = discovery.identifyConnectedDrive();
    if (id.firmware < 0 || id.code < 0) {
        setButtons(true);
        return false;
    }
    s.driveFirmware = id.firmware;
    s.driveKvaCode = id.code;

    int firmwarePos = -1;
    // With standardSoftware, row 0 is taken without looking the drive's firmware up in the list.
    if (m_settings.standardSoftware) {
        firmwarePos = 0;
    } else {
        firmwarePos = db.firmwarePosition(quint16(id.firmware));
        if (firmwarePos < 0) {
            if (m_ui.ask(MessageId::FirmwareNotSupportedQuestion, Ui::Warning, FirmwareNotSupportedQuestion,
                         Ui::Yes | Ui::No) != Ui::Yes) {
                setButtons(true);
                return false;
            }
            // Both the flash skeleton and the new list entry must succeed. Firmware 123 is added
            // as "0123 Firmware", numbered one past the current count, and becomes the last row.
            if (FlashFileLoader::writeFlashSkeleton(db.flashDirectory(), id.firmware, m_ui) &&
                db.addFirmware(int(db.firmwares().size()) + 1, quint16(id.firmware),
                               QStringLiteral("%1 Firmware").arg(id.firmware, 4, 10, QLatin1Char('0')))) {
                firmwarePos = int(db.firmwares().size()) - 1;
                db.setSelectedFirmware(quint16(id.firmware));
                m_ui.inform(MessageId::FlashFileCreated, FlashCreatedText);
            } else {
                // On failure firmwarePos stays -1, so the firmware row is left as it is, but the
                // model check below still runs.
                m_ui.warn(MessageId::FlashFileNotMade, QStringLiteral("Unable to make flash file!"));
            }
        }
    }
    // ChooseInLists moves the visible row; RecordForTable only records it for
    // transferScanDataToTable.
    if (firmwarePos >= 0) {
        if (mode == ScanMode::ChooseInLists)
            s.firmwarePos = firmwarePos;
        else
            s.foundFirmwarePos = firmwarePos;
    }

    int modelPos = -1;
    // When several models share a kvaCode, the last match wins.
    for (int i = 0; i < db.models().size(); ++i)
        if (db.models()[i].kvaCode == quint32(id.code))
            modelPos = i;
    if (modelPos < 0) {
        m_ui.warn(MessageId::DriveModelNotSupported, QStringLiteral("DRIVE MODEL NOT SUPPORTED by PROGRAM!"));
        setButtons(true);
        return false;
    }
    if (mode == ScanMode::ChooseInLists)
        s.modelPos = modelPos;
    else
        s.foundModelPos = modelPos;
    setButtons(true);
    return true;
}

void DriveSelection::transferScanDataToTable()
{
    DriveSelectionState &s = state();
    // The current rows become the remembered ones before the found rows replace them, so the
    // update sees a change and cancel returns to the earlier rows.
    s.rememberedFirmwarePos = s.firmwarePos;
    s.rememberedModelPos = s.modelPos;
    s.rememberedMode = m_db.activeMode();
    s.rememberedSoftwareIndex = m_db.softwareIndex();
    // A found position of -1 leaves its row unchanged.
    if (s.foundFirmwarePos >= 0)
        s.firmwarePos = s.foundFirmwarePos;
    if (s.foundModelPos >= 0)
        s.modelPos = s.foundModelPos;
    updateControlTableAndDefaultSettings();
}

bool DriveSelection::updateControlTableAndDefaultSettings()
{
    DriveSelectionState &s = state();
    ParameterDatabase &db = m_db;
    // With either list empty there is nothing to select, so the method returns false.
    if (db.firmwares().isEmpty() || db.models().isEmpty())
        return false;
    // Rows are clamped into range, so modelPos 15 with 10 models becomes 9.
    s.firmwarePos = qBound(0, s.firmwarePos, int(db.firmwares().size()) - 1);
    s.modelPos = qBound(0, s.modelPos, int(db.models().size()) - 1);
    // Activation is skipped only when the rows, the mode, the software index and the database's
    // selected codes all still match the remembered values.
    const bool unchanged = s.firmwarePos == s.rememberedFirmwarePos && s.modelPos == s.rememberedModelPos &&
                           db.activeMode() == s.rememberedMode && db.softwareIndex() == s.rememberedSoftwareIndex &&
                           db.selectedKvaCode() == db.models()[s.modelPos].kvaCode &&
                           db.selectedFirmware() == db.firmwares()[s.firmwarePos].number;
    // The software index follows the firmware row even when nothing else changed.
    db.setSoftwareIndex(s.firmwarePos);
    if (unchanged)
        return true;
    db.setSelectedKvaCode(db.models()[s.modelPos].kvaCode);
    db.setSelectedFirmware(db.firmwares()[s.firmwarePos].number);
    // Activate shows "NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!" itself.
    if (activateParameterTable(db, m_ui))
        return true;
    // After a failed activation, row 1 is selected and activated again, unless there is only one
    // firmware or row 1 was the one that failed. The retry's result is not returned; the call
    // still gives false.
    if (db.firmwares().size() > 1 && s.firmwarePos != 1) {
        s.firmwarePos = 1;
        db.setSoftwareIndex(1);
        db.setSelectedFirmware(db.firmwares()[1].number);
        activateParameterTable(db, m_ui);
    }
    // changed is signalled only on this failure path; the earlier returns do not call it.
    if (changed)
        changed();
    return false;
}

bool DriveSelection::adoptDriveSelection(const QString &modelMessage, bool indexAtFoundPosition)
{
    ParameterDatabase &db = m_db;
    DriveSelectionState &s = state();
    const ProgramSettings &ps = m_settings;
    // With standardSoftware, this looks for firmware number 1 (transparent) or 0, otherwise for
    // the drive's own firmware word; it matches entry numbers, not rows.
    const int number = ps.standardSoftware ? (ps.transparentSoftware ? 1 : 0) : s.driveFirmware;
    int firmwarePos = -1;
    // When several entries share the number, the last match wins.
    for (int i = 0; i < db.firmwares().size(); ++i)
        if (int(db.firmwares()[i].number) == number)
            firmwarePos = i;
    if (firmwarePos < 0) {
        m_ui.warn(MessageId::FirmwareNotSupported, QStringLiteral("Firmware Version NOT SUPPORTED by PROGRAM!"));
        return false;
    }
    int modelPos = -1;
    for (int i = 0; i < db.models().size(); ++i)
        if (qint64(db.models()[i].kvaCode) == s.driveKvaCode)
            modelPos = i;
    if (modelPos < 0) {
        m_ui.warn(MessageId::DriveModelNotSupported, modelMessage);
        return false;
    }
    db.setSelectedFirmware(quint16(number));
    // With standardSoftware the index is row 1 or 0, as in show, unless indexAtFoundPosition asks
    // for the row of the firmware found.
    db.setSoftwareIndex(ps.standardSoftware && !indexAtFoundPosition ? (ps.transparentSoftware ? 1 : 0) : firmwarePos);
    db.setSelectedKvaCode(db.models()[modelPos].kvaCode);
    // Rows and remembered rows are set together, so a following accept or cancel sees no change.
    s.firmwarePos = s.rememberedFirmwarePos = db.softwareIndex();
    s.modelPos = s.rememberedModelPos = modelPos;
    // Activate warns "NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!" and refills from the built-in definitions.
    return activateParameterTable(db, m_ui);
}
