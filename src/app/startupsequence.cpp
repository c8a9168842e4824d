/*
 * Carries the main window from its first showing to its closing: prepareAtShow loads the stored
 * communication and shell settings and activates the parameter table, chooseStartup picks what
 * follows, and welcomeTimer or startupQuestions run that path. While online, heartbeat hands
 * keep-alives to the link scheduler whenever no transfer or poller holds the line; closeQuery and
 * close end the program. Every method works on the state, Ui, settings store and events taken from
 * the CommandSteps given at construction.
 */
#include "app/startupsequence.h"

#include "app/commandsteps.h"
#include "app/commandtexts.h"
#include "app/drivecommands.h"
#include "app/filecommands.h"
#include "app/programstate.h"
#include "app/shellevents.h"
#include "core/ui.h"
#include "drive/drivediscovery.h"
#include "drive/parametertransfer.h"
#include "files/settingsfile.h"
#include "files/tableactivation.h"

#include <QFileInfo>
#include <QSettings>

StartupSequence::StartupSequence(CommandSteps &steps, FileCommands &file, DriveCommands &drive)
    : m_steps(steps), m_file(file), m_drive(drive), m_state(steps.state()), m_ui(steps.ui()), m_store(steps.store()),
      m_events(steps.events())
{}

void StartupSequence::prepareAtShow(const QString &programDirectory)
{
    m_state.comm.loadBaud(m_store);
    if (m_events.networkBarChanged)
        m_events.networkBarChanged(m_steps.networkMode());
    ProgramSettings &ps = m_state.settings;
    ps.loadShellValues(m_store);
    ProgramSettings::writeInstallation(m_store, programDirectory);
    ParameterDatabase &db = m_state.db;
    // Firmware number and software index: both 1 with "Standard software" and
    // "Transparent Software ++", else both 0.
    db.setSelectedFirmware(quint16(ps.standardFirmwareNumber()));
    db.setSoftwareIndex(ps.standardFirmwareNumber());
    db.setAdvancedParameters(ps.advancedParameters);
    db.lookupModelRow(db.selectedKvaCode());
    // The table is activated only after firmware, software index, advanced flag and model row are
    // set, so it is chosen from them.
    activateParameterTable(db, m_ui);
    m_steps.panels();
    if (m_events.recentFilesChanged)
        m_events.recentFilesChanged();
}

StartupSequence::StartupPath StartupSequence::chooseStartup() const
{
    const ProgramSettings &ps = m_state.settings;
    // A start-up file is loaded only outside the first run: a first run with an existing file
    // still goes to Welcome.
    if (m_state.shell.startupFileExists && !ps.firstRun)
        return StartupPath::LoadFile;
    if (ps.showWelcomeScreen || ps.firstRun)
        return StartupPath::Welcome;
    return StartupPath::Questions;
}

bool StartupSequence::startUpdateCheck()
{
    if (!m_state.settings.checkForUpdates)
        return false;
    if (m_events.updateCheckStarting)
        m_events.updateCheckStarting();
    return true;
}

void StartupSequence::welcomeTimer()
{
    ProgramSettings &ps = m_state.settings;
    const bool firstRun = ps.firstRun;
    if (firstRun) {
        // The local firstRun keeps the value read before these stores, so the welcome screen below
        // still gets its first-run form; L60 takes the Automatic Updates window's answer.
        ps.storeValue(m_store, QStringLiteral("ML1"), false);
        ps.storeValue(m_store, QStringLiteral("L60"), m_state.windows().automaticUpdates());
    }
    // The box starts with the last search; its returned text is kept only for WelcomeSearch, while
    // showAgain is stored whatever was chosen.
    QString search = ps.lastSearchText;
    bool showAgain = true;
    const WelcomeChoice choice = m_state.windows().welcomeScreen(firstRun, search, showAgain);
    ps.storeValue(m_store, QStringLiteral("L4"), showAgain);
    switch (choice) {
    case WelcomeGoOnline: m_drive.goOnlineOffline(); break;
    case WelcomeNewProject: m_file.newProject(); break;
    case WelcomeOpenProject: m_file.open(); break;
    case WelcomeQuickSetup:
        if (m_events.openQuickSetup)
            m_events.openQuickSetup();
        break;
    case WelcomeVisualSetup:
        if (m_events.openVisualSetup)
            m_events.openVisualSetup();
        break;
    case WelcomeRecoverDrive: m_file.openBackup(); break;
    case WelcomeSearch:
        ps.lastSearchText = search;
        ps.saveSearchText(m_store);
        if (m_events.openSearch)
            m_events.openSearch(search);
        break;
    default: break;
    }
    // The update check follows every choice, also WelcomeNone and a choice whose window is unset.
    startUpdateCheck();
}

void StartupSequence::startupQuestions()
{
    ProgramSettings &ps = m_state.settings;
    if (ps.startupQuestions) {
        DriveDiscovery discovery = m_state.driveDiscovery(m_ui);
        // Only a Yes opens the communication setup; the drive question is then asked a second
        // time, where No leads to the drive selection and any other answer to identification and
        // the backup offer.
        if (discovery.askDriveConnected() == DiscoveryWindows::DriveConnectedAnswer::Yes) {
            m_ui.openCommunicationSetup();
            if (m_events.networkBarChanged)
                m_events.networkBarChanged(m_steps.networkMode());
            // Without a link there is no drive to ask about.
            if (!ps.autoScanAfterOnline && m_steps.online()) {
                if (!m_steps.networkMode()) {
                    if (discovery.askDriveConnected() == DiscoveryWindows::DriveConnectedAnswer::No)
                        m_steps.showDriveSelection();
                    else
                        m_steps.identifyAndOfferBackup();
                } else {
                    m_steps.offerNetworkScan();
                }
            }
        }
    }
    m_steps.panels();
    // In network mode the setup windows wait for a finished network scan; Quick Setup is offered
    // first, and Visual Setup only when Quick Setup was declined or cannot open.
    if (!m_steps.networkMode() || m_state.network.networkScanned) {
        if (ps.visualSetupFirst) {
            if (m_events.openVisualSetup)
                m_events.openVisualSetup();
        } else if (ps.startupQuestions) {
            // A question is asked only when its window exists.
            bool quick = false;
            if (m_events.openQuickSetup) {
                quick = m_ui.ask(MessageId::QuickSetupQuestion, Ui::Confirmation, CommandText::QuickSetupQuestion,
                                 Ui::Yes | Ui::No) == Ui::Yes;
                if (quick)
                    m_events.openQuickSetup();
            }
            if (!quick && m_events.openVisualSetup &&
                m_ui.ask(MessageId::VisualSetupQuestion, Ui::Confirmation, CommandText::VisualSetupQuestion,
                         Ui::Yes | Ui::No) == Ui::Yes)
                m_events.openVisualSetup();
        }
    }
    m_steps.panels();
}

bool StartupSequence::heartbeatAllowed() const
{
    // The scheduler is checked before the transfer, pollers and link, since without it there is
    // nothing to hand keep-alives to.
    if (!m_steps.online() || !m_state.scheduler)
        return false;
    // A polling window keeps the drive's watchdog fed; a transfer holds the line.
    return !m_state.transfer.busy && !m_state.scheduler->pollersActive() && !m_state.link->linkBusy();
}

bool StartupSequence::heartbeat()
{
    if (!heartbeatAllowed())
        return false;
    // The poller is made once, on the first allowed heartbeat, and reused after.
    if (!m_heartbeat)
        m_heartbeat = std::make_unique<LinkScheduler::Poller>(*m_state.scheduler, LinkScheduler::Role::Heartbeat);
    const ModbusLink &link = *m_state.link;
    bool sent = false;
    if (m_steps.networkMode()) {
        // Each present node from 1 to NodeCount gets one; with none present nothing is sent and
        // false is returned.
        for (int a = 1; a <= NetworkState::NodeCount; ++a)
            if (m_state.network.node(a).present) {
                m_heartbeat->keepAlive(a, {});
                sent = true;
            }
    } else {
        m_heartbeat->keepAlive(link.driveAddress(), {});
        sent = true;
    }
    return sent;
}

bool StartupSequence::closeQuery()
{
    if (m_ui.ask(MessageId::EndProgram, Ui::Confirmation, CommandText::EndQuestion, Ui::Ok | Ui::Cancel) != Ui::Ok)
        return false;
    // The save question comes only after the end is confirmed, and once confirmed the program ends
    // whatever its answer.
    if (m_ui.ask(MessageId::SaveActiveSettings, Ui::Confirmation, CommandText::SaveQuestion, Ui::Yes | Ui::No) ==
        Ui::Yes)
        m_file.saveAs();
    return true;
}

void StartupSequence::close()
{
    // The settings are stored first; the port is closed only when a link exists and its port is
    // open.
    m_state.comm.saveBaud(m_store);
    m_state.settings.saveSearchText(m_store);
    if (m_state.link && m_state.link->portOpen())
        m_state.link->closeLink();
}
