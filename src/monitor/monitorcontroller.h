#pragma once

#include "link/linkscheduler.h"
#include "monitor/metersettings.h"
#include "monitor/monitorconversion.h"
#include "monitor/monitorsignallist.h"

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
struct LinkOwner;
struct NetworkState;
struct ParameterDefinition;
struct ProjectInfo;

// What the panel works on: the program-wide table, settings and link, all
// outliving it. The composition root fills it once.
struct MonitorContext {
    ParameterDatabase &db;
    CommSettings &comm;
    NetworkState &network;
    ProjectInfo &project;
    LinkOwner &linkOwner;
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
// controls to this and draws what it reports.
class MonitorController : public QObject {
    Q_OBJECT
public:
    static constexpr int ChannelCount = 4;
    // While the keypad has its turn on the line the loop looks again this often.
    static constexpr int TurnCheckMs = 25;
    static constexpr int DemoTickMs = 100;
    // A read that waits this long for the line shows the panel as paused.
    static constexpr int PauseShownAfterMs = 300;

    explicit MonitorController(const MonitorContext &context, QObject *parent = nullptr);
    ~MonitorController() override;

    Ui &ui() { return m_ctx.ui; }
    const ProjectInfo &project() const { return m_ctx.project; }
    void setKeypadHost(KeypadHost *host) { m_ctx.keypad = host; }
    KeypadHost *keypadHost() const { return m_ctx.keypad; }

    // ---- preparation (the panel's showing)
    // Rebuilds the signal list when the firmware changed (all channels back to
    // the first entry); false after "No Monitor signals Available !".
    bool prepare();
    const MonitorSignalList &signalList() const { return m_list; }
    // Reads the meter settings of the four channels and the PI chart's span.
    void loadMeterSettings();

    // ---- channels
    MonitorChannel &channel(int n) { return m_channels[size_t(n)]; }
    const MonitorChannel &channel(int n) const { return m_channels[size_t(n)]; }
    void setChoice(int n, int choice);
    ParameterDefinition *definition(int n);
    const ParameterDefinition *definition(int n) const;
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
    static QString nodeText(int address);
    // The address in a node text's characters 6 to 8 ("Node 003" is 3), or 0.
    static int addressOfNodeText(const QString &text);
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
    bool loopActive() const { return m_loopActive; }
    bool stopRequested() const { return m_stopRequested; }
    bool listsEnabled() const { return m_listsEnabled; }
    bool keypadItemEnabled() const { return m_loopActive; }
    // The loop waits: the keypad has the line, or another user of the line does.
    bool paused() const { return m_paused; }
    bool piOn() const { return m_piOn; }
    double pGain() const { return m_pGain; }
    double iTime() const { return m_iTime; }
    double dTime() const { return 0.0; }
    const PiReading &piReading() const { return m_pi; }
    static QString percentText(double value);
    // Reads completed and cycles run since Start, for the benchmarks.
    int readsDone() const { return m_readsDone; }

    // ---- demo mode
    void setDemo(bool on);
    bool demo() const { return m_demoTimer.isActive(); }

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
    // Start reached the point where the time axes begin (step 3 of Start).
    void axesRestarted();
    void stateChanged();
    void pausedChanged(bool paused);
    void cycleCompleted();
    void loopFinished();
    void signalListRebuilt();

private:
    using Result = LinkScheduler::Result;

    bool startReferences();
    bool startNetworkReferences();
    bool startSingleReferences();
    bool readPiSettings();
    void failStart(bool showMessage = true);
    void scheduleNextPass();
    void pass();
    void onChannelRead(int n, const Result &r);
    void readPi(int index);
    void onPiRead(int index, const Result &r);
    void endOfPass();
    void finish();
    bool countFailure(const Result &r);
    void stopForLostLink();
    void tableError(int n);
    bool ownerIsWindow() const;
    bool keypadOpen() const;
    void setPaused(bool paused);
    void convertAndShow(int n, quint16 raw);
    void addPiPoint(double feedback, double input, double output);
    void demoTick();
    int readsPerCycle() const;

    MonitorContext m_ctx;
    MeterSettings m_meterSettings;
    MonitorSignalList m_list;
    std::array<MonitorChannel, ChannelCount> m_channels;
    MonitorReferences m_piReferences;
    int m_piNode = 0;
    int m_piTimeSpan = MeterSelection::DefaultPiTimeSpan;
    std::unique_ptr<LinkScheduler::Poller> m_poller;
    QTimer m_passTimer;
    QTimer m_pauseTimer;
    QTimer m_demoTimer;

    bool m_loopActive = false;
    bool m_stopRequested = false;
    bool m_keypadRequest = false;
    bool m_listsEnabled = true;
    bool m_paused = false;
    bool m_piOn = false;
    double m_pGain = 0, m_iTime = 0;
    int m_step = 0;
    int m_failures = 0;
    int m_readsDone = 0;
    std::array<quint16, 6> m_piRaw{};
    PiReading m_pi;

    // The simulated PI loop of demo mode.
    int m_demoStep = 0;
    double m_demoFeedback = 0, m_demoIntegral = 0;

    QString m_lastFile;
};
