/*
 * Holds the diagnostics window's logic: which node is read, running the poll loop over the
 * diagnostics entries, a demo that fills them with made-up values on a timer, and closing. The
 * loop reaches it through nextRead, takeAnswer, takeMissingRegister and cycleEnded, which step
 * through entries 1 to EntryCount with m_step as the entry last handed out; its demoTick, finished
 * and linkLost signals land in demoTick, onLoopFinished and fail. The view hears of changes
 * through stateChanged, nodeListChanged, refreshed and cycleCompleted. Closing while the keypad
 * holds the drive waits for the keypad's release before emitting closeReady.
 */
#include "hmi/diagnosticscontroller.h"

#include "core/ui.h"
#include "drive/networkstate.h"
#include "hmi/diagnosticstexts.h"
#include "hmi/keypadcontroller.h"
#include "link/commsettings.h"
#include "link/keypadhost.h"
#include "link/modbuslink.h"
#include "params/drivemodel.h"

#include <QRandomGenerator>

#include <cmath>

// Until a scan fills it, the node list holds only the no-network entry.
DiagnosticsController::DiagnosticsController(const DiagnosticsContext &context, bool openedOffline, QObject *parent)
    : QObject(parent), m_ctx(context), m_openedOffline(openedOffline), m_loop(LinkScheduler::Role::Diagnostics, *this)
{
    m_nodes = {DiagnosticsText::NoNetwork};
    m_loop.setKeypadHost(context.keypad);
    m_loop.setDemoInterval(DemoMs);
    connect(&m_loop, &PollLoop::demoTick, this, &DiagnosticsController::demoTick);
    connect(&m_loop, &PollLoop::finished, this, &DiagnosticsController::onLoopFinished);
    connect(&m_loop, &PollLoop::linkLost, this, &DiagnosticsController::fail);
}

DiagnosticsController::~DiagnosticsController() = default;

// ------------------------------------------------------------ opening

bool DiagnosticsController::online() const
{
    return m_ctx.link && m_ctx.link->online();
}

bool DiagnosticsController::networkMode() const
{
    return m_ctx.comm.isNetwork();
}

QString DiagnosticsController::caption() const
{
    return online() ? DiagnosticsText::CaptionOnline : DiagnosticsText::CaptionOffline;
}

void DiagnosticsController::open()
{
    // Each opening starts from a bare list and no demo; the node list is enabled only online, in
    // network mode and not opened offline.
    m_nodes = {DiagnosticsText::NoNetwork};
    m_nodeIndex = 0;
    m_step = 0;
    m_loop.stopDemo();
    m_nodeListEnabled = false;
    if (m_openedOffline || !networkMode() || !online()) {
        emit nodeListChanged();
        emit stateChanged();
        return;
    }
    m_nodeListEnabled = true;
    // Asked only when no scan has run yet, and the scan runs only on Yes and when a scan function
    // was given.
    if (!m_ctx.network.networkScanned &&
        m_ctx.ui.ask(MessageId::DiagnosticsScanQuestion, Ui::Confirmation, DiagnosticsText::ScanQuestion,
                     Ui::Yes | Ui::No) == Ui::Yes &&
        m_ctx.runScan)
        m_ctx.runScan();
    // Checked again, since a declined or missing scan leaves the bare list.
    if (m_ctx.network.networkScanned)
        fillNodeList();
    emit nodeListChanged();
    emit stateChanged();
}

void DiagnosticsController::fillNodeList()
{
    QStringList nodes;
    int index = 0;
    // The node currently addressed is preselected; if the scan did not find it, the first one is.
    const int current = m_ctx.link ? m_ctx.link->driveAddress() : m_ctx.comm.address;
    for (int a : PollNodes::presentAddresses(m_ctx.network)) {
        if (a == current)
            index = int(nodes.size());
        nodes << nodeText(a);
    }
    // A scan that found nobody leaves nothing to choose.
    if (nodes.isEmpty())
        nodes << DiagnosticsText::NoNetwork;
    m_nodes = nodes;
    m_nodeIndex = index;
}

void DiagnosticsController::selectNode(int index)
{
    if (index < 0 || index >= m_nodes.size())
        return;
    m_nodeIndex = index;
    // An entry that yields no address in 1 to NodeCount only moves the selection, without
    // re-addressing the link.
    const int address = PollNodes::addressOfNodeText(m_nodes.at(index));
    if (networkMode() && online() && address >= 1 && address <= NetworkState::NodeCount)
        m_ctx.link->setNodeAddress(address);
}

int DiagnosticsController::station() const
{
    if (networkMode()) {
        // An index past the list reads as empty text and falls through to the drive's own address.
        const int address = PollNodes::addressOfNodeText(m_nodes.value(m_nodeIndex));
        if (address >= 1 && address <= NetworkState::NodeCount)
            return address;
    }
    return m_ctx.link ? m_ctx.link->driveAddress() : m_ctx.comm.address;
}

// ------------------------------------------------------------ Start and Stop

bool DiagnosticsController::start()
{
    if (m_running || loopActive())
        return false;
    if (!online()) {
        m_ctx.ui.ask(MessageId::DiagnosticsOffline, Ui::Confirmation, DiagnosticsText::Offline, Ui::Ok);
        return false;
    }
    // A demo ends even if the scan check below then refuses the start.
    if (demoRunning()) {
        m_loop.stopDemo();
        emit stateChanged();
    }
    if (networkMode() && !m_ctx.network.networkScanned) {
        m_ctx.ui.ask(MessageId::DiagnosticsScanFirst, Ui::Information, DiagnosticsText::ScanFirst, Ui::Ok);
        return false;
    }
    // Each run starts at the first entry with no values and Start disabled until the loop
    // finishes.
    m_running = true;
    m_step = 0;
    m_values.clear();
    m_startEnabled = false;
    m_loop.start(m_ctx.scheduler);
    emit refreshed();
    emit stateChanged();
    return true;
}

void DiagnosticsController::stop()
{
    // Stopping during a demo ends only the demo; a loop run is left as it was.
    if (demoRunning()) {
        m_loop.stopDemo();
        emit stateChanged();
        return;
    }
    m_running = false;
    // A read that waits for the line is withdrawn: no transaction for it.
    m_loop.stop();
    emit stateChanged();
}

// Stops both without signals, for callers that emit their own.
void DiagnosticsController::stopForClosing()
{
    m_running = false;
    m_loop.stopDemo();
    m_loop.stop();
}

void DiagnosticsController::close()
{
    stopForClosing();
    m_loop.closeKeypad();
    emit stateChanged();
}

DiagnosticsController::CloseRequest DiagnosticsController::requestClose()
{
    // Repeated requests while waiting change nothing.
    if (m_waitingForRelease)
        return CloseRequest::Waiting;
    if (keypadOpen()) {
        // The keypad asks whether to give the drive back first; asked once.
        m_loop.closeKeypad();
        // Still open after the close request: with nothing pending to give back, the window is
        // kept.
        if (keypadOpen()) {
            KeypadController *keypad = m_ctx.keypadController;
            if (!keypad || !keypad->releasePending())
                return CloseRequest::Kept;
            // The keypad stops the drive and gives control back once it has
            // stopped; the window waits for that and then closes. The line
            // is the keypad's meanwhile.
            stopForClosing();
            m_waitingForRelease = true;
            // UniqueConnection keeps repeated waits from connecting the slot twice.
            connect(keypad, &KeypadController::releaseFinished, this, &DiagnosticsController::onReleaseFinished,
                    Qt::UniqueConnection);
            emit stateChanged();
            return CloseRequest::Waiting;
        }
    }
    close();
    return CloseRequest::Closed;
}

void DiagnosticsController::onReleaseFinished(bool ok)
{
    if (!m_waitingForRelease)
        return;
    m_waitingForRelease = false;
    // Later releases by the keypad no longer reach this window.
    if (m_ctx.keypadController)
        disconnect(m_ctx.keypadController, &KeypadController::releaseFinished, this,
                   &DiagnosticsController::onReleaseFinished);
    emit stateChanged();
    // Not given back (the keypad said why, or was closed without it): the
    // window stays open.
    if (!ok)
        return;
    // Control is back: the keypad closes without a question.
    m_loop.closeKeypad();
    // A keypad that still will not close keeps the window open, and no closeReady is sent.
    if (keypadOpen())
        return;
    close();
    emit closeReady();
}

void DiagnosticsController::requestKeypad()
{
    m_loop.requestKeypad();
}

void DiagnosticsController::scanNetwork()
{
    // The loop stops and Start is re-enabled before the scan; the list is refilled only if a scan
    // has run.
    m_running = false;
    m_loop.stop();
    m_startEnabled = true;
    emit stateChanged();
    if (m_ctx.runScan)
        m_ctx.runScan();
    if (m_ctx.network.networkScanned) {
        fillNodeList();
        emit nodeListChanged();
    }
}

// ------------------------------------------------------------ the loop

bool DiagnosticsController::nextRead(PollRead *read)
{
    // 1-based: the first call reads entry 1, and with N entries call N + 1 returns false until
    // cycleEnded resets the step.
    if (m_step >= DiagnosticsValues::EntryCount)
        return false;
    m_step += 1;
    *read = {station(), DiagnosticsValues::registerOf(m_step), true};
    return true;
}

void DiagnosticsController::takeAnswer(bool ok, quint16 value)
{
    // A failed read ends the run before it gets here; a read that did not
    // run leaves the word as it was.
    if (!ok)
        return;
    // Stored under the entry last handed out by nextRead.
    m_values.setWord(m_step, value);
    emit refreshed();
}

bool DiagnosticsController::takeMissingRegister(const PollRead &read)
{
    // A drive without this counter: it shows as not available and the cycle goes on.
    if (!DiagnosticsValues::isCounterEntry(m_step) || read.reg != DiagnosticsValues::registerOf(m_step))
        return false;
    m_values.setEntryMissing(m_step);
    emit refreshed();
    return true;
}

void DiagnosticsController::cycleEnded()
{
    // The next nextRead starts again at entry 1.
    m_step = 0;
    emit cycleCompleted();
}

void DiagnosticsController::onLoopFinished()
{
    m_running = false;
    m_startEnabled = true;
    m_keypadMenuEnabled = false;
    emit stateChanged();
    emit loopFinished();
}

void DiagnosticsController::fail()
{
    // A lost link leaves the keypad entry available and warns with a beep and a message; the
    // running flag is left for onLoopFinished.
    m_keypadMenuEnabled = true; // only a stop takes the keypad entry away
    emit stateChanged();
    m_ctx.ui.beep();
    m_ctx.ui.ask(MessageId::DiagnosticsCommFailed, Ui::Warning, DiagnosticsText::CommFailed, Ui::Ok);
}

// ------------------------------------------------------------ demo

void DiagnosticsController::toggleDemo()
{
    if (demoRunning()) {
        m_loop.stopDemo();
        emit stateChanged();
        return;
    }
    if (loopActive()) {
        m_running = false;
        m_loop.stop();
    }
    m_loop.startDemo();
    emit stateChanged();
}

void DiagnosticsController::demoTick()
{
    // Adds 0 or 1, so demo readings flicker in their last digit.
    auto jitter = [] { return int(QRandomGenerator::global()->bounded(2)); };
    const DriveSizeValues &size = m_ctx.size;
    using V = DiagnosticsValues;
    m_values.clear();
    // For a rated current of 12.3, lround(61.5) gives 62, shown as 62 or 63.
    const int current = int(std::lround(size.in * 5)) + jitter();
    const int voltage = int(std::lround(size.umot / 2));
    m_values.setWord(V::StatusWordEntry, 7);
    m_values.setWord(V::DriveStatusEntry, 4);
    m_values.setWord(V::FrequencyReferenceEntry, 315);
    m_values.setWord(V::OutputFrequencyEntry, 315);
    m_values.setWord(V::MotorCurrentEntry, quint16(current));
    m_values.setWord(V::MotorVoltageEntry, quint16(voltage));
    m_values.setWord(V::MainsVoltageEntry, quint16(std::lround(size.umot * 1.05) * 10 + jitter()));
    m_values.setWord(V::MotorTorqueEntry, quint16(670 + jitter()));
    m_values.setWord(V::MotorSpeedEntry, quint16(945 + jitter()));
    m_values.setWord(V::MotorThermalEntry, 60);
    // Voltage 200 and current 62 give 200 * 62 / 10 * 1.73 = 2145.2, stored as 2145.
    m_values.setWord(V::EnergyEntry, quint16(std::lround(double(voltage) * current / 10 * 1.73)));
    m_values.setWord(V::MotorPowerEntry, quint16(30 + jitter()));
    m_values.setWord(V::LogicInputsEntry, 0x0001);
    m_values.setWord(V::OutputsEntry, 0x0001);
    m_values.setWord(V::DriveThermalEntry, quint16(50 + jitter()));
    emit refreshed();
}

// ------------------------------------------------------------ status

QString DiagnosticsController::linkStateText() const
{
    return online() ? DiagnosticsText::LinkOnline : DiagnosticsText::LinkOffline;
}

QString DiagnosticsController::statusText() const
{
    // A demo shows first; a run counts only while the link is online.
    if (demoRunning())
        return DiagnosticsText::StatusDemo;
    if (m_running && online())
        return DiagnosticsText::StatusActive;
    return online() ? DiagnosticsText::StatusIdle : DiagnosticsText::StatusOff;
}

QString DiagnosticsController::onlineStateText() const
{
    if (online())
        return DiagnosticsText::LinkOnline;
    // Offline with a demo running, the demo note replaces the offline text.
    return demoRunning() ? DiagnosticsText::ReportDemo : DiagnosticsText::LinkOffline;
}
