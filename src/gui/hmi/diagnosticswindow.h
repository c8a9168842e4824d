#pragma once

#include "hmi/diagnosticscontroller.h"
#include "report/reportformat.h"

#include <QDialog>

#include <array>
#include <functional>

class Led;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class ReportActions;
class ReportModel;
struct ProjectInfo;

// "Status and Fault Diagnoses": the drive's status words as lamps, its
// signals, inputs, outputs and analog channels, the active fault and the
// fault log, read in a cycle; the status report. The logic is the
// DiagnosticsController; this binds the controls to it.
class DiagnosticsWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int StatusBarMs = 500;

    DiagnosticsWindow(const DiagnosticsContext &context, bool openedOffline, const ProjectInfo &project,
                      QWidget *parent = nullptr);
    ~DiagnosticsWindow() override;

    DiagnosticsController &controller() { return m_controller; }
    // Opens a help topic; unset, Help does nothing.
    std::function<void(const QString &topic)> help;
    // The Network Tree window for viewing; unset, the entry does nothing.
    std::function<void()> viewNetwork;

    // The status report as it would be printed now.
    ReportModel report() const;

    // The buttons and menu entries.
    void startCommand();
    void stopCommand();
    void demoCommand();
    void previewCommand();
    void printCommand();
    void exportCommand(ReportFormat format);
    void mailCommand();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QWidget *buildStatusPage();
    QWidget *buildIoPage();
    QWidget *buildFaultPage();
    QWidget *buildExportPage();
    void buildMenus();
    void refreshDisplays();
    void refreshState();
    void refreshStatusBar();
    void refreshNodeList();
    void closeNow();

    DiagnosticsController m_controller;
    const ProjectInfo &m_project;
    bool m_opened = false;
    bool m_closed = false;

    QTabWidget *m_tabs = nullptr;
    QComboBox *m_nodeBox = nullptr;
    QPushButton *m_start = nullptr, *m_stop = nullptr, *m_demo = nullptr;
    QAction *m_startAct = nullptr, *m_stopAct = nullptr, *m_keypadAct = nullptr, *m_scanAct = nullptr,
            *m_treeAct = nullptr;
    QLabel *m_linkPanel = nullptr, *m_statusPanel = nullptr;
    QWidget *m_waitPanel = nullptr;
    QTimer *m_statusTimer = nullptr;

    std::array<Led *, DiagnosticsValues::LampCount> m_lamps{};
    std::array<QLabel *, DiagnosticsValues::SignalCount> m_signals{};
    std::array<QLabel *, DiagnosticsValues::SignalCount> m_units{};
    QLabel *m_faultMnemonic = nullptr, *m_faultDescription = nullptr;
    Led *m_faultActive = nullptr;
    std::array<QLabel *, 1 + DiagnosticsValues::FaultRecordCount> m_records{};
    std::array<Led *, DiagnosticsValues::LogicInputCount> m_inputs{};
    std::array<Led *, DiagnosticsValues::RelayCount> m_relays{};
    std::array<Led *, DiagnosticsValues::LogicOutputCount> m_outputs{};
    std::array<QLabel *, DiagnosticsValues::AnalogInputCount> m_analogIn{};
    std::array<QLabel *, DiagnosticsValues::AnalogOutputCount> m_analogOut{};
    std::array<QLabel *, DiagnosticsValues::CounterCount> m_counters{};

    ReportActions *m_reports = nullptr;
    QLineEdit *m_mailTo = nullptr, *m_mailSubject = nullptr;
    QPlainTextEdit *m_mailMessage = nullptr;
    QLabel *m_mailStatus = nullptr;
    QPushButton *m_mailButton = nullptr;
};
