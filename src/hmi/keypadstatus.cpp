// The keypad's poll: the drive's status words read in a cycle, a lost
// and regained line, and the displays refreshed from what was read.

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

#include <array>
#include <cmath>

using namespace DriveRegister;
using namespace KeypadWords;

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
    const SignalDefinition &signal = m_ctx.db.signalTable()[position];
    if (signal.scale == 0 && signal.kind != 1) {
        tableError(signal);
        return;
    }
    if (signal.scale <= 0)
        return finishPoll();
    read(signal.Register, [this, line, position](bool ok, quint16 raw) {
        if (ok) {
            const SignalDefinition &s = m_ctx.db.signalTable()[position];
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

void KeypadController::tableError(const SignalDefinition &signal)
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
