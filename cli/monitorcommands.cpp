// The monitor commands of kdctl: watch drive signals with the monitor panel's
// loop and conversion, and print a monitor file's channels with the panel's reader.
#include "cliui.h"
#include "commands.h"
#include "driveopening.h"
#include "linkoptions.h"

#include "app/programstate.h"
#include "drive/drivediscovery.h"
#include "files/tableactivation.h"
#include "monitor/monitorcontroller.h"
#include "monitor/monitorfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <vector>

// The watch command's help; the shared line-option help is joined in by string-literal
// concatenation between the watch options and the closing notes.
const char *const kWatchHelp =
    "  Watches up to four drive signals with the monitor panel's loop and prints one line\n"
    "  per sample: the time stamp, then each signal's value and unit, tab-separated\n"
    "  (--csv: comma-separated values with a heading that names the units). A SIGNAL is a\n"
    "  register number (the first monitor signal reading it) or a monitor signal title such\n"
    "  as \"Output Frequency\" (letter case ignored). The drive is identified first and its\n"
    "  model and firmware taken over, as the panel sees them.\n"
    "    --interval MS                a line every MS milliseconds, 10..3600000, with the\n"
    "                                 latest value of each signal; without it a line after\n"
    "                                 every cycle in which every signal was read\n"
    "    --count N                    stop after exactly N lines, 1..100000000; default: until\n"
    "                                 ended\n"
    "    --csv                        comma-separated, with a heading\n"
    "    --yes                        answer Yes to the program's questions\n" KD_LINK_OPTIONS_HELP
    "  The first line waits until every signal has been read once, so no value is left out.\n"
    "  A drive that stops answering ends the command with the reason and the number of lines\n"
    "  printed on standard error, and exit status 1.\n";

// The monitor-show command's help, printed after its synopsis by main.
const char *const kMonitorShowHelp =
    "  Reads a monitor file (.KDM) with the monitor panel's reader and prints its four\n"
    "  channels, one per line: channel, signal and meter type, tab-separated. A file the\n"
    "  panel refuses gives the reader's messages on standard error and exit status 1.\n"
    "    --yes                        answer Yes (OK) to the reader's questions\n";

namespace {

// The list entry of a signal named by register number or title; -1 when none.
int findMonitorSignal(const SignalList &list, const ParameterDatabase &db, const QString &name)
{
    // A name that converts wholly to an int is taken as a register number, anything else as a
    // title: "1024" matches the first entry whose Register is 1024, "output frequency" the entry
    // titled "Output Frequency".
    bool isNumber = false;
    const int reg = name.toInt(&isNumber);
    // The search starts at entry 1, so entry 0 is never returned; when several entries read the
    // same register, the first one wins.
    for (int i = 1; i < list.size(); ++i) {
        const SignalDefinition &d = db.signalTable()[list.signalPosition(i)];
        // Entries with a scale of zero or less are skipped, so they can never be chosen by number
        // or by title.
        if (d.scale <= 0)
            continue;
        if (isNumber ? d.Register == reg : d.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

// Flow: parse the line options and the watch options, open and identify the drive, prepare the
// monitor controller, put signal n on channel n, then print lines from a timer or from each
// completed cycle until --count is reached or the monitor loop ends. Status 2 is for bad
// arguments, 1 for failures, and 0 only when exactly --count lines were printed; without --count
// the command ends only through the loop finishing, which is reported as an early end.
int runWatch(const QStringList &args)
{
    const QString name = QStringLiteral("watch");
    LinkOptions link;
    QStringList rest;
    if (!parseLinkOptions(name, args, &link, &rest))
        return 2;
    QStringList signalNames;
    int interval = 0;
    int count = 0;
    bool csv = false;
    bool yes = false;
    // --csv and --yes are flags; any argument not starting with "--" is a signal name, so a title
    // with spaces must be one quoted argument. Every other "--" option takes the next argument as
    // its value.
    for (int i = 0; i < rest.size(); ++i) {
        const QString &a = rest[i];
        if (a == QLatin1String("--csv")) {
            csv = true;
            continue;
        }
        if (a == QLatin1String("--yes")) {
            yes = true;
            continue;
        }
        if (!a.startsWith(QLatin1String("--"))) {
            signalNames << a;
            continue;
        }
        if (i + 1 >= rest.size()) {
            err() << "kdctl watch: " << a << " needs a value" << Qt::endl;
            return 2;
        }
        const QString v = rest[++i];
        if (a == QLatin1String("--interval")) {
            if (!parseOptionInt(name, a, v, 10, 3600000, &interval))
                return 2;
        } else if (a == QLatin1String("--count")) {
            if (!parseOptionInt(name, a, v, 1, 100000000, &count))
                return 2;
        } else {
            err() << "kdctl watch: unknown option " << a << Qt::endl;
            return 2;
        }
    }
    // Between one and ChannelCount signals; a signal beyond the channels has nowhere to go.
    if (signalNames.isEmpty() || signalNames.size() > MonitorController::ChannelCount) {
        err() << "kdctl watch: give one to four signals; see kdctl help watch" << Qt::endl;
        return 2;
    }
    // The line is checked only after the watch options, so a bad watch argument is reported first.
    if (!finishLinkOptions(name, &link))
        return 2;

    CliUi ui(yes);
    // The panel's offline text sends the user to the main window: the line
    // was lost, which the command says in its own words.
    ui.sayInOwnWords({MessageId::MonitorOffline});
    ProgramState state;
    std::unique_ptr<LinkWatch> watch;
    bool identified = false;
    // A status of 0 or more ends the command with that status; a negative one means the drive is
    // open and identified and `watch` observes its link.
    if (const int status = openIdentifiedDrive(name, link, state, ui, &watch, &identified, QStringLiteral("watched"));
        status >= 0)
        return status;

    // The panel's meter settings are not used here: a private, empty store.
    QTemporaryDir temp;
    // The store file lives in the temporary directory; `store` is declared after `temp`, so it is
    // destroyed first and the directory is removed only after the store is done with it.
    QSettings store(temp.filePath(QStringLiteral("watch.ini")), QSettings::IniFormat);
    // The link and scheduler go in as raw pointers owned by `state`, which is declared before
    // `monitor` and so outlives it.
    MonitorContext context{state.db, state.comm,       state.network,         state.project, ui,
                           store,    state.link.get(), state.scheduler.get(), nullptr};
    MonitorController monitor(context);
    // A failed preparation has been reported by the panel through the UI, so only the status is
    // left to give.
    if (!monitor.prepare())
        return 1;
    // Signal n is put on channel n in the order given; an unknown name ends the command with
    // status 2 before any line or heading is printed.
    for (int n = 0; n < signalNames.size(); ++n) {
        const int choice = findMonitorSignal(monitor.signalList(), state.db, signalNames[n]);
        if (choice < 0) {
            err() << "kdctl watch: no monitor signal '" << signalNames[n] << "'" << Qt::endl;
            return 2;
        }
        monitor.setChoice(n, choice);
    }
    const int channels = int(signalNames.size());
    QTextStream &o = out();
    // CSV heading, for example "time,Output Frequency (Hz)": each column is the signal's title
    // with its unit.
    if (csv) {
        o << "time";
        for (int n = 0; n < channels; ++n)
            o << ',' << monitor.signalTitle(n) << " (" << monitor.unitText(n) << ')';
        o << Qt::endl;
    }
    int lines = 0;
    bool done = false;
    // Channels read since the last line (a cycle's line needs all of them).
    std::vector<bool> fresh(size_t(channels), false);
    // Only channels in use are marked; the flags are cleared each time a line is printed.
    QObject::connect(&monitor, &MonitorController::readingChanged, &monitor, [&fresh, channels](int n) {
        if (n >= 0 && n < channels)
            fresh[size_t(n)] = true;
    });
    QTimer timer;
    // Prints nothing until every channel holds a valid reading and, in per-cycle mode, until each
    // channel was read since the last line; after `done` it is silent, so a late timer tick or
    // cycle adds no line.
    auto printLine = [&] {
        if (done)
            return;
        for (int n = 0; n < channels; ++n) {
            // A value not read yet, or (a line per cycle) not read in this cycle, is not printed as if it were.
            if (!monitor.channel(n).reading.valid || (interval == 0 && !fresh[size_t(n)]))
                return;
        }
        std::fill(fresh.begin(), fresh.end(), false);
        // Local time with milliseconds, for example "2024-01-31 12:00:00.250" in form.
        o << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        for (int n = 0; n < channels; ++n) {
            const QString &value = monitor.channel(n).reading.text;
            if (csv)
                o << ',' << value;
            else
                o << '\t' << value << ' ' << monitor.unitText(n);
        }
        o << Qt::endl;
        // With --count 3, lines goes 1, 2, 3; at 3 `done` is set, the timer stops and the monitor
        // is told to stop. Without --count, `lines` only counts for the closing message.
        if (count > 0 && ++lines >= count) {
            // Exactly N lines: nothing more is printed while the loop winds down.
            done = true;
            timer.stop();
            monitor.stop();
        } else if (count == 0) {
            ++lines;
        }
    };
    // With --interval the timer prints the latest value of each signal every interval, whether or
    // not a cycle completed; without it each completed cycle prints at most one line.
    if (interval > 0) {
        QObject::connect(&timer, &QTimer::timeout, &monitor, printLine);
        timer.start(interval);
    } else {
        QObject::connect(&monitor, &MonitorController::cycleCompleted, &monitor, printLine);
    }
    QEventLoop loop;
    // Connected before start() so that a finish during start is not missed.
    QObject::connect(&monitor, &MonitorController::loopFinished, &loop, &QEventLoop::quit);
    // For example "4 of 10 lines printed" after 4 lines of --count 10, or "4 lines printed"
    // without --count.
    const QString printed = count > 0 ? QStringLiteral("%1 of %2 lines printed") : QStringLiteral("%1 lines printed");
    // An empty reason means the link did not fail and the panel has already said why; a link
    // reason is joined with what was not done.
    if (!monitor.start()) {
        // The panel said why when it was not the line.
        const QString reason = watch->reason();
        err() << "kdctl watch: "
              << (reason.isEmpty() ? QStringLiteral("the monitor loop did not start; nothing was watched")
                                   : failureLine(reason, QStringLiteral("the drive's reference values were not read; "
                                                                        "nothing was watched")))
              << Qt::endl;
        return 1;
    }
    // Entering the event loop only while the monitor loop is active: had it already finished, the
    // quit would have come before exec() and exec() would wait forever.
    if (monitor.loopActive())
        loop.exec();
    // `done` is set only when the requested count was reached, so this is the only success.
    if (done)
        return 0;
    // The loop ends early when the drive stopped answering (or a table error, said by the panel).
    const QString reason = watch->reason();
    // For example "the drive did not answer: 12 lines printed"; without a link reason the line
    // starts with "the watch ended early".
    err() << "kdctl watch: "
          << failureLine(reason.isEmpty() ? QStringLiteral("the watch ended early") : reason,
                         count > 0 ? printed.arg(lines).arg(count) : printed.arg(lines))
          << Qt::endl;
    return 1;
}

// Takes exactly one file and only --yes; the reader reports through the UI, and the database names
// the signals of the file's channel entries.
int runMonitorShow(const QStringList &args)
{
    QStringList files;
    bool yes = false;
    for (const QString &a : args) {
        if (a == QLatin1String("--yes")) {
            yes = true;
            continue;
        }
        if (a.startsWith(QLatin1String("--"))) {
            err() << "kdctl monitor-show: unknown option " << a << Qt::endl;
            return 2;
        }
        files << a;
    }
    if (files.size() != 1) {
        err() << "kdctl monitor-show: give one monitor file; see kdctl help monitor-show" << Qt::endl;
        return 2;
    }
    CliUi ui(yes);
    MonitorFileReader reader(MonitorFileReader::reportTo(ui));
    MonitorFileContent content;
    if (!reader.read(files[0], &content)) {
        err() << "kdctl monitor-show: " << files[0] << " cannot be read" << Qt::endl;
        return 1;
    }
    // The signal lists of the file's firmware, when the program knows it.
    ParameterDatabase db;
    // The whole database must build; its error text ends the command with status 1.
    if (!db.buildAll()) {
        err() << "kdctl monitor-show: " << db.buildError() << Qt::endl;
        return 1;
    }
    // The file's firmware is selected only when its number is positive and the database knows it;
    // otherwise the database's current firmware stays selected.
    if (content.firmwareNumber > 0 && db.firmwarePosition(quint16(content.firmwareNumber)) >= 0)
        db.selectFirmware(quint16(content.firmwareNumber));
    // The file's signal indexes are positions in this monitor-filtered list, so it is rebuilt from
    // the database after the firmware choice.
    SignalList list(SignalList::Filter::Monitor);
    list.rebuild(db);
    QTextStream &o = out();
    for (int n = 0; n < MonitorFileData::ChannelCount; ++n) {
        const int index = content.signalIndexes[size_t(n)];
        // An index outside the list is printed, for example "entry 7 (not in the list)", instead
        // of refusing the file.
        const QString signal = index >= 0 && index < list.size()
                                   ? list.names()[index]
                                   : QStringLiteral("entry %1 (not in the list)").arg(index);
        QString meter = QStringLiteral("-");
        // A file without meter types prints "-"; a type outside 0..TypeCount-1 prints its number
        // followed by "(ignored)".
        if (content.hasMeterTypes) {
            const int t = content.meterTypes[size_t(n)];
            meter = t >= 0 && t < MeterSelection::TypeCount ? MeterSettings::meterTypeText(t)
                                                            : QStringLiteral("%1 (ignored)").arg(t);
        }
        // Channels are numbered from 1 in the output.
        o << (n + 1) << '\t' << signal << '\t' << meter << '\n';
    }
    o.flush();
    return 0;
}
