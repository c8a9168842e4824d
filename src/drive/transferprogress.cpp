/*
 * Relays each transfer report as a signal and tracks whether the progress is shown. That
 * visibility makes a repeated hide silent and gates abort, which sets the program-wide flag it
 * refers to.
 */
#include "drive/transferprogress.h"

void TransferProgress::show()
{
    m_visible = true;
    emit shown();
}

void TransferProgress::hide()
{
    if (!m_visible)
        return;
    m_visible = false;
    emit hidden();
}

void TransferProgress::setInfo(const QString &text)
{
    emit infoChanged(text);
}

void TransferProgress::setCount(int count)
{
    emit countChanged(count);
}

void TransferProgress::setBar(int position, const QString &valueText, const QString &nameText)
{
    emit barChanged(position, valueText, nameText);
}

void TransferProgress::abort()
{
    // With no progress shown, an abort request leaves the shared flag as it was, so a later
    // transfer does not stop at once.
    if (m_visible)
        m_abortFlag = true;
}
