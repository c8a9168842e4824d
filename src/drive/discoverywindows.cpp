/*
 * Supplies one shared windowless DiscoveryWindows. Its windows answer as though nothing was shown
 * or chosen, but the network scan still runs, with no observer.
 */
#include "drive/discoverywindows.h"

#include "drive/drivediscovery.h"

namespace {

class NoDiscoveryWindows : public DiscoveryWindows {
public:
    bool scanResults(const QString &, const QString &, bool *) override { return false; }
    void driveNetwork(NetworkScan &scan) override { scan.run(nullptr); }
    int networkTree(const NetworkState &, bool) override { return -1; }
    DriveConnectedAnswer driveConnected(const QString &, const QString &) override
    {
        return DriveConnectedAnswer::Closed;
    }
    bool driveSelection(DriveSelection &selection) override
    {
        selection.cancel();
        return false;
    }
};

} // namespace

DiscoveryWindows &DiscoveryWindows::none()
{
    // A function-local static: one instance, built on the first call, serves every caller.
    static NoDiscoveryWindows windows;
    return windows;
}
