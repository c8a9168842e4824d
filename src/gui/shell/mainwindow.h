#pragma once

#include "app/maincommands.h"

#include <QMainWindow>

#include <array>

struct ProgramState;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSettings;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeView;
class QStandardItemModel;
class Ui;

// The main window: menus, tool bars, status panels and timers. Every command
// runs in MainCommands; this window only binds controls to it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static const QString NotAvailable; // "Not available yet"
    static const QString LayoutKey;    // "MENU/State": the tool-bar layout
    static constexpr int HeartbeatMs = 2500;
    static constexpr int StartupDelayMs = 500;
    static constexpr int UpdateCheckDelayMs = 3000;
    static constexpr int FlashMs = 500;

    MainWindow(ProgramState &state, Ui &ui, QSettings &store, QWidget *parent = nullptr);
    ~MainWindow() override;

    MainCommands &Commands() { return m_commands; }

    // The three status panels from the program-wide state.
    void RefreshStatusPanels();
    QString Panel1Text() const;
    QString Panel2Text() const;
    QString Panel3Text() const;

    // Timer handlers.
    void Timer1Timer();
    void Timer2Timer();
    void WelcomeTimerTimer();
    void FlashTimerTimer();

    // ---- controls (named as the commands they run)
    QMenu *FileMenu, *DriveMenu, *StartupMenu, *HelpMenu;
    QAction *NewAct, *OpenAct, *OpenBackupAct, *SaveAct, *SaveAsAct, *ProjectInfoAct, *PropertiesAct, *ExitAct;
    std::array<QAction *, 4> ReopenActs{};
    QAction *OnlineAct, *DriveSelectionAct, *CommSetupAct, *SimplyStartAct, *OverviewProgramAct, *OverviewDriveAct,
        *ModifiedAct, *QuickAct, *VisualAct, *SearchAct, *ReadAct, *WriteAct, *CompareProgramAct, *CompareFileAct,
        *RestoreAct, *ResetDriveAct;
    QAction *KeypadAct, *MonitorAct, *DiagnosticsAct, *TrendAct;
    QAction *HelpContentsAct, *WebAct, *CheckUpdatesAct, *AboutAct;
    std::array<QAction *, 6> ManualActs{};

    QToolBar *MainBar, *ParametersBar, *StartupBar, *ConnectionBar, *NetworkBar;
    QAction *ParametersBtn, *SimplyStartBtn, *ReadBtn, *WriteBtn;
    QAction *KeypadBtn, *MonitorBtn, *DiagnosticsBtn, *TrendBtn;
    QAction *ConnectionBtn;
    QComboBox *NetworkBox; // the network tree drop-down
    QAction *GoAct, *ScanNetworkAct;
    QLineEdit *SearchEdit;
    QAction *SearchPictureAct;

    QLabel *StatusPanel1, *StatusPanel2, *StatusPanel3, *UpdatePanel, *CommLed;

    QTimer *Timer1, *Timer2, *WelcomeTimer, *CheckUpdateStartTimer, *FlashTimer;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildActions();
    void BuildMenus();
    void BuildToolBars();
    void BuildStatusBar();
    void FormShow();
    void Programsetup1Click();
    void RebuildRecentMenu();
    void ShowNetworkBar(bool visible);
    void FillNetworkTree();
    void OnlineChanged(bool online);
    void SetTitle(const QString &title);
    QAction *Command(const QString &text, const char *icon, const QString &themeName, const QKeySequence &key,
                     const QString &hint, std::function<void()> run);
    QAction *Unavailable(const QString &text, const char *icon, const QString &themeName, const QKeySequence &key);

    ProgramState &m_state;
    Ui &m_ui;
    QSettings &m_store;
    MainCommands m_commands;
    QStandardItemModel *m_treeModel;
    bool m_shown = false;
    bool m_ledOn = false;
    bool m_closing = false;
};
