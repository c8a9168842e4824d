#pragma once

#include "link/linkscheduler.h"
#include "monitor/metersettings.h"
#include "monitor/monitorconversion.h"
#include "poll/pollloop.h"
#include "poll/pollnodes.h"
#include "poll/signallist.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>

class CommSettings;
class KeypadHost;
class ModbusLink;
class ParameterDatabase;
class QSettings;
class Ui;
struct NetworkState;
struct SignalDefinition;
struct ProjectInfo;

// What the panel works on: the program-wide table, settings and link, all
// outliving it. The composition root fills it once.
struct MonitorContext {
    ParameterDatabase &db;
    CommSettings &comm;
    NetworkState &network;
    ProjectInfo &project;
    Ui &ui;
    QSettings &store;
    ModbusLink *link = nullptr;
    LinkScheduler *scheduler = nullptr;
    // The keypad beside the panel; null where the program has none.
    KeypadHost *keypad = nullptr;
};

// One of the four channels.
struct MonitorChannel {
    int choice = 0; // entry of the signal list
    int node = 0;   // drive address on a network link; 0 is the link's drive
    MonitorReferences references;
    MeterSelection meter;
    ConvertedReading reading; // the last one; invalid before the first
};

// The last point of the PI chart, in percent.
struct PiReading {
    double feedback = 0, input = 0, output = 0;
    bool valid = false;
};

// The monitor panel: four channels, the PI chart, Start and Stop with the
// acquisition loop, demo mode and monitor files. The window binds its
// controls to this and draws what it reports. The loop is the shared polling
// loop; the panel says what a cycle reads and what becomes of the values.
class MonitorController : public QObject, private PollLoop::Client {
    Q_OBJECT
public:
    static constexpr int ChannelCount = 4;
    static constexpr int DemoTickMs = 100;
    // A read that waits this long for the line shows the panel as paused.
    static constexpr int PauseShownAfterMs = PollLoop::PauseShownAfterMs;

    explicit MonitorController(const MonitorContext &context, QObject *parent = nullptr);
    ~MonitorController() override;

    Ui &ui() { return m_ctx.ui; }
    const ProjectInfo &project() const { return m_ctx.project; }
    void setKeypadHost(KeypadHost *host) { m_loop.setKeypadHost(host); }
    KeypadHost *keypadHost() const { return m_loop.keypadHost(); }

    // ---- preparation (the panel's showing)
    // Rebuilds the signal list when the firmware changed (all channels back to
    // the first entry); false after "No Monitor signals Available !".
    bool prepare();
    const SignalList &signalList() const { return m_list; }
    // Reads the meter settings of the four channels and the PI chart's span.
    void loadMeterSettings();

    // ---- channels
    MonitorChannel &channel(int n) { return m_channels[size_t(n)]; }
    const MonitorChannel &channel(int n) const { return m_channels[size_t(n)]; }
    void setChoice(int n, int choice);
    const SignalDefinition *definition(int n) const;
    // The number of the signal chosen on channel n in the signal list (from 1), or 0.
    int signalNumber(int n) const;
    // A signal is chosen (its Scale is not negative); it is read when its Scale is above 0.
    bool hasSignal(int n) const;
    bool readsSignal(int n) const;
    QString signalTitle(int n) const;
    QString unitText(int n) const;
    // The meter selection accepted for channel n: stored and applied.
    void applyMeterSelection(int n, const MeterSelection &selection);
    int piTimeSpan() const { return m_piTimeSpan; }
    void setPiTimeSpan(int index);

    // ---- nodes
    bool networkMode() const;
    // The panel's showing on a network link that was not scanned: asks whether
    // to scan now; true for Yes.
    bool offerScan();
    QList<int> nodeAddresses() const;
    static QString nodeText(int address) { return PollNodes::nodeText(address); }
    // The address in a node text's characters 6 to 8 ("Node 003" is 3), or 0.
    static int addressOfNodeText(const QString &text) { return PollNodes::addressOfNodeText(text); }
    // The node text of channel n (1..4) or of the PI chart (5).
    QString channelNodeText(int n) const;
    int channelAddress(int n) const;
    int piNode() const { return m_piNode; }
    void setPiNode(int address) { m_piNode = address; }
    int piAddress() const;

    // ---- acquisition
    bool online() const;
    // Start: checks, references and PI controller, then the loop runs on the
    // event loop. True when the loop started.
    bool start();
    // Stop (button and menu): ends demo mode or asks the loop to stop.
    void stop();
    // Closing the panel: demo and loop end at once, the keypad closes.
    void close();
    // "HMI Panel (Keypad)".
    void requestKeypad();
    bool loopActive() const { return m_starting || m_loop.active(); }
    bool stopRequested() const { return m_startStopped || m_loop.stopRequested(); }
    bool listsEnabled() const { return m_listsEnabled; }
    bool keypadItemEnabled() const { return loopActive(); }
    // The loop waits: the keypad has the line, or another user of the line does.
    bool paused() const { return m_loop.paused(); }
    bool piOn() const { return m_piOn; }
    double pGain() const { return m_pGain; }
    double iTime() const { return m_iTime; }
    double dTime() const { return 0.0; }
    const PiReading &piReading() const { return m_pi; }
    static QString percentText(double value);
    // Reads completed and cycles run since Start, for the benchmarks.
    int readsDone() const { return m_loop.readsDone(); }

    // ---- demo mode
    void setDemo(bool on);
    bool demo() const { return m_loop.demoRunning(); }

    // ---- monitor files
    // "Save Signal Selection": stops, asks for the name, writes. True when written.
    bool saveFile();
    // Writes without questions (the extension made ".KDM"); for kdctl and tests.
    bool saveFileTo(const QString &path, QString *error = nullptr);
    // "Open Configuration File": asks for the name, reads and applies.
    bool loadFile();
    // Reads and applies a file; the reader's messages go to the port.
    bool loadFileFrom(const QString &path);
    QString lastFileName() const { return m_lastFile; }

    // Title "Monitor Report" fields.
    QString statusLabel() const;

signals:
    void readingChanged(int channel);
    void channelChanged(int channel);
    void meterChanged(int channel);
    void maximumReset(int channel); // -1: all channels
    void piPointAdded(double time, double feedback, double input, double output);
    void piStateChanged();
    // Start reached the point where the time axes begin, before the first read.
    void axesRestarted();
    void stateChanged();
    void pausedChanged(bool paused);
    void cycleCompleted();
    void loopFinished();
    void signalListRebuilt();

private:
    // ---- the polling loop's questions
    bool nextRead(PollRead *read) override;
    void takeAnswer(bool ok, quint16 value) override;
    void cycleEnded() override;
    int failuresForLoss() const override;

    bool startReferences();
    bool startNetworkReferences();
    bool startSingleReferences();
    bool readPiSettings();
    void failStart(bool showMessage = true);
    void onLoopFinished();
    void tableError(int n);
    bool keypadOpen() const { return m_loop.keypadOpen(); }
    void convertAndShow(int n, quint16 raw);
    void takePiAnswer(bool ok, quint16 value);
    void addPiPoint(double feedback, double input, double output);
    void demoTick();
    int readsPerCycle() const;

    MonitorContext m_ctx;
    MeterSettings m_meterSettings;
    SignalList m_list{SignalList::Filter::Monitor};
    std::array<MonitorChannel, ChannelCount> m_channels;
    MonitorReferences m_piReferences;
    int m_piNode = 0;
    int m_piTimeSpan = MeterSelection::DefaultPiTimeSpan;
    PollLoop m_loop;

    bool m_starting = false;     // Start reads the references
    bool m_startStopped = false; // stopped or closed meanwhile
    bool m_listsEnabled = true;
    bool m_piOn = false;
    double m_pGain = 0, m_iTime = 0;
    // The cycle: channels 0..3 by `m_step`, then the PI registers by `m_piIndex`.
    int m_step = 0;
    int m_piIndex = -1;
    int m_readChannel = -1; // the channel of the read under way; -1 for the PI step
    std::array<quint16, 6> m_piRaw{};
    PiReading m_pi;

    // The simulated PI loop of demo mode.
    int m_demoStep = 0;
    double m_demoFeedback = 0, m_demoIntegral = 0;

    QString m_lastFile;
};
