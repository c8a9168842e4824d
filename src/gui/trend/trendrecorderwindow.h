#pragma once

#include "trend/trendrecorder.h"

#include <QDialog>
#include <QElapsedTimer>

#include <array>

class Led;
class QCheckBox;
class QComboBox;
class QCustomPlot;
class QLabel;
class QPushButton;
class QSettings;
class QSlider;
class QTabWidget;
class QTimer;
class SampleRateDialog;
class TriggerWindow;

// "Trendrecorder": up to six drive signals on a live chart against the clock,
// recorded to the playback file and saved as trend files. The logic is the
// TrendRecorder; this binds the controls to it and draws what it reports.
class TrendRecorderWindow : public QDialog {
    Q_OBJECT
public:
    TrendRecorderWindow(const TrendContext &context, QSettings &store, QWidget *parent = nullptr);
    ~TrendRecorderWindow() override;

    TrendRecorder &recorder() { return m_recorder; }
    // Offline the window only plays recordings back.
    void setPlaybackOnly(bool on);

    // The controls, for the main window's tests and screenshots.
    QPushButton *startButton() const { return m_start; }
    QPushButton *stopButton() const { return m_stop; }
    QPushButton *recordOnButton() const { return m_recordOn; }
    QPushButton *recordOffButton() const { return m_recordOff; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *openButton() const { return m_open; }
    QComboBox *signalBox(int n) const { return m_rows[size_t(n)].signal; }
    QCheckBox *onBox(int n) const { return m_rows[size_t(n)].on; }
    QLabel *valueLabel(int n) const { return m_rows[size_t(n)].value; }
    QComboBox *timeBaseBox() const { return m_timeBase; }
    QSlider *knob() const { return m_knob; }
    QLabel *timeSpanLabel() const { return m_spanLabel; }
    QComboBox *sampleBox() const { return m_sampleBox; }
    QCustomPlot *chart() const { return m_chart; }
    TriggerWindow *triggerWindow() const { return m_triggerWindow; }
    SampleRateDialog *sampleRateDialog() const { return m_sampleRateDialog; }
    QString statusText() const;

    // The "Trigger..." and "Set Custom Rate" buttons' windows, modal.
    void editTrigger();
    void editCustomRate();
    // "&Open": the "Trend File" choice, then the load.
    void openRecordingCommand();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    struct Row {
        QLabel *swatch = nullptr;
        QComboBox *signal = nullptr;
        QCheckBox *on = nullptr;
        QComboBox *node = nullptr;
        QLabel *value = nullptr;
        QLabel *scale = nullptr;
    };

    QWidget *buildTrenderPage();
    QWidget *buildSetupPage();
    void fillSignalLists();
    void fillNodeLists();
    void updateControls();
    void updateTriggerSummary();
    void updateStatus();
    void applyTimeBase();
    void onSignalChanged(int n, int choice);
    void onChartCleared();
    void onValuePlotted(int n);
    void onRecordingLoaded();
    void onChannelsChanged();
    void replotIfDirty();
    void closeWindow();
    void leave();

    TrendRecorder m_recorder;
    QSettings &m_store;
    bool m_settingsLoaded = false;
    bool m_filling = false;
    bool m_dirty = false;
    bool m_closing = false;

    QTabWidget *m_pages = nullptr;
    QCustomPlot *m_chart = nullptr;
    QPushButton *m_start = nullptr, *m_stop = nullptr, *m_clear = nullptr, *m_recordOn = nullptr,
                *m_recordOff = nullptr, *m_save = nullptr, *m_open = nullptr, *m_keypad = nullptr,
                *m_closeButton = nullptr;
    std::array<Row, TrendRecorder::ChannelCount> m_rows;
    QComboBox *m_timeBase = nullptr;
    QSlider *m_knob = nullptr;
    QLabel *m_spanLabel = nullptr;
    QLabel *m_minLabel = nullptr;
    QWidget *m_triggerPanel = nullptr;
    QLabel *m_triggerSummary = nullptr;
    QComboBox *m_sampleBox = nullptr;
    QPushButton *m_custRate = nullptr;
    QLabel *m_samplesLabel = nullptr;
    QLabel *m_status1 = nullptr;
    QLabel *m_status2 = nullptr;
    QLabel *m_elapsed = nullptr;
    Led *m_triggerLed = nullptr;
    Led *m_recordLed = nullptr;
    TriggerWindow *m_triggerWindow = nullptr;
    SampleRateDialog *m_sampleRateDialog = nullptr;
    QTimer *m_statusTimer = nullptr;
    QTimer *m_elapsedTimer = nullptr;
    QTimer *m_replotTimer = nullptr;
    QTimer *m_blinkTimer = nullptr;
    bool m_blinkOn = false;
    QElapsedTimer m_runClock;
};
