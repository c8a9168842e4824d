#pragma once

#include "core/ui.h"
#include "drive/discoverywindows.h"
#include "drive/networkstate.h"

#include <QString>
#include <QStringList>

#include <functional>

class ModbusLink;
class ParameterDatabase;
class ProgramSettings;
class Ui;

// Identification of drives by their drive type code (registers 3011, 3012)
// and firmware word (3303), and the network tree built from a scan.
class DriveDiscovery {
public:
    static const QString RootText;      // "KD Series Drive Network"
    static const QString ConnectedText; // the main window's "Drive Connected?" body
    static const QString ConnectedNote; // ... and its note

    struct Identity {
        int firmware = -1; // firmware word, or -1
        qint64 code = -1;  // drive type code, or -1
    };

    DriveDiscovery(ParameterDatabase &db, ModbusLink &link, ProgramSettings &settings, NetworkState &network, Ui &ui,
                   DiscoveryWindows &windows)
        : m_db(db), m_link(link), m_settings(settings), m_network(network), m_ui(ui), m_windows(windows)
    {}

    // The drive type code of a station: the code when a listed model has it,
    // 0 when none has, -1 when the high word could not be read.
    qint64 identifyDriveModel(int station, bool probe);
    // The drive on the current address; fills and (option L12) shows "Scan Results".
    Identity identifyConnectedDrive();

    // "Drive Network": the modal scan window (which runs NetworkScan).
    void scanNetwork();
    // "Network Tree" in selection mode: the chosen station or -1.
    int selectNetworkNode();
    // "Network Tree" for viewing only.
    void showNetworkTree();
    // "Drive Connected?" with the main window's texts: 0 closed, 1 No, 2 Yes.
    DiscoveryWindows::DriveConnectedAnswer askDriveConnected();

    // The model name of a drive type code for the node table and the tree.
    QString modelNameFor(qint64 code) const;

    // Texts of the trees.
    static QString nodeNumber(int station);
    static QString driveNodeText(int station, const QString &modelName);
    static QStringList scanChildTexts(int station, quint16 firmware);
    // The tree of the "Network Tree" window: one firmware child per drive.
    static DriveTreeNode selectionTree(const NetworkState &network);
    // The station a pressed item stands for: its first three characters when
    // its text holds " KD Series Drive", else -1.
    static int stationOfItemText(const QString &text);

private:
    ParameterDatabase &m_db;
    ModbusLink &m_link;
    ProgramSettings &m_settings;
    NetworkState &m_network;
    Ui &m_ui;
    DiscoveryWindows &m_windows;
};

// What the "Drive Network" window shows while a scan runs.
class ScanObserver {
public:
    virtual ~ScanObserver() = default;
    virtual void scanLimit(int limit) { (void)limit; } // the display shows 0 and the limit
    virtual void scanAddress(int address) { (void)address; }
    virtual void scanProgressReset() {}
    // The scan is over: the window closes (it may be closed already).
    virtual void scanClose() {}
};

// The scan of addresses 1..NSC: the node table, NetworkScanned, the trees.
class NetworkScan {
public:
    NetworkScan(ParameterDatabase &db, ModbusLink &link, ProgramSettings &settings, NetworkState &network, Ui &ui)
        : m_db(db), m_link(link), m_settings(settings), m_network(network), m_ui(ui)
    {}

    // The limit N: option "NSC" clamped to 1..254.
    int limit() const;
    // Runs the scan once; pending events are processed before every address,
    // so "&Cancel" (Cancel()) ends it there.
    void run(ScanObserver *observer);
    // "&Cancel" and Escape.
    void cancel();
    bool running() const { return m_running; }
    bool done() const { return m_done; }

private:
    void finish(ScanObserver *observer);
    ParameterDatabase &m_db;
    ModbusLink &m_link;
    ProgramSettings &m_settings;
    NetworkState &m_network;
    Ui &m_ui;
    bool m_running = false;
    bool m_done = false;
};

// The drive selection window's rules (DriveSelectionDialog): its lists, Scan, Accept,
// Cancel and the scan procedure that identifies the connected drive.
class DriveSelection {
public:
    static const QString NotConnectedQuestion;
    static const QString ModelChangedQuestion;
    static const QString FirmwareNotSupportedQuestion;
    static const QString FlashCreatedText;

    DriveSelection(ParameterDatabase &db, ModbusLink &link, ProgramSettings &settings, NetworkState &network,
                   DriveSelectionState &selection, Ui &ui, DiscoveryWindows &windows)
        : m_db(db), m_link(link), m_settings(settings), m_network(network), m_selection(selection), m_ui(ui),
          m_windows(windows)
    {}

    DriveSelectionState &state();
    const DriveSelectionState &state() const;

    QStringList firmwareNames() const;
    QStringList modelNames() const;
    // The creation check: false (after its warning) when a list is empty.
    bool checkLists();
    // Rows of the dropped-down lists: the whole list when short, else 8 or 12.
    int firmwareDropRows() const;
    int modelDropRows() const;

    // Showing the window: the lists show the active selection, which is remembered.
    void show();
    // "&Scan": false when it did not identify a drive.
    bool scan();
    // "&Accept": true when the window closes.
    bool accept();
    // "&Cancel" (also losing the focus).
    void cancel();

    // Identifies the connected drive; what happens with the entries found
    // depends on who asks.
    enum class ScanMode {
        ChooseInLists,  // the window's Scan: the lists show the drive's entries
        RecordForTable, // after going online: kept for transferScanDataToTable
    };
    bool scanDriveProcedure(ScanMode mode);
    void transferScanDataToTable();
    // Makes the lists' entries the selection and activates it when something changed.
    bool updateControlTableAndDefaultSettings();
    // The drive's identity differs from the selection: take it over without a
    // question. modelMessage is the warning for an unsupported model.
    // indexAtFoundPosition makes the software index the position of the
    // firmware found, also with "Standard software" on.
    bool adoptDriveSelection(const QString &modelMessage, bool indexAtFoundPosition = false);

    // Called whenever the enabled state of the controls or a list changed.
    std::function<void()> changed;

private:
    void setButtons(bool enabled);
    int standardFirmwarePos() const;
    ParameterDatabase &m_db;
    ModbusLink &m_link;
    ProgramSettings &m_settings;
    NetworkState &m_network;
    DriveSelectionState &m_selection;
    Ui &m_ui;
    DiscoveryWindows &m_windows;
};

// The link closed: the network-scanned state no longer holds.
void watchLinkForNetwork(ModbusLink &link, NetworkState &network);
