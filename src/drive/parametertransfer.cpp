#include "drive/parametertransfer.h"

#include "core/programsettings.h"
#include "link/modbuslink.h"
#include "params/parameterdatabase.h"
#include "core/ui.h"
#include "drive/drivediscovery.h"

const QString ParameterTransfer::ReadAllFirst = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString ParameterTransfer::ReadAllSecond = QStringLiteral("123456789");
// Page 11 repeats entries of other pages: a write-all leaves it out.
const QString ParameterTransfer::WriteAllFirst = QStringLiteral("23456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString ParameterTransfer::WriteAllSecond = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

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

QString Index3(int index)
{
    return QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0'));
}

QString BarValue(const ParameterDefinition &e, double v)
{
    return FormatValue(e, v) + QLatin1Char(' ') + e.Unit;
}

} // namespace

bool ParameterTransfer::SameVoltageClass(qint64 a, qint64 b, bool writeCommand)
{
    auto within = [](qint64 v, qint64 lo, qint64 hi) { return v >= lo && v <= hi; };
    if (within(a, 201, 240) && within(b, 201, 240))
        return true;
    if (within(a, 400, 475) && within(b, 400, 475))
        return true;
    return writeCommand && a == 1205 && b == 1205;
}

bool ParameterTransfer::Qualifies(const ParameterDefinition &e, const Filter &f) const
{
    const ParameterDatabase &db = m_db;
    if (e.PageId.size() < 2 || !f.FirstChars.contains(e.PageId.at(0)) || !f.SecondChars.contains(e.PageId.at(1)))
        return false;
    if (e.IndexInPage < f.MinIndex)
        return false;
    if (f.Mode < 0 || f.Mode >= ControlModeCount || e.EnabledInMode[size_t(f.Mode)] == 0)
        return false;
    if (e.ReadOnly != 0)
        return false;
    if (db.SoftwareIndex < 0 || db.SoftwareIndex > 255 || !e.SoftwareSet.test(size_t(db.SoftwareIndex)))
        return false;
    if (e.AccessLevel != 0 && !db.AdvancedParameters)
        return false;
    if (f.Write) {
        if (f.Running && e.ChangeableWhileRunning != 1)
            return false;
        if ((e.ClassDependent && f.SkipClass) || (e.SizeDependent && f.SkipSize))
            return false;
    }
    return true;
}

bool ParameterTransfer::BuildList(const Filter &filter, QVector<int> *list)
{
    list->clear();
    for (int n = 1; n <= m_db.Count(); ++n) {
        const ParameterDefinition &e = m_db.Entry(n);
        if (!Qualifies(e, filter))
            continue;
        if (list->size() >= MaxListEntries) {
            m_ui.beep();
            m_ui.warn(QStringLiteral("PARAMETER LIST LIMIT EXCEEDED : ") + e.PageId + QStringLiteral(" NO. "));
            list->clear();
            return false;
        }
        list->append(n);
    }
    return true;
}

void ParameterTransfer::DecodeInto(int n, quint16 raw, int mode)
{
    ParameterDefinition &e = m_db.Entry(n);
    const int m = qBound(0, mode, ControlModeCount - 1);
    if (e.Scale == 0) {
        m_transfer.Abort = true;
        m_ui.warn(QStringLiteral("Parameter table entry error! ") + e.PageId + QStringLiteral("- ") + e.Name);
        return;
    }
    if (e.IsList()) {
        const OptionItem *item = e.Options.Find(raw);
        if (!item) {
            e.IncomingValue = e.Values[size_t(m)];
            m_ui.beep();
            m_ui.warn(QStringLiteral("Unknown Parameter Setting: ") + e.PageId.left(1) + Index3(e.IndexInPage)
                      + QLatin1Char(' ') + e.Name + QStringLiteral("\rParameter skipped."));
            return;
        }
        e.IncomingValue = raw;
        if (item->EnabledInMode[size_t(m)] == 0) {
            m_ui.beep();
            m_ui.warn(QStringLiteral("PARAMETER SETTING DISABLED: ") + e.PageId + QLatin1Char('-') + e.Name);
        }
        return;
    }
    if (e.IsReference()) {
        e.IncomingValue = float(raw / double(e.Scale));
        return;
    }
    if (m_settings.CheckLimitsOnRead) {
        const qint64 value = (raw >= 0x8000 && e.Min < 0) ? qint64(raw) - 65536 : qint64(raw);
        const qint64 lo = RoundToInt(static_cast<long double>(e.Min) * e.Scale);
        const qint64 hi = RoundToInt(static_cast<long double>(e.Max) * e.Scale);
        if (value < lo || value > hi) {
            e.IncomingValue = e.Values[size_t(m)];
            m_ui.beep();
            m_ui.warn(QStringLiteral("Parameter Setting out of range: ") + e.PageId + QLatin1Char('-')
                      + Index3(e.IndexInPage) + QLatin1Char(' ') + e.Name + QStringLiteral("\rParameter skipped."));
            return;
        }
    }
    e.IncomingValue = float(DecodeValue(e, raw));
}

bool ParameterTransfer::ReadAll(int driveControlMode)
{
    TransferState &t = m_transfer;
    ModbusLink &link = m_link;
    link.IgnoreParameterErrors = m_settings.IgnoreParameterErrors;
    t.Busy = true;
    t.MessagesOn = false;
    t.Abort = false;
    auto finish = [&](bool ok) {
        if (!ok)
            t.Abort = true;
        t.Busy = false;
        t.MessagesOn = true;
        m_ui.transferHide();
        return ok;
    };

    Filter f{ReadAllFirst, ReadAllSecond, 0, driveControlMode};
    QVector<int> list;
    if (!BuildList(f, &list))
        return finish(false);
    if (list.isEmpty()) {
        if (t.MessagesOn)
            m_ui.inform(kNoActive);
        t.Busy = false;
        t.MessagesOn = true;
        return true;
    }

    m_ui.transferShow(&t.Abort);
    m_ui.transferSetStatusMinMax(int(list.size()));
    m_ui.transferSetBar(0, QString(), QString());
    m_ui.transferSetInfo(kReceiving);
    for (int i = 0; i < list.size(); ++i) {
        if (t.Abort)
            return finish(false);
        const int n = list[i];
        const RegisterRead r = link.ReadRegisterOrSkip(m_db.Entry(n).Register);
        if (!r.Success)
            return finish(false);
        if (r.Skipped)
            continue;
        DecodeInto(n, r.Value, driveControlMode);
        const ParameterDefinition &e = m_db.Entry(n);
        m_ui.transferSetBar(i + 1, BarValue(e, e.IncomingValue), e.Name);
    }
    link.Delay(1);
    // A table error found while decoding the last entry still fails the read.
    return finish(!t.Abort);
}

bool ParameterTransfer::Send(const QVector<int> &list, int mode)
{
    TransferState &t = m_transfer;
    ModbusLink &link = m_link;
    m_ui.transferShow(&t.Abort);
    m_ui.transferSetStatusMinMax(int(list.size()));
    m_ui.transferSetBar(0, QString(), QString());
    m_ui.transferSetInfo(kTransferring);
    for (int i = 0; i < list.size(); ++i) {
        if (t.Abort) {
            m_ui.transferHide();
            return false;
        }
        const ParameterDefinition &e = m_db.Entry(list[i]);
        if (!link.WriteRegister(e.Register, EncodeValue(e, mode))) {
            t.Abort = true;
            m_ui.transferHide();
            return false;
        }
        m_ui.transferSetBar(i + 1, BarValue(e, e.Values[size_t(mode)]), e.Name);
    }
    return StoreAndFinish();
}

bool ParameterTransfer::StoreAndFinish()
{
    ModbusLink &link = m_link;
    link.Delay(1);
    const bool stored = link.WriteRegisterQuiet(StoreRegister, StoreValue);
    link.Delay(10);
    m_ui.transferHide();
    return stored;
}

bool ParameterTransfer::WriteAll(int kind)
{
    TransferState &t = m_transfer;
    ModbusLink &link = m_link;
    t.Busy = true;
    t.MessagesOn = false;
    t.Abort = false;
    auto finish = [&](bool ok) {
        t.Busy = false;
        t.MessagesOn = true;
        m_ui.transferHide();
        return ok;
    };

    const DriveRunning running = link.IsDriveRunning();
    if (!running.Success)
        return finish(false);
    if (running.Running
        && m_ui.ask(Ui::Confirmation, QStringLiteral("Motor is running, proceed transmitting only enabled parameters?"),
                    Ui::Yes | Ui::No)
            != Ui::Yes
        && kind != 3 && kind != 6)
        return finish(false);
    if (m_settings.ConfirmDriveParameterChange
        && m_ui.ask(Ui::Warning, QStringLiteral("Change drive parameter values?"), Ui::Yes | Ui::Cancel) != Ui::Yes)
        return finish(false);

    const int mode = m_db.ActiveMode;
    Filter f{WriteAllFirst, WriteAllSecond, 0, mode, true, running.Running, kind == 4, kind == 5};
    QVector<int> list;
    if (!BuildList(f, &list))
        return finish(false);
    if (list.isEmpty()) {
        if (t.MessagesOn) {
            m_ui.beep();
            m_ui.inform(running.Running ? kNoneWhileRunning : kNoActive);
        }
        return finish(true);
    }
    return finish(Send(list, mode));
}

bool ParameterTransfer::WritePage(const QString &firstChars, const QString &secondChars)
{
    TransferState &t = m_transfer;
    const DriveRunning running = m_link.IsDriveRunning();
    if (!running.Success)
        return false;
    if (m_settings.ConfirmDriveParameterChange
        && m_ui.ask(Ui::Warning, QStringLiteral("Change drive parameter values?"), Ui::Yes | Ui::Cancel) != Ui::Yes)
        return false;
    const int mode = m_db.ActiveMode;
    Filter f{firstChars, secondChars, 1, mode, true, running.Running, t.SkipClassDependent, t.SkipSizeDependent};
    QVector<int> list;
    if (!BuildList(f, &list))
        return false;
    if (list.isEmpty()) {
        if (t.MessagesOn) {
            m_ui.beep();
            m_ui.inform(running.Running ? kNoneWhileRunning : kNoActive);
        }
        return true;
    }
    return Send(list, mode);
}

bool ParameterTransfer::WriteOne(int entryNumber)
{
    if (entryNumber < 1 || entryNumber > m_db.Count())
        return false;
    if (m_settings.ConfirmDriveParameterChange
        && m_ui.ask(Ui::Warning, QStringLiteral("Change drive parameter value?"), Ui::Yes | Ui::Cancel) != Ui::Yes)
        return false;
    const DriveRunning running = m_link.IsDriveRunning();
    if (!running.Success)
        return false;
    const ParameterDatabase &db = m_db;
    const ParameterDefinition &e = db.Entry(entryNumber);
    const int mode = db.ActiveMode;
    const bool qualifies = e.EnabledInMode[size_t(mode)] != 0 && e.ReadOnly == 0 && db.SoftwareIndex >= 0
        && db.SoftwareIndex <= 255 && e.SoftwareSet.test(size_t(db.SoftwareIndex))
        && (e.AccessLevel == 0 || db.AdvancedParameters) && (!running.Running || e.ChangeableWhileRunning == 1);
    if (!qualifies) {
        m_ui.beep();
        m_ui.warn(running.Running ? QStringLiteral("This parameter cannot be changed during running")
                                  : QStringLiteral("This parameter is currently not active"));
        return true;
    }
    return Send({entryNumber}, mode);
}

bool ParameterTransfer::CheckDriveBeforeWrite(bool askControlMode)
{
    DriveSelection selection(m_db, m_link, m_settings, m_network, m_selection, m_ui);
    if (!selection.ScanDriveProcedure(1))
        return false;
    const DriveSelectionState &s = m_selection;
    const ParameterDatabase &db = m_db;
    if (!m_settings.StandardSoftware && s.DriveFirmware != int(db.SelectedFirmware)) {
        if (s.DriveFirmware < 0 || s.DriveFirmware > 126 || s.DriveFirmware <= int(db.SelectedFirmware)) {
            m_ui.warn(kFirmwareUseSetup);
            return false;
        }
        if (m_ui.ask(Ui::Warning, kFirmwareProceed, Ui::Yes | Ui::No) != Ui::Yes)
            return false;
    }
    if (askControlMode && s.DriveControlMode != db.ActiveMode
        && m_ui.ask(Ui::Warning,
                    QStringLiteral("Drive Control Mode does not match CONTROL MODE Selected in Program! Proceed anyway?"),
                    Ui::Yes | Ui::No)
            != Ui::Yes)
        return false;
    TransferState &t = m_transfer;
    if (s.DriveKvaCode == qint64(db.SelectedKvaCode)) {
        t.SkipClassDependent = t.SkipSizeDependent = false;
        return true;
    }
    if (m_ui.ask(Ui::Confirmation,
                 QStringLiteral("The KD Series Drive model connected does not match the model selected in "
                                "program!,\rTransmit non-KVA dependent parameters only? "),
                 Ui::Yes | Ui::Abort)
        != Ui::Yes)
        return false;
    const Ui::Button second = m_ui.ask(
        Ui::Warning,
        QStringLiteral("Please take into account that certain parameters (e.g. motor releated parameters are KD Series "
                       "Drive dependent.\rOnce the KD Series Drive has been programmed, download and save the "
                       "parameters to a file.\r\rContinue?"),
        Ui::Yes | Ui::Abort);
    t.SkipClassDependent = true;
    t.SkipSizeDependent = SameVoltageClass(s.DriveKvaCode, db.SelectedKvaCode, false);
    return second == Ui::Yes;
}

void ParameterTransfer::ShowDriveSelection()
{
    DriveSelection selection(m_db, m_link, m_settings, m_network, m_selection, m_ui);
    selection.Show();
    m_ui.driveSelection(selection);
}

bool ParameterTransfer::ReadAllCommand(const QString &modelMessage)
{
    DriveSelection selection(m_db, m_link, m_settings, m_network, m_selection, m_ui);
    if (!selection.ScanDriveProcedure(1))
        return false;
    const DriveSelectionState &s = m_selection;
    if (s.DriveFirmware != int(m_db.SelectedFirmware) || s.DriveKvaCode != qint64(m_db.SelectedKvaCode))
        if (!selection.AdoptDriveSelection(modelMessage))
            return false;
    if (!ReadAll(s.DriveControlMode))
        return false;
    m_db.AcceptEnabled();
    return true;
}

bool ParameterTransfer::WriteAllCommand()
{
    if (m_ui.ask(Ui::Confirmation, QStringLiteral("Overwrite drive settings!"), Ui::Yes | Ui::Abort) != Ui::Yes)
        return false;
    DriveSelection selection(m_db, m_link, m_settings, m_network, m_selection, m_ui);
    if (!selection.ScanDriveProcedure(1))
        return false;
    const DriveSelectionState &s = m_selection;
    const ParameterDatabase &db = m_db;
    const ProgramSettings &ps = m_settings;
    if (ps.StandardSoftware) {
        const bool fits = ps.TransparentSoftware ? s.DriveFirmware >= 126 : s.DriveFirmware < 126;
        if (!fits) {
            m_ui.inform(QStringLiteral("Firmware Version does not match Firmware Version selected in this Program! Not "
                                       "possible to write settings to the drive"));
            return false;
        }
    } else if (s.DriveFirmware != int(db.SelectedFirmware)) {
        if (s.DriveFirmware < 0 || s.DriveFirmware > 126) {
            m_ui.warn(kFirmwareUseSetup);
            return false;
        }
        if (s.DriveFirmware < int(db.SelectedFirmware)) {
            m_ui.warn(kFirmwareUseSetup);
            ShowDriveSelection();
            return false;
        }
        if (m_ui.ask(Ui::Warning, kFirmwareProceed, Ui::Yes | Ui::No) != Ui::Yes) {
            ShowDriveSelection();
            return false;
        }
    }
    if (s.DriveKvaCode == qint64(db.SelectedKvaCode))
        return WriteAll(0);
    if (m_ui.ask(Ui::Confirmation,
                 QStringLiteral("Drive KVA Type does not match Drive KVA Type Selected in this program!\rTransmit KVA "
                                "independent parameters only? \r\r"),
                 Ui::Yes | Ui::Abort)
        != Ui::Yes)
        return false;
    if (m_ui.ask(Ui::Warning,
                 QStringLiteral("Please take into account that some parameters are drive size dependent (e.g. motor "
                                "settings).\rOnce the drive has been programmed, download and save the settings to "
                                "disk.\r\rContinue?"),
                 Ui::Yes | Ui::Abort)
        != Ui::Yes)
        return false;
    return WriteAll(SameVoltageClass(s.DriveKvaCode, db.SelectedKvaCode, true) ? 5 : 4);
}

bool ParameterTransfer::CompareWithDrive()
{
    DriveSelection selection(m_db, m_link, m_settings, m_network, m_selection, m_ui);
    if (!selection.ScanDriveProcedure(1))
        return false;
    const DriveSelectionState &s = m_selection;
    const ParameterDatabase &db = m_db;
    if (!m_settings.StandardSoftware && s.DriveFirmware != int(db.SelectedFirmware)) {
        if (s.DriveFirmware < 0 || s.DriveFirmware > 126) {
            m_ui.warn(kFirmwareUseSetup);
            return false;
        }
        if (s.DriveFirmware > int(db.SelectedFirmware)) {
            if (m_ui.ask(Ui::Warning, kFirmwareProceed, Ui::Yes | Ui::No) != Ui::Yes)
                ShowDriveSelection();
        } else {
            m_ui.warn(kFirmwareUseSetup);
            ShowDriveSelection();
        }
    }
    if (s.DriveKvaCode != qint64(db.SelectedKvaCode)
        && m_ui.ask(Ui::Confirmation,
                    QStringLiteral("The KD Series Drive model connected does not match the model selected in "
                                   "program!, Proceed? "),
                    Ui::Yes | Ui::Abort)
            != Ui::Yes)
        return false;
    return ReadAll(s.DriveControlMode);
}

QVector<int> ParameterTransfer::Differences() const
{
    QVector<int> rows;
    const ParameterDatabase &db = m_db;
    const Filter f{ReadAllFirst, ReadAllSecond, 0, m_selection.DriveControlMode};
    for (int n = 1; n <= db.Count(); ++n) {
        const ParameterDefinition &e = db.Entry(n);
        if (!db.IsAvailable(e) || !e.ViewSet.test(1) || !Qualifies(e, f))
            continue;
        if (EncodeNumber(e, e.Values[size_t(db.ActiveMode)]) != EncodeNumber(e, e.IncomingValue))
            rows.append(n);
    }
    return rows;
}
