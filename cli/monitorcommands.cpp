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

const char *const kWatchHelp =
    "  Watches up to four drive signals with the monitor panel's loop and prints one line\n"
    "  per sample: the time stamp, then each signal's value and unit, tab-separated\n"
    "  (--csv: comma-separated values with a heading that names the units). A SIGNAL is a\n"
    "  register number (the first monitor signal reading it) or a monitor signal title such\n"
    "  as \"Output Frequency\" (letter case ignored). The drive is identified first and its\n"
    "  model and firmware taken over, as the panel sees them.\n"
    "    --interval MS                a line every MS milliseconds, 10..3600000; without it a\n"
    "                                 line after every cycle of reads\n"
    "    --count N                    stop after N lines, 1..100000000; default: until ended\n"
    "    --csv                        comma-separated, with a heading\n" KD_LINK_OPTIONS_HELP
    "  A drive that stops answering ends the command with the panel's message and exit status 1.\n";

const char *const kMonitorShowHelp =
    "  Reads a monitor file (.KDM) with the monitor panel's reader and prints its four\n"
    "  channels, one per line: channel, signal and meter type, tab-separated. A file the\n"
    "  panel refuses gives the reader's messages on standard error and exit status 1.\n";

namespace {

// The list entry of a signal named by register number or title; -1 when none.
int findMonitorSignal(const MonitorSignalList &list, const ParameterDatabase &db, const QString &name)
{
    bool isNumber = false;
    const int reg = name.toInt(&isNumber);
    for (int i = 1; i < list.size(); ++i) {
        const SignalDefinition &d = db.Signals[list.signalPosition(i)];
        if (d.scale <= 0)
            continue;
        if (isNumber ? d.Register == reg : d.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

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
    for (int i = 0; i < rest.size(); ++i) {
        const QString &a = rest[i];
        if (a == QLatin1String("--csv")) {
            csv = true;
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
    if (signalNames.isEmpty() || signalNames.size() > MonitorController::ChannelCount) {
        err() << "kdctl watch: give one to four signals; see kdctl help watch" << Qt::endl;
        return 2;
    }
    if (!finishLinkOptions(name, &link))
        return 2;

    CliUi ui;
    ProgramState state;
    bool identified = false;
    if (const int status = openIdentifiedDrive(name, link, state, ui, &identified); status >= 0)
        return status;

    // The panel's meter settings are not used here: a private, empty store.
    QTemporaryDir temp;
    QSettings store(temp.filePath(QStringLiteral("watch.ini")), QSettings::IniFormat);
    MonitorContext context{state.db,        state.comm, state.network,    state.project,
                           state.linkOwner, ui,         store,            state.link.get(),
                           state.scheduler.get(), nullptr};
    MonitorController monitor(context);
    if (!monitor.prepare())
        return 1;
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
    if (csv) {
        o << "time";
        for (int n = 0; n < channels; ++n)
            o << ',' << monitor.signalTitle(n) << " (" << monitor.unitText(n) << ')';
        o << Qt::endl;
    }
    int lines = 0;
    QEventLoop loop;
    auto printLine = [&] {
        bool any = false;
        for (int n = 0; n < channels; ++n)
            any = any || monitor.channel(n).reading.valid;
        if (!any)
            return;
        o << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        for (int n = 0; n < channels; ++n) {
            const ConvertedReading &r = monitor.channel(n).reading;
            const QString value = r.valid ? r.text : QString();
            if (csv)
                o << ',' << value;
            else
                o << '\t' << value << ' ' << monitor.unitText(n);
        }
        o << Qt::endl;
        if (count > 0 && ++lines >= count)
            monitor.stop();
    };
    QTimer timer;
    if (interval > 0) {
        QObject::connect(&timer, &QTimer::timeout, &monitor, printLine);
        timer.start(interval);
    } else {
        QObject::connect(&monitor, &MonitorController::cycleCompleted, &monitor, printLine);
    }
    QObject::connect(&monitor, &MonitorController::loopFinished, &loop, &QEventLoop::quit);
    if (!monitor.start())
        return 1;
    if (monitor.loopActive())
        loop.exec();
    // The loop ends early only when the drive stopped answering (the panel's message is on standard error).
    return count > 0 && lines >= count ? 0 : 1;
}

int runMonitorShow(const QStringList &args)
{
    QStringList files;
    for (const QString &a : args) {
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
    CliUi ui;
    MonitorFileReader reader(MonitorFileReader::reportTo(ui));
    MonitorFileContent content;
    if (!reader.read(files[0], &content)) {
        err() << "kdctl monitor-show: " << files[0] << " cannot be read" << Qt::endl;
        return 1;
    }
    // The signal lists of the file's firmware, when the program knows it.
    ParameterDatabase db;
    if (!db.buildAll()) {
        err() << "kdctl monitor-show: " << db.buildError << Qt::endl;
        return 1;
    }
    if (content.firmwareNumber > 0 && db.firmwarePosition(quint16(content.firmwareNumber)) >= 0)
        db.selectFirmware(quint16(content.firmwareNumber));
    MonitorSignalList list;
    list.rebuild(db);
    QTextStream &o = out();
    for (int n = 0; n < MonitorFileData::ChannelCount; ++n) {
        const int index = content.signalIndexes[size_t(n)];
        const QString signal = index >= 0 && index < list.size() ? list.names()[index]
                                                                 : QStringLiteral("entry %1 (not in the list)").arg(index);
        QString meter = QStringLiteral("-");
        if (content.hasMeterTypes) {
            const int t = content.meterTypes[size_t(n)];
            meter = t >= 0 && t < MeterSelection::TypeCount ? MeterSettings::meterTypeText(t)
                                                             : QStringLiteral("%1 (ignored)").arg(t);
        }
        o << (n + 1) << '\t' << signal << '\t' << meter << '\n';
    }
    o.flush();
    return 0;
}
