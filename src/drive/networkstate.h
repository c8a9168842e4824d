#pragma once

#include "params/parameterdefinition.h"

#include <QString>
#include <QVector>

#include <array>

// One station address of the drive network as the last scan found it.
struct NodeEntry {
    bool present = false;
    quint16 status = 0;   // register 3201
    quint16 firmware = 0; // firmware version word
    QString modelName;    // at most 25 characters
};

// One item of a network tree; Station is the drive's address for drive nodes,
// 0 for the root and the children.
struct DriveTreeNode {
    QString text;
    int station = 0;
    bool expanded = false;
    QVector<DriveTreeNode> children;
};

// The node table and what the scan and the network tree leave behind.
struct NetworkState {
    static constexpr int NodeCount = 254;
    static constexpr int ModelNameLength = 25;

    std::array<NodeEntry, NodeCount> nodes{};
    bool networkScanned = false;
    bool scanCancelled = false;
    int selectedNode = -1;
    // The main window's network tree and the terminal view's tree selector
    // (copied from the main window's at the end of a scan).
    DriveTreeNode tree;
    DriveTreeNode terminalTree;

    // Station a (1..254).
    NodeEntry &node(int a) { return nodes[size_t(a - 1)]; }
    const NodeEntry &node(int a) const { return nodes[size_t(a - 1)]; }
    int presentCount() const
    {
        int n = 0;
        for (const NodeEntry &e : nodes)
            n += e.present ? 1 : 0;
        return n;
    }
};

// The drive selection window's lists and choices, and the identity of the
// drive found by the last scan procedure.
struct DriveSelectionState {
    int firmwarePos = 0; // the software version list's current entry (0-based)
    int modelPos = 0;    // the drive model list's current entry (0-based)
    int rememberedFirmwarePos = 0;
    int rememberedModelPos = 0;
    ControlMode rememberedMode = ControlMode::VF; // control mode when the window was shown
    int rememberedSoftwareIndex = 0;
    int foundFirmwarePos = -1; // list positions recorded by a mode-1 scan
    int foundModelPos = -1;

    // The connected drive as identified: firmware word, drive type code and the
    // control mode (always VF: no register gives it).
    int driveFirmware = -1;
    qint64 driveKvaCode = -1;
    ControlMode driveControlMode = ControlMode::VF;

    bool acceptEnabled = true, cancelEnabled = true, scanEnabled = true, firmwareListEnabled = true;
};
