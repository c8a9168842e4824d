#include "core/programsettings.h"


#include <QDir>
#include <QFileInfo>
#include <QSettings>

const QString ProgramSettings::OptionsGroup = QStringLiteral("SETUP/PRG");
const QString ProgramSettings::HistoryGroup = QStringLiteral("SETUP/FHIS");
const QString ProgramSettings::InstallationGroup = QStringLiteral("SETUP/PROGRAM");
const QString ProgramSettings::ProgramVersion = QStringLiteral("0.02.00");

namespace {

const QString NodesCode = QStringLiteral("NSC");
const QString SearchValue = QStringLiteral("SF");

QString RecentValue(int i)
{
    return QStringLiteral("H%1").arg(i + 1);
}

// A stored option: "1"/"0" as written by the program; a number or a boolean
// written by hand is taken as well, anything else reads as the default.
bool ParseOption(const QVariant &v, bool fallback)
{
    if (!v.isValid())
        return fallback;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString text = v.toString().trimmed();
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok)
        return n != 0;
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

} // namespace

const QVector<ProgramSettings::Option> &ProgramSettings::Options()
{
    static const QVector<Option> options = {
        {"L1", "Standard software", true, &ProgramSettings::StandardSoftware},
        {"L2", "Parameter change confirmation (DRIVE)", false, &ProgramSettings::ConfirmDriveParameterChange},
        {"L3", "Automatically scan for drive type after going online", false, &ProgramSettings::AutoScanAfterOnline},
        {"L4", "Show welcome screen at program startup", true, &ProgramSettings::ShowWelcomeScreen},
        {"L5", "Startup questions (e.g drive connected ? etc..)", false, &ProgramSettings::StartupQuestions},
        {"L6", "Open Visual setup screen first after startup", false, &ProgramSettings::VisualSetupFirst},
        {"L7", "Open parameter overview window after reading parameters from the drive", true,
         &ProgramSettings::OverviewAfterRead},
        {"L8", "Open user information screen after a file has been loaded", true, &ProgramSettings::UserInfoAfterLoad},
        {"L9", "Transparent Software ++", false, &ProgramSettings::TransparentSoftware},
        {"L10", "Show List menu", false, &ProgramSettings::ShowListMenu},
        {"L11", "Show Event Log", false, &ProgramSettings::ShowEventLog},
        {"L12", "Show information dialog window after automatic drive scan", true, &ProgramSettings::ShowScanResults},
        {"L13", "Open parameter overview after a file has been loaded", true, &ProgramSettings::OverviewAfterLoad},
        {"L14", "Serial heartbeat", true, &ProgramSettings::SerialHeartbeat},
        {"L15", "Edit/View advanced parameters", false, &ProgramSettings::AdvancedParameters},
        {"L16", "RUN command confirmation", false, &ProgramSettings::ConfirmRun},
        {"L17", "STOP/RESET command confirmation", false, &ProgramSettings::ConfirmStopReset},
        {"L19", "Reference change confirmation", false, &ProgramSettings::ConfirmReferenceChange},
        {"L20", "Parameter change confirmation (PROGRAM)", false, &ProgramSettings::ConfirmProgramParameterChange},
        {"L21", "Show confirmation for closing the HMI / Keypad when PC control is active", true,
         &ProgramSettings::ConfirmHmiCloseInPcControl},
        {"L22", "Ignore parameter communication errors", false, &ProgramSettings::IgnoreParameterErrors},
        {"L23", "Direction (FWD/REV) command confirmation", false, &ProgramSettings::ConfirmDirection},
        {"L24", "220V/440V (50Hz Motor)", false, &ProgramSettings::Motor50Hz},
        {"L26", "Program shows backup option after going online", true, &ProgramSettings::BackupOfferAfterOnline},
        {"L27", "Check parameter limits during read operation", false, &ProgramSettings::CheckLimitsOnRead},
        {"L28", "Show warning when activating the HMI / Keypad", true, &ProgramSettings::WarnOnHmiActivation},
        {"L60", "Check for updates", true, &ProgramSettings::CheckForUpdates},
        {"ML1", "", true, &ProgramSettings::FirstRun},
    };
    return options;
}

const ProgramSettings::Option *ProgramSettings::FindOption(const QString &code)
{
    for (const Option &o : Options())
        if (code == QLatin1String(o.Code))
            return &o;
    return nullptr;
}

QString ProgramSettings::OptionKey(const QString &code)
{
    return OptionsGroup + QLatin1Char('/') + code;
}

QString ProgramSettings::HistoryKey(const QString &value)
{
    return HistoryGroup + QLatin1Char('/') + value;
}

QString ProgramSettings::InstallationKey(const QString &value)
{
    return InstallationGroup + QLatin1Char('/') + value;
}

bool ProgramSettings::ReadOption(QSettings &store, const QString &code)
{
    const Option *o = FindOption(code);
    if (!o)
        return false;
    return ParseOption(store.value(OptionKey(code)), o->Default);
}

int ProgramSettings::ClampNodesToScan(int nodes)
{
    return qBound(MinNodesToScan, nodes, MaxNodesToScan);
}

int ProgramSettings::ReadNodesToScan(QSettings &store)
{
    bool ok = false;
    const int n = store.value(OptionKey(NodesCode)).toString().trimmed().toInt(&ok);
    return ClampNodesToScan(ok ? n : DefaultNodesToScan);
}

void ProgramSettings::WriteOption(QSettings &store, const QString &code, bool on)
{
    if (FindOption(code))
        store.setValue(OptionKey(code), on ? QStringLiteral("1") : QStringLiteral("0"));
}

void ProgramSettings::WriteNodesToScan(QSettings &store, int nodes)
{
    store.setValue(OptionKey(NodesCode), QString::number(nodes));
}

void ProgramSettings::Load(QSettings &store)
{
    for (const Option &o : Options())
        this->*o.Field = ReadOption(store, QLatin1String(o.Code));
    // Only the 60 Hz motor columns exist; the stored choice is kept but not used.
    Motor50Hz = false;
    NodesToScan = ReadNodesToScan(store);
}

void ProgramSettings::Save(QSettings &store) const
{
    for (const Option &o : Options())
        WriteOption(store, QLatin1String(o.Code), this->*o.Field);
    WriteNodesToScan(store, ClampNodesToScan(NodesToScan));
    store.sync();
}

void ProgramSettings::LoadHistory(QSettings &store)
{
    LastSearchText = store.value(HistoryKey(SearchValue)).toString();
    for (int i = 0; i < RecentCount; ++i)
        RecentFiles[i] = store.value(HistoryKey(RecentValue(i))).toString();
}

void ProgramSettings::LoadShellValues(QSettings &store)
{
    FirstRun = ReadOption(store, QStringLiteral("ML1"));
    LoadHistory(store);
    StandardSoftware = ReadOption(store, QStringLiteral("L1"));
    TransparentSoftware = ReadOption(store, QStringLiteral("L9"));
    ShowListMenu = ReadOption(store, QStringLiteral("L10"));
    ShowEventLog = ReadOption(store, QStringLiteral("L11"));
}

void ProgramSettings::SaveSearchText(QSettings &store) const
{
    store.setValue(HistoryKey(SearchValue), LastSearchText);
    store.sync();
}

void ProgramSettings::WriteInstallation(QSettings &store, const QString &programDirectory)
{
    store.setValue(InstallationKey(QStringLiteral("INSTALLPATH")), QDir::toNativeSeparators(programDirectory));
    store.setValue(InstallationKey(QStringLiteral("VERSION")), ProgramVersion);
    store.sync();
}

bool ProgramSettings::Value(const QString &code) const
{
    const Option *o = FindOption(code);
    return o ? this->*o->Field : false;
}

void ProgramSettings::SetValue(const QString &code, bool on)
{
    if (const Option *o = FindOption(code))
        this->*o->Field = on;
}

void ProgramSettings::StoreValue(QSettings &store, const QString &code, bool on)
{
    SetValue(code, on);
    WriteOption(store, code, on);
    store.sync();
}

void ProgramSettings::AddRecentFile(QSettings &store, const QString &name)
{
    for (int i = RecentCount - 1; i > 0; --i)
        RecentFiles[i] = RecentFiles[i - 1];
    RecentFiles[0] = name;
    for (int i = 0; i < RecentCount; ++i)
        store.setValue(HistoryKey(RecentValue(i)), RecentFiles[i]);
    store.sync();
}

std::array<QString, ProgramSettings::RecentCount> ProgramSettings::RebuildRecentMenu() const
{
    std::array<QString, RecentCount> menu;
    for (int i = 0; i < RecentCount; ++i) {
        const QString &name = RecentFiles[i];
        if (name.isEmpty() || name.startsWith(QLatin1Char('*')))
            continue;
        bool repeated = false;
        for (int j = 0; j < i; ++j)
            repeated = repeated || RecentFiles[j] == name;
        if (repeated || !QFileInfo(name).isFile())
            continue;
        menu[i] = name;
    }
    return menu;
}
