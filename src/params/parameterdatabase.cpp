/*
 * Builds the parameter and oscilloscope-signal tables from the built-in rows, evaluating
 * size-dependent defaults and limits against one drive model, checking each row and handing its
 * defaults to a value store. buildAll starts from empty tables with the default model, appends one
 * definition per row, attaches option lists by register and then fills the firmware and model
 * lists. refillAll later reruns the same rows for the selected model and only overwrites entries
 * that already exist. Every check goes through stop, which keeps the first error text, and later
 * lookups use 1-based entry numbers.
 */
#include "params/parameterdatabase.h"

#include "core/ui.h"
#include "params/builtintable.h"

#include <QCoreApplication>

#include <functional>

namespace {

// Cuts the number text to its first three characters, so 1234 shows as "123" in error messages.
QString listNo(int n)
{
    return QString::number(n).left(3);
}

SoftwareBits allSoftware()
{
    SoftwareBits bits;
    bits.set();
    return bits;
}

// QuickStart maps to bit 0 and Overview to bits 1..9, as the ViewColumn enum notes.
ViewBits viewSetOf(ViewColumn view)
{
    ViewBits bits;
    if (view == ViewColumn::QuickStart) {
        bits.set(0);
    } else {
        for (int i = 1; i <= 9; ++i)
            bits.set(i);
    }
    return bits;
}

} // namespace

ParameterDatabase::ParameterDatabase()
    : m_values(std::make_unique<ParameterValues>()), m_signalValues(std::make_unique<ParameterValues>())
{}

// Each copy gets its own value stores and copies their contents, so two databases never share
// value state.
ParameterDatabase::ParameterDatabase(const ParameterDatabase &other)
    : m_d(other.m_d), m_values(std::make_unique<ParameterValues>()),
      m_signalValues(std::make_unique<ParameterValues>()), m_counter(other.m_counter),
      m_lastAccepted(other.m_lastAccepted), m_lastSignalAccepted(other.m_lastSignalAccepted),
      m_signalCounter(other.m_signalCounter)
{
    m_values->assign(*other.m_values);
    m_signalValues->assign(*other.m_signalValues);
}

ParameterDatabase &ParameterDatabase::operator=(const ParameterDatabase &other)
{
    if (this == &other)
        return *this;
    m_d = other.m_d;
    m_counter = other.m_counter;
    m_lastAccepted = other.m_lastAccepted;
    m_lastSignalAccepted = other.m_lastSignalAccepted;
    m_signalCounter = other.m_signalCounter;
    // The models stay the same objects, so that whoever watches them keeps watching.
    m_values->assign(*other.m_values);
    m_signalValues->assign(*other.m_signalValues);
    return *this;
}

ParameterDatabase::~ParameterDatabase() = default;

// Only the first error is kept, so a later check cannot hide the cause; returning false lets
// callers write return stop(...).
bool ParameterDatabase::stop(const QString &message)
{
    if (m_d.buildError.isEmpty())
        m_d.buildError = message;
    return false;
}

void ParameterDatabase::lookupModelRow(quint32 kvaCode)
{
    const auto &rows = builtinModelRows();
    // An unknown KvaCode falls back to the first model row instead of failing, so the size values
    // are always set.
    const BuiltinModelRow *found = &rows.first();
    for (const BuiltinModelRow &row : rows) {
        if (row.kvaCode == kvaCode) {
            found = &row;
            break;
        }
    }
    m_d.size.in = found->in;
    m_d.size.imot = found->imot;
    m_d.size.umot = found->umot;
    m_d.size.nmot = found->nmot;
    m_d.size.pmot = found->pmot;
    m_d.size.ubrake = found->ubrake;
    m_d.size.uunder = found->uunder;
    m_d.size.umin = found->umin;
    m_d.size.umax = found->umax;
    m_d.size.shortName = QLatin1String(found->shortName);
    m_d.mainWindowTitle = QStringLiteral("KD Series Orvex Software");
}

ParameterColumns ParameterDatabase::columnsOfRow(int row) const
{
    const BuiltinParameterRow &r = builtinParameterRows().at(row);
    ParameterColumns c;
    c.pageId = QLatin1String(r.pageId);
    c.index = r.index;
    c.Register = r.Register;
    c.code = QLatin1String(r.code);
    c.name = QLatin1String(r.name);
    c.unit = QLatin1String(r.unit);
    // Size formulas are evaluated here, so one row gives other limits per model: a maximum of 1.2
    // x In with In 10 becomes 12. The single default fills all four control modes.
    const float def = r.Default.evaluate(m_d.size);
    c.defaults = {def, def, def, def};
    c.min = r.min.evaluate(m_d.size);
    c.max = r.max.evaluate(m_d.size);
    c.scale = r.scale;
    c.editType = r.editType;
    c.changeableWhileRunning = r.changeableWhileRunning;
    // SoftwareColumn::None leaves the set empty, which makes isAvailable refuse the entry under
    // every firmware.
    c.softwareSet = r.software == SoftwareColumn::All ? allSoftware() : SoftwareBits();
    c.viewSet = viewSetOf(r.view);
    c.dependencySlot = r.dependencySlot;
    return c;
}

ParameterColumns ParameterDatabase::columnsOfSignalRow(int row) const
{
    const BuiltinSignalRow &r = builtinSignalRows().at(row);
    ParameterColumns c;
    c.pageId = QLatin1String(r.pageId);
    c.index = r.index;
    c.Register = r.Register;
    c.name = QLatin1String(r.name);
    c.unit = QLatin1String(r.unit);
    c.defaults = {r.Default, r.Default, r.Default, r.Default};
    c.min = r.min;
    // Only a signal's maximum can depend on drive size; its kind travels in the editType column.
    c.max = r.max.evaluate(m_d.size);
    c.scale = r.scale;
    c.editType = r.kind;
    c.softwareSet = allSoftware();
    return c;
}

bool ParameterDatabase::addParameter(int pass, const ParameterColumns &c)
{
    // n is this call's running number. In the build pass it must be exactly one past the last
    // accepted entry, and each accepted entry appends an empty definition and grows the value
    // store without notice, so number n owns slot n - 1.
    ++m_counter;
    const int n = m_counter;
    if (pass == BuildPass) {
        if (n != m_lastAccepted + 1)
            return stop(QStringLiteral("Parameter list should be an ascending order with stepsize of 1! ") +
                        QString::number(n));
        m_lastAccepted = n;
        if (m_d.table.size() + 1 > MaxParameters)
            return stop(QStringLiteral("Maximum number of parameters exceeded!"));
        m_d.table.append(ParameterDefinition());
        m_values->resizeQuietly(m_d.table.size());
    } else if (n > m_d.table.size()) {
        return stop(QStringLiteral("Maximum number of parameters exceeded!"));
    }
    // The checks run in this order and stop at the first failure: a row with min 0, max 12 and
    // default 15 fails with the VF message, because mode 0 is tested first.
    if (c.min > c.max)
        return stop(QStringLiteral("PARAMETER LIST ERROR MIN>MAX LIST NO. :") + listNo(n));
    if (c.scale == 0)
        return stop(QStringLiteral("RANGE STEP LIST ERROR LIST NO. :") + listNo(n));
    if (c.scale < 0)
        return stop(QStringLiteral("RANGE STEP LIST ERROR LIST < 0 NO. :") + listNo(n));
    static const char *const defaultMessages[] = {
        "DEFAULT VALUE VF not in Range LIST NO :", "DEFAULT VALUE PG not in Range LIST NO :",
        "DEFAULT VALUE FL not in Range LIST NO :", "DEFAULT VALUE FLPG not in Range LIST NO :"};
    for (int m = 0; m < ControlModeCount; ++m)
        if (c.defaults[m] < c.min || c.defaults[m] > c.max)
            return stop(QLatin1String(defaultMessages[m]) + listNo(n));
    // Edit types 0, 1 and 2 pass this test.
    if (c.editType > 2)
        return stop(QStringLiteral("EDIT TYPE is not 0/1 LIST NO :") + listNo(n));

    ParameterDefinition &e = m_d.table[n - 1];
    e.sequenceNo = static_cast<quint16>(n);
    e.pageId = c.pageId;
    e.indexInPage = static_cast<quint16>(c.index);
    e.Register = static_cast<quint16>(c.Register);
    e.code = c.code;
    e.name = c.name;
    e.unit = c.unit;
    e.min = c.min;
    e.max = c.max;
    e.scale = c.scale;
    e.enabledInMode = c.enabledInMode;
    e.editType = static_cast<EditType>(c.editType);
    e.reserved = c.reserved;
    e.changeableWhileRunning = static_cast<quint8>(c.changeableWhileRunning);
    e.softwareSet = c.softwareSet;
    e.classDependent = static_cast<quint8>(c.classDependent);
    e.sizeDependent = static_cast<quint8>(c.sizeDependent);
    e.readOnly = static_cast<quint8>(c.readOnly);
    e.accessLevel = c.accessLevel;
    e.viewSet = c.viewSet;
    e.dependencySlot = c.dependencySlot;
    m_values->load(n, c.defaults, m_d.activeMode, pass == RefillPass);
    return true;
}

bool ParameterDatabase::addSignal(int pass, const ParameterColumns &c)
{
    ++m_counter;
    const int n = m_counter;
    if (pass == BuildPass) {
        if (n != m_lastSignalAccepted + 1)
            return stop(QStringLiteral("Oscilloscope list should be an ascending order with stepsize of 1!"));
        m_lastSignalAccepted = n;
        if (m_d.signalTable.size() + 1 > MaxSignals)
            return stop(QStringLiteral("Maximum number of oscilloscope U1/U2 parameters exceeded!"));
        m_d.signalTable.append(SignalDefinition());
        m_signalValues->resizeQuietly(m_d.signalTable.size());
    } else if (n > m_d.signalTable.size()) {
        return stop(QStringLiteral("Maximum number of oscilloscope U1/U2 parameters exceeded!"));
    }
    // Unlike a parameter, a signal needs a real range, so min equal to max is refused; a negative
    // step is not tested here.
    if (c.min >= c.max)
        return stop(QStringLiteral("OSCILLOSCOPE LIST ERROR MIN>=MAX LIST NO. :") + listNo(n));
    if (c.scale == 0)
        return stop(QStringLiteral("OSCILLOSCOPE RANGE STEP LIST ERROR LIST NO. :") + listNo(n));
    static const char *const defaultMessages[] = {
        "OSCILLOSCOPE DEFAULT VALUE VF not in Range LIST NO :", "OSCILLOSCOPE DEFAULT VALUE PG not in Range LIST NO :",
        "OSCILLOSCOPE DEFAULT VALUE FL not in Range LIST NO :",
        "OSCILLOSCOPE DEFAULT VALUE FLPG not in Range LIST NO :"};
    for (int m = 0; m < ControlModeCount; ++m)
        if (c.defaults[m] < c.min || c.defaults[m] > c.max)
            return stop(QLatin1String(defaultMessages[m]) + listNo(n));
    // Kinds 0..35 are accepted.
    if (c.editType > 35)
        return stop(QStringLiteral("OSCILLOSCOPE EDIT TYPE is not of 0..15 LIST NO :") + listNo(n));

    SignalDefinition &s = m_d.signalTable[n - 1];
    s.sequenceNo = static_cast<quint16>(n);
    s.pageId = c.pageId;
    s.indexInPage = static_cast<quint16>(c.index);
    s.Register = static_cast<quint16>(c.Register);
    s.name = c.name;
    s.unit = c.unit;
    s.min = c.min;
    s.max = c.max;
    s.scale = c.scale;
    s.enabledInMode = c.enabledInMode;
    s.kind = static_cast<quint8>(c.editType);
    s.softwareSet = c.softwareSet;
    m_signalValues->load(n, c.defaults, m_d.activeMode, pass == RefillPass);
    return true;
}

bool ParameterDatabase::addFirmware(int index, quint16 number, const QString &name)
{
    // Overflow is refused quietly with false; buildAll ignores the result, so extra rows are
    // dropped. Names longer than 50 characters are cut.
    if (m_d.firmwares.size() >= MaxFirmwares)
        return false;
    m_d.firmwares.append(FirmwareVersion{static_cast<quint8>(index), number, name.left(50)});
    return true;
}

bool ParameterDatabase::addModel(int index, quint32 kvaCode, const QString &name)
{
    if (m_d.models.size() >= MaxModels)
        return false;
    m_d.models.append(DriveModel{static_cast<quint8>(index), kvaCode, name.left(50)});
    return true;
}

const QHash<int, int> &ParameterDatabase::optionKeyIndex() const
{
    // Built once on first use and shared by every database: each register of every inclusive range
    // maps to its source's position, and the first source naming a register keeps it. Source 0
    // with 10..12 and source 1 with 12..14 give register 12 to source 0.
    static const QHash<int, int> index = [] {
        QHash<int, int> h;
        const auto &sources = builtinOptionSources();
        for (int i = 0; i < sources.size(); ++i)
            for (const auto &range : sources[i].keys)
                for (int reg = range.first; reg <= range.second; ++reg)
                    if (!h.contains(reg))
                        h.insert(reg, i);
        return h;
    }();
    return index;
}

bool ParameterDatabase::buildOptionList(ParameterDefinition &entry)
{
    entry.options.clear();
    const auto it = optionKeyIndex().constFind(entry.Register);
    // A register with no source keeps an empty list, the normal case for numeric entries.
    if (it == optionKeyIndex().constEnd())
        return true;
    const BuiltinOptionSource &source = builtinOptionSources().at(it.value());
    for (const QString &text : source.items)
        if (!appendOption(entry, text))
            return false;
    return true;
}

bool ParameterDatabase::appendOption(ParameterDefinition &entry, const QString &text)
{
    // An option source whose range covers a numeric entry therefore fails the whole build.
    if (entry.editType != EditType::List)
        return stop(QStringLiteral("Error in list, Address:") + QString::number(entry.Register));
    // The count is raised before the test, so the item that would make it 200 is refused and at
    // most 199 are kept. Each text is cut to 80 characters and enabled in all four modes.
    ++entry.options.count;
    // The built-in lists stay below the record's capacity; flash files may fill it.
    if (entry.options.count >= 200)
        return stop(QStringLiteral("Parameter too many items listed, max.=200!"));
    entry.options.items.append(OptionItem{text.left(80), {1, 1, 1, 1}});
    return true;
}

bool ParameterDatabase::buildAllOptionLists()
{
    for (ParameterDefinition &e : m_d.table)
        if (!buildOptionList(e))
            return false;
    return true;
}

bool ParameterDatabase::addAllParameters(int pass)
{
    beginPass();
    const int rows = builtinParameterRows().size();
    for (int i = 0; i < rows; ++i)
        if (!addParameter(pass, columnsOfRow(i)))
            return false;
    return true;
}

bool ParameterDatabase::addAllSignals(int pass)
{
    beginPass();
    const int rows = builtinSignalRows().size();
    for (int i = 0; i < rows; ++i)
        if (!addSignal(pass, columnsOfSignalRow(i)))
            return false;
    return true;
}

bool ParameterDatabase::buildTables()
{
    // Options are attached only once every parameter exists, since they are found by each entry's
    // Register and need its edit type; signals come last.
    if (!addAllParameters(BuildPass))
        return false;
    for (ParameterDefinition &e : m_d.table)
        e.options.clear();
    if (!buildAllOptionLists())
        return false;
    return addAllSignals(BuildPass);
}

bool ParameterDatabase::buildAll()
{
    // Everything is emptied and the counters zeroed, so the build pass's numbering checks start
    // again at 1.
    m_d.table.clear();
    m_d.signalTable.clear();
    m_values->resizeQuietly(0);
    m_signalValues->resizeQuietly(0);
    m_d.firmwares.clear();
    m_d.models.clear();
    m_d.buildError.clear();
    m_counter = m_lastAccepted = m_lastSignalAccepted = 0;
    // Without a QCoreApplication there is no application path, and the directory stays empty.
    if (m_d.flashDirectory.isEmpty() && QCoreApplication::instance())
        m_d.flashDirectory = QCoreApplication::applicationDirPath();

    // The build uses the default model's size values; refillAll switches to the selected model
    // later.
    lookupModelRow(DefaultKvaCode);
    const bool built = buildTables();
    // Watchers of the value stores hear of the reset even when the build failed, because the
    // tables were already cleared.
    m_values->announceReset();
    m_signalValues->announceReset();
    if (!built)
        return false;
    int index = 0;
    for (const BuiltinFirmwareRow &row : builtinFirmwareRows())
        addFirmware(++index, row.number, QLatin1String(row.name));
    // The position of the last built-in firmware in the list, or -1 when there is none; the
    // indices passed to addFirmware start at 1.
    m_d.lastBuiltinFirmware = m_d.firmwares.size() - 1;
    index = 0;
    // Each model's name is its short name, a blank and the class and size text, e.g. "200..240V
    // (3PH) / 0.90 kW (1.2 HP)" for 0x40007.
    for (const BuiltinModelRow &row : builtinModelRows())
        addModel(++index, row.kvaCode, QLatin1String(row.shortName) + QLatin1Char(' ') + modelText(row.kvaCode));
    return true;
}

bool ParameterDatabase::refillAll()
{
    // The tables are not cleared; every row is evaluated again with the selected model and written
    // over the entry with the same number.
    m_d.buildError.clear();
    lookupModelRow(m_d.selectedKvaCode);
    const bool refilled = refillTables();
    m_values->announceReset();
    m_signalValues->announceReset();
    return refilled;
}

bool ParameterDatabase::refillTables()
{
    if (!addAllParameters(RefillPass))
        return false;
    if (!addAllSignals(RefillPass))
        return false;
    // Only list entries are cleared here; buildOptionList clears each entry again before filling
    // it.
    for (ParameterDefinition &e : m_d.table)
        if (e.editType == EditType::List)
            e.options.clear();
    return buildAllOptionLists();
}

bool ParameterDatabase::isAvailable(const ParameterDefinition &entry) const
{
    // An entry is available only when it is on in the active mode, its software set holds the
    // selected firmware's position and its access level allows it: level 0 always, a positive
    // level only with advanced parameters, a negative one never.
    if (entry.enabledInMode[modeIndex(m_d.activeMode)] == 0)
        return false;
    if (m_d.softwareIndex < 0 || m_d.softwareIndex > 255 ||
        !entry.softwareSet.test(static_cast<size_t>(m_d.softwareIndex)))
        return false;
    return entry.accessLevel == 0 || (entry.accessLevel > 0 && m_d.advancedParameters);
}

void ParameterDatabase::stageAll()
{
    m_values->stageAll(m_d.activeMode);
}

void ParameterDatabase::acceptAll()
{
    m_values->acceptAll(m_d.activeMode);
}

void ParameterDatabase::acceptEnabled()
{
    // The value store calls back with 1-based entry numbers, hence n - 1.
    m_values->acceptIf(m_d.activeMode,
                       [this](int n) { return m_d.table.at(n - 1).enabledInMode[modeIndex(m_d.activeMode)] != 0; });
}

// Page ids match case-insensitively; the result holds 1-based numbers and may list several entries
// or none.
QVector<int> ParameterDatabase::entriesWithId(const QString &pageId, int index) const
{
    QVector<int> found;
    for (int i = 0; i < m_d.table.size(); ++i)
        if (m_d.table[i].indexInPage == index && m_d.table[i].pageId.compare(pageId, Qt::CaseInsensitive) == 0)
            found.append(i + 1);
    return found;
}

const ParameterDefinition *ParameterDatabase::findByCode(const QString &code) const
{
    // Matching is exact and case-sensitive, and the first entry wins; the pointer goes stale once
    // the table is rebuilt or reallocated.
    for (const ParameterDefinition &e : m_d.table)
        if (e.code == code)
            return &e;
    return nullptr;
}

// Gives the 1-based number only for an entry stored in this table; a copy of it, or an entry of
// another database, gives 0.
int ParameterDatabase::numberOf(const ParameterDefinition &entry) const
{
    const ParameterDefinition *first = m_d.table.constData();
    // std::less orders any two pointers, also those into other arrays.
    if (std::less_equal<>()(first, &entry) && std::less<>()(&entry, first + m_d.table.size()))
        return int(&entry - first) + 1;
    return 0;
}

// By value: the definition may be one of this table's own entries.
void ParameterDatabase::redefine(int n, ParameterDefinition definition)
{
    // n is 1-based, like the numbers that entriesWithId and numberOf return.
    Q_ASSERT(n >= 1 && n <= m_d.table.size());
    m_d.table[n - 1] = std::move(definition);
}

void ParameterDatabase::redefineSignal(int n, SignalDefinition definition)
{
    Q_ASSERT(n >= 1 && n <= m_d.signalTable.size());
    m_d.signalTable[n - 1] = std::move(definition);
}

int ParameterDatabase::firmwarePosition(quint16 number) const
{
    for (int i = 0; i < m_d.firmwares.size(); ++i)
        if (m_d.firmwares[i].number == number)
            return i;
    return -1;
}

const DriveModel *ParameterDatabase::findModel(quint32 kvaCode) const
{
    for (const DriveModel &m : m_d.models)
        if (m.kvaCode == kvaCode)
            return &m;
    return nullptr;
}

bool ParameterDatabase::selectFirmware(quint16 number)
{
    const int pos = firmwarePosition(number);
    if (pos < 0)
        return false;
    m_d.selectedFirmware = number;
    // The list position, not the firmware number, becomes the bit that isAvailable tests: the
    // third firmware in the list selects bit 2.
    m_d.softwareIndex = pos;
    return true;
}

QString describeRegister(const ParameterDatabase *db, quint16 reg)
{
    if (db) {
        for (const ParameterDefinition &d : db->table()) {
            if (d.Register == reg)
                return d.code + QStringLiteral(": ") + d.name + QLatin1Char('\r');
        }
    }
    return QStringLiteral("??");
}
