#pragma once

#include "monitor/monitorcontroller.h"
#include "monitor/signalscaling.h"
#include "report/reportformat.h"

#include <QDialog>

#include <array>
#include <functional>

class AngularGauge;
class Knob;
class LedBar;
class LinearGauge;
class ReportActions;
class ReportModel;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class SevenSegmentDisplay;
class SlidingScale;
class StripChart;

// "Monitor Panel": four drive signals on the meters of the user's choice and
// the chart of the drive's PI controller. The logic is the MonitorController;
// this binds the controls to it and draws what it reports.
class MonitorPanel : public QDialog {
    Q_OBJECT
public:
    MonitorPanel(const MonitorContext &context, SignalScaling &scaling, QWidget *parent = nullptr);
    ~MonitorPanel() override;

    MonitorController &controller() { return m_controller; }

    // The main window's commands the panel offers.
    std::function<void()> scanNetwork;
    std::function<void()> showNetworkTree;
    std::function<void(const QString &topic)> help;

    // The meter selection and scaling of channel n (0-based), modal.
    void editMeter(int n);
    void editScale(int n);
    // The PI chart as a picture (for the report).
    QImage piChartPicture(const QSize &size);
    // The monitor report of what the panel shows now, and its outputs.
    ReportModel report();
    void previewReport();
    void printReport();
    void exportReport(ReportFormat format);
    void mailReport();

    // Closing: the loop and demo mode stop, the keypad closes, the PI span is stored.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Channel {
        QGroupBox *box = nullptr;
        QComboBox *signal = nullptr;
        QComboBox *node = nullptr;
        QLabel *name = nullptr;
        QLabel *value = nullptr;   // V n
        QLabel *piValue = nullptr; // V nA
        QStackedWidget *meters = nullptr;
        AngularGauge *angular = nullptr;
        LinearGauge *linear = nullptr;
        SlidingScale *sliding = nullptr;
        QWidget *digital = nullptr;
        SevenSegmentDisplay *digits = nullptr;
        LedBar *bar = nullptr;
        StripChart *chart = nullptr;
    };

    QWidget *buildMetersPage();
    QWidget *buildPiPage();
    void buildMenu();
    void fillSignalLists();
    void fillNodeLists();
    void updateControls();
    void updateChannelLook(int n);
    void clearReading(int n);
    void applyMeter(int n);
    void restartAxes();
    void onReading(int n);
    void onPiPoint(double time, double feedback, double input, double output);
    void onPiState();
    void resetMaxima(int n);
    void applyPiSpan(int index);

    MonitorController m_controller;
    SignalScaling &m_scaling;
    bool m_filling = false;
    bool m_closing = false;

    QTabWidget *m_pages = nullptr;
    std::array<Channel, MonitorController::ChannelCount> m_channels;
    StripChart *m_piChart = nullptr;
    std::array<QLabel *, 3> m_piTexts{};
    std::array<Knob *, 3> m_knobs{};
    QLabel *m_piHint = nullptr;
    QComboBox *m_piNode = nullptr;
    QComboBox *m_piSpan = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_paused = nullptr;
    QPushButton *m_start = nullptr, *m_stop = nullptr, *m_demo = nullptr;
    ReportActions *m_reports = nullptr;
    QAction *m_keypadAct = nullptr, *m_scanAct = nullptr, *m_treeAct = nullptr, *m_stopAct = nullptr,
            *m_demoAct = nullptr;
};
