/*
 * Backs the terminal view window with texts and node-list state, reading only the parameter
 * database, the link settings and the node table. Hints are cached by slot in m_hints and rebuilt
 * by show() and afterCommand(). For the node list, show() and afterCommand() set the enable flags
 * from networkOnline(), fillNodes() lists the present nodes, and chooseNode() pushes the chosen
 * station to the link as its node address. A parameter search sets m_refreshSuspended, and only
 * networkScanned() clears it, once a scan has found a drive.
 */
#include "hmi/terminalview.h"

#include "core/ui.h"
#include "drive/networkstate.h"
#include "link/commsettings.h"
#include "link/modbuslink.h"
#include "params/parameterdatabase.h"

const QString TerminalView::FormName = QStringLiteral("TVisu");
const QString TerminalView::Caption = QStringLiteral("Visual Programming");
const QString TerminalView::HelpTopic = QStringLiteral("VisualSetup");
const QString TerminalView::NoNetwork = QStringLiteral("No Network");
const QString TerminalView::NotApplicable = QStringLiteral("N/A");
const QString TerminalView::ParameterNotFound = QStringLiteral("Error: Related Parameter can't be found!");
const QString TerminalView::ScanQuestion =
    QStringLiteral("Network has not been scanned!, would you like to scan it now?");
const QString TerminalView::DesignHint = QStringLiteral("Click here to view or modify setting");

// The list starts with the single "No Network" entry, so nodeEntries() is never empty, even before
// show().
TerminalView::TerminalView(ParameterDatabase &db, CommSettings &comm, NetworkState &network, ModbusLink *link, Ui &ui)
    : m_db(db), m_comm(comm), m_network(network), m_link(link), m_ui(ui), m_entries{NoNetwork}
{}

void TerminalView::refreshHints()
{
    // Slots with no code get no hash entry, so hint() returns an empty text for them, and also for
    // the -1 that slotOf gives outside 1..14.
    m_hints.clear();
    const auto &table = TerminalAssignments::slotTable();
    for (int slot = 0; slot < TerminalAssignments::SlotCount; ++slot)
        if (!table[size_t(slot)].isEmpty())
            m_hints.insert(slot, TerminalAssignments::assignmentText(m_db, table[size_t(slot)]));
}

QString TerminalView::hint(TerminalKind kind, int number) const
{
    return m_hints.value(TerminalAssignments::slotOf(kind, number));
}

TerminalView::Configuration TerminalView::ioTerminal(TerminalKind kind, int number) const
{
    Configuration c;
    const QString kindText = TerminalAssignments::kindText(kind);
    c.description = kindText;
    // Out-of-range numbers leave modifiable false and code empty, so relatedEntry reports the
    // error without a lookup.
    if (number < 1 || number > TerminalAssignments::MaxNumber) {
        c.terminal = NotApplicable;
        c.programmedFor = NotApplicable;
        return c;
    }
    // For example, LogicInput 3 gives "Logic Input: LI3".
    c.terminal = kindText + QStringLiteral(": ") + TerminalAssignments::caption(kind, number);
    c.code = TerminalAssignments::code(kind, number);
    c.programmedFor = TerminalAssignments::assignmentText(m_db, c.code);
    c.modifiable = true;
    return c;
}

TerminalView::Configuration TerminalView::powerTerminal(const QString &caption)
{
    Configuration c;
    // An unknown caption leaves terminal and description empty; programmedFor is "N/A" either way,
    // and modifiable stays false.
    if (const PowerTerminal *t = TerminalAssignments::powerTerminal(caption)) {
        c.terminal = t->terminal;
        c.description = t->description;
    }
    c.programmedFor = NotApplicable;
    return c;
}

int TerminalView::relatedEntry(const Configuration &configuration)
{
    // Power and out-of-range terminals give 0 at once; any 0 result shows the error before
    // returning.
    const int entry = configuration.modifiable ? TerminalAssignments::relatedEntry(m_db, configuration.code) : 0;
    if (entry == 0)
        m_ui.error(MessageId::RelatedParameterNotFound, ParameterNotFound);
    return entry;
}

QString TerminalView::modelName() const
{
    if (const DriveModel *m = m_db.findModel(m_db.selectedKvaCode()))
        return m->name;
    return modelText(m_db.selectedKvaCode());
}

// ---------------------------------------------------------------- node list

bool TerminalView::networkBarVisible() const
{
    return m_comm.isNetwork();
}

bool TerminalView::networkOnline() const
{
    // m_link may be null, and then the view counts as offline.
    return m_comm.isNetwork() && m_link && m_link->online();
}

QString TerminalView::nodeEntry(int station)
{
    // Width 2 is a minimum: station 5 gives "Node 05" and 123 gives "Node 123".
    return QStringLiteral("Node %1").arg(station, 2, 10, QLatin1Char('0'));
}

int TerminalView::stationOfEntry(const QString &entry)
{
    // The inverse of nodeEntry: "Node 05" reads as 5; "No Network" fails the prefix and gives -1.
    if (!entry.startsWith(QLatin1String("Node ")))
        return -1;
    bool ok = false;
    const int station = entry.mid(5).trimmed().toInt(&ok);
    return ok ? station : -1;
}

void TerminalView::fillNodes()
{
    m_entries.clear();
    m_index = 0;
    // With no link, current is 0, which matches no node, and m_index stays 0, selecting the first
    // entry.
    const int current = m_link ? m_link->driveAddress() : 0;
    for (int a = 1; a <= NetworkState::NodeCount; ++a) {
        if (!m_network.node(a).present)
            continue;
        if (a == current)
            m_index = int(m_entries.size());
        m_entries << nodeEntry(a);
    }
    // Keeps the list non-empty when the table has no present node.
    if (m_entries.isEmpty())
        m_entries << NoNetwork;
}

void TerminalView::show()
{
    refreshHints();
    // Reset before the online check, so an offline window shows only "No Network" with the list
    // disabled.
    m_entries = {NoNetwork};
    m_index = 0;
    if (!networkOnline()) {
        m_listEnabled = false;
        m_networkCommands = false;
        m_driveSelection = true;
        return;
    }
    m_networkCommands = true;
    m_listEnabled = true;
    // The question comes only for an unscanned network; with runScan unset, a Yes still runs no
    // scan.
    if (!m_network.networkScanned &&
        m_ui.ask(MessageId::TerminalScanQuestion, Ui::Confirmation, ScanQuestion, Ui::Yes | Ui::No) == Ui::Yes &&
        runScan)
        runScan();
    // Checked again because runScan may have just completed a scan.
    if (m_network.networkScanned)
        fillNodes();
    else
        m_entries = {NoNetwork};
    // Applies the selection to the link; for "No Network", stationOfEntry gives -1 and the address
    // is left alone.
    chooseNode(m_index);
}

void TerminalView::chooseNode(int index)
{
    // The index is stored even offline, but the link address changes only while online.
    if (index < 0 || index >= m_entries.size())
        return;
    m_index = index;
    if (!networkOnline())
        return;
    const int station = stationOfEntry(m_entries.at(index));
    if (station >= 1 && station <= NetworkState::NodeCount)
        m_link->setNodeAddress(station);
}

void TerminalView::scanNetwork()
{
    if (runScan)
        runScan();
    // A scan that did not mark the network scanned leaves the list as it was.
    if (!m_network.networkScanned)
        return;
    fillNodes();
    chooseNode(m_index);
}

void TerminalView::networkScanned()
{
    // Only a scan that found at least one node lifts the suspension set by a search.
    if (m_network.networkScanned && m_network.presentCount() > 0)
        m_refreshSuspended = false;
}

void TerminalView::afterCommand(bool search)
{
    refreshHints();
    // Going online or offline through a forwarded command changes what the
    // network controls can do.
    if (!networkOnline()) {
        m_entries = {NoNetwork};
        m_index = 0;
        m_listEnabled = false;
        m_networkCommands = false;
        m_driveSelection = true;
        return;
    }
    m_listEnabled = true;
    m_networkCommands = true;
    if (search) {
        m_refreshSuspended = true;
        return;
    }
    // While suspended, unscanned or empty, the list keeps its entries.
    if (m_refreshSuspended || !m_network.networkScanned || m_network.presentCount() == 0)
        return;
    // The list follows the node table; the current address stays as it is.
    fillNodes();
}
