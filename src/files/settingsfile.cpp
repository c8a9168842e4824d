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
#include <QFileInfo>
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
constexpr qint64 kMaxLineBytes = qint64(64) * 1024;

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

// A problem list names this many lines or parameters; a file that has more
// is no project file worth reading line by line.
constexpr int kMaxListed = 40;

// One line of a list: the problem texts as the reader gives them.
QString problemLine(const SettingsReadMemory::Problem &p)
{
    // A syntax error's text names its line already.
    if (p.text.startsWith(QLatin1String("Error in line")))
        return p.text;
    return QStringLiteral("Line %1: ").arg(p.line) + p.text;
}

QString listOf(const QStringList &items)
{
    QStringList shown = items.mid(0, kMaxListed);
    if (items.size() > kMaxListed)
        shown << QStringLiteral("... and %1 more").arg(items.size() - kMaxListed);
    return shown.join(QLatin1Char('\r'));
}

QString problemsText(const QString &fileName, const QList<SettingsReadMemory::Problem> &problems)
{
    QStringList lines;
    for (const SettingsReadMemory::Problem &p : problems)
        lines << problemLine(p);
    QString name = QFileInfo(fileName).fileName();
    if (name.isEmpty())
        name = QStringLiteral("the file");
    const QString head = problems.size() == 1
                             ? QStringLiteral("One line of %1 could not be used:").arg(name)
                             : QStringLiteral("%1 lines of %2 could not be used:").arg(problems.size()).arg(name);
    return head + QStringLiteral("\r\r") + listOf(lines);
}

// The value an entry took, as the overview shows it.
QString valueText(const ParameterDefinition &e, float v)
{
    if (e.isList())
        if (const OptionItem *item = e.options.find(static_cast<int>(roundToInt(v))))
            return item->text;
    const QString unit = e.isList() || e.isReference() ? QString() : e.unit.trimmed();
    return formatValue(e, v) + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
}

QString missingText(const ParameterDatabase &db, const QList<int> &missing, int saved)
{
    QStringList lines;
    for (int n : missing) {
        const ParameterDefinition &e = db.entry(n);
        lines << entryId(e) + QLatin1Char(' ') + e.code + QStringLiteral("  ") + e.name.trimmed() +
                     QStringLiteral(" = ") + valueText(e, db.values().incoming(n));
    }
    return QStringLiteral("The file does not hold %1 of the program's %2 parameters; they were set to their "
                          "defaults:")
               .arg(missing.size())
               .arg(saved) +
           QStringLiteral("\r\r") + listOf(lines);
}

// Characters one after another with a blank between them.
QString spaced(const QString &characters)
{
    QStringList each;
    for (const QChar c : characters)
        each << QString(c);
    return each.join(QLatin1Char(' '));
}

// Whether a save writes the entry, and so whether a file should hold it.
bool isSaved(const ParameterDatabase &db, const ParameterDefinition &e)
{
    return !e.code.isEmpty() && db.isAvailable(e);
}

} // namespace

QString charactersNotInFile(const QString &text)
{
    QString found;
    for (const QChar c : text)
        if (c.unicode() > 0xFF && !found.contains(c))
            found += c;
    return found;
}

QString charactersNotInFile(const ProjectInfo &project)
{
    return charactersNotInFile(project.projectName + project.userName + project.lines.join(QString()));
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
    // A file opened by its descriptor has no name of its own: keep the path for the messages.
    file.setObjectName(fileName);
    return readSettingsFile(file, apply, db, project, ui, headerOut, memory);
}

bool readSettingsFile(QIODevice &file, bool apply, ParameterDatabase &db, ProjectInfo &project, Ui &ui,
                      SettingsFileHeader *headerOut, SettingsReadMemory *memory)
{
    project.clear();
    // The values land entry by entry; whoever shows them hears of it once.
    const ParameterValues::Batch batch(db.values());
    SettingsFileHeader header;
    // Without a caller to show them, the problems are shown here, once, at the end.
    SettingsReadMemory own;
    SettingsReadMemory &noted = memory ? *memory : own;
    noted = SettingsReadMemory();
    auto done = [&](bool ok) {
        if (headerOut)
            *headerOut = header;
        return ok;
    };

    Section section = Section::None;
    int lineNo = 0;
    QLatin1String bytes;
    LineReader reader(file, kMaxLineBytes);
    const ControlMode mode = db.activeMode();

    // A code on several pages gives the same problem for each: listed once.
    auto note = [&](const QString &text) {
        if (noted.problems.isEmpty() || noted.problems.last().line != lineNo || noted.problems.last().text != text)
            noted.problems.append({lineNo, text});
    };
    auto syntaxError = [&](const QString &raw) {
        noted.syntaxError = true;
        // The line itself, so that the user can find it without counting.
        QString shown = trimBlanks(raw);
        if (shown.size() > 60)
            shown = shown.left(60) + QStringLiteral("...");
        note(QStringLiteral("Error in line : ") + QString::number(lineNo) + QLatin1Char('!') +
             (shown.isEmpty() ? QString() : QStringLiteral("  ") + shown));
    };

    while (reader.next(&bytes)) {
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
                    ui.error(MessageId::FirmwareBeforeParameters,
                             QStringLiteral("Firmware Version Information must be set before parameter section!, file "
                                            "transfer aborted!"));
                if (!header.driveTypePresent)
                    ui.error(
                        MessageId::DriveTypeBeforeParameters,
                        QStringLiteral(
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
                ui.error(MessageId::FirmwareLineError,
                         QStringLiteral("Firmware Version NO. line Error, file transfer aborted!"));
                return done(false);
            }
            header.firmwareNumber = number;
            header.firmwarePresent = true;
            break;
        }
        case Section::ControlMode:
            if (line != QLatin1String("V/F CONTROL") && line != QLatin1String("VECTOR CONTROL")) {
                file.close();
                ui.error(MessageId::ControlModeLineError,
                         QStringLiteral("CONTROL MODE line Error, file transfer aborted!"));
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
                syntaxError(raw);
                break;
            }
            qsizetype end = sep + 1;
            while (end < line.size() && isValueChar(line.at(end)))
                ++end;
            if (end >= line.size() || line.at(end) != QLatin1Char(';') || end >= 30 || end == sep + 1) {
                syntaxError(raw);
                break;
            }
            bool ok = false;
            const double value = QLocale::c().toDouble(line.mid(sep + 1, end - sep - 1), &ok);
            // "1.2.3" or "--" are made of value characters but are no number.
            if (!ok) {
                syntaxError(raw);
                break;
            }
            const QString code = line.left(sep).left(20);
            noted.codes.insert(code);
            if (!apply)
                break;
            bool matched = false;
            for (qsizetype i = 0; i < db.table().size(); ++i) {
                // Looked up without touching the table, which may be shared until a value lands.
                if (db.table()[i].code != code)
                    continue;
                matched = true;
                const ParameterDefinition &e = db.table()[i];
                const int n = int(i) + 1;
                if (acceptable(e, value)) {
                    db.values().setIncoming(n, e.isList() ? static_cast<float>(roundToInt(value))
                                                          : static_cast<float>(value));
                    continue;
                }
                db.values().setIncoming(n, db.values().value(n, mode));
                note(QStringLiteral("Parameter: ") + e.name +
                     QStringLiteral(" out of range!, parameter will be skipped!"));
            }
            if (!matched)
                note(QStringLiteral("Parameter: ") + code + QStringLiteral(" ") + QStringLiteral(" does not match!"));
            break;
        }
        }
    }

    const auto *fileDevice = qobject_cast<const QFileDevice *>(&file);
    const bool readError = reader.failed() || (fileDevice && fileDevice->error() != QFileDevice::NoError);
    const QString deviceName =
        fileDevice ? (fileDevice->fileName().isEmpty() ? fileDevice->objectName() : fileDevice->fileName()) : QString();
    const QString readErrorText =
        fileDevice ? fileErrorText(FileErrorText, deviceName, file.errorString()) : FileErrorText;
    file.close();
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
    if (!memory && !own.problems.isEmpty()) {
        if (own.syntaxError)
            ui.beep();
        const QString text =
            problemsText(deviceName, own.problems) + QStringLiteral("\r\rOK keeps what could be read; Cancel stops.");
        if (ui.ask(MessageId::SettingsFileProblems, Ui::Warning, text, Ui::Ok | Ui::Cancel) != Ui::Ok)
            return done(false);
    }
    return done(true);
}

bool writeSettingsFile(const QString &fileName, const ParameterDatabase &db, const ProjectInfo &project,
                       bool withProject, Ui &ui)
{
    // The file is Latin-1: a character beyond it would come back as "?".
    if (withProject) {
        const QString lost = charactersNotInFile(project);
        if (!lost.isEmpty() &&
            ui.ask(MessageId::ProjectCharactersLost, Ui::Warning,
                   QStringLiteral("The project information holds characters that a project file cannot hold: %1\r"
                                  "They would be saved as \"?\". Save anyway?\r\r"
                                  "Cancel saves nothing; change them in File > Project information.")
                       .arg(spaced(lost)),
                   Ui::Ok | Ui::Cancel) != Ui::Ok)
            return false;
    }

    // Nothing reaches the named file until every line was written: a stopped
    // or failed save leaves the file that was there as it was.
    FileSave file(fileName);
    auto writeError = [&](const QString &reason) {
        file.cancel();
        ui.warn(MessageId::FileError, FileErrorText);
        ui.warn(
            MessageId::SettingsNotSaved,
            QStringLiteral(
                "The settings could not be saved to %1 (%2). Nothing was written; a file already there is unchanged.")
                .arg(fileName, reason));
        return false;
    };
    if (!file.open())
        return writeError(file.errorString());

    const ControlMode mode = db.activeMode();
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
        catalogueCode(db.selectedKvaCode()),
        QString(),
        QStringLiteral("[FLASH NO.]"),
        QString(),
        QString::number(db.selectedFirmware()),
        QString(),
        QStringLiteral("[PARAMETERS KD]"),
        QString(),
    };
    for (const QString &line : head)
        ok = writeLine(file, line) && ok;

    for (int i = 0; i < db.table().size(); ++i) {
        const ParameterDefinition &e = db.table()[i];
        if (e.code.isEmpty() || !db.isAvailable(e))
            continue;
        const float v = db.values().value(i + 1, mode);
        const int pad = 25 - static_cast<int>(e.code.size());
        QString line;
        if (e.isList()) {
            const qint64 number = roundToInt(v);
            const OptionItem *item = e.options.find(static_cast<int>(number));
            if (!item) {
                ui.beep();
                ui.warn(MessageId::ParameterNotFoundAborted,
                        QStringLiteral("PARAMETER SETTING NOT FOUND LIST NO %1 OPERTATION ABORTED!").arg(i + 1));
                file.cancel();
                return false;
            }
            if (item->enabledInMode[modeIndex(mode)] == 0) {
                ui.beep();
                ui.warn(MessageId::FileParameterDisabled,
                        QStringLiteral("PARAMETER SETTING DISABLED : %1 NO %2").arg(e.code).arg(i + 1));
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

    // The lines that cannot be used are shown once, after the second read,
    // which finds them all again.
    SettingsReadMemory first;
    const ProjectInfo projectBefore = project;
    if (!readSettingsFile(fileName, false, db, project, ui, &result.header, &first))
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

    // What the program held, for a load that the user stops at the problem list.
    const ParameterDatabase before = db;
    db.setSelectedKvaCode(header.kvaCode);
    db.selectFirmware(static_cast<quint16>(header.firmwareNumber));
    // Activate tells the user itself when the flash file fails, and leaves the
    // built-in definitions of the new selection in place.
    if (!activateParameterTable(db, ui))
        return stop(SettingsLoadStage::ActivationFailed);
    // Every entry starts from its default: what the file does not name is
    // never left at a value of the project that was loaded before.
    db.values().stageDefaults();

    SettingsFileHeader again;
    SettingsReadMemory second;
    const bool read = readSettingsFile(fileName, true, db, project, ui, &again, &second);
    if (read && (again.firmwareNumber != header.firmwareNumber || again.kvaCode != header.kvaCode))
        ui.warn(MessageId::FileError,
                fileErrorText(FileErrorText, fileName, QStringLiteral("changed while it was read")));
    if (!read || again.firmwareNumber != header.firmwareNumber || again.kvaCode != header.kvaCode) {
        // Nothing of a read that stopped half-way is kept: every entry stays at its default.
        db.stageAll();
        return stop(SettingsLoadStage::ApplyFailed);
    }

    int saved = 0;
    for (int n = 1; n <= db.count(); ++n) {
        const ParameterDefinition &e = db.entry(n);
        if (!isSaved(db, e))
            continue;
        ++saved;
        if (!second.codes.contains(e.code))
            result.missing.append(n);
    }

    if (!second.problems.isEmpty()) {
        if (second.syntaxError)
            ui.beep();
        QString text = problemsText(fileName, second.problems);
        if (!result.missing.isEmpty())
            text += QStringLiteral("\r\r") + missingText(db, result.missing, saved);
        text += QStringLiteral("\r\rOK loads the rest of the file. Cancel loads nothing: the program keeps the "
                               "parameters it had.");
        if (ui.ask(MessageId::SettingsFileProblems, Ui::Warning, text, Ui::Ok | Ui::Cancel) != Ui::Ok) {
            db = before;
            project = projectBefore;
            result.missing.clear();
            return stop(SettingsLoadStage::Cancelled);
        }
    }
    db.acceptEnabled();
    if (second.problems.isEmpty() && !result.missing.isEmpty())
        ui.warn(MessageId::SettingsFileParametersMissing,
                QFileInfo(fileName).fileName() + QStringLiteral(": ") + missingText(db, result.missing, saved));
    return stop(SettingsLoadStage::Loaded);
}
