/*
 * File-menu commands built on CommandSteps and DriveCommands. New, Open, Reopen and Open Backup
 * each first offer to save unsaved changes, then load through the steps. Save and Save As write a
 * .KDS settings file with writeSettingsFile. They update shell.currentFile, the modified mark and
 * the recent-file list stored in QSettings. The constructor hands the steps a callback to Save As,
 * so other steps can start it. Open Backup goes on into DriveCommands for the setup window and
 * Write All.
 */
#include "app/filecommands.h"

#include "app/commandsteps.h"
#include "app/commandtexts.h"
#include "app/drivecommands.h"
#include "app/programstate.h"
#include "app/shellevents.h"
#include "core/ui.h"
#include "drive/drivediscovery.h"
#include "drive/parametertransfer.h"
#include "files/settingsfile.h"
#include "files/tableactivation.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// The file name without its extension: everything before the last dot of the
// name part (a dot in a folder name does not count).
QString withoutExtension(const QString &name, QString *extension)
{
    // Both separators count, and a missing one gives -1. Example: "C:\a.b\proj" has its last dot
    // before the backslash, so there is no extension and the name is unchanged. "dir/proj.txt"
    // gives ".txt" and "dir/proj". With no dot and no slash, -1 <= -1 also means no extension.
    const qsizetype slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash) {
        extension->clear();
        return name;
    }
    *extension = name.mid(dot); // with the dot
    return name.left(dot);
}

} // namespace

FileCommands::FileCommands(CommandSteps &steps, DriveCommands &drive)
    : m_steps(steps), m_drive(drive), m_state(steps.state()), m_ui(steps.ui()), m_store(steps.store()),
      m_events(steps.events())
{
    // The lambda captures this, so this object must outlive any use of saveAsCommand by the steps.
    m_steps.saveAsCommand = [this] { saveAs(); };
}

void FileCommands::newProject()
{
    ShellState &shell = m_state.shell;
    if (!m_steps.offerToSaveChanges())
        return;
    // Built-in values and an empty project replace the current ones before the busy check. Project
    // information accepted (true) goes on to drive selection.
    shell.modified = false;
    m_steps.restoreBuiltIn();
    m_state.project.clear();
    if (m_steps.busy())
        return;
    if (m_state.windows().projectInformation(m_state.project, false))
        m_steps.showDriveSelection();
    m_steps.panels();
    // With no current file, the next Save goes to Save As.
    shell.currentFile.clear();
}

void FileCommands::open()
{
    if (m_steps.busy() || !m_steps.offerToSaveChanges())
        return;
    if (!m_steps.loadChosenFile(CommandSteps::LoadKind::Open, CommandText::OpenTitle, CommandText::ProgramFilter))
        return;
    afterLoad();
}

// After "Open... " and a reopen: the analogue-input limits, then the overview (L13).
void FileCommands::afterLoad()
{
    m_steps.refreshDependentLimits();
    if (m_state.settings.overviewAfterLoad)
        m_steps.showOverview(ShellEvents::Overview::Program);
}

void FileCommands::reopen(int index)
{
    // Only indices 0..RecentCount-1 are used. An empty or missing entry gives an error before the
    // save offer, so no changes are put at risk for a file that cannot be opened.
    if (m_steps.busy() || index < 0 || index >= ProgramSettings::RecentCount)
        return;
    const QString name = m_state.settings.recentFiles[size_t(index)];
    if (name.isEmpty() || !QFileInfo(name).isFile()) {
        m_ui.error(MessageId::FileMissing, CommandText::FileMissing);
        return;
    }
    if (!m_steps.offerToSaveChanges())
        return;
    if (m_steps.loadAndShowProject(CommandSteps::LoadKind::Reopen, name))
        afterLoad();
}

bool FileCommands::loadStartupFile(const QString &fileName)
{
    if (m_steps.busy())
        return false;
    bool stop = false;
    // Unlike the menu loads, the stop flag is not looked at. The panels are redrawn either way and
    // only the load's result is returned.
    const bool loaded = m_steps.loadFile(CommandSteps::LoadKind::Startup, fileName, &stop);
    m_steps.panels();
    return loaded;
}

void FileCommands::openBackup()
{
    if (m_steps.busy() || !m_steps.offerToSaveChanges())
        return;
    if (!m_steps.loadChosenFile(CommandSteps::LoadKind::Backup, CommandText::BackupOpenTitle,
                                CommandText::BackupOpenFilter))
        return;
    // A backup is treated like a drive read: the overview follows when overviewAfterRead is set.
    if (m_state.settings.overviewAfterRead)
        m_steps.showOverview(ShellEvents::Overview::Program);
    if (m_ui.ask(MessageId::DownloadBackupQuestion, Ui::Confirmation, CommandText::DownloadBackupQuestion,
                 Ui::Yes | Ui::No) != Ui::Yes)
        return;
    // Offline: the setup window is offered once. If the link is still offline afterwards, nothing
    // is written.
    if (!m_steps.online()) {
        m_drive.driveCommunicationSetup();
        if (!m_steps.online())
            return;
    }
    m_drive.writeAllParameters();
}

void FileCommands::saveAs()
{
    if (m_steps.busy())
        return;
    ShellState &shell = m_state.shell;
    // Proposed name: the current file, else the project name, else the default project file name.
    QString proposed = shell.currentFile;
    if (proposed.isEmpty())
        proposed = m_state.project.projectName;
    if (proposed.isEmpty())
        proposed = CommandText::DefaultProjectFile;
    const QString chosen = m_ui.saveFileName(CommandText::SaveTitle, CommandText::ProgramFilter, proposed);
    if (chosen.isEmpty()) {
        // A cancelled dialog still leaves its name in the recent list; the menu
        // shows it only once such a file exists.
        m_state.settings.addRecentFile(m_store, proposed);
        if (m_events.recentFilesChanged)
            m_events.recentFilesChanged();
        return;
    }
    QString extension;
    const QString base = withoutExtension(chosen, &extension);
    // The comparison is case-sensitive. Example: "plant.txt" or "plant.kds" warns, and either is
    // saved as "plant.KDS". "plant" alone is saved as "plant.KDS" with no warning.
    if (!extension.isEmpty() && extension != QLatin1String(".KDS"))
        m_ui.warn(MessageId::ExtensionWarning, CommandText::ExtensionWarning);
    const QString name = base + QStringLiteral(".KDS");
    bool write = true;
    // An existing target needs Yes, otherwise nothing is written. The name still goes to the
    // recent list below.
    if (QFileInfo::exists(name))
        write = m_ui.ask(MessageId::ReplaceFile, Ui::Warning, name + CommandText::ReplaceQuestionTail,
                         Ui::Yes | Ui::No) == Ui::Yes;
    if (write && writeSettingsFile(name, m_state.db, m_state.project, m_steps.offerProjectInformation(), m_ui)) {
        // Only a file that was written clears the mark and becomes the current file.
        shell.modified = false;
        shell.currentFile = name;
        m_steps.say(QStringLiteral("Project saved to %1").arg(QDir::toNativeSeparators(name)));
        // The caption names the file the project now lives in, as after opening it.
        m_steps.setTitle(CommandText::OrvexTitlePrefix + QFileInfo(name).fileName());
        m_steps.panels();
    }
    // The name that was saved (or would have been): on a case-sensitive file
    // system the typed name with another extension never exists.
    m_state.settings.addRecentFile(m_store, name);
    if (m_events.recentFilesChanged)
        m_events.recentFilesChanged();
}

void FileCommands::save()
{
    ShellState &shell = m_state.shell;
    // No current file, or one that is no longer a regular file, turns Save into Save As. A failed
    // write leaves the modified mark set.
    if (shell.currentFile.isEmpty() || !QFileInfo(shell.currentFile).isFile()) {
        saveAs();
        return;
    }
    if (writeSettingsFile(shell.currentFile, m_state.db, m_state.project, m_steps.offerProjectInformation(), m_ui)) {
        shell.modified = false;
        m_steps.say(QStringLiteral("Project saved to %1").arg(QDir::toNativeSeparators(shell.currentFile)));
    }
}

void FileCommands::projectInformation()
{
    if (m_steps.busy())
        return;
    m_state.windows().projectInformation(m_state.project, false);
}
