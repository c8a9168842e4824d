#pragma once

#include <QString>

struct NetworkState;
class NetworkScan;
class DriveSelection;

// The windows of drive discovery: the drive operations open them through
// this, the program with real windows, kdctl and the tests with their own.
class DiscoveryWindows {
public:
    virtual ~DiscoveryWindows() = default;

    // "Scan Results", modal: shows the software version and model texts with
    // "Hide Dialog" preset; true when the window was shown, *hideDialog then
    // holds the box's state at "&Close".
    virtual bool scanResults(const QString &software, const QString &model, bool *hideDialog) = 0;
    // "Drive Network", modal: runs scan.Run() once, one second after showing.
    virtual void driveNetwork(NetworkScan &scan) = 0;
    // "Network Tree": in selection mode the pressed drive's address or -1;
    // viewing only returns -1.
    virtual int networkTree(const NetworkState &network, bool selectionMode) = 0;
    // "Drive Connected?": closed, "&No" or "&Yes".
    enum class DriveConnectedAnswer { Closed = 0, No = 1, Yes = 2 };
    virtual DriveConnectedAnswer driveConnected(const QString &text, const QString &note) = 0;
    // "Selection" (the drive selection window), modal; true when it closed by "&Accept".
    virtual bool driveSelection(DriveSelection &selection) = 0;

    // A program without windows: no results window, the network scan runs
    // without one, no node is chosen, "Drive Connected?" counts as closed and
    // the selection as cancelled.
    static DiscoveryWindows &none();
};
