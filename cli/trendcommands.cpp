// The trend commands of kdctl: record signals to a trend file without a
// window, and print a trend file's samples with the recorder's reader.
#include "cliui.h"
#include "commands.h"
#include "driveopening.h"
#include "linkoptions.h"
#include "stopsignals.h"

#include "app/programstate.h"
#include "drive/drivediscovery.h"
#include "files/tableactivation.h"
#include "trend/trendcsv.h"
#include "trend/trendfile.h"
#include "trend/trendkeys.h"
#include "trend/trendpretrigger.h"
#include "trend/trendrecorder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cmath>

const char *const kRecordHelp =
    "  Records up to six drive signals with the trend recorder's loop and saves them as a\n"
    "  trend file. The drive is identified first and its model and firmware taken over, so\n"
    "  the file names them. A SIGNAL is a register number (the first signal reading it) or a\n"
    "  signal title such as \"Motor Current\" (letter case ignored).\n"
    "    --out FILE.KDO               the trend file (its extension is made .KDO)\n"
    "    --duration S                 seconds to record, 0.1..86400; default 10\n"
    "    --trigger CH:rise|fall:LEVEL[:single]\n"
    "                                 level trigger on channel CH (1..6): records while\n"
    "                                 the value is at or above (rise) or at or below\n"
    "                                 (fall) LEVEL; single: from the first time on\n"
    "    --trigger rise|fall:SIGNAL:LEVEL\n"
    "                                 edge trigger on a recorded SIGNAL: the recording\n"
    "                                 starts where its value passes up (rise) or down\n"
    "                                 (fall) through LEVEL\n"
    "    --pre S                      with an edge trigger: keep the S seconds before the\n"
    "                                 edge, 0..3600; default 0\n"
    "    --rate N                     write one of N sampled cycles, 1..65535; default 1\n"
    "    --yes                        answer Yes to the program's questions\n" KD_LINK_OPTIONS_HELP
    "  The trend file must be writable before recording starts. A data line holds only\n"
    "  values read in its own cycle: a cycle that was not read whole is not written, and\n"
    "  the first read the drive does not answer ends the recording. Ctrl+C (or SIGTERM),\n"
    "  a drive that stops answering and a full file (100000 samples) end the recording\n"
    "  early: what was recorded is written to the file, the reason and the number of\n"
    "  samples kept are said on standard error, and the exit status is 1.\n"
    "  Exit status 0 only when samples were recorded for the whole duration and the file\n"
    "  written.\n";

const char *const kTrendShowHelp =
    "  Prints a trend file's samples, one line per data line: the time stamp and the six\n"
    "  values, tab-separated. --csv prints what the recorder's CSV export writes: a heading\n"
    "  of the signals' names and units (\"Motor Current [A]\") and a column per signal,\n"
    "  the values as recorded (50.9). A file the recorder cannot read gives the recorder's\n"
    "  messages on standard error and exit status 1.\n"
    "    --yes                        answer Yes to the recorder's questions (a file's special\n"
    "                                 scaling: take it)\n";

namespace {

// Refuses text that does not parse, NaN, infinity and anything outside [lo, hi]. For example
// "0.05" against 0.1..86400 fails. *out is set only on success.
bool parseDouble(const QString &text, double lo, double hi, double *out)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

// The list entry of a signal named by register number or title; -1 when none.
int findSignal(const TrendRecorder &recorder, const ParameterDatabase &db, const QString &name)
{
    // The search starts at entry 1, so entry 0 of the list is never matched. Text that parses as
    // an integer is compared with the signal's register, anything else with its trimmed title
    // ignoring case, and the first match wins.
    const SignalList &list = recorder.signalList();
    bool isNumber = false;
    const int reg = name.toInt(&isNumber);
    for (int i = 1; i < list.size(); ++i) {
        const SignalDefinition &d = db.signalTable()[list.signalPosition(i)];
        if (isNumber ? d.Register == reg : d.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The edge form "rise|fall:SIGNAL:LEVEL"; the signal is named in `signal`.
bool parseEdgeTrigger(const QString &text, TrendTrigger *t, QString *signal)
{
    // Needs exactly three colon-separated parts. For example 'rise:Motor Current:12.5' sets level
    // 12.5, fallEdge false and edge true, and leaves the channel to be found later from the signal
    // name.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return false;
    const QString edge = parts[0].toLower();
    if (edge != QLatin1String("rise") && edge != QLatin1String("fall"))
        return false;
    // Only emptiness is checked here. Whether the name is a recorded signal is decided after the
    // recorder is prepared.
    if (parts[1].trimmed().isEmpty())
        return false;
    if (!parseDouble(parts[2], -1e9, 1e9, &t->level))
        return false;
    t->fallEdge = edge == QLatin1String("fall");
    t->edge = true;
    *signal = parts[1];
    return true;
}

bool parseTrigger(const QString &text, TrendTrigger *t)
{
    // Needs three or four parts: channel, edge word, level and an optional 'single'. For example
    // '2:fall:-3' gives channel 2, fallEdge true and level -3, while '2:fall:-3:once' is refused.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 3 || parts.size() > 4)
        return false;
    bool ok = false;
    t->channel = parts[0].toInt(&ok);
    // The channel is 1-based here, and runRecord later checks it against the number of signals
    // given.
    if (!ok || t->channel < 1 || t->channel > 6)
        return false;
    const QString edge = parts[1].toLower();
    if (edge != QLatin1String("rise") && edge != QLatin1String("fall"))
        return false;
    t->fallEdge = edge == QLatin1String("fall");
    if (!parseDouble(parts[2], -1e9, 1e9, &t->level))
        return false;
    if (parts.size() == 4) {
        if (parts[3].toLower() != QLatin1String("single"))
            return false;
        t->singleShot = true;
    }
    return true;
}

} // namespace

namespace {

// The name with its extension, if any, replaced by ".KDO".
QString trendFileName(const QString &name)
{
    // Only the last dot of the file name counts, and the directory part is kept. For example
    // 'out/run.v2.csv' becomes run.v2 with TrendKeys::Extension in out, and a name without a dot
    // just has the extension appended.
    const QFileInfo info(name);
    const QString file = info.fileName();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    return info.dir().filePath((dot >= 0 ? file.left(dot) : file) + TrendKeys::Extension);
}

// Why a recording ended.
enum class RecordEnd { Running, Duration, Interrupted, DriveFailed, Full, FileError };

// Records what the recorder's loop reads into a trend file: a data line only
// for a cycle in which every recorded channel was read, so no value stands in
// a line that was not read for it; the first failed read ends the recording.
class TrendFileRecording {
public:
    // m_pre is seeded from the recorder's trigger when this object is built, so the trigger must
    // already be set on the recorder, as runRecord does.
    TrendFileRecording(TrendRecorder &recorder, const ParameterDatabase &db, int rate)
        : m_recorder(recorder), m_db(db), m_rate(rate), m_pre(recorder.trigger.preSeconds)
    {}

    bool open(const QString &path)
    {
        // The header names the selected model by catalogue code and the selected firmware. For
        // each channel it holds the title and list index of its choice; a negative choice gives
        // index 0 and the empty string that value() returns out of range.
        TrendFileHeader h;
        h.catalogueCode = catalogueCode(m_db.selectedKvaCode());
        h.firmwareNumber = m_db.selectedFirmware();
        for (int n = 0; n < TrendChannelCount; ++n) {
            const int choice = m_recorder.channel(n).choice;
            h.signalTexts[size_t(n)] = m_recorder.signalList().names().value(choice);
            h.signalIndexes[size_t(n)] = qMax(choice, 0);
        }
        return m_writer.writeHeader(path, h, QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    }

    // A channel read in this cycle.
    void plotted(int n)
    {
        // Channel numbers outside the array are ignored rather than written past m_fresh.
        if (n >= 0 && n < TrendChannelCount)
            m_fresh[size_t(n)] = true;
    }

    // The end of a cycle: the data line, when every recorded channel was read in
    // it (a cycle the trigger let through only in part is not a sample).
    RecordEnd cycleCompleted()
    {
        // Only channels with a signal count. With two signals, a cycle in which channel 1 was read
        // but channel 2 was not is dropped.
        bool whole = true;
        for (int n = 0; n < TrendChannelCount; ++n)
            if (m_recorder.channel(n).hasSignal && !m_fresh[size_t(n)])
                whole = false;
        // The flags are cleared after every cycle, whole or not, so a value read in one cycle can
        // never complete a later one.
        m_fresh.fill(false);
        // Incomplete cycles do not advance the counter. With rate 3 the counter goes 1, 2, 3, the
        // third whole cycle is written and the counter restarts, so one whole cycle in three
        // reaches the file; with rate 1 every whole cycle does.
        if (!whole || ++m_cycles < m_rate)
            return RecordEnd::Running;
        m_cycles = 0;
        const TrendPreTrigger::Line line = currentLine();
        // Before the edge the lines wait for it; only those of the pre-trigger time are written.
        if (m_recorder.awaitingEdge()) {
            // Lines kept here reach the file only when the edge fires and m_pre releases them.
            m_pre.keep(line);
            return RecordEnd::Running;
        }
        return write(line);
    }

    // The edge: the lines kept from the pre-trigger time before it go to the file.
    RecordEnd edgeFired(double at)
    {
        // Released lines are written in order, and the first result other than Running stops the
        // rest. If the file fills part-way, Full is returned and the later pre-trigger lines are
        // not written.
        for (const TrendPreTrigger::Line &line : m_pre.release(at))
            if (const RecordEnd e = write(line); e != RecordEnd::Running)
                return e;
        return RecordEnd::Running;
    }

    bool close() { return m_writer.close(); }
    int samples() const { return m_writer.samplesWritten(); }

private:
    TrendPreTrigger::Line currentLine() const
    {
        // A channel without a signal holds 0.0, and its scaling is marked selected only for a
        // non-negative choice. The line carries epoch seconds (1500 ms gives 1.5), which
        // edgeFired's time is compared against, and the local time of day that write() passes to
        // the file.
        TrendValues values{};
        TrendFileScaling scaling;
        for (int n = 0; n < TrendChannelCount; ++n) {
            const TrendChannel &c = m_recorder.channel(n);
            values[size_t(n)] = c.hasSignal ? c.lastValue : 0.0;
            scaling.selected[size_t(n)] = c.choice >= 0;
            scaling.zero[size_t(n)] = c.zeroScale;
            scaling.full[size_t(n)] = c.fullScale;
            scaling.units[size_t(n)] = c.unit;
        }
        return {double(QDateTime::currentMSecsSinceEpoch()) / 1000.0, QTime::currentTime(), values, scaling};
    }

    RecordEnd write(const TrendPreTrigger::Line &line)
    {
        // Written keeps the recording running, Full ends it as Full, and Error, or any value not
        // listed, ends it as FileError.
        switch (m_writer.writeLine(line.values, line.time, line.scaling)) {
        case TrendFileWriter::LineResult::Written: return RecordEnd::Running;
        case TrendFileWriter::LineResult::Full: return RecordEnd::Full;
        case TrendFileWriter::LineResult::Error: break;
        }
        return RecordEnd::FileError;
    }

    TrendRecorder &m_recorder;
    const ParameterDatabase &m_db;
    int m_rate;
    int m_cycles = 0;
    std::array<bool, TrendChannelCount> m_fresh{};
    TrendFileWriter m_writer;
    TrendPreTrigger m_pre;
};

// Copies the recording into the trend file, which replaces an older file only as a whole.
bool saveRecording(const QString &recording, QSaveFile &file, QString *error)
{
    // Copies in 4096-byte blocks. The target is replaced only by commit(), so a read, write or
    // commit failure leaves an older file as it was and puts the reason in *error.
    QFile in(recording);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    char buffer[4096];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            *error = in.errorString();
            return false;
        }
        if (n == 0)
            break;
        if (file.write(buffer, n) != n) {
            *error = file.errorString();
            return false;
        }
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QString seconds(double s)
{
    // One decimal place, so 3.14 prints as 3.1.
    return QString::number(s, 'f', 1);
}

} // namespace

int runRecord(const QStringList &args)
{
    const QString name = QStringLiteral("record");
    LinkOptions link;
    QStringList rest;
    // Link options are taken out first, and rest holds the signals and this command's own options.
    if (!parseLinkOptions(name, args, &link, &rest))
        return 2;
    QStringList signalNames;
    QString outPath;
    double duration = 10;
    TrendTrigger trigger;
    QString edgeSignal;
    bool preGiven = false;
    int rate = 1;
    bool yes = false;
    for (int i = 0; i < rest.size(); ++i) {
        const QString &a = rest[i];
        // Each argument not starting with -- is a signal name, in channel order, so the first name
        // goes to channel 1.
        if (!a.startsWith(QLatin1String("--"))) {
            signalNames << a;
            continue;
        }
        if (a == QLatin1String("--yes")) {
            yes = true;
            continue;
        }
        // Every option except --yes takes a value, and the next argument is consumed as that value
        // even if it begins with --.
        if (i + 1 >= rest.size()) {
            err() << "kdctl record: " << a << " needs a value" << Qt::endl;
            return 2;
        }
        const QString v = rest[++i];
        if (a == QLatin1String("--out")) {
            outPath = v;
        } else if (a == QLatin1String("--duration")) {
            if (!parseDouble(v, 0.1, 86400, &duration)) {
                err() << "kdctl record: --duration takes seconds from 0.1 to 86400" << Qt::endl;
                return 2;
            }
        } else if (a == QLatin1String("--trigger")) {
            // The first field picks the form: 'rise' or 'fall' means the edge form, anything else
            // is read as a channel number. So 'fall:Speed:100' is an edge trigger and '3:rise:100'
            // a level trigger.
            const QString first = v.section(QLatin1Char(':'), 0, 0).toLower();
            const bool edge = first == QLatin1String("rise") || first == QLatin1String("fall");
            if (edge ? !parseEdgeTrigger(v, &trigger, &edgeSignal) : !parseTrigger(v, &trigger)) {
                err() << "kdctl record: --trigger takes CH:rise|fall:LEVEL[:single] with CH 1..6, or "
                         "rise|fall:SIGNAL:LEVEL"
                      << Qt::endl;
                return 2;
            }
        } else if (a == QLatin1String("--pre")) {
            if (!parseDouble(v, 0, TrendTrigger::MaxPreSeconds, &trigger.preSeconds)) {
                err() << "kdctl record: --pre takes seconds from 0 to 3600" << Qt::endl;
                return 2;
            }
            // preGiven records that --pre appeared, even with 0, so it can be refused below when
            // there is no edge trigger.
            preGiven = true;
        } else if (a == QLatin1String("--rate")) {
            if (!parseOptionInt(name, a, v, 1, 65535, &rate))
                return 2;
        } else {
            err() << "kdctl record: unknown option " << a << Qt::endl;
            return 2;
        }
    }
    // Signals and --out are required, and more than six signal names is a usage error.
    if (signalNames.isEmpty() || signalNames.size() > 6 || outPath.isEmpty()) {
        err() << "kdctl record: give one to six signals and --out FILE.KDO; see kdctl help record" << Qt::endl;
        return 2;
    }
    if (preGiven && !trigger.edge) {
        err() << "kdctl record: --pre needs an edge trigger (--trigger rise|fall:SIGNAL:LEVEL)" << Qt::endl;
        return 2;
    }
    // A trigger on a channel without a signal would never fire.
    if (trigger.channel > signalNames.size()) {
        err() << "kdctl record: --trigger names channel " << trigger.channel << ", but only " << signalNames.size()
              << (signalNames.size() == 1 ? " signal is" : " signals are") << " recorded" << Qt::endl;
        return 2;
    }
    if (!finishLinkOptions(name, &link))
        return 2;

    // The trend file can be written, or nothing is recorded: known before the drive is touched.
    const QString target = trendFileName(outPath);
    {
        // QSaveFile writes through a temporary file beside the target, so a successful open shows
        // the place is writable, and cancelWriting leaves any existing target untouched.
        QSaveFile probe(target);
        if (!probe.open(QIODevice::WriteOnly)) {
            err() << "kdctl record: " << target << " cannot be written: " << probe.errorString()
                  << "; nothing was recorded" << Qt::endl;
            return 1;
        }
        probe.cancelWriting();
    }
    // The recording is made inside this directory, which is removed on return unless a failed save
    // below keeps it.
    QTemporaryDir temp;
    if (!temp.isValid()) {
        err() << "kdctl record: no temporary folder: " << temp.errorString() << "; nothing was recorded" << Qt::endl;
        return 1;
    }

    // Ctrl+C and SIGTERM end the recording from the event loop, so what was
    // recorded is written; before the loop runs they end the command.
    RecordEnd end = RecordEnd::Running;
    // looping stays null until the recorder is wired up, so a signal that comes earlier only
    // records Interrupted, which is checked twice before start().
    TrendRecorder *looping = nullptr;
    // Only the first reason counts. A later Duration timeout cannot overwrite Interrupted,
    // DriveFailed, Full or FileError.
    auto finish = [&](RecordEnd why) {
        if (end != RecordEnd::Running)
            return;
        end = why;
        // From the event loop: the recorder may be inside a transaction now.
        if (looping)
            QTimer::singleShot(0, looping, [looping] { looping->stop(); });
    };
    // Installed before the drive is opened. The callback only records Interrupted through finish,
    // and the checks after opening and before start() turn that into exit status 1.
    const StopSignals stopSignals([&](int) { finish(RecordEnd::Interrupted); });

    CliUi ui(yes);
    // The recorder's offline text sends the user to the main window: the line
    // was lost, which the command says in its own words.
    ui.sayInOwnWords({MessageId::TrendOffline});
    ProgramState state;
    std::unique_ptr<LinkWatch> watch;
    bool identified = false;
    // A non-negative status from openIdentifiedDrive is the command's exit status; a negative one
    // means the drive is open and recording can go on.
    if (const int status = openIdentifiedDrive(name, link, state, ui, &watch, &identified, QStringLiteral("recorded"));
        status >= 0)
        return status;
    if (end == RecordEnd::Interrupted) {
        err() << "kdctl record: interrupted before the recording started; nothing was recorded" << Qt::endl;
        return 1;
    }
    // The file names the drive's model and firmware: taken over above, as a read does.
    if (!identified) {
        // This is only a warning, and recording goes on with the model and firmware the database
        // holds.
        err() << "kdctl record: the drive did not identify itself as a known model; the file names the default"
              << Qt::endl;
    }

    // The recorder works with the database, link and scheduler in the state that
    // openIdentifiedDrive set up, and is given the temporary directory's path.
    TrendContext context{state.db,   state.comm,       state.network,         state.project,
                         ui,         state.link.get(), state.scheduler.get(), nullptr,
                         temp.path()};
    TrendRecorder recorder(context);
    // A failed prepare returns 1 without a message of its own here.
    if (!recorder.prepare())
        return 1;
    // Channel n gets the nth signal name. An unknown name is a usage error, returned as status 2.
    for (int n = 0; n < signalNames.size(); ++n) {
        const int choice = findSignal(recorder, state.db, signalNames[n]);
        if (choice < 0) {
            err() << "kdctl record: no recordable signal '" << signalNames[n] << "'" << Qt::endl;
            return 2;
        }
        recorder.setChoice(n, choice);
    }
    if (trigger.edge) {
        // The edge is looked for on the recorded channel of that signal.
        const int wanted = findSignal(recorder, state.db, edgeSignal);
        for (int n = 0; n < signalNames.size() && wanted >= 0; ++n)
            if (recorder.channel(n).choice == wanted)
                trigger.channel = n + 1;
        if (trigger.channel == 0) {
            err() << "kdctl record: the trigger signal '" << edgeSignal << "' is not one of the recorded signals"
                  << Qt::endl;
            return 2;
        }
    }
    recorder.trigger = trigger;
    // The same rate goes to the recorder's custom sample rate and to TrendFileRecording, which
    // writes one line for each rate whole cycles.
    recorder.setCustomRate(quint16(rate));
    recorder.selectSampleItem(TrendSampleRate::CustomItem);

    // The recording goes to this file first and is copied to the target only when it has ended.
    const QString recordingPath = temp.filePath(QStringLiteral("recording.KDO"));
    TrendFileRecording recording(recorder, state.db, rate);
    if (!recording.open(recordingPath)) {
        err() << "kdctl record: the recording cannot be written in " << temp.path() << "; nothing was recorded"
              << Qt::endl;
        return 1;
    }

    QElapsedTimer clock;
    // The recorder is the context object of all three connections. valuePlotted only marks a
    // channel as read in the current cycle.
    QObject::connect(&recorder, &TrendRecorder::valuePlotted, &recorder, [&recording](int n) { recording.plotted(n); });
    QObject::connect(&recorder, &TrendRecorder::edgeFired, &recorder, [&](double at) {
        if (const RecordEnd e = recording.edgeFired(at); e != RecordEnd::Running)
            finish(e);
    });
    // Cycles after an end reason is set, or while the loop is inactive, are ignored, so nothing
    // more is written once finish has run.
    QObject::connect(&recorder, &TrendRecorder::cycleCompleted, &recorder, [&] {
        if (end != RecordEnd::Running || !recorder.loopActive())
            return;
        if (const RecordEnd e = recording.cycleCompleted(); e != RecordEnd::Running)
            finish(e);
    });
    // From here finish also stops the recorder. This second Interrupted check catches a signal
    // that came while the recorder was being set up.
    looping = &recorder;
    if (end == RecordEnd::Interrupted) {
        err() << "kdctl record: interrupted before the recording started; nothing was recorded" << Qt::endl;
        return 1;
    }
    if (!recorder.start()) {
        // The recorder said why when it was not the line.
        const QString reason = watch->reason();
        // An empty watch reason means the line itself did not fail, so only the general sentence
        // is printed.
        err() << "kdctl record: "
              << (reason.isEmpty() ? QStringLiteral("the recorder did not start; nothing was recorded")
                                   : failureLine(reason, QStringLiteral("the drive's base values were not read; "
                                                                        "nothing was recorded")))
              << Qt::endl;
        return 1;
    }
    // The clock starts only after a successful start, so elapsed counts recording time and not the
    // drive's opening.
    clock.start();
    // A sample read that fails ends the recording: the values kept are all the drive's own.
    watch->onFailure = [&] { finish(RecordEnd::DriveFailed); };
    QEventLoop loop;
    // loopFinished quits the local loop however the recorder stopped: through finish's deferred
    // stop(), or by its loop ending on its own.
    QObject::connect(&recorder, &TrendRecorder::loopFinished, &loop, &QEventLoop::quit);
    // --duration 2.5 gives a 2500 ms timer. It only records Duration through finish, which then
    // stops the recorder from the event loop.
    QTimer::singleShot(int(duration * 1000), &recorder, [&] { finish(RecordEnd::Duration); });
    // When the recorder's loop is already inactive, exec is skipped and the end reason is settled
    // below.
    if (recorder.loopActive())
        loop.exec();
    // The hook captures this function's locals by reference and is cleared as soon as the loop is
    // over.
    watch->onFailure = nullptr;
    const double elapsed = double(clock.elapsed()) / 1000.0;
    // The loop also ends by itself when the line is lost between two reads.
    if (end == RecordEnd::Running)
        end = RecordEnd::DriveFailed;
    // closed decides below whether the recording may be copied to the target at all.
    const bool closed = recording.close();
    const int samples = recording.samples();

    QString ended;
    // Running cannot occur after the check above. Duration leaves ended empty, which later means a
    // complete recording and exit status 0.
    switch (end) {
    case RecordEnd::Running:
    case RecordEnd::Duration: break;
    case RecordEnd::Interrupted:
        ended = QStringLiteral("interrupted after %1 of %2 s").arg(seconds(elapsed), seconds(duration));
        break;
    case RecordEnd::DriveFailed:
        ended = failureLine(
            watch->reason(),
            QStringLiteral("the recording ended after %1 of %2 s").arg(seconds(elapsed), seconds(duration)));
        break;
    case RecordEnd::Full:
        ended = QStringLiteral("the trend file is full (%1 samples): the recording ended after %2 of %3 s")
                    .arg(TrendFileWriter::MaxDataLines)
                    .arg(seconds(elapsed), seconds(duration));
        break;
    case RecordEnd::FileError:
        ended = QStringLiteral("the recording could not be written in %1: it ended after %2 of %3 s")
                    .arg(temp.path(), seconds(elapsed), seconds(duration));
        break;
    }
    // No samples is a failure whatever the reason, and the target is neither created nor replaced.
    if (samples == 0) {
        err() << "kdctl record: "
              << (ended.isEmpty() ? QStringLiteral("no samples recorded (the trigger never fired?)")
                                  : ended + QStringLiteral("; no samples recorded"))
              << "; no file was written" << Qt::endl;
        return 1;
    }
    // error keeps this default when closed is false, because neither the open nor saveRecording
    // runs then.
    QString error = QStringLiteral("the recording could not be closed");
    QSaveFile file(target);
    if (!closed || !file.open(QIODevice::WriteOnly) || !saveRecording(recordingPath, file, &error)) {
        // If the open failed, error takes the file's errorString; otherwise saveRecording has
        // already filled it in.
        if (closed && !file.isOpen())
            error = file.errorString();
        file.cancelWriting();
        // Nothing recorded is thrown away: the recording stays where it was made.
        temp.setAutoRemove(false);
        err() << "kdctl record: " << target << " could not be written: " << error << "; the " << samples
              << " samples recorded are kept in " << recordingPath << Qt::endl;
        return 1;
    }
    // Only a recording that ran its full duration and was saved exits with 0. An early end still
    // saves the samples but exits with 1.
    if (ended.isEmpty()) {
        err() << "kdctl record: " << samples << " samples written to " << target << Qt::endl;
        return 0;
    }
    err() << "kdctl record: " << ended << "; " << samples << " samples kept in " << target << Qt::endl;
    return 1;
}

int runTrendShow(const QStringList &args)
{
    QStringList files;
    bool csv = false;
    bool yes = false;
    // Each non-option argument is a file, and exactly one must be given.
    for (const QString &a : args) {
        if (a == QLatin1String("--csv"))
            csv = true;
        else if (a == QLatin1String("--yes"))
            yes = true;
        else if (a.startsWith(QLatin1String("--"))) {
            err() << "kdctl trend-show: unknown option " << a << Qt::endl;
            return 2;
        } else
            files << a;
    }
    if (files.size() != 1) {
        err() << "kdctl trend-show: give one trend file; see kdctl help trend-show" << Qt::endl;
        return 2;
    }
    CliUi ui(yes);
    // CSV output goes through a playback-only recorder with its own database and no link, so the
    // columns carry the recorder's names and units. Plain output reads the file directly with
    // TrendFileReader.
    if (csv) {
        // The recorder's own reading of the file, with its signal names and
        // units: the same table as its CSV export.
        ProgramState state;
        if (!state.db.buildAll()) {
            err() << "kdctl trend-show: the parameter tables could not be built" << Qt::endl;
            return 1;
        }
        // No link: the file is read, the drive is not asked.
        TrendContext context{state.db, state.comm, state.network, state.project, ui,
                             nullptr,  nullptr,    nullptr,       QString()};
        TrendRecorder recorder(context);
        recorder.setPlaybackOnly(true);
        // prepare and openRecording share one message; any messages of the recorder's own come
        // through ui.
        if (!recorder.prepare() || !recorder.openRecording(files[0], false)) {
            err() << "kdctl trend-show: " << files[0] << " cannot be read" << Qt::endl;
            return 1;
        }
        std::array<TrendCsv::Column, TrendChannelCount> columns;
        for (int n = 0; n < TrendChannelCount; ++n) {
            const TrendChannel &c = recorder.channel(n);
            // Each column takes its presence and name from the channel and its unit from the
            // recorder's plot channel at the same index.
            columns[size_t(n)] = {c.hasSignal, c.name, recorder.plotChannels()[size_t(n)].unit};
        }
        QByteArray table = TrendCsv::table(recorder.points(), columns);
        // CRLF line ends are turned into LF before the table is written to standard output.
        table.replace("\r\n", "\n");
        out() << QString::fromUtf8(table);
        return 0;
    }
    TrendFileReader reader(ui);
    TrendFileData data;
    QVector<TrendSample> samples;
    // readTrendFile fills data first, and loadTrendFile turns it into samples; if either fails,
    // the exit status is 1.
    if (!reader.readTrendFile(files[0], &data) || !reader.loadTrendFile(files[0], data, &samples)) {
        err() << "kdctl trend-show: " << files[0] << " cannot be read" << Qt::endl;
        return 1;
    }
    QTextStream &o = out();
    for (const TrendSample &s : samples) {
        // s.time is seconds since the epoch. llround turns 1.2346 s into 1235 ms, which prints in
        // local time with three millisecond digits.
        o << QDateTime::fromMSecsSinceEpoch(std::llround(s.time * 1000))
                 .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        // Every stored value gets two decimals, so each line holds the time followed by one
        // tab-separated field per value.
        for (double v : s.values)
            o << '\t' << QString::number(v, 'f', 2);
        o << '\n';
    }
    return 0;
}
