/*
 * Runs a trend recording: it prepares the channels and signal list, then starts a poll loop that
 * reads one channel register per pass and converts and plots each answer into the newest chart
 * point. It writes one data line to the temp file per sample-rate cycles. nextRead hands out
 * reads, each optionally preceded by a trigger read that decides whether the pass samples;
 * takeAnswer routes the answer to takeTrigger or takeSample, and endOfPass closes each pass. An
 * edge trigger keeps lines in a pre-trigger buffer until the edge and then writes them first. The
 * same object runs a random demo while offline and loads a saved recording into the chart for
 * playback.
 */
#include "trend/trendrecorder.h"

#include "core/ui.h"
#include "drive/networkstate.h"
#include "files/projectinfo.h"
#include "files/tableactivation.h"
#include "link/modbuslink.h"
#include "params/drivemodel.h"
#include "params/parameterdatabase.h"
#include "trend/trendkeys.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

#include <cmath>
#include <limits>

namespace {

// Marks a channel with no value at a point; startPoint, onLoopFinished and playback loading set or
// test it.
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

// Registers of the base values read at Start.
constexpr quint16 MaxFrequencyRegister = 3104;
constexpr quint16 MotorVoltageRegister = 9601;
constexpr quint16 DriveTypeRegister = 3011;
constexpr quint16 RatedCurrentRegister = 3016;

// Wall-clock seconds since the epoch with a millisecond fraction (…123456 ms gives …123.456);
// sample times, the window start and the edge time all come from it.
double nowSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

} // namespace

// m_loop gets this object as its Trend-role host; its finished and linkLost signals lead back
// here, and its demo ticks run demoTick instead of register reads.
TrendRecorder::TrendRecorder(const TrendContext &context, QObject *parent)
    : QObject(parent), m_ctx(context), m_channels(context.db, context.comm, context.network, context.link, settings),
      m_file(context.ui, context.project, context.tempFolder), m_loop(LinkScheduler::Role::Trend, *this)
{
    m_loop.setKeypadHost(context.keypad);
    m_loop.setDemoInterval(DemoTickMs);
    connect(&m_loop, &PollLoop::demoTick, this, &TrendRecorder::demoTick);
    connect(&m_loop, &PollLoop::finished, this, &TrendRecorder::onLoopFinished);
    connect(&m_loop, &PollLoop::linkLost, this, [this] {
        // The samples so far stay on the chart and in the playback file.
        stop();
        // stop has already turned recording off and closed the temp file when this warning shows.
        m_ctx.ui.ask(MessageId::TrendCommFailed, Ui::Warning, TrendText::CommFailed, Ui::Ok);
    });
}

TrendRecorder::~TrendRecorder() = default;

// ------------------------------------------------------------ preparation

bool TrendRecorder::prepare()
{
    // With the loop running, the current channels and list are in use, so nothing is reset.
    if (loopActive())
        return true;
    // Base values are defaults until readBaseValues replaces them at Start; a playback-only
    // session leaves the divisor as it is.
    if (!m_playbackOnly)
        for (TrendChannel &c : m_channels.all())
            c.base.frequencyDivisor = 10;
    for (TrendChannel &c : m_channels.all()) {
        c.base.maxFrequency = 60;
        c.base.motorVoltage = 460;
    }
    SignalList &list = m_channels.list();
    // A rebuilt list invalidates old choices: every channel falls back to entry 0 (or -1 for an
    // empty list) and is switched off.
    if (list.needsRebuild(m_ctx.db)) {
        list.rebuild(m_ctx.db);
        for (TrendChannel &c : m_channels.all()) {
            c.choice = list.isEmpty() ? -1 : 0;
            c.on = false;
        }
        emit signalListRebuilt();
    }
    if (list.isEmpty()) {
        m_ctx.ui.ask(MessageId::TrendNoSignalsAvailable, Ui::Warning, TrendText::NoSignalsAvailable, Ui::Ok);
        return false;
    }
    // Names follow the current choices, which the rebuild above may have changed.
    for (int n = 0; n < ChannelCount; ++n)
        m_channels[n].name = m_channels.choiceName(n);
    m_recordingOn = false;
    emit stateChanged();
    return true;
}

void TrendRecorder::selectSampleItem(int item)
{
    // Out-of-range items are clamped before the rate is looked up: item -3 becomes 0, and anything
    // past CustomItem becomes CustomItem.
    sampleItem = qBound(0, item, TrendSampleRate::CustomItem);
    m_sampleRate = TrendSampleRate::rateOfItem(sampleItem, customRate);
}

void TrendRecorder::setCustomRate(quint16 rate)
{
    // The custom rate is kept even while another item is chosen; it becomes the sample rate only
    // while the custom item is selected.
    customRate = TrendSampleRate::atLeastOne(rate);
    if (sampleItem == TrendSampleRate::CustomItem)
        m_sampleRate = customRate;
}

// ------------------------------------------------------------ status

bool TrendRecorder::online() const
{
    return m_ctx.link && m_ctx.link->online();
}

QString TrendRecorder::onlineText() const
{
    // A running demo is reported as demo mode only while the link is offline.
    if (!online() && demoRunning())
        return TrendText::StatusDemoMode;
    return online() ? TrendText::StatusOnline : TrendText::StatusOffline;
}

QString TrendRecorder::statusText() const
{
    if (demoRunning())
        return TrendText::StatusDemo;
    if (!online())
        return TrendText::StatusOff;
    return m_running ? TrendText::StatusActive : TrendText::StatusIdle;
}

// ------------------------------------------------------------ Start and Stop

bool TrendRecorder::start()
{
    // Refused while already running or while the loop is still active.
    if (m_running || loopActive())
        return false;
    if (!online()) {
        m_ctx.ui.ask(MessageId::TrendOffline, Ui::Confirmation, TrendText::Offline, Ui::Ok);
        return false;
    }
    if (networkMode() && !m_ctx.network.networkScanned) {
        m_ctx.ui.ask(MessageId::TrendScanFirst, Ui::Information, TrendText::ScanFirst, Ui::Ok);
        return false;
    }
    // These resets happen before the playback-only check, so even a refused start drops the loaded
    // playback and closes the keypad.
    m_playbackLoaded = false;
    m_loop.closeKeypad();
    m_cycleCounter = 0;
    if (m_playbackOnly) {
        m_ctx.ui.ask(MessageId::TrendPlaybackOnly, Ui::Information, TrendText::PlaybackOnly, Ui::Ok);
        return false;
    }
    if (m_channels.list().isEmpty())
        return false;
    // hasSignal needs a definition with a non-negative scale; startSlot never reads a channel
    // without it.
    for (int n = 0; n < ChannelCount; ++n) {
        TrendChannel &c = m_channels[n];
        c.name = m_channels.choiceName(n);
        const SignalDefinition *def = definition(n);
        c.hasSignal = def && def->scale >= 0;
    }
    // Arming: a trigger channel without a signal falls back to "Auto".
    m_triggerArmed = false;
    // trigger.channel is 1-based, with 0 meaning Auto: channel 3 arms only if m_channels[2] has a
    // signal, else it is reset to 0 and stays 0 afterwards.
    if (trigger.channel >= 1 && trigger.channel <= ChannelCount) {
        if (m_channels[trigger.channel - 1].hasSignal) {
            m_triggerArmed = true;
        } else {
            trigger.channel = 0;
            m_ctx.ui.ask(MessageId::TrendTriggerNotActive, Ui::Information, TrendText::TriggerNotActive, Ui::Ok);
        }
    }
    // The chart is cleared even when the start then fails for want of signals.
    clearChart();
    if (!m_channels.anySignal()) {
        m_ctx.ui.ask(MessageId::TrendNoSignalsSelected, Ui::Information, TrendText::NoSignalsSelected, Ui::Ok);
        m_triggerArmed = false;
        emit stateChanged();
        return false;
    }
    emit channelsChanged();
    // m_running is set before the base values are read, so listeners see the recorder as running
    // during the reads; a failed read undoes it and disarms the trigger.
    m_windowStart = nowSeconds();
    m_running = true;
    emit stateChanged();
    if (!readBaseValues()) {
        m_running = false;
        m_triggerArmed = false;
        emit stateChanged();
        m_ctx.ui.ask(MessageId::TrendCommFailed, Ui::Warning, TrendText::CommFailed, Ui::Ok);
        return false;
    }
    // Pass state starts fresh: slot 0 makes the first startSlot step to slot 1, and an edge
    // trigger waits with an empty pre-trigger buffer and no previous trigger value.
    m_slot = 0;
    m_passBegun = false;
    m_cycleOver = false;
    m_awaitingEdge = m_triggerArmed && trigger.edge;
    m_hasPreviousTrigger = false;
    m_preTrigger.reset(trigger.preSeconds);
    m_loop.start(m_ctx.scheduler);
    emit stateChanged();
    return true;
}

bool TrendRecorder::readBaseValues()
{
    // start only calls this after online() has confirmed the link exists.
    ModbusLink &link = *m_ctx.link;
    // One drive: its values apply to every channel, and the drive type read must answer for the
    // start to go on.
    if (!networkMode()) {
        const int a = link.driveAddress();
        const RegisterRead f = link.readRegister(a, MaxFrequencyRegister);
        if (!f)
            return false;
        const RegisterRead u = link.readRegister(a, MotorVoltageRegister);
        if (!u)
            return false;
        if (!link.readRegister(a, DriveTypeRegister))
            return false;
        const RegisterRead i = link.readRegister(a, RatedCurrentRegister);
        for (TrendChannel &c : m_channels.all()) {
            // The registers hold tenths: a frequency of 600 gives 60.0, and a current of 125 gives
            // 12.5.
            c.base.maxFrequency = float(f.value) / 10;
            c.base.motorVoltage = float(u.value);
            // Without the rated current the previous one stays: it does not stop the start.
            if (i)
                c.base.ratedCurrent = float(i.value) / 10;
            c.base.frequencyDivisor = 10;
        }
        return true;
    }
    // In network mode each channel with a signal reads its own drive's values at channelAddress;
    // the rated current must answer here too, and any failed read fails the start.
    for (int n = 0; n < ChannelCount; ++n) {
        TrendChannel &c = m_channels[n];
        if (!c.hasSignal)
            continue;
        const int a = channelAddress(n);
        const RegisterRead f = link.readRegister(a, MaxFrequencyRegister);
        if (!f)
            return false;
        c.base.maxFrequency = float(f.value) / 10;
        const RegisterRead i = link.readRegister(a, RatedCurrentRegister);
        if (!i)
            return false;
        c.base.ratedCurrent = float(i.value) / 10;
        const RegisterRead u = link.readRegister(a, MotorVoltageRegister);
        if (!u)
            return false;
        c.base.motorVoltage = float(u.value);
        c.base.frequencyDivisor = 10;
    }
    return true;
}

void TrendRecorder::stop()
{
    // Both the demo and the loop are stopped, so stop ends either mode; recording is closed only
    // outside playback-only sessions.
    m_loop.stopDemo();
    m_running = false;
    if (!m_playbackOnly && m_recordingOn)
        recordingOff();
    m_loop.closeKeypad();
    m_loop.stop();
    emit stateChanged();
}

void TrendRecorder::requestKeypad()
{
    m_loop.requestKeypad();
}

// ------------------------------------------------------------ the loop

bool TrendRecorder::nextRead(PollRead *read)
{
    // Each pass is an optional trigger read followed by one slot's read; a slot that reads nothing
    // ends its pass at once, and the loop goes on to the next pass until the cycle is over.
    for (;;) {
        if (!m_passBegun) {
            // After the last slot, endOfPass has set m_cycleOver, so no read is offered until
            // cycleEnded clears it.
            if (m_cycleOver)
                return false;
            // A pass: the trigger decides whether its slot samples.
            m_passBegun = true;
            m_running = true;
            // Each pass samples unless takeTrigger clears this; without an armed trigger it stays
            // true.
            m_triggered = true;
            if (m_triggerArmed) {
                const int t = trigger.channel - 1;
                m_triggerRead = true;
                *read = {channelAddress(t), definition(t)->Register, false};
                return true;
            }
        }
        // On the second call of a pass, or when no trigger is armed, the slot itself is read.
        m_passBegun = false;
        if (startSlot(read))
            return true;
        endOfPass();
    }
}

void TrendRecorder::takeAnswer(bool ok, quint16 value)
{
    // m_triggerRead tells which of the pass's two reads this answer belongs to.
    if (m_triggerRead) {
        m_triggerRead = false;
        takeTrigger(ok, value);
    } else {
        takeSample(ok, value);
    }
}

void TrendRecorder::cycleEnded()
{
    // Clearing this lets nextRead begin the first pass of the next cycle.
    m_cycleOver = false;
    emit cycleCompleted();
}

void TrendRecorder::tableError(const SignalDefinition &def)
{
    // Both the recording and the loop are stopped before the error names the table entry by its
    // sequence number.
    stop();
    m_loop.finish();
    m_ctx.ui.ask(MessageId::TrendTableEntryError, Ui::Error,
                 TrendText::TableEntryError + QString::number(def.sequenceNo), Ui::Ok);
}

void TrendRecorder::takeTrigger(bool ok, quint16 value)
{
    if (!ok) {
        // An edge is looked for between two values read; the pass samples all the same.
        if (!trigger.edge)
            m_triggered = false;
        return;
    }
    const int t = trigger.channel - 1;
    const SignalDefinition *def = definition(t);
    // The trigger channel's base values are used for its conversion, the same as for a sample of
    // that channel.
    m_currentBase = m_channels[t].base;
    const TrendConversion v = trendSampleValue(*def, m_ctx.db.signalValues(), m_channels.signalNumber(t), value,
                                               m_currentBase, m_ctx.db.activeMode(), m_ctx.db.size().in);
    if (!v.ok) {
        tableError(*def);
        return;
    }
    if (trigger.edge) {
        // An edge needs a previous trigger value, so the first value read after Start only becomes
        // the previous one; after fireEdge m_awaitingEdge is false, and later crossings do
        // nothing.
        if (m_awaitingEdge && m_hasPreviousTrigger && trigger.crosses(m_previousTrigger, v.value))
            fireEdge();
        m_previousTrigger = v.value;
        m_hasPreviousTrigger = true;
        return;
    }
    // Level mode: a value that does not meet the condition skips this pass; a single-shot trigger
    // that is met disarms, so later passes sample without reading the trigger.
    if (!trigger.meets(v.value)) {
        m_triggered = false;
    } else if (trigger.singleShot) {
        m_triggerArmed = false;
        emit stateChanged();
    }
}

void TrendRecorder::startPoint()
{
    // Each point starts with every channel NaN, so channels not read in its cycle stay undrawn.
    TrendSample s;
    s.time = nowSeconds();
    s.values.fill(Nan);
    m_points.append(s);
    emit pointStarted();
}

bool TrendRecorder::startSlot(PollRead *read)
{
    // Slots run from 1 to ChannelCount and wrap: from 0 or from ChannelCount, the next slot is 1.
    m_slot = m_slot % ChannelCount + 1;
    // A cycle's failure flag lives from slot 1 to the last slot, where endOfPass reads it.
    if (m_slot == 1)
        m_cycleFailed = false;
    // A new point opens only when slot 1's pass is triggered; reaching MaxDataPoints clears the
    // chart and the cycle count first.
    if (m_slot == 1 && m_triggered) {
        if (m_points.size() >= MaxDataPoints) {
            clearChart();
            m_cycleCounter = 0;
        }
        startPoint();
    }
    // Untriggered slots read nothing, and a channel without a signal gets a label value of 0.
    if (!m_triggered)
        return false;
    TrendChannel &c = m_channels[m_slot - 1];
    if (!c.hasSignal) {
        c.lastValue = 0;
        return false;
    }
    m_currentBase = c.base;
    *read = {channelAddress(m_slot - 1), definition(m_slot - 1)->Register, false};
    return true;
}

void TrendRecorder::takeSample(bool ok, quint16 value)
{
    // A conversion error stops everything through tableError and skips endOfPass.
    if (ok) {
        const int n = m_slot - 1;
        const SignalDefinition *def = definition(n);
        m_currentBase = m_channels[n].base;
        const TrendConversion v = trendSampleValue(*def, m_ctx.db.signalValues(), m_channels.signalNumber(n), value,
                                                   m_currentBase, m_ctx.db.activeMode(), m_ctx.db.size().in);
        if (!v.ok) {
            tableError(*def);
            return;
        }
        plot(n, v.value, true);
    } else {
        // A failed read leaves the point's value NaN and keeps this cycle's line from being
        // written.
        m_cycleFailed = true;
    }
    endOfPass();
}

void TrendRecorder::plot(int n, double value, bool updateLabel)
{
    TrendChannel &c = m_channels[n];
    const SignalDefinition *def = definition(n);
    if (def) {
        // Scale and unit are refreshed with each value, so they follow changes of base values or
        // scaling.
        const ScalePair pair = m_channels.plotScale(n, trendScalePair(*def, c.base));
        c.fullScale = pair.full;
        c.zeroScale = pair.zero;
        c.unit = m_channels.liveUnit(n);
        // The unit label follows the signal only while custom scaling of that channel is off, cut
        // to UnitLength.
        if (updateLabel && !settings.scaleActive[size_t(n)])
            settings.units[size_t(n)] = def->unit.left(TrendSettings::UnitLength);
    }
    // A value that arrives before any point exists opens one, so the last point always receives
    // it.
    if (m_points.isEmpty())
        startPoint();
    m_points.last().values[size_t(n)] = value;
    // Only label updates move lastValue, which is what writeDataLine writes to the file.
    if (updateLabel)
        c.lastValue = value;
    emit valuePlotted(n);
}

// Demo plotting: the caller gives the scales instead of the signal definition, and the label value
// always updates.
void TrendRecorder::plotScaled(int n, double value, double fullScale, double zeroScale)
{
    TrendChannel &c = m_channels[n];
    c.fullScale = fullScale;
    c.zeroScale = zeroScale;
    c.unit = m_channels.liveUnit(n);
    if (m_points.isEmpty())
        startPoint();
    m_points.last().values[size_t(n)] = value;
    c.lastValue = value;
    emit valuePlotted(n);
}

bool TrendRecorder::toggleDemo()
{
    // The demo runs only offline and with no playback loaded.
    if (online() || m_playbackLoaded) {
        m_ctx.ui.ask(MessageId::TrendDemoOffline, Ui::Information, TrendText::DemoOffline, Ui::Ok);
        return false;
    }
    // With more than three signals, the first two channels get entries 2 and 3 and the rest get 0,
    // both when the demo starts and when it stops.
    if (m_channels.list().size() > 3) {
        for (int n = 0; n < ChannelCount; ++n)
            setChoice(n, n == 0 ? 2 : n == 1 ? 3 : 0);
    }
    if (demoRunning()) {
        stop();
        emit stateChanged();
        return true;
    }
    // A list of three or fewer signals cannot start the demo.
    if (loopActive() || m_channels.list().size() <= 3)
        return false;
    clearChart();
    for (int n = 0; n < ChannelCount; ++n) {
        TrendChannel &c = m_channels[n];
        // Only the first two channels are shown, and custom scaling is off for them.
        c.hasSignal = n < 2;
        c.on = n < 2;
        c.name = n == 0 ? QStringLiteral("Demo (Simulation)") : m_channels.choiceName(n);
        c.base.maxFrequency = 60;
        settings.scaleActive[size_t(n)] = n < 2 ? false : settings.scaleActive[size_t(n)];
    }
    m_windowStart = nowSeconds();
    emit channelsChanged();
    m_loop.startDemo();
    emit stateChanged();
    return true;
}

void TrendRecorder::demoTick()
{
    m_running = true;
    startPoint();
    QRandomGenerator *random = QRandomGenerator::global();
    const double maxFrequency = m_channels[0].base.maxFrequency;
    // bounded(5) gives 0 to 4, so the first channel shows 31.5 to 31.9 against the maximum
    // frequency; with 60 that is about 53 %.
    plotScaled(0, (315 + random->bounded(5)) / 10.0, maxFrequency, 0);
    const double in = m_ctx.db.size().in;
    // The second channel stays near 70 % of the size: with in = 12 it is (84 + 0 or 1) / 10, that
    // is 8.4 or 8.5.
    plotScaled(1, (std::lround(7 * in) + random->bounded(2)) / 10.0, in, 0);
    emit cycleCompleted();
}

void TrendRecorder::endOfPass()
{
    // The cycle is over after the last slot whatever the trigger says; cycles count toward a line
    // only when triggered while recording.
    m_cycleOver = m_slot == ChannelCount;
    if (m_triggered && m_recordingOn && m_slot == ChannelCount) {
        // m_sampleRate cycles make one line: with rate 3, the third, sixth and ninth cycles are
        // written unless a read failed in that cycle.
        if (++m_cycleCounter >= m_sampleRate) {
            // A line holds one sample of every channel: a cycle with a channel
            // not read was no sample and is left out; the time stamps of the
            // lines around it show the gap.
            if (!m_cycleFailed)
                writeDataLine();
            m_cycleCounter = 0;
        }
    }
}

void TrendRecorder::onLoopFinished()
{
    // The last point gets the previous values of the channels this cycle did not reach.
    const int index = int(m_points.size()) - 1;
    // At least two points are needed, because the last point is filled from the one before it.
    if (index > 0) {
        // Slots from m_slot on were not finished when the loop stopped: stopped at slot 2,
        // channels 2 to ChannelCount copy the previous point's values if they are still NaN.
        for (int n = qMax(m_slot, 1); n <= ChannelCount; ++n) {
            const SignalDefinition *def = definition(n - 1);
            // Only channels with a positive scale are filled; the others keep NaN.
            if (def && def->scale > 0 && std::isnan(m_points[index].values[size_t(n - 1)]))
                m_points[index].values[size_t(n - 1)] = m_points[index - 1].values[size_t(n - 1)];
        }
    }
    m_running = false; // Start works again after the loop stopped itself
    // The loop ending also disarms the trigger and stops waiting for an edge.
    m_triggerArmed = false;
    m_awaitingEdge = false;
    emit cycleCompleted();
    emit stateChanged();
    emit loopFinished();
}

void TrendRecorder::clearChart()
{
    m_points.clear();
    emit chartCleared();
}

double TrendRecorder::percentOf(double value, double fullScale, double zeroScale)
{
    // With realValues false the value becomes a percent of full scale: 30 of 60 gives 50.
    return TrendPlot::chartValue(value, fullScale, zeroScale, false);
}

// ------------------------------------------------------------ recording

void TrendRecorder::closeTempFile()
{
    m_file.close();
}

void TrendRecorder::recordingOn()
{
    // Any attempt to record drops the loaded playback, even an attempt refused below.
    m_playbackLoaded = false;
    if (m_playbackOnly) {
        m_ctx.ui.ask(MessageId::TrendPlaybackOnly, Ui::Information, TrendText::PlaybackOnly, Ui::Ok);
        return;
    }
    bool any = false;
    // Choice 0 counts as no signal here, as it does when playback opens a file.
    for (const TrendChannel &c : m_channels.all())
        any = any || c.choice > 0;
    if (!any) {
        m_ctx.ui.ask(MessageId::TrendNoSignalsSelected, Ui::Information, TrendText::NoSignalsSelected, Ui::Ok);
        return;
    }
    // An unsaved earlier recording is dealt with first: Cancel or closing the box keeps recording
    // off, Yes saves it, and No leaves it unsaved before the new temp file begins.
    if (m_file.exists() && m_file.unsaved()) {
        const Ui::Button b = m_ctx.ui.ask(MessageId::TrendSavePrevious, Ui::Information, TrendText::SavePrevious,
                                          Ui::Yes | Ui::No | Ui::Cancel);
        if (b == Ui::Cancel || b == Ui::NoButton) {
            m_recordingOn = false;
            emit stateChanged();
            return;
        }
        closeTempFile();
        if (b == Ui::Yes)
            saveTrendFile();
    }
    TrendFileHeader h;
    h.catalogueCode = catalogueCode(m_ctx.db.selectedKvaCode());
    h.firmwareNumber = m_ctx.db.selectedFirmware();
    for (int n = 0; n < ChannelCount; ++n) {
        const int choice = m_channels[n].choice;
        // names().value gives an empty text for choice -1, and the stored index is at least 0.
        h.signalTexts[size_t(n)] = m_channels.list().names().value(choice);
        h.signalIndexes[size_t(n)] = qMax(choice, 0);
    }
    // Recording is on only when m_file.begin succeeds.
    if (m_file.begin(h))
        m_recordingOn = true;
    emit stateChanged();
}

void TrendRecorder::recordingOff()
{
    m_recordingOn = false;
    closeTempFile();
    emit stateChanged();
}

void TrendRecorder::writeDataLine()
{
    // A line holds each channel's last label value with its current scale and unit; a channel
    // counts as selected for any choice from 0 up.
    TrendValues values{};
    TrendFileScaling scaling;
    for (int n = 0; n < ChannelCount; ++n) {
        const TrendChannel &c = m_channels[n];
        values[size_t(n)] = c.lastValue;
        scaling.selected[size_t(n)] = c.choice >= 0;
        scaling.zero[size_t(n)] = c.zeroScale;
        scaling.full[size_t(n)] = c.fullScale;
        scaling.units[size_t(n)] = c.unit;
    }
    // Before the edge, lines go to the pre-trigger buffer, which drops those older than the
    // pre-trigger time.
    if (m_awaitingEdge) {
        m_preTrigger.keep({nowSeconds(), QTime::currentTime(), values, scaling});
        return;
    }
    writeLine(values, QTime::currentTime(), scaling);
}

bool TrendRecorder::writeLine(const TrendValues &values, const QTime &time, const TrendFileScaling &scaling)
{
    const TrendFileWriter::LineResult result = m_file.writeLine(values, time, scaling);
    // Full stops the loop but leaves recording on; Error stops the loop and turns recording off.
    // Both warn the user.
    switch (result) {
    case TrendFileWriter::LineResult::Written: break;
    case TrendFileWriter::LineResult::Full:
        m_loop.stop();
        m_ctx.ui.ask(MessageId::TrendFull, Ui::Warning, TrendText::Full, Ui::Ok);
        break;
    case TrendFileWriter::LineResult::Error:
        m_loop.stop();
        m_recordingOn = false;
        m_ctx.ui.ask(MessageId::TrendFileError, Ui::Warning, TrendText::FileError, Ui::Ok);
        break;
    }
    emit stateChanged();
    // A false result tells fireEdge to stop writing the buffered lines.
    return result == TrendFileWriter::LineResult::Written;
}

void TrendRecorder::fireEdge()
{
    // From here every cycle is written; the lines of the pre-trigger time go first.
    m_awaitingEdge = false;
    // The trigger is disarmed, so from now on passes read no trigger and every cycle samples.
    m_triggerArmed = false;
    const double at = nowSeconds();
    // The buffered lines from at minus the pre-trigger time up to at, oldest first; the buffer is
    // emptied even when recording is off.
    const QVector<TrendPreTrigger::Line> before = m_preTrigger.release(at);
    if (m_recordingOn) {
        for (const TrendPreTrigger::Line &line : before)
            if (!writeLine(line.values, line.time, line.scaling))
                break;
    }
    emit edgeFired(at);
    emit stateChanged();
}

void TrendRecorder::saveRecordingCommand()
{
    m_playbackLoaded = false;
    // There is nothing to save without a temp file, or when its content is already saved.
    if (!m_file.exists() || !m_file.unsaved()) {
        m_ctx.ui.ask(MessageId::TrendNoRecordingToSave, Ui::Information, TrendText::NoRecordingToSave, Ui::Yes);
        return;
    }
    if (m_ctx.ui.ask(MessageId::TrendSaveRecording, Ui::Information, TrendText::SaveRecording, Ui::Yes | Ui::No) !=
        Ui::Yes)
        return;
    // The file is closed before saving, through recordingOff while recording so that the state
    // updates.
    if (m_recordingOn)
        recordingOff();
    else
        closeTempFile();
    saveTrendFile();
}

bool TrendRecorder::saveTrendFile()
{
    const bool saved = m_file.saveAs();
    if (saved)
        emit stateChanged();
    return saved;
}

bool TrendRecorder::saveRecordingTo(const QString &path, QString *error)
{
    // Recording is turned off first so that the file is closed before saveTo.
    if (m_recordingOn)
        recordingOff();
    return m_file.saveTo(path, error);
}

void TrendRecorder::close()
{
    m_playbackLoaded = false;
    // stop turns recording off, so the earlier state decides whether saving is offered.
    const bool wasRecording = m_recordingOn;
    stop();
    m_loop.finish();
    if (wasRecording) {
        const Ui::Button b =
            m_ctx.ui.ask(MessageId::TrendSaveOnClose, Ui::Information, TrendText::SaveOnClose, Ui::Yes | Ui::No);
        if (b == Ui::Yes) {
            if (m_file.unsaved())
                saveTrendFile();
            else
                m_ctx.ui.ask(MessageId::TrendNoDataRecorded, Ui::Information, TrendText::NoDataRecorded, Ui::Ok);
        }
    }
    m_recordingOn = false;
    // Each channel with a chosen signal (choice above 0) is switched back on.
    for (TrendChannel &c : m_channels.all())
        c.on = c.choice > 0;
    emit stateChanged();
}

// ------------------------------------------------------------ playback

bool TrendRecorder::matchSelection()
{
    ParameterDatabase &db = m_ctx.db;
    // The same firmware and model are already selected, so there is nothing to switch.
    if (m_fileData.firmwareNumber == db.selectedFirmware() && m_fileData.kvaCode == db.selectedKvaCode())
        return true;
    // The firmware number must fit in 16 bits and be known to the database: -1 or 70000 is refused
    // before findModel is tried.
    if (m_fileData.firmwareNumber < 0 || m_fileData.firmwareNumber > 0xFFFF ||
        db.firmwarePosition(quint16(m_fileData.firmwareNumber)) < 0) {
        m_ctx.ui.ask(MessageId::TrendSelectionNotSupported, Ui::Warning, TrendText::FlashNotSupported, Ui::Ok);
        return false;
    }
    if (!db.findModel(m_fileData.kvaCode)) {
        m_ctx.ui.ask(MessageId::TrendSelectionNotSupported, Ui::Warning, TrendText::InverterNotSupported, Ui::Ok);
        return false;
    }
    // The selection switches to the file's model and firmware; the signal list is rebuilt even if
    // activation fails, and the activation's result is returned.
    db.setSelectedKvaCode(m_fileData.kvaCode);
    db.selectFirmware(quint16(m_fileData.firmwareNumber));
    // The activation tells the user itself when a flash file fails.
    const bool activated = activateParameterTable(db, m_ctx.ui);
    m_channels.list().rebuild(db);
    emit signalListRebuilt();
    return activated;
}

bool TrendRecorder::openRecording(const QString &path, bool lastRecording)
{
    // A running loop owns the chart, so no recording is opened.
    if (loopActive())
        return false;
    m_playbackLoaded = false;
    // The last recording is the temp file; recording is turned off so that the file is closed
    // before reading.
    if (lastRecording) {
        if (!QFileInfo::exists(path)) {
            m_ctx.ui.ask(MessageId::TrendNoDataFile, Ui::Information, TrendText::NoDataFile, Ui::Ok);
            return false;
        }
        if (m_recordingOn)
            recordingOff();
    }
    TrendFileReader reader(m_ctx.ui);
    reader.beforeMessage = loadMessage;
    int lastPercent = -1;
    reader.progress = [this, &lastPercent](int line, int total) {
        if (!loadProgress)
            return true;
        const int percent = total > 0 ? int(std::lround(100.0 * line / total)) : 0;
        if (percent == lastPercent && (line & 1023) != 0)
            return true;
        lastPercent = percent;
        return loadProgress(percent);
    };
    TrendFileData data;
    if (!reader.readTrendFile(path, &data)) {
        // For the last recording the reader reports its own failures, and an aborted read shows
        // nothing.
        if (!lastRecording && !reader.aborted())
            m_ctx.ui.ask(MessageId::TrendNoData, Ui::Information, TrendText::NoData, Ui::Ok);
        return false;
    }
    // loadMessage, when set, runs before the message, as it does before the reader's messages.
    if (data.dataLines < 1) {
        if (loadMessage)
            loadMessage();
        m_ctx.ui.ask(MessageId::TrendNoData, Ui::Information, TrendText::NoData, Ui::Ok);
        return false;
    }
    m_fileData = data;
    const QString date = QFileInfo(path).lastModified().toString(QStringLiteral("MM/dd/yyyy"));
    // The caption names the temp file or the opened file, followed by the file's modification
    // date.
    m_caption = lastRecording
                    ? caption() + QStringLiteral(" : ") + TrendKeys::TempFileName + QStringLiteral(" : ") + date
                    : caption() + QStringLiteral(" : ") + QFileInfo(path).fileName() + QStringLiteral(" : ") + date;
    // A file for another model or firmware loads only if the selection can switch to it.
    if (!matchSelection()) {
        emit stateChanged();
        return false;
    }

    // Second pass: the channels take the file's signals and scaling.
    for (int n = 0; n < ChannelCount; ++n) {
        TrendChannel &c = m_channels[n];
        const int index = data.signalIndexes[size_t(n)];
        // A file index beyond the current list falls back to 0; a channel is on only with a choice
        // above 0.
        c.choice = index < m_channels.list().size() ? index : 0;
        c.on = c.choice > 0;
        const SignalDefinition *def = definition(n);
        c.hasSignal = def && def->scale >= 0 && c.choice > 0;
        c.name = m_channels.choiceName(n);
        // The file's minimum and maximum become the zero and full scale.
        c.zeroScale = data.minimum[size_t(n)];
        c.fullScale = data.maximum[size_t(n)];
        if (data.hasUnits) {
            c.unit = data.units[size_t(n)];
            settings.units[size_t(n)] = data.units[size_t(n)].left(TrendSettings::UnitLength);
        } else if (def) {
            c.unit = def->unit;
        }
        // Scaling counts as active only when the file turns it on both overall and for the
        // channel.
        if (data.hasScaleActive)
            settings.scaleActive[size_t(n)] = data.activateScaling && data.scaleActive[size_t(n)];
    }
    if (!data.infoLines.isEmpty())
        m_ctx.project.setLines(data.infoLines);
    m_points.clear();
    emit chartCleared();
    emit channelsChanged();
    bool anySignal = false;
    // A file with no signal at all loads without samples: the chart stays empty, but playback
    // counts as loaded.
    for (int index : data.signalIndexes)
        anySignal = anySignal || index != 0;
    if (!anySignal) {
        m_playbackLoaded = true;
        emit recordingLoaded();
        emit stateChanged();
        return true;
    }
    QVector<TrendSample> samples;
    const bool loaded = reader.loadTrendFile(path, data, &samples);
    if (loaded) {
        // Channels without a signal are not drawn.
        for (TrendSample &s : samples)
            for (int n = 0; n < ChannelCount; ++n)
                if (data.signalIndexes[size_t(n)] == 0)
                    s.values[size_t(n)] = Nan;
        m_points = std::move(samples);
        if (!m_points.isEmpty()) {
            // The playback window starts at the first sample, and the labels show the last
            // sample's values.
            m_windowStart = m_points.first().time;
            for (int n = 0; n < ChannelCount; ++n)
                m_channels[n].lastValue = m_points.last().values[size_t(n)];
        }
    }
    // A failed sample load still emits recordingLoaded, with m_playbackLoaded false.
    m_playbackLoaded = loaded;
    emit recordingLoaded();
    emit stateChanged();
    return loaded;
}
