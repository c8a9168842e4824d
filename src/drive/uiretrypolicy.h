#pragma once

#include "link/retrypolicy.h"

#include <QString>

class Ui;

// The program's retry policy: asks through the interaction port. A failed
// operation opens the "Error Detected" dialog, a request while offline says
// so and offers the communication setup, a failed open warns.
class UiRetryPolicy : public RetryPolicy {
public:
    static const QString OfflineText;
    static const QString PortOpenFailedText;
    static const QString IpInvalidText;

    explicit UiRetryPolicy(Ui &ui) : m_ui(ui) {}

    void requestWhileOffline() override;
    void openFailed(LinkOpenFailure failure, const QString &reason) override;

protected:
    Choice askAfterFailure(const QString &text, LinkFault fault, bool ignorable) override;

private:
    Ui &m_ui;
    // A dialog closed by its frame repeats the previous decision.
    bool m_retryChoice = false;
};
