#include "params/parameterdatabase.h"

#include "core/ui.h"
#include "params/builtintable.h"

#include <QCoreApplication>

namespace {

QString ListNo(int n)
{
    return QString::number(n).left(3);
}

SoftwareBits AllSoftware()
{
    SoftwareBits bits;
    bits.set();
    return bits;
}

ViewBits ViewSetOf(ViewColumn view)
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

bool ParameterDatabase::Stop(const QString &message)
{
    if (BuildError.isEmpty())
        BuildError = message;
    return false;
}

void ParameterDatabase::LookupModelRow(quint32 kvaCode)
{
    const auto &rows = BuiltinModelRows();
    const BuiltinModelRow *found = &rows.first();
    for (const BuiltinModelRow &row : rows) {
        if (row.KvaCode == kvaCode) {
            found = &row;
            break;
        }
    }
    Size.In = found->In;
    Size.Imot = found->Imot;
    Size.Umot = found->Umot;
    Size.Nmot = found->Nmot;
    Size.Pmot = found->Pmot;
    Size.Ubrake = found->Ubrake;
    Size.Uunder = found->Uunder;
    Size.Umin = found->Umin;
    Size.Umax = found->Umax;
    Size.ShortName = QLatin1String(found->ShortName);
    MainWindowTitle = QStringLiteral("KD Series Orvex Software");
}

ParameterColumns ParameterDatabase::ColumnsOfRow(int row) const
{
    const BuiltinParameterRow &r = BuiltinParameterRows().at(row);
    ParameterColumns c;
    c.PageId = QLatin1String(r.PageId);
    c.Index = r.Index;
    c.Register = r.Register;
    c.Code = QLatin1String(r.Code);
    c.Name = QLatin1String(r.Name);
    c.Unit = QLatin1String(r.Unit);
    const float def = r.Default.Evaluate(Size);
    c.Defaults = {def, def, def, def};
    c.Min = r.Min.Evaluate(Size);
    c.Max = r.Max.Evaluate(Size);
    c.Scale = r.Scale;
    c.EditType = r.EditType;
    c.ChangeableWhileRunning = r.ChangeableWhileRunning;
    c.SoftwareSet = r.Software == SoftwareColumn::All ? AllSoftware() : SoftwareBits();
    c.ViewSet = ViewSetOf(r.View);
    c.DependencySlot = r.DependencySlot;
    return c;
}

ParameterColumns ParameterDatabase::ColumnsOfSignalRow(int row) const
{
    const BuiltinSignalRow &r = BuiltinSignalRows().at(row);
    ParameterColumns c;
    c.PageId = QLatin1String(r.PageId);
    c.Index = r.Index;
    c.Register = r.Register;
    c.Name = QLatin1String(r.Name);
    c.Unit = QLatin1String(r.Unit);
    c.Defaults = {r.Default, r.Default, r.Default, r.Default};
    c.Min = r.Min;
    c.Max = r.Max.Evaluate(Size);
    c.Scale = r.Scale;
    c.EditType = r.Kind;
    c.SoftwareSet = AllSoftware();
    return c;
}

bool ParameterDatabase::AddParameter(int pass, const ParameterColumns &c)
{
    ++m_counter;
    const int n = m_counter;
    if (pass == BuildPass) {
        if (n != m_lastAccepted + 1)
            return Stop(QStringLiteral("Parameter list should be an ascending order with stepsize of 1! ") + QString::number(n));
        m_lastAccepted = n;
        if (Table.size() + 1 > MaxParameters)
            return Stop(QStringLiteral("Maximum number of parameters exceeded!"));
        Table.append(ParameterDefinition());
    } else if (n > Table.size()) {
        return Stop(QStringLiteral("Maximum number of parameters exceeded!"));
    }
    if (c.Min > c.Max)
        return Stop(QStringLiteral("PARAMETER LIST ERROR MIN>MAX LIST NO. :") + ListNo(n));
    if (c.Scale == 0)
        return Stop(QStringLiteral("RANGE STEP LIST ERROR LIST NO. :") + ListNo(n));
    if (c.Scale < 0)
        return Stop(QStringLiteral("RANGE STEP LIST ERROR LIST < 0 NO. :") + ListNo(n));
    static const char *const defaultMessages[] = {
        "DEFAULT VALUE VF not in Range LIST NO :", "DEFAULT VALUE PG not in Range LIST NO :",
        "DEFAULT VALUE FL not in Range LIST NO :", "DEFAULT VALUE FLPG not in Range LIST NO :"};
    for (int m = 0; m < ControlModeCount; ++m)
        if (c.Defaults[m] < c.Min || c.Defaults[m] > c.Max)
            return Stop(QLatin1String(defaultMessages[m]) + ListNo(n));
    if (c.EditType > 2)
        return Stop(QStringLiteral("EDIT TYPE is not 0/1 LIST NO :") + ListNo(n));

    ParameterDefinition &e = Table[n - 1];
    e.SequenceNo = static_cast<quint16>(n);
    e.PageId = c.PageId;
    e.IndexInPage = static_cast<quint16>(c.Index);
    e.Register = static_cast<quint16>(c.Register);
    e.Code = c.Code;
    e.Name = c.Name;
    e.Unit = c.Unit;
    e.Values = c.Defaults;
    e.Min = c.Min;
    e.Max = c.Max;
    e.Scale = c.Scale;
    e.EnabledInMode = c.EnabledInMode;
    e.EditType = static_cast<quint8>(c.EditType);
    e.Reserved = c.Reserved;
    e.ChangeableWhileRunning = static_cast<quint8>(c.ChangeableWhileRunning);
    e.SoftwareSet = c.SoftwareSet;
    e.ClassDependent = static_cast<quint8>(c.ClassDependent);
    e.SizeDependent = static_cast<quint8>(c.SizeDependent);
    e.ReadOnly = static_cast<quint8>(c.ReadOnly);
    e.AccessLevel = c.AccessLevel;
    e.ViewSet = c.ViewSet;
    e.DependencySlot = c.DependencySlot;
    e.ActiveDefault = c.Defaults[ActiveMode];
    if (pass == RefillPass)
        e.IncomingValue = e.ActiveDefault;
    return true;
}

bool ParameterDatabase::AddSignal(int pass, const ParameterColumns &c)
{
    ++m_counter;
    const int n = m_counter;
    if (pass == BuildPass) {
        if (n != m_lastSignalAccepted + 1)
            return Stop(QStringLiteral("Oscilloscope list should be an ascending order with stepsize of 1!"));
        m_lastSignalAccepted = n;
        if (Signals.size() + 1 > MaxSignals)
            return Stop(QStringLiteral("Maximum number of oscilloscope U1/U2 parameters exceeded!"));
        Signals.append(SignalDefinition());
    } else if (n > Signals.size()) {
        return Stop(QStringLiteral("Maximum number of oscilloscope U1/U2 parameters exceeded!"));
    }
    if (c.Min >= c.Max)
        return Stop(QStringLiteral("OSCILLOSCOPE LIST ERROR MIN>=MAX LIST NO. :") + ListNo(n));
    if (c.Scale == 0)
        return Stop(QStringLiteral("OSCILLOSCOPE RANGE STEP LIST ERROR LIST NO. :") + ListNo(n));
    static const char *const defaultMessages[] = {
        "OSCILLOSCOPE DEFAULT VALUE VF not in Range LIST NO :", "OSCILLOSCOPE DEFAULT VALUE PG not in Range LIST NO :",
        "OSCILLOSCOPE DEFAULT VALUE FL not in Range LIST NO :", "OSCILLOSCOPE DEFAULT VALUE FLPG not in Range LIST NO :"};
    for (int m = 0; m < ControlModeCount; ++m)
        if (c.Defaults[m] < c.Min || c.Defaults[m] > c.Max)
            return Stop(QLatin1String(defaultMessages[m]) + ListNo(n));
    if (c.EditType > 35)
        return Stop(QStringLiteral("OSCILLOSCOPE EDIT TYPE is not of 0..15 LIST NO :") + ListNo(n));

    SignalDefinition &s = Signals[n - 1];
    s.SequenceNo = static_cast<quint16>(n);
    s.PageId = c.PageId;
    s.IndexInPage = static_cast<quint16>(c.Index);
    s.Register = static_cast<quint16>(c.Register);
    s.Name = c.Name;
    s.Unit = c.Unit;
    s.Values = c.Defaults;
    s.Min = c.Min;
    s.Max = c.Max;
    s.Scale = c.Scale;
    s.EnabledInMode = c.EnabledInMode;
    s.EditType = static_cast<quint8>(c.EditType);
    s.SoftwareSet = c.SoftwareSet;
    s.ActiveDefault = c.Defaults[ActiveMode];
    if (pass == RefillPass)
        s.IncomingValue = s.ActiveDefault;
    return true;
}

bool ParameterDatabase::AddFirmware(int index, quint16 number, const QString &name)
{
    if (Firmwares.size() >= MaxFirmwares)
        return false;
    Firmwares.append(FirmwareVersion{static_cast<quint8>(index), number, name.left(50)});
    return true;
}

bool ParameterDatabase::AddModel(int index, quint32 kvaCode, const QString &name)
{
    if (Models.size() >= MaxModels)
        return false;
    Models.append(DriveModel{static_cast<quint8>(index), kvaCode, name.left(50)});
    return true;
}

const QHash<int, int> &ParameterDatabase::OptionKeyIndex() const
{
    static const QHash<int, int> index = [] {
        QHash<int, int> h;
        const auto &sources = BuiltinOptionSources();
        for (int i = 0; i < sources.size(); ++i)
            for (const auto &range : sources[i].Keys)
                for (int reg = range.first; reg <= range.second; ++reg)
                    if (!h.contains(reg))
                        h.insert(reg, i);
        return h;
    }();
    return index;
}

bool ParameterDatabase::BuildOptionList(ParameterDefinition &entry)
{
    entry.Options.Clear();
    const auto it = OptionKeyIndex().constFind(entry.Register);
    if (it == OptionKeyIndex().constEnd())
        return true;
    const BuiltinOptionSource &source = BuiltinOptionSources().at(it.value());
    for (const QString &text : source.Items)
        if (!AppendOption(entry, text))
            return false;
    return true;
}

bool ParameterDatabase::AppendOption(ParameterDefinition &entry, const QString &text)
{
    if (entry.EditType != 1)
        return Stop(QStringLiteral("Error in list, Address:") + QString::number(entry.Register));
    ++entry.Options.Count;
    // The built-in lists stay below the record's capacity; flash files may fill it.
    if (entry.Options.Count >= 200)
        return Stop(QStringLiteral("Parameter too many items listed, max.=200!"));
    entry.Options.Items.append(OptionItem{text.left(80), {1, 1, 1, 1}});
    return true;
}

bool ParameterDatabase::BuildAllOptionLists()
{
    for (ParameterDefinition &e : Table)
        if (!BuildOptionList(e))
            return false;
    return true;
}

bool ParameterDatabase::AddAllParameters(int pass)
{
    BeginPass();
    const int rows = BuiltinParameterRows().size();
    for (int i = 0; i < rows; ++i)
        if (!AddParameter(pass, ColumnsOfRow(i)))
            return false;
    return true;
}

bool ParameterDatabase::AddAllSignals(int pass)
{
    BeginPass();
    const int rows = BuiltinSignalRows().size();
    for (int i = 0; i < rows; ++i)
        if (!AddSignal(pass, ColumnsOfSignalRow(i)))
            return false;
    return true;
}

bool ParameterDatabase::BuildAll()
{
    Table.clear();
    Signals.clear();
    Firmwares.clear();
    Models.clear();
    BuildError.clear();
    m_counter = m_lastAccepted = m_lastSignalAccepted = 0;
    if (FlashDirectory.isEmpty() && QCoreApplication::instance())
        FlashDirectory = QCoreApplication::applicationDirPath();

    LookupModelRow(DefaultKvaCode);
    if (!AddAllParameters(BuildPass))
        return false;
    for (ParameterDefinition &e : Table)
        e.Options.Clear();
    if (!BuildAllOptionLists())
        return false;
    if (!AddAllSignals(BuildPass))
        return false;
    int index = 0;
    for (const BuiltinFirmwareRow &row : BuiltinFirmwareRows())
        AddFirmware(++index, row.Number, QLatin1String(row.Name));
    LastBuiltinFirmware = Firmwares.size() - 1;
    index = 0;
    for (const BuiltinModelRow &row : BuiltinModelRows())
        AddModel(++index, row.KvaCode, QLatin1String(row.ShortName) + QLatin1Char(' ') + ModelText(row.KvaCode));
    return true;
}

bool ParameterDatabase::RefillAll()
{
    BuildError.clear();
    LookupModelRow(SelectedKvaCode);
    if (!AddAllParameters(RefillPass))
        return false;
    if (!AddAllSignals(RefillPass))
        return false;
    for (ParameterDefinition &e : Table)
        if (e.EditType == 1)
            e.Options.Clear();
    return BuildAllOptionLists();
}

bool ParameterDatabase::IsAvailable(const ParameterDefinition &entry) const
{
    if (entry.EnabledInMode[ActiveMode] == 0)
        return false;
    if (SoftwareIndex < 0 || SoftwareIndex > 255 || !entry.SoftwareSet.test(static_cast<size_t>(SoftwareIndex)))
        return false;
    return entry.AccessLevel == 0 || (entry.AccessLevel > 0 && AdvancedParameters);
}

void ParameterDatabase::StageAll()
{
    for (ParameterDefinition &e : Table)
        e.IncomingValue = e.Values[ActiveMode];
}

void ParameterDatabase::AcceptAll()
{
    for (ParameterDefinition &e : Table)
        e.Values[ActiveMode] = e.IncomingValue;
}

void ParameterDatabase::AcceptEnabled()
{
    for (ParameterDefinition &e : Table)
        if (e.EnabledInMode[ActiveMode] != 0)
            e.Values[ActiveMode] = e.IncomingValue;
}

QVector<int> ParameterDatabase::EntriesWithId(const QString &pageId, int index) const
{
    QVector<int> found;
    for (int i = 0; i < Table.size(); ++i)
        if (Table[i].IndexInPage == index && Table[i].PageId.compare(pageId, Qt::CaseInsensitive) == 0)
            found.append(i + 1);
    return found;
}

const ParameterDefinition *ParameterDatabase::FindByCode(const QString &code) const
{
    for (const ParameterDefinition &e : Table)
        if (e.Code == code)
            return &e;
    return nullptr;
}

int ParameterDatabase::FirmwarePosition(quint16 number) const
{
    for (int i = 0; i < Firmwares.size(); ++i)
        if (Firmwares[i].Number == number)
            return i;
    return -1;
}

const DriveModel *ParameterDatabase::FindModel(quint32 kvaCode) const
{
    for (const DriveModel &m : Models)
        if (m.KvaCode == kvaCode)
            return &m;
    return nullptr;
}

bool ParameterDatabase::SelectFirmware(quint16 number)
{
    const int pos = FirmwarePosition(number);
    if (pos < 0)
        return false;
    SelectedFirmware = number;
    SoftwareIndex = pos;
    return true;
}

QString DescribeRegister(const ParameterDatabase *db, quint16 reg)
{
    if (db) {
        for (const ParameterDefinition &d : db->Table) {
            if (d.Register == reg)
                return d.Code + QStringLiteral(": ") + d.Name + QLatin1Char('\r');
        }
    }
    return QStringLiteral("??");
}
