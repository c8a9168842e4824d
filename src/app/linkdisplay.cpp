/*
 * Picks the caption and hint texts for the main window and the terminal view from the link state.
 * Each hint offers the opposite state, and the & marks a shortcut letter.
 */
#include "app/linkdisplay.h"

LinkDisplay LinkDisplay::For(bool online)
{
    if (online)
        return {QStringLiteral("&ONLINE"), QStringLiteral("Click here to go Offline!"), QStringLiteral("ONLINE"),
                QStringLiteral("Press here to go Offline!")};
    return {QStringLiteral("&OFFLINE"), QStringLiteral("Click here to go Online!"), QStringLiteral("OFFLINE"),
            QStringLiteral("Press here to go Online!")};
}
