/*
 * Opens and closes the keypad window. It also defines the keypad's fixed texts and sets up its
 * poll, reconnect and release timers. open clears everything an earlier showing left behind and
 * chooses offline or online mode from the link and scheduler. When online over a drive network it
 * offers a scan and fills the node list; it then prepares the monitor lists and, online, creates
 * the keypad poller and arms the poll timer. queryClose may keep the window open to stop the drive
 * and give control back. The release timer ends that wait, and closed tears the poll down while
 * still sending a stop the user gave.
 */
#include "hmi/keypadcontroller.h"
#include "hmi/keypadwords.h"

#include "core/programsettings.h"
#include "core/ui.h"
#include "drive/driveoperations.h"
#include "drive/networkstate.h"
#include "link/commsettings.h"
#include "link/linktransport.h"
#include "link/modbuslink.h"
#include "params/parameterdatabase.h"
#include "protocol/driveregisters.h"

#include <QPointer>

#include <cmath>

using namespace DriveRegister;
using namespace KeypadWords;

const QString KeypadController::FormName = QStringLiteral("TOPERATOR");
const QString KeypadController::FormCaption = QStringLiteral("HMI");
const QString KeypadController::HelpTopic = QStringLiteral("Keypad");
const QString KeypadController::NoNetwork = QStringLiteral("No Network");
const QString KeypadController::CommunicationLost = QStringLiteral("Warning Communication Lost");
const QString KeypadController::NoSignalsBuilding = QStringLiteral("No Monitor signals Available !");
const QString KeypadController::NoSignalsShowing = QStringLiteral("No Monitor signals available !");
const QString KeypadController::ScanQuestion =
    QStringLiteral("Network has not been scanned !, would you like to scan it now ?");
const QString KeypadController::RunRefused =
    QStringLiteral("Run command is only active while Online and Control is turned to ON!");
const QString KeypadController::StopRefused =
    QStringLiteral("Stop/Reset command is only active while Online and Control is turned to ON!");
const QString KeypadController::DirectionNeedsControl =
    QStringLiteral("Turn Control to ON before issuing a direction change command!");
const QString KeypadController::DirectionRefused =
    QStringLiteral("Direction command is only active while Online and Control is turned to ON!");
const QString KeypadController::ReferenceOffline =
    QStringLiteral("Go Online and Turn Control to ON before the reference can be changed!");
const QString KeypadController::ReferenceNeedsControl =
    QStringLiteral("Turn Control to ON before changing the reference!");
const QString KeypadController::FrequencyReferenceNeedsControl =
    QStringLiteral("Turn Control to ON before changing the Frequency reference!");
const QString KeypadController::RunQuestion = QStringLiteral("This will send a RUN Command to the drive!, Continue?");
const QString KeypadController::StopQuestion = QStringLiteral("This will send a STOP Command to the drive!, Continue?");
const QString KeypadController::DirectionQuestion =
    QStringLiteral("This will send a direction change command to the drive!, Continue?");
const QString KeypadController::ReferenceQuestion =
    QStringLiteral("This will send a change of REFERENCE command to the drive!, Continue?");
const QString KeypadController::CloseQuestion = QStringLiteral(
    "The KD Series Drive is currently set to PC Control, would you like to go back to REMOTE control before closing "
    "the HMI?\r\rYes: After the HMI switches to REMOTE mode press the Close button.\r\rNo: HMI window automatically "
    "closes with PC Control active.\r\rNOTE: This question can be enabled/disabled in the program setup (HMI).");
const QString KeypadController::NetworkQuestion =
    QStringLiteral("Network has not been scanned!, would you like to scan the Drive Network now?\rNOTE: It is not "
                   "possible to use the operator when the Drive Network has not been scanned.");
const QString KeypadController::TableEntryError = QStringLiteral("Parameter table entry error !, NO. ");
const QString KeypadController::CommandsCancelled =
    QStringLiteral("Communication with the drive was lost. Cancelled, and not sent when communication returns: %1. "
                   "Give the command again once the drive answers.");
const QString KeypadController::StopKept =
    QStringLiteral(" The waiting STOP command is kept and will be sent as soon as the drive answers again.");
const QString KeypadController::LinkLostRefused =
    QStringLiteral("Communication with the drive is lost: the command was not sent. Give it again once the "
                   "communication warning is gone.");
const QString KeypadController::StopNotSent =
    QStringLiteral("The STOP command could not be sent to the drive because communication is lost. Check the drive "
                   "and stop it by other means if it is still running.");
const QString KeypadController::StopWaiting =
    QStringLiteral("STOP waiting: it is sent as soon as the drive answers again");
const QString KeypadController::WaitingForStop = QStringLiteral("Waiting for the drive to stop...");
const QString KeypadController::ReleaseTimedOut =
    QStringLiteral("The drive did not stop within %1 seconds, so control was not given back: the drive is still "
                   "under PC control. Stop it, then press OFF to give control back.");
const QString KeypadController::NotCurrent = QStringLiteral("---");

KeypadController::KeypadController(const KeypadContext &context, QObject *parent) : QObject(parent), m_ctx(context)
{
    // Single-shot, so the poll timer fires once per start and polls cannot pile up on their own;
    // each further poll needs the timer started again.
    m_timer.setSingleShot(true);
    m_timer.setInterval(PollMs);
    connect(&m_timer, &QTimer::timeout, this, &KeypadController::onTimer);
    // Not single-shot: once started it repeats every ReconnectMs until something stops it.
    m_reconnect.setInterval(ReconnectMs);
    connect(&m_reconnect, &QTimer::timeout, this, &KeypadController::tryReconnect);
    // No interval here: queryClose supplies m_releaseTimeoutMs each time it starts this timer, so
    // setReleaseTimeoutMs takes effect on the next close.
    m_releaseTimer.setSingleShot(true);
    connect(&m_releaseTimer, &QTimer::timeout, this, &KeypadController::releaseTimedOut);
    // The link is optional; without one, no online change is ever seen and online() stays false.
    if (m_ctx.link)
        connect(m_ctx.link, &ModbusLink::onlineChanged, this, &KeypadController::onLinkOnlineChanged);
    m_display.caption = FormCaption;
    // With the member's default of 60.0 this shows "60.0" before any opening.
    m_display.maxFrequencyText = QString::number(m_maxFrequency, 'f', 1);
}

KeypadController::~KeypadController() = default;

bool KeypadController::online() const
{
    // A scheduler is required as well as an online link, because the online branch of open builds
    // the poller on it.
    return m_ctx.link && m_ctx.link->online() && m_ctx.scheduler;
}

bool KeypadController::networkOnline() const
{
    return online() && m_ctx.comm.isNetwork();
}

int KeypadController::station() const
{
    // Without a link the configured address stands in for the drive's.
    return m_ctx.link ? m_ctx.link->driveAddress() : m_ctx.comm.address;
}

QString KeypadController::nodeText(int station)
{
    // Pads to three digits: station 7 gives "Node 007".
    return QStringLiteral("Node %1").arg(station, 3, 10, QLatin1Char('0'));
}

bool KeypadController::confirm(bool option, MessageId id, const QString &text)
{
    // A disabled option counts as a Yes without asking; Abort or any other answer refuses.
    if (!option)
        return true;
    return m_ctx.ui.ask(id, Ui::Confirmation, text, Ui::Yes | Ui::Abort) == Ui::Yes;
}

// ------------------------------------------------------------ opening

void KeypadController::open()
{
    // Requests, lamps, fault, loss flags and any pending release all start clear, so nothing from
    // an earlier showing is carried into this one.
    m_requests.fill(false);
    m_stopped = false;
    m_monitorTurn = 0;
    m_closing = false;
    m_commLost = false;
    m_linkLost = false;
    m_resumeUnscanned = false;
    m_lastPcControl = false;
    m_reconnect.stop();
    endRelease();
    // -1 means no release outcome waits to be reported.
    m_releaseOutcome = -1;
    m_display.readingsCurrent = true;
    m_display.stopWaiting = false;
    m_display.faultShown = false;
    m_display.faultText.clear();
    m_display.faultLamp = false;
    m_display.communicationLost = false;
    m_display.nodeEntries = {NoNetwork};
    m_display.nodeIndex = 0;
    m_display.nodeListEnabled = false;
    m_display.networkCommandsEnabled = false;

    const bool isOnline = online();
    // The mode is fixed for this showing; a later change of the link does not switch it.
    m_offlineMode = !isOnline;
    m_display.caption = isOnline ? CaptionOnlineOpen : CaptionOfflineOpen;

    // The node bar only works online over a network connection.
    if (networkOnline()) {
        m_display.networkCommandsEnabled = true;
        // runScan may be unset, in which case a Yes does nothing; the flag is checked again
        // afterwards because the scan can still leave the network unscanned.
        if (!m_ctx.network.networkScanned &&
            m_ctx.ui.ask(MessageId::KeypadScanQuestion, Ui::Confirmation, ScanQuestion, Ui::Yes | Ui::No) == Ui::Yes &&
            runScan)
            runScan();
        if (m_ctx.network.networkScanned)
            fillNodes();
    }

    m_display.referenceUnit = m_ctx.db.flash().serial.unit;
    m_display.mainText = QStringLiteral("0");
    // Offline there is no drive to read, so fixed limits are used, the ON/OFF buttons are disabled
    // and no poller is made.
    if (m_offlineMode) {
        m_maxFrequency = 60.0;
        m_maxReference = 1800.0;
        m_referenceScale = 100;
        m_active = false;
        m_display.maxFrequencyText = QStringLiteral("60.0");
        m_display.onEnabled = m_display.offEnabled = false;
    } else {
        m_active = true;
        m_referenceScale = 100;
        m_display.maxFrequencyText.clear(); // until the drive's is read
        m_display.mainDecimals = 1;
        m_display.onEnabled = m_display.offEnabled = true;
        // The poller is kept across openings; closed resets it unless a stop still has to go out.
        if (!m_poller)
            m_poller = std::make_unique<LinkScheduler::Poller>(*m_ctx.scheduler, LinkScheduler::Role::Keypad);
        startTimer();
    }

    // An empty but current list only gets the warning; a rebuild warns on its own when it comes
    // out empty.
    if (m_list.needsRebuild(m_ctx.db))
        rebuildMonitorLists(true);
    else if (m_list.isEmpty()) {
        m_ctx.ui.beep();
        m_ctx.ui.warn(MessageId::KeypadNoMonitorSignals, NoSignalsShowing);
    }

    // Both branches above set the scale to 100, so the field starts as "0.00" here; 30000 would
    // give "0" and any other scale "0.0".
    m_referenceText = m_referenceScale == 100     ? QStringLiteral("0.00")
                      : m_referenceScale == 30000 ? QStringLiteral("0")
                                                  : QStringLiteral("0.0");
    m_knob = 0;
    emit changed();
}

KeypadController::Opening KeypadController::openingFor()
{
    // Offline opens without asking anything; an unscanned network whose scan is declined or fails
    // opens nothing.
    if (!online())
        return Opening::Offline;
    if (m_ctx.comm.isNetwork() && !m_ctx.network.networkScanned) {
        if (m_ctx.ui.ask(MessageId::KeypadNetworkQuestion, Ui::Information, NetworkQuestion, Ui::Yes | Ui::No) ==
                Ui::Yes &&
            runScan)
            runScan();
        if (!m_ctx.network.networkScanned)
            return Opening::Nothing;
    }
    return Opening::Online;
}

void KeypadController::fillNodes()
{
    m_display.nodeEntries.clear();
    // Stays -1 when the current station is not among the present nodes.
    m_display.nodeIndex = -1;
    const int current = station();
    // Nodes 1 to NodeCount inclusive; the index is taken before the append, so it matches the
    // entry's position. With nodes 3, 5 and 7 present and station 5, the index is 1.
    for (int a = 1; a <= NetworkState::NodeCount; ++a) {
        if (!m_ctx.network.node(a).present)
            continue;
        if (a == current)
            m_display.nodeIndex = int(m_display.nodeEntries.size());
        m_display.nodeEntries.append(nodeText(a));
    }
    // The list is enabled only for real entries; otherwise the "No Network" placeholder is shown
    // at index 0.
    m_display.nodeListEnabled = !m_display.nodeEntries.isEmpty();
    if (m_display.nodeEntries.isEmpty()) {
        m_display.nodeEntries = {NoNetwork};
        m_display.nodeIndex = 0;
    }
}

void KeypadController::rebuildMonitorLists(bool building)
{
    m_list.rebuild(m_ctx.db);
    m_display.monitorNames = m_list.names();
    // Only the names change on an empty list; the current monitor choices are left alone.
    if (m_list.isEmpty()) {
        m_display.monitorsEnabled = false;
        m_ctx.ui.beep();
        m_ctx.ui.warn(MessageId::KeypadNoMonitorSignals, building ? NoSignalsBuilding : NoSignalsShowing);
        return;
    }
    m_display.monitorsEnabled = true;
    setMonitorDefaults();
}

void KeypadController::setMonitorDefaults()
{
    // Choice i defaults to entry i+1, capped at the last entry: a list of three gives choices 1,
    // 2, 2, 2, 2.
    const int last = m_list.size() - 1;
    for (int i = 0; i < 5; ++i)
        m_display.monitorChoice[size_t(i)] = qMin(i + 1, last);
}

// ------------------------------------------------------------ closing

bool KeypadController::queryClose()
{
    // The question comes up only when a channel lamp shows PC control, the link is online and the
    // setting asks for it.
    const bool channelLamp = m_display.commandChannelLamp || m_display.referenceChannelLamp;
    if (!channelLamp || !online() || !m_ctx.settings.confirmHmiCloseInPcControl)
        return true;
    switch (
        m_ctx.ui.ask(MessageId::KeypadCloseQuestion, Ui::Confirmation, CloseQuestion, Ui::Yes | Ui::No | Ui::Abort)) {
    // No closes the window and leaves the drive under PC control.
    case Ui::No: return true;
    case Ui::Yes:
        // Control goes back once the drive has stopped: while it ramps down
        // the drive refuses a change of its channels.
        raise(StopRequest);
        raise(ControlOffRequest);
        m_releaseAfterStop = true;
        m_releaseTimer.start(m_releaseTimeoutMs);
        m_display.waitText = WaitingForStop;
        emit changed();
        return false;
    // Abort keeps the window open with nothing requested.
    default: return false;
    }
}

void KeypadController::closed()
{
    m_closing = true;
    m_timer.stop();
    m_reconnect.stop();
    // The active flag is read before it is cleared, because both stop decisions below depend on
    // it.
    const bool wasActive = m_active;
    m_active = false;
    abortPoll();
    // A stop still pending from an active poll is sent after the close only when the line and the
    // poller are still there.
    const bool stopWaiting = pending(StopRequest) && wasActive && online() && m_poller;
    // With the line gone the stop cannot follow the window: the user is told.
    const bool stopLost = pending(StopRequest) && wasActive && !stopWaiting;
    // Requests are cleared only after both flags are worked out, since pending() reads them.
    m_requests.fill(false);
    // Taken before endRelease, which clears the flag the releaseFinished report depends on.
    const bool releasing = m_releaseAfterStop;
    endRelease();
    m_releaseOutcome = -1;
    // The poller survives only to carry that stop; otherwise it is dropped now.
    if (stopWaiting)
        sendStopAfterClose();
    else
        m_poller.reset();
    if (stopLost)
        m_ctx.ui.warn(MessageId::KeypadStopNotSent, StopNotSent);
    if (releasing)
        emit releaseFinished(false);
}

void KeypadController::sendStopAfterClose()
{
    // The user asked for the stop: closing the window must not swallow it.
    auto done = [this](bool ok) {
        if (!ok)
            m_ctx.ui.warn(MessageId::KeypadStopNotSent, StopNotSent);
        // If open ran again meanwhile and made the keypad active, the poller belongs to the new
        // showing and is kept.
        if (!m_active)
            m_poller.reset();
    };
    stopCommand(done);
}

void KeypadController::endRelease()
{
    m_releaseAfterStop = false;
    m_releaseTimer.stop();
    m_display.waitText.clear();
}

void KeypadController::releaseTimedOut()
{
    // A timeout arriving after the release has already ended is ignored.
    if (!m_releaseAfterStop)
        return;
    // Only the control-off request is dropped, so control stays with the PC; a pending stop is
    // kept.
    m_requests[ControlOffRequest] = false;
    endRelease();
    emit changed();
    // The message gives whole seconds: the default 120000 ms reads "120 seconds".
    m_ctx.ui.warn(MessageId::KeypadReleaseTimedOut, ReleaseTimedOut.arg(m_releaseTimeoutMs / 1000));
    emit releaseFinished(false);
}
