#pragma once

#include <QString>

#include <functional>

class CommandSteps;

// The items of the drive network tree that "Go!" acts on.
enum class NetworkItem { None, Parameters, MonitorPanel, TrendRecorder, Keypad, Diagnostics };

// "Go!" of the network bar (the main window's and the terminal view's): the
// item chosen in the network tree decides what opens, for the drive under
// which it stands.
class NetworkGo {
public:
    static const QString ModelMessage; // "DRIVE TYPE NOT SUPPORTED by PROGRAM!"
    // How much of an item's text decides.
    static constexpr int DecidingLength = 30;

    explicit NetworkGo(CommandSteps &steps) : m_steps(steps) {}

    // The kind of an item by its text: the first of ": Parameters",
    // ": Monitor Panel", ": Trend Recorder", ": HMI (Keypad)" and
    // ": Diagnostics" contained in its first 30 characters, letter case ignored.
    static NetworkItem itemKind(const QString &text);
    // The station the item stands under: the number in its first three
    // characters, or -1.
    static int stationOf(const QString &text);

    // "Go!" on the selected item's text (empty when the drop-down shows none):
    // the station becomes the active drive address, then the window opens or
    // ": Parameters" reads the drive. Returns what was acted on.
    NetworkItem go(const QString &itemText);

    // Runs the main window's command of a monitor, trend recorder, keypad or
    // diagnostics item. Unset: nothing opens.
    std::function<void(NetworkItem)> openWindow;

private:
    // ": Parameters": identify, take over firmware and model, read all, overview.
    void readParameters();

    CommandSteps &m_steps;
};
