/*
 * Keeps the program's on/off options, the number of nodes to scan, the search and recent-file
 * history and the installation values as text in a QSettings store, under three groups. A static
 * table ties each option code to its caption, its default and a pointer to the member holding it.
 * load, save, value and setValue all walk that table through the member pointer, so an option is
 * one table row plus one member. Reads are lenient and fall back to defaults. Writes that must
 * last past a crash call sync at once.
 */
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

// Index 0 gives "H1" and index 3 gives "H4", the history keys of the recent files.
QString recentValue(int i)
{
    return QStringLiteral("H%1").arg(i + 1);
}

// A stored option: "1"/"0" as written by the program; a number or a boolean
// written by hand is taken as well, anything else reads as the default.
bool parseOption(const QVariant &v, bool fallback)
{
    // A key that is not in the store gives an invalid variant, which reads as the option's
    // default.
    if (!v.isValid())
        return fallback;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString text = v.toString().trimmed();
    bool ok = false;
    // Trimmed integers count as on when non-zero: "2" is on and " 0 " is off. Text such as "yes"
    // matches none of the cases and falls back.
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

const QVector<ProgramSettings::Option> &ProgramSettings::options()
{
    // The table is built once, on first use, and lives for the whole run, so pointers from
    // findOption stay valid. Codes without a row, such as L18 and L25, are unknown to every
    // lookup.
    static const QVector<Option> options = {
        {"L1", "Standard software", true, &ProgramSettings::standardSoftware},
        {"L2", "Parameter change confirmation (DRIVE)", false, &ProgramSettings::confirmDriveParameterChange},
        {"L3", "Automatically scan for drive type after going online", false, &ProgramSettings::autoScanAfterOnline},
        {"L4", "Show welcome screen at program startup", true, &ProgramSettings::showWelcomeScreen},
        {"L5", "Startup questions (e.g drive connected ? etc..)", false, &ProgramSettings::startupQuestions},
        {"L6", "Open Visual setup screen first after startup", false, &ProgramSettings::visualSetupFirst},
        {"L7", "Open parameter overview window after reading parameters from the drive", true,
         &ProgramSettings::overviewAfterRead},
        {"L8", "Open user information screen after a file has been loaded", true, &ProgramSettings::userInfoAfterLoad},
        {"L9", "Transparent Software ++", false, &ProgramSettings::transparentSoftware},
        {"L10", "Show List menu", false, &ProgramSettings::showListMenu},
        {"L11", "Show Event Log", false, &ProgramSettings::showEventLog},
        {"L12", "Show information dialog window after automatic drive scan", true, &ProgramSettings::showScanResults},
        {"L13", "Open parameter overview after a file has been loaded", true, &ProgramSettings::overviewAfterLoad},
        {"L14", "Serial heartbeat", true, &ProgramSettings::serialHeartbeat},
        {"L15", "Edit/View advanced parameters", false, &ProgramSettings::advancedParameters},
        {"L16", "RUN command confirmation", false, &ProgramSettings::confirmRun},
        {"L17", "STOP/RESET command confirmation", false, &ProgramSettings::confirmStopReset},
        {"L19", "Reference change confirmation", false, &ProgramSettings::confirmReferenceChange},
        {"L20", "Parameter change confirmation (PROGRAM)", false, &ProgramSettings::confirmProgramParameterChange},
        {"L21", "Show confirmation for closing the HMI / Keypad when PC control is active", true,
         &ProgramSettings::confirmHmiCloseInPcControl},
        {"L22", "Ignore parameter communication errors", false, &ProgramSettings::ignoreParameterErrors},
        {"L23", "Direction (FWD/REV) command confirmation", false, &ProgramSettings::confirmDirection},
        {"L24", "220V/440V (50Hz Motor)", false, &ProgramSettings::motor50Hz},
        {"L26", "Program shows backup option after going online", true, &ProgramSettings::backupOfferAfterOnline},
        {"L27", "Check parameter limits during read operation", false, &ProgramSettings::checkLimitsOnRead},
        {"L28", "Show warning when activating the HMI / Keypad", true, &ProgramSettings::warnOnHmiActivation},
        {"L60", "Check for updates", true, &ProgramSettings::checkForUpdates},
        {"ML1", "", true, &ProgramSettings::firstRun},
    };
    return options;
}

const ProgramSettings::Option *ProgramSettings::findOption(const QString &code)
{
    // The lookup is linear and case-sensitive, so "l1" is not found.
    for (const Option &o : options())
        if (code == QLatin1String(o.code))
            return &o;
    return nullptr;
}

QString ProgramSettings::codeOf(bool ProgramSettings::*field)
{
    for (const Option &o : options())
        if (o.field == field)
            return QString::fromLatin1(o.code);
    // A member with no table row gives an empty code.
    return QString();
}

QString ProgramSettings::optionKey(const QString &code)
{
    return OptionsGroup + QLatin1Char('/') + code;
}

QString ProgramSettings::historyKey(const QString &value)
{
    return HistoryGroup + QLatin1Char('/') + value;
}

QString ProgramSettings::installationKey(const QString &value)
{
    return InstallationGroup + QLatin1Char('/') + value;
}

bool ProgramSettings::readOption(QSettings &store, const QString &code)
{
    const Option *o = findOption(code);
    // An unknown code reads as false, not as any default.
    if (!o)
        return false;
    return parseOption(store.value(optionKey(code)), o->Default);
}

int ProgramSettings::clampNodesToScan(int nodes)
{
    // For example, 0 becomes 1 and 300 becomes 254.
    return qBound(MinNodesToScan, nodes, MaxNodesToScan);
}

int ProgramSettings::readNodesToScan(QSettings &store)
{
    bool ok = false;
    // A missing or non-numeric value gives 16. A negative one such as "-5" is clamped to 1.
    const int n = store.value(optionKey(NodesCode)).toString().trimmed().toInt(&ok);
    return clampNodesToScan(ok ? n : DefaultNodesToScan);
}

void ProgramSettings::writeOption(QSettings &store, const QString &code, bool on)
{
    // Unknown codes are dropped without writing anything.
    if (findOption(code))
        store.setValue(optionKey(code), on ? QStringLiteral("1") : QStringLiteral("0"));
}

void ProgramSettings::writeNodesToScan(QSettings &store, int nodes)
{
    store.setValue(optionKey(NodesCode), QString::number(nodes));
}

void ProgramSettings::load(QSettings &store)
{
    // Every table member, ML1 included, is overwritten with the stored value or with the table's
    // default; the member initialisers no longer matter after this.
    for (const Option &o : options())
        this->*o.field = readOption(store, QLatin1String(o.code));
    // Only the 60 Hz motor columns exist; the stored choice is kept but not used.
    motor50Hz = false;
    nodesToScan = readNodesToScan(store);
}

void ProgramSettings::save(QSettings &store) const
{
    for (const Option &o : options())
        writeOption(store, QLatin1String(o.code), this->*o.field);
    // The value is clamped before writing, so the store never holds a count outside 1..254, even
    // if the member was set out of range.
    writeNodesToScan(store, clampNodesToScan(nodesToScan));
    store.sync();
}

void ProgramSettings::loadHistory(QSettings &store)
{
    lastSearchText = store.value(historyKey(SearchValue)).toString();
    // Missing keys read as empty strings, which rebuildRecentMenu skips.
    for (int i = 0; i < RecentCount; ++i)
        recentFiles[i] = store.value(historyKey(recentValue(i))).toString();
}

void ProgramSettings::loadShellValues(QSettings &store)
{
    // Only these values are refreshed; every other member keeps what it held in memory.
    firstRun = readOption(store, QStringLiteral("ML1"));
    loadHistory(store);
    standardSoftware = readOption(store, QStringLiteral("L1"));
    transparentSoftware = readOption(store, QStringLiteral("L9"));
    showListMenu = readOption(store, QStringLiteral("L10"));
    showEventLog = readOption(store, QStringLiteral("L11"));
}

void ProgramSettings::saveSearchText(QSettings &store) const
{
    store.setValue(historyKey(SearchValue), lastSearchText);
    store.sync();
}

bool ProgramSettings::writeInstallation(QSettings &store, const QString &programDirectory)
{
    const QString pathKey = installationKey(QStringLiteral("INSTALLPATH"));
    const QString versionKey = installationKey(QStringLiteral("VERSION"));
    // The path is compared in native form, so a directory given with forward slashes still matches
    // the stored path on Windows.
    const QString path = QDir::toNativeSeparators(programDirectory);
    // Mostly the store holds both already: rewriting the file (and waiting for
    // the disk) at every start would only delay the main window.
    if (store.value(pathKey).toString() == path && store.value(versionKey).toString() == ProgramVersion)
        return false;
    store.setValue(pathKey, path);
    store.setValue(versionKey, ProgramVersion);
    store.sync();
    return true;
}

bool ProgramSettings::value(const QString &code) const
{
    const Option *o = findOption(code);
    // An unknown code reads as false.
    return o ? this->*o->field : false;
}

void ProgramSettings::setValue(const QString &code, bool on)
{
    if (const Option *o = findOption(code))
        this->*o->field = on;
}

void ProgramSettings::storeValue(QSettings &store, const QString &code, bool on)
{
    // Memory and store are updated together, and the sync makes the change persist immediately.
    setValue(code, on);
    writeOption(store, code, on);
    store.sync();
}

void ProgramSettings::addRecentFile(QSettings &store, const QString &name)
{
    // The loop shifts from the end so that no entry is overwritten before it has been copied. For
    // example, [A,B,C,D] plus E gives [E,A,B,C], and D drops out. A name already in the list is
    // not removed, so adding A again gives [A,A,B,C].
    for (int i = RecentCount - 1; i > 0; --i)
        recentFiles[i] = recentFiles[i - 1];
    recentFiles[0] = name;
    for (int i = 0; i < RecentCount; ++i)
        store.setValue(historyKey(recentValue(i)), recentFiles[i]);
    store.sync();
}

std::array<QString, ProgramSettings::RecentCount> ProgramSettings::rebuildRecentMenu() const
{
    std::array<QString, RecentCount> menu;
    for (int i = 0; i < RecentCount; ++i) {
        const QString &name = recentFiles[i];
        // Each entry stays at its own index, and a hidden slot is left as an empty string.
        if (name.isEmpty() || name.startsWith(QLatin1Char('*')))
            continue;
        bool repeated = false;
        // Only earlier slots are compared, so the first occurrence wins: [A,A,B,C] gives
        // [A,"",B,C].
        for (int j = 0; j < i; ++j)
            repeated = repeated || recentFiles[j] == name;
        // isFile is false both for a missing path and for a directory, so both are hidden.
        if (repeated || !QFileInfo(name).isFile())
            continue;
        menu[i] = name;
    }
    return menu;
}
