#pragma once

#include "link/linkscheduler.h"
#include "poll/pollloop.h"
#include "poll/pollnodes.h"
#include "poll/signallist.h"
#include "trend/trendchannels.h"
#include "trend/trendconversion.h"
#include "trend/trendfile.h"
#include "trend/trendplot.h"
#include "trend/trendpretrigger.h"
#include "trend/trendrecordingfile.h"
#include "trend/trendsettings.h"
#include "trend/trendtiming.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

#include <array>
#include <memory>

class CommSettings;
class KeypadHost;
class ModbusLink;
class ParameterDatabase;
class Ui;
struct NetworkState;
struct ProjectInfo;
struct SignalDefinition;

// What the recorder works on: the program-wide table, settings and link, all
// outliving it. The composition root fills it once.
struct TrendContext {
    ParameterDatabase &db;
    CommSettings &comm;
    NetworkState &network;
    ProjectInfo &project;
    Ui &ui;
    ModbusLink *link = nullptr;
    LinkScheduler *scheduler = nullptr;
    // The keypad beside the recorder; null where the program has none.
    KeypadHost *keypad = nullptr;
    // The program's private temporary folder, home of the playback file; empty
    // when none is usable (recording is then refused with the file error).
    QString tempFolder;
};

// The trend recorder's acquisition: what the shared polling loop reads in each
// pass and when (the trigger, the six channels in turn, the sample rate), and
// what becomes of the samples (the chart's points, the recording file). The
// channels and the recording file are pieces of their own; the window binds
// its controls to this and draws what it reports.
class TrendRecorder : public QObject, private PollLoop::Client {
    Q_OBJECT
public:
    static constexpr int ChannelCount = TrendChannelCount;
    static constexpr int MaxDataPoints = 100000;

    explicit TrendRecorder(const TrendContext &context, QObject *parent = nullptr);
    ~TrendRecorder() override;

    Ui &ui() { return m_ctx.ui; }
    const ProjectInfo &projectInfo() const { return m_ctx.project; }
    // The keypad beside the recorder, when the shell has one.
    void setKeypadHost(KeypadHost *host) { m_loop.setKeypadHost(host); }

    // ---- preparation (the window's activation)
    // Rebuilds the signal list when the software changed; false after
    // "No Trend Recorder signals Available!".
    bool prepare();
    const SignalList &signalList() const { return m_channels.list(); }
    void setPlaybackOnly(bool on) { m_playbackOnly = on; }
    bool playbackOnly() const { return m_playbackOnly; }

    // ---- channels
    TrendChannels &channels() { return m_channels; }
    const TrendChannels &channels() const { return m_channels; }
    TrendChannel &channel(int n) { return m_channels[n]; }
    const TrendChannel &channel(int n) const { return m_channels[n]; }
    // The signal list's choice: entry 0 clears and the others set the channel's on/off.
    void setChoice(int n, int choice) { m_channels.setChoice(n, choice); }
    void setChannelOn(int n, bool on) { m_channels[n].on = on; }
    // The definition chosen on channel n, or null.
    const SignalDefinition *definition(int n) const { return m_channels.definition(n); }
    // The drive address a channel reads from.
    int channelAddress(int n) const { return m_channels.address(n); }
    bool networkMode() const { return m_channels.networkMode(); }
    bool networkScanned() const { return m_channels.networkScanned(); }
    // The drive address of single-drive mode and the one the network commands act on.
    int activeAddress() const { return m_channels.activeAddress(); }
    // The drives the node lists offer ("Node 003" is address 3).
    QList<int> nodeAddresses() const { return m_channels.nodeAddresses(); }
    static QString nodeText(int address) { return PollNodes::nodeText(address); }

    // ---- display settings and scaling
    TrendSettings settings;
    // The fixed maximum of a channel (the signal scaling window's value) and
    // whether it replaces the signal's own full scale in the plot.
    void setFixedScale(int n, double maximum, bool on) { m_channels.setFixedScale(n, maximum, on); }
    double fixedMaximum(int n) const { return m_channels.fixedMaximum(n); }
    bool fixedScaleOn(int n) const { return m_channels.fixedScaleOn(n); }
    // What the chart needs of the six channels to draw and read them.
    std::array<TrendPlotChannel, TrendChannelCount> plotChannels() const
    {
        return m_channels.plotChannels(m_playbackLoaded);
    }

    // ---- trigger, time base and sample rate
    TrendTrigger trigger;
    TrendTimeBase timeBase;
    int sampleItem = 0;      // SampleBox item
    quint16 customRate = 10; // the "Sample Rate" dialog's value
    quint16 sampleRate() const { return m_sampleRate; }
    void selectSampleItem(int item);
    void setCustomRate(quint16 rate);

    // ---- acquisition
    // Start: checks, base values, then the loop runs on the event loop. True
    // when the loop started.
    bool start();
    void stop();
    // Close: stops, offers saving the recording; the window closes after it.
    void close();
    // The keypad menu entry: opens the keypad at the end of the pass.
    void requestKeypad();
    bool running() const { return m_running; }
    bool loopActive() const { return m_loop.active(); }
    bool triggerArmed() const { return m_triggerArmed; }
    // An edge trigger has not fired yet: the chart runs, the lines are kept
    // back for the pre-trigger time.
    bool awaitingEdge() const { return m_awaitingEdge; }
    QString statusText() const;
    QString onlineText() const;
    bool online() const;

    // The chart's data points: time (seconds since the epoch) and one value
    // per channel, NaN where a channel has none.
    const QVector<TrendSample> &points() const { return m_points; }
    // The chart's time window: its start (seconds since the epoch) and width (days).
    double windowStart() const { return m_windowStart; }
    void clearChart();
    // Percent of full scale as drawn, and the value label "n: value unit".
    static double percentOf(double value, double fullScale, double zeroScale);
    // The chart value of a sample with the current display (percent or real values).
    double chartValue(int n, double value) const { return m_channels.chartValue(n, value); }
    QString valueLabel(int n) const { return m_channels.valueLabel(n); }
    QString scaleLabel(int n) const { return m_channels.scaleLabel(n); }

    // ---- demo mode: made-up values on channels 1 and 2 while offline
    static constexpr int DemoTickMs = 250;
    // Starts the demo, or stops it when it runs; false (after the message) when online or a recording is loaded.
    bool toggleDemo();
    bool demoRunning() const { return m_loop.demoRunning(); }

    // ---- recording and trend files
    void recordingOn();
    void recordingOff();
    bool recording() const { return m_recordingOn; }
    bool unsavedRecording() const { return m_file.unsaved(); }
    int samplesWritten() const { return m_file.samplesWritten(); }
    QString tempFilePath() const { return m_file.path(); }
    bool tempFileExists() const { return m_file.exists(); }
    // "&Save": asks and saves through the save dialog.
    void saveRecordingCommand();
    // The save dialog and the copy to the chosen name; proposed is the current settings file's name.
    bool saveTrendFile();
    // The name the save dialog proposes.
    void setProposedSaveName(const QString &name) { m_file.proposedName = name; }
    // Copies the playback file to `path` (the extension made ".KDO"), replacing
    // an existing file only as a whole; no questions. For kdctl.
    bool saveRecordingTo(const QString &path, QString *error);

    // Playback: reads a trend file (or the playback file) into the chart,
    // switching the drive selection when the file needs it.
    bool openRecording(const QString &path, bool lastRecording);
    bool playbackLoaded() const { return m_playbackLoaded; }
    QString playbackCaption() const { return m_caption; }
    const TrendFileData &fileData() const { return m_fileData; }
    // Called during file reads (progress 0..100); false aborts.
    std::function<bool(int percent)> loadProgress;
    std::function<void()> loadMessage;

    static QString caption() { return QStringLiteral("Trend Recorder Vantrel KD Series Orvex Software"); }

signals:
    void chartCleared();
    void pointStarted();
    void valuePlotted(int channel);
    void cycleCompleted();
    void channelsChanged();
    void stateChanged();
    void loopFinished();
    void signalListRebuilt();
    void recordingLoaded();
    // The edge trigger fired at `at` (seconds since the epoch).
    void edgeFired(double at);

private:
    // ---- the polling loop's questions
    bool nextRead(PollRead *read) override;
    void takeAnswer(bool ok, quint16 value) override;
    void cycleEnded() override;

    bool readBaseValues();
    // The slot of the next pass: its point and its channel's read; false when it reads nothing.
    bool startSlot(PollRead *read);
    void takeTrigger(bool ok, quint16 value);
    void takeSample(bool ok, quint16 value);
    void endOfPass();
    void onLoopFinished();
    void tableError(const SignalDefinition &def);
    bool keypadOpen() const { return m_loop.keypadOpen(); }
    void startPoint();
    void plot(int n, double value, bool updateLabel);
    void plotScaled(int n, double value, double fullScale, double zeroScale);
    void demoTick();
    void writeDataLine();
    void fireEdge();
    bool writeLine(const TrendValues &values, const QTime &time, const TrendFileScaling &scaling);
    void closeTempFile();
    bool matchSelection();

    TrendContext m_ctx;
    TrendChannels m_channels;
    TrendRecordingFile m_file;
    PollLoop m_loop;

    bool m_playbackOnly = false;
    bool m_running = false; // RecorderRunning
    bool m_triggerArmed = false;
    bool m_triggered = false;
    bool m_awaitingEdge = false;
    bool m_hasPreviousTrigger = false;
    double m_previousTrigger = 0;
    TrendPreTrigger m_preTrigger;
    bool m_cycleFailed = false; // a channel's read failed in this cycle
    // A pass: the trigger's read when armed, then the slot's channel.
    bool m_passBegun = false;   // the trigger part of the pass is behind
    bool m_triggerRead = false; // the read under way is the trigger's
    bool m_cycleOver = false;   // the pass of the last slot is over
    int m_slot = 0;
    int m_cycleCounter = 0;
    quint16 m_sampleRate = 1;
    ChannelBase m_currentBase;

    QVector<TrendSample> m_points;
    double m_windowStart = 0;

    bool m_recordingOn = false;

    bool m_playbackLoaded = false;
    QString m_caption;
    TrendFileData m_fileData;
};
