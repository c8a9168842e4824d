/*
 * Supplies the windowless ShellWindows through none(): one static object whose every window
 * declines, so callers without real windows still get answers.
 */
#include "app/shellwindows.h"

namespace {

class NoShellWindows : public ShellWindows {
public:
    bool projectInformation(ProjectInfo &, bool) override { return false; }
    bool backupParameters() override { return false; }
    bool automaticUpdates() override { return false; }
    WelcomeChoice welcomeScreen(bool, QString &, bool &) override { return WelcomeNone; }
};

} // namespace

ShellWindows &ShellWindows::none()
{
    static NoShellWindows windows;
    return windows;
}
