#include "app/networkgo.h"

#include "app/commandsteps.h"
#include "app/programstate.h"

const QString NetworkGo::ModelMessage = QStringLiteral("DRIVE TYPE NOT SUPPORTED by PROGRAM!");

NetworkItem NetworkGo::itemKind(const QString &text)
{
    static const struct {
        const char *marker;
        NetworkItem kind;
    } order[] = {
        {": Parameters", NetworkItem::Parameters},        {": Monitor Panel", NetworkItem::MonitorPanel},
        {": Trend Recorder", NetworkItem::TrendRecorder}, {": HMI (Keypad)", NetworkItem::Keypad},
        {": Diagnostics", NetworkItem::Diagnostics},
    };
    const QString deciding = text.left(DecidingLength);
    for (const auto &o : order)
        if (deciding.contains(QLatin1String(o.marker), Qt::CaseInsensitive))
            return o.kind;
    return NetworkItem::None;
}

int NetworkGo::stationOf(const QString &text)
{
    bool ok = false;
    const int station = text.left(3).trimmed().toInt(&ok);
    return ok ? station : -1;
}

NetworkItem NetworkGo::go(const QString &itemText)
{
    if (itemText.isEmpty())
        return NetworkItem::None;
    const NetworkItem kind = itemKind(itemText);
    const int station = stationOf(itemText);
    // The root, a drive and its firmware item do nothing; nor does a text
    // that names no station of the line.
    if (kind == NetworkItem::None || station < 1 || station > NetworkState::NodeCount)
        return NetworkItem::None;
    ProgramState &state = m_steps.state();
    if (state.link)
        state.link->setNodeAddress(station);
    if (kind == NetworkItem::Parameters)
        readParameters();
    else if (openWindow)
        openWindow(kind);
    return kind;
}

void NetworkGo::readParameters()
{
    // A read while a transfer runs would clear the other's replies.
    if (m_steps.busy() || !m_steps.state().link)
        return;
    // The drive's values replace the program's: unsaved changes are offered for saving first.
    if (!m_steps.offerToSaveChanges())
        return;
    ProgramState &state = m_steps.state();
    Ui &ui = m_steps.ui();
    DriveSelection selection = state.driveSelection(ui);
    if (!selection.scanDriveProcedure(DriveSelection::ScanMode::RecordForTable))
        return;
    // Taken over always, also when it equals the selection.
    const bool adopted = selection.adoptDriveSelection(ModelMessage, true);
    if (adopted)
        state.shell.modified = false;
    m_steps.panels();
    if (!adopted)
        return;
    ParameterTransfer transfer = state.parameterTransfer(ui);
    if (!transfer.readAll(state.selection.driveControlMode)) {
        m_steps.panels();
        return;
    }
    state.db.acceptEnabled();
    m_steps.showOverview(ShellEvents::Overview::Program);
    m_steps.panels();
}
