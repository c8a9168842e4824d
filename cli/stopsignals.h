#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// Ctrl+C (SIGINT) and SIGTERM for a command that must finish its work when
// asked to stop (a recording keeps what it recorded): while this lives, the
// signals only write one byte to a pipe, and `stop` runs from the event loop
// with the signal's number. Where the system has no such signals nothing is
// installed and they keep their default effect.
class StopSignals {
public:
    explicit StopSignals(std::function<void(int signalNumber)> stop);
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    bool installed() const { return m_installed; }

private:
    std::function<void(int)> m_stop;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_installed = false;
};
