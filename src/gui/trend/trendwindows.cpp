/*
 * Creates the trend recorder window on first use and keeps it for later opens, passing it the
 * program state and the shell callbacks stored so far. Each setter stores its callback and
 * forwards it to a window that already exists, so setters may run before or after window().
 */
#include "gui/trend/trendwindows.h"

#include "app/programstate.h"
#include "gui/trend/trendrecorderwindow.h"
#include "platform/runtimefolder.h"

#include <QDir>
#include <QFileInfo>

TrendWindows::TrendWindows(ProgramState &state, Ui &ui, QSettings &store, QWidget *parent)
    : QObject(parent), m_state(state), m_ui(ui), m_store(store), m_parent(parent)
{}

TrendWindows::~TrendWindows()
{
    delete m_window;
}

TrendRecorderWindow *TrendWindows::window()
{
    if (!m_window) {
        TrendContext context{m_state.db,
                             m_state.comm,
                             m_state.network,
                             m_state.project,
                             m_ui,
                             m_state.link.get(),
                             m_state.scheduler.get(),
                             m_keypad,
                             privateRuntimeFolder()};
        m_window = new TrendRecorderWindow(context, m_store, m_parent);
        m_window->setReportLines(&m_state.shell.reportLines);
        m_window->editReportInformation = m_reportEditor;
        m_window->scanNetwork = m_scanNetwork;
        m_window->viewNetwork = m_viewNetwork;
        m_window->help = m_help;
        // Connects only when a scale editor was set before the window existed; otherwise
        // setScaleEditor() makes the connection later.
        connectScaleEditor();
    }
    return m_window;
}

void TrendWindows::connectScaleEditor()
{
    if (!m_window || !m_scaleEditor)
        return;
    // The window is the connection's context, so the handler goes with it; m_scaleEditor is read
    // at each request, so a replaced editor takes effect without reconnecting.
    connect(m_window, &TrendRecorderWindow::scaleChannelRequested, m_window, [this](int channel) {
        double maximum = 0;
        bool on = false;
        // The channel's fixed scale changes only when the editor returns true; on cancel the 0 and
        // false defaults are dropped.
        if (m_scaleEditor(m_window, channel, &maximum, &on))
            m_window->setFixedScale(channel, maximum, on);
    });
}

void TrendWindows::setHelp(std::function<void(const QString &topic)> help)
{
    m_help = std::move(help);
    if (m_window)
        m_window->help = m_help;
}

void TrendWindows::setScaleEditor(ScaleEditor editor)
{
    // Only the first editor set after an empty one connects; later ones just replace the function
    // the existing connection calls.
    const bool first = !m_scaleEditor;
    m_scaleEditor = std::move(editor);
    if (first)
        connectScaleEditor();
}

void TrendWindows::setKeypadHost(KeypadHost *host)
{
    m_keypad = host;
    if (m_window)
        m_window->recorder().setKeypadHost(host);
}

void TrendWindows::setReportInformationEditor(std::function<void(QStringList &lines)> editor)
{
    m_reportEditor = std::move(editor);
    if (m_window)
        m_window->editReportInformation = m_reportEditor;
}

void TrendWindows::setNetworkCommands(std::function<void()> scan, std::function<void()> view)
{
    m_scanNetwork = std::move(scan);
    m_viewNetwork = std::move(view);
    if (m_window) {
        m_window->scanNetwork = m_scanNetwork;
        m_window->viewNetwork = m_viewNetwork;
    }
}

void TrendWindows::openRecorder()
{
    if (m_state.transfer.busy)
        return;
    TrendRecorderWindow *w = window();
    // Playback-only when there is no link or the link is offline.
    w->setPlaybackOnly(!(m_state.link && m_state.link->online()));
    // The settings file's name, as a trend file.
    const QString current = m_state.shell.currentFile;
    // Same folder and name as the settings file with a .KDO suffix: "/proj/pump.cfg" gives
    // "/proj/pump.KDO". With no current file the name is empty.
    w->recorder().setProposedSaveName(
        current.isEmpty() ? QString()
                          : QFileInfo(current).dir().filePath(QFileInfo(current).completeBaseName() + ".KDO"));
    w->exec();
    emit closed();
}
