/*
 * Most Drive-menu commands return at once while the steps report busy, and most end by redrawing
 * the panels through CommandSteps. Going online runs the communication setup window. After it,
 * either the setup's automatic scan or the online toggle's own follow-up continues, depending on
 * autoScanAfterOnline. Reads and writes each build a fresh TransferWatch and ParameterTransfer.
 * The watch's planned, written and started counts then decide the status-bar text. Comparing a
 * file first loads it through the steps, then reuses the program-to-drive comparison.
 */
#include "app/drivecommands.h"

#include "app/commandsteps.h"
#include "app/commandtexts.h"
#include "app/programstate.h"
#include "app/shellevents.h"
#include "core/ui.h"
#include "drive/drivediscovery.h"
#include "drive/parametertransfer.h"
#include "drive/transferwatch.h"
#include "files/settingsfile.h"
#include "files/tableactivation.h"

#include <QFileInfo>
#include <QSettings>

DriveCommands::DriveCommands(CommandSteps &steps)
    : m_steps(steps), m_state(steps.state()), m_ui(steps.ui()), m_store(steps.store()), m_events(steps.events())
{}

// Has no busy or online check of its own. driveCommunicationSetup calls it when an automatic scan
// follows going online in network mode.
void DriveCommands::scanNetwork()
{
    m_steps.scanNetwork();
}

void DriveCommands::compareFileToDrive()
{
    // The file's values take the program's place for the comparison.
    if (m_steps.busy() || !m_steps.offerToSaveChanges())
        return;
    const QString name = m_ui.openFileName(CommandText::OpenTitle, CommandText::ProgramFilter);
    if (name.isEmpty())
        return;
    bool stop = false;
    m_steps.loadFile(CommandSteps::LoadKind::Compare, name, &stop);
    // A load that asks to stop only redraws the panels. The file is neither added to the recent
    // list nor compared.
    if (stop) {
        m_steps.panels();
        return;
    }
    m_steps.panels();
    m_state.settings.addRecentFile(m_store, name);
    if (m_events.recentFilesChanged)
        m_events.recentFilesChanged();
    // The loaded file is now the program's side of the comparison.
    compareProgramToDrive();
}

void DriveCommands::goOnlineOffline()
{
    if (m_steps.busy())
        return;
    // Online means the click takes the link offline, and the network bar goes to off. Offline
    // means the setup window is the way online, and the bar then follows the network mode it left.
    if (m_steps.online()) {
        m_state.link->closeLink();
        if (m_events.networkBarChanged)
            m_events.networkBarChanged(false);
    } else {
        driveCommunicationSetup();
        if (m_events.networkBarChanged)
            m_events.networkBarChanged(m_steps.networkMode());
    }
    // Runs only when auto scan is off, because with it on driveCommunicationSetup has already
    // scanned or selected the drive.
    if (m_steps.online() && !m_state.settings.autoScanAfterOnline) {
        // Single drive: the Connected question has three outcomes. Closing it just redraws; No
        // opens the drive selection; any other answer identifies the drive and offers a backup.
        // Network mode instead offers a scan.
        if (!m_steps.networkMode()) {
            DriveDiscovery discovery = m_state.driveDiscovery(m_ui);
            const DiscoveryWindows::DriveConnectedAnswer answer = discovery.askDriveConnected();
            if (answer == DiscoveryWindows::DriveConnectedAnswer::Closed) {
                m_steps.panels();
                return;
            }
            if (answer == DiscoveryWindows::DriveConnectedAnswer::No)
                m_steps.showDriveSelection();
            else
                m_steps.identifyAndOfferBackup();
        } else {
            m_steps.offerNetworkScan();
        }
    }
    m_steps.panels();
}

void DriveCommands::driveCommunicationSetup()
{
    if (m_steps.busy())
        return;
    // The window applies its own choices to the link. The bar is updated afterwards because the
    // window may have switched between single drive and network.
    m_ui.openCommunicationSetup();
    if (m_events.networkBarChanged)
        m_events.networkBarChanged(m_steps.networkMode());
    if (m_steps.online() && m_state.settings.autoScanAfterOnline) {
        if (m_steps.networkMode()) {
            scanNetwork();
        } else {
            // Single drive with auto scan: the selection window is shown and scans. Only a scan
            // that returns true is accepted.
            DriveSelection selection = m_state.driveSelection(m_ui);
            selection.show();
            if (selection.scan())
                selection.accept();
        }
    }
    m_steps.panels();
}

void DriveCommands::driveSelectionCommand()
{
    // Offline with Yes: the setup window runs, and the user is told to choose again. The selection
    // itself is not opened in that path. Offline with No: the selection opens without a link.
    if (!m_steps.online()) {
        if (m_ui.ask(MessageId::GoOnlineQuestion, Ui::Confirmation, CommandText::GoOnlineQuestion, Ui::Yes | Ui::No) ==
            Ui::Yes) {
            driveCommunicationSetup();
            if (m_steps.online())
                m_ui.inform(MessageId::SelectAgainNotice, CommandText::SelectAgainNotice);
            m_steps.panels();
            return;
        }
        m_steps.showDriveSelection();
    } else {
        // In network mode, a declined target choice returns before the busy check and without
        // redrawing the panels.
        if (m_steps.networkMode() && !m_steps.chooseNetworkTarget())
            return;
        if (m_steps.busy())
            return;
        m_steps.showDriveSelection();
    }
    m_steps.panels();
}

void DriveCommands::readSequence(bool overview)
{
    if (m_steps.busy())
        return;
    if (!m_steps.online()) {
        m_ui.inform(overview ? MessageId::OverviewOffline : MessageId::ReadOffline,
                    overview ? CommandText::OverviewOffline : CommandText::ReadOffline);
        return;
    }
    // The drive's values replace the program's.
    if (!m_steps.offerToSaveChanges())
        return;
    if (m_steps.networkMode() && !m_steps.chooseNetworkTarget())
        return;
    TransferWatch watch(m_ui, m_state.transfer.progress);
    ParameterTransfer transfer = m_state.parameterTransfer(watch);
    // The selected model and firmware are taken before the read. A read that replaced either, even
    // one that then failed, clears the modified mark.
    const quint32 kva = m_state.db.selectedKvaCode();
    const quint16 fw = m_state.db.selectedFirmware();
    const bool read =
        transfer.readAllCommand(overview ? CommandText::OverviewModelMessage : CommandText::ReadModelMessage);
    if (m_state.db.selectedKvaCode() != kva || m_state.db.selectedFirmware() != fw)
        m_state.shell.modified = false; // the drive's model or firmware was taken over
    m_steps.panels();
    if (!read)
        return;
    m_steps.say(QStringLiteral("%1 parameters read from the drive").arg(watch.written()));
    // Dependent limits are refreshed only after a full read, not after the overview variant.
    if (!overview)
        m_steps.refreshDependentLimits();
    if (m_state.settings.overviewAfterRead && m_steps.online())
        m_steps.showOverview(ShellEvents::Overview::Program);
    m_steps.panels();
}

void DriveCommands::readAllParameters()
{
    readSequence(false);
}

void DriveCommands::driveMemoryOverview()
{
    readSequence(true);
}

void DriveCommands::writeAllParameters()
{
    if (m_steps.busy())
        return;
    if (!m_steps.online()) {
        m_ui.inform(MessageId::WriteOffline, CommandText::WriteOffline);
        return;
    }
    if (m_steps.networkMode() && !m_steps.chooseNetworkTarget())
        return;
    m_steps.refreshDependentLimits();
    TransferWatch watch(m_ui, m_state.transfer.progress);
    ParameterTransfer transfer = m_state.parameterTransfer(watch);
    const bool written = transfer.writeAllCommand();
    m_steps.panels();
    // The transfer said itself when it stopped or had nothing to send.
    if (written && watch.started() && watch.planned() > 0)
        m_steps.say(QStringLiteral("%1 parameters written and stored").arg(watch.planned()));
    else if (watch.started() && watch.written() < watch.planned())
        m_steps.say(QStringLiteral("Write stopped: %1 of %2 parameters written, not stored")
                        .arg(watch.written())
                        .arg(watch.planned()));
}

void DriveCommands::compareProgramToDrive()
{
    if (m_steps.busy())
        return;
    if (!m_steps.online()) {
        m_ui.inform(MessageId::CompareOffline, CommandText::CompareOffline);
        return;
    }
    if (m_steps.networkMode() && !m_steps.chooseNetworkTarget())
        return;
    m_steps.compareWithDrive();
    m_steps.refreshDependentLimits();
}

void DriveCommands::restoreFactoryDefaults()
{
    if (m_steps.busy())
        return;
    if (m_ui.ask(MessageId::RestoreQuestion, Ui::Confirmation, CommandText::RestoreQuestion, Ui::Yes | Ui::No) !=
        Ui::Yes)
        return;
    // The mark is cleared before the built-in values are restored, so the restore counts as no
    // unsaved change. The download is offered only while online, and writeAllParameters repeats
    // its own checks.
    m_state.shell.modified = false;
    m_steps.restoreBuiltIn();
    if (m_steps.online() && m_ui.ask(MessageId::DownloadDefaultsQuestion, Ui::Confirmation,
                                     CommandText::DownloadDefaultsQuestion, Ui::Yes | Ui::No) == Ui::Yes)
        writeAllParameters();
}
