/*
 * Writes and reads monitor files, which are Latin-1 text in bracketed sections. On saving,
 * monitorFileLines lays out the sections from a MonitorFileData, and writeMonitorFile joins them
 * with CR LF and commits them through FileSave. On loading, read takes the bytes and splits them
 * into lines, and readLines runs pass over them twice. pass follows the current section header,
 * parses the drive type, flash number, signal and meter lines, and tells each refusal through the
 * reader's report callback. The signal, node and meter lines share one fixed layout, which
 * monitorItemLine builds and parseMonitorItemLine checks.
 */
#include "monitor/monitorfile.h"

#include "core/ui.h"
#include "monitor/monitorkeys.h"
#include "params/drivemodel.h"
#include "platform/filesave.h"
#include "platform/userfile.h"

#include <QDate>
#include <QFile>
#include <QLocale>

namespace {

// None holds before the first header. Lines there, and in the ControlMode, Nodes, FileInfo and
// Info sections, are passed over by the reader.
enum class Section { None, ControlMode, DriveType, Nodes, Meters, Signals, FlashNo, FileInfo, Info };

struct Header {
    const char *text;
    Section section;
};

constexpr Header Headers[] = {
    {"[CONTROL MODE]", Section::ControlMode},    {"[DRIVE TYPE]", Section::DriveType},
    {"[MONITOR NETWORK NODES]", Section::Nodes}, {"[METER TYPE SETUP]", Section::Meters},
    {"[MONITOR SIGNALS KD]", Section::Signals},  {"[FLASH NO.]", Section::FlashNo},
    {"[FILE INFO]", Section::FileInfo},          {"[INFO]", Section::Info},
};

constexpr int ItemWidth = 6;
constexpr int ItemLineLength = ItemWidth * MonitorFileData::ChannelCount;
// A monitor file is some thirty short lines; a file far beyond that is not one.
constexpr qsizetype MaxFileSize = 1 << 20;

} // namespace

// Each value is right-aligned in two places, so the values 5, 12, 0 and 99 give "S1= 5;S2=12;S3=
// 0;S4=99;", which is exactly ItemLineLength (24) long.
QString monitorItemLine(QChar letter, const std::array<int, MonitorFileData::ChannelCount> &values)
{
    QString line;
    for (int n = 0; n < MonitorFileData::ChannelCount; ++n)
        line += letter + QString::number(n + 1) + QLatin1Char('=') +
                QStringLiteral("%1").arg(values[size_t(n)], 2, 10, QLatin1Char(' ')) + QLatin1Char(';');
    return line;
}

bool parseMonitorItemLine(const QString &line, QChar letter, std::array<int, MonitorFileData::ChannelCount> *values)
{
    if (line.size() < ItemLineLength)
        return false;
    std::array<int, MonitorFileData::ChannelCount> v{};
    for (int n = 0; n < MonitorFileData::ChannelCount; ++n) {
        const int at = n * ItemWidth; // 0-based position of the letter
        // For entry n = 1, at is 6: the checks are 'S' at 6, '2' at 7 and ';' at 11, and the two
        // characters at 9 and 10, trimmed, are the value.
        if (line[at] != letter || line[at + 1] != QChar(QLatin1Char('1' + n)) || line[at + 5] != QLatin1Char(';'))
            return false;
        const QString digits = line.mid(at + 3, 2).trimmed();
        bool ok = false;
        v[size_t(n)] = digits.toInt(&ok, 10);
        if (!ok)
            return false;
    }
    *values = v;
    return true;
}

QStringList monitorFileLines(const MonitorFileData &d, const QString &dateText)
{
    QStringList l;
    l << QStringLiteral("[FILE INFO]") << QString() << MonitorKeys::FileType
      << QStringLiteral("DATE       : ") + dateText << QString();
    for (int n = 0; n < MonitorFileData::ChannelCount; ++n)
        l << QStringLiteral("Signal %1 : ").arg(n + 1) + d.signalTitles[size_t(n)];
    l << QString();
    for (int n = 0; n < MonitorFileData::ChannelCount; ++n)
        l << QStringLiteral("Node %1 : ").arg(n + 1) + d.nodeTexts[size_t(n)];
    // The drive type and flash number sections are written before the signals section, as pass
    // requires. A quint16 firmware number has at most five digits, within the reader's
    // six-character limit.
    l << QString() << QStringLiteral("[DRIVE TYPE]") << QString() << d.catalogueCode << QString()
      << QStringLiteral("[FLASH NO.]") << QString() << QString::number(d.firmwareNumber) << QString()
      << QStringLiteral("[MONITOR SIGNALS KD]") << QString() << monitorItemLine(QLatin1Char('S'), d.signalIndexes)
      << QString() << QStringLiteral("[MONITOR NETWORK NODES]") << QString()
      << monitorItemLine(QLatin1Char('N'), d.nodeIndexes) << QString() << QStringLiteral("[METER TYPE SETUP]")
      << QString() << monitorItemLine(QLatin1Char('M'), d.meterTypes);
    return l;
}

bool writeMonitorFile(const QString &path, const MonitorFileData &data, QString *error)
{
    FileSave file(path);
    if (!file.open()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QStringList lines =
        monitorFileLines(data, QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    if (!file.write(bytes) || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

MonitorFileReader::Report MonitorFileReader::reportTo(Ui &ui)
{
    // The lambda keeps a reference to ui, so that Ui must outlive every reader using this report.
    // The int kind is cast back to Ui::Kind.
    return [&ui](MessageId id, int kind, const QString &text, int buttons) {
        ui.ask(id, static_cast<Ui::Kind>(kind), text, buttons);
    };
}

bool MonitorFileReader::read(const QString &path, MonitorFileContent *content)
{
    QFile file;
    QString reason;
    QByteArray bytes;
    if (openUserFile(file, path, &reason, MaxFileSize)) {
        // Reading one byte more than the limit shows whether the file grew past MaxFileSize after
        // openUserFile accepted it.
        bytes = file.read(MaxFileSize + 1);
        if (file.error() != QFileDevice::NoError)
            reason = file.errorString();
        else if (bytes.size() > MaxFileSize) // it grew since it was opened
            reason = FileReason::tooLarge(QStringLiteral("more than %1 bytes").arg(MaxFileSize));
    }
    // An open, read or size failure gives one Warning box with the path and reason, and nothing is
    // parsed.
    if (!reason.isEmpty()) {
        m_report(MessageId::MonitorFileError, Ui::Warning, fileErrorText(MonitorText::FileError, path, reason), Ui::Ok);
        return false;
    }
    QList<QByteArray> lines = bytes.split('\n');
    // A final line end leaves an empty piece after the split, and dropping it avoids an extra
    // line. Stripping trailing CRs lets CR LF and LF files parse the same.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines)
        while (line.endsWith('\r'))
            line.chop(1);
    return readLines(lines, content);
}

bool MonitorFileReader::readLines(const QList<QByteArray> &lines, MonitorFileContent *content)
{
    // The first pass only validates, so a refused file changes nothing; the
    // second takes the values.
    MonitorFileContent scratch;
    if (!pass(lines, &scratch))
        return false;
    MonitorFileContent values;
    if (!pass(lines, &values))
        return false;
    // content may be null, and then the call only validates. It is written only after both passes
    // succeed.
    if (content)
        *content = values;
    return true;
}

bool MonitorFileReader::pass(const QList<QByteArray> &lines, MonitorFileContent *c)
{
    // Each flag turns true on the first line its section accepts. Later lines of the same section
    // overwrite the stored value, so the last one wins.
    bool driveTypeSeen = false, flashSeen = false, signalsSeen = false;
    Section section = Section::None;
    // Counts every raw line from 1, blank and header lines included, so the number reported
    // matches the line in the file.
    int lineNumber = 0;
    for (const QByteArray &raw : lines) {
        ++lineNumber;
        const QString line = QString::fromLatin1(raw).trimmed();
        const QString upper = line.toUpper();
        bool isHeader = false;
        for (const Header &h : Headers) {
            if (upper == QLatin1String(h.text)) {
                section = h.section;
                isHeader = true;
                break;
            }
        }
        if (isHeader) {
            // Reaching the signals header before both the flash number and the drive type have
            // been read ends the read, with up to four Error messages in a row.
            if (section == Section::Signals && (!flashSeen || !driveTypeSeen)) {
                if (!flashSeen)
                    m_report(MessageId::MonitorFileOrder, Ui::Error, MonitorText::FlashBeforeSignals, Ui::Ok);
                if (!driveTypeSeen)
                    m_report(MessageId::MonitorFileOrder, Ui::Error, MonitorText::DriveTypeBeforeSignals, Ui::Ok);
                m_report(MessageId::MonitorFileOrder, Ui::Error, MonitorText::TimebaseBeforeData, Ui::Ok);
                m_report(MessageId::MonitorFileOrder, Ui::Error, MonitorText::SignalsBeforeData, Ui::Ok);
                return false;
            }
            continue;
        }
        if (line.isEmpty())
            continue;
        switch (section) {
        case Section::DriveType: {
            // The catalogue code is parsed from the upper-cased line. A code of 0 is not refused
            // here and is stored as it is.
            const quint32 code = parseCatalogueCode(upper);
            // An unknown class or size is no drive type at all.
            if (code != 0 && ((code >> 16) == 255 || (code & 0xFFFF) == 0xFFFF)) {
                m_report(MessageId::MonitorFileLineError, Ui::Error, MonitorText::DriveTypeLineError, Ui::Ok);
                return false;
            }
            c->kvaCode = code;
            driveTypeSeen = true;
            break;
        }
        case Section::FlashNo: {
            QString compact = line;
            compact.remove(QLatin1Char(' '));
            bool ok = false;
            // Spaces are removed anywhere in the line first, so "12 345" reads as 12345. Six
            // characters is the most accepted.
            const int number = compact.toInt(&ok, 10);
            // A line that holds no number is no flash number either.
            if (compact.size() >= 7 || !ok) {
                m_report(MessageId::MonitorFileLineError, Ui::Error, MonitorText::FlashLineError, Ui::Ok);
                return false;
            }
            c->firmwareNumber = number;
            flashSeen = true;
            break;
        }
        case Section::Signals:
        case Section::Meters: {
            // A signal or meter line shorter than 24 characters is passed over without a message
            // rather than refused.
            if (line.size() < ItemLineLength)
                break;
            const bool signalLine = section == Section::Signals;
            std::array<int, MonitorFileData::ChannelCount> values{};
            if (!parseMonitorItemLine(line, signalLine ? QLatin1Char('S') : QLatin1Char('M'), &values)) {
                // The box offers Ok and Cancel, but the read fails whichever is chosen, since the
                // report returns nothing.
                m_report(MessageId::MonitorFileItemError, Ui::Confirmation,
                         MonitorText::LineError + QString::number(lineNumber) + QStringLiteral(" !"),
                         Ui::Ok | Ui::Cancel);
                return false;
            }
            if (signalLine) {
                c->signalIndexes = values;
                signalsSeen = true;
            } else {
                c->meterTypes = values;
                c->hasMeterTypes = true;
            }
            break;
        }
        default: break;
        }
    }
    // Only the first missing section is reported, checked in the order drive type, flash number,
    // signals. Meter types are optional and only set hasMeterTypes.
    if (!driveTypeSeen) {
        m_report(MessageId::MonitorFileMissing, Ui::Error, MonitorText::DriveTypeMissing, Ui::Ok);
        return false;
    }
    if (!flashSeen) {
        m_report(MessageId::MonitorFileMissing, Ui::Error, MonitorText::FlashMissing, Ui::Ok);
        return false;
    }
    if (!signalsSeen) {
        m_report(MessageId::MonitorFileMissing, Ui::Error, MonitorText::SignalsMissing, Ui::Ok);
        return false;
    }
    return true;
}
