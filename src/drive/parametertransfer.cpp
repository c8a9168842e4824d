/*
 * Moves parameter values between the program's table and the drive over the Modbus link, one
 * register at a time. buildList and qualifies pick the entries by page-id characters, index in
 * page, control mode, access level and software set, plus the running, class and size rules for
 * writes. readAll turns each word it reads into an IncomingValue through decodeInto. writeAll,
 * writePage and writeOne all end in send, which writes the encoded program values, records what
 * was written and what was missing, and then issues the store command. The command sequences first
 * run the scan procedure, which fills the shared DriveSelectionState, and then compare its
 * firmware and type code with the program's selection; the shared TransferState abort flag is
 * tested before every register and is set by any failure.
 */
#include "drive/parametertransfer.h"
#include "drive/driveoperations.h"
#include "protocol/driveregisters.h"

#include "core/programsettings.h"
#include "core/ui.h"
#include "drive/discoverywindows.h"
#include "drive/drivediscovery.h"
#include "link/modbuslink.h"
#include "params/parameterdatabase.h"

// For a read, the first page-id character may be any digit or capital letter, but the second must
// be 1 to 9, so a page id such as "A0" is never read.
const QString ParameterTransfer::ReadAllFirst = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString ParameterTransfer::ReadAllSecond = QStringLiteral("123456789");
// Page 11 repeats entries of other pages: a write-all leaves it out.
const QString ParameterTransfer::WriteAllFirst = QStringLiteral("23456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
// For a write-all, the first character must be 2 to Z, so page ids starting with 0 or 1 are left
// out, while the second may be any digit or letter.
const QString ParameterTransfer::WriteAllSecond = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
// The first %1 receives the index of the failing entry, which equals the number already read; %2
// receives the list size.
const QString ParameterTransfer::ReadStopped = QStringLiteral(
    "The drive stopped answering while the parameters were read: %1 of %2 parameters read. The program's values are "
    "unchanged.\r\rCheck the cable and the drive, go online again and repeat the read.");
// Filled the same way as ReadStopped, but send shows it only when the list has more than one
// entry.
const QString ParameterTransfer::WriteStopped = QStringLiteral(
    "The drive stopped answering while the parameters were written: %1 of %2 parameters written. The drive now holds "
    "a mix of old and new values and nothing was stored in its memory.\r\rCheck the cable and the drive, go online "
    "again and write the parameters again.");
const QString ParameterTransfer::StoreFailed = QStringLiteral(
    "All %1 parameters were written, but the drive did not confirm the store command: the new values are active but "
    "may be lost when the drive is switched off.\r\rGo online again and write the parameters again.");
// The placeholders are, in order: the written count, the list size, the missing count, and the
// missing texts joined by carriage returns.
const QString ParameterTransfer::RegistersMissing = QStringLiteral(
    "%1 of %2 parameters were written. The drive has no register for the other %3 and left them out:\r%4");
const QString ParameterTransfer::RegisterMissing =
    QStringLiteral("The drive has no register for this parameter and left it out: %1");

namespace {

const QString kReceiving = QStringLiteral("Receiving Data from the KD Series Drive");
const QString kTransferring = QStringLiteral("Transferring Data to the KD Series Drive");
const QString kNoActive = QStringLiteral("This page contains no active parameters.");
const QString kNoneWhileRunning =
    QStringLiteral("This group/page contains no active parameters that can be changed during running.");
const QString kFirmwareUseSetup = QStringLiteral(
    "Firmware Version does not match Firmware Version selected in Program!, use Drive Setup to change Firmware "
    "Version.");
const QString kFirmwareProceed =
    QStringLiteral("Firmware Version does not match Firmware Version selected in Program! Proceed anyway?");

QString index3(int index)
{
    // Pads to three digits, so 7 gives "007" and 123 stays "123".
    return QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0'));
}

// The bar text shows the formatted value followed by its unit.
QString barValue(const ParameterDefinition &e, double v)
{
    return formatValue(e, v) + QLatin1Char(' ') + e.unit;
}

} // namespace

// The ranges are inclusive, so 220 and 230 match and 220 and 400 do not. 1205 matches only itself,
// and only when writeCommand is set.
bool ParameterTransfer::sameVoltageClass(qint64 a, qint64 b, bool writeCommand)
{
    auto within = [](qint64 v, qint64 lo, qint64 hi) { return v >= lo && v <= hi; };
    if (within(a, 201, 240) && within(b, 201, 240))
        return true;
    if (within(a, 400, 475) && within(b, 400, 475))
        return true;
    return writeCommand && a == 1205 && b == 1205;
}

bool ParameterTransfer::qualifies(const ParameterDefinition &e, const Filter &f) const
{
    const ParameterDatabase &db = m_db;
    // A page id shorter than two characters never qualifies. Otherwise both of its first two
    // characters must appear in the filter's sets.
    if (e.pageId.size() < 2 || !f.firstChars.contains(e.pageId.at(0)) || !f.secondChars.contains(e.pageId.at(1)))
        return false;
    if (e.indexInPage < f.minIndex)
        return false;
    if (!e.enabledIn(f.mode))
        return false;
    if (e.readOnly != 0)
        return false;
    // The range check keeps the bit lookup within 0 to 255 when the software index is negative or
    // too large.
    if (db.softwareIndex() < 0 || db.softwareIndex() > 255 || !e.softwareSet.test(size_t(db.softwareIndex())))
        return false;
    // An entry with a nonzero access level qualifies only while advanced parameters are switched
    // on.
    if (e.accessLevel != 0 && !db.advancedParameters())
        return false;
    // The running, class and size rules apply to writes only, so reads and differences() ignore
    // them.
    if (f.write) {
        if (f.running && e.changeableWhileRunning != 1)
            return false;
        // Class-dependent entries are dropped when skipClass is set, and size-dependent ones when
        // skipSize is set; both can apply together.
        if ((e.classDependent && f.skipClass) || (e.sizeDependent && f.skipSize))
            return false;
    }
    return true;
}

bool ParameterTransfer::buildList(const Filter &filter, QVector<int> *list)
{
    list->clear();
    // Entry numbers are 1-based and run up to count(), so the list keeps table order.
    for (int n = 1; n <= m_db.count(); ++n) {
        const ParameterDefinition &e = m_db.entry(n);
        if (!qualifies(e, filter))
            continue;
        // On the 501st qualifying entry, the list is emptied and false is returned, so callers
        // never receive a truncated list.
        if (list->size() >= MaxListEntries) {
            m_ui.beep();
            m_ui.warn(MessageId::ParameterListLimitExceeded,
                      QStringLiteral("PARAMETER LIST LIMIT EXCEEDED : ") + e.pageId + QStringLiteral(" NO. "));
            list->clear();
            return false;
        }
        list->append(n);
    }
    return true;
}

void ParameterTransfer::decodeInto(int n, quint16 raw, ControlMode mode)
{
    const ParameterDefinition &e = m_db.entry(n);
    ParameterValues &values = m_db.values();
    // A zero scale would make every later division meaningless. Setting abort makes readAll stop
    // before the next register and fail in its final finish call.
    if (e.scale == 0) {
        m_transfer.abort = true;
        m_ui.warn(MessageId::ParameterTableEntryError,
                  QStringLiteral("Parameter table entry error! ") + e.pageId + QStringLiteral("- ") + e.name);
        return;
    }
    if (e.isList()) {
        const OptionItem *item = e.options.find(raw);
        if (!item) {
            // A word matching no option keeps the program's current value as the incoming one, so
            // a comparison sees no difference for it.
            values.setIncoming(n, values.value(n, mode));
            m_ui.beep();
            m_ui.warn(MessageId::UnknownParameterSetting,
                      QStringLiteral("Unknown Parameter Setting: ") + e.pageId.left(1) + index3(e.indexInPage) +
                          QLatin1Char(' ') + e.name + QStringLiteral("\rParameter skipped."));
            return;
        }
        values.setIncoming(n, raw);
        // A known option that is disabled in this mode is still taken, with only a warning.
        if (item->enabledInMode[modeIndex(mode)] == 0) {
            m_ui.beep();
            m_ui.warn(MessageId::ParameterSettingDisabled,
                      QStringLiteral("PARAMETER SETTING DISABLED: ") + e.pageId + QLatin1Char('-') + e.name);
        }
        return;
    }
    if (e.isReference()) {
        // Reference entries skip the limit check and are only divided by the scale: a raw 600 with
        // scale 10 gives 60.
        values.setIncoming(n, float(raw / double(e.scale)));
        return;
    }
    if (m_settings.checkLimitsOnRead) {
        // The word is read as signed only when the entry allows negative values: 0xFFFF becomes -1
        // when min < 0, and stays 65535 otherwise.
        const qint64 value = (raw >= 0x8000 && e.min < 0) ? qint64(raw) - 65536 : qint64(raw);
        // The limits are scaled to raw units before comparing: min -10.0 with scale 10 gives -100.
        const qint64 lo = roundToInt(static_cast<long double>(e.min) * e.scale);
        const qint64 hi = roundToInt(static_cast<long double>(e.max) * e.scale);
        if (value < lo || value > hi) {
            values.setIncoming(n, values.value(n, mode));
            m_ui.beep();
            m_ui.warn(MessageId::ParameterOutOfRange, QStringLiteral("Parameter Setting out of range: ") + e.pageId +
                                                          QLatin1Char('-') + index3(e.indexInPage) + QLatin1Char(' ') +
                                                          e.name + QStringLiteral("\rParameter skipped."));
            return;
        }
    }
    values.setIncoming(n, float(decodeValue(e, raw)));
}

bool ParameterTransfer::readAll(ControlMode driveControlMode)
{
    TransferState &t = m_transfer;
    ModbusLink &link = m_link;
    // The retry policy is set before any register is read, so it holds for the whole read.
    link.retryPolicy().ignoreParameterErrors = m_settings.ignoreParameterErrors;
    t.busy = true;
    t.messagesOn = false;
    t.abort = false;
    // Every exit after this point goes through finish: a failure marks abort, busy is cleared,
    // messages are turned back on and the progress window is hidden.
    auto finish = [&](bool ok) {
        if (!ok)
            t.abort = true;
        t.busy = false;
        t.messagesOn = true;
        m_transfer.progress.hide();
        return ok;
    };

    Filter f{ReadAllFirst, ReadAllSecond, 0, driveControlMode};
    QVector<int> list;
    if (!buildList(f, &list))
        return finish(false);
    // An empty list returns true without opening the progress window or touching any value.
    if (list.isEmpty()) {
        if (t.messagesOn)
            m_ui.inform(MessageId::NoActiveParameters, kNoActive);
        t.busy = false;
        t.messagesOn = true;
        return true;
    }

    t.progress.show();
    t.progress.setCount(int(list.size()));
    t.progress.setBar(0, QString(), QString());
    t.progress.setInfo(kReceiving);
    // One notice for the whole read, not one per register.
    const ParameterValues::Batch batch(m_db.values());
    for (int i = 0; i < list.size(); ++i) {
        // The abort flag can be set by the progress window's abort or by decodeInto on a table
        // error.
        if (t.abort)
            return finish(false);
        const int n = list[i];
        const RegisterRead r = link.readRegisterOrSkip(m_db.entry(n).Register);
        if (!r.success) {
            m_transfer.progress.hide();
            // Failing at index 3 of 40 gives "3 of 40 parameters read".
            m_ui.warn(MessageId::ReadStopped, ReadStopped.arg(i).arg(list.size()));
            return finish(false);
        }
        // A register the link skipped leaves its IncomingValue untouched and does not move the
        // bar.
        if (r.skipped)
            continue;
        decodeInto(n, r.value, driveControlMode);
        const ParameterDefinition &e = m_db.entry(n);
        t.progress.setBar(i + 1, barValue(e, m_db.values().incoming(n)), e.name);
    }
    link.delay(1);
    // A table error found while decoding the last entry still fails the read.
    return finish(!t.abort);
}

bool ParameterTransfer::send(const QVector<int> &list, ControlMode mode)
{
    TransferState &t = m_transfer;
    ModbusLink &link = m_link;
    t.progress.show();
    t.progress.setCount(int(list.size()));
    t.progress.setBar(0, QString(), QString());
    t.progress.setInfo(kTransferring);
    // Both lists are cleared per call, so writtenEntries and missingEntries describe only the
    // latest send.
    m_written.clear();
    m_missing.clear();
    for (int i = 0; i < list.size(); ++i) {
        if (t.abort) {
            m_transfer.progress.hide();
            return false;
        }
        const ParameterDefinition &e = m_db.entry(list[i]);
        // The program value of the active mode is encoded into the register word.
        const bool sent = link.writeRegister(e.Register, encodeValue(e, m_db.values(), list[i], mode));
        // The drive reports a register it does not have and goes on: the
        // write counts as done, but the user hears which parameters it left out.
        if (sent && link.lastFault() == LinkFault::RegisterMissing)
            m_missing.append(list[i]);
        else if (sent)
            m_written.append(list[i]);
        // A failed write sets abort and ends the transfer at once; the store command is never
        // sent, so nothing already written is stored.
        if (!sent) {
            t.abort = true;
            m_transfer.progress.hide();
            // A single parameter stays as it was; a partial list leaves a mix behind.
            if (list.size() > 1)
                m_ui.warn(MessageId::WriteStopped, WriteStopped.arg(i).arg(list.size()));
            return false;
        }
        // The bar shows the program value just sent, not a value read back from the drive.
        t.progress.setBar(i + 1, barValue(e, m_db.values().value(list[i], mode)), e.name);
    }
    // The store is attempted even when some registers were missing, and its result alone decides
    // the return value.
    const bool stored = storeAndFinish(int(list.size()));
    if (!m_missing.isEmpty()) {
        // A message box lists a screenful; the rest is counted.
        constexpr int listed = 12;
        QStringList texts = missingTexts();
        if (texts.size() > listed) {
            // With 20 missing entries, 11 texts stay and "and 9 more" is appended, giving 12
            // lines.
            const qsizetype more = texts.size() - (listed - 1);
            texts.resize(listed - 1);
            texts << QStringLiteral("and %1 more").arg(more);
        }
        // A single-entry write names its one missing parameter with RegisterMissing. Longer lists
        // use the counted RegistersMissing text.
        m_ui.inform(MessageId::RegistersMissing, list.size() == 1 ? RegisterMissing.arg(texts.first())
                                                                  : RegistersMissing.arg(m_written.size())
                                                                        .arg(list.size())
                                                                        .arg(m_missing.size())
                                                                        .arg(texts.join(QLatin1Char('\r'))));
    }
    return stored;
}

QStringList ParameterTransfer::missingTexts() const
{
    QStringList texts;
    for (int n : m_missing) {
        const ParameterDefinition &e = m_db.entry(n);
        texts << QStringLiteral("%1 %2 (register %3)").arg(entryId(e), e.name).arg(e.Register);
    }
    return texts;
}

bool ParameterTransfer::storeAndFinish(int written)
{
    ModbusLink &link = m_link;
    // A pause comes before the store command and a longer one after it; the progress window is
    // hidden only after both.
    link.delay(1);
    const bool stored = link.writeRegisterQuiet(DriveRegister::StoreCommand, DriveRegister::StoreValue);
    link.delay(10);
    m_transfer.progress.hide();
    if (!stored)
        m_ui.warn(MessageId::StoreFailed, StoreFailed.arg(written));
    return stored;
}

bool ParameterTransfer::writeAll(WriteAllKind kind)
{
    TransferState &t = m_transfer;
    ModbusLink &link = m_link;
    t.busy = true;
    t.messagesOn = false;
    t.abort = false;
    auto finish = [&](bool ok) {
        t.busy = false;
        t.messagesOn = true;
        m_transfer.progress.hide();
        return ok;
    };

    // A failed running query stops the write-all before any question is asked.
    const DriveRunning running = DriveOperations(link, m_ui).isDriveRunning();
    if (!running.success)
        return finish(false);
    // The question is asked whenever the motor runs. A No stops the write unless kind is
    // AllEvenIfRunning, and the list is then still limited to entries changeable while running.
    if (running.running &&
        m_ui.ask(MessageId::MotorRunningTransmit, Ui::Confirmation,
                 QStringLiteral("Motor is running, proceed transmitting only enabled parameters?"),
                 Ui::Yes | Ui::No) != Ui::Yes &&
        kind != WriteAllKind::AllEvenIfRunning)
        return finish(false);
    // The confirmation is asked only when the confirmDriveParameterChange setting is on.
    if (m_settings.confirmDriveParameterChange &&
        m_ui.ask(MessageId::ChangeDriveParameters, Ui::Warning, QStringLiteral("Change drive parameter values?"),
                 Ui::Yes | Ui::Cancel) != Ui::Yes)
        return finish(false);

    const ControlMode mode = m_db.activeMode();
    // Fields in order: write rules on, the running state, skipClass set for another voltage class,
    // and skipSize set for another size of the same class.
    Filter f{WriteAllFirst,
             WriteAllSecond,
             0,
             mode,
             true,
             running.running,
             kind == WriteAllKind::OtherVoltageClass,
             kind == WriteAllKind::SameVoltageClass};
    QVector<int> list;
    if (!buildList(f, &list))
        return finish(false);
    if (list.isEmpty()) {
        if (t.messagesOn) {
            m_ui.beep();
            m_ui.inform(running.running ? MessageId::NoneWhileRunning : MessageId::NoActiveParameters,
                        running.running ? kNoneWhileRunning : kNoActive);
        }
        return finish(true);
    }
    // finish wraps send, so busy is cleared and the progress window is hidden whether the send
    // succeeded or not.
    return finish(send(list, mode));
}

bool ParameterTransfer::writePage(const QString &firstChars, const QString &secondChars, WriteScope scope)
{
    const TransferState &t = m_transfer;
    const DriveRunning running = DriveOperations(m_link, m_ui).isDriveRunning();
    if (!running.success)
        return false;
    if (m_settings.confirmDriveParameterChange &&
        m_ui.ask(MessageId::ChangeDriveParameters, Ui::Warning, QStringLiteral("Change drive parameter values?"),
                 Ui::Yes | Ui::Cancel) != Ui::Yes)
        return false;
    const ControlMode mode = m_db.activeMode();
    // minIndex 1 leaves out entries at index 0 of a page; read-all and write-all use 0.
    Filter f{
        firstChars, secondChars, 1, mode, true, running.running, scope.skipClassDependent, scope.skipSizeDependent};
    QVector<int> list;
    if (!buildList(f, &list))
        return false;
    if (list.isEmpty()) {
        if (t.messagesOn) {
            m_ui.beep();
            m_ui.inform(running.running ? MessageId::NoneWhileRunning : MessageId::NoActiveParameters,
                        running.running ? kNoneWhileRunning : kNoActive);
        }
        // An empty page returns true: nothing was sent and nothing failed.
        return true;
    }
    return send(list, mode);
}

bool ParameterTransfer::writeOne(int entryNumber)
{
    // Entry numbers outside 1 to count() are refused before any question or link traffic.
    if (entryNumber < 1 || entryNumber > m_db.count())
        return false;
    // Unlike writePage, the confirmation comes before the running query.
    if (m_settings.confirmDriveParameterChange &&
        m_ui.ask(MessageId::ChangeDriveParameterValue, Ui::Warning, QStringLiteral("Change drive parameter value?"),
                 Ui::Yes | Ui::Cancel) != Ui::Yes)
        return false;
    const DriveRunning running = DriveOperations(m_link, m_ui).isDriveRunning();
    if (!running.success)
        return false;
    const ParameterDatabase &db = m_db;
    const ParameterDefinition &e = db.entry(entryNumber);
    const ControlMode mode = db.activeMode();
    // These are the same tests as qualifies with write rules on, minus the page, index, class and
    // size tests.
    const bool qualifies = e.enabledInMode[size_t(mode)] != 0 && e.readOnly == 0 && db.softwareIndex() >= 0 &&
                           db.softwareIndex() <= 255 && e.softwareSet.test(size_t(db.softwareIndex())) &&
                           (e.accessLevel == 0 || db.advancedParameters()) &&
                           (!running.running || e.changeableWhileRunning == 1);
    if (!qualifies) {
        m_ui.beep();
        m_ui.warn(running.running ? MessageId::NotChangeableWhileRunning : MessageId::ParameterNotActive,
                  running.running ? QStringLiteral("This parameter cannot be changed during running")
                                  : QStringLiteral("This parameter is currently not active"));
        // A refused parameter gets its warning yet reports true.
        return true;
    }
    // Sending a one-entry list means a write failure shows no WriteStopped warning, and a missing
    // register uses RegisterMissing.
    return send({entryNumber}, mode);
}

bool ParameterTransfer::checkDriveBeforeWrite(bool askControlMode, WriteScope *scope)
{
    // The scan procedure fills m_selection, whose firmware, control mode and type code the checks
    // below read.
    DriveSelection selection(m_db, m_link, m_settings, m_network, m_selection, m_ui, m_windows);
    if (!selection.scanDriveProcedure(DriveSelection::ScanMode::RecordForTable))
        return false;
    const DriveSelectionState &s = m_selection;
    const ParameterDatabase &db = m_db;
    // Under standard software the firmware check is skipped. Otherwise an unequal firmware stops
    // with a warning unless the drive's value lies in 0 to 126 and is greater than the selected
    // one; only then is the user asked whether to proceed.
    if (!m_settings.standardSoftware && s.driveFirmware != int(db.selectedFirmware())) {
        if (s.driveFirmware < 0 || s.driveFirmware > 126 || s.driveFirmware <= int(db.selectedFirmware())) {
            m_ui.warn(MessageId::FirmwareUseSetup, kFirmwareUseSetup);
            return false;
        }
        if (m_ui.ask(MessageId::FirmwareProceed, Ui::Warning, kFirmwareProceed, Ui::Yes | Ui::No) != Ui::Yes)
            return false;
    }
    if (askControlMode && s.driveControlMode != db.activeMode() &&
        m_ui.ask(MessageId::ControlModeMismatch, Ui::Warning,
                 QStringLiteral("Drive Control Mode does not match CONTROL MODE Selected in Program! Proceed anyway?"),
                 Ui::Yes | Ui::No) != Ui::Yes)
        return false;
    *scope = WriteScope{};
    // A matching type code returns with the default scope, so nothing is left out.
    if (s.driveKvaCode == qint64(db.selectedKvaCode()))
        return true;
    if (m_ui.ask(MessageId::DriveModelMismatch, Ui::Confirmation,
                 QStringLiteral("The KD Series Drive model connected does not match the model selected in "
                                "program!,\rTransmit non-KVA dependent parameters only? "),
                 Ui::Yes | Ui::Abort) != Ui::Yes)
        return false;
    const Ui::Button second = m_ui.ask(
        MessageId::ModelDependentParameters, Ui::Warning,
        QStringLiteral("Please take into account that certain parameters (e.g. motor releated parameters are KD Series "
                       "Drive dependent.\rOnce the KD Series Drive has been programmed, download and save the "
                       "parameters to a file.\r\rContinue?"),
        Ui::Yes | Ui::Abort);
    // The scope is filled before the answer to the second question is checked; the caller gets
    // false when that answer is not Yes.
    scope->skipClassDependent = true;
    // Set only when both codes fall in the same voltage range, with writeCommand false.
    scope->skipSizeDependent = sameVoltageClass(s.driveKvaCode, db.selectedKvaCode(), false);
    return second == Ui::Yes;
}

void ParameterTransfer::showDriveSelection()
{
    // A DriveSelection object is built on the shared state, shown, and handed to the discovery
    // windows.
    DriveSelection selection(m_db, m_link, m_settings, m_network, m_selection, m_ui, m_windows);
    selection.show();
    m_windows.driveSelection(selection);
}

bool ParameterTransfer::readAllCommand(const QString &modelMessage)
{
    DriveSelection selection(m_db, m_link, m_settings, m_network, m_selection, m_ui, m_windows);
    if (!selection.scanDriveProcedure(DriveSelection::ScanMode::RecordForTable))
        return false;
    const DriveSelectionState &s = m_selection;
    // The drive's firmware and model are taken over only when either one differs from the
    // program's selection; a declined adoption stops the read.
    if (s.driveFirmware != int(m_db.selectedFirmware()) || s.driveKvaCode != qint64(m_db.selectedKvaCode()))
        if (!selection.adoptDriveSelection(modelMessage))
            return false;
    if (!readAll(s.driveControlMode))
        return false;
    // Runs only after a successful read.
    m_db.acceptEnabled();
    return true;
}

bool ParameterTransfer::writeAllCommand()
{
    // The overwrite question comes first, before the scan or any other link traffic.
    if (m_ui.ask(MessageId::OverwriteDriveSettings, Ui::Confirmation, QStringLiteral("Overwrite drive settings!"),
                 Ui::Yes | Ui::Abort) != Ui::Yes)
        return false;
    DriveSelection selection(m_db, m_link, m_settings, m_network, m_selection, m_ui, m_windows);
    if (!selection.scanDriveProcedure(DriveSelection::ScanMode::RecordForTable))
        return false;
    const DriveSelectionState &s = m_selection;
    const ParameterDatabase &db = m_db;
    const ProgramSettings &ps = m_settings;
    if (ps.standardSoftware) {
        // In transparent mode the drive firmware must be at least 126; otherwise it must be below
        // 126.
        const bool fits = ps.transparentSoftware ? s.driveFirmware >= 126 : s.driveFirmware < 126;
        if (!fits) {
            m_ui.inform(MessageId::FirmwareMismatchNotTransmitted,
                        QStringLiteral("Firmware Version does not match Firmware Version selected in this Program! Not "
                                       "possible to write settings to the drive"));
            return false;
        }
    } else if (s.driveFirmware != int(db.selectedFirmware())) {
        if (s.driveFirmware < 0 || s.driveFirmware > 126) {
            m_ui.warn(MessageId::FirmwareUseSetup, kFirmwareUseSetup);
            return false;
        }
        // An older drive firmware warns and opens the drive selection window. A newer one asks,
        // and a No also opens the window; both of these cases stop the write.
        if (s.driveFirmware < int(db.selectedFirmware())) {
            m_ui.warn(MessageId::FirmwareUseSetup, kFirmwareUseSetup);
            showDriveSelection();
            return false;
        }
        if (m_ui.ask(MessageId::FirmwareProceed, Ui::Warning, kFirmwareProceed, Ui::Yes | Ui::No) != Ui::Yes) {
            showDriveSelection();
            return false;
        }
    }
    // When the type codes are equal, everything is written. Otherwise two questions must both be
    // answered Yes.
    if (s.driveKvaCode == qint64(db.selectedKvaCode()))
        return writeAll(WriteAllKind::All);
    if (m_ui.ask(MessageId::KvaTypeMismatch, Ui::Confirmation,
                 QStringLiteral("Drive KVA Type does not match Drive KVA Type Selected in this program!\rTransmit KVA "
                                "independent parameters only? \r\r"),
                 Ui::Yes | Ui::Abort) != Ui::Yes)
        return false;
    if (m_ui.ask(MessageId::SizeDependentParameters, Ui::Warning,
                 QStringLiteral("Please take into account that some parameters are drive size dependent (e.g. motor "
                                "settings).\rOnce the drive has been programmed, download and save the settings to "
                                "disk.\r\rContinue?"),
                 Ui::Yes | Ui::Abort) != Ui::Yes)
        return false;
    // Codes of the same voltage class leave out size-dependent entries. Codes of different classes
    // leave out class-dependent ones.
    return writeAll(sameVoltageClass(s.driveKvaCode, db.selectedKvaCode(), true) ? WriteAllKind::SameVoltageClass
                                                                                 : WriteAllKind::OtherVoltageClass);
}

bool ParameterTransfer::compareWithDrive()
{
    DriveSelection selection(m_db, m_link, m_settings, m_network, m_selection, m_ui, m_windows);
    if (!selection.scanDriveProcedure(DriveSelection::ScanMode::RecordForTable))
        return false;
    const DriveSelectionState &s = m_selection;
    const ParameterDatabase &db = m_db;
    if (!m_settings.standardSoftware && s.driveFirmware != int(db.selectedFirmware())) {
        if (s.driveFirmware < 0 || s.driveFirmware > 126) {
            m_ui.warn(MessageId::FirmwareUseSetup, kFirmwareUseSetup);
            return false;
        }
        // Neither branch stops the comparison: a No or an older drive firmware only opens the
        // drive selection window before the read.
        if (s.driveFirmware > int(db.selectedFirmware())) {
            if (m_ui.ask(MessageId::FirmwareProceed, Ui::Warning, kFirmwareProceed, Ui::Yes | Ui::No) != Ui::Yes)
                showDriveSelection();
        } else {
            m_ui.warn(MessageId::FirmwareUseSetup, kFirmwareUseSetup);
            showDriveSelection();
        }
    }
    if (s.driveKvaCode != qint64(db.selectedKvaCode()) &&
        m_ui.ask(MessageId::DriveModelMismatch, Ui::Confirmation,
                 QStringLiteral("The KD Series Drive model connected does not match the model selected in "
                                "program!, Proceed? "),
                 Ui::Yes | Ui::Abort) != Ui::Yes)
        return false;
    // readAll uses the drive's control mode and leaves the drive's values in IncomingValue for
    // differences().
    return readAll(s.driveControlMode);
}

QVector<int> ParameterTransfer::differences() const
{
    QVector<int> rows;
    const ParameterDatabase &db = m_db;
    // The same read filter as readAll, with the drive's control mode, so only entries a read would
    // fetch are compared.
    const Filter f{ReadAllFirst, ReadAllSecond, 0, m_selection.driveControlMode};
    for (int n = 1; n <= db.count(); ++n) {
        const ParameterDefinition &e = db.entry(n);
        // An entry must be available, have bit 1 of viewSet set, and pass the read filter.
        if (!db.isAvailable(e) || !e.viewSet.test(1) || !qualifies(e, f))
            continue;
        // The values are compared after encoding, so two values that encode to the same register
        // number count as equal.
        if (encodeNumber(e, db.values().value(n, db.activeMode())) != encodeNumber(e, db.values().incoming(n)))
            rows.append(n);
    }
    return rows;
}
