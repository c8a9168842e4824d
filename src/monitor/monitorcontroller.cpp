/*
 * Runs the monitor panel. prepare rebuilds the signal list. start reads each drive's references
 * and PI settings directly on the link, then starts the shared PollLoop with this object as its
 * client. On each cycle the loop asks nextRead for the next register and hands the answer to
 * takeAnswer. Each channel's raw value goes through convertMonitorValue into that channel's
 * reading, and the PI chart's six registers become one percent point per cycle. m_starting and
 * m_startStopped let stop and close arrive while start is still reading references, and start then
 * winds up through onLoopFinished. Demo mode instead feeds made-up raw values and a simulated PI
 * loop through the same conversion and signals, and monitor files save and restore channel choices
 * and meter types.
 */
#include "monitor/monitorcontroller.h"

#include "core/ui.h"
#include "drive/networkstate.h"
#include "files/projectinfo.h"
#include "link/commsettings.h"
#include "link/modbuslink.h"
#include "monitor/monitorfile.h"
#include "monitor/monitorkeys.h"
#include "params/drivemodel.h"
#include "params/parameterdatabase.h"
#include "platform/userfile.h"
#include "protocol/driveregisters.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

namespace {

namespace R = DriveRegister;

// Parameter registers of the references read at Start.
constexpr quint16 MaxFrequencyRegister = 3104; // maximum frequency, 0.1 Hz
constexpr quint16 MotorVoltageRegister = 9601; // nominal motor voltage, V

// The PI chart's registers, in the order they are read at every step 5.
constexpr std::array<quint16, 6> PiRegisters = {R::PiFeedbackMin, R::PiFeedbackMax, R::PiOutputMax,
                                                R::PiFeedback,    R::PiError,       R::PiOutput};
// Indexes into PiRegisters and m_piRaw; they must stay in the array's order, since takePiAnswer
// reads m_piRaw by these names.
enum PiIndex { FeedbackMin, FeedbackMax, OutputMax, Feedback, Error, Output };

// Wall-clock time in seconds with millisecond resolution, used as the x value of each PI chart
// point; e.g. 1500 ms after the epoch gives 1.5.
double nowSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// A drive that answers none of the reads of this many passes in a row is gone.
constexpr int MinimumFailuresForLoss = 3;

} // namespace

MonitorController::MonitorController(const MonitorContext &context, QObject *parent)
    : QObject(parent), m_ctx(context), m_meterSettings(context.store), m_loop(LinkScheduler::Role::Monitor, *this)
{
    // The loop is built with the Monitor role and this object as its client, so it calls nextRead,
    // takeAnswer, cycleEnded and failuresForLoss; the connections pass on its demo ticks, pause
    // changes and finish.
    m_loop.setKeypadHost(context.keypad);
    m_loop.setDemoInterval(DemoTickMs);
    connect(&m_loop, &PollLoop::demoTick, this, &MonitorController::demoTick);
    connect(&m_loop, &PollLoop::pausedChanged, this, &MonitorController::pausedChanged);
    connect(&m_loop, &PollLoop::finished, this, &MonitorController::onLoopFinished);
    // Each link-lost report from the loop shows the communication warning.
    connect(&m_loop, &PollLoop::linkLost, this,
            [this] { m_ctx.ui.ask(MessageId::MonitorCommFailed, Ui::Warning, MonitorText::CommFailed, Ui::Ok); });
}

MonitorController::~MonitorController() = default;

// ------------------------------------------------------------ preparation

bool MonitorController::prepare()
{
    // While a Start or a loop runs, the list must not be rebuilt under the channels, so the panel
    // counts as prepared.
    if (loopActive())
        return true;
    // A rebuilt list may have different entries, so every channel goes back to entry 0 and drops
    // its reading, which disables its displays until a new value arrives.
    if (m_list.needsRebuild(m_ctx.db)) {
        m_list.rebuild(m_ctx.db);
        for (MonitorChannel &c : m_channels) {
            c.choice = 0;
            c.reading = {};
        }
        emit signalListRebuilt();
    }
    if (m_list.isEmpty()) {
        m_ctx.ui.beep();
        m_ctx.ui.ask(MessageId::MonitorNoSignals, Ui::Warning, MonitorText::NoSignalsAvailable, Ui::Ok);
        return false;
    }
    // In demo mode setDemo cleared the flag and the lists stay disabled, so only outside demo mode
    // are they enabled here.
    if (!demo())
        m_listsEnabled = true;
    emit stateChanged();
    return true;
}

void MonitorController::loadMeterSettings()
{
    // Settings are not reloaded while the loop runs; channels are stored under keys counting from
    // 1, so channel 0 reads entry 1.
    if (loopActive())
        return;
    for (int n = 0; n < ChannelCount; ++n) {
        m_channels[size_t(n)].meter = m_meterSettings.load(n + 1);
        emit meterChanged(n);
    }
    m_piTimeSpan = m_meterSettings.loadPiTimeSpan();
}

void MonitorController::setChoice(int n, int choice)
{
    MonitorChannel &c = m_channels[size_t(n)];
    // The choice is clamped into the list, e.g. 7 on a 5-entry list gives 4, and an empty list
    // gives 0; the old reading belongs to the old signal, so it is cleared and the maximum reset.
    c.choice = m_list.isEmpty() ? 0 : qBound(0, choice, m_list.size() - 1);
    c.reading = {};
    emit maximumReset(n);
    emit channelChanged(n);
}

const SignalDefinition *MonitorController::definition(int n) const
{
    // The list entry maps to a position in the database's signal table; a position outside the
    // table gives null, which callers treat as no signal.
    const int pos = m_list.signalPosition(m_channels[size_t(n)].choice);
    return pos >= 0 && pos < m_ctx.db.signalTable().size() ? &m_ctx.db.signalTable()[pos] : nullptr;
}

int MonitorController::signalNumber(int n) const
{
    const int pos = m_list.signalPosition(m_channels[size_t(n)].choice);
    // Same lookup as definition, but counted from 1: position 0 gives 1, and a position outside
    // the table gives 0.
    return pos >= 0 && pos < m_ctx.db.signalTable().size() ? pos + 1 : 0;
}

bool MonitorController::hasSignal(int n) const
{
    const SignalDefinition *d = definition(n);
    // A scale of 0 counts as chosen, so start reads references for such a channel even though
    // nextRead never polls it.
    return d && d->scale >= 0;
}

bool MonitorController::readsSignal(int n) const
{
    const SignalDefinition *d = definition(n);
    return d && d->scale > 0;
}

QString MonitorController::signalTitle(int n) const
{
    // QList::value gives an empty string for a choice outside the names.
    return m_list.names().value(m_channels[size_t(n)].choice);
}

QString MonitorController::unitText(int n) const
{
    const SignalDefinition *d = definition(n);
    return d ? d->unit : QString();
}

void MonitorController::applyMeterSelection(int n, const MeterSelection &selection)
{
    // Each field is clamped before it is stored, so what is saved is always in range; channel n is
    // stored as entry n + 1, matching loadMeterSettings.
    MeterSelection s = selection;
    s.meterType = qBound(0, s.meterType, MeterSelection::TypeCount - 1);
    s.ledColour = qBound(0, s.ledColour, 4);
    s.chartColour = qBound(0, s.chartColour, 4);
    s.timeSpan = qBound(0, s.timeSpan, MonitorTimeSpan::Last);
    m_channels[size_t(n)].meter = s;
    m_meterSettings.store(n + 1, s);
    emit meterChanged(n);
}

void MonitorController::setPiTimeSpan(int index)
{
    // Stored only when the panel closes.
    m_piTimeSpan = qBound(0, index, MonitorTimeSpan::Last);
}

// ------------------------------------------------------------ nodes

bool MonitorController::networkMode() const
{
    return m_ctx.comm.isNetwork();
}

bool MonitorController::offerScan()
{
    // No question is asked outside network mode, after a scan, or while running.
    if (!networkMode() || m_ctx.network.networkScanned || loopActive())
        return false;
    return m_ctx.ui.ask(MessageId::MonitorScanQuestion, Ui::Confirmation, MonitorText::ScanQuestion,
                        Ui::Yes | Ui::No) == Ui::Yes;
}

QList<int> MonitorController::nodeAddresses() const
{
    return PollNodes::presentAddresses(m_ctx.network);
}

QString MonitorController::channelNodeText(int n) const
{
    if (!networkMode())
        return MonitorText::NoNetwork;
    // Here n counts from 1: 1..4 map to m_channels[0..3] and 5 is the PI chart; a node of 0 or
    // less falls back to the link's drive address, or the configured address when there is no
    // link.
    const int a = n == ChannelCount + 1 ? m_piNode : m_channels[size_t(n - 1)].node;
    return nodeText(a > 0 ? a : (m_ctx.link ? m_ctx.link->driveAddress() : m_ctx.comm.address));
}

int MonitorController::channelAddress(int n) const
{
    // Unlike channelNodeText, n counts from 0 here; outside network mode a channel's node is
    // ignored.
    if (networkMode() && m_channels[size_t(n)].node > 0)
        return m_channels[size_t(n)].node;
    return m_ctx.link ? m_ctx.link->driveAddress() : m_ctx.comm.address;
}

int MonitorController::piAddress() const
{
    if (networkMode() && m_piNode > 0)
        return m_piNode;
    return m_ctx.link ? m_ctx.link->driveAddress() : m_ctx.comm.address;
}

// ------------------------------------------------------------ Start

bool MonitorController::online() const
{
    return m_ctx.link && m_ctx.link->online();
}

QString MonitorController::statusLabel() const
{
    if (demo())
        return QStringLiteral("DEMO MODE");
    return online() ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE");
}

bool MonitorController::start()
{
    // Start first leaves demo mode, so a live run can replace a demo; a running loop is not
    // restarted.
    setDemo(false);
    if (loopActive())
        return false;
    // Both are needed: references are read directly on the link, and the loop runs on the
    // scheduler.
    if (!online() || !m_ctx.scheduler) {
        m_ctx.ui.ask(MessageId::MonitorOffline, Ui::Confirmation, MonitorText::Offline, Ui::Ok);
        return false;
    }
    // Maxima and axes are reset before the scan check, so an unscanned network still clears the
    // displays.
    emit maximumReset(-1);
    emit axesRestarted();
    if (networkMode() && !m_ctx.network.networkScanned) {
        m_ctx.ui.ask(MessageId::MonitorScanFirst, Ui::Information, MonitorText::ScanFirst, Ui::Ok);
        return false;
    }
    // m_starting makes loopActive true while the references are read, so stop and close only set
    // m_startStopped instead of touching the loop.
    m_starting = true;
    m_startStopped = false;
    m_listsEnabled = false;
    emit stateChanged();
    // On failure the reference readers have already called failStart, which resets these flags and
    // re-enables the lists.
    if (!startReferences())
        return false;
    m_starting = false;
    if (m_startStopped) { // stopped or closed while the references were read
        m_startStopped = false;
        // Reports the run as over, just as a finished loop would.
        onLoopFinished();
        return false;
    }
    // A fresh cycle starts at channel 0 with no PI read pending; the PI point stays invalid until
    // the first full PI read.
    m_step = 0;
    m_piIndex = -1;
    m_pi = {};
    m_loop.start(m_ctx.scheduler);
    emit piStateChanged();
    emit stateChanged();
    return true;
}

// Undoes what start set and emits loopFinished even though the loop never ran, so a failed Start
// ends the same way for listeners as a finished run.
void MonitorController::failStart(bool showMessage)
{
    m_starting = false;
    m_startStopped = false;
    m_listsEnabled = true;
    emit stateChanged();
    emit loopFinished();
    if (showMessage)
        m_ctx.ui.ask(MessageId::MonitorCommFailed, Ui::Warning, MonitorText::CommFailed, Ui::Ok);
}

bool MonitorController::startReferences()
{
    return networkMode() ? startNetworkReferences() : startSingleReferences();
}

bool MonitorController::startNetworkReferences()
{
    // Each channel with a signal gets references from its own address, read as max frequency,
    // rated current, then motor voltage; the first failure stores that field's default and aborts
    // Start.
    ModbusLink &link = *m_ctx.link;
    for (int n = 0; n < ChannelCount; ++n) {
        if (!hasSignal(n))
            continue;
        MonitorReferences &ref = m_channels[size_t(n)].references;
        const int a = channelAddress(n);
        const RegisterRead f = link.readRegister(a, MaxFrequencyRegister);
        if (!f) {
            ref.maxFrequency = MonitorReferences::DefaultMaxFrequency;
            failStart();
            return false;
        }
        // Values come in tenths, e.g. 500 gives 50.0; rated current is scaled the same way, while
        // motor voltage is taken as is.
        ref.maxFrequency = f.value / 10.0;
        const RegisterRead i = link.readRegister(a, R::RatedCurrent);
        if (!i) {
            ref.secondReference = MonitorReferences::DefaultSecondReference;
            failStart();
            return false;
        }
        ref.secondReference = i.value / 10.0;
        const RegisterRead u = link.readRegister(a, MotorVoltageRegister);
        if (!u) {
            ref.motorVoltage = MonitorReferences::DefaultMotorVoltage;
            failStart();
            return false;
        }
        ref.motorVoltage = u.value;
    }
    // A failed assignment read leaves the PI chart off instead of failing Start; a failed
    // frequency read after a good one does abort Start. Assignments 1 to 8 turn the chart on.
    const RegisterRead assignment = link.readRegisterQuiet(piAddress(), R::PiAssignment);
    m_piOn = false;
    if (assignment) {
        const RegisterRead f = link.readRegister(piAddress(), MaxFrequencyRegister);
        if (!f) {
            m_piReferences.maxFrequency = MonitorReferences::DefaultMaxFrequency;
            failStart();
            return false;
        }
        m_piReferences.maxFrequency = f.value / 10.0;
        m_piOn = assignment.value >= 1 && assignment.value <= 8;
    }
    // Unlike startSingleReferences, the PI settings are read last here.
    return readPiSettings();
}

bool MonitorController::startSingleReferences()
{
    ModbusLink &link = *m_ctx.link;
    const int a = link.driveAddress();
    // One drive serves every channel and the PI chart. PI settings are checked first, then max
    // frequency, motor voltage, a drive type read whose value is unused but whose failure aborts,
    // and rated current.
    const RegisterRead assignment = link.readRegisterQuiet(a, R::PiAssignment);
    m_piOn = assignment && assignment.value >= 1 && assignment.value <= 8;
    if (!readPiSettings())
        return false;
    // Writes one field, given as a pointer to member, into every channel's references and into the
    // PI references.
    auto fill = [this](auto member, double value) {
        for (MonitorChannel &c : m_channels)
            c.references.*member = value;
        m_piReferences.*member = value;
    };
    const RegisterRead f = link.readRegister(a, MaxFrequencyRegister);
    if (!f) {
        fill(&MonitorReferences::maxFrequency, MonitorReferences::DefaultMaxFrequency);
        failStart();
        return false;
    }
    const RegisterRead u = link.readRegister(a, MotorVoltageRegister);
    if (!u) {
        fill(&MonitorReferences::motorVoltage, MonitorReferences::DefaultMotorVoltage);
        failStart();
        return false;
    }
    if (!link.readRegister(a, R::DriveTypeLow)) {
        failStart();
        return false;
    }
    const RegisterRead i = link.readRegister(a, R::RatedCurrent);
    if (!i) {
        fill(&MonitorReferences::secondReference, MonitorReferences::DefaultSecondReference);
        failStart();
        return false;
    }
    // The values are written only after all reads succeed; a failure sets only the failing field's
    // default.
    fill(&MonitorReferences::maxFrequency, f.value / 10.0);
    fill(&MonitorReferences::motorVoltage, double(u.value));
    fill(&MonitorReferences::secondReference, i.value / 10.0);
    return true;
}

bool MonitorController::readPiSettings()
{
    // Start needs something to show. With no channel signal and the PI chart off, it fails without
    // the comm message and reports that nothing is selected.
    bool any = false;
    for (int n = 0; n < ChannelCount; ++n)
        any = any || hasSignal(n);
    if (!m_piOn && !any) {
        failStart(false);
        m_ctx.ui.ask(MessageId::MonitorNothingSelected, Ui::Information, MonitorText::NothingSelected, Ui::Ok);
        return false;
    }
    if (!m_piOn)
        return true;
    ModbusLink &link = *m_ctx.link;
    const int a = piAddress();
    // Gain, integral and derivative must all be readable; the derivative value is not kept.
    const RegisterRead p = link.readRegisterQuiet(a, R::PiGain);
    if (!p) {
        failStart();
        return false;
    }
    const RegisterRead i = link.readRegisterQuiet(a, R::PiIntegral);
    if (!i) {
        failStart();
        return false;
    }
    if (!link.readRegisterQuiet(a, R::PiDerivative)) {
        failStart();
        return false;
    }
    // Gain is in hundredths and integral time in tenths, e.g. raw 150 gives 1.5 and raw 25 gives
    // 2.5.
    m_pGain = p.value / 100.0;
    m_iTime = i.value / 10.0;
    emit piStateChanged();
    return true;
}

// ------------------------------------------------------------ Stop, close, keypad

void MonitorController::stop()
{
    if (demo()) {
        // The lists stay disabled until the panel is shown again or a loop stops.
        m_loop.stopDemo();
        emit stateChanged();
        return;
    }
    if (!loopActive())
        return;
    // The lists are enabled at once; during Start only the flag is set, and start completes the
    // stop after its reads.
    m_listsEnabled = true;
    emit maximumReset(-1);
    if (m_starting)
        m_startStopped = true;
    else
        m_loop.stop();
    emit stateChanged();
}

void MonitorController::close()
{
    // Unlike stop, close ends a demo and a running loop together, closes the keypad and stores the
    // PI chart's span.
    m_loop.stopDemo();
    if (m_starting)
        m_startStopped = true;
    m_loop.finish();
    m_loop.closeKeypad();
    m_meterSettings.storePiTimeSpan(m_piTimeSpan);
    m_listsEnabled = true;
    emit stateChanged();
}

void MonitorController::requestKeypad()
{
    m_loop.requestKeypad();
}

// ------------------------------------------------------------ the loop

bool MonitorController::nextRead(PollRead *read)
{
    // The four channels first, each that has a signal to read.
    while (m_step < ChannelCount) {
        // m_step moves past channels with nothing to read, so a cycle reading channels 0 and 3
        // issues only two channel reads.
        const int n = m_step++;
        if (readsSignal(n)) {
            m_readChannel = n;
            *read = {channelAddress(n), definition(n)->Register, true};
            return true;
        }
    }
    // Step 5: the PI chart's registers, one turn on the line.
    if (m_step == ChannelCount) {
        // m_step passes 4 only once per cycle, so the PI reads start from index 0 only on the
        // first call after the channels.
        ++m_step;
        m_piIndex = m_piOn ? 0 : -1;
    }
    // With PI off, or once takePiAnswer has set the index back to -1 after the sixth or a failed
    // answer, the cycle has no more reads.
    if (m_piIndex < 0)
        return false;
    // -1 routes the answer to takePiAnswer, which advances m_piIndex; the third field is true for
    // every channel read but only for the sixth PI read.
    m_readChannel = -1;
    *read = {piAddress(), PiRegisters[size_t(m_piIndex)], m_piIndex + 1 == int(PiRegisters.size())};
    return true;
}

void MonitorController::takeAnswer(bool ok, quint16 value)
{
    // Answers are routed by m_readChannel, which nextRead set for this read.
    if (m_readChannel < 0) {
        takePiAnswer(ok, value);
        return;
    }
    // A single failed read is skipped: the channel shows its last reading.
    if (ok)
        convertAndShow(m_readChannel, value);
}

void MonitorController::cycleEnded()
{
    // Resets for the next cycle, so channel 0 comes first again.
    m_step = 0;
    m_piIndex = -1;
    emit cycleCompleted();
}

int MonitorController::failuresForLoss() const
{
    // A drive that answers no read of a whole cycle has stopped answering.
    return readsPerCycle();
}

int MonitorController::readsPerCycle() const
{
    // E.g. two channels read with PI on gives 8; one channel with PI off gives the floor of 3.
    int reads = m_piOn ? int(PiRegisters.size()) : 0;
    for (int n = 0; n < ChannelCount; ++n)
        if (readsSignal(n))
            ++reads;
    return std::max(reads, MinimumFailuresForLoss);
}

void MonitorController::tableError(int n)
{
    // The loop is finished before the message, so no further reads hit the bad entry; the message
    // appends the signal's table position.
    const int position = m_list.signalPosition(m_channels[size_t(n)].choice);
    m_loop.finish();
    m_ctx.ui.ask(MessageId::MonitorTableEntryError, Ui::Error, MonitorText::TableEntryError + QString::number(position),
                 Ui::Ok);
}

void MonitorController::convertAndShow(int n, quint16 raw)
{
    const SignalDefinition *def = definition(n);
    if (!def)
        return;
    ConvertedReading reading;
    const ConversionStatus s =
        convertMonitorValue(*def, m_ctx.db.signalValues(), signalNumber(n), raw, m_channels[size_t(n)].references,
                            m_ctx.db.activeMode(), m_ctx.db.size().in, &reading);
    if (s == ConversionStatus::TableError) {
        tableError(n);
        return;
    }
    // A NoReading status leaves reading at its default, so the displays are disabled instead of
    // keeping the old value.
    m_channels[size_t(n)].reading = reading; // without a reading the displays are disabled
    emit readingChanged(n);
}

void MonitorController::takePiAnswer(bool ok, quint16 value)
{
    // A failed read ends the PI step of this cycle without a point.
    if (!ok) {
        m_piIndex = -1;
        return;
    }
    // The answer fills the slot of the register just asked for; a point is made only when all six
    // are in.
    m_piRaw[size_t(m_piIndex)] = value;
    if (++m_piIndex < int(PiRegisters.size()))
        return;
    m_piIndex = -1;
    const double fbMax = m_piRaw[FeedbackMax];
    const double outMax = m_piRaw[OutputMax];
    // Feedback and output become percentages of their maxima. The error is taken as signed 16-bit,
    // so raw 65036 is -500, which gives -50 % with a feedback max of 1000. A zero maximum gives 0
    // instead of dividing.
    const double feedback = fbMax != 0 ? m_piRaw[Feedback] / fbMax * 100.0 : 0.0;
    const double input = fbMax != 0 ? double(qint16(m_piRaw[Error])) / fbMax * 100.0 : 0.0;
    const double output = outMax != 0 ? m_piRaw[Output] / outMax * 100.0 : 0.0;
    addPiPoint(feedback, input, output);
}

void MonitorController::addPiPoint(double feedback, double input, double output)
{
    // valid marks m_pi as holding a point for piReading.
    m_pi = {feedback, input, output, true};
    emit piPointAdded(nowSeconds(), feedback, input, output);
}

QString MonitorController::percentText(double value)
{
    // E.g. 12.34 gives "12.3 %".
    return QString::number(value, 'f', 1) + QStringLiteral(" %");
}

void MonitorController::onLoopFinished()
{
    m_listsEnabled = true;
    emit stateChanged();
    emit loopFinished();
}

// ------------------------------------------------------------ demo mode

void MonitorController::setDemo(bool on)
{
    // Turning demo on is refused while a Start or loop runs.
    if (on == demo())
        return;
    if (!on) {
        m_loop.stopDemo();
        emit stateChanged();
        return;
    }
    if (loopActive())
        return;
    // The demonstration shows the list's entries 2 to 5.
    for (int n = 0; n < ChannelCount; ++n) {
        MonitorChannel &c = m_channels[size_t(n)];
        // Channel n shows entry n + 2, capped at the last entry: a 4-entry list gives channels
        // 0..3 the entries 2, 3, 3, 3, and an empty list gives 0.
        c.choice = qMin(n + 2, qMax(0, m_list.size() - 1));
        c.references = {};
        // Kind 6 readings take their maximum from the motor voltage, so the drive size's voltage
        // is used when it has one.
        if (m_ctx.db.size().umot > 0)
            c.references.motorVoltage = m_ctx.db.size().umot;
        c.reading = {};
        emit channelChanged(n);
    }
    m_demoStep = 0;
    m_demoFeedback = 0;
    m_demoIntegral = 0;
    m_listsEnabled = false;
    emit maximumReset(-1);
    emit axesRestarted();
    m_loop.startDemo();
    emit stateChanged();
}

void MonitorController::demoTick()
{
    QRandomGenerator *random = QRandomGenerator::global();
    // Each tick updates one channel in turn, so a round of all four takes four ticks, 400 ms.
    const int n = m_demoStep;
    m_demoStep = (m_demoStep + 1) % ChannelCount;
    quint16 raw = 0;
    // Raw values depend on the channel slot, not on its signal: slot 1 comes from the drive size's
    // current and slot 2 from its motor voltage, while slots 0 and 3 add small random jitter.
    switch (n) {
    case 0: raw = quint16(315 + random->bounded(10)); break;
    case 1: raw = quint16(qRound(m_ctx.db.size().in * 5) + random->bounded(2)); break;
    case 2: raw = quint16(qRound(m_ctx.db.size().umot / 2)); break;
    default: raw = quint16(600 + random->bounded(5)); break;
    }
    const SignalDefinition *def = definition(n);
    // A failed conversion, a table error included, is ignored here rather than stopping the demo.
    if (def && def->scale > 0) {
        ConvertedReading reading;
        if (convertMonitorValue(*def, m_ctx.db.signalValues(), signalNumber(n), raw, m_channels[size_t(n)].references,
                                m_ctx.db.activeMode(), m_ctx.db.size().in, &reading) == ConversionStatus::Ok) {
            m_channels[size_t(n)].reading = reading;
            emit readingChanged(n);
        }
    }
    // A PI loop with gain 0.1 and integral 1 driving a lagging process to 50 %.
    constexpr double setPoint = 50, gain = 0.1, integral = 1, dt = DemoTickMs / 1000.0;
    // First tick: feedback 0 gives error 50, integral 1 × 50 × 0.1 = 5, output 0.1 × 50 + 5 = 10,
    // and feedback 10 × 0.05 = 0.5; integral and output stay within 0..100.
    const double error = setPoint - m_demoFeedback;
    m_demoIntegral = qBound(0.0, m_demoIntegral + integral * error * dt, 100.0);
    const double output = qBound(0.0, gain * error + m_demoIntegral, 100.0);
    m_demoFeedback += (output - m_demoFeedback) * 0.05;
    addPiPoint(m_demoFeedback, error, output);
}

// ------------------------------------------------------------ monitor files

bool MonitorController::saveFile()
{
    // Saving stops monitoring and demo first; the proposed name is the last file, else the project
    // name with the extension, else the default.
    stop();
    setDemo(false);
    QString proposed = m_lastFile;
    if (proposed.isEmpty() && !m_ctx.project.projectName.trimmed().isEmpty())
        proposed = m_ctx.project.projectName.trimmed() + MonitorKeys::Extension;
    if (proposed.isEmpty())
        proposed = MonitorKeys::DefaultSaveName;
    QString path = m_ctx.ui.saveFileName(MonitorKeys::SaveTitle, MonitorKeys::FileFilter, proposed);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // Any suffix other than KDM in any case draws a warning. Unless the suffix is exactly
    // upper-case KDM it is replaced or appended, so "a.txt" warns and becomes "a" plus the
    // extension, and "a.kdm" is rewritten without a warning.
    if (!suffix.isEmpty() && suffix.compare(QLatin1String("KDM"), Qt::CaseInsensitive) != 0)
        m_ctx.ui.ask(MessageId::MonitorWrongExtension, Ui::Warning, MonitorText::WrongExtension, Ui::Ok);
    if (suffix.compare(QLatin1String("KDM"), Qt::CaseSensitive) != 0) {
        const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
        path = base + MonitorKeys::Extension;
    }
    // An existing file is overwritten only on Yes.
    if (QFileInfo::exists(path) && m_ctx.ui.ask(MessageId::MonitorFileExists, Ui::Warning,
                                                path + MonitorText::AlreadyExists, Ui::Yes | Ui::No) != Ui::Yes)
        return false;
    QString reason;
    if (!saveFileTo(path, &reason)) {
        m_ctx.ui.ask(MessageId::MonitorFileError, Ui::Warning, fileErrorText(MonitorText::FileError, path, reason),
                     Ui::Ok);
        return false;
    }
    return true;
}

bool MonitorController::saveFileTo(const QString &path, QString *error)
{
    MonitorFileData d;
    // A node index is the position of the channel's address among the present addresses; an
    // address not found, and every channel outside network mode, saves 0.
    const QList<int> nodes = nodeAddresses();
    for (int n = 0; n < ChannelCount; ++n) {
        const MonitorChannel &c = m_channels[size_t(n)];
        d.signalTitles[size_t(n)] = signalTitle(n);
        d.nodeTexts[size_t(n)] = channelNodeText(n + 1);
        d.signalIndexes[size_t(n)] = c.choice;
        d.nodeIndexes[size_t(n)] = networkMode() ? qMax(0, int(nodes.indexOf(channelAddress(n)))) : 0;
        d.meterTypes[size_t(n)] = c.meter.meterType;
    }
    d.catalogueCode = catalogueCode(m_ctx.db.selectedKvaCode());
    d.firmwareNumber = m_ctx.db.selectedFirmware();
    if (!writeMonitorFile(path, d, error))
        return false;
    // m_lastFile changes only after a successful write and becomes the next save's proposal.
    m_lastFile = path;
    return true;
}

bool MonitorController::loadFile()
{
    // Monitoring is stopped first only when online.
    if (online())
        stop();
    const QString path = m_ctx.ui.openFileName(MonitorKeys::OpenTitle, MonitorKeys::FileFilter);
    if (path.isEmpty())
        return false;
    return loadFileFrom(path);
}

bool MonitorController::loadFileFrom(const QString &path)
{
    // The reader reports its own problems through the Ui; a failed read changes nothing.
    MonitorFileReader reader(MonitorFileReader::reportTo(m_ctx.ui));
    MonitorFileContent content;
    if (!reader.read(path, &content))
        return false;
    for (int n = 0; n < ChannelCount; ++n) {
        // An entry the list does not have keeps the channel's signal.
        const int choice = content.signalIndexes[size_t(n)];
        // Choices are not applied while a Start or loop runs, but meter types still are.
        if (choice >= 0 && choice < m_list.size() && !loopActive())
            setChoice(n, choice);
        if (content.hasMeterTypes) {
            const int type = content.meterTypes[size_t(n)];
            if (type >= 0 && type < MeterSelection::TypeCount) {
                MeterSelection s = m_channels[size_t(n)].meter;
                s.meterType = type;
                applyMeterSelection(n, s);
            }
        }
    }
    m_lastFile = path;
    return true;
}
