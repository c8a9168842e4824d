#pragma once

#include "hmi/terminalassignments.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class CommSettings;
class ModbusLink;
class ParameterDatabase;
class Ui;
struct NetworkState;

// The rules of the terminal view: the terminals' hints from the program's
// settings, the "Configuration" dialog's texts, the related parameter of
// "Modify Setting", and the node list of a drive network. It reads nothing
// from the drive; the window binds its controls to this.
class TerminalView {
public:
    static const QString FormName;          // "TVisu"
    static const QString Caption;           // "Visual Programming"
    static const QString HelpTopic;         // "VisualSetup"
    static const QString NoNetwork;         // "No Network"
    static const QString NotApplicable;     // "N/A"
    static const QString ParameterNotFound; // "Error: Related Parameter can't be found!"
    static const QString ScanQuestion;      // "Network has not been scanned!, would you like to scan it now?"
    static const QString DesignHint;        // "Click here to view or modify setting"

    // What the "Configuration" dialog shows for a terminal.
    struct Configuration {
        QString terminal;      // after "Terminal: "
        QString description;   // after "Description:"
        QString programmedFor; // after "Programmed for: "
        bool modifiable = false;
        QString code; // the assignment parameter's code
    };

    TerminalView(ParameterDatabase &db, CommSettings &comm, NetworkState &network, ModbusLink *link, Ui &ui);

    // ---- terminals
    // Every terminal's hint from the settings of the active control mode.
    void refreshHints();
    // The hint of the last refresh; empty when the terminal has no assignment.
    QString hint(TerminalKind kind, int number) const;
    Configuration ioTerminal(TerminalKind kind, int number) const;
    static Configuration powerTerminal(const QString &caption);
    // "Modify Setting": the entry to edit, or 0 after "Error: Related
    // Parameter can't be found!".
    int relatedEntry(const Configuration &configuration);

    // The selected drive model, drawn on the picture of the drive.
    QString modelName() const;

    // ---- the node list
    bool networkBarVisible() const;
    // Showing the window: hints, the node list, the scan question.
    void show();
    const QStringList &nodeEntries() const { return m_entries; }
    int nodeIndex() const { return m_index; }
    bool nodeListEnabled() const { return m_listEnabled; }
    // "Scan Network" and "View Network".
    bool networkCommandsEnabled() const { return m_networkCommands; }
    bool driveSelectionEnabled() const { return m_driveSelection; }
    // Choosing an entry: its node becomes the current drive address.
    void chooseNode(int index);
    // "Scan Network" of this window.
    void scanNetwork();
    // After a tool-bar command; a parameter search suspends the node list's
    // refresh until a scan finds a drive.
    void afterCommand(bool search);
    // A scan finished (from this window or a command it forwarded).
    void networkScanned();

    // "Node 05", "Node 123"; the station of such an entry or -1.
    static QString nodeEntry(int station);
    static int stationOfEntry(const QString &entry);

    // Runs the network scan with the main window's follow-up. Unset: no scan.
    std::function<void()> runScan;

private:
    bool networkOnline() const;
    void fillNodes();

    ParameterDatabase &m_db;
    CommSettings &m_comm;
    NetworkState &m_network;
    ModbusLink *m_link;
    Ui &m_ui;
    QHash<int, QString> m_hints; // by slot
    QStringList m_entries;
    int m_index = 0;
    bool m_listEnabled = false;
    bool m_networkCommands = false;
    bool m_driveSelection = true;
    bool m_refreshSuspended = false;
};
