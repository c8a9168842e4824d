#pragma once

#include "link/linkfault.h"
#include "link/linktransport.h"

#include <QString>

// What the link asks of whoever runs it when a register operation has failed,
// or the line cannot be used: the link moves frames and judges replies, the
// questions to the user are answered above it. The program answers with its
// dialogs, kdctl from its flags, tests from a script.
class RetryPolicy {
public:
    enum class Choice { Retry, Abort, Ignore };

    virtual ~RetryPolicy() = default;

    // The program option "Ignore parameter communication errors": a failure
    // that may be ignored is ignored without asking.
    bool ignoreParameterErrors = false;

    // A failed operation, after the attempts the link makes by itself: try
    // again, give up, or (only when `ignorable`) go on without it.
    Choice decide(const QString &text, LinkFault fault, bool ignorable)
    {
        if (ignorable && ignoreParameterErrors)
            return Choice::Ignore;
        const Choice c = askAfterFailure(text, fault, ignorable);
        return c == Choice::Ignore && !ignorable ? Choice::Abort : c;
    }

    // A request found the link offline; the request fails afterwards.
    virtual void requestWhileOffline() {}
    // The link could not be opened; `reason` is the medium's own account.
    virtual void openFailed(LinkOpenFailure failure, const QString &reason)
    {
        (void)failure;
        (void)reason;
    }

protected:
    virtual Choice askAfterFailure(const QString &text, LinkFault fault, bool ignorable) = 0;
};

// Gives up at once and tells nobody: for callers that report failures
// themselves from the link's fault.
class GiveUpPolicy : public RetryPolicy {
protected:
    Choice askAfterFailure(const QString &, LinkFault, bool) override { return Choice::Abort; }
};
