#include "cliui.h"

#include "commands.h"

#include <QTextStream>

Ui::Button CliUi::ask(Kind kind, const QString &text, int buttons)
{
    m_last = text;
    static const char *const prefixes[] = {"", "warning: ", "error: ", "question: "};
    Err() << prefixes[kind] << text << Qt::endl;
    if (kind != Confirmation) {
        // A notice: take its one button, or the positive one.
        if (buttons & Ok) return Ok;
        if (buttons & Yes) return Yes;
        if (buttons & Close) return Close;
        return NoButton;
    }
    if (m_assumeYes) {
        if (buttons & Yes) return Yes;
        if (buttons & Ok) return Ok;
    }
    m_refused = true;
    Err() << "kdctl: the question above needs an answer; run again with --yes to answer Yes" << Qt::endl;
    if (buttons & Cancel) return Cancel;
    if (buttons & No) return No;
    return NoButton;
}

Ui::Button CliUi::reportCommError(const QString &text, bool ignorable)
{
    Q_UNUSED(ignorable);
    m_last = text;
    Err() << "error: " << text << Qt::endl;
    return Abort;
}
