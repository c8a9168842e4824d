#pragma once

#include "gui/trend/trendchart.h"
#include "gui/trend/trendplaybackbar.h"
#include "trend/trendrecorder.h"

#include "report/reportformat.h"
#include "trend/trendplot.h"

#include <QColor>
#include <QDialog>
#include <QElapsedTimer>
#include <QStringList>

#include <array>
#include <functional>

class Led;
class QAction;
class QButtonGroup;
class QLineEdit;
class QMouseEvent;
class QPlainTextEdit;
class QWheelEvent;
class ReportActions;
class ReportModel;
class SignalColorsDialog;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSettings;
class QSlider;
class QTabWidget;
class QTimer;
class SampleRateDialog;
class TriggerWindow;
class TrendCursorPanel;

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

    // The chart, for the benchmark that times its drawing.
    TrendChart *chart() const { return m_chart; }
    QString statusText() const;

    // The "Trigger..." and "Set Custom Rate" buttons' windows, modal.
    void editTrigger();
    void editCustomRate();
    // "&Open": the "Trend File" choice, then the load.
    void openRecordingCommand();

    // ---- chart modes, cursor and view
    using ChartMode = TrendChart::Mode;
    ChartMode chartMode() const { return m_chart->mode(); }
    void setChartMode(ChartMode mode);
    QString chartHint() const;
    // The measurement cursor's channel (0..5) and time; the readout goes to the value labels.
    void setCursorChannel(int n);
    void placeCursor(double time);
    double cursorTime() const { return m_cursorTime; }
    int cursorPoint() const { return m_cursorPoint; }
    QColor cursorColour() const { return m_cursorColour; }
    // The trend cursors A and B, on the sample nearest to `time`, or moved by
    // `steps` samples; what they measure shows beside the chart and in the report.
    using Marker = TrendChart::Marker;
    void placeMarker(Marker marker, double time);
    void moveMarker(Marker marker, int steps);
    int markerPoint(Marker marker) const { return m_markerPoints[size_t(marker)]; }
    TrendPlot::TrendCursorSpan markerSpan() const;
    // Mouse wheel over the chart: the time axis zooms around `time` (factor < 1 zooms in).
    void zoomTime(double factor, double time);
    // Drag: the time axis moves by `seconds`.
    void panTime(double seconds);
    // Back to the remembered window with the full Y range.
    void resetView();
    // The time axis over the whole recording (or all samples on the chart).
    void fitWholeRecording();
    void setLegendShown(bool on);
    // "Clear": the chart's data and the Y axis as set.
    void clearCommand();
    void copyToClipboard();

    // ---- playback
    const TrendPlayback &playback() const { return m_playback; }
    // One tick of the window's clock (every 250 ms, faster in automatic playback).
    void clockTick();

    // ---- settings
    const TrendSettings &settings() const { return m_recorder.settings; }
    // A channel's colour: to the chart, the swatch and the store at once.
    void setChannelColour(int n, const QColor &colour);
    // "Signal Colors".
    void editSignalColors();
    // The colour dialog; replaceable for tests.
    std::function<QColor(const QColor &initial, const QString &title)> chooseColour;

    // The signal scaling window's values for channel n (0..5): the fixed
    // maximum that replaces the signal's full scale while `on`.
    void setFixedScale(int n, double maximum, bool on);
    // The "Scale" button of channel n was clicked: the signal scaling window opens for it.
    void onScaleChannelClicked(int channel);

    // ---- network mode: the shell's network scan and network tree
    std::function<void()> scanNetwork;
    std::function<void()> viewNetwork;
    // "&Scan Network": the scan, then the node lists anew.
    void scanNetworkCommand();

    // ---- report and export
    // "Report Information": the lines the report prints, and their editor.
    void setReportLines(QStringList *lines) { m_reportLines = lines; }
    std::function<void(QStringList &lines)> editReportInformation;
    // The program's help window at a topic.
    std::function<void(const QString &topic)> help;
    ReportModel report();
    QImage chartPicture(int width, int height);
    void previewReport();
    void printReport();
    void exportReport(ReportFormat format);
    // "CSV": the samples on the chart, through the save dialog; false when nothing was written.
    bool exportCsvCommand();
    bool exportCsvTo(const QString &path, QString *error);
    void createMail();

signals:
    // The signal scaling window is wanted for channel n (0..5).
    void scaleChannelRequested(int channel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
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
        QComboBox *width = nullptr;
        QPushButton *scaleButton = nullptr;
    };

    QWidget *buildTrenderPage();
    QWidget *buildSetupPage();
    QWidget *buildExportPage();
    QWidget *buildChartBar(QWidget *page);
    void applySettings();
    void storeSettings();
    void onRealValuesToggled(bool on);
    void refreshGraphs();
    void refreshSwatches();
    void updateReadout();
    void updatePlaybackControls();
    void showPlaybackWindow();
    void playbackCommand(void (TrendPlayback::*step)());
    void onPlaybackButton(TrendPlaybackBar::Button button);
    void toggleAutomatic();
    void chartMousePress(QMouseEvent *event);
    void chartMouseMove(QMouseEvent *event);
    bool markerMouse(QMouseEvent *event);
    void clearMarkers();
    void updateMarkers();
    void rememberWindow(double start);
    void fillSignalLists();
    void fillNodeLists(bool ask);
    void fillNodeEntries();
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
    TrendChart *m_chart = nullptr;
    QPushButton *m_start = nullptr, *m_stop = nullptr, *m_clear = nullptr, *m_recordOn = nullptr,
                *m_recordOff = nullptr, *m_save = nullptr, *m_open = nullptr, *m_keypad = nullptr,
                *m_closeButton = nullptr, *m_demo = nullptr;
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

    // Chart modes, cursor, view.
    QButtonGroup *m_modeButtons = nullptr;
    QComboBox *m_timeSelect = nullptr;
    QLabel *m_cursorSwatch = nullptr;
    QColor m_cursorColour = Qt::black;
    int m_cursorChannel = 0;
    std::array<int, 2> m_markerPoints{-1, -1};
    TrendCursorPanel *m_cursorPanel = nullptr;
    int m_cursorPoint = -1;
    double m_cursorTime = 0;
    QLabel *m_hintLabel = nullptr;
    QPushButton *m_resetView = nullptr;
    QPushButton *m_fitView = nullptr;
    QAction *m_legendAction = nullptr;
    QAction *m_scanAction = nullptr;
    QAction *m_treeAction = nullptr;
    double m_rememberedStart = 0; // the window's left edge at load or Start
    bool m_rememberedSet = false;

    // Playback.
    TrendPlayback m_playback;
    TrendPlaybackBar *m_playbackBar = nullptr;
    QTimer *m_clock = nullptr;
    QLabel *m_timeDisplay = nullptr;
    QLabel *m_dateDisplay = nullptr;

    // Settings.
    QComboBox *m_grid = nullptr;
    QComboBox *m_yRange = nullptr;
    QCheckBox *m_legendBox = nullptr, *m_ampmBox = nullptr, *m_autoBox = nullptr, *m_maxBox = nullptr,
              *m_minBox = nullptr, *m_realBox = nullptr;
    SignalColorsDialog *m_colorsDialog = nullptr;

    // Report and export.
    QStringList *m_reportLines = nullptr;
    QStringList m_ownReportLines;
    ReportActions *m_reports = nullptr;
    QLineEdit *m_mailTo = nullptr;
    QLineEdit *m_mailSubject = nullptr;
    QPlainTextEdit *m_mailMessage = nullptr;
    QLabel *m_mailStatus = nullptr;
    QPushButton *m_mailButton = nullptr;
};
