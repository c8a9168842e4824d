/*
 * Reads and checks flash files, which are line-based text in sections opened by bracketed headers,
 * and with apply set, writes their contents into the parameter database. That covers redefined
 * parameters and signals with their per-mode values, defaults, the flash number, name, case titles
 * and serial reference. The loader makes one pass over lines from a length-bounded reader,
 * tracking the current section and a small state machine for list blocks. Most broken rules end
 * through a single failure path that reports the file name and the problem. With apply false the
 * same checks run without redefining entries or loading values. It can also write a minimal
 * skeleton file named after a firmware number.
 */
#include "files/flashfile.h"
#include "files/linereader.h"

#include "core/ui.h"
#include "params/parameterdatabase.h"
#include "platform/filesave.h"
#include "platform/userfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <cmath>
#include <optional>
#include <utility>

namespace {

// Which part of the file the loader is in; a header line sets it, and it holds until the next
// header.
enum class Section { None, Information, Number, Name, CaseTitle, Serial, Parameters, Monitor, Defaults };

struct Header {
    const char *text;
    Section kind;
};

// Header lines are compared whole against these texts after upper-casing, except in the Name,
// Parameters and Monitor sections, where the case is kept.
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

// Selects which of a symbol's three values a column takes: the per-mode value, min or max.
enum class Column { Value, Min, Max };

const QString FileErrorText = QStringLiteral("FILE ERROR!");

// A flash file line is a parameter's definition: short. Of a longer line only
// this much is kept and the rest is skipped, so any file reads in bounded memory.
constexpr qsizetype MaxLineLength = qsizetype(64) * 1024;

// A marker name and the value it gives in each column; an empty optional means the name is not
// allowed in that column.
struct Symbol {
    const char *name;
    std::optional<double> value, min, max;
};

// Names that stand for fixed marker values; nothing replaces the marker later.
const QVector<Symbol> &symbols()
{
    // Built once on first use; the ten named entries come first, so the numbered ones start at
    // index 10.
    static const QVector<Symbol> symbols = [] {
        QVector<Symbol> s = {
            {"MININPV", -1000000, -1000000, {}},   {"MAXINPV", -1000001, {}, 1000000},
            {"DCBUSLVN", 1000001, {}, {}},         {"MINDCBUS", -1000002, -1000001, {}},
            {"MAXDCBUS", 1000002, {}, 1000001},    {"MAXINPV08", 1000000, {}, {}},
            {"INVRCI4+5", -999995, {}, {}},        {"INVRC05", {}, -999995, {}},
            {"INVRC10", -999990, -999990, 999999}, {"INVRC20", {}, {}, 999989},
        };
        // The numbered markers 01 to 04 and 06 to 09 give -1000000 plus their number as value and
        // min, so 03 gives -999997.
        for (int i = 1; i <= 4; ++i)
            s.append({nullptr, -1000000.0 + i, -1000000.0 + i, {}});
        for (int i = 6; i <= 9; ++i)
            s.append({nullptr, -1000000.0 + i, -1000000.0 + i, {}});
        // The markers 11 to 19 give only a max, 1000009 minus their number, so 11 gives 999998.
        for (int i = 11; i <= 19; ++i)
            s.append({nullptr, {}, {}, 1000009.0 - i});
        return s;
    }();
    return symbols;
}

QString symbolName(int i)
{
    const Symbol &s = symbols().at(i);
    if (s.name)
        return QLatin1String(s.name);
    // The numbered INVRCnn symbols follow the named ones in the order 01..04, 06..09, 11..19.
    static const int numbers[] = {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    // Index 10 maps to numbers[0] and reads INVRC01; the last index, 26, maps to numbers[16] and
    // reads INVRC19.
    return QStringLiteral("INVRC%1").arg(numbers[i - 10], 2, 10, QLatin1Char('0'));
}

double readNumber(const QString &text)
{
    bool ok = false;
    // Parsed in the C locale, so the decimal separator is always '.' whatever the system locale;
    // unparsable, infinite or NaN text reads as 0.
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

double readInteger(const QString &text)
{
    bool ok = false;
    // Base-10 whole numbers only, so '1.5' or empty text reads as 0.
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    return ok ? static_cast<double>(v) : 0.0;
}

// The names in the order of symbols(), spelt out once: every value column is
// looked up among them.
const QStringList &symbolNames()
{
    // Spelled out once so that readColumn compares strings instead of rebuilding the INVRCnn names
    // for every cell.
    static const QStringList names = [] {
        QStringList n;
        for (int i = 0; i < symbols().size(); ++i)
            n.append(symbolName(i));
        return n;
    }();
    return names;
}

// A number or a symbol allowed in that column.
double readColumn(const QString &text, Column column, bool integer)
{
    // Names match after trimming, with case ignored. A known name without a value for this column
    // falls through to number parsing: 'INVRC05' in a value column reads as 0, while in a min
    // column it gives -999995.
    const QString t = text.trimmed().toUpper();
    const QStringList &names = symbolNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i) != t)
            continue;
        const Symbol &s = symbols().at(i);
        const std::optional<double> &v = column == Column::Value ? s.value : column == Column::Min ? s.min : s.max;
        if (v)
            return *v;
        break;
    }
    return integer ? readInteger(text) : readNumber(text);
}

bool validScale(double scale)
{
    // Only the powers of ten from 1 to 10000 pass; the serial step is checked with the same rule.
    return scale == 1 || scale == 10 || scale == 100 || scale == 1000 || scale == 10000;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// "A1-05": a page character from the allowed set, a page digit, "-", two digits.
bool validParameterId(const QString &line)
{
    if (line.size() < 5)
        return false;
    // Only the first five characters are checked, and the page letter is compared upper-cased, so
    // 'a1-05' passes too.
    static const QString pages = QStringLiteral("ABCDEFHLOP");
    return pages.contains(line[0].toUpper()) && isDigit(line[1]) && line[2] == QLatin1Char('-') && isDigit(line[3]) &&
           isDigit(line[4]);
}

bool validSignalId(const QString &line)
{
    // Needs 'U1-' then two digits between 01 and 44: 'U1-07' passes, but 'U1-00' and 'U1-45' do
    // not.
    if (line.size() < 5 || line[0].toUpper() != QLatin1Char('U') || line[1] != QLatin1Char('1') ||
        line[2] != QLatin1Char('-') || !isDigit(line[3]) || !isDigit(line[4]))
        return false;
    const int n = line.mid(3, 2).toInt();
    return n >= 1 && n <= 44;
}

QStringList splitColumns(const QString &line, bool *hadSemicolon)
{
    // Everything from the first ';' is dropped and the rest is split at commas; the caller learns
    // whether a ';' was present.
    const int semicolon = line.indexOf(QLatin1Char(';'));
    *hadSemicolon = semicolon >= 0;
    const QString body = semicolon >= 0 ? line.left(semicolon) : line;
    QStringList columns = body.split(QLatin1Char(','));
    // Each column is cut to 50 characters.
    for (QString &c : columns)
        c = c.left(50);
    return columns;
}

qint64 nearest(double v)
{
    // Rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3.
    return static_cast<qint64>(std::llround(v));
}

} // namespace

QString FlashFileLoader::fileNameFor(const QString &directory, int firmwareNumber)
{
    // The number is zero-padded to four digits, so 12 gives 0012.KDF, joined to the directory when
    // one is given.
    const QString name = QStringLiteral("%1.KDF").arg(firmwareNumber, 4, 10, QLatin1Char('0'));
    return directory.isEmpty() ? name : QDir(directory).filePath(name);
}

bool FlashFileLoader::writeFlashSkeleton(const QString &directory, int firmwareNumber, Ui &ui)
{
    // The file is written through FileSave and commit; a failed open, write or commit is reported
    // as a warning and returns false.
    FileSave file(fileNameFor(directory, firmwareNumber));
    if (!file.open()) {
        ui.warn(MessageId::FileError, fileErrorText(FileErrorText, file.fileName(), file.errorString()));
        return false;
    }
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    const QStringList lines = {
        QStringLiteral("[FLASH FILE INFORMATION]"),
        QStringLiteral("FILE TYPE  : KD Series Drive FILE 0.02.00"),
        QStringLiteral("DATE       : ") + locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
            locale.toString(now.time(), QLocale::LongFormat),
        QStringLiteral("[FLASH NO.]"),
        QStringLiteral("%1").arg(firmwareNumber, 4, 10, QLatin1Char('0')),
        QString(),
        QStringLiteral("[FLASH NAME]"),
        QString(),
        QStringLiteral("Special software file"),
    };
    QByteArray bytes;
    // Each line is stored as Latin-1 and ends in CR LF.
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    if (!file.write(bytes) || !file.commit()) {
        ui.warn(MessageId::FileError, fileErrorText(FileErrorText, file.fileName(), file.errorString()));
        return false;
    }
    return true;
}

void FlashFileLoader::resetSerialReference()
{
    // The defaults every load starts from; the H, L and P values read from the file later count
    // only when all three parse.
    SerialReference &serial = m_db.flash().serial;
    serial.max = 0;
    serial.min = 0;
    serial.step = 100;
    serial.s = 0;
    serial.r = 1;
    serial.unit = QStringLiteral("Hz");
}

bool FlashFileLoader::loadFlashFile(const QString &fileName, bool apply)
{
    QFile file;
    QString reason;
    if (!openUserFile(file, fileName, &reason)) {
        // The serial reference is reset and the abort flag cleared here as well, so a failed open
        // leaves the same state as the start of a load.
        resetSerialReference();
        m_abort = false;
        m_ui.warn(MessageId::FileError, fileErrorText(FileErrorText, fileName, reason));
        return false;
    }
    return loadFlashFile(file, fileName, apply);
}

bool FlashFileLoader::loadFlashFile(QIODevice &file, const QString &fileName, bool apply)
{
    ParameterDatabase &db = m_db;
    SerialReference &serial = db.flash().serial;

    Section section = Section::None;
    bool numberPresent = false;
    bool namePresent = false;
    int number = 0;
    QStringList caseTitles;
    // Records which serial letters parsed. A later bad line for the same letter sets its flag back
    // to false, while the field keeps the earlier number.
    bool maxValid = false, minValid = false, stepValid = false, sGiven = false, rGiven = false, unitGiven = false;
    resetSerialReference();
    m_abort = false;
    // The entries the file replaces take their values quietly; whoever watches
    // the values hears of it once, however the load ends.
    struct AnnounceValues {
        ParameterDatabase &db;
        bool on;
        // With apply false nothing is announced, since no values were loaded.
        ~AnnounceValues()
        {
            if (on) {
                db.values().announceReset();
                db.signalValues().announceReset();
            }
        }
    } const announce{db, apply};

    // The checked failures end here: the device is closed, an error shows the file name followed
    // by the message, and a dry run resets the serial unit to 'Hz'.
    auto fail = [&](const QString &text) {
        file.close();
        m_ui.error(MessageId::FlashFileLineError, fileName + text);
        if (!apply)
            serial.unit = QStringLiteral("Hz");
        return false;
    };
    auto lineNo = [](int n) { return QString::number(n); };

    int n = 0;
    // A list parameter waits for its block: the pending definition and its identification.
    bool expectListStart = false;
    bool inList = false;
    ParameterDefinition pending;
    // Holds the list's per-mode defaults until finishList can check them against the items.
    ParameterValues::ModeValues pendingValues{};
    QString pendingId;
    // The highest item value so far; it starts at -1 so that item 00 is accepted first.
    int lastOption = -1;

    auto applyParameter = [&](const ParameterDefinition &def, const ParameterValues::ModeValues &modeValues) -> bool {
        // A page and index can match several built-in entries, and all of them are redefined; no
        // match means an unknown parameter for the caller.
        const QVector<int> matches = db.entriesWithId(def.pageId, def.indexInPage);
        if (matches.isEmpty())
            return false;
        // In a dry run, finding a match is enough.
        if (!apply)
            return true;
        for (int m : matches) {
            const ParameterDefinition &e = db.entry(m);
            ParameterDefinition replaced = def;
            // The file does not carry these; the built-in entry's stay.
            replaced.sequenceNo = e.sequenceNo;
            replaced.code = e.code;
            replaced.classDependent = e.classDependent;
            replaced.sizeDependent = e.sizeDependent;
            replaced.readOnly = e.readOnly;
            replaced.accessLevel = e.accessLevel;
            replaced.viewSet = e.viewSet;
            replaced.dependencySlot = e.dependencySlot;
            db.redefine(m, replaced);
            // Each matching entry gets the file's per-mode values right after its definition is
            // replaced.
            db.values().load(m, modeValues, db.activeMode(), true);
        }
        return true;
    };

    auto finishList = [&]() -> bool {
        if (pending.options.count == 0)
            return fail(QStringLiteral(" LIST CONTAINS NO ITEMS : LIST ") + QStringLiteral(" flash file not loaded!"));
        bool matched = false;
        // The list passes if, in at least one mode, the rounded default is an item enabled in that
        // mode. For example, a default of 2 in mode 0 is enough when item 02 is marked V for mode
        // 0.
        for (int m = 0; m < ControlModeCount && !matched; ++m) {
            const OptionItem *item = pending.options.find(static_cast<int>(nearest(pendingValues[size_t(m)])));
            matched = item && item->enabledInMode[m];
        }
        if (!matched)
            return fail(QStringLiteral(" DEFAULT VALUE NOT IN LIST : LIST ") + pendingId + QStringLiteral("!"));
        // The definition is applied only after its items have been checked.
        if (!applyParameter(pending, pendingValues))
            return fail(QStringLiteral(" UNKNOWN PARAMETER : LIST ") + pendingId +
                        QStringLiteral("! flash file not loaded!"));
        return true;
    };

    // The reader cuts lines longer than MaxLineLength, and lineCut below reports them as too long.
    LineReader lines(file, MaxLineLength);
    while (!file.atEnd()) {
        // An abort set during the load stops it at the next line, with no error message.
        if (m_abort) {
            file.close();
            return false;
        }
        QLatin1String raw;
        if (!lines.next(&raw))
            break;
        ++n;
        if (lines.lineCut())
            return fail(QStringLiteral(" Line too long in line : ") + lineNo(n) +
                        QStringLiteral(", flash file not loaded!"));
        const QString rawLine = raw;
        const QString trimmed = rawLine.trimmed();
        if (trimmed.isEmpty())
            continue;
        // keepCase follows the section before this line, so a header inside these three sections
        // must already be upper-case to be recognised.
        const bool keepCase = section == Section::Name || section == Section::Parameters || section == Section::Monitor;
        const QString line = keepCase ? trimmed : trimmed.toUpper();

        if (expectListStart) {
            if (line.compare(QLatin1String("[LIST START]"), Qt::CaseInsensitive) != 0)
                return fail(QStringLiteral(" LIST HEADER DOES NOT MATCH : LIST ") +
                            QStringLiteral(" flash file not loaded!"));
            // The block has started; item numbering begins again.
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
            // A line shorter than three characters cannot hold an item number and separator.
            if (line.size() < 3)
                return fail(QStringLiteral(" LIST ITEM ERROR : LIST ") + pendingId +
                            QStringLiteral("! Flash file not loaded!"));
            bool semicolon = false;
            const QStringList cols = splitColumns(line, &semicolon);
            // An item line needs a ';' and exactly five columns: the item text, then one flag per
            // control mode.
            if (!semicolon || cols.size() != 5)
                return fail(QStringLiteral(" LIST ITEM ERROR : LIST ") + pendingId + QStringLiteral("!"));
            const QString text = cols[0].trimmed();
            bool hexOk = false;
            // The first two characters are the item number in hex, followed by '-' or ':', so
            // '1F:Speed' is item 31.
            const int value = text.left(2).toInt(&hexOk, 16);
            if (text.size() < 3 || !hexOk || text[0].isSpace() || text[1].isSpace() || text[0] == QLatin1Char('+') ||
                text[0] == QLatin1Char('-') || (text[2] != QLatin1Char('-') && text[2] != QLatin1Char(':')))
                return fail(QStringLiteral(" LIST ITEM IDENTIFICATION ERROR : LIST ") + pendingId +
                            QStringLiteral("! flash file not loaded!"));
            // Items must rise strictly, stay within the parameter's rounded min and max, and
            // number no more than OptionList::Capacity.
            if (value <= lastOption)
                return fail(QStringLiteral(" LIST ERROR, NOT IN ASCENDING ORDER! : LIST ") + pendingId +
                            QStringLiteral("! Flash file not loaded!"));
            if (value < nearest(pending.min) || value > nearest(pending.max))
                return fail(QStringLiteral(" LIST ERROR, LIST ITEM NOT IN SPECIFIED RANGE! : LIST ") + pendingId +
                            QStringLiteral("! Flash file not loaded!"));
            if (pending.options.count >= OptionList::Capacity)
                return fail(QStringLiteral(" MAX. NUMBER OF ITEMS EXCEEDED : LIST ") + pendingId +
                            QStringLiteral("! flash file not loaded!"));
            lastOption = value;
            OptionItem item;
            // Stored in the program's own form: three decimal digits, a colon, the text.
            item.text = (QStringLiteral("%1:").arg(value, 3, 10, QLatin1Char('0')) + text.mid(3)).left(80);
            for (int m = 0; m < ControlModeCount; ++m)
                item.enabledInMode[m] = cols[1 + m].trimmed().compare(QLatin1String("V"), Qt::CaseInsensitive) == 0;
            // So '1F:Speed' is stored as '031:Speed', cut to 80 characters.
            pending.options.items.append(item);
            ++pending.options.count;
            continue;
        }

        // A section header?
        const QString headerCandidate = keepCase ? trimmed : trimmed.toUpper();
        bool isHeader = false;
        // A header also ends a list wait, but only after the list checks above, so a header never
        // arrives inside a list block.
        for (const Header &h : kHeaders) {
            if (headerCandidate == QLatin1String(h.text)) {
                isHeader = true;
                // The Parameters header is refused until both the number and the name have been
                // read; if both are missing, two errors are shown. This return bypasses fail but
                // still closes the file and resets the dry-run unit.
                if (h.kind == Section::Parameters && (!numberPresent || !namePresent)) {
                    file.close();
                    if (!numberPresent)
                        m_ui.error(
                            MessageId::FlashFirmwareBeforeParameters,
                            fileName + QStringLiteral(" ") + QStringLiteral("Firmware Version") +
                                QStringLiteral(
                                    " Information must be set before parameter section!, flash file not loaded!"));
                    if (!namePresent)
                        m_ui.error(MessageId::FlashNameBeforeParameters,
                                   fileName + QStringLiteral(" FLASH NAME Information must be set before parameter "
                                                             "section!, flash file not loaded!"));
                    if (!apply)
                        serial.unit = QStringLiteral("Hz");
                    return false;
                }
                section = h.kind;
                break;
            }
        }
        if (isHeader)
            continue;

        switch (section) {
        case Section::None:
        // Lines before any header and lines in the information section are ignored.
        case Section::Information: break;
        case Section::Number: {
            // Spaces and tabs are removed, and more than six characters stops the load. Text that
            // is not a number still counts as present and reads as 0.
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
            // The name keeps its case and is cut to 35 characters; a later name line replaces it.
            db.flash().name = line.left(35);
            namePresent = true;
            break;
        case Section::CaseTitle:
            // Only the first two case-title lines count, at 20 characters each.
            if (caseTitles.size() < 2)
                caseTitles.append(line.left(20));
            break;
        case Section::Serial: {
            // These two lines are compared with the untrimmed line as read, case included.
            if (rawLine == QLatin1String("AUTO INIT MODE")) {
                serial.autoInitMode = true;
                break;
            }
            if (rawLine == QLatin1String("NO AUTO INIT MODE")) {
                serial.autoInitMode = false;
                break;
            }
            // Any other line is a letter and a value. E, upper-case only, gives the unit of up to
            // five characters. H, L, P, S and R, in either case, give integers of at most 6, 6, 5,
            // 5 and 5 characters, so 'H50000' sets max to 50000.
            if (rawLine.size() < 2)
                break;
            const QChar letter = rawLine[0];
            const QString value = rawLine.mid(1);
            auto integer = [&](int maxLength, int *target) {
                bool ok = false;
                // A value that fails to parse or is too long leaves the target unchanged and
                // returns false.
                const int v = value.toInt(&ok, 10);
                if (!ok || value.size() > maxLength)
                    return false;
                *target = v;
                return true;
            };
            if (letter == QLatin1Char('E')) {
                serial.unit = value.left(5);
                unitGiven = true;
            } else if (letter.toUpper() == QLatin1Char('H')) {
                maxValid = integer(6, &serial.max);
            } else if (letter.toUpper() == QLatin1Char('L')) {
                minValid = integer(6, &serial.min);
            } else if (letter.toUpper() == QLatin1Char('P')) {
                stepValid = integer(5, &serial.step);
            } else if (letter.toUpper() == QLatin1Char('S')) {
                sGiven = integer(5, &serial.s);
            } else if (letter.toUpper() == QLatin1Char('R')) {
                rGiven = integer(5, &serial.r);
            }
            break;
        }
        case Section::Parameters:
        case Section::Monitor: {
            const bool monitor = section == Section::Monitor;
            // Lines under 12 characters are skipped without an error.
            if (line.size() < 12 || line[0].isSpace())
                break;
            if (monitor ? !validSignalId(line) : !validParameterId(line))
                return fail(QStringLiteral(" Unknown Parameter line : ") + lineNo(n) +
                            QStringLiteral(", flash file not loaded!"));
            bool semicolon = false;
            const QStringList cols = splitColumns(line, &semicolon);
            // A line of only commas is an error; a valid line has exactly 18 columns, with the
            // last one filled.
            bool allEmpty = true;
            for (const QString &c : cols)
                allEmpty = allEmpty && c.trimmed().isEmpty();
            if (allEmpty)
                return fail(QStringLiteral(" Variables Parameter line ") + lineNo(n) +
                            QStringLiteral(" Error, flash file not loaded!"));
            if (cols.size() > 18)
                return fail(QStringLiteral(" To many variables in Parameter line ") + lineNo(n) +
                            QStringLiteral(" Error, flash file not loaded!"));
            if (cols.size() < 18 || cols.last().trimmed().isEmpty())
                return fail(QStringLiteral(" To few variables in Parameter line ") + lineNo(n) +
                            QStringLiteral(" Error, flash file not loaded!"));

            // Column 0 is the id: 'A1-05' gives page 'A1' and index 5.
            const QString id = cols[0].trimmed().left(5).toUpper();
            const QString pageId = id.left(2);
            const int index = id.mid(3, 2).toInt();
            // Column 15 is the type. For parameters it is 0 or 1, with 1 meaning a list; for
            // signals it is a kind, and signals of kind 1 are skipped.
            const int editType = cols[15].trimmed().toInt();
            if (monitor && editType == 1)
                break; // kind 1 signals are not loaded
            const bool isList = !monitor && editType == 1;

            // Outside page P, a file parameter must agree with its built-in entry on whether it is
            // a list; P pages and unknown ids skip this check.
            if (!monitor && pageId[0] != QLatin1Char('P')) {
                const QVector<int> builtins = db.entriesWithId(pageId, index);
                if (!builtins.isEmpty()) {
                    const bool builtinList = db.entry(builtins.first()).editType == EditType::List;
                    if (builtinList && !isList)
                        return fail(QStringLiteral(" Parameter is a Drop Down List in line : ") + lineNo(n) +
                                    QStringLiteral(", flash file not loaded!"));
                    if (!builtinList && isList)
                        return fail(QStringLiteral(" Parameter is not a Drop Down List in line : ") + lineNo(n) +
                                    QStringLiteral(", flash file not loaded!"));
                }
            }

            ParameterDefinition def;
            ParameterValues::ModeValues defValues{};
            def.pageId = pageId;
            def.indexInPage = static_cast<quint16>(index);
            def.name = cols[1].trimmed().left(50);
            def.unit = cols[2].trimmed().left(10);
            def.Register = static_cast<quint16>(cols[3].trimmed().toUInt());
            // Columns 4 onward give one default per control mode, read as integers for lists.
            // Columns 8 and 9 give min and max, each allowing that column's symbols.
            for (int m = 0; m < ControlModeCount; ++m)
                defValues[size_t(m)] = static_cast<float>(readColumn(cols[4 + m], Column::Value, isList));
            def.min = static_cast<float>(readColumn(cols[8], Column::Min, false));
            def.max = static_cast<float>(readColumn(cols[9], Column::Max, false));
            const QString scaleText = cols[10].trimmed().toUpper();
            const double scale = scaleText == QLatin1String("INVRSTEP") ? 999100.0 : readNumber(scaleText);
            def.scale = static_cast<float>(scale);
            // Column 11+m enables the parameter in mode m when it reads V, with case ignored.
            for (int m = 0; m < ControlModeCount; ++m)
                def.enabledInMode[m] = cols[11 + m].trimmed().compare(QLatin1String("V"), Qt::CaseInsensitive) == 0;
            // A signal's type column is its kind, kept apart from the edit types.
            def.editType = monitor ? EditType::Numeric : static_cast<EditType>(std::clamp(editType, 0, 255));
            // A value of R in column 16 marks the parameter changeable while running; column 17 is
            // stored as reserved.
            def.changeableWhileRunning = cols[16].trimmed().compare(QLatin1String("R"), Qt::CaseInsensitive) == 0;
            def.reserved = cols[17].trimmed().toInt();
            for (int bit = monitor ? 5 : 8; bit < 256; ++bit)
                def.softwareSet.set(bit);

            // The checks run in this order: min not above max, then a valid scale with every
            // mode's default in range, then the type.
            if (def.min > def.max)
                return fail(QStringLiteral(" Range check Error in line : ") + lineNo(n) +
                            QStringLiteral(", flash file not loaded!"));
            bool valuesOk = validScale(scale);
            for (int m = 0; m < ControlModeCount && valuesOk; ++m)
                valuesOk = inRange(def, defValues[size_t(m)]);
            if (!valuesOk)
                return fail(QStringLiteral(" Default value not in range in Line : ") + lineNo(n) +
                            QStringLiteral(", flash file not loaded!"));
            // The allowed signal kinds; parameters allow only types 0 and 1.
            static const int kinds[] = {0, 3, 4, 5, 6, 7, 8, 12};
            const bool typeOk = monitor ? std::find(std::begin(kinds), std::end(kinds), editType) != std::end(kinds)
                                        : (editType == 0 || editType == 1);
            if (!typeOk)
                return fail(QStringLiteral(" Unknown Type specified in Line : ") + lineNo(n) +
                            QStringLiteral(", flash file not loaded!"));

            if (monitor) {
                // The last table entry with this page and index wins, and the page is compared
                // with case ignored.
                int match = -1;
                for (int s = 0; s < db.signalTable().size(); ++s)
                    if (db.signalTable()[s].indexInPage == index &&
                        db.signalTable()[s].pageId.compare(pageId, Qt::CaseInsensitive) == 0)
                        match = s;
                if (match < 0)
                    return fail(QStringLiteral(" UNKNOWN MONITOR PARAMETER : LIST ") + id +
                                QStringLiteral("! flash file not loaded!"));
                if (apply) {
                    // The signal takes the file's definition but keeps its own sequence number,
                    // and its kind comes from the type column. The signal calls take the table
                    // index plus one.
                    SignalDefinition s;
                    static_cast<ParameterDefinition &>(s) = def;
                    s.sequenceNo = db.signalTable()[match].sequenceNo;
                    s.kind = static_cast<quint8>(std::clamp(editType, 0, 255));
                    db.redefineSignal(match + 1, s);
                    db.signalValues().load(match + 1, defValues, db.activeMode(), true);
                }
            } else if (isList) {
                // A list is not applied yet: it waits for its item block, and finishList applies
                // it at [LIST END].
                pending = def;
                pendingValues = defValues;
                pendingId = id;
                expectListStart = true;
            } else if (!applyParameter(def, defValues)) {
                return fail(QStringLiteral(" UNKNOWN PARAMETER : LIST ") + id +
                            QStringLiteral("! flash file not loaded!"));
            }
            break;
        }
        case Section::Defaults: {
            // A defaults line is an id followed by one integer per mode; lines under 14 characters
            // are skipped.
            if (line.size() < 14)
                break;
            if (!validParameterId(line))
                return fail(QStringLiteral(" Unknown Parameter line : ") + lineNo(n) +
                            QStringLiteral(", flash file not loaded!"));
            bool semicolon = false;
            const QStringList cols = splitColumns(line, &semicolon);
            if (cols.size() > 5)
                return fail(QStringLiteral(" To many variables in Parameter line ") + lineNo(n) +
                            QStringLiteral(" Error, flash file not loaded!"));
            if (cols.size() < 5 || cols.last().trimmed().isEmpty())
                return fail(QStringLiteral(" To few variables in Parameter line ") + lineNo(n) +
                            QStringLiteral(" Error, flash file not loaded!"));
            const QString id = cols[0].trimmed().left(5).toUpper();
            // An id with no built-in entry matches nothing and is passed over without an error.
            const QVector<int> matches = db.entriesWithId(id.left(2), id.mid(3, 2).toInt());
            std::array<float, 4> values{};
            for (int m = 0; m < ControlModeCount; ++m)
                values[m] = static_cast<float>(readInteger(cols[1 + m]));
            // Outside page P, every mode's value must be in range for every matching entry before
            // any of them is loaded.
            if (id[0] != QLatin1Char('P')) {
                for (int e : matches)
                    for (int m = 0; m < ControlModeCount; ++m)
                        if (!inRange(db.entry(e), values[m]))
                            return fail(QStringLiteral(" Default value not in range in Line : ") + lineNo(n) +
                                        QStringLiteral(", flash file not loaded!"));
            }
            if (apply)
                for (int e : matches)
                    db.values().load(e, values, db.activeMode(), true);
            break;
        }
        }
    }

    // The file ending while a list block is awaited or open is an error.
    if (expectListStart)
        return fail(QStringLiteral(" Unexpected end of flash file! flash file not loaded"));
    if (inList)
        return fail(QStringLiteral(" Unexpected end of flash file! flash file not loaded!"));
    // Read errors are checked after the loop, from the reader and, for a file device, from the
    // device's error state; they are reported as file warnings rather than line errors.
    const auto *fileDevice = qobject_cast<const QFileDevice *>(&file);
    if (lines.failed() || (fileDevice && fileDevice->error() != QFileDevice::NoError)) {
        const QString reason = file.errorString();
        file.close();
        m_ui.warn(MessageId::FileError, fileErrorText(FileErrorText, fileName, reason));
        return false;
    }
    file.close();

    // The name and number are required even when no Parameters section was there to check them.
    if (!namePresent)
        return fail(QStringLiteral(" FLASH NAME INFORMATION MISSING! flash file not loaded!"));
    if (!numberPresent)
        return fail(QStringLiteral(" ") + QStringLiteral("Firmware Version") +
                    QStringLiteral(" MISSING! flash file not loaded!"));
    // The serial range is checked only when H, L and P all parsed: max must not be below min, and
    // step must be nonzero and a power of ten from 1 to 10000. For example, H100 with L200 stops
    // the load.
    const bool rangeGiven = maxValid && minValid && stepValid;
    if (rangeGiven) {
        if (serial.max < serial.min)
            return fail(QStringLiteral(" Serial max < Serial min! flash file not loaded!"));
        if (serial.step == 0)
            return fail(QStringLiteral(" Serial ref. step = 0! flash file not loaded!"));
        if (!validScale(serial.step))
            return fail(QStringLiteral(" Serial ref. step wrong 1,10,100,1000,10000! flash file not loaded!"));
    }

    // A dry run ends here, with the file checked and the unit reset to 'Hz'.
    if (!apply) {
        serial.unit = QStringLiteral("Hz");
        return true;
    }
    // When applying, the flash number, the serial flags (S and R count only together) and any case
    // titles read are stored.
    db.flash().number = number;
    serial.rangeGiven = rangeGiven;
    serial.srGiven = sGiven && rGiven;
    serial.unitGiven = unitGiven;
    if (!caseTitles.isEmpty())
        db.flash().caseTitle1 = caseTitles.value(0);
    if (caseTitles.size() > 1)
        db.flash().caseTitle2 = caseTitles.value(1);
    return true;
}
