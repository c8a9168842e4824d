#include "files/flashfile.h"

#include "core/ui.h"
#include "params/parameterdatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <cmath>
#include <optional>

namespace {

enum class Section { None, Information, Number, Name, CaseTitle, Serial, Parameters, Monitor, Defaults };

struct Header {
    const char *Text;
    Section Kind;
};

const Header kHeaders[] = {
    {"[FLASH FILE INFORMATION]", Section::Information},
    {"[FLASH NO.]", Section::Number},
    {"[FLASH NAME]", Section::Name},
    {"[CASE TITLE]", Section::CaseTitle},
    {"[SERIAL ADDRESS]", Section::Serial},
    {"[FLASH PARAMETERS]", Section::Parameters},
    {"[FLASH MONITOR]", Section::Monitor},
    {"[DEFAULT PARAMETERS]", Section::Defaults},
};

enum class Column { Value, Min, Max };

struct Symbol {
    const char *Name;
    std::optional<double> Value, Min, Max;
};

// Names that stand for fixed marker values; nothing replaces the marker later.
const QVector<Symbol> &Symbols()
{
    static const QVector<Symbol> symbols = [] {
        QVector<Symbol> s = {
            {"MININPV", -1000000, -1000000, {}},
            {"MAXINPV", -1000001, {}, 1000000},
            {"DCBUSLVN", 1000001, {}, {}},
            {"MINDCBUS", -1000002, -1000001, {}},
            {"MAXDCBUS", 1000002, {}, 1000001},
            {"MAXINPV08", 1000000, {}, {}},
            {"INVRCI4+5", -999995, {}, {}},
            {"INVRC05", {}, -999995, {}},
            {"INVRC10", -999990, -999990, 999999},
            {"INVRC20", {}, {}, 999989},
        };
        for (int i = 1; i <= 4; ++i)
            s.append({nullptr, -1000000.0 + i, -1000000.0 + i, {}});
        for (int i = 6; i <= 9; ++i)
            s.append({nullptr, -1000000.0 + i, -1000000.0 + i, {}});
        for (int i = 11; i <= 19; ++i)
            s.append({nullptr, {}, {}, 1000009.0 - i});
        return s;
    }();
    return symbols;
}

QString SymbolName(int i)
{
    const Symbol &s = Symbols().at(i);
    if (s.Name)
        return QLatin1String(s.Name);
    // The numbered INVRCnn symbols follow the named ones in the order 01..04, 06..09, 11..19.
    static const int numbers[] = {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    return QStringLiteral("INVRC%1").arg(numbers[i - 10], 2, 10, QLatin1Char('0'));
}

double ReadNumber(const QString &text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

double ReadInteger(const QString &text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    return ok ? static_cast<double>(v) : 0.0;
}

// A number or a symbol allowed in that column.
double ReadColumn(const QString &text, Column column, bool integer)
{
    const QString t = text.trimmed().toUpper();
    for (int i = 0; i < Symbols().size(); ++i) {
        if (SymbolName(i) != t)
            continue;
        const Symbol &s = Symbols().at(i);
        const std::optional<double> &v = column == Column::Value ? s.Value : column == Column::Min ? s.Min : s.Max;
        if (v)
            return *v;
        break;
    }
    return integer ? ReadInteger(text) : ReadNumber(text);
}

bool ValidScale(double scale)
{
    return scale == 1 || scale == 10 || scale == 100 || scale == 1000 || scale == 10000;
}

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// "A1-05": a page character from the allowed set, a page digit, "-", two digits.
bool ValidParameterId(const QString &line)
{
    if (line.size() < 5)
        return false;
    static const QString pages = QStringLiteral("ABCDEFHLOP");
    return pages.contains(line[0].toUpper()) && IsDigit(line[1]) && line[2] == QLatin1Char('-') && IsDigit(line[3])
        && IsDigit(line[4]);
}

bool ValidSignalId(const QString &line)
{
    if (line.size() < 5 || line[0].toUpper() != QLatin1Char('U') || line[1] != QLatin1Char('1') || line[2] != QLatin1Char('-')
        || !IsDigit(line[3]) || !IsDigit(line[4]))
        return false;
    const int n = line.mid(3, 2).toInt();
    return n >= 1 && n <= 44;
}

QStringList SplitColumns(const QString &line, bool *hadSemicolon)
{
    const int semicolon = line.indexOf(QLatin1Char(';'));
    *hadSemicolon = semicolon >= 0;
    const QString body = semicolon >= 0 ? line.left(semicolon) : line;
    QStringList columns = body.split(QLatin1Char(','));
    for (QString &c : columns)
        c = c.left(50);
    return columns;
}

qint64 Nearest(double v) { return static_cast<qint64>(std::llround(v)); }

} // namespace

QString FlashFileLoader::FileNameFor(const QString &directory, int firmwareNumber)
{
    const QString name = QStringLiteral("%1.KDF").arg(firmwareNumber, 4, 10, QLatin1Char('0'));
    return directory.isEmpty() ? name : QDir(directory).filePath(name);
}

bool FlashFileLoader::WriteFlashSkeleton(const QString &directory, int firmwareNumber, Ui &ui)
{
    QSaveFile file(FileNameFor(directory, firmwareNumber));
    if (!file.open(QIODevice::WriteOnly)) {
        ui.warn(QStringLiteral("FILE ERROR!"));
        return false;
    }
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    const QStringList lines = {
        QStringLiteral("[FLASH FILE INFORMATION]"),
        QStringLiteral("FILE TYPE  : KD Series Drive FILE 0.02.00"),
        QStringLiteral("DATE       : ") + locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
            + locale.toString(now.time(), QLocale::LongFormat),
        QStringLiteral("[FLASH NO.]"),
        QStringLiteral("%1").arg(firmwareNumber, 4, 10, QLatin1Char('0')),
        QString(),
        QStringLiteral("[FLASH NAME]"),
        QString(),
        QStringLiteral("Special software file"),
    };
    for (const QString &line : lines)
        file.write(line.toLatin1() + "\r\n");
    if (!file.commit()) {
        ui.warn(QStringLiteral("FILE ERROR!"));
        return false;
    }
    return true;
}

bool FlashFileLoader::LoadFlashFile(const QString &fileName, bool apply)
{
    ParameterDatabase &db = m_db;
    SerialReference &serial = db.Flash.Serial;

    Section section = Section::None;
    bool numberPresent = false;
    bool namePresent = false;
    int number = 0;
    QStringList caseTitles;
    bool maxValid = false, minValid = false, stepValid = false, sGiven = false, rGiven = false, unitGiven = false;
    serial.Max = 0;
    serial.Min = 0;
    serial.Step = 100;
    serial.S = 0;
    serial.R = 1;
    serial.Unit = QStringLiteral("Hz");
    m_abort = false;

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_ui.warn(QStringLiteral("FILE ERROR!"));
        return false;
    }

    auto fail = [&](const QString &text) {
        file.close();
        m_ui.error(fileName + text);
        if (!apply)
            serial.Unit = QStringLiteral("Hz");
        return false;
    };
    auto lineNo = [](int n) { return QString::number(n); };

    int n = 0;
    // A list parameter waits for its block: the pending definition and its identification.
    bool expectListStart = false;
    bool inList = false;
    ParameterDefinition pending;
    QString pendingId;
    int lastOption = -1;

    auto applyParameter = [&](const ParameterDefinition &def) -> bool {
        const QVector<int> matches = db.EntriesWithId(def.PageId, def.IndexInPage);
        if (matches.isEmpty())
            return false;
        if (!apply)
            return true;
        for (int m : matches) {
            ParameterDefinition &e = db.Entry(m);
            ParameterDefinition replaced = def;
            // The file does not carry these; the built-in entry's stay.
            replaced.SequenceNo = e.SequenceNo;
            replaced.Code = e.Code;
            replaced.ClassDependent = e.ClassDependent;
            replaced.SizeDependent = e.SizeDependent;
            replaced.ReadOnly = e.ReadOnly;
            replaced.AccessLevel = e.AccessLevel;
            replaced.ViewSet = e.ViewSet;
            replaced.DependencySlot = e.DependencySlot;
            replaced.ActiveDefault = replaced.Values[db.ActiveMode];
            replaced.IncomingValue = replaced.ActiveDefault;
            e = replaced;
        }
        return true;
    };

    auto finishList = [&]() -> bool {
        if (pending.Options.Count == 0)
            return fail(QStringLiteral(" LIST CONTAINS NO ITEMS : LIST ") + QStringLiteral(" flash file not loaded!"));
        bool matched = false;
        for (int m = 0; m < ControlModeCount && !matched; ++m) {
            const OptionItem *item = pending.Options.Find(static_cast<int>(Nearest(pending.Values[m])));
            matched = item && item->EnabledInMode[m];
        }
        if (!matched)
            return fail(QStringLiteral(" DEFAULT VALUE NOT IN LIST : LIST ") + pendingId + QStringLiteral("!"));
        if (!applyParameter(pending))
            return fail(QStringLiteral(" UNKNOWN PARAMETER : LIST ") + pendingId + QStringLiteral("! flash file not loaded!"));
        return true;
    };

    while (!file.atEnd()) {
        if (m_abort) {
            file.close();
            return false;
        }
        QByteArray raw = file.readLine();
        ++n;
        while (raw.endsWith('\n') || raw.endsWith('\r'))
            raw.chop(1);
        const QString rawLine = QString::fromLatin1(raw);
        const QString trimmed = rawLine.trimmed();
        if (trimmed.isEmpty())
            continue;
        const bool keepCase = section == Section::Name || section == Section::Parameters || section == Section::Monitor;
        const QString line = keepCase ? trimmed : trimmed.toUpper();

        if (expectListStart) {
            if (line.compare(QLatin1String("[LIST START]"), Qt::CaseInsensitive) != 0)
                return fail(QStringLiteral(" LIST HEADER DOES NOT MATCH : LIST ") + QStringLiteral(" flash file not loaded!"));
            expectListStart = false;
            inList = true;
            lastOption = -1;
            continue;
        }
        if (inList) {
            if (line.compare(QLatin1String("[LIST END]"), Qt::CaseInsensitive) == 0) {
                inList = false;
                if (!finishList())
                    return false;
                continue;
            }
            if (line.size() < 3)
                return fail(QStringLiteral(" LIST ITEM ERROR : LIST ") + pendingId + QStringLiteral("! Flash file not loaded!"));
            bool semicolon = false;
            const QStringList cols = SplitColumns(line, &semicolon);
            if (!semicolon || cols.size() != 5)
                return fail(QStringLiteral(" LIST ITEM ERROR : LIST ") + pendingId + QStringLiteral("!"));
            const QString text = cols[0].trimmed();
            bool hexOk = false;
            const int value = text.left(2).toInt(&hexOk, 16);
            if (text.size() < 3 || !hexOk || text[0].isSpace() || text[1].isSpace() || text[0] == QLatin1Char('+')
                || text[0] == QLatin1Char('-') || (text[2] != QLatin1Char('-') && text[2] != QLatin1Char(':')))
                return fail(QStringLiteral(" LIST ITEM IDENTIFICATION ERROR : LIST ") + pendingId
                            + QStringLiteral("! flash file not loaded!"));
            if (value <= lastOption)
                return fail(QStringLiteral(" LIST ERROR, NOT IN ASCENDING ORDER! : LIST ") + pendingId
                            + QStringLiteral("! Flash file not loaded!"));
            if (value < Nearest(pending.Min) || value > Nearest(pending.Max))
                return fail(QStringLiteral(" LIST ERROR, LIST ITEM NOT IN SPECIFIED RANGE! : LIST ") + pendingId
                            + QStringLiteral("! Flash file not loaded!"));
            if (pending.Options.Count >= OptionList::Capacity)
                return fail(QStringLiteral(" MAX. NUMBER OF ITEMS EXCEEDED : LIST ") + pendingId
                            + QStringLiteral("! flash file not loaded!"));
            lastOption = value;
            OptionItem item;
            // Stored in the program's own form: three decimal digits, a colon, the text.
            item.Text = (QStringLiteral("%1:").arg(value, 3, 10, QLatin1Char('0')) + text.mid(3)).left(80);
            for (int m = 0; m < ControlModeCount; ++m)
                item.EnabledInMode[m] = cols[1 + m].trimmed().compare(QLatin1String("V"), Qt::CaseInsensitive) == 0;
            pending.Options.Items.append(item);
            ++pending.Options.Count;
            continue;
        }

        // A section header?
        const QString headerCandidate = keepCase ? trimmed : trimmed.toUpper();
        bool isHeader = false;
        for (const Header &h : kHeaders) {
            if (headerCandidate == QLatin1String(h.Text)) {
                isHeader = true;
                if (h.Kind == Section::Parameters && (!numberPresent || !namePresent)) {
                    file.close();
                    if (!numberPresent)
                        m_ui.error(fileName + QStringLiteral(" ") + QStringLiteral("Firmware Version")
                                   + QStringLiteral(" Information must be set before parameter section!, flash file not loaded!"));
                    if (!namePresent)
                        m_ui.error(fileName
                                   + QStringLiteral(" FLASH NAME Information must be set before parameter section!, flash file not loaded!"));
                    if (!apply)
                        serial.Unit = QStringLiteral("Hz");
                    return false;
                }
                section = h.Kind;
                break;
            }
        }
        if (isHeader)
            continue;

        switch (section) {
        case Section::None:
        case Section::Information:
            break;
        case Section::Number: {
            QString compact = line;
            compact.remove(QLatin1Char(' '));
            compact.remove(QLatin1Char('\t'));
            if (compact.size() > 6)
                return fail(QStringLiteral(" FLASH NO. line Error, flash file not loaded!"));
            number = compact.toInt();
            numberPresent = true;
            break;
        }
        case Section::Name:
            db.Flash.Name = line.left(35);
            namePresent = true;
            break;
        case Section::CaseTitle:
            if (caseTitles.size() < 2)
                caseTitles.append(line.left(20));
            break;
        case Section::Serial: {
            if (rawLine == QLatin1String("AUTO INIT MODE")) {
                serial.AutoInitMode = true;
                break;
            }
            if (rawLine == QLatin1String("NO AUTO INIT MODE")) {
                serial.AutoInitMode = false;
                break;
            }
            if (rawLine.size() < 2)
                break;
            const QChar letter = rawLine[0];
            const QString value = rawLine.mid(1);
            auto integer = [&](int maxLength, int *target) {
                bool ok = false;
                const int v = value.toInt(&ok, 10);
                if (!ok || value.size() > maxLength)
                    return false;
                *target = v;
                return true;
            };
            if (letter == QLatin1Char('E')) {
                serial.Unit = value.left(5);
                unitGiven = true;
            } else if (letter.toUpper() == QLatin1Char('H')) {
                maxValid = integer(6, &serial.Max);
            } else if (letter.toUpper() == QLatin1Char('L')) {
                minValid = integer(6, &serial.Min);
            } else if (letter.toUpper() == QLatin1Char('P')) {
                stepValid = integer(5, &serial.Step);
            } else if (letter.toUpper() == QLatin1Char('S')) {
                sGiven = integer(5, &serial.S);
            } else if (letter.toUpper() == QLatin1Char('R')) {
                rGiven = integer(5, &serial.R);
            }
            break;
        }
        case Section::Parameters:
        case Section::Monitor: {
            const bool monitor = section == Section::Monitor;
            if (line.size() < 12 || line[0].isSpace())
                break;
            if (monitor ? !ValidSignalId(line) : !ValidParameterId(line))
                return fail(QStringLiteral(" Unknown Parameter line : ") + lineNo(n) + QStringLiteral(", flash file not loaded!"));
            bool semicolon = false;
            const QStringList cols = SplitColumns(line, &semicolon);
            bool allEmpty = true;
            for (const QString &c : cols)
                allEmpty = allEmpty && c.trimmed().isEmpty();
            if (allEmpty)
                return fail(QStringLiteral(" Variables Parameter line ") + lineNo(n) + QStringLiteral(" Error, flash file not loaded!"));
            if (cols.size() > 18)
                return fail(QStringLiteral(" To many variables in Parameter line ") + lineNo(n)
                            + QStringLiteral(" Error, flash file not loaded!"));
            if (cols.size() < 18 || cols.last().trimmed().isEmpty())
                return fail(QStringLiteral(" To few variables in Parameter line ") + lineNo(n)
                            + QStringLiteral(" Error, flash file not loaded!"));

            const QString id = cols[0].trimmed().left(5).toUpper();
            const QString pageId = id.left(2);
            const int index = id.mid(3, 2).toInt();
            const int editType = cols[15].trimmed().toInt();
            if (monitor && editType == 1)
                break; // kind 1 signals are not loaded
            const bool isList = !monitor && editType == 1;

            if (!monitor && pageId[0] != QLatin1Char('P')) {
                const QVector<int> builtins = db.EntriesWithId(pageId, index);
                if (!builtins.isEmpty()) {
                    const bool builtinList = db.Entry(builtins.first()).EditType == 1;
                    if (builtinList && !isList)
                        return fail(QStringLiteral(" Parameter is a Drop Down List in line : ") + lineNo(n)
                                    + QStringLiteral(", flash file not loaded!"));
                    if (!builtinList && isList)
                        return fail(QStringLiteral(" Parameter is not a Drop Down List in line : ") + lineNo(n)
                                    + QStringLiteral(", flash file not loaded!"));
                }
            }

            ParameterDefinition def;
            def.PageId = pageId;
            def.IndexInPage = static_cast<quint16>(index);
            def.Name = cols[1].trimmed().left(50);
            def.Unit = cols[2].trimmed().left(10);
            def.Register = static_cast<quint16>(cols[3].trimmed().toUInt());
            for (int m = 0; m < ControlModeCount; ++m)
                def.Values[m] = static_cast<float>(ReadColumn(cols[4 + m], Column::Value, isList));
            def.Min = static_cast<float>(ReadColumn(cols[8], Column::Min, false));
            def.Max = static_cast<float>(ReadColumn(cols[9], Column::Max, false));
            const QString scaleText = cols[10].trimmed().toUpper();
            const double scale = scaleText == QLatin1String("INVRSTEP") ? 999100.0 : ReadNumber(scaleText);
            def.Scale = static_cast<float>(scale);
            for (int m = 0; m < ControlModeCount; ++m)
                def.EnabledInMode[m] = cols[11 + m].trimmed().compare(QLatin1String("V"), Qt::CaseInsensitive) == 0;
            def.EditType = static_cast<quint8>(std::clamp(editType, 0, 255));
            def.ChangeableWhileRunning = cols[16].trimmed().compare(QLatin1String("R"), Qt::CaseInsensitive) == 0;
            def.Reserved = cols[17].trimmed().toInt();
            for (int bit = monitor ? 5 : 8; bit < 256; ++bit)
                def.SoftwareSet.set(bit);

            if (def.Min > def.Max)
                return fail(QStringLiteral(" Range check Error in line : ") + lineNo(n) + QStringLiteral(", flash file not loaded!"));
            bool valuesOk = ValidScale(scale);
            for (int m = 0; m < ControlModeCount && valuesOk; ++m)
                valuesOk = InRange(def, def.Values[m]);
            if (!valuesOk)
                return fail(QStringLiteral(" Default value not in range in Line : ") + lineNo(n)
                            + QStringLiteral(", flash file not loaded!"));
            static const int kinds[] = {0, 3, 4, 5, 6, 7, 8, 12};
            const bool typeOk = monitor ? std::find(std::begin(kinds), std::end(kinds), editType) != std::end(kinds)
                                        : (editType == 0 || editType == 1);
            if (!typeOk)
                return fail(QStringLiteral(" Unknown Type specified in Line : ") + lineNo(n) + QStringLiteral(", flash file not loaded!"));

            if (monitor) {
                int match = -1;
                for (int s = 0; s < db.Signals.size(); ++s)
                    if (db.Signals[s].IndexInPage == index && db.Signals[s].PageId.compare(pageId, Qt::CaseInsensitive) == 0)
                        match = s;
                if (match < 0)
                    return fail(QStringLiteral(" UNKNOWN MONITOR PARAMETER : LIST ") + id + QStringLiteral("! flash file not loaded!"));
                if (apply) {
                    SignalDefinition &s = db.Signals[match];
                    def.SequenceNo = s.SequenceNo;
                    def.ActiveDefault = def.Values[db.ActiveMode];
                    def.IncomingValue = def.ActiveDefault;
                    s = def;
                }
            } else if (isList) {
                pending = def;
                pendingId = id;
                expectListStart = true;
            } else if (!applyParameter(def)) {
                return fail(QStringLiteral(" UNKNOWN PARAMETER : LIST ") + id + QStringLiteral("! flash file not loaded!"));
            }
            break;
        }
        case Section::Defaults: {
            if (line.size() < 14)
                break;
            if (!ValidParameterId(line))
                return fail(QStringLiteral(" Unknown Parameter line : ") + lineNo(n) + QStringLiteral(", flash file not loaded!"));
            bool semicolon = false;
            const QStringList cols = SplitColumns(line, &semicolon);
            if (cols.size() > 5)
                return fail(QStringLiteral(" To many variables in Parameter line ") + lineNo(n)
                            + QStringLiteral(" Error, flash file not loaded!"));
            if (cols.size() < 5 || cols.last().trimmed().isEmpty())
                return fail(QStringLiteral(" To few variables in Parameter line ") + lineNo(n)
                            + QStringLiteral(" Error, flash file not loaded!"));
            const QString id = cols[0].trimmed().left(5).toUpper();
            const QVector<int> matches = db.EntriesWithId(id.left(2), id.mid(3, 2).toInt());
            std::array<float, 4> values{};
            for (int m = 0; m < ControlModeCount; ++m)
                values[m] = static_cast<float>(ReadInteger(cols[1 + m]));
            if (id[0] != QLatin1Char('P')) {
                for (int e : matches)
                    for (int m = 0; m < ControlModeCount; ++m)
                        if (!InRange(db.Entry(e), values[m]))
                            return fail(QStringLiteral(" Default value not in range in Line : ") + lineNo(n)
                                        + QStringLiteral(", flash file not loaded!"));
            }
            if (apply)
                for (int e : matches) {
                    ParameterDefinition &entry = db.Entry(e);
                    entry.Values = values;
                    entry.ActiveDefault = values[db.ActiveMode];
                    entry.IncomingValue = entry.ActiveDefault;
                }
            break;
        }
        }
    }

    if (expectListStart)
        return fail(QStringLiteral(" Unexpected end of flash file! flash file not loaded"));
    if (inList)
        return fail(QStringLiteral(" Unexpected end of flash file! flash file not loaded!"));
    if (file.error() != QFileDevice::NoError) {
        file.close();
        m_ui.warn(QStringLiteral("FILE ERROR!"));
        return false;
    }
    file.close();

    if (!namePresent)
        return fail(QStringLiteral(" FLASH NAME INFORMATION MISSING! flash file not loaded!"));
    if (!numberPresent)
        return fail(QStringLiteral(" ") + QStringLiteral("Firmware Version") + QStringLiteral(" MISSING! flash file not loaded!"));
    const bool rangeGiven = maxValid && minValid && stepValid;
    if (rangeGiven) {
        if (serial.Max < serial.Min)
            return fail(QStringLiteral(" Serial max < Serial min! flash file not loaded!"));
        if (serial.Step == 0)
            return fail(QStringLiteral(" Serial ref. step = 0! flash file not loaded!"));
        if (!ValidScale(serial.Step))
            return fail(QStringLiteral(" Serial ref. step wrong 1,10,100,1000,10000! flash file not loaded!"));
    }

    if (!apply) {
        serial.Unit = QStringLiteral("Hz");
        return true;
    }
    db.Flash.Number = number;
    serial.RangeGiven = rangeGiven;
    serial.SRGiven = sGiven && rGiven;
    serial.UnitGiven = unitGiven;
    if (!caseTitles.isEmpty())
        db.Flash.CaseTitle1 = caseTitles.value(0);
    if (caseTitles.size() > 1)
        db.Flash.CaseTitle2 = caseTitles.value(1);
    return true;
}
