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
    // The signal scaling window for a channel (0..5) of the recorder: true when
    // accepted, with the channel's fixed maximum and whether it is used.
    using ScaleEditor = std::function<bool(QWidget *parent, int channel, double *maximum, bool *on)>;
    void setScaleEditor(ScaleEditor editor);
    // The program's help window at a topic.
    void setHelp(std::function<void(const QString &topic)> help);

    // "Trend Recorder": modal, live when online, playback only when not.
    // Does nothing while a parameter transfer runs.
    void openRecorder();
    TrendRecorderWindow *window();

signals:
    // The recorder closed: the status panels show the selection it may have changed.
    void closed();

private:
    void connectScaleEditor();

    ProgramState &m_state;
    Ui &m_ui;
    QSettings &m_store;
    QWidget *m_parent;
    KeypadHost *m_keypad = nullptr;
    std::function<void(QStringList &lines)> m_reportEditor;
    std::function<void()> m_scanNetwork, m_viewNetwork;
    ScaleEditor m_scaleEditor;
    std::function<void(const QString &topic)> m_help;
    TrendRecorderWindow *m_window = nullptr;
};
