// The parameter windows' logic: building the overview of every entry, filling
// a group editor, a search as one more character is typed, and "Transmit
// Group" against kdsim paced at 19200 baud, against the wire-time limit of
// its writes (as the transfer benchmark counts it).

#include "edit/editcontext.h"
#include "edit/parametereditor.h"
#include "edit/parameteroverview.h"

#include "drivefixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr double kBaud = 19200;
constexpr double kBitsPerChar = 11;
constexpr double kTurnaroundMs = 2;

double charsMs(double chars)
{
    return chars * kBitsPerChar / kBaud * 1000.0;
}

// The best of a few runs, in milliseconds.
double bestMs(int runs, const std::function<void()> &work)
{
    double best = 1e12;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir settingsDir;
    DriveFixture::isolateSettings(settingsDir.path());

    DriveFixture fx;
    if (!fx.start({"--pace", "--baud", "19200"})) {
        std::printf("kdsim did not start\n");
        return 1;
    }
    ProgramState &s = fx.state;
    s.db.lookupModelRow(s.db.selectedKvaCode());
    s.db.refillAll();
    s.comm.responseDelayMs = 10;
    EditContext context = EditContext::of(s, fx.ui);

    ParameterOverview overview(s.db, fx.ui);
    const double buildMs = bestMs(5, [&] { overview.build({OverviewKind::Program}); });
    std::printf("overview of all %d entries: %d rows in %d groups built in %.2f ms\n", s.db.count(),
                overview.parameterCount(), int(overview.groups().size()), buildMs);

    // The largest group: its first entry's group.
    ParameterEditor editor(EditorKind::Group, context);
    int largest = 1, largestRows = 0;
    for (int n = 1; n <= s.db.count(); ++n) {
        if (n > 1 && s.db.entry(n).pageId.at(0) == s.db.entry(n - 1).pageId.at(0))
            continue;
        editor.fillControls(n, false);
        int rows = 0;
        for (const EditorPage &p : editor.pages())
            rows += int(p.rows.size());
        if (rows > largestRows) {
            largest = n;
            largestRows = rows;
        }
    }
    const double fillMs = bestMs(5, [&] { editor.fillControls(largest, true); });
    std::printf("group editor of group %s (%d pages, %d rows) filled in %.2f ms\n",
                qPrintable(s.db.entry(largest).pageId.left(1)), int(editor.pages().size()), largestRows, fillMs);

    const double searchMs = bestMs(5, [&] { overview.build({OverviewKind::Search, QStringLiteral("Motor+C")}); });
    std::printf("search \"Motor+C\" (one more character typed): %d rows in %.2f ms\n", overview.parameterCount(),
                searchMs);

    // "Transmit Group" of the settings group (pages 21 to 26).
    ParameterEditor group(EditorKind::Group, context);
    group.fillControls(fx.state.db.entriesWithId(QStringLiteral("21"), 1).first(), false);
    fx.ui.transferLog.clear();
    const int before = fx.requests();
    QElapsedTimer timer;
    timer.start();
    const bool ok = group.transmitGroup();
    const double sendMs = timer.nsecsElapsed() / 1e6;
    const int transactions = fx.requests() - before;
    int writes = 0;
    for (const QString &line : fx.ui.transferLog)
        if (line.startsWith(QLatin1String("max ")))
            writes = line.mid(4).toInt();
    const double gapMs = 2 * charsMs(3.5);
    const double readLimit = charsMs(8 + 7) + gapMs + kTurnaroundMs;
    const double writeLimit = charsMs(8 + 8) + gapMs + kTurnaroundMs + ModbusLink::DelayTickMs;
    // The reads of identification and the running check, the writes and the
    // store with their tick after each, one tick before the store, ten after.
    const int reads = transactions - writes - 1;
    const double limit = reads * readLimit + (writes + 1) * writeLimit + 11 * ModbusLink::DelayTickMs;
    std::printf("Transmit Group %s: %d writes and %d reads in %.0f ms; wire-time limit %.0f ms (with the tick after "
                "each write, the store and 11 ticks); ratio %.2f\n",
                ok ? "ok" : "FAILED", writes, reads, sendMs, limit, sendMs / limit);
    return ok ? 0 : 1;
}
