#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class KeypadHost;
class QSettings;
class QWidget;
class TrendRecorderWindow;
class Ui;
struct ProgramState;

// The main window's way to the trend recorder: the window is made once and
// kept, so the recording and its settings live for the whole run.
class TrendWindows : public QObject {
    Q_OBJECT
public:
    TrendWindows(ProgramState &state, Ui &ui, QSettings &store, QWidget *parent);
    ~TrendWindows() override;

    // The keypad beside the recorder, when the shell has one.
    void setKeypadHost(KeypadHost *host);
    // The shell's "Report Information" window, for the recorder's "Trend Information".
    void setReportInformationEditor(std::function<void(QStringList &lines)> editor);
    // The shell's network scan and network tree, for the recorder's network menu.
    void setNetworkCommands(std::function<void()> scan, std::function<void()> view);

    // "Trend Recorder": modal, live when online, playback only when not.
    // Does nothing while a parameter transfer runs.
    void openRecorder();
    TrendRecorderWindow *window();

signals:
    // The recorder closed: the status panels show the selection it may have changed.
    void closed();

private:
    ProgramState &m_state;
    Ui &m_ui;
    QSettings &m_store;
    QWidget *m_parent;
    KeypadHost *m_keypad = nullptr;
    std::function<void(QStringList &lines)> m_reportEditor;
    std::function<void()> m_scanNetwork, m_viewNetwork;
    TrendRecorderWindow *m_window = nullptr;
};
