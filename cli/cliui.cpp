#include "cliui.h"

#include "commands.h"

#include "drive/drivediscovery.h"
#include "drive/transferprogress.h"

#include <QTextStream>

void CliUi::sayInOwnWords(const QList<MessageId> &ids)
{
    m_ownWords += ids;
}

Ui::Button CliUi::ask(MessageId id, Kind kind, const QString &text, int buttons)
{
    if (!m_told.contains(id))
        m_told.append(id);
    // A notice has one button, whatever its kind: there is nothing to answer.
    // A warning that offers a choice is a question too.
    const bool choice = (buttons & (buttons - 1)) != 0;
    const bool notice = !choice;
    if (!notice || !m_ownWords.contains(id)) {
        m_last = text;
        static const char *const prefixes[] = {"", "warning: ", "error: ", "question: "};
        // Message texts break lines with CR: a terminal needs LF.
        err() << prefixes[kind] << QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')) << Qt::endl;
    }
    if (notice) {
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
    // No setup window here: the line comes from the command line and was open
    // when the command began, so it was lost on the way; the command says so
    // with how far it got.
    return false;
}

namespace {

class ScanProgress : public ScanObserver {
public:
    explicit ScanProgress(int &address) : m_address(address) {}
    void scanAddress(int address) override { m_address = address; }

private:
    int &m_address;
};

} // namespace

void CliUi::driveNetwork(NetworkScan &scan)
{
    ScanProgress progress(m_scanned);
    scan.run(&progress);
}

bool CliUi::driveSelection(DriveSelection &selection)
{
    selection.cancel();
    err() << "kdctl: the drive selection window cannot be shown here; choose model and firmware with the file or "
             "the drive"
          << Qt::endl;
    return false;
}

void CliUi::watchTransfers(TransferProgress &progress)
{
    QObject::connect(&progress, &TransferProgress::infoChanged, &m_receiver, [this](const QString &text) {
        if (showProgress)
            err() << text << Qt::endl;
    });
    QObject::connect(&progress, &TransferProgress::countChanged, &m_receiver, [this](int count) {
        m_barMax = count;
        m_barPosition = 0;
    });
    QObject::connect(&progress, &TransferProgress::barChanged, &m_receiver,
                     [this](int position, const QString &valueText, const QString &nameText) {
                         m_barPosition = position;
                         if (showProgress && position > 0)
                             err() << position << "/" << m_barMax << " " << nameText << " = " << valueText << Qt::endl;
                     });
}
