/*
 * Runs a backup, restore or compare across a line of drive stations and then shows the outcome.
 * run stops when a step is busy or the program is offline, and it offers to save changes. For a
 * backup it asks which stations to use; it then asks for a folder and lets LineBackup work station
 * by station, reporting progress through the steps. The window lists one row per station result
 * and shows the chosen station's file and differences below the list. It totals good and failed
 * stations and can save the summary text it built when it opened.
 */
#include "gui/app/linebackupwindow.h"

#include "app/commandsteps.h"
#include "app/commandtexts.h"
#include "app/programstate.h"
#include "core/ui.h"
#include "platform/filesave.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Gives the window caption and the prefix for run's prompts, warnings and status line; the empty
// string is reached only for a value outside the three operations.
QString titleOf(LineBackup::Operation op)
{
    switch (op) {
    case LineBackup::Operation::Backup: return QStringLiteral("Back up all drives");
    case LineBackup::Operation::Restore: return QStringLiteral("Restore from backup");
    case LineBackup::Operation::Compare: return QStringLiteral("Compare line to backup");
    }
    return QString();
}

} // namespace

LineBackupWindow::LineBackupWindow(LineBackup::Operation operation, const QString &dir,
                                   const QList<LineStationResult> &results, const QString &summaryNote, QWidget *parent)
    : QDialog(parent), m_operation(operation), m_results(results)
{
    setObjectName(QStringLiteral("LineBackupWindow"));
    setWindowTitle(titleOf(operation));
    // Built once at construction with the time it opened, so Save as text always writes this same
    // text, however late it is pressed.
    m_summary = LineBackup::summaryText(operation, dir, results, QDateTime::currentDateTime());

    auto *root = new QVBoxLayout(this);
    auto *folder = new QLabel(QStringLiteral("Folder: %1").arg(QDir::toNativeSeparators(dir)), this);
    folder->setObjectName(QStringLiteral("folderLabel"));
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folder->setWordWrap(true);
    root->addWidget(folder);

    m_table = new QTableWidget(int(results.size()), 5, this);
    m_table->setObjectName(QStringLiteral("stationTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Station"), QStringLiteral("Model"), QStringLiteral("Firmware"),
                                        QStringLiteral("Parameters"), QStringLiteral("Result")});
    m_table->verticalHeader()->setVisible(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Counts the results marked ok; the totals line uses it.
    int good = 0;
    for (int row = 0; row < results.size(); ++row) {
        const LineStationResult &r = results[row];
        good += r.ok ? 1 : 0;
        const QStringList cells = {
            QStringLiteral("%1").arg(r.station, 3, 10, QLatin1Char('0')),
            r.model.isEmpty() ? QStringLiteral("-") : r.model,
            r.firmware.isEmpty() ? QStringLiteral("-") : r.firmware,
            r.total > 0 ? QStringLiteral("%1/%2").arg(r.parameters).arg(r.total) : QStringLiteral("-"),
            r.result,
        };
        for (int col = 0; col < cells.size(); ++col) {
            auto *item = new QTableWidgetItem(cells[col]);
            item->setToolTip(cells[col]);
            // Every cell of a station that is not ok is drawn in dark red.
            if (!r.ok)
                item->setForeground(QColor(0xb0, 0x10, 0x10));
            m_table->setItem(row, col, item);
        }
    }
    m_table->resizeColumnsToContents();
    // The result column keeps at least 200 pixels, so longer result texts have room; each cell's
    // tooltip also holds the full text.
    m_table->setColumnWidth(4, qMax(m_table->columnWidth(4), 200));

    m_details = new QPlainTextEdit(this);
    m_details->setObjectName(QStringLiteral("detailsMemo"));
    m_details->setReadOnly(true);
    m_details->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_details->setPlaceholderText(QStringLiteral("Choose a station to see its file and differences."));
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_table);
    split->addWidget(m_details);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    root->addWidget(split, 1);

    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("totalsLabel"));
    m_totals->setWordWrap(true);
    // For example, 5 results with 4 good give "4 of 5 stations good, 1 failed or different."; the
    // caller's note is appended after a space.
    QString totals = QStringLiteral("%1 of %2 stations good, %3 failed or different.")
                         .arg(good)
                         .arg(results.size())
                         .arg(results.size() - good);
    if (!summaryNote.isEmpty())
        totals += QLatin1Char(' ') + summaryNote;
    m_totals->setText(totals);
    root->addWidget(m_totals);

    auto *buttons = new QDialogButtonBox(this);
    auto *save = buttons->addButton(QStringLiteral("Save as text..."), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("saveTextButton"));
    auto *close = buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(save, &QPushButton::clicked, this, &LineBackupWindow::saveAsText);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    root->addWidget(buttons);

    // Only the row is taken from the signal. The connection is made before the first row is
    // selected, so the first station's details appear when the window opens.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row) { showStation(row); });
    if (!results.isEmpty())
        m_table->selectRow(0);
    resize(760, 480);
}

void LineBackupWindow::showStation(int row)
{
    // A row of -1, which the signal passes when there is no current cell, or any row outside the
    // results, empties the details.
    if (row < 0 || row >= m_results.size()) {
        m_details->clear();
        return;
    }
    const LineStationResult &r = m_results[row];
    QString text = QStringLiteral("Station %1: %2\n").arg(r.station).arg(r.result);
    if (!r.fileName.isEmpty())
        text += QStringLiteral("File: %1\n").arg(r.fileName);
    if (!r.differences.isEmpty()) {
        // The header's tab-separated columns match the difference lines that follow; here the
        // backup's value takes the program's column.
        text += QStringLiteral("\nId\tCode\tName\tBackup\tDrive\tUnit\n");
        text += r.differences.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    m_details->setPlainText(text);
}

void LineBackupWindow::saveAsText()
{
    const QString name =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save summary"), QString(), QStringLiteral("Text (*.txt)"));
    if (name.isEmpty())
        return;
    FileSave save(name);
    // Each step runs only when the one before it succeeded. Either outcome replaces the totals
    // line instead of opening a message box.
    if (!(save.open() && save.write(m_summary.toUtf8()) && save.commit()))
        m_totals->setText(QStringLiteral("The summary could not be saved to %1: %2")
                              .arg(QDir::toNativeSeparators(name), save.errorString()));
    else
        m_totals->setText(QStringLiteral("Summary saved to %1.").arg(QDir::toNativeSeparators(name)));
}

// ------------------------------------------------------------ the commands

void LineBackupWindow::run(LineBackup::Operation operation, ProgramState &state, Ui &ui, CommandSteps &steps,
                           QWidget *parent)
{
    // A command already in progress makes this return silently, without a message.
    if (steps.busy())
        return;
    const QString title = titleOf(operation);
    if (!steps.online()) {
        ui.inform(MessageId::LineBackupProblem,
                  QStringLiteral("You are currently OFFLINE. Go online with the line of drives first."));
        return;
    }
    // Every station's values pass through the program's table.
    if (!steps.offerToSaveChanges())
        return;

    // Only a backup fills this list; restore and compare are given only the folder.
    QList<int> stations;
    if (operation == LineBackup::Operation::Backup) {
        // The drives of the last network scan, else a list the user types.
        const NetworkState &net = state.network;
        // The scan is used only in network mode and after a completed scan, taking every present
        // node from 1 to NodeCount.
        if (steps.networkMode() && net.networkScanned)
            for (int a = 1; a <= NetworkState::NodeCount; ++a)
                if (net.node(a).present)
                    stations << a;
        // Builds the default answer, e.g. "1,2,5"; with no scanned stations it proposes the
        // current communication address.
        QString proposed;
        for (int s : stations)
            proposed += (proposed.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(s);
        if (proposed.isEmpty())
            proposed = QString::number(state.comm.address);
        bool ok = false;
        const QString text =
            QInputDialog::getText(parent, title, QStringLiteral("Stations to back up (e.g. 1,2,5 or 1-4):"),
                                  QLineEdit::Normal, proposed, &ok);
        // Cancel ends the command before any folder is asked for.
        if (!ok)
            return;
        QString why;
        // The typed text replaces the scanned list; on a parse failure the reason is shown and
        // nothing runs.
        if (!LineBackup::parseStations(text, &stations, &why)) {
            ui.warn(MessageId::LineBackupProblem, QStringLiteral("Stations: ") + why);
            return;
        }
    }
    const QString dir = QFileDialog::getExistingDirectory(parent, operation == LineBackup::Operation::Backup
                                                                      ? QStringLiteral("Backup folder")
                                                                      : QStringLiteral("Folder of the backup"));
    // An empty name means the folder dialog was cancelled.
    if (dir.isEmpty())
        return;

    LineBackup line(state, ui);
    // The index is zero-based and shown one-based: the first of three stations reads "(1 of 3)".
    line.stationStarted = [&steps](int station, int index, int count) {
        steps.say(QStringLiteral("Station %1 (%2 of %3)").arg(station).arg(index + 1).arg(count));
    };
    QList<LineStationResult> results;
    switch (operation) {
    case LineBackup::Operation::Backup: results = line.backup(stations, dir); break;
    case LineBackup::Operation::Restore: results = line.restore(dir, false); break;
    case LineBackup::Operation::Compare: results = line.compare(dir); break;
    }
    // The table holds the last station's values, read or loaded: nothing to save.
    state.shell.modified = false;
    // The values held in the table were replaced, so the dependent limits and the panels are
    // refreshed before any result is shown.
    steps.refreshDependentLimits();
    steps.panels();
    // With no results, a warning appears only when LineBackup reports a start error; otherwise the
    // command ends silently.
    if (results.isEmpty()) {
        if (!line.startError().isEmpty())
            ui.warn(MessageId::LineBackupProblem, title + QStringLiteral(": ") + line.startError());
        return;
    }
    QString note;
    // Only a backup writes a summary file of its own, so only a backup gets a note saying whether
    // that file was saved.
    if (operation == LineBackup::Operation::Backup)
        note = line.summaryWritten()
                   ? QStringLiteral("Summary saved as %1.").arg(QDir::toNativeSeparators(line.summaryPath()))
                   : QStringLiteral("The summary could not be saved as %1: %2")
                         .arg(QDir::toNativeSeparators(line.summaryPath()), line.summaryError());
    // For example, with three results of which two are ok, the status reads "<title>: 2 of 3
    // stations good".
    steps.say(QStringLiteral("%1: %2 of %3 stations good")
                  .arg(title)
                  .arg(std::count_if(results.cbegin(), results.cend(), [](const auto &r) { return r.ok; }))
                  .arg(results.size()));
    // The window is modal: run returns only after it is closed.
    LineBackupWindow window(operation, dir, results, note, parent);
    window.exec();
}
