#include "hmi/keypadcontroller.h"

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

namespace {

const QString CaptionOnlineOpen = QStringLiteral("KD Series Drive HMI: ONLINE");
const QString CaptionOfflineOpen = QStringLiteral("KD Series Drive HMI: OFFLINE");
const QString CaptionOnline = QStringLiteral("KD Series Drive HMI : ONLINE");
const QString CaptionOffline = QStringLiteral("KD Series Drive HMI : OFFLINE");
const QString PcControlSuffix = QStringLiteral(" (PC Control)");

constexpr quint16 MaxFrequencyRegister = 3104; // 0.1 Hz
constexpr quint16 FaultBit = 0x0008;           // 3201
constexpr quint16 RunningBit = 0x0004;         // 3250
constexpr quint16 ForwardBit = 1 << 2;         // 3206
constexpr quint16 AcceleratingBit = 1 << 9;    // 3206
constexpr quint16 DeceleratingBit = 1 << 10;   // 3206
constexpr quint16 CurrentLimitBit = 1 << 11;   // 3206
constexpr quint16 ReverseRunningBit = 1 << 15; // 3206
constexpr quint16 RunCommandBit = 0x0001;      // 8501
constexpr quint16 FaultResetBit = 0x0080;      // 8501
constexpr quint16 ReverseCommandBit = 0x0800;  // 8501

} // namespace

KeypadController::KeypadController(const KeypadContext &context, QObject *parent) : QObject(parent), m_ctx(context)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(PollMs);
    connect(&m_timer, &QTimer::timeout, this, &KeypadController::onTimer);
    m_reconnect.setInterval(ReconnectMs);
    connect(&m_reconnect, &QTimer::timeout, this, &KeypadController::tryReconnect);
    m_releaseTimer.setSingleShot(true);
    connect(&m_releaseTimer, &QTimer::timeout, this, &KeypadController::releaseTimedOut);
    if (m_ctx.link)
        connect(m_ctx.link, &ModbusLink::onlineChanged, this, &KeypadController::onLinkOnlineChanged);
    m_display.caption = FormCaption;
    m_display.maxFrequencyText = QString::number(m_maxFrequency, 'f', 1);
}

KeypadController::~KeypadController() = default;

bool KeypadController::online() const
{
    return m_ctx.link && m_ctx.link->online() && m_ctx.scheduler;
}

bool KeypadController::networkOnline() const
{
    return online() && m_ctx.comm.isNetwork();
}

int KeypadController::station() const
{
    return m_ctx.link ? m_ctx.link->driveAddress() : m_ctx.comm.address;
}

QString KeypadController::nodeText(int station)
{
    return QStringLiteral("Node %1").arg(station, 3, 10, QLatin1Char('0'));
}

bool KeypadController::confirm(bool option, MessageId id, const QString &text)
{
    if (!option)
        return true;
    return m_ctx.ui.ask(id, Ui::Confirmation, text, Ui::Yes | Ui::Abort) == Ui::Yes;
}

// ------------------------------------------------------------ opening

void KeypadController::open()
{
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
    m_offlineMode = !isOnline;
    m_display.caption = isOnline ? CaptionOnlineOpen : CaptionOfflineOpen;

    if (networkOnline()) {
        m_display.networkCommandsEnabled = true;
        if (!m_ctx.network.networkScanned &&
            m_ctx.ui.ask(MessageId::KeypadScanQuestion, Ui::Confirmation, ScanQuestion, Ui::Yes | Ui::No) == Ui::Yes &&
            runScan)
            runScan();
        if (m_ctx.network.networkScanned)
            fillNodes();
    }

    m_display.referenceUnit = m_ctx.db.flash.serial.unit;
    m_display.mainText = QStringLiteral("0");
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
        if (!m_poller)
            m_poller = std::make_unique<LinkScheduler::Poller>(*m_ctx.scheduler, LinkScheduler::Role::Keypad);
        startTimer();
    }

    if (m_list.needsRebuild(m_ctx.db))
        rebuildMonitorLists(true);
    else if (m_list.isEmpty()) {
        m_ctx.ui.beep();
        m_ctx.ui.warn(MessageId::KeypadNoMonitorSignals, NoSignalsShowing);
    }

    m_referenceText = m_referenceScale == 100     ? QStringLiteral("0.00")
                      : m_referenceScale == 30000 ? QStringLiteral("0")
                                                  : QStringLiteral("0.0");
    m_knob = 0;
    emit changed();
}

KeypadController::Opening KeypadController::openingFor()
{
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
    m_display.nodeIndex = -1;
    const int current = station();
    for (int a = 1; a <= NetworkState::NodeCount; ++a) {
        if (!m_ctx.network.node(a).present)
            continue;
        if (a == current)
            m_display.nodeIndex = int(m_display.nodeEntries.size());
        m_display.nodeEntries.append(nodeText(a));
    }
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
    const int last = m_list.size() - 1;
    for (int i = 0; i < 5; ++i)
        m_display.monitorChoice[size_t(i)] = qMin(i + 1, last);
}

// ------------------------------------------------------------ closing

bool KeypadController::queryClose()
{
    const bool channelLamp = m_display.commandChannelLamp || m_display.referenceChannelLamp;
    if (!channelLamp || !online() || !m_ctx.settings.confirmHmiCloseInPcControl)
        return true;
    switch (
        m_ctx.ui.ask(MessageId::KeypadCloseQuestion, Ui::Confirmation, CloseQuestion, Ui::Yes | Ui::No | Ui::Abort)) {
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
    default: return false;
    }
}

void KeypadController::closed()
{
    m_closing = true;
    m_timer.stop();
    m_reconnect.stop();
    const bool wasActive = m_active;
    m_active = false;
    abortPoll();
    const bool stopWaiting = pending(StopRequest) && wasActive && online() && m_poller;
    // With the line gone the stop cannot follow the window: the user is told.
    const bool stopLost = pending(StopRequest) && wasActive && !stopWaiting;
    m_requests.fill(false);
    const bool releasing = m_releaseAfterStop;
    endRelease();
    m_releaseOutcome = -1;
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
        if (!m_active)
            m_poller.reset();
    };
    stopCommand(done);
}

// ------------------------------------------------------------ user actions

void KeypadController::runKey()
{
    if (m_active && m_commLost && m_lastPcControl) {
        m_ctx.ui.warn(MessageId::KeypadLinkLost, LinkLostRefused);
        return;
    }
    if (!(online() && m_active && pcControl())) {
        m_ctx.ui.warn(MessageId::KeypadRunRefused, RunRefused);
        return;
    }
    if (m_commLost) {
        m_ctx.ui.warn(MessageId::KeypadLinkLost, LinkLostRefused);
        return;
    }
    if (confirm(m_ctx.settings.confirmRun, MessageId::KeypadRunQuestion, RunQuestion))
        raise(RunRequest);
}

void KeypadController::stopResetKey()
{
    // Without an answer from the drive a stop is still taken: it waits and
    // goes out as soon as the drive answers again.
    if (m_active && m_commLost && m_lastPcControl) {
        if (confirm(m_ctx.settings.confirmStopReset, MessageId::KeypadStopQuestion, StopQuestion)) {
            raise(StopRequest);
            m_display.stopWaiting = true;
            emit changed();
        }
        return;
    }
    if (!(online() && m_active && pcControl())) {
        m_ctx.ui.warn(MessageId::KeypadStopRefused, StopRefused);
        return;
    }
    if (m_display.faultShown) {
        raise(ResetRequest);
        return;
    }
    if (confirm(m_ctx.settings.confirmStopReset, MessageId::KeypadStopQuestion, StopQuestion))
        raise(StopRequest);
}

void KeypadController::directionKey()
{
    if (m_active && m_commLost && m_lastPcControl) {
        m_ctx.ui.warn(MessageId::KeypadLinkLost, LinkLostRefused);
        return;
    }
    const bool isOnline = online() && m_active;
    if (!(isOnline && pcControl())) {
        m_ctx.ui.warn(MessageId::KeypadDirectionRefused,
                      isOnline && m_reverse ? DirectionNeedsControl : DirectionRefused);
        return;
    }
    if (m_commLost) {
        m_ctx.ui.warn(MessageId::KeypadLinkLost, LinkLostRefused);
        return;
    }
    if (confirm(m_ctx.settings.confirmDirection, MessageId::KeypadDirectionQuestion, DirectionQuestion))
        raise(DirectionRequest);
}

void KeypadController::knobMoved(double position)
{
    m_knob = qBound(0.0, position, 100.0);
    const double reference = qMin(m_knob / 100.0 * m_maxReference, m_maxReference);
    m_referenceText = QString::number(reference, 'f', 0);
    emit changed();
}

bool KeypadController::knobReleased()
{
    const auto back = [this](MessageId id, const QString &text) {
        m_ctx.ui.warn(id, text);
        knobMoved(0);
        return false;
    };
    if (m_active && m_commLost)
        return back(MessageId::KeypadLinkLost, LinkLostRefused);
    if (!(online() && m_active))
        return back(MessageId::KeypadReferenceRefused, ReferenceOffline);
    if (!m_display.referenceChannelLamp)
        return back(MessageId::KeypadReferenceRefused, ReferenceNeedsControl);
    if (!confirm(m_ctx.settings.confirmReferenceChange, MessageId::KeypadReferenceQuestion, ReferenceQuestion))
        return false;
    raise(ReferenceRequest);
    return true;
}

void KeypadController::referenceEntered(const QString &text)
{
    m_referenceText = text;
    if (m_active && m_commLost) {
        m_ctx.ui.warn(MessageId::KeypadLinkLost, LinkLostRefused);
        return;
    }
    if (!(online() && m_active))
        return;
    if (!m_display.referenceChannelLamp) {
        m_ctx.ui.warn(MessageId::KeypadReferenceRefused, FrequencyReferenceNeedsControl);
        return;
    }
    if (!confirm(m_ctx.settings.confirmReferenceChange, MessageId::KeypadReferenceQuestion, ReferenceQuestion))
        return;
    raise(ReferenceRequest);
    // The knob shows the share of the largest reference.
    const double value = text.toDouble();
    m_knob = m_maxReference > 0 ? qBound(0.0, value / m_maxReference * 100.0, 100.0) : 0;
    emit changed();
}

void KeypadController::controlOn()
{
    // Taking or giving back control waits for nobody: not while the drive is out of reach.
    if (m_active && m_commLost) {
        m_ctx.ui.warn(MessageId::KeypadLinkLost, LinkLostRefused);
        return;
    }
    raise(ControlOnRequest);
}

void KeypadController::controlOff()
{
    if (m_active && m_commLost) {
        m_ctx.ui.warn(MessageId::KeypadLinkLost, LinkLostRefused);
        return;
    }
    raise(ControlOffRequest);
}

void KeypadController::mainMonitorUp()
{
    const int last = m_list.size() - 1;
    if (last < 1)
        return;
    int &c = m_display.monitorChoice[0];
    c = c >= last ? 1 : c + 1;
    emit changed();
}

void KeypadController::mainMonitorDown()
{
    const int last = m_list.size() - 1;
    if (last < 1)
        return;
    int &c = m_display.monitorChoice[0];
    c = c <= 1 ? last : c - 1;
    emit changed();
}

void KeypadController::chooseMonitor(int line, int entry)
{
    if (line < 0 || line > 4 || entry < 0 || entry >= m_list.size())
        return;
    m_display.monitorChoice[size_t(line)] = entry;
}

void KeypadController::chooseNode(int index)
{
    const QString entry = m_display.nodeEntries.value(index);
    if (!entry.startsWith(QLatin1String("Node ")) || !m_ctx.link)
        return;
    bool ok = false;
    const int a = entry.mid(5, 3).toInt(&ok);
    if (!ok || a < 1 || a > NetworkState::NodeCount)
        return;
    // The poll in progress finishes on its drive: the next one reads the new one.
    const bool wasPolling = m_polling;
    if (wasPolling)
        abortPoll();
    m_ctx.link->setNodeAddress(a);
    m_display.nodeIndex = index;
    // The limits shown were another drive's: they wait for this one's.
    m_maxFrequency = 60.0;
    m_maxReference = 1800.0;
    m_display.maxFrequencyText.clear();
    if (wasPolling && m_active)
        startTimer();
}

void KeypadController::scanNetwork()
{
    m_paused = true;
    m_timer.stop();
    abortPoll();
    if (runScan)
        runScan();
    if (m_ctx.network.networkScanned)
        fillNodes();
    m_paused = false;
    if (m_active)
        startTimer();
    emit changed();
}

void KeypadController::viewNetworkTree()
{
    if (showNetworkTree)
        showNetworkTree();
}

// ------------------------------------------------------------ the poll

void KeypadController::startTimer()
{
    if (m_active && !m_paused && !m_linkLost)
        m_timer.start();
}

void KeypadController::abortPoll()
{
    // A stop under way is not lost with the poll: it is given again.
    if (m_polling && m_stopInProgress)
        raise(StopRequest);
    m_stopInProgress = false;
    ++m_generation;
    m_polling = false;
    if (m_poller)
        m_poller->cancel();
}

void KeypadController::onTimer()
{
    if (!m_active || m_polling || m_paused || !m_poller)
        return;
    // A drive network is polled only once it was scanned (or, after the line
    // came back, on the drive the keypad had been polling).
    if (networkOnline() && !m_ctx.network.networkScanned && !m_resumeUnscanned) {
        startTimer();
        return;
    }
    // A poll is one turn on the line: a polling window beside the keypad
    // waits until it is over, and the scheduler gives the keypad the line
    // first whenever it asks.
    m_polling = true;
    m_poller->beginTurn();
    readStatus(0);
}

void KeypadController::read(quint16 reg, ReadNext next)
{
    const int generation = m_generation;
    QPointer<KeypadController> self(this);
    m_poller->read(station(), reg, [self, generation, next = std::move(next)](const Result &r) {
        if (!self || self->m_generation != generation)
            return;
        next(r.status == LinkScheduler::Status::Done, r.value);
    });
}

void KeypadController::write(quint16 reg, quint16 value, WriteNext next)
{
    const int generation = m_generation;
    QPointer<KeypadController> self(this);
    m_poller->write(station(), reg, value, [self, generation, next = std::move(next)](const Result &r) {
        if (!self || self->m_generation != generation)
            return;
        next(r.status == LinkScheduler::Status::Done);
    });
}

void KeypadController::readStatus(int index)
{
    static constexpr std::array<quint16, 3> regs{StatusWord, DriveStatusWord, ExtendedStatusWord};
    read(regs[size_t(index)], [this, index](bool ok, quint16 value) {
        if (!ok) {
            communicationLost();
            return;
        }
        m_status[size_t(index)] = value;
        if (index < 2) {
            readStatus(index + 1);
            return;
        }
        communicationBack();
        carryOut();
    });
}

void KeypadController::communicationLost()
{
    loseCommunication();
    finishPoll();
}

void KeypadController::loseCommunication()
{
    const bool first = !m_commLost;
    m_display.communicationLost = true;
    m_commLost = true;
    // A run, a direction or a reference change must not reach the drive
    // minutes later, when nobody expects the motor to move: they go. A stop
    // stays and is sent as soon as the drive answers.
    QStringList dropped;
    if (pending(RunRequest))
        dropped << QStringLiteral("RUN command");
    if (pending(DirectionRequest))
        dropped << QStringLiteral("direction change");
    if (pending(ReferenceRequest))
        dropped << QStringLiteral("reference change");
    m_requests[RunRequest] = m_requests[DirectionRequest] = m_requests[ReferenceRequest] = false;
    m_requests[ControlOnRequest] = false;
    if (!m_releaseAfterStop)
        m_requests[ControlOffRequest] = false;
    if (!dropped.isEmpty()) {
        QString what = dropped.join(QStringLiteral(", "));
        const int last = int(what.lastIndexOf(QStringLiteral(", ")));
        if (last >= 0)
            what.replace(last, 2, QStringLiteral(" and "));
        QString text = CommandsCancelled.arg(what);
        if (pending(StopRequest))
            text += StopKept;
        // Told from the event loop: the poll goes on meanwhile, so a waiting
        // stop goes out when the drive answers, whether or not the box is closed.
        QPointer<KeypadController> self(this);
        QTimer::singleShot(0, this, [self, text] {
            if (self)
                self->m_ctx.ui.warn(MessageId::KeypadCommandsCancelled, text);
        });
    }
    m_display.stopWaiting = pending(StopRequest);
    m_display.caption = online() ? CaptionOnline : CaptionOffline;
    if (!first)
        return;
    // The last readings are no longer the drive's state: nothing stays
    // frozen on the displays as if it were current.
    m_display.readingsCurrent = false;
    m_display.stateText.clear();
    m_display.commandChannelLamp = m_display.referenceChannelLamp = false;
    m_display.channelsKnown = false;
    m_display.forwardLamp = m_display.reverseLamp = m_display.runLamp = m_display.faultLamp = false;
    m_display.faultShown = false;
    m_display.faultText.clear();
    m_display.mainText = NotCurrent;
    m_display.mainDecimals = 0;
    for (QString &line : m_display.smallLines)
        if (!line.isEmpty())
            line = NotCurrent;
    m_display.maxFrequencyText = NotCurrent;
    m_display.onEnabled = m_display.offEnabled = false;
}

void KeypadController::communicationBack()
{
    m_commLost = false;
    m_display.communicationLost = false;
    m_display.readingsCurrent = true;
    // A waiting stop goes out in this poll, before anything else.
    m_display.stopWaiting = false;
}

void KeypadController::onLinkOnlineChanged(bool isOnline)
{
    if (!m_active)
        return;
    if (!isOnline) {
        if (m_linkLost)
            return;
        // The port or the connection went away under the keypad: the loss
        // shows at once, and the line is tried again until it is back.
        m_linkLost = true;
        m_timer.stop();
        abortPoll();
        loseCommunication();
        m_reconnect.start();
        emit changed();
        return;
    }
    if (!m_linkLost)
        return;
    m_linkLost = false;
    m_reconnect.stop();
    m_resumeUnscanned = true;
    // The next poll finds out whether the drive answers; a waiting stop goes first.
    startTimer();
    emit changed();
}

void KeypadController::tryReconnect()
{
    if (!m_active || !m_linkLost || m_reconnecting || !m_ctx.link)
        return;
    ModbusLink &link = *m_ctx.link;
    if (link.online()) {
        onLinkOnlineChanged(true);
        return;
    }
    LinkTransport *transport = link.transport();
    if (!transport)
        return;
    // Quietly first, through the link's own port: while the adapter is
    // unplugged or the drive's server is down nothing is said at every try.
    // Once it opens, the link opens on it as "Go Online" does.
    m_reconnecting = true;
    QPointer<KeypadController> self(this);
    QString reason;
    const bool there = transport->open(m_ctx.comm, &reason);
    if (!self)
        return;
    m_reconnecting = false;
    if (there && m_active && m_linkLost && !link.online())
        link.openLink();
    else if (there && !link.online())
        transport->close();
}

void KeypadController::endRelease()
{
    m_releaseAfterStop = false;
    m_releaseTimer.stop();
    m_display.waitText.clear();
}

void KeypadController::releaseTimedOut()
{
    if (!m_releaseAfterStop)
        return;
    m_requests[ControlOffRequest] = false;
    endRelease();
    emit changed();
    m_ctx.ui.warn(MessageId::KeypadReleaseTimedOut, ReleaseTimedOut.arg(m_releaseTimeoutMs / 1000));
    emit releaseFinished(false);
}

void KeypadController::stopCommand(WriteNext done)
{
    m_stopInProgress = true;
    read(CommandWord, [this, done](bool ok, quint16 word) {
        if (!ok) {
            m_stopInProgress = false;
            done(false);
            return;
        }
        write(CommandWord, word & ReadyCommand, [this, done](bool written) {
            m_stopInProgress = false;
            if (written)
                m_stopped = true;
            done(written);
        });
    });
}

void KeypadController::carryOut()
{
    // Giving control back after the close question waits until the stop was
    // sent and the drive has stopped.
    const bool releaseWaits = m_releaseAfterStop && (pending(StopRequest) || (m_status[1] & RunningBit));
    int r = 0;
    while (r < RequestCount && (!m_requests[size_t(r)] || (r == ControlOffRequest && releaseWaits)))
        ++r;
    if (r == RequestCount) {
        refresh();
        return;
    }
    m_requests[size_t(r)] = false;
    switch (Request(r)) {
    case StopRequest:
        // A stop that did not reach the drive is given again by the next poll.
        stopCommand([this](bool ok) {
            if (!ok)
                raise(StopRequest);
            refresh();
        });
        return;
    case RunRequest:
        read(CommandWord, [this](bool ok, quint16 word) {
            if (!ok)
                return refresh();
            write(CommandWord, word | RunCommandBit, [this](bool written) {
                if (written)
                    m_stopped = false;
                refresh();
            });
        });
        return;
    case ResetRequest:
        read(CommandWord, [this](bool ok, quint16 word) {
            if (!ok)
                return refresh();
            write(CommandWord, word | FaultResetBit, [this](bool written) {
                if (!written)
                    return refresh();
                write(CommandWord, ReadyCommand, [this](bool ready) {
                    if (ready) {
                        m_stopped = true;
                        raise(ReferenceRequest); // the reference again, next poll
                    }
                    refresh();
                });
            });
        });
        return;
    case DirectionRequest:
        read(CommandWord, [this](bool ok, quint16 word) {
            if (!ok)
                return refresh();
            const quint16 next =
                (word & ReverseCommandBit) ? quint16(word & ~ReverseCommandBit) : quint16(word | ReverseCommandBit);
            write(CommandWord, next, [this](bool) { refresh(); });
        });
        return;
    case ReferenceRequest: {
        double value = m_referenceText.toDouble();
        value = qBound(0.0, qMin(value, m_maxReference), 65535.0);
        write(SpeedReference, quint16(std::lround(value)), [this](bool) { refresh(); });
        return;
    }
    case ControlOnRequest: controlOnCommand(); return;
    case ControlOffRequest:
        if (!m_releaseAfterStop) {
            controlOffCommand();
            return;
        }
        controlOffCommand([this](bool ok) {
            if (!ok) {
                raise(ControlOffRequest); // again at the next poll, until the time-out
                return;
            }
            endRelease();
            m_releaseOutcome = 1;
        });
        return;
    case RequestCount: break;
    }
    refresh();
}

void KeypadController::requireStopped(const std::function<void()> next, const std::function<void()> running)
{
    read(DriveStatusWord, [this, next, running](bool ok, quint16 word) {
        if (!ok)
            return running ? running() : refresh();
        if (word & RunningBit) {
            if (running)
                return running();
            m_ctx.ui.beep();
            QPointer<KeypadController> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self)
                    self->m_ctx.ui.warn(MessageId::DriveRunning, DriveOperations::DriveRunningText);
            });
            return refresh();
        }
        next();
    });
}

void KeypadController::controlOnCommand()
{
    requireStopped([this] {
        read(CommandChannel, [this](bool ok, quint16 command) {
            if (!ok)
                return refresh();
            read(ReferenceChannel, [this, command](bool ok2, quint16 reference) {
                if (!ok2)
                    return refresh();
                m_kept.insert(station(), {int(command), int(reference)});
                write(CommandChannel, ModbusCommandChannel, [this](bool w1) {
                    if (!w1)
                        return refresh();
                    write(ReferenceChannel, ModbusReferenceChannel, [this](bool w2) {
                        if (!w2)
                            return refresh();
                        read(CommandWord, [this](bool readable, quint16) {
                            if (!readable)
                                return refresh();
                            write(CommandWord, ReadyCommand, [this](bool) { refresh(); });
                        });
                    });
                });
            });
        });
    });
}

void KeypadController::controlOffCommand(WriteNext done)
{
    // With `done` the caller hears the outcome instead of the running warning.
    const auto finish = [this, done](bool ok) {
        if (done)
            done(ok);
        refresh();
    };
    const std::function<void()> running = done ? std::function<void()>([finish] { finish(false); }) : nullptr;
    requireStopped(
        [this, finish] {
            const QPair<int, int> kept = keptChannels(station());
            // Back to where the drive was; the terminals when that is unknown.
            const quint16 command = kept.first <= 0 || kept.first == ModbusCommandChannel ? 1 : quint16(kept.first);
            const quint16 reference =
                kept.second <= 0 || kept.second == ModbusReferenceChannel ? 1 : quint16(kept.second);
            write(CommandChannel, command, [this, reference, finish](bool w1) {
                if (!w1)
                    return finish(false);
                write(ReferenceChannel, reference, [this, finish](bool w2) {
                    if (!w2)
                        return finish(false);
                    read(CommandWord, [this, finish](bool readable, quint16) {
                        if (!readable)
                            return finish(true);
                        write(CommandWord, 0, [finish](bool) { finish(true); });
                    });
                });
            });
        },
        running);
}

// ------------------------------------------------------------ displays

void KeypadController::refresh()
{
    // Without the line there is nothing to refresh from: the displays keep
    // showing that their readings are not current.
    if (m_closing || !online() || m_commLost)
        return finishPoll();
    refreshLimits();
}

void KeypadController::refreshLimits()
{
    // A limit that cannot be read keeps the value last read for the conversions
    // and the reference's bound: a default in its place would pass for the
    // drive's. The label says that it is not current.
    read(MaxFrequencyRegister, [this](bool ok, quint16 value) {
        if (ok)
            m_maxFrequency = value / 10.0;
        read(MaxSpeedReference, [this, ok](bool ok2, quint16 value2) {
            if (ok2)
                m_maxReference = double(value2);
            m_referenceScale = 10;
            m_display.frequencyUnit = QStringLiteral("Hz");
            m_display.maxFrequencyText = ok ? QString::number(m_maxFrequency, 'f', 1) : NotCurrent;
            if (m_referenceText.toDouble() > m_maxReference)
                m_referenceText = QString::number(m_maxReference, 'f', 0);
            // The state text.
            const quint16 s = m_status[0], run = m_status[1], ext = m_status[2];
            if (s & FaultBit)
                m_display.stateText = QStringLiteral("FLT");
            else if (ext & AcceleratingBit)
                m_display.stateText = QStringLiteral("ACC");
            else if (ext & DeceleratingBit)
                m_display.stateText = QStringLiteral("DEC");
            else if (ext & CurrentLimitBit)
                m_display.stateText = QStringLiteral("CLI");
            else if (run & RunningBit)
                m_display.stateText = QStringLiteral("RUN");
            else
                m_display.stateText = QStringLiteral("RDY");
            refreshChannels();
        });
    });
}

void KeypadController::refreshChannels()
{
    read(CommandChannel, [this](bool ok, quint16 command) {
        if (ok) {
            m_display.commandChannelLamp = command == ModbusCommandChannel;
            m_display.channelsKnown = true;
            m_lastPcControl = m_display.commandChannelLamp;
        }
        read(ReferenceChannel, [this](bool ok2, quint16 reference) {
            if (ok2)
                m_display.referenceChannelLamp = reference == ModbusReferenceChannel;
            refreshDirection();
        });
    });
}

void KeypadController::refreshDirection()
{
    if (!pcControl())
        return refreshLamps();
    read(CommandWord, [this](bool ok, quint16 word) {
        if (ok) {
            m_reverse = (word & ReverseCommandBit) != 0;
            m_display.reverseLamp = m_reverse;
            m_display.forwardLamp = !m_reverse;
        }
        refreshLamps();
    });
}

void KeypadController::refreshLamps()
{
    const bool control = pcControl();
    m_display.caption = online() ? CaptionOnline + (control ? PcControlSuffix : QString()) : CaptionOffline;
    const quint16 ext = m_status[2];
    bool run = false;
    if (ext & ReverseRunningBit) {
        run = true;
        if (!control) {
            m_display.reverseLamp = true;
            m_display.forwardLamp = false;
            m_reverse = true;
        }
    } else if (ext & ForwardBit) {
        run = true;
        if (!control) {
            m_display.forwardLamp = true;
            m_display.reverseLamp = false;
            m_reverse = false;
        }
    } else if (!control) {
        m_display.forwardLamp = m_display.reverseLamp = false;
    }
    // After a stop a lit run lamp blinks while the motor still turns.
    m_runBlinkPhase = !m_runBlinkPhase;
    m_display.runLamp = run && (!m_stopped || m_runBlinkPhase);
    refreshFault();
}

void KeypadController::refreshFault()
{
    const auto rest = [this] {
        const bool both = m_display.commandChannelLamp && m_display.referenceChannelLamp;
        m_display.onEnabled = !both;
        m_display.offEnabled = both;
        refreshMonitor();
    };
    if (!(m_status[0] & FaultBit)) {
        m_display.faultLamp = false;
        m_display.faultShown = false;
        m_display.faultText.clear();
        return rest();
    }
    m_display.faultLamp = true;
    m_display.runLamp = false;
    read(ActiveFault, [this, rest](bool ok, quint16 code) {
        if (ok) {
            m_display.faultShown = true;
            m_display.faultText = keypadFaultText(code);
        }
        rest();
    });
}

void KeypadController::refreshMonitor()
{
    if (m_list.isEmpty())
        return finishPoll();
    m_monitorTurn = m_monitorTurn % 5 + 1;
    const int line = m_monitorTurn - 1;
    const int entry = m_display.monitorChoice[size_t(line)];
    const int position = m_list.signalPosition(entry);
    const bool blank = entry <= 0 || position < 0;
    if (blank) {
        if (line == 0) {
            m_display.mainText = QStringLiteral("999999");
            m_display.mainDecimals = 0;
            m_display.mainTitle.clear();
            m_display.mainUnit.clear();
        } else {
            m_display.smallLines[size_t(line - 1)].clear();
        }
        return finishPoll();
    }
    const SignalDefinition &signal = m_ctx.db.Signals[position];
    if (signal.scale == 0 && signal.editType != 1) {
        tableError(signal);
        return;
    }
    if (signal.scale <= 0)
        return finishPoll();
    read(signal.Register, [this, line, position](bool ok, quint16 raw) {
        if (ok) {
            const SignalDefinition &s = m_ctx.db.Signals[position];
            const KeypadValue v = keypadMonitorValue(s, raw, m_maxFrequency, m_referenceScale);
            const QString text = keypadValueText(v);
            if (line == 0) {
                m_display.mainText = text;
                m_display.mainDecimals = std::abs(v.value) >= 100 ? qMin(v.decimals, 1) : v.decimals;
                m_display.mainUnit = s.unit;
                m_display.mainTitle = s.name;
            } else {
                m_display.smallLines[size_t(line - 1)] = text + QLatin1Char(' ') + s.unit;
            }
        }
        finishPoll();
    });
}

void KeypadController::tableError(const ParameterDefinition &signal)
{
    // The table is broken: polling stops and the keypad closes.
    m_polling = false;
    if (m_poller)
        m_poller->endTurn();
    m_timer.stop();
    m_ctx.ui.warn(MessageId::KeypadTableEntryError, TableEntryError + QString::number(signal.sequenceNo));
    emit closeRequested();
}

void KeypadController::finishPoll()
{
    m_polling = false;
    ++m_polls;
    // The line goes back to the window beside the keypad.
    if (m_poller)
        m_poller->endTurn();
    m_display.stopWaiting = m_commLost && pending(StopRequest);
    emit changed();
    emit polled();
    startTimer();
    // Told last: a listener may close the keypad.
    if (m_releaseOutcome >= 0) {
        const bool ok = m_releaseOutcome == 1;
        m_releaseOutcome = -1;
        emit releaseFinished(ok);
    }
}
