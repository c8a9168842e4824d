#pragma once

#include "core/messageid.h"
#include "hmi/keypadsignals.h"
#include "link/linkscheduler.h"
#include "poll/signallist.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class CommSettings;
class ModbusLink;
class ParameterDatabase;
class Ui;
struct NetworkState;
class ProgramSettings;

// What the keypad works on: the program-wide table, settings and link, all
// outliving it. The composition root fills it once.
struct KeypadContext {
    ParameterDatabase &db;
    CommSettings &comm;
    NetworkState &network;
    ProgramSettings &settings;
    Ui &ui;
    ModbusLink *link = nullptr;
    LinkScheduler *scheduler = nullptr;
};

// What the keypad window shows; filled by the poll and the user's actions.
struct KeypadDisplay {
    QString caption;
    QString stateText;                 // RDY, RUN, ACC, DEC, CLI or FLT; empty before the first poll
    bool commandChannelLamp = false;   // 8423 reads 10
    bool referenceChannelLamp = false; // 8413 reads 164
    bool channelsKnown = false;        // the channel lamps were read at least once
    bool forwardLamp = false, reverseLamp = false;
    bool runLamp = false; // lit now (blinks after a stop while the motor still turns)
    bool faultLamp = false;
    bool faultShown = false;
    QString faultText;
    bool communicationLost = false; // "Warning Communication Lost" blinks
    // While communication is lost the readings are not current: the displays
    // show dashes instead of the last values.
    bool readingsCurrent = true;
    // A STOP given while communication is lost waits to be sent.
    bool stopWaiting = false;
    // "Waiting for the drive to stop..." while control is to be given back
    // once the drive has stopped; empty otherwise.
    QString waitText;
    bool onEnabled = false, offEnabled = false;
    QString maxFrequencyText;
    QString frequencyUnit;
    QString referenceUnit = QStringLiteral("Hz");
    // The main display: its text (999999 with no signal), title and unit.
    QString mainText = QStringLiteral("0");
    int mainDecimals = 1;
    QString mainTitle, mainUnit;
    std::array<QString, 4> smallLines;
    // Network bar.
    QStringList nodeEntries;
    int nodeIndex = -1;
    bool nodeListEnabled = false;
    bool networkCommandsEnabled = false;
    // The monitor lists: their entries and choices (main, monitors 1..4).
    QStringList monitorNames;
    std::array<int, 5> monitorChoice{{1, 2, 3, 4, 5}};
    bool monitorsEnabled = true;
};

// The keypad: takes the drive under PC control and runs, stops, resets and
// reverses it, sends the speed reference, and shows the drive's state, its
// active fault and five monitor signals. User actions raise requests; the poll
// (every 100 ms while open, in turn with a polling window beside it) reads the
// status, carries out at most one request and refreshes the displays. All
// drive traffic goes through the link scheduler's quiet reads and writes.
class KeypadController : public QObject {
    Q_OBJECT
public:
    static const QString FormName;          // "TOPERATOR"
    static const QString FormCaption;       // "HMI"
    static const QString HelpTopic;         // "Keypad"
    static const QString NoNetwork;         // "No Network"
    static const QString CommunicationLost; // "Warning Communication Lost"
    // Messages.
    static const QString NoSignalsBuilding; // "No Monitor signals Available !"
    static const QString NoSignalsShowing;  // "No Monitor signals available !"
    static const QString ScanQuestion;      // "Network has not been scanned !, would you like to scan it now ?"
    static const QString RunRefused;
    static const QString StopRefused;
    static const QString DirectionNeedsControl;
    static const QString DirectionRefused;
    static const QString ReferenceOffline;
    static const QString ReferenceNeedsControl;
    static const QString FrequencyReferenceNeedsControl;
    static const QString RunQuestion;
    static const QString StopQuestion;
    static const QString DirectionQuestion;
    static const QString ReferenceQuestion;
    static const QString CloseQuestion;
    static const QString TableEntryError; // "Parameter table entry error !, NO. "
    static const QString CommandsCancelled;
    static const QString StopKept;
    static const QString LinkLostRefused;
    static const QString StopNotSent;
    static const QString StopWaiting;     // shown while a STOP waits for the line
    static const QString WaitingForStop;  // "Waiting for the drive to stop..."
    static const QString ReleaseTimedOut; // the drive did not stop in time
    static const QString NotCurrent;      // what a display shows instead of a reading it has lost

    static constexpr int PollMs = 100;
    // A line lost under the keypad is tried again this often.
    static constexpr int ReconnectMs = 2000;
    // Giving control back waits this long for the drive to stop.
    static constexpr int ReleaseTimeoutMs = 120000;
    static constexpr quint16 ReadyCommand = 0x000E; // enabled, not running
    static constexpr quint16 ModbusCommandChannel = 10;
    static constexpr quint16 ModbusReferenceChannel = 164;

    enum Request {
        StopRequest,
        RunRequest,
        ResetRequest,
        DirectionRequest,
        ReferenceRequest,
        ControlOnRequest,
        ControlOffRequest,
        RequestCount
    };

    explicit KeypadController(const KeypadContext &context, QObject *parent = nullptr);
    ~KeypadController() override;

    Ui &ui() { return m_ctx.ui; }
    const KeypadDisplay &display() const { return m_display; }

    // ---- opening and closing
    // "Keypad (HMI)" of the main window, up to its warning: offline, or online
    // once a drive network has been scanned (the user is asked to scan one
    // that was not). Nothing when the scan was declined or found nothing.
    enum class Opening { Nothing, Offline, Online };
    Opening openingFor();
    static const QString NetworkQuestion;

    // Showing the window: online (polling) unless the program is offline.
    void open();
    bool active() const { return m_active; }
    bool offlineMode() const { return m_offlineMode; }
    // "Close" / "E&xit": true when the window may close now; else it stays
    // open (the user chose to go back to remote control first, or to stay).
    // Going back to remote control stops the drive, waits until it has
    // stopped and then gives control back; releaseFinished tells the end.
    bool queryClose();
    // Control is to be given back once the drive has stopped.
    bool releasePending() const { return m_releaseAfterStop; }
    // How long giving control back waits for the drive to stop.
    void setReleaseTimeoutMs(int ms) { m_releaseTimeoutMs = ms; }
    // The window closes: the poll ends. A stop the user gave and the poll has
    // not yet sent still goes to the drive.
    void closed();

    // ---- user actions
    void runKey();
    void stopResetKey();
    void directionKey();
    // The reference knob (0..100): moving sets the reference field.
    void knobMoved(double position);
    // Released after a drag; false when the knob goes back to 0.
    bool knobReleased();
    double knobPosition() const { return m_knob; }
    // The reference field: Enter or leaving it.
    void referenceEntered(const QString &text);
    QString referenceText() const { return m_referenceText; }
    void setReferenceText(const QString &text) { m_referenceText = text; }
    void controlOn();
    void controlOff();
    void mainMonitorUp();
    void mainMonitorDown();
    void chooseMonitor(int line, int entry);
    void chooseNode(int index);
    void scanNetwork();
    void viewNetworkTree();

    // Runs the network scan (the main window's "Scan Network"). Unset: no scan.
    std::function<void()> runScan;
    // Shows the network tree for viewing. Unset: nothing.
    std::function<void()> showNetworkTree;

    // ---- state seen by tests and the window
    bool pending(Request r) const { return m_requests[size_t(r)]; }
    bool stopped() const { return m_stopped; }
    bool reverse() const { return m_reverse; }
    double maxFrequency() const { return m_maxFrequency; }
    double maxReference() const { return m_maxReference; }
    int referenceScale() const { return m_referenceScale; }
    bool pcControl() const { return m_display.commandChannelLamp; }
    // The drive was under PC control when it last answered.
    bool lastSeenUnderControl() const { return m_lastPcControl; }
    // The link closed under the keypad and has not come back yet.
    bool linkLost() const { return m_linkLost; }
    int pollCount() const { return m_polls; }
    const SignalList &signalList() const { return m_list; }
    // The channel values kept when PC control was turned on, by station.
    QPair<int, int> keptChannels(int station) const { return m_kept.value(station, {-1, -1}); }
    static QString nodeText(int station);

signals:
    // The displays changed (after a poll, an action or opening).
    void changed();
    // The keypad asks its window to close (a defect of the table stops it).
    void closeRequested();
    // A poll ended.
    void polled();
    // Giving control back after the stop ended: given back, or not (the
    // keypad has said why).
    void releaseFinished(bool ok);

private:
    using Result = LinkScheduler::Result;
    using ReadNext = std::function<void(bool ok, quint16 value)>;
    using WriteNext = std::function<void(bool ok)>;

    bool online() const;
    bool networkOnline() const;
    int station() const;
    bool confirm(bool option, MessageId id, const QString &text);
    void raise(Request r) { m_requests[size_t(r)] = true; }
    void fillNodes();
    void rebuildMonitorLists(bool building);
    void setMonitorDefaults();
    QString onlineCaption(bool open) const;

    // The poll and its steps.
    void startTimer();
    void onTimer();
    void read(quint16 reg, ReadNext next);
    void write(quint16 reg, quint16 value, WriteNext next);
    void readStatus(int index);
    void communicationLost();
    void loseCommunication();
    void communicationBack();
    void onLinkOnlineChanged(bool online);
    void tryReconnect();
    void releaseTimedOut();
    void endRelease();
    void carryOut();
    void stopCommand(const WriteNext &done);
    // Runs `next` when the drive is stopped; a running drive gets the
    // running warning, or `running` when given (also for a failed read).
    void requireStopped(const std::function<void()> &next, const std::function<void()> &running = {});
    void controlOnCommand();
    void controlOffCommand(const WriteNext &done = {});
    void refresh();
    void refreshLimits();
    void refreshChannels();
    void refreshDirection();
    void refreshLamps();
    void refreshFault();
    void refreshMonitor();
    void finishPoll();
    void abortPoll();
    void tableError(const SignalDefinition &signal);
    void sendStopAfterClose();

    KeypadContext m_ctx;
    KeypadDisplay m_display;
    SignalList m_list{SignalList::Filter::Keypad};
    std::unique_ptr<LinkScheduler::Poller> m_poller;
    QTimer m_timer;
    QTimer m_reconnect;
    QTimer m_releaseTimer;

    bool m_active = false;
    bool m_closing = false;
    bool m_offlineMode = false;
    bool m_polling = false;
    bool m_paused = false;
    bool m_stopInProgress = false;
    int m_generation = 0;
    int m_polls = 0;
    std::array<bool, RequestCount> m_requests{};
    bool m_stopped = false;
    bool m_reverse = false;
    bool m_runBlinkPhase = false;
    bool m_commLost = false;
    bool m_linkLost = false;
    bool m_reconnecting = false;
    // After the link came back the keypad goes on with its drive, even where
    // the loss made a drive network count as not scanned.
    bool m_resumeUnscanned = false;
    bool m_lastPcControl = false;
    bool m_releaseAfterStop = false;
    int m_releaseTimeoutMs = ReleaseTimeoutMs;
    // Set when control was given back (1) or could not be (0); told after the poll's refresh.
    int m_releaseOutcome = -1;
    double m_maxFrequency = 60.0;
    double m_maxReference = 1800.0;
    int m_referenceScale = 100;
    int m_monitorTurn = 0;
    double m_knob = 0;
    QString m_referenceText = QStringLiteral("0.00");
    // The poll's status words: 3201, 3250, 3206.
    std::array<quint16, 3> m_status{};
    QHash<int, QPair<int, int>> m_kept; // command and reference channel by station
};
