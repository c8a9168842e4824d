/*
 * Maps link events onto the program's dialogs. A failed operation's dialog answer becomes a
 * RetryPolicy choice. A request while offline shows an error and then opens the communication
 * setup. Each kind of open failure picks its warning text.
 */
#include "drive/uiretrypolicy.h"

#include "core/ui.h"

const QString UiRetryPolicy::OfflineText =
    QStringLiteral("Communication status: OFFLINE, please select communication setup!");
const QString UiRetryPolicy::PortOpenFailedText = QStringLiteral("Unable to open the selected Communication port!");
const QString UiRetryPolicy::IpInvalidText = QStringLiteral("The IP Address is not valid!");

RetryPolicy::Choice UiRetryPolicy::askAfterFailure(const QString &text, LinkFault fault, bool ignorable)
{
    (void)fault; // the dialog shows the text
    // Retry and Abort are remembered in m_retryChoice. An Ignore on a failure that is not
    // ignorable, or any other button, falls through to the remembered choice, which starts as
    // Abort.
    switch (m_ui.reportCommError(text, ignorable)) {
    case Ui::Retry: m_retryChoice = true; break;
    case Ui::Abort: m_retryChoice = false; break;
    case Ui::Ignore:
        if (ignorable)
            return Choice::Ignore;
        break;
    default: break; // closed by its frame: the previous decision stands
    }
    return m_retryChoice ? Choice::Retry : Choice::Abort;
}

void UiRetryPolicy::requestWhileOffline()
{
    m_ui.error(MessageId::Offline, OfflineText);
    m_ui.openCommunicationSetup();
}

void UiRetryPolicy::openFailed(LinkOpenFailure failure, const QString &reason)
{
    switch (failure) {
    case LinkOpenFailure::AddressUnreachable: m_ui.warn(MessageId::IpInvalid, IpInvalidText); break;
    // The reason is added after a blank line only when it is not empty; otherwise the plain port
    // text is shown.
    case LinkOpenFailure::PortRefused:
        // A port this account may not use: the warning says what to do, as kdctl does.
        m_ui.warn(MessageId::PortOpenFailed,
                  reason.isEmpty() ? PortOpenFailedText : PortOpenFailedText + QStringLiteral("\r\r") + reason);
        break;
    // None, PortUnavailable and NoMedium all get the same plain port-open warning.
    case LinkOpenFailure::None:
    case LinkOpenFailure::PortUnavailable:
    case LinkOpenFailure::NoMedium: m_ui.warn(MessageId::PortOpenFailed, PortOpenFailedText); break;
    }
}
