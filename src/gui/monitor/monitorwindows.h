#pragma once

#include <QObject>

#include <functional>
#include <memory>

class KeypadHost;
class MonitorPanel;
class QSettings;
class QWidget;
class SignalScaling;
class Ui;
struct ProgramState;

// The main window's way to the monitor panel: the panel is made once and
// kept, so its choices live for the whole run. It also owns the fixed
// signal scales, which the trend recorder shares.
class MonitorWindows : public QObject {
    Q_OBJECT
public:
    MonitorWindows(ProgramState &state, Ui &ui, QSettings &store, QWidget *parent);
    ~MonitorWindows() override;

    void setKeypadHost(KeypadHost *host);
    SignalScaling &signalScaling() { return *m_scaling; }

    // "Monitor Panel": modal. Does nothing while a parameter transfer runs.
    void openPanel();
    MonitorPanel *panel();

    // Set by the main window before the panel is made.
    std::function<void()> scanNetwork;
    std::function<void()> showNetworkTree;
    std::function<void(const QString &topic)> help;

signals:
    void closed();

private:
    ProgramState &m_state;
    Ui &m_ui;
    QSettings &m_store;
    QWidget *m_parent;
    KeypadHost *m_keypad = nullptr;
    std::unique_ptr<SignalScaling> m_scaling;
    MonitorPanel *m_panel = nullptr;
};
