#include "cliui.h"

#include "commands.h"

#include "drive/drivediscovery.h"

#include <QTextStream>

Ui::Button CliUi::ask(MessageId, Kind kind, const QString &text, int buttons)
{
    m_last = text;
    static const char *const prefixes[] = {"", "warning: ", "error: ", "question: "};
    // Message texts break lines with CR: a terminal needs LF.
    err() << prefixes[kind] << QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')) << Qt::endl;
    // A notice has one button; a warning that offers a choice is a question too.
    const bool choice = (buttons & (buttons - 1)) != 0;
    if (kind != Confirmation && !choice) {
        // A notice: take its one button, or the positive one.
        if (buttons & Ok)
            return Ok;
        if (buttons & Yes)
            return Yes;
        if (buttons & Close)
            return Close;
        return NoButton;
    }
    if (m_assumeYes) {
        if (buttons & Yes)
            return Yes;
        if (buttons & Ok)
            return Ok;
    }
    m_refused = true;
    err() << "kdctl: the question above needs an answer; run again with --yes to answer Yes" << Qt::endl;
    if (buttons & Cancel)
        return Cancel;
    if (buttons & No)
        return No;
    return NoButton;
}

Ui::Button CliUi::reportCommError(const QString &text, bool ignorable)
{
    Q_UNUSED(ignorable);
    m_last = text;
    err() << "error: " << text << Qt::endl;
    return Abort;
}

bool CliUi::openCommunicationSetup()
{
    // No setup window here: the link settings come from the command line.
    err() << "kdctl: the link is offline; give the line with --port or --tcp" << Qt::endl;
    return false;
}

void CliUi::driveNetwork(NetworkScan &scan)
{
    scan.run(nullptr);
}

bool CliUi::driveSelection(DriveSelection &selection)
{
    selection.cancel();
    err() << "kdctl: the drive selection window cannot be shown here; choose model and firmware with the file or "
             "the drive"
          << Qt::endl;
    return false;
}

void CliUi::transferSetInfo(const QString &text)
{
    if (showProgress)
        err() << text << Qt::endl;
}

void CliUi::transferSetBar(int position, const QString &valueText, const QString &nameText)
{
    if (showProgress && position > 0)
        err() << position << "/" << m_barMax << " " << nameText << " = " << valueText << Qt::endl;
}
