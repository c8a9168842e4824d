#pragma once

#include <QString>

// The texts of the online/offline display of the main window and the terminal view.
struct LinkDisplay {
    QString mainCaption, mainHint, terminalCaption, terminalHint;
    static LinkDisplay For(bool online);
};
