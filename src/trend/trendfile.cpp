/*
 * Writes and reads the trend recorder's text files. TrendFileWriter writes the header sections in
 * writeHeader. On the first sample it adds the scaling, units and data headers, then writes one
 * fixed-width line per sample and flushes once the flush interval has passed; close() flushes and
 * reports the last error. TrendFileReader reads a file in two passes: readTrendFile checks the
 * section order, parses the header sections and counts the data lines, and loadTrendFile uses that
 * result to read the data lines again into time-stamped samples. Both passes share the header
 * table and TrendDataLine's fixed layout, call beforeMessage before their dialogs, and let
 * progress stop the read.
 */
#include "trend/trendfile.h"

#include "core/ui.h"
#include "files/linereader.h"
#include "files/projectinfo.h"
#include "params/drivemodel.h"
#include "platform/userfile.h"
#include "trend/trendkeys.h"

#include <QDateTime>
#include <QFileInfo>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

// ------------------------------------------------------------------ writer

namespace {

const QByteArray Crlf = QByteArrayLiteral("\r\n");

QByteArray fixed2(double v)
{
    return QByteArray::number(v, 'f', 2);
}

} // namespace

// Closes without reporting anything; close() is the call that tells whether the last writes
// reached the file.
TrendFileWriter::~TrendFileWriter()
{
    if (m_file.isOpen())
        m_file.close();
}

// errno is cleared first so that failed() sees only the code of this write. A short write of
// either the line or its CRLF counts as failure.
bool TrendFileWriter::put(const QByteArray &line)
{
    errno = 0;
    return (m_file.write(line) == line.size() && m_file.write(Crlf) == Crlf.size()) || failed();
}

bool TrendFileWriter::flushed()
{
    errno = 0;
    return m_file.flush() || failed();
}

// Always returns false, so callers can write "... || failed()" and keep the reason in m_error.
bool TrendFileWriter::failed()
{
    // The code of the write that failed says why ("No space left on device");
    // the device's own words can be "Unknown error" for a write cut short.
    m_error = errno != 0 ? qt_error_string(errno) : m_file.errorString();
    return false;
}

QByteArray TrendFileWriter::signalsLine(const std::array<int, TrendChannelCount> &indexes)
{
    QByteArray line;
    for (int n = 0; n < TrendChannelCount; ++n) {
        char buf[32];
        const int len = std::snprintf(buf, sizeof buf, "S%d=%2d;", n + 1, indexes[size_t(n)]);
        line.append(buf, len);
    }
    return line;
}

// An unselected channel is written as 0 and a selected one with two decimals, for example
// V1=12.50;. The reader accepts V or Z in both scaling sections.
QByteArray TrendFileWriter::scalingLine(char letter, const TrendValues &values,
                                        const std::array<bool, TrendChannelCount> &selected)
{
    QByteArray line;
    for (int n = 0; n < TrendChannelCount; ++n) {
        line += letter;
        line += char('1' + n);
        line += '=';
        line += selected[size_t(n)] ? fixed2(values[size_t(n)]) : QByteArray("0");
        line += ';';
    }
    return line;
}

// Units go out as Latin-1, so characters outside it are not kept as they were.
QByteArray TrendFileWriter::unitsLine(const std::array<QString, TrendChannelCount> &units)
{
    QByteArray line;
    for (int n = 0; n < TrendChannelCount; ++n)
        line += 'U' + QByteArray::number(n + 1) + '=' + units[size_t(n)].toLatin1() + ';';
    return line;
}

QByteArray TrendFileWriter::dataLine(const TrendValues &values, const QTime &time)
{
    // Formatted by hand: a recording of 100000 lines spends its time here.
    char buf[256];
    char *p = buf;
    // Each field is 12 characters: S, the channel digit, =, the value right-aligned in 8
    // characters, then ;. 50.9 gives "S1=   50.90;". A failed conversion leaves eight blanks, and
    // a value longer than 8 characters moves the later fields off the offsets that
    // TrendDataLine::parseValues checks.
    for (int n = 0; n < TrendChannelCount; ++n) {
        *p++ = 'S';
        *p++ = char('1' + n);
        *p++ = '=';
        char num[64];
        const auto r = std::to_chars(num, num + sizeof num, values[size_t(n)], std::chars_format::fixed, 2);
        const int len = r.ec == std::errc() ? int(r.ptr - num) : 0;
        for (int pad = len; pad < 8; ++pad)
            *p++ = ' ';
        std::memcpy(p, num, size_t(len));
        p += len;
        *p++ = ';';
    }
    // Writes the last two decimal digits of v, so 7 becomes 07.
    auto two = [&p](int v) {
        *p++ = char('0' + v / 10 % 10);
        *p++ = char('0' + v % 10);
    };
    // The time ends as TM=HH:MM:SS:mmm;, with the milliseconds written as a hundreds digit plus
    // two digits, so 14:05:09.042 gives TM=14:05:09:042;.
    std::memcpy(p, "TM=", 3);
    p += 3;
    two(time.hour());
    *p++ = ':';
    two(time.minute());
    *p++ = ':';
    two(time.second());
    *p++ = ':';
    *p++ = char('0' + time.msec() / 100 % 10);
    two(time.msec() % 100);
    *p++ = ';';
    return QByteArray(buf, int(p - buf));
}

// Starts from scratch: an open file is closed, the sample count and error are reset, and the file
// is truncated. On the first failed line the file is closed and m_error holds the reason. The
// flush timer starts only after the whole header has been flushed.
bool TrendFileWriter::writeHeader(const QString &path, const TrendFileHeader &header, const QString &dateText)
{
    if (m_file.isOpen())
        m_file.close();
    m_samples = 0;
    m_error.clear();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = m_file.errorString();
        return false;
    }
    QList<QByteArray> lines = {"[FILE INFO]", "", TrendKeys::FileType.toLatin1(), "DATE       : " + dateText.toLatin1(),
                               ""};
    for (int n = 0; n < TrendChannelCount; ++n)
        lines << "Signal " + QByteArray::number(n + 1) + " : " + header.signalTexts[size_t(n)].toLatin1();
    // Drive type and flash number come before the signals section, which is the order
    // readTrendFile requires before it accepts the signals and data headers.
    lines << ""
          << "[DRIVE TYPE]"
          << "" << header.catalogueCode.toLatin1() << ""
          << "[FLASH NO.]"
          << "" << QByteArray::number(header.firmwareNumber) << ""
          << ""
          << "[TREND RECORDER SIGNALS KD]"
          << "" << signalsLine(header.signalIndexes) << "";
    for (const QByteArray &l : lines) {
        if (!put(l)) {
            m_file.close();
            return false;
        }
    }
    if (!flushed()) {
        m_file.close();
        return false;
    }
    m_sinceFlush.start();
    return true;
}

// Without an open file the result is Error; after MaxDataLines samples it is Full and nothing is
// written. The scaling and units sections are written with the first sample only, so the scaling
// passed on later calls is not written.
TrendFileWriter::LineResult TrendFileWriter::writeLine(const TrendValues &values, const QTime &time,
                                                       const TrendFileScaling &scaling)
{
    if (!m_file.isOpen())
        return LineResult::Error;
    if (m_samples >= MaxDataLines)
        return LineResult::Full;
    bool ok = true;
    if (m_samples == 0) {
        const QList<QByteArray> lines = {"[TREND RECORDER MIN SCALING]",
                                         "",
                                         scalingLine('V', scaling.zero, scaling.selected),
                                         "",
                                         "[TREND RECORDER MAX SCALING]",
                                         "",
                                         scalingLine('Z', scaling.full, scaling.selected),
                                         "",
                                         "[TREND RECORDER UNITS]",
                                         "",
                                         unitsLine(scaling.units),
                                         "",
                                         "[TREND RECORDER DATA]"};
        for (const QByteArray &l : lines)
            ok = ok && put(l);
    }
    // The count rises even when a section line failed, so a failed first call still counts one
    // sample.
    ++m_samples;
    if (ok) {
        QByteArray line = dataLine(values, time);
        line += Crlf;
        errno = 0;
        ok = m_file.write(line) == line.size() || failed();
    }
    // The lines reach the file at least once a second: a recording cut short by a
    // crash keeps all but its last moments, and a fast writer is not held up.
    if (ok && (!m_sinceFlush.isValid() || m_sinceFlush.hasExpired(FlushIntervalMs))) {
        // A failed flush also makes this line's result Error.
        ok = flushed();
        m_sinceFlush.start();
    }
    return ok ? LineResult::Written : LineResult::Error;
}

// Closing a writer that is not open succeeds. A flush failure keeps its reason; otherwise an error
// the device reports at close is taken.
bool TrendFileWriter::close()
{
    if (!m_file.isOpen())
        return true;
    bool ok = flushed();
    m_file.close();
    if (ok && m_file.error() != QFileDevice::NoError) {
        m_error = m_file.errorString();
        ok = false;
    }
    return ok;
}

// ------------------------------------------------------------------ reader

namespace {

// The section a line belongs to, changed only by a line that matches a kHeaders entry exactly
// after upper-casing.
enum class Section {
    None,
    ControlMode,
    DriveType,
    MinScaling,
    MaxScaling,
    ScaleActive,
    Units,
    FlashNo,
    FileInfo,
    Info,
    Signals,
    Data
};

struct Header {
    const char *text;
    Section section;
};

// The texts are upper case and lines are upper-cased before comparison, so headers match in any
// letter case.
constexpr Header kHeaders[] = {
    {"[CONTROL MODE]", Section::ControlMode},
    {"[DRIVE TYPE]", Section::DriveType},
    {"[TREND RECORDER MIN SCALING]", Section::MinScaling},
    {"[TREND RECORDER MAX SCALING]", Section::MaxScaling},
    {"[TREND RECORDER SCALE ACTIVE]", Section::ScaleActive},
    {"[TREND RECORDER UNITS]", Section::Units},
    {"[FLASH NO.]", Section::FlashNo},
    {"[FILE INFO]", Section::FileInfo},
    {"[INFO]", Section::Info},
    {"[TREND RECORDER SIGNALS KD]", Section::Signals},
    {"[TREND RECORDER DATA]", Section::Data},
};

const QString ChangedWhileRead = QStringLiteral("changed while it was read");
// Time stamps are times of day: a step back by more than half a day is the
// recording passing midnight, a smaller one a damaged file.
constexpr double HalfDay = 43200.0;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The line without leading and trailing blanks.
QLatin1String trimmed(QLatin1String line)
{
    qsizetype b = 0, e = line.size();
    while (b < e && isBlank(line[b].toLatin1()))
        ++b;
    while (e > b && isBlank(line[e - 1].toLatin1()))
        --e;
    return line.mid(b, e - b);
}

// ASCII-only upper case, independent of the locale.
char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// A whole text that is a number (blanks around it allowed).
bool parseNumber(const char *begin, const char *end, double *out)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    if (begin == end)
        return false;
    if (*begin == '+')
        ++begin;
    double v = 0;
    const auto r = std::from_chars(begin, end, v);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

bool parseNumber(const QByteArray &text, double *out)
{
    return parseNumber(text.constData(), text.constData() + text.size(), out);
}

// Entries LETTER DIGIT "=" TEXT ";"; the k-th entry is channel k's. False when
// there are fewer than six or one is malformed.
bool parseEntries(const QByteArray &line, const char *letters, std::array<QByteArray, TrendChannelCount> *texts)
{
    // An empty part is accepted only as the last one, after the final ';', and parts after the
    // sixth are ignored. The digit is checked only to lie in 1..6, not to match its position.
    const QList<QByteArray> parts = line.split(';');
    int k = 0;
    for (const QByteArray &part : parts) {
        if (k == TrendChannelCount)
            break;
        if (part.isEmpty() && &part == &parts.last())
            break;
        if (part.size() < 3 || !std::strchr(letters, upper(part[0])) || part[1] < '1' || part[1] > '6' ||
            part[2] != '=')
            return false;
        (*texts)[size_t(k++)] = part.mid(3);
    }
    return k == TrendChannelCount;
}

// p must have 8 readable characters, or 12 with milliseconds: HH:MM:SS, then :mmm. For example,
// 01:02:03:450 gives 3723.45 seconds, and an hour above 23 fails.
bool parseTimeOfDay(const char *p, bool withMs, double *seconds)
{
    auto num = [](const char *s, int len, int *v) {
        int r = 0;
        for (int i = 0; i < len; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return false;
            r = r * 10 + (s[i] - '0');
        }
        *v = r;
        return true;
    };
    int h = 0, m = 0, s = 0, ms = 0;
    if (!num(p, 2, &h) || p[2] != ':' || !num(p + 3, 2, &m) || p[5] != ':' || !num(p + 6, 2, &s))
        return false;
    if (withMs && (p[8] != ':' || !num(p + 9, 3, &ms)))
        return false;
    if (h > 23 || m > 59 || s > 59)
        return false;
    *seconds = h * 3600.0 + m * 60.0 + s + ms / 1000.0;
    return true;
}

} // namespace

// Each channel's field starts 12 characters after the previous one and holds S, the channel digit,
// =, an 8-character number that may have blanks around it, and ;. The length is checked against
// MinimumLength before any fixed offset is read.
bool TrendDataLine::parseValues(const char *line, qsizetype length, TrendValues *values)
{
    if (length < MinimumLength)
        return false;
    for (int n = 0; n < TrendChannelCount; ++n) {
        const char *f = line + ptrdiff_t(12) * n;
        if (upper(f[0]) != 'S' || f[1] != char('1' + n) || f[2] != '=' || f[11] != ';')
            return false;
        if (!parseNumber(f + 3, f + 11, &(*values)[size_t(n)]))
            return false;
    }
    return true;
}

// beforeMessage, when set, runs before the dialog is shown.
void TrendFileReader::message(MessageId id, int kind, const QString &text)
{
    if (beforeMessage)
        beforeMessage();
    m_ui.ask(id, static_cast<Ui::Kind>(kind), text, Ui::Ok);
}

// Always returns false, so parsers return it as the read's result. The line number and '!' follow
// the text, and Cancel also sets m_abort.
bool TrendFileReader::lineError(const QString &text, int lineNo)
{
    if (beforeMessage)
        beforeMessage();
    const Ui::Button b = m_ui.ask(MessageId::TrendFileLineError, Ui::Confirmation,
                                  text + QString::number(lineNo) + QLatin1Char('!'), Ui::Ok | Ui::Cancel);
    if (b == Ui::Cancel)
        m_abort = true;
    return false;
}

void TrendFileReader::fileError(const QString &path, const QString &reason)
{
    message(MessageId::TrendFileError, Ui::Warning, fileErrorText(TrendText::FileError, path, reason));
}

// First pass. It resets data, fills the header fields and counts data lines without keeping them.
// It succeeds only when flash number, drive type and signals are all found, and then it may ask
// whether to turn on the file's special scaling.
bool TrendFileReader::readTrendFile(const QString &path, TrendFileData *data)
{
    *data = TrendFileData();
    m_abort = false;
    QFile file;
    QString reason;
    if (!openUserFile(file, path, &reason)) {
        fileError(path, reason);
        return false;
    }
    LineReader reader(file, MaxLineLength);
    QLatin1String raw;
    Section section = Section::None;
    int lineNo = 0;
    while (reader.next(&raw)) {
        ++lineNo;
        // progress gets the line number and 0 as the total, because the count is not known yet;
        // returning false stops the read.
        if (progress && !progress(lineNo, 0))
            m_abort = true;
        if (m_abort)
            return false;
        const QLatin1String work = trimmed(raw);
        if (work.isEmpty())
            continue;

        // Data lines are read in place: no copy of each one.
        if (section == Section::Data && work[0] != QLatin1Char('[')) {
            // Data lines that are too short are skipped without error. A line that is long enough
            // but does not parse ends the read.
            if (work.size() < TrendDataLine::MinimumLength)
                continue;
            TrendValues v;
            if (!TrendDataLine::parseValues(work.data(), work.size(), &v))
                return lineError(TrendText::DataLineError, lineNo);
            // One line of the milliseconds length that ends in ';' marks the whole file as having
            // millisecond stamps.
            if (work.size() == TrendDataLine::LengthWithMilliseconds && work.back() == QLatin1Char(';'))
                data->millisecondStamps = true;
            // No recording is longer: a file that is would be shown in part.
            if (data->dataLines == TrendFileWriter::MaxDataLines) {
                fileError(path, FileReason::tooLarge(
                                    QStringLiteral("more than %1 data lines").arg(TrendFileWriter::MaxDataLines)));
                return false;
            }
            ++data->dataLines;
            continue;
        }

        // The upper-cased copy is used for header matching and most sections; Units and Info use
        // the line as read.
        const QByteArray upperLine = QByteArray(work.data(), work.size()).toUpper();
        // A bracketed line that matches no header falls through and is handled as a line of the
        // current section.
        if (upperLine.startsWith('[')) {
            bool header = false;
            for (const Header &h : kHeaders) {
                if (upperLine != h.text)
                    continue;
                header = true;
                // The signals and data headers are refused until both flash number and drive type
                // are read, and the data header also until signals are read. Each missing piece
                // gets its own message before the read fails.
                const bool needsHeader = h.section == Section::Signals || h.section == Section::Data;
                const bool headerRead = data->hasFirmware && data->hasDriveType;
                const bool refused = needsHeader && (!headerRead || (h.section == Section::Data && !data->hasSignals));
                if (refused) {
                    if (!data->hasFirmware)
                        message(MessageId::TrendOrderError, Ui::Error, TrendText::FlashBeforeSignals);
                    if (!data->hasDriveType)
                        message(MessageId::TrendOrderError, Ui::Error, TrendText::DriveTypeBeforeSignals);
                    if (h.section == Section::Data && !data->hasSignals)
                        message(MessageId::TrendOrderError, Ui::Error, TrendText::SignalsBeforeData);
                    return false;
                }
                section = h.section;
                break;
            }
            if (header)
                continue;
        }

        // Lines of sections that carry nothing needed here are ignored.
        switch (section) {
        case Section::None:
        case Section::FileInfo:
        case Section::ControlMode:
        case Section::Data: break;
        case Section::DriveType: {
            // A code of 0 passes the check below and is stored as it is.
            const quint32 code = parseCatalogueCode(QString::fromLatin1(upperLine));
            // An unknown class or size is no drive type at all.
            if (code != 0 && ((code >> 16) == 255 || (code & 0xFFFF) == 0xFFFF)) {
                message(MessageId::TrendHeaderLineError, Ui::Error, TrendText::DriveTypeLineError);
                return false;
            }
            data->kvaCode = code;
            data->hasDriveType = true;
            break;
        }
        // Inner blanks are removed, and seven or more remaining characters are refused. A text
        // that is not a decimal number is kept as firmware 0 instead of being refused.
        case Section::FlashNo: {
            QByteArray compact = upperLine;
            compact.replace(' ', QByteArray());
            compact.replace('\t', QByteArray());
            if (compact.size() >= 7) {
                message(MessageId::TrendHeaderLineError, Ui::Error, TrendText::FlashLineError);
                return false;
            }
            bool ok = false;
            const int number = compact.toInt(&ok, 10);
            data->firmwareNumber = ok ? number : 0;
            data->hasFirmware = true;
            break;
        }
        case Section::Signals: {
            // Lines under 36 characters are skipped without error. Each 6-character field is S,
            // the channel digit, one unchecked character, a two-character whole non-negative
            // index, and ;.
            if (upperLine.size() < 36)
                break;
            for (int n = 0; n < TrendChannelCount; ++n) {
                const char *f = upperLine.constData() + ptrdiff_t(6) * n;
                if (f[0] != 'S' || f[1] != char('1' + n) || f[5] != ';')
                    return lineError(TrendText::SignalLineError, lineNo);
                double index = 0;
                if (!parseNumber(f + 3, f + 5, &index) || index != std::floor(index) || index < 0)
                    return lineError(TrendText::SignalLineError, lineNo);
                data->signalIndexes[size_t(n)] = int(index);
            }
            data->hasSignals = true;
            break;
        }
        // Every channel's text must be a number, or the line is refused. A later line in the same
        // section replaces the earlier values.
        case Section::MinScaling:
        case Section::MaxScaling: {
            const bool minimum = section == Section::MinScaling;
            std::array<QByteArray, TrendChannelCount> texts;
            TrendValues values{};
            bool ok = parseEntries(upperLine, "VZ", &texts);
            for (int n = 0; ok && n < TrendChannelCount; ++n)
                ok = parseNumber(texts[size_t(n)], &values[size_t(n)]);
            if (!ok)
                return lineError(minimum ? TrendText::MinLineError : TrendText::MaxLineError, lineNo);
            (minimum ? data->minimum : data->maximum) = values;
            (minimum ? data->hasMinimum : data->hasMaximum) = true;
            break;
        }
        case Section::Units: {
            // The units keep their letters' case: the line as read, not the working copy.
            std::array<QByteArray, TrendChannelCount> texts;
            if (!parseEntries(QByteArray(work.data(), work.size()), "U", &texts))
                return lineError(TrendText::UnitLineError, lineNo);
            for (int n = 0; n < TrendChannelCount; ++n)
                data->units[size_t(n)] = QString::fromLatin1(texts[size_t(n)].left(3));
            data->hasUnits = true;
            break;
        }
        // Any value above 0 marks a channel's scaling active; 0 and negative values do not.
        case Section::ScaleActive: {
            std::array<QByteArray, TrendChannelCount> texts;
            bool ok = parseEntries(upperLine, "C", &texts);
            std::array<bool, TrendChannelCount> flags{};
            for (int n = 0; ok && n < TrendChannelCount; ++n) {
                double v = 0;
                ok = parseNumber(texts[size_t(n)], &v);
                flags[size_t(n)] = v > 0;
            }
            if (!ok)
                return lineError(TrendText::ActiveLineError, lineNo);
            data->scaleActive = flags;
            data->hasScaleActive = true;
            break;
        }
        // Info lines keep their raw case and blanks, up to ProjectInfo::MaxLines of them, each cut
        // to 200 characters and then to ProjectInfo::MaxLineLength.
        case Section::Info:
            if (data->infoLines.size() < ProjectInfo::MaxLines)
                data->infoLines.append(QString(raw).left(200).left(ProjectInfo::MaxLineLength));
            break;
        }
    }
    // When the reader stopped on a failure rather than at the end, the file's error text is
    // reported.
    if (reader.failed()) {
        fileError(path, file.errorString());
        return false;
    }
    if (data->hasFirmware && data->hasDriveType && data->hasSignals) {
        bool anyActive = false;
        for (bool f : data->scaleActive)
            anyActive = anyActive || f;
        // The question is asked only when the file has a scale-active line with at least one
        // channel on; otherwise activateScaling keeps its default.
        if (data->hasScaleActive && anyActive) {
            if (beforeMessage)
                beforeMessage();
            data->activateScaling = m_ui.ask(MessageId::TrendSpecialScaling, Ui::Confirmation,
                                             TrendText::SpecialScaling, Ui::Yes | Ui::No) == Ui::Yes;
        }
        return true;
    }
    // Only the first missing piece is named, checked in the order drive type, firmware, signals.
    if (!data->hasDriveType)
        message(MessageId::TrendHeaderMissing, Ui::Error, TrendText::DriveTypeMissing);
    else if (!data->hasFirmware)
        message(MessageId::TrendHeaderMissing, Ui::Error, TrendText::FirmwareMissing);
    else
        message(MessageId::TrendHeaderMissing, Ui::Error, TrendText::SignalsMissing);
    return false;
}

// Second pass over the same file, using the first pass's result: dataLines bounds the samples and
// millisecondStamps decides how times are made. A count that differs from the first pass fails the
// load, and every failure clears and releases the samples.
bool TrendFileReader::loadTrendFile(const QString &path, const TrendFileData &data, QVector<TrendSample> *samples)
{
    samples->clear();
    m_abort = false;
    QFile file;
    QString reason;
    if (!openUserFile(file, path, &reason)) {
        fileError(path, reason);
        return false;
    }
    // The samples' day is the file's: a recording of an earlier day keeps its date.
    // The file was opened by descriptor; its path answers where the descriptor cannot.
    QDate baseDate = file.fileTime(QFileDevice::FileModificationTime).date();
    if (!baseDate.isValid())
        baseDate = QFileInfo(path).lastModified().date();
    if (!baseDate.isValid())
        baseDate = QDate::currentDate();
    // base is local midnight of that date in seconds since the epoch; times of day are added to
    // it.
    const double base = double(QDateTime(baseDate, QTime(0, 0)).toMSecsSinceEpoch()) / 1000.0;
    samples->reserve(qMin(data.dataLines, TrendFileWriter::MaxDataLines));

    LineReader reader(file, MaxLineLength);
    QLatin1String raw;
    bool inData = false;
    bool haveT0 = false;
    double t0 = 0;
    // last starts far below any time, so the first sample passes both order checks.
    double last = -1e300;
    double day = 0; // days passed since the first line
    int lineNo = 0;
    int index = 0;
    auto fail = [samples] {
        samples->clear();
        samples->squeeze();
        return false;
    };
    while (reader.next(&raw)) {
        ++lineNo;
        const QLatin1String work = trimmed(raw);
        // Here progress gets the number of samples read so far and the total from the first pass.
        if (progress && !progress(index, data.dataLines))
            m_abort = true;
        if (m_abort)
            return fail();
        if (work.isEmpty())
            continue;
        if (work[0] == QLatin1Char('[')) {
            // Only a header changes the section, as in the first pass.
            const QByteArray upperLine = QByteArray(work.data(), work.size()).toUpper();
            for (const Header &h : kHeaders)
                if (upperLine == h.text)
                    inData = h.section == Section::Data;
            continue;
        }
        if (!inData || work.size() < TrendDataLine::MinimumLength)
            continue;
        TrendSample s;
        // Both only when the file changed since the first pass.
        if (!TrendDataLine::parseValues(work.data(), work.size(), &s.values) ||
            samples->size() >= qMin(data.dataLines, TrendFileWriter::MaxDataLines)) {
            fileError(path, ChangedWhileRead);
            return fail();
        }
        ++index;
        const char *p = work.data();
        double tod = 0;
        // With millisecond stamps, a complete line's time of day is added to base and to the days
        // already passed. A time that does not parse fails the load without a message.
        if (data.millisecondStamps) {
            if (work.size() == TrendDataLine::LengthWithMilliseconds && work.back() == QLatin1Char(';')) {
                if (!parseTimeOfDay(p + TrendDataLine::TimeStart, true, &tod))
                    return fail();
                s.time = base + day + tod;
                if (s.time < last - HalfDay) {
                    day += 86400.0;
                    s.time += 86400.0;
                }
            } else {
                // A line that lost its time (a file cut short) keeps the time before it.
                s.time = samples->isEmpty() ? base : samples->last().time;
            }
        } else {
            if (index == 1 && work.size() == TrendDataLine::LengthWithSeconds && work.back() == QLatin1Char(';') &&
                parseTimeOfDay(p + TrendDataLine::TimeStart, false, &tod)) {
                haveT0 = true;
                t0 = tod;
            }
            s.time = base + (haveT0 ? t0 : 0) + (index - 1) * 0.000001 * 86400.0;
        }
        // The chart needs times that never go back.
        if (s.time < last) {
            fileError(path, QStringLiteral("its time goes back at line %1").arg(lineNo));
            return fail();
        }
        last = s.time;
        samples->append(s);
    }
    if (reader.failed()) {
        fileError(path, file.errorString());
        return fail();
    }
    // Fewer data lines than the first pass counted also means the file changed between the passes.
    if (samples->size() != data.dataLines) {
        fileError(path, ChangedWhileRead);
        return fail();
    }
    return true;
}
