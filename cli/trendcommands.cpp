// The trend commands of kdctl: record signals to a trend file without a
// window, and print a trend file's samples with the recorder's reader.
#include "cliui.h"
#include "commands.h"
#include "driveopening.h"
#include "linkoptions.h"

#include "app/programstate.h"
#include "drive/drivediscovery.h"
#include "files/tableactivation.h"
#include "trend/trendfile.h"
#include "trend/trendrecorder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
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
    "                                 level trigger on channel CH (1..6)\n"
    "    --rate N                     write one of N sampled cycles, 1..65535; default 1\n" KD_LINK_OPTIONS_HELP
    "  Exit status 0 only when samples were recorded and the file written.\n";

const char *const kTrendShowHelp =
    "  Prints a trend file's samples, one line per data line: the time stamp and the six\n"
    "  values, tab-separated (--csv: comma-separated with a heading). A file the recorder\n"
    "  cannot read gives the recorder's messages on standard error and exit status 1.\n";

namespace {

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
    const TrendSignalList &list = recorder.signalList();
    bool isNumber = false;
    const int reg = name.toInt(&isNumber);
    for (int i = 1; i < list.size(); ++i) {
        const SignalDefinition &d = db.Signals[list.signalPosition(i)];
        if (isNumber ? d.Register == reg : d.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool parseTrigger(const QString &text, TrendTrigger *t)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 3 || parts.size() > 4)
        return false;
    bool ok = false;
    t->channel = parts[0].toInt(&ok);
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

int runRecord(const QStringList &args)
{
    const QString name = QStringLiteral("record");
    LinkOptions link;
    QStringList rest;
    if (!parseLinkOptions(name, args, &link, &rest))
        return 2;
    QStringList signalNames;
    QString outPath;
    double duration = 10;
    TrendTrigger trigger;
    int rate = 1;
    for (int i = 0; i < rest.size(); ++i) {
        const QString &a = rest[i];
        if (!a.startsWith(QLatin1String("--"))) {
            signalNames << a;
            continue;
        }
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
            if (!parseTrigger(v, &trigger)) {
                err() << "kdctl record: --trigger takes CH:rise|fall:LEVEL[:single], CH 1..6" << Qt::endl;
                return 2;
            }
        } else if (a == QLatin1String("--rate")) {
            if (!parseOptionInt(name, a, v, 1, 65535, &rate))
                return 2;
        } else {
            err() << "kdctl record: unknown option " << a << Qt::endl;
            return 2;
        }
    }
    if (signalNames.isEmpty() || signalNames.size() > 6 || outPath.isEmpty()) {
        err() << "kdctl record: give one to six signals and --out FILE.KDO; see kdctl help record" << Qt::endl;
        return 2;
    }
    if (!finishLinkOptions(name, &link))
        return 2;

    CliUi ui;
    ProgramState state;
    bool identified = false;
    if (const int status = openIdentifiedDrive(name, link, state, ui, &identified); status >= 0)
        return status;
    // The file names the drive's model and firmware: taken over above, as a read does.
    if (!identified) {
        err() << "kdctl record: the drive did not identify itself as a known model; the file names the default"
              << Qt::endl;
    }

    QTemporaryDir temp;
    if (!temp.isValid()) {
        err() << "kdctl record: no temporary folder: " << temp.errorString() << Qt::endl;
        return 1;
    }
    TrendContext context{state.db, state.comm,       state.network,         state.project, state.linkOwner,
                         ui,       state.link.get(), state.scheduler.get(), nullptr,       temp.path()};
    TrendRecorder recorder(context);
    if (!recorder.prepare())
        return 1;
    for (int n = 0; n < signalNames.size(); ++n) {
        const int choice = findSignal(recorder, state.db, signalNames[n]);
        if (choice < 0) {
            err() << "kdctl record: no recordable signal '" << signalNames[n] << "'" << Qt::endl;
            return 2;
        }
        recorder.setChoice(n, choice);
    }
    recorder.trigger = trigger;
    recorder.setCustomRate(quint16(rate));
    recorder.selectSampleItem(TrendSampleRate::CustomItem);
    recorder.recordingOn();
    if (!recorder.recording())
        return 1;
    if (!recorder.start())
        return 1;
    QEventLoop loop;
    QObject::connect(&recorder, &TrendRecorder::loopFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(int(duration * 1000), &recorder, [&recorder] { recorder.stop(); });
    if (recorder.loopActive())
        loop.exec();
    recorder.recordingOff();
    if (recorder.samplesWritten() == 0) {
        err() << "kdctl record: no samples recorded (the trigger never fired?)" << Qt::endl;
        return 1;
    }
    QString error;
    if (!recorder.saveRecordingTo(outPath, &error)) {
        err() << "kdctl record: " << outPath << ": " << error << Qt::endl;
        return 1;
    }
    err() << "kdctl record: " << recorder.samplesWritten() << " samples written" << Qt::endl;
    return 0;
}

int runTrendShow(const QStringList &args)
{
    QStringList files;
    bool csv = false;
    for (const QString &a : args) {
        if (a == QLatin1String("--csv"))
            csv = true;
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
    CliUi ui;
    TrendFileReader reader(ui);
    TrendFileData data;
    QVector<TrendSample> samples;
    if (!reader.readTrendFile(files[0], &data) || !reader.loadTrendFile(files[0], data, &samples)) {
        err() << "kdctl trend-show: " << files[0] << " cannot be read" << Qt::endl;
        return 1;
    }
    const QChar sep = csv ? QLatin1Char(',') : QLatin1Char('\t');
    QTextStream &o = out();
    if (csv)
        o << "time,S1,S2,S3,S4,S5,S6\n";
    for (const TrendSample &s : samples) {
        o << QDateTime::fromMSecsSinceEpoch(std::llround(s.time * 1000))
                 .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        for (double v : s.values)
            o << sep << QString::number(v, 'f', 2);
        o << '\n';
    }
    return 0;
}
