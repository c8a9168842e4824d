#pragma once

#include <QString>
#include <QVector>

#include <array>

// One station address of the drive network as the last scan found it.
struct NodeEntry {
    bool Present = false;
    quint16 Status = 0;   // register 3201
    quint16 Firmware = 0; // firmware version word
    QString ModelName;    // at most 25 characters
};

// One item of a network tree; Station is the drive's address for drive nodes,
// 0 for the root and the children.
struct DriveTreeNode {
    QString Text;
    int Station = 0;
    bool Expanded = false;
    QVector<DriveTreeNode> Children;
};

// The node table and what the scan and the network tree leave behind.
struct NetworkState {
    static constexpr int NodeCount = 254;
    static constexpr int ModelNameLength = 25;

    std::array<NodeEntry, NodeCount> Nodes{};
    bool NetworkScanned = false;
    bool ScanCancelled = false;
    int SelectedNode = -1;
    // The main window's network tree and the terminal view's tree selector
    // (copied from the main window's at the end of a scan).
    DriveTreeNode Tree;
    DriveTreeNode TerminalTree;

    // Station a (1..254).
    NodeEntry &Node(int a) { return Nodes[size_t(a - 1)]; }
    const NodeEntry &Node(int a) const { return Nodes[size_t(a - 1)]; }
    int PresentCount() const
    {
        int n = 0;
        for (const NodeEntry &e : Nodes)
            n += e.Present ? 1 : 0;
        return n;
    }
};

// The drive selection window's lists and choices, and the identity of the
// drive found by the last scan procedure.
struct DriveSelectionState {
    int FirmwarePos = 0;          // the software version list's current entry (0-based)
    int ModelPos = 0;             // the drive model list's current entry (0-based)
    int RememberedFirmwarePos = 0;
    int RememberedModelPos = 0;
    int RememberedMode = 0;       // control mode when the window was shown
    int RememberedSoftwareIndex = 0;
    int FoundFirmwarePos = -1;    // list positions recorded by a mode-1 scan
    int FoundModelPos = -1;

    // The connected drive as identified: firmware word, drive type code and the
    // control mode (always VF: no register gives it).
    int DriveFirmware = -1;
    qint64 DriveKvaCode = -1;
    int DriveControlMode = 0;

    bool AcceptEnabled = true, CancelEnabled = true, ScanEnabled = true, FirmwareListEnabled = true;
};
