#include "files/settingsfile.h"
#include "files/linereader.h"
#include "files/tableactivation.h"

#include "core/ui.h"
#include "files/projectinfo.h"
#include "params/parameterdatabase.h"
#include "platform/filesave.h"
#include "platform/userfile.h"

#include <QDate>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

enum class Section { None, FileInfo, DriveType, FlashNo, ControlMode, Parameters, ProjectName, UserName, Info };

struct Header {
    const char *text;
    Section kind;
};

const Header kHeaders[] = {
    {"[CONTROL MODE]", Section::ControlMode}, {"[DRIVE TYPE]", Section::DriveType},
    {"[PARAMETERS KD]", Section::Parameters}, {"[FLASH NO.]", Section::FlashNo},
    {"[FILE INFO]", Section::FileInfo},       {"[PROJECT NAME]", Section::ProjectName},
    {"[USER NAME]", Section::UserName},       {"[INFO]", Section::Info},
};

// A settings line is short; of a longer line only this much is kept and the
// rest is skipped, so a file of any size reads in bounded memory. No rule of
// the format looks further into a line than a few dozen characters.
constexpr qint64 kMaxLineBytes = 64 * 1024;

// Values beyond this cannot be a drive setting; refusing them early keeps the
// register arithmetic of the range test within its integer type.
constexpr double kMaxMagnitude = 1e9;

// Leading and trailing blanks and control characters, as the format has always trimmed.
QString trimBlanks(const QString &s)
{
    qsizetype begin = 0, end = s.size();
    while (begin < end && s.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= ' ')
        --end;
    return s.mid(begin, end - begin);
}

bool isValueChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('.');
}

// Decimals written for a scale: exactly the five scales of the table, else two.
int fileDecimals(float scale)
{
    if (scale == 1)
        return 0;
    if (scale == 10)
        return 1;
    if (scale == 100)
        return 2;
    if (scale == 1000)
        return 3;
    if (scale == 10000)
        return 4;
    return 2;
}

// Whether a value read from a file may be stored in the entry.
bool acceptable(const ParameterDefinition &e, double v)
{
    if (!std::isfinite(v) || std::fabs(v) > kMaxMagnitude)
        return false;
    if (!inRange(e, v))
        return false;
    // A list value must name one of its options, or the entry would hold a
    // setting that no editor can show and no save can write.
    if (e.isList() && !e.options.find(static_cast<int>(roundToInt(v))))
        return false;
    return true;
}

const QString FileErrorText = QStringLiteral("FILE ERROR!");

bool writeLine(FileSave &file, const QString &line)
{
    return file.write(line.toLatin1() + "\r\n");
}

} // namespace

bool SettingsReadMemory::contains(int line, const QString &text) const
{
    // Both reads go through the file in order: the entries of a line are found by halving.
    auto it = std::lower_bound(passed.cbegin(), passed.cend(), line,
                               [](const QPair<int, QString> &entry, int n) { return entry.first < n; });
    for (; it != passed.cend() && it->first == line; ++it)
        if (it->second == text)
            return true;
    return false;
}

bool readSettingsFile(const QString &fileName, bool apply, ParameterDatabase &db, ProjectInfo &project, Ui &ui,
                      SettingsFileHeader *headerOut, SettingsReadMemory *memory)
{
    QFile file;
    QString reason;
    if (!openUserFile(file, fileName, &reason)) {
        project.clear();
        if (headerOut)
            *headerOut = SettingsFileHeader();
        ui.warn(MessageId::FileError, fileErrorText(FileErrorText, fileName, reason));
        return false;
    }
    return readSettingsFile(file, apply, db, project, ui, headerOut, memory);
}

bool readSettingsFile(QIODevice &file, bool apply, ParameterDatabase &db, ProjectInfo &project, Ui &ui,
                      SettingsFileHeader *headerOut, SettingsReadMemory *memory)
{
    project.clear();
    SettingsFileHeader header;
    // What this read lets pass is remembered for the next one only: within a
    // read, each entry of a line still gets its own question.
    QList<QPair<int, QString>> passedNow;
    auto done = [&](bool ok) {
        if (headerOut)
            *headerOut = header;
        if (memory && !passedNow.isEmpty()) {
            QList<QPair<int, QString>> merged;
            merged.reserve(memory->passed.size() + passedNow.size());
            std::merge(memory->passed.cbegin(), memory->passed.cend(), passedNow.cbegin(), passedNow.cend(),
                       std::back_inserter(merged),
                       [](const QPair<int, QString> &a, const QPair<int, QString> &b) { return a.first < b.first; });
            memory->passed = std::move(merged);
        }
        return ok;
    };

    Section section = Section::None;
    bool abort = false;
    int lineNo = 0;
    QLatin1String bytes;
    LineReader reader(file, kMaxLineBytes);
    const int mode = db.activeMode;

    // A question about the current line with OK and Cancel; Cancel stops the
    // read. One the user already let pass for this line is not asked again.
    auto askAboutLine = [&](MessageId id, Ui::Kind kind, const QString &text, bool beep) {
        if (memory && memory->contains(lineNo, text))
            return;
        if (beep)
            ui.beep();
        if (ui.ask(id, kind, text, Ui::Ok | Ui::Cancel) != Ui::Ok) {
            abort = true;
            return;
        }
        if (memory)
            passedNow.append({lineNo, text});
    };
    auto syntaxError = [&]() {
        askAboutLine(MessageId::LineError, Ui::Confirmation, QStringLiteral("Error in line : ") + QString::number(lineNo) + QLatin1Char('!'),
                     true);
    };

    while (!abort && reader.next(&bytes)) {
        ++lineNo;
        const QString raw = bytes;
        const QString line = trimBlanks(raw).toUpper();

        bool isHeader = false;
        for (const Header &h : kHeaders) {
            if (line != QLatin1String(h.text))
                continue;
            isHeader = true;
            if (h.kind == Section::Parameters && (!header.firmwarePresent || !header.driveTypePresent)) {
                file.close();
                if (!header.firmwarePresent)
                    ui.error(MessageId::FirmwareBeforeParameters, QStringLiteral(
                        "Firmware Version Information must be set before parameter section!, file transfer aborted!"));
                if (!header.driveTypePresent)
                    ui.error(MessageId::DriveTypeBeforeParameters, QStringLiteral(
                        "Drive Type Information must be set before parameter section!, file transfer aborted!"));
                return done(false);
            }
            section = h.kind;
            break;
        }
        if (isHeader)
            continue;

        if (line.isEmpty()) {
            if (section == Section::Info && project.lines.size() < ProjectInfo::MaxLines)
                project.lines.append(raw.left(ProjectInfo::MaxLineLength));
            continue;
        }

        switch (section) {
        case Section::None:
        case Section::FileInfo: break;
        case Section::DriveType:
            header.kvaCode = parseCatalogueCode(line);
            header.driveTypePresent = true;
            break;
        case Section::FlashNo: {
            QString compact = line;
            compact.remove(QLatin1Char(' '));
            bool ok = false;
            const int number = compact.toInt(&ok, 10);
            // A number the line does not hold would silently select standard software.
            if (compact.size() > 6 || !ok) {
                file.close();
                ui.error(MessageId::FirmwareLineError, QStringLiteral("Firmware Version NO. line Error, file transfer aborted!"));
                return done(false);
            }
            header.firmwareNumber = number;
            header.firmwarePresent = true;
            break;
        }
        case Section::ControlMode:
            if (line != QLatin1String("V/F CONTROL") && line != QLatin1String("VECTOR CONTROL")) {
                file.close();
                ui.error(MessageId::ControlModeLineError, QStringLiteral("CONTROL MODE line Error, file transfer aborted!"));
                return done(false);
            }
            header.controlMode = line;
            break;
        case Section::ProjectName: project.projectName = raw.left(ProjectInfo::MaxNameLength); break;
        case Section::UserName: project.userName = raw.left(ProjectInfo::MaxNameLength); break;
        case Section::Info:
            if (project.lines.size() < ProjectInfo::MaxLines)
                project.lines.append(raw.left(ProjectInfo::MaxLineLength));
            break;
        case Section::Parameters: {
            if (line.size() <= 3)
                break;
            const QChar first = line.at(0);
            if (first == QLatin1Char(',') || first == QLatin1Char(':') || first == QLatin1Char('='))
                break;
            qsizetype sep = -1;
            for (qsizetype i = 0; i < line.size(); ++i) {
                const QChar c = line.at(i);
                if (c == QLatin1Char(',') || c == QLatin1Char(':') || c == QLatin1Char('=')) {
                    sep = i;
                    break;
                }
            }
            if (sep < 0) {
                syntaxError();
                break;
            }
            qsizetype end = sep + 1;
            while (end < line.size() && isValueChar(line.at(end)))
                ++end;
            if (end >= line.size() || line.at(end) != QLatin1Char(';') || end >= 30 || end == sep + 1) {
                syntaxError();
                break;
            }
            bool ok = false;
            const double value = QLocale::c().toDouble(line.mid(sep + 1, end - sep - 1), &ok);
            // "1.2.3" or "--" are made of value characters but are no number.
            if (!ok) {
                syntaxError();
                break;
            }
            if (!apply)
                break;
            const QString code = line.left(sep).left(20);
            bool matched = false;
            for (qsizetype i = 0; i < db.table.size(); ++i) {
                // Looked up without touching the table, which may be shared until a value lands.
                if (std::as_const(db.table)[i].code != code)
                    continue;
                matched = true;
                ParameterDefinition &e = db.table[i];
                if (acceptable(e, value)) {
                    e.incomingValue = e.isList() ? static_cast<float>(roundToInt(value)) : static_cast<float>(value);
                    continue;
                }
                e.incomingValue = e.values[mode];
                askAboutLine(MessageId::FileParameterOutOfRange, Ui::Warning,
                             QStringLiteral("Parameter: ") + e.name +
                                 QStringLiteral(" out of range!, parameter will be skipped!"),
                             false);
                if (abort)
                    break;
            }
            if (!matched)
                askAboutLine(MessageId::FileParameterNoMatch, Ui::Error,
                             QStringLiteral("Parameter: ") + code + QStringLiteral(" ") +
                                 QStringLiteral(" does not match!"),
                             false);
            break;
        }
        }
    }

    const auto *fileDevice = qobject_cast<const QFileDevice *>(&file);
    const bool readError = reader.failed() || (fileDevice && fileDevice->error() != QFileDevice::NoError);
    const QString readErrorText =
        fileDevice ? fileErrorText(FileErrorText, fileDevice->fileName(), file.errorString()) : FileErrorText;
    file.close();
    if (abort)
        return done(false);
    if (readError) {
        ui.warn(MessageId::FileError, readErrorText);
        return done(false);
    }
    if (!header.driveTypePresent) {
        ui.error(MessageId::DriveTypeMissing, QStringLiteral("DRIVE TYPE INFORMATION MISSING!"));
        return done(false);
    }
    if (!header.firmwarePresent) {
        ui.error(MessageId::FirmwareMissing, QStringLiteral(" Firmware Version MISSING!"));
        return done(false);
    }
    return done(true);
}

bool writeSettingsFile(const QString &fileName, const ParameterDatabase &db, const ProjectInfo &project,
                       bool withProject, Ui &ui)
{

    // Nothing reaches the named file until every line was written: a stopped
    // or failed save leaves the file that was there as it was.
    FileSave file(fileName);
    auto writeError = [&](const QString &reason) {
        file.cancel();
        ui.warn(MessageId::FileError, FileErrorText);
        ui.warn(MessageId::SettingsNotSaved, 
            QStringLiteral(
                "The settings could not be saved to %1 (%2). Nothing was written; a file already there is unchanged.")
                .arg(fileName, reason));
        return false;
    };
    if (!file.open())
        return writeError(file.errorString());

    const int mode = db.activeMode;
    bool ok = true;
    const QLocale locale = QLocale::system();
    const QStringList head = {
        QStringLiteral("[FILE INFO]"),
        QString(),
        QStringLiteral("FILE TYPE  : KD SERIES ORVEX FILE 0.02.00"),
        QStringLiteral("DATE       : ") + locale.toString(QDate::currentDate(), QLocale::ShortFormat),
        QString(),
        QStringLiteral("[DRIVE TYPE]"),
        QString(),
        catalogueCode(db.selectedKvaCode),
        QString(),
        QStringLiteral("[FLASH NO.]"),
        QString(),
        QString::number(db.selectedFirmware),
        QString(),
        QStringLiteral("[PARAMETERS KD]"),
        QString(),
    };
    for (const QString &line : head)
        ok = writeLine(file, line) && ok;

    for (int i = 0; i < db.table.size(); ++i) {
        const ParameterDefinition &e = db.table[i];
        if (e.code.isEmpty() || !db.isAvailable(e))
            continue;
        const float v = e.values[mode];
        const int pad = 25 - static_cast<int>(e.code.size());
        QString line;
        if (e.isList()) {
            const qint64 number = roundToInt(v);
            const OptionItem *item = e.options.find(static_cast<int>(number));
            if (!item) {
                ui.beep();
                ui.warn(MessageId::ParameterNotFoundAborted, QStringLiteral("PARAMETER SETTING NOT FOUND LIST NO %1 OPERTATION ABORTED!").arg(i + 1));
                file.cancel();
                return false;
            }
            if (item->enabledInMode[mode] == 0) {
                ui.beep();
                ui.warn(MessageId::FileParameterDisabled, QStringLiteral("PARAMETER SETTING DISABLED : %1 NO %2").arg(e.code).arg(i + 1));
            }
            line = e.code + QLatin1Char('=') + (QString::number(number) + QLatin1Char(';')).leftJustified(pad) +
                   e.unit.leftJustified(7) + e.name.leftJustified(30) + QStringLiteral(" - ") + item->text.left(40);
        } else {
            line = e.code + QLatin1Char('=') +
                   (QString::number(static_cast<double>(v), 'f', fileDecimals(e.scale)) + QLatin1Char(';'))
                       .leftJustified(pad) +
                   e.unit.leftJustified(7) + e.name;
        }
        ok = writeLine(file, line) && ok;
    }

    if (withProject) {
        QStringList tail = {QString(),
                            QStringLiteral("[PROJECT NAME]"),
                            project.projectName,
                            QStringLiteral("[USER NAME]"),
                            project.userName,
                            QString(),
                            QStringLiteral("[INFO]")};
        tail += project.lines;
        for (const QString &line : tail)
            ok = writeLine(file, line) && ok;
    }

    if (!ok || !file.commit())
        return writeError(file.errorString());
    return true;
}

bool loadSettingsFile(const QString &fileName, ParameterDatabase &db, ProjectInfo &project, Ui &ui,
                      SettingsLoadResult *resultOut)
{
    SettingsLoadResult result;
    auto stop = [&](SettingsLoadStage stage) {
        result.stage = stage;
        if (resultOut)
            *resultOut = result;
        return stage == SettingsLoadStage::Loaded;
    };

    // The second read does not ask again about the lines the first one asked about.
    SettingsReadMemory memory;
    if (!readSettingsFile(fileName, false, db, project, ui, &result.header, &memory))
        return stop(SettingsLoadStage::ReadFailed);
    const SettingsFileHeader &header = result.header;

    const int position = header.firmwareNumber >= 0 && header.firmwareNumber <= 0xFFFF
                             ? db.firmwarePosition(static_cast<quint16>(header.firmwareNumber))
                             : -1;
    if (position < 0) {
        ui.warn(MessageId::FirmwareNotSupported, QStringLiteral("Firmware Version NOT SUPPORTED by PROGRAM!"));
        return stop(SettingsLoadStage::FirmwareNotSupported);
    }
    if (!db.findModel(header.kvaCode)) {
        ui.warn(MessageId::DriveTypeNotSupported, QStringLiteral("DRIVE TYPE NOT SUPPORTED by PROGRAM!"));
        return stop(SettingsLoadStage::ModelNotSupported);
    }

    db.selectedKvaCode = header.kvaCode;
    db.selectFirmware(static_cast<quint16>(header.firmwareNumber));
    // Activate tells the user itself when the flash file fails, and leaves the
    // built-in definitions of the new selection in place.
    if (!activateParameterTable(db, ui))
        return stop(SettingsLoadStage::ActivationFailed);

    SettingsFileHeader again;
    const bool read = readSettingsFile(fileName, true, db, project, ui, &again, &memory);
    if (read && (again.firmwareNumber != header.firmwareNumber || again.kvaCode != header.kvaCode))
        ui.warn(MessageId::FileError,
                fileErrorText(FileErrorText, fileName, QStringLiteral("changed while it was read")));
    if (!read || again.firmwareNumber != header.firmwareNumber || again.kvaCode != header.kvaCode) {
        // Nothing of a read that stopped half-way is kept: every entry stays at its default.
        db.stageAll();
        return stop(SettingsLoadStage::ApplyFailed);
    }
    db.acceptEnabled();
    return stop(SettingsLoadStage::Loaded);
}
