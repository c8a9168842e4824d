/*
 * Backs up, restores or compares a line of drives on one link, one station after another, by
 * switching the link's node address. Backup reads each station through ParameterTransfer and
 * writes one "Station NNN MODEL.KDS" per drive, plus a summary file. Restore and compare find
 * those files with backupsIn and run a per-station member through eachBackup. StationWatch turns
 * the transfer's stop notices into each station's result, and withLinkReason adds the link's last
 * fault text. Afterwards giveBackStation returns the link to the address it had. summaryText turns
 * the results into a fixed-width text table.
 */
#include "app/linebackup.h"

#include "app/commandtexts.h"
#include "app/programstate.h"
#include "drive/transferwatch.h"
#include "files/settingsfile.h"
#include "platform/filesave.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

// Written into the backup folder after each backup, overwriting any earlier summary there.
const QString LineBackup::SummaryFileName = QStringLiteral("backup summary.txt");
const QString LineBackup::RestoreQuestion =
    QStringLiteral("Restore %1 drives from the backup in\r%2?\r\rEach drive's parameters are overwritten with its "
                   "backup and stored in the drive.");

namespace {

// The program's Ui for one station's transfer: the transfer's own notices
// about a stop go into the station's result instead of a message box each,
// the per-drive overwrite question is answered by the line's one question,
// and a parameter skipped by Ignore is counted (a backup that skipped one does
// not hold the drive's value for it).
class StationWatch : public TransferWatch {
public:
    // overwriteConfirmed is true for restore, where the line's single question already covers each
    // drive. Backup and compare pass false, so that question falls through to the base watch.
    StationWatch(Ui &ui, TransferProgress &progress, bool overwriteConfirmed)
        : TransferWatch(ui, progress, StopWarning::LeftToCaller), m_overwriteConfirmed(overwriteConfirmed)
    {}

    using Ui::ask;
    // Every question's id is recorded for told(). Stop, store and missing-register notices are
    // answered Ok without a box, and the station's result explains them instead.
    Button ask(MessageId id, Kind kind, const QString &text, int buttons) override
    {
        m_told.append(id);
        switch (id) {
        case MessageId::OverwriteDriveSettings:
            if (m_overwriteConfirmed)
                return Yes;
            break;
        case MessageId::ReadStopped:
        case MessageId::WriteStopped:
        case MessageId::StoreFailed:
        case MessageId::RegistersMissing: return Ok;
        default: break;
        }
        return TransferWatch::ask(id, kind, text, buttons);
    }
    // Each Ignore answer is counted, and any count above zero fails the station.
    Button reportCommError(const QString &text, bool ignorable) override
    {
        const Button b = TransferWatch::reportCommError(text, ignorable);
        if (b == Ignore)
            ++m_ignored;
        return b;
    }
    bool told(MessageId id) const { return m_told.contains(id); }
    int ignored() const { return m_ignored; }

private:
    bool m_overwriteConfirmed;
    QList<MessageId> m_told;
    int m_ignored = 0;
};

QString modelCode(const ParameterDatabase &db, qint64 kvaCode)
{
    // Empty for a non-positive code or one the database has no model for, so the summary prints
    // "-".
    if (kvaCode <= 0 || !db.findModel(quint32(kvaCode)))
        return QString();
    return catalogueCode(quint32(kvaCode));
}

QString firmwareOf(qint64 word)
{
    // A negative word means no firmware is known.
    return word < 0 ? QString() : firmwareText(quint16(word));
}

QString plural(int n, const char *one, const char *many)
{
    // Example: plural(1, "parameter", "parameters") gives "1 parameter", and plural(3, …) gives "3
    // parameters".
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace

LineBackup::LineBackup(ProgramState &state, Ui &ui) : m_state(state), m_ui(ui)
{}

QString LineBackup::fileNameFor(int station, quint32 kvaCode)
{
    // The station is zero-padded to three digits: station 7 gives "Station 007 " followed by the
    // catalogue code and ".KDS".
    return QStringLiteral("Station %1 %2.KDS").arg(station, 3, 10, QLatin1Char('0')).arg(catalogueCode(kvaCode));
}

QMap<int, QString> LineBackup::backupsIn(const QString &dir, QString *error)
{
    QMap<int, QString> found;
    const QDir d(dir);
    if (!d.exists()) {
        *error = QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(dir));
        return found;
    }
    // Case-insensitive, so "station 005 X.kds" matches too. The station part must be exactly three
    // digits and the model part a single run without spaces.
    static const QRegularExpression name(QStringLiteral("^Station (\\d{3}) \\S+\\.KDS$"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QFileInfo &f : d.entryInfoList(QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch m = name.match(f.fileName());
        const int station = m.hasMatch() ? m.captured(1).toInt() : 0;
        // Non-matching names and stations 000 or 255..999 are skipped silently.
        if (station < 1 || station > 254)
            continue;
        // Two files for one station leave the choice open, so the whole folder is refused: the map
        // comes back empty with the error set. The QMap keeps stations in ascending order for
        // eachBackup.
        if (found.contains(station)) {
            *error = QStringLiteral("the folder holds two backups of station %1: %2 and %3")
                         .arg(station)
                         .arg(QFileInfo(found.value(station)).fileName(), f.fileName());
            return {};
        }
        found.insert(station, f.absoluteFilePath());
    }
    if (found.isEmpty())
        *error = QStringLiteral("the folder %1 holds no station backups (\"Station NNN MODEL.KDS\")")
                     .arg(QDir::toNativeSeparators(dir));
    return found;
}

bool LineBackup::parseStations(const QString &text, QList<int> *stations, QString *error)
{
    stations->clear();
    // Example: "1,3-5,4" gives 1,3,4,5. Order of first mention is kept and repeats are dropped. A
    // single number is both first and last of its one-element split.
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList range = part.trimmed().split(QLatin1Char('-'));
        bool okA = false, okB = false;
        const int a = range.first().trimmed().toInt(&okA);
        const int b = range.last().trimmed().toInt(&okB);
        // Rejects "1-2-3", "5-3", "0", "255" and text that is not a number. With a >= 1, b <= 254
        // and a <= b, every station added lies in 1..254.
        if (range.size() > 2 || !okA || !okB || a < 1 || b > 254 || a > b) {
            *error = QStringLiteral("'%1' is not a station address or range of 1..254").arg(part.trimmed());
            return false;
        }
        for (int s = a; s <= b; ++s)
            if (!stations->contains(s))
                stations->append(s);
    }
    // Empty text, or only commas, reaches here.
    if (stations->isEmpty()) {
        *error = QStringLiteral("no station given (e.g. 1,2,5 or 1-4)");
        return false;
    }
    return true;
}

// A failed station says what the line said last, in the link's words.
LineStationResult LineBackup::withLinkReason(LineStationResult r) const
{
    const ModbusLink &link = *m_state.link;
    const LinkFault f = link.lastFault();
    // Successes are left unchanged. So are results with no fault or only a missing register, which
    // the result text already explains.
    if (r.ok || f == LinkFault::None || f == LinkFault::RegisterMissing)
        return r;
    // The fault text comes first, then the loss reason, each with whitespace collapsed to single
    // spaces. It is added in parentheses after the result.
    QString why = link.lastFaultText().simplified();
    if (why.isEmpty())
        why = link.lossReason().simplified();
    if (!why.isEmpty())
        r.result += QStringLiteral(" (") + why + QLatin1Char(')');
    return r;
}

void LineBackup::useStation(int station)
{
    m_state.link->setNodeAddress(station);
}

// The drive address as it was before the line: the settings' address, or the chosen node.
void LineBackup::giveBackStation(int before)
{
    // When the address before equals the settings' address, the override is cleared rather than
    // set, so the link follows the settings again.
    if (before == m_state.comm.address)
        m_state.link->clearNodeAddress();
    else
        m_state.link->setNodeAddress(before);
}

// ------------------------------------------------------------ backup

QList<LineStationResult> LineBackup::backup(const QList<int> &stations, const QString &dir)
{
    m_startError.clear();
    m_summaryWritten = false;
    QList<LineStationResult> results;
    // When the folder cannot be made, nothing is read and no summary is written. The caller gets
    // an empty list with startError set.
    if (!QDir().mkpath(dir)) {
        m_startError = QStringLiteral("the folder %1 could not be made").arg(QDir::toNativeSeparators(dir));
        return results;
    }
    ModbusLink &link = *m_state.link;
    const int before = link.driveAddress();
    // A backup holds only what the drive said: no parameter is skipped silently.
    const bool ignoreBefore = m_state.settings.ignoreParameterErrors;
    // Both the program setting and the link's retry policy are forced off for the loop and given
    // back afterwards.
    const bool policyIgnoreBefore = link.retryPolicy().ignoreParameterErrors;
    m_state.settings.ignoreParameterErrors = false;
    link.retryPolicy().ignoreParameterErrors = false;
    for (int i = 0; i < stations.size(); ++i) {
        if (stationStarted)
            stationStarted(stations[i], i, int(stations.size()));
        results << withLinkReason(backupStation(stations[i], dir));
    }
    m_state.settings.ignoreParameterErrors = ignoreBefore;
    link.retryPolicy().ignoreParameterErrors = policyIgnoreBefore;
    giveBackStation(before);

    // The summary is written even when every station failed. FileSave stops at the first failing
    // step, and its error text is kept.
    m_summaryPath = QDir(dir).filePath(SummaryFileName);
    const QString text = summaryText(Operation::Backup, dir, results, QDateTime::currentDateTime());
    FileSave save(m_summaryPath);
    m_summaryWritten = save.open() && save.write(text.toUtf8()) && save.commit();
    if (!m_summaryWritten)
        m_summaryError = save.errorString();
    return results;
}

LineStationResult LineBackup::backupStation(int station, const QString &dir)
{
    LineStationResult r;
    r.station = station;
    useStation(station);
    StationWatch watch(m_ui, m_state.transfer.progress, false);
    ParameterTransfer t = m_state.parameterTransfer(watch);
    const bool read = t.readAllCommand(CommandText::ReadModelMessage);
    const DriveSelectionState &s = m_state.selection;
    // Model and firmware come from what the drive reported during the read, so a failed station
    // still shows them when known.
    r.model = modelCode(m_state.db, s.driveKvaCode);
    r.firmware = firmwareOf(s.driveFirmware);
    r.total = watch.planned();
    r.parameters = watch.written();
    if (!read) {
        // The causes are checked from earliest to latest: no identification, an unknown model, a
        // model or firmware not taken over, then a stop partway through with its counts.
        if (s.driveFirmware < 0)
            r.result = QStringLiteral("failed: the drive did not answer the identification");
        else if (r.model.isEmpty())
            r.result = QStringLiteral("failed: the drive's model is not one the program knows");
        else if (!watch.started())
            r.result = QStringLiteral("failed: the drive's model and firmware were not taken over");
        else
            r.result = QStringLiteral("failed: the drive stopped answering after %1 of %2 parameters; no file written")
                           .arg(r.parameters)
                           .arg(r.total);
        return r;
    }
    if (watch.ignored() > 0) {
        r.result = QStringLiteral("failed: %1 skipped with Ignore; no file written")
                       .arg(plural(watch.ignored(), "parameter was", "parameters were"));
        return r;
    }
    // A complete read counts as every planned parameter.
    r.parameters = r.total;
    // The file name uses the model the program took over from the drive in this read.
    r.fileName = fileNameFor(station, m_state.db.selectedKvaCode());
    if (!writeSettingsFile(QDir(dir).filePath(r.fileName), m_state.db, m_state.project, false, watch)) {
        r.result = QStringLiteral("failed: all parameters were read, but %1 could not be written").arg(r.fileName);
        r.fileName.clear();
        return r;
    }
    r.ok = true;
    r.result = QStringLiteral("backed up");
    return r;
}

// ------------------------------------------------------------ restore

QList<LineStationResult> LineBackup::restore(const QString &dir, bool confirmed)
{
    m_startError.clear();
    QList<LineStationResult> results;
    const QMap<int, QString> backups = backupsIn(dir, &m_startError);
    if (backups.isEmpty())
        return results;
    // With confirmed set, no question is asked. An empty map returns with backupsIn's error.
    if (!confirmed &&
        m_ui.ask(MessageId::LineRestoreQuestion, Ui::Confirmation,
                 RestoreQuestion.arg(backups.size()).arg(QDir::toNativeSeparators(dir)), Ui::Yes | Ui::No) != Ui::Yes) {
        // The user said No: nothing to tell.
        m_startError.clear();
        return results;
    }
    return eachBackup(backups, &LineBackup::restoreStation);
}

QList<LineStationResult> LineBackup::eachBackup(const QMap<int, QString> &backups,
                                                LineStationResult (LineBackup::*perStation)(int, const QString &))
{
    QList<LineStationResult> results;
    const int before = m_state.link->driveAddress();
    int i = 0;
    // Stations run in ascending address order; i is the position given to stationStarted for
    // progress.
    for (auto it = backups.constBegin(); it != backups.constEnd(); ++it, ++i) {
        if (stationStarted)
            stationStarted(it.key(), i, int(backups.size()));
        results << withLinkReason((this->*perStation)(it.key(), it.value()));
    }
    // The line is left talking to the station it talked to before.
    giveBackStation(before);
    return results;
}

// Loads a station's backup into the program's table and turns the line to
// the station; what could not be loaded is said in the result with `notDone`.
bool LineBackup::loadBackup(int station, const QString &path, Ui &watch, const QString &notDone, LineStationResult *r)
{
    // Station and file name are filled in before loading, so a failed load still names them. The
    // link is switched to the station only after the load succeeds.
    r->station = station;
    r->fileName = QFileInfo(path).fileName();
    if (!loadSettingsFile(path, m_state.db, m_state.project, watch)) {
        r->result = QStringLiteral("failed: the backup could not be loaded; ") + notDone;
        return false;
    }
    r->model = modelCode(m_state.db, m_state.db.selectedKvaCode());
    r->firmware = firmwareText(m_state.db.selectedFirmware());
    useStation(station);
    return true;
}

LineStationResult LineBackup::restoreStation(int station, const QString &path)
{
    LineStationResult r;
    StationWatch watch(m_ui, m_state.transfer.progress, true);
    if (!loadBackup(station, path, watch, QStringLiteral("nothing was written"), &r))
        return r;
    ParameterDatabase &db = m_state.db;
    ParameterTransfer t = m_state.parameterTransfer(watch);
    const bool written = t.writeAllCommand();
    r.total = watch.planned();
    r.parameters = watch.written();
    if (!written) {
        // Nothing was sent when the transfer never started or planned nothing. A told StoreFailed
        // means every parameter went out but was not stored. Otherwise the write stopped partway.
        if (!watch.started() || r.total == 0)
            r.result = m_state.selection.driveFirmware < 0
                           ? QStringLiteral("failed: the drive did not answer the identification; nothing was written")
                           : QStringLiteral("failed: the model or firmware checks stopped it; nothing was written");
        else if (watch.told(MessageId::StoreFailed))
            r.result = QStringLiteral("failed: all %1 parameters written, but the drive did not confirm the store; "
                                      "they may be lost when it is switched off")
                           .arg(r.total);
        else
            r.result = QStringLiteral("failed after %1 of %2 parameters written: the drive holds a mix of old and new "
                                      "values and stored none of them")
                           .arg(r.parameters)
                           .arg(r.total);
        return r;
    }
    // The read-back: every parameter the drive took, word for word.
    const QVector<int> &sent = t.writtenEntries();
    const ControlMode mode = db.activeMode();
    ModbusLink &link = *m_state.link;
    int differ = 0;
    for (int i = 0; i < sent.size(); ++i) {
        const ParameterDefinition &e = db.entry(sent[i]);
        const RegisterRead back = link.readRegister(e.Register);
        if (!back) {
            r.result = QStringLiteral("failed: written and stored, but the read-back stopped after %1 of %2 parameters")
                           .arg(i)
                           .arg(sent.size());
            return r;
        }
        if (back.value != encodeValue(e, db.values(), sent[i], mode)) {
            ++differ;
            // Six tab-separated columns: id, code, name, the program's value, the value read back,
            // and the unit. A list parameter shows the raw number read back.
            r.differences << QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                                 .arg(entryId(e), e.code, e.name, formatValue(e, db.values().value(sent[i], mode)),
                                      formatValue(e, e.isList() ? double(back.value) : decodeValue(e, back.value)),
                                      e.unit);
        }
    }
    // Entries the drive has no register for were left out of the write. They are reported after
    // the main result text, without making the station fail.
    const int missing = int(t.missingEntries().size());
    const QString left = missing == 0 ? QString()
                                      : QStringLiteral("; the drive has no register for %1 and left them out")
                                            .arg(plural(missing, "parameter", "parameters"));
    if (differ > 0) {
        r.result = QStringLiteral("failed: written and stored, but %1 read back different%2")
                       .arg(plural(differ, "parameter", "parameters"), left);
        return r;
    }
    r.ok = true;
    r.result = QStringLiteral("restored, read back equal") + left;
    return r;
}

// ------------------------------------------------------------ compare

QList<LineStationResult> LineBackup::compare(const QString &dir)
{
    m_startError.clear();
    QList<LineStationResult> results;
    const QMap<int, QString> backups = backupsIn(dir, &m_startError);
    if (backups.isEmpty())
        return results;
    return eachBackup(backups, &LineBackup::compareStation);
}

LineStationResult LineBackup::compareStation(int station, const QString &path)
{
    LineStationResult r;
    StationWatch watch(m_ui, m_state.transfer.progress, false);
    if (!loadBackup(station, path, watch, QStringLiteral("not compared"), &r))
        return r;
    ParameterDatabase &db = m_state.db;
    ParameterTransfer t = m_state.parameterTransfer(watch);
    const bool read = t.compareWithDrive();
    r.total = watch.planned();
    r.parameters = watch.written();
    if (!read) {
        if (m_state.selection.driveFirmware < 0)
            r.result = QStringLiteral("failed: the drive did not answer the identification; not compared");
        else if (!watch.started())
            r.result = QStringLiteral("failed: the model or firmware checks stopped it; not compared");
        else
            r.result = QStringLiteral("failed: the drive stopped answering after %1 of %2 parameters; not compared")
                           .arg(r.parameters)
                           .arg(r.total);
        return r;
    }
    if (watch.ignored() > 0) {
        r.result = QStringLiteral("failed: %1 skipped with Ignore; not compared")
                       .arg(plural(watch.ignored(), "parameter was", "parameters were"));
        return r;
    }
    r.parameters = r.total;
    const ControlMode mode = db.activeMode();
    // Each difference lists the program's value next to the drive's incoming one. A list parameter
    // shows its option's text when the number matches one.
    for (int n : t.differences()) {
        const ParameterDefinition &e = db.entry(n);
        auto text = [&e](double v) {
            if (e.isList())
                if (const OptionItem *item = e.options.find(int(v)))
                    return item->text;
            return formatValue(e, v);
        };
        r.differences << QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                             .arg(entryId(e), e.code, e.name, text(db.values().value(n, mode)),
                                  text(db.values().incoming(n)), e.unit);
    }
    // No value differences, but a drive model unlike the backup's, still fails. The result names
    // both models, for example "the drive is a X, the backup is of a Y".
    if (r.differences.isEmpty() && m_state.selection.driveKvaCode != qint64(db.selectedKvaCode())) {
        r.result = QStringLiteral("the drive is a %1, the backup is of a %2")
                       .arg(modelCode(db, m_state.selection.driveKvaCode), r.model);
        return r;
    }
    r.ok = r.differences.isEmpty();
    r.result = r.ok ? QStringLiteral("no differences") : plural(int(r.differences.size()), "difference", "differences");
    return r;
}

// ------------------------------------------------------------ summary

bool LineBackup::allOk(const QList<LineStationResult> &results)
{
    for (const LineStationResult &r : results)
        if (!r.ok)
            return false;
    // An empty list is not all OK.
    return !results.isEmpty();
}

QString LineBackup::summaryText(Operation operation, const QString &dir, const QList<LineStationResult> &results,
                                const QDateTime &when)
{
    const char *title = operation == Operation::Backup    ? "Backup of a line of drives"
                        : operation == Operation::Restore ? "Restore of a line of drives"
                                                          : "Comparison of a line of drives with its backup";
    QString t;
    t += QLatin1String(title) + QLatin1Char('\n');
    t += QStringLiteral("Folder: %1\n").arg(QDir::toNativeSeparators(dir));
    t += QStringLiteral("Date:   %1\n\n").arg(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    t += QStringLiteral("Station  Model       Firmware  Parameters  Result\n");
    int good = 0;
    for (const LineStationResult &r : results) {
        good += r.ok ? 1 : 0;
        // "-" when nothing was planned; otherwise read or written over planned, for example
        // "45/120".
        const QString count =
            r.total > 0 ? QStringLiteral("%1/%2").arg(r.parameters).arg(r.total) : QStringLiteral("-");
        // Columns are padded with leftJustified to fixed widths. The station is zero-padded to
        // three digits, then padded to seven.
        t += QStringLiteral("%1  %2  %3  %4  %5\n")
                 .arg(QStringLiteral("%1").arg(r.station, 3, 10, QLatin1Char('0')).leftJustified(7))
                 .arg((r.model.isEmpty() ? QStringLiteral("-") : r.model).leftJustified(10))
                 .arg((r.firmware.isEmpty() ? QStringLiteral("-") : r.firmware).leftJustified(8))
                 .arg(count.leftJustified(10))
                 .arg(r.result);
        if (!r.fileName.isEmpty())
            t += QStringLiteral("         file: %1\n").arg(r.fileName);
        for (const QString &d : r.differences)
            t += QStringLiteral("         %1\n").arg(QString(d).replace(QLatin1Char('\t'), QStringLiteral(" | ")));
    }
    // Example: five results with four OK give "5 stations: 4 good, 1 failed or different".
    t += QStringLiteral("\n%1: %2 good, %3 failed or different\n")
             .arg(plural(int(results.size()), "station", "stations"))
             .arg(good)
             .arg(results.size() - good);
    return t;
}
