#pragma once

#include "hmi/terminalassignments.h"

#include <QMainWindow>

#include <functional>

class ModbusLink;
class QAction;
class QComboBox;
class QEventLoop;
class QSettings;
class QStandardItemModel;
class QToolBar;
class TerminalConfigurationDialog;
class TerminalStrip;
class TerminalView;
struct NetworkState;

// The main window's commands that the terminal view repeats. Each is run by
// triggering it; a missing one leaves its item disabled.
struct TerminalViewCommands {
    QAction *newProject = nullptr, *open = nullptr, *openBackup = nullptr, *save = nullptr, *saveAs = nullptr,
            *projectInformation = nullptr, *programSetup = nullptr;
    QAction *serialSetup = nullptr, *driveSelection = nullptr, *online = nullptr, *readAll = nullptr,
            *writeAll = nullptr, *compareProgram = nullptr, *compareFile = nullptr, *overviewProgram = nullptr,
            *overviewDrive = nullptr, *modified = nullptr, *search = nullptr, *restore = nullptr,
            *initializeDrive = nullptr, *quickSetup = nullptr, *simplyStart = nullptr;
    QAction *keypad = nullptr, *monitor = nullptr, *diagnostics = nullptr, *trend = nullptr;
    QAction *manual = nullptr;
    // The pictures of the online button, "Go!", "Scan Network" and help.
    QAction *onlinePicture = nullptr, *go = nullptr, *scan = nullptr, *helpPicture = nullptr;
};

// "Visual Programming" (TVisu): the drive's terminal strip with the
// assignments from the program's settings, the "Configuration" dialog, and
// tool bars that repeat the main window's commands and offer the network's
// nodes. Created once and shown modally; every rule is in TerminalView.
class TerminalViewWindow : public QMainWindow {
    Q_OBJECT
public:
    static const QString LayoutKey; // "VISUAL/MENU/State": the bar layout

    TerminalViewWindow(TerminalView &view, const TerminalViewCommands &commands, NetworkState &network,
                       ModbusLink *link, QSettings &store, QWidget *parent = nullptr);
    ~TerminalViewWindow() override;

    // Set by the owner.
    std::function<void(const QString &topic)> help;
    // The single-parameter editor on an entry, highlighted; beforeShow runs
    // once it is filled, before it is shown modally.
    std::function<void(int entry, const std::function<void()> &beforeShow)> editParameter;
    // The parameter overview of a search text.
    std::function<void(const QString &text)> searchOverview;
    // "Go!" on an item text of the network tree.
    std::function<void(const QString &itemText)> goNetwork;
    // "View Network": the network tree for viewing.
    std::function<void()> viewNetwork;
    // Called when the configuration dialog is about to show (tests act there).
    std::function<void(TerminalConfigurationDialog &)> dialogShown;

    // Shows the window modally until it is closed ("Exit" closes it only).
    void exec();
    // What showing does before the window runs: hints, node list, scan question.
    void prepare();

    // A scan finished: the tree selector takes the new copy.
    void networkTreeChanged();

    // ---- the window's actions
    void onIoTerminalClicked(TerminalKind kind, int number);
    void onPowerTerminalClicked(const QString &caption);
    void onGroupClicked(TerminalGroup group);
    void onNodeChosen(int index);
    void onScanNetworkClicked();
    void onGoClicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The menu entry with this text.
    QAction *action(const QString &text) const;
    QAction *forward(QAction *target, const QString &text, const QKeySequence &key, bool search = false);
    void buildMenusAndBars(const TerminalViewCommands &c);
    void refreshControls();
    void refreshHints();
    void afterCommand(bool search);
    void onlineChanged(bool online);
    void fillTree();

    TerminalView &m_view;
    NetworkState &m_network;
    ModbusLink *m_link;
    QSettings &m_store;
    TerminalStrip *m_strip;
    TerminalConfigurationDialog *m_dialog;
    QStandardItemModel *m_treeModel;
    QComboBox *m_treeBox = nullptr;
    QComboBox *m_nodeBox = nullptr;
    QToolBar *m_networkBar = nullptr;
    QAction *m_onlineButton = nullptr;
    QAction *m_onlinePicture = nullptr;
    QAction *m_goAct = nullptr, *m_scanAct = nullptr, *m_viewAct = nullptr, *m_driveSelectionAct = nullptr;
    QList<QAction *> m_actions;
    QEventLoop *m_loop = nullptr;
    bool m_filling = false;
    bool m_placed = false;
};
