#pragma once

#include "hmi/diagnosticsvalues.h"
#include "link/linkscheduler.h"
#include "poll/pollloop.h"
#include "poll/pollnodes.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class CommSettings;
class KeypadController;
class KeypadHost;
class ModbusLink;
class Ui;
struct DriveSizeValues;
struct NetworkState;

// What diagnostics works on: the program-wide link, node table and turn on
// the line, all outliving it.
struct DiagnosticsContext {
    CommSettings &comm;
    NetworkState &network;
    Ui &ui;
    // The active drive model's rated values, for the demo.
    const DriveSizeValues &size;
    ModbusLink *link = nullptr;
    LinkScheduler *scheduler = nullptr;
    // The keypad beside the window; null where the program has none.
    KeypadHost *keypad = nullptr;
    // The network scan of the drive network; unset where none can run.
    std::function<void()> runScan;
    // The keypad that `keypad` shows: closing waits on it while it gives the
    // drive back. Null: closing does not wait.
    KeypadController *keypadController = nullptr;
};

// The status and fault diagnostics of one drive: the 40 words read one per
// step in a cycle through the link scheduler, taking turns with the keypad;
// the node list of a drive network; the demo. The window binds its controls
// to this and redraws on `refreshed`. The loop is the shared polling loop;
// diagnostics says which word a step reads and keeps the values.
class DiagnosticsController : public QObject, private PollLoop::Client {
    Q_OBJECT
public:
    static constexpr int DemoMs = 500;

    DiagnosticsController(const DiagnosticsContext &context, bool openedOffline, QObject *parent = nullptr);
    ~DiagnosticsController() override;

    Ui &ui() { return m_ctx.ui; }
    void setKeypadHost(KeypadHost *host) { m_loop.setKeypadHost(host); }

    // ---- opening: caption, node list and the scan question
    void open();
    bool openedOffline() const { return m_openedOffline; }
    QString caption() const;
    bool online() const;
    bool networkMode() const;
    // The node list: "No Network" or "Node 003" ...; enabled only online on a drive network.
    QStringList nodeList() const { return m_nodes; }
    int nodeIndex() const { return m_nodeIndex; }
    bool nodeListEnabled() const { return m_nodeListEnabled; }
    // "&Scan Network" and "Network &Tree".
    bool networkMenusEnabled() const { return m_nodeListEnabled; }
    // Choosing an entry makes its address the current drive address.
    void selectNode(int index);
    static QString nodeText(int address) { return PollNodes::nodeText(address); }
    // The station a step reads from.
    int station() const;

    // ---- the run
    bool start();
    void stop();
    // Close and Exit: stops everything and closes the keypad.
    void close();
    // The window asks to close. The keypad, when open, asks its question
    // (once): Closed when the window may close now; Waiting while the keypad
    // stops the drive and gives control back (closeReady follows, or the
    // wait ends with the window open); Kept when the user chose to stay.
    enum class CloseRequest { Closed, Waiting, Kept };
    CloseRequest requestClose();
    bool waitingForRelease() const { return m_waitingForRelease; }
    // "HMI &Panel (Keypad)".
    void requestKeypad();
    void scanNetwork();
    bool running() const { return m_running; }
    bool loopActive() const { return m_loop.active(); }
    int step() const { return m_step; }
    bool startEnabled() const { return m_startEnabled; }
    bool stopEnabled() const { return !m_startEnabled; }
    bool keypadMenuEnabled() const { return m_keypadMenuEnabled; }

    // ---- demo
    void toggleDemo();
    bool demoRunning() const { return m_loop.demoRunning(); }
    // One demo tick: made-up values, then a refresh.
    void demoTick();

    // ---- status bar and report
    QString linkStateText() const;
    QString statusText() const;
    // The report's online field: "ONLINE", "DEMO MODE" or "OFFLINE".
    QString onlineStateText() const;

    const DiagnosticsValues &values() const { return m_values; }

signals:
    // The values changed: every display is redrawn from values().
    void refreshed();
    // A whole cycle of 40 steps was read.
    void cycleCompleted();
    void stateChanged();
    void nodeListChanged();
    void loopFinished();
    // Control is back with the drive and the keypad closed: the window closes.
    void closeReady();

private:
    // ---- the polling loop's questions
    bool nextRead(PollRead *read) override;
    void takeAnswer(bool ok, quint16 value) override;
    void cycleEnded() override;
    bool takeMissingRegister(const PollRead &read) override;
    // A failed read ends the run.
    int failuresForLoss() const override { return 1; }

    void fillNodeList();
    void onLoopFinished();
    void fail();
    bool keypadOpen() const { return m_loop.keypadOpen(); }
    void stopForClosing();
    void onReleaseFinished(bool ok);

    DiagnosticsContext m_ctx;
    bool m_openedOffline;
    DiagnosticsValues m_values;
    PollLoop m_loop;

    QStringList m_nodes;
    int m_nodeIndex = 0;
    bool m_nodeListEnabled = false;

    bool m_running = false; // the program-wide Running, as this window sees it
    int m_step = 0;
    bool m_startEnabled = true;
    bool m_keypadMenuEnabled = true;
    bool m_waitingForRelease = false;
};
