/*
 * Makes the monitor panel on first use and keeps it until destruction, passing it the program
 * state, the keypad host and the shared scaling. openPanel runs the panel modally, then emits
 * closed.
 */
#include "gui/monitor/monitorwindows.h"

#include "app/programstate.h"
#include "gui/monitor/monitorpanel.h"
#include "monitor/signalscaling.h"

MonitorWindows::MonitorWindows(ProgramState &state, Ui &ui, QSettings &store, QWidget *parent)
    : QObject(parent), m_state(state), m_ui(ui), m_store(store), m_parent(parent),
      m_scaling(std::make_unique<SignalScaling>(store))
{}

MonitorWindows::~MonitorWindows()
{
    delete m_panel;
}

MonitorPanel *MonitorWindows::panel()
{
    if (!m_panel) {
        MonitorContext context{m_state.db, m_state.comm,       m_state.network,         m_state.project, m_ui,
                               m_store,    m_state.link.get(), m_state.scheduler.get(), m_keypad};
        m_panel = new MonitorPanel(context, *m_scaling, m_parent);
        // The forwards read these members when called, so a command left unset does nothing.
        m_panel->scanNetwork = [this] {
            if (scanNetwork)
                scanNetwork();
        };
        m_panel->showNetworkTree = [this] {
            if (showNetworkTree)
                showNetworkTree();
        };
        m_panel->help = [this](const QString &topic) {
            if (help)
                help(topic);
        };
    }
    return m_panel;
}

void MonitorWindows::setKeypadHost(KeypadHost *host)
{
    m_keypad = host;
    // A panel already made gets the host too; a later panel takes m_keypad from its context.
    if (m_panel)
        m_panel->controller().setKeypadHost(host);
}

void MonitorWindows::openPanel()
{
    if (m_state.transfer.busy)
        return;
    // closed is emitted only after the panel has run, never on the busy return.
    panel()->exec();
    emit closed();
}
