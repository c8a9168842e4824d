// The keypad's keys and the commands they send: run, stop and reset,
// direction, the reference, taking and giving back control, and the
// nodes and monitor lines chosen.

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

// ------------------------------------------------------------ user actions

void KeypadController::runKey()
{
    // The checks run in a fixed order. A lost link while control was last held gets the lost-link
    // warning before the general online and control check, so that case is never reported as a
    // plain refusal.
    if (m_active && m_commLost && m_lastPcControl) {
        m_ctx.ui.warn(MessageId::KeypadLinkLost, LinkLostRefused);
        return;
    }
    // Running needs all three conditions: online, an active keypad and control with the PC.
    if (!(online() && m_active && pcControl())) {
        m_ctx.ui.warn(MessageId::KeypadRunRefused, RunRefused);
        return;
    }
    // Reached only while control is held. A link that is lost now still refuses the run.
    if (m_commLost) {
        m_ctx.ui.warn(MessageId::KeypadLinkLost, LinkLostRefused);
        return;
    }
    // The run is only raised as a request after `confirm` returns true. `carryOut` sends it later
    // through a read and a write of the command word.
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
            // After the stop is raised, the display is marked as waiting and redrawn through
            // `changed`.
            m_display.stopWaiting = true;
            emit changed();
        }
        return;
    }
    if (!(online() && m_active && pcControl())) {
        m_ctx.ui.warn(MessageId::KeypadStopRefused, StopRefused);
        return;
    }
    // While a fault is shown, the key raises a reset instead of a stop and asks no question.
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
        // The warning text depends on state: the control variant appears only when the keypad is
        // online and `m_reverse` is set.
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
    // The position is clamped to 0..100 and scaled against `m_maxReference`. For example, 50 with
    // a maximum of 1800 gives "900". The 'f', 0 format rounds to a whole number.
    m_knob = qBound(0.0, position, 100.0);
    const double reference = qMin(m_knob / 100.0 * m_maxReference, m_maxReference);
    m_referenceText = QString::number(reference, 'f', 0);
    emit changed();
}

bool KeypadController::knobReleased()
{
    // Warns, moves the knob back to 0 (`knobMoved` also emits `changed`) and returns false.
    const auto back = [this](MessageId id, const QString &text) {
        m_ctx.ui.warn(id, text);
        knobMoved(0);
        return false;
    };
    // The refusals are checked in order: lost link, then offline, then no reference channel lamp.
    if (m_active && m_commLost)
        return back(MessageId::KeypadLinkLost, LinkLostRefused);
    if (!(online() && m_active))
        return back(MessageId::KeypadReferenceRefused, ReferenceOffline);
    if (!m_display.referenceChannelLamp)
        return back(MessageId::KeypadReferenceRefused, ReferenceNeedsControl);
    // If the question is declined, the result is false but the knob stays where the user left it.
    if (!confirm(m_ctx.settings.confirmReferenceChange, MessageId::KeypadReferenceQuestion, ReferenceQuestion))
        return false;
    raise(ReferenceRequest);
    return true;
}

void KeypadController::referenceEntered(const QString &text)
{
    // The text is stored before any check, so it stays even when refused. The ReferenceRequest
    // branch of `carryOut` reads it later.
    m_referenceText = text;
    if (m_active && m_commLost) {
        m_ctx.ui.warn(MessageId::KeypadLinkLost, LinkLostRefused);
        return;
    }
    // Offline, the entry is kept without a warning.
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
    // This is the reverse of `knobMoved`: 900 out of 1800 gives 50. A maximum of zero or less
    // gives 0 and avoids dividing by it.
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
    // Index 0 of the list is never chosen here, because the choice cycles through 1..last. With a
    // size of 5, up goes from 4 to 1 and down from 1 to 4. A list with fewer than two entries
    // leaves the choice unchanged.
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
    // `line` ranges over 0..4 and `entry` over every list index including 0. Unlike the arrow
    // keys, this does not emit `changed`.
    if (line < 0 || line > 4 || entry < 0 || entry >= m_list.size())
        return;
    m_display.monitorChoice[size_t(line)] = entry;
}

void KeypadController::chooseNode(int index)
{
    // `value()` gives an empty string for an index out of range, which then fails the prefix test.
    const QString entry = m_display.nodeEntries.value(index);
    if (!entry.startsWith(QLatin1String("Node ")) || !m_ctx.link)
        return;
    bool ok = false;
    // Reads the three digits after "Node ", so "Node 003" gives 3. The address must be
    // 1..NodeCount.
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
    // Polling restarts only if it was running before and the keypad is active.
    if (wasPolling && m_active)
        startTimer();
}

void KeypadController::scanNetwork()
{
    // While paused, with the timer stopped and the poll aborted, no poll runs during the scan.
    // Nodes are refilled only if the network is now marked scanned, and the timer restarts only
    // while the keypad is active.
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

void KeypadController::stopCommand(const WriteNext &done)
{
    m_stopInProgress = true;
    // A read-modify-write: the current command word is ANDed with `ReadyCommand`, which clears
    // every other bit. `m_stopInProgress` covers both steps and is cleared on every path, and
    // `done` hears false if either step fails.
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
    // Picks the lowest-numbered pending request, so one request starts per call in Request order.
    // The control-off request is passed over while the release waits.
    while (r < RequestCount && (!m_requests[size_t(r)] || (r == ControlOffRequest && releaseWaits)))
        ++r;
    // With nothing to send, the call only refreshes.
    if (r == RequestCount) {
        refresh();
        return;
    }
    // The flag is cleared before sending. Paths that need a retry raise the request again.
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
        // Run sets `RunCommandBit` on the word just read. A failed read skips the write, and
        // `m_stopped` is cleared only when the write succeeds.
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
        // A reset sets `FaultResetBit` and then writes `ReadyCommand`. Only when the whole chain
        // succeeds is the drive marked stopped and the reference raised again.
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
            // Flips `ReverseCommandBit` in the word just read. The result of the write is ignored.
            const quint16 next =
                (word & ReverseCommandBit) ? quint16(word & ~ReverseCommandBit) : quint16(word | ReverseCommandBit);
            write(CommandWord, next, [this](bool) { refresh(); });
        });
        return;
    case ReferenceRequest: {
        // Text that is not a number converts to 0. The value is capped at `m_maxReference`, kept
        // within 0..65535 for the 16-bit register and rounded, so "1234.6" gives 1235.
        double value = m_referenceText.toDouble();
        value = qBound(0.0, qMin(value, m_maxReference), 65535.0);
        write(SpeedReference, quint16(std::lround(value)), [this](bool) { refresh(); });
        return;
    }
    case ControlOnRequest: controlOnCommand(); return;
    case ControlOffRequest:
        // Without a release after the close question, this is a plain control-off with the running
        // warning.
        if (!m_releaseAfterStop) {
            controlOffCommand();
            return;
        }
        controlOffCommand([this](bool ok) {
            if (!ok) {
                raise(ControlOffRequest); // again at the next poll, until the time-out
                return;
            }
            // On success the release ends and `m_releaseOutcome` is set to 1.
            endRelease();
            m_releaseOutcome = 1;
        });
        return;
    case RequestCount: break;
    }
    refresh();
}

// Reads the drive status word. A failed read or the running bit calls `running` when one is given.
// Without it, a failed read only refreshes, and a running drive beeps at once and shows its
// warning later.
void KeypadController::requireStopped(const std::function<void()> &next, const std::function<void()> &running)
{
    read(DriveStatusWord, [this, next, running](bool ok, quint16 word) {
        if (!ok)
            return running ? running() : refresh();
        if (word & RunningBit) {
            if (running)
                return running();
            m_ctx.ui.beep();
            QPointer<KeypadController> self(this);
            // The warning goes out from the event loop on a zero-delay timer. The QPointer skips
            // it if the controller is destroyed first.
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
    // Runs only on a stopped drive. It reads both channels, saves them, switches both to Modbus,
    // then reads the command word and writes `ReadyCommand`. Any failure ends the chain with a
    // refresh, and the result of the last write is ignored.
    requireStopped([this] {
        read(CommandChannel, [this](bool ok, quint16 command) {
            if (!ok)
                return refresh();
            read(ReferenceChannel, [this, command](bool ok2, quint16 reference) {
                if (!ok2)
                    return refresh();
                // The channels are saved per station before any write, so `controlOffCommand` can
                // restore them.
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

void KeypadController::controlOffCommand(const WriteNext &done)
{
    // With `done` the caller hears the outcome instead of the running warning.
    const auto finish = [this, done](bool ok) {
        if (done)
            done(ok);
        refresh();
    };
    // With `done`, a running drive or a failed status read reports false through `finish` instead
    // of warning.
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
                        // Once both channels are restored, the release counts as done even if the
                        // command word cannot be read. The result of writing 0 is ignored.
                        if (!readable)
                            return finish(true);
                        write(CommandWord, 0, [finish](bool) { finish(true); });
                    });
                });
            });
        },
        running);
}
