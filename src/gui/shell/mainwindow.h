#pragma once

#include "app/linebackup.h"
#include "app/maincommands.h"
#include "app/manualopener.h"
#include "app/updatecheck.h"
#include "link/keypadhost.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>

struct ProgramState;
class NetworkGo;
class ParameterWindows;
class TrendWindows;
class CommunicationTrafficWindow;
class DiagnosticsWindow;
class LinkTraceLog;
class MonitorWindows;
class TerminalView;
class TerminalViewWindow;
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
class HelpWindow;
class KeypadController;
class KeypadWindow;
class QStandardItemModel;
class Ui;

// The main window: menus, tool bars, status panels and timers. Every command
// runs in MainCommands; this window only binds controls to it.
class MainWindow : public QMainWindow, public KeypadHost {
    Q_OBJECT
public:
    static const QString NotAvailable;       // "Not available yet"
    static const QString LayoutKey;          // "MENU/State": the tool-bar layout
    static const QString GeometryKey;        // "MENU/Geometry": size and place of the window
    static const QString CheckingForUpdates; // "Checking for updates..."
    static const QString UpdateAvailable;    // "Update Available"
    static constexpr int HeartbeatMs = 2500;
    static constexpr int StartupDelayMs = 500;
    static constexpr int UpdateCheckDelayMs = 3000;
    static constexpr int FlashMs = 500;

    MainWindow(ProgramState &state, Ui &ui, QSettings &store, QWidget *parent = nullptr);
    ~MainWindow() override;

    MainCommands &commands() { return m_commands; }
    UpdateCheck &updateCheck() { return m_update; }
    ManualOpener &manuals() { return m_manuals; }

    // GetHelp: opens the help window at a topic. Every window's help button
    // ends here.
    void getHelp(const QString &topic);
    HelpWindow *helpWindow() const;
    // Where the help pages are looked for (beside the program, then installed).
    QStringList helpFolders;

    // Opens a page or file with the desktop's application for it (the browser,
    // the PDF viewer). Tests replace it.
    std::function<bool(const QUrl &)> openUrl;

    ParameterWindows &parameterWindows() { return *m_parameters; }
    TrendWindows &trendWindows() { return *m_trend; }
    MonitorWindows &monitorWindows() { return *m_monitor; }

    // "Visual setup": the terminal view, modally.
    void openVisualSetup();
    // "Back up all drives", "Restore from backup", "Compare line to backup".
    void lineCommand(LineBackup::Operation operation);
    // "View > Communication Traffic": the link's trace from the first opening on.
    void openTraffic();
    // "Keypad (HMI)": offline, or online after the warning (and a scan of a
    // drive network), modally.
    void keypadCommand();
    KeypadController &keypad() { return *m_keypad; }
    // Made on first use.
    KeypadWindow *keypadWindow();
    // The keypad beside a polling window (KeypadHost).
    bool keypadOpen() const override;
    void showKeypad() override;
    void closeKeypad() override;

    // "Diagnostics": a new status and fault window, modal, destroyed when it closes.
    void openDiagnostics();
    // The diagnostics window while it is open, else null.
    DiagnosticsWindow *diagnosticsWindow() const { return m_diagnostics; }
    // "Go!" of the network bar on the drop-down's selected item.
    void goNetworkClick();
    // Made on first use.
    TerminalViewWindow *terminalViewWindow();
    TerminalView &terminalView() { return *m_terminalView; }
    NetworkGo &networkGo() { return *m_networkGo; }

    // The three status panels from the program-wide state.
    void refreshStatusPanels();
    QString panel1Text() const;
    QString panel2Text() const;
    QString panel3Text() const;

    // Timer handlers.
    void onStartupQuestionsTimer();
    void onHeartbeatTimer();
    void onWelcomeTimer();
    void onFlashTimer();
    void onUpdateCheckStartTimer();

    // ---- controls (named as the commands they run)
    QMenu *fileMenu, *driveMenu, *startupMenu, *viewMenu, *helpMenu;
    QAction *newAct, *openAct, *openBackupAct, *saveAct, *saveAsAct, *projectInfoAct, *propertiesAct, *exitAct;
    std::array<QAction *, 4> reopenActs{};
    QAction *onlineAct, *driveSelectionAct, *commSetupAct, *simplyStartAct, *overviewProgramAct, *overviewDriveAct,
        *modifiedAct, *quickAct, *visualAct, *searchAct, *readAct, *writeAct, *compareProgramAct, *compareFileAct,
        *restoreAct, *resetDriveAct;
    QAction *backupLineAct, *restoreLineAct, *compareLineAct;
    QAction *trafficAct;
    QAction *keypadAct, *monitorAct, *diagnosticsAct, *trendAct;
    QAction *helpContentsAct, *webAct, *checkUpdatesAct, *aboutAct;
    std::array<QAction *, 6> manualActs{};

    QToolBar *mainBar, *parametersBar, *startupBar, *connectionBar, *networkBar;
    QAction *parametersBtn, *simplyStartBtn, *readBtn, *writeBtn;
    QAction *keypadBtn, *monitorBtn, *diagnosticsBtn, *trendBtn;
    QAction *connectionBtn;
    QComboBox *networkBox; // the network tree drop-down
    QAction *goAct, *scanNetworkAct;
    QLineEdit *searchEdit;
    QAction *searchPictureAct;

    QLabel *linkPanel, *driveTypePanel, *firmwarePanel, *updatePanel, *commLed;
    // What the last command did ("ACC written and stored"), with the time it was done.
    QLabel *statusMessage;
    void showStatusMessage(const QString &text);

    QTimer *startupQuestionsTimer, *heartbeatTimer, *welcomeTimer, *checkUpdateStartTimer, *flashTimer;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBars();
    void buildStatusBar();
    void buildViews();
    void prepareToShow();
    void openProgramProperties();
    void rebuildRecentMenu();
    void showNetworkBar(bool visible);
    void fillNetworkTree();
    void onlineChanged(bool online);
    void setTitle(const QString &title);
    void placeOnScreen();
    void onUpdateCheckStarting();
    void onUpdateCheckFinished(UpdateCheck::Outcome outcome);
    void checkForUpdates();
    void showAbout();
    void openHelpContents();
    void homePageClick();
    QAction *command(const QString &text, const char *icon, const QString &themeName, const QKeySequence &key,
                     const QString &hint, std::function<void()> run);
    // The program's own picture of a command, or the desktop theme's when it has one.
    static QIcon commandIcon(const char *name, const QString &themeName);

    ProgramState &m_state;
    Ui &m_ui;
    QSettings &m_store;
    MainCommands m_commands;
    UpdateCheck m_update;
    ManualOpener m_manuals;
    QPointer<HelpWindow> m_help;
    QStandardItemModel *m_treeModel;
    bool m_shown = false;
    bool m_ledOn = false;
    bool m_closing = false;
    ParameterWindows *m_parameters = nullptr;
    TrendWindows *m_trend = nullptr;
    MonitorWindows *m_monitor = nullptr;
    std::unique_ptr<NetworkGo> m_networkGo;
    std::unique_ptr<TerminalView> m_terminalView;
    TerminalViewWindow *m_terminalWindow = nullptr;
    KeypadController *m_keypad = nullptr;
    KeypadWindow *m_keypadWindow = nullptr;
    DiagnosticsWindow *m_diagnostics = nullptr; // while it is open
    LinkTraceLog *m_traffic = nullptr;
    QPointer<CommunicationTrafficWindow> m_trafficWindow;
};
