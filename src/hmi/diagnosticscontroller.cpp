#include "hmi/diagnosticscontroller.h"

#include "core/ui.h"
#include "drive/networkstate.h"
#include "hmi/diagnosticstexts.h"
#include "hmi/keypadcontroller.h"
#include "link/commsettings.h"
#include "link/keypadhost.h"
#include "link/keypadturn.h"
#include "link/linkowner.h"
#include "link/modbuslink.h"
#include "params/drivemodel.h"

#include <QPointer>
#include <QRandomGenerator>

#include <cmath>

DiagnosticsController::DiagnosticsController(const DiagnosticsContext &context, bool openedOffline, QObject *parent)
    : QObject(parent), m_ctx(context), m_openedOffline(openedOffline)
{
    m_nodes = {DiagnosticsText::NoNetwork};
    m_stepTimer.setSingleShot(true);
    connect(&m_stepTimer, &QTimer::timeout, this, &DiagnosticsController::runStep);
    m_demo.setInterval(DemoMs);
    connect(&m_demo, &QTimer::timeout, this, &DiagnosticsController::demoTick);
}

DiagnosticsController::~DiagnosticsController()
{
    if (m_loopActive)
        m_ctx.linkOwner.windowRunning = false;
}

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

QString DiagnosticsController::nodeText(int address)
{
    return QStringLiteral("Node %1").arg(address, 3, 10, QLatin1Char('0'));
}

void DiagnosticsController::open()
{
    m_nodes = {DiagnosticsText::NoNetwork};
    m_nodeIndex = 0;
    m_step = 0;
    m_ctx.linkOwner.turn = LinkOwner::Turn::Window;
    m_demo.stop();
    m_nodeListEnabled = false;
    if (m_openedOffline || !networkMode() || !online()) {
        emit nodeListChanged();
        emit stateChanged();
        return;
    }
    m_nodeListEnabled = true;
    if (!m_ctx.network.networkScanned &&
        m_ctx.ui.ask(MessageId::DiagnosticsScanQuestion, Ui::Confirmation, DiagnosticsText::ScanQuestion,
                     Ui::Yes | Ui::No) == Ui::Yes &&
        m_ctx.runScan)
        m_ctx.runScan();
    if (m_ctx.network.networkScanned)
        fillNodeList();
    emit nodeListChanged();
    emit stateChanged();
}

void DiagnosticsController::fillNodeList()
{
    QStringList nodes;
    int index = 0;
    const int current = m_ctx.link ? m_ctx.link->driveAddress() : m_ctx.comm.address;
    for (int a = 1; a <= NetworkState::NodeCount; ++a) {
        if (!m_ctx.network.node(a).present)
            continue;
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
    bool ok = false;
    const int address = m_nodes.at(index).mid(5, 3).toInt(&ok);
    if (ok && networkMode() && online() && address >= 1 && address <= NetworkState::NodeCount)
        m_ctx.link->setNodeAddress(address);
}

int DiagnosticsController::station() const
{
    if (networkMode()) {
        bool ok = false;
        const int address = m_nodes.value(m_nodeIndex).mid(5, 3).toInt(&ok);
        if (ok && address >= 1 && address <= NetworkState::NodeCount)
            return address;
    }
    return m_ctx.link ? m_ctx.link->driveAddress() : m_ctx.comm.address;
}

// ------------------------------------------------------------ Start and Stop

bool DiagnosticsController::start()
{
    if (m_running || m_loopActive)
        return false;
    if (!online()) {
        m_ctx.ui.ask(MessageId::DiagnosticsOffline, Ui::Confirmation, DiagnosticsText::Offline, Ui::Ok);
        return false;
    }
    if (m_demo.isActive()) {
        m_demo.stop();
        emit stateChanged();
    }
    if (networkMode() && !m_ctx.network.networkScanned) {
        m_ctx.ui.ask(MessageId::DiagnosticsScanFirst, Ui::Information, DiagnosticsText::ScanFirst, Ui::Ok);
        return false;
    }
    m_stopRequested = false;
    m_running = true;
    if (keypadOpen())
        m_ctx.linkOwner.turn = LinkOwner::Turn::Keypad;
    m_step = 0;
    m_values.clear();
    m_loopActive = true;
    m_startEnabled = false;
    m_ctx.linkOwner.windowRunning = true;
    m_poller = std::make_unique<LinkScheduler::Poller>(*m_ctx.scheduler, LinkScheduler::Role::Diagnostics);
    emit refreshed();
    emit stateChanged();
    scheduleNextStep();
    return true;
}

void DiagnosticsController::stop()
{
    if (m_demo.isActive()) {
        m_demo.stop();
        emit stateChanged();
        return;
    }
    m_stopRequested = true;
    m_running = false;
    // A read that waits for the line is withdrawn: no transaction for it.
    if (m_poller)
        m_poller->cancel();
    if (m_loopActive && !m_reading)
        finish();
    emit stateChanged();
}

void DiagnosticsController::stopForClosing()
{
    m_stopRequested = true;
    m_keypadRequest = false;
    m_running = false;
    m_demo.stop();
    if (m_poller)
        m_poller->cancel();
    if (m_loopActive && !m_reading)
        finish();
}

void DiagnosticsController::close()
{
    stopForClosing();
    if (keypadOpen() && m_ctx.keypad)
        m_ctx.keypad->closeKeypad();
    emit stateChanged();
}

DiagnosticsController::CloseRequest DiagnosticsController::requestClose()
{
    if (m_waitingForRelease)
        return CloseRequest::Waiting;
    if (keypadOpen() && m_ctx.keypad) {
        // The keypad asks whether to give the drive back first; asked once.
        m_ctx.keypad->closeKeypad();
        if (keypadOpen()) {
            KeypadController *keypad = m_ctx.keypadController;
            if (!keypad || !keypad->releasePending())
                return CloseRequest::Kept;
            // The keypad stops the drive and gives control back once it has
            // stopped; the window waits for that and then closes. The line
            // is the keypad's meanwhile.
            stopForClosing();
            m_waitingForRelease = true;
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
    if (m_ctx.keypadController)
        disconnect(m_ctx.keypadController, &KeypadController::releaseFinished, this,
                   &DiagnosticsController::onReleaseFinished);
    emit stateChanged();
    // Not given back (the keypad said why, or was closed without it): the
    // window stays open.
    if (!ok)
        return;
    // Control is back: the keypad closes without a question.
    if (keypadOpen() && m_ctx.keypad)
        m_ctx.keypad->closeKeypad();
    if (keypadOpen())
        return;
    close();
    emit closeReady();
}

void DiagnosticsController::requestKeypad()
{
    if (requestKeypadBeside(m_ctx.keypad, m_ctx.linkOwner, m_running))
        m_keypadRequest = true;
}

void DiagnosticsController::scanNetwork()
{
    m_stopRequested = true;
    m_running = false;
    if (m_poller)
        m_poller->cancel();
    if (m_loopActive && !m_reading)
        finish();
    m_startEnabled = true;
    emit stateChanged();
    if (m_ctx.runScan)
        m_ctx.runScan();
    if (m_ctx.network.networkScanned) {
        fillNodeList();
        emit nodeListChanged();
    }
}

bool DiagnosticsController::keypadOpen() const
{
    return keypadIsOpen(m_ctx.keypad, m_ctx.linkOwner);
}

// ------------------------------------------------------------ the loop

void DiagnosticsController::scheduleNextStep()
{
    // Every step starts from the event loop, so Stop, Close and the other
    // controls act between steps. While the keypad has the line the loop
    // looks again after a while instead of spinning.
    const bool keypadTurn = m_ctx.linkOwner.turn == LinkOwner::Turn::Keypad && keypadOpen();
    m_stepTimer.start(keypadTurn ? TurnCheckMs : 0);
}

void DiagnosticsController::runStep()
{
    if (!m_loopActive)
        return;
    if (m_stopRequested) {
        finish();
        return;
    }
    if (m_ctx.linkOwner.turn == LinkOwner::Turn::Window || !keypadOpen()) {
        m_step += 1;
        const int entry = m_step;
        m_reading = true;
        QPointer<DiagnosticsController> self(this);
        m_poller->read(station(), DiagnosticsValues::registerOf(entry), [self, entry](const Result &r) {
            if (self)
                self->onRead(entry, r);
        });
        return;
    }
    afterStep();
}

void DiagnosticsController::onRead(int entry, const Result &r)
{
    m_reading = false;
    if (!m_loopActive)
        return;
    if (m_stopRequested) {
        finish();
        return;
    }
    if (r.status == LinkScheduler::Status::Failed && DiagnosticsValues::isCounterEntry(entry) && m_ctx.link &&
        m_ctx.link->lastExceptionCode() == 2) {
        // A drive without this counter: it shows as not available and the cycle goes on.
        m_values.setEntryMissing(entry);
        emit refreshed();
        afterStep();
        return;
    }
    if (r.status != LinkScheduler::Status::Done) {
        // A failed read, a lost link or a read that never ran: the run ends.
        fail();
        return;
    }
    m_values.setWord(entry, r.value);
    emit refreshed();
    afterStep();
}

void DiagnosticsController::afterStep()
{
    // The turn on the line: the keypad polls between two steps while it is open.
    if (!keypadOpen()) {
        if (m_keypadRequest) {
            m_keypadRequest = false;
            m_ctx.linkOwner.turn = LinkOwner::Turn::Keypad;
            if (m_ctx.keypad)
                m_ctx.keypad->showKeypad();
        } else {
            m_ctx.linkOwner.turn = LinkOwner::Turn::Window;
        }
    } else if (m_ctx.linkOwner.turn == LinkOwner::Turn::Window) {
        m_ctx.linkOwner.turn = LinkOwner::Turn::Keypad;
    }
    if (m_step >= DiagnosticsValues::EntryCount) {
        m_step = 0;
        emit cycleCompleted();
    }
    if (m_stopRequested) {
        finish();
        return;
    }
    scheduleNextStep();
}

void DiagnosticsController::finish()
{
    if (!m_loopActive)
        return;
    m_stepTimer.stop();
    m_loopActive = false;
    m_running = false;
    m_reading = false;
    m_keypadRequest = false;
    m_poller.reset();
    m_ctx.linkOwner.windowRunning = false;
    if (keypadOpen())
        m_ctx.linkOwner.turn = LinkOwner::Turn::Keypad;
    m_startEnabled = true;
    m_keypadMenuEnabled = false;
    emit stateChanged();
    emit loopFinished();
}

void DiagnosticsController::fail()
{
    finish();
    m_keypadMenuEnabled = true; // only a stop takes the keypad entry away
    emit stateChanged();
    m_ctx.ui.beep();
    m_ctx.ui.ask(MessageId::DiagnosticsCommFailed, Ui::Warning, DiagnosticsText::CommFailed, Ui::Ok);
}

// ------------------------------------------------------------ demo

void DiagnosticsController::toggleDemo()
{
    if (m_demo.isActive()) {
        m_demo.stop();
        emit stateChanged();
        return;
    }
    if (m_loopActive) {
        m_stopRequested = true;
        m_running = false;
        if (m_poller)
            m_poller->cancel();
        if (!m_reading)
            finish();
    }
    m_demo.start();
    emit stateChanged();
}

void DiagnosticsController::demoTick()
{
    auto jitter = [] { return int(QRandomGenerator::global()->bounded(2)); };
    const DriveSizeValues &size = m_ctx.size;
    using V = DiagnosticsValues;
    m_values.clear();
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
    if (m_demo.isActive())
        return DiagnosticsText::StatusDemo;
    if (m_running && online())
        return DiagnosticsText::StatusActive;
    return online() ? DiagnosticsText::StatusIdle : DiagnosticsText::StatusOff;
}

QString DiagnosticsController::onlineStateText() const
{
    if (online())
        return DiagnosticsText::LinkOnline;
    return m_demo.isActive() ? DiagnosticsText::ReportDemo : DiagnosticsText::LinkOffline;
}
