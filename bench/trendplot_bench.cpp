// The trend recorder's chart with the largest recording the trend file holds:
// 100000 data lines of six channels. Prints the load, the first draw (the
// default time window and the whole recording), each zoom and pan step of the
// time axis, and the cursor readout per move, each against its goal (50 ms
// per draw, 1 ms per readout). Runs offscreen.

#include "drivefixture.h"
#include "gui/trend/trendrecorderwindow.h"
#include "params/drivemodel.h"
#include "trend/trendfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// After the load, the recorder must report exactly this many points and each of the six graphs
// must hold this many data points; otherwise the run ends with status 1.
constexpr int Lines = 100000;
// The draw and readout goals are only divisors for the printed worst/goal and ratio columns;
// missing a goal does not change the exit status.
constexpr double DrawGoalMs = 50;
constexpr double ReadoutGoalMs = 1;

// Returns the recording's path, or an empty string when the header, any line or the close fails;
// main treats empty as failure.
QString writeRecording(const QString &folder, const ParameterDatabase &db)
{
    TrendFileHeader h;
    h.catalogueCode = catalogueCode(db.selectedKvaCode());
    h.firmwareNumber = db.selectedFirmware();
    h.signalIndexes = {1, 2, 3, 4, 5, 6};
    const QString path = QDir(folder).filePath(QStringLiteral("largest.KDO"));
    TrendFileWriter w;
    if (!w.writeHeader(path, h, QStringLiteral("12/13/26")))
        return {};
    TrendFileScaling s;
    // Every channel's generated values stay between its zero and full entries; for example,
    // channel 5 swings ±100 inside −200..200, and channel 4 swings 380..420 inside 0..480.
    s.selected.fill(true);
    s.full = {60, 60, 20, 480, 200, 600};
    s.zero = {-60, -60, 0, 0, -200, 0};
    // One line every 50 ms: 5000 s of recording, inside one day.
    for (int i = 0; i < Lines; ++i) {
        // x runs from 0 to 199.998 over the 100000 lines, so sin(x) makes about 32 full periods
        // and sin(x/7) about 4.5.
        const double x = i / 500.0;
        const TrendValues v = {50 * std::sin(x),           50 * std::cos(x),      10 + 5 * std::sin(3 * x),
                               400 + 20 * std::sin(x / 7), 100 * std::sin(x / 3), 460 + 10 * std::cos(2 * x)};
        // The time of line i is 08:00 plus 50·i ms; the last line, i = 99999, lands 4999.95 s
        // later, at 09:23:19.95.
        if (w.writeLine(v, QTime(8, 0).addMSecs(50 * i), s) != TrendFileWriter::LineResult::Written)
            return {};
    }
    return w.close() ? path : QString();
}

double drawMs(QCustomPlot *chart)
{
    QElapsedTimer t;
    t.start();
    chart->replot(QCustomPlot::rpImmediateRefresh);
    return t.nsecsElapsed() / 1e6;
}

// The series comes by value, so sorting it here leaves the caller's order alone. The 99% index is
// min(n−1, n·99/100): 60 steps give index 59 (the worst), 40 give 39, and 2000 give 1980. The
// median is element n/2, the upper of the two middle values for an even n.
void printSeries(const char *what, std::vector<double> ms, double goal)
{
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms)
        sum += m;
    const double mean = sum / double(ms.size());
    const double worst = ms.back();
    const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    std::printf("%-44s %4zu steps  mean %7.3f ms  median %7.3f ms  99%% %7.3f ms  worst %7.3f ms  worst/goal %.2f\n",
                what, ms.size(), mean, ms[ms.size() / 2], p99, worst, worst / goal);
}

} // namespace

int main(int argc, char **argv)
{
    // The platform variable must be set before QApplication is constructed, or the chart would
    // need a real display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // User-scope INI settings are redirected into the temporary folder, so the window reads and
    // writes no settings outside it.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    DriveFixture fx;
    if (!fx.state.db.buildAll()) {
        std::fprintf(stderr, "the parameter table did not build\n");
        return 1;
    }
    QElapsedTimer t;
    t.start();
    const QString path = writeRecording(dir.path(), fx.state.db);
    if (path.isEmpty()) {
        std::fprintf(stderr, "the recording could not be written\n");
        return 1;
    }
    std::printf("recording of %d lines x 6 channels written in %.0f ms\n", Lines, t.nsecsElapsed() / 1e6);

    QSettings store(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
    ProgramState &s = fx.state;
    TrendContext c{s.db, s.comm, s.network, s.project, fx.ui, nullptr, nullptr, nullptr, dir.path()};
    TrendRecorderWindow w(c, store);
    w.setPlaybackOnly(true);
    w.resize(1280, 800);
    w.show();
    // Pending show and layout events run here, before any timing starts.
    QCoreApplication::processEvents();

    t.restart();
    if (!w.recorder().openRecording(path, false) || w.recorder().points().size() != Lines) {
        std::fprintf(stderr, "the recording did not load\n");
        return 1;
    }
    std::printf("load into the chart (two passes of the file)           %8.0f ms\n", t.nsecsElapsed() / 1e6);
    QCustomPlot *chart = w.chart();
    for (int n = 0; n < 6; ++n)
        if (chart->graph(n)->dataCount() != Lines) {
            std::fprintf(stderr, "channel %d has %d points\n", n + 1, chart->graph(n)->dataCount());
            return 1;
        }

    const double first = drawMs(chart);
    std::printf("first draw, default 10 s window                         %8.3f ms  ratio to goal %.2f\n", first,
                first / DrawGoalMs);
    const double start = w.recorder().points().first().time;
    const double end = w.recorder().points().last().time;
    // Setting the axis to the first and last point times shows all 600000 points for the second
    // draw.
    chart->xAxis->setRange(start, end);
    const double whole = drawMs(chart);
    std::printf("first draw, whole recording (600000 points)             %8.3f ms  ratio to goal %.2f\n", whole,
                whole / DrawGoalMs);

    // The wheel's steps in towards the middle and out again, then drags across.
    std::vector<double> zoom, pan;
    const double middle = (start + end) / 2;
    // Thirty steps of 0.85 narrow the view to 0.85^30 ≈ 0.0076 of the recording, about 1/131; the
    // next thirty steps of 1/0.85 widen it back to the whole.
    for (int i = 0; i < 30; ++i) {
        w.zoomTime(0.85, middle);
        zoom.push_back(drawMs(chart));
    }
    for (int i = 0; i < 30; ++i) {
        w.zoomTime(1 / 0.85, middle);
        zoom.push_back(drawMs(chart));
    }
    printSeries("zoom steps of the time axis (whole ... 1/130)", zoom, DrawGoalMs);
    // This applies to the whole range restored by the zoom-out loop, so a fifth of the recording
    // remains visible around the middle.
    w.zoomTime(0.2, middle); // a fifth of the recording visible
    for (int i = 0; i < 40; ++i) {
        // Each step is (end − start)/50, about 100 s. Twenty steps right move the view by two
        // fifths of the recording, and twenty steps left move it back.
        w.panTime((i < 20 ? 1 : -1) * (end - start) / 50);
        pan.push_back(drawMs(chart));
    }
    printSeries("pan steps over a fifth of the recording", pan, DrawGoalMs);

    // The cursor readout: nearest point, six labels.
    w.setChartMode(TrendRecorderWindow::ChartMode::Cursor);
    std::vector<double> readout;
    for (int i = 0; i < 2000; ++i) {
        // 7919 and 2000 share no factor, so (i·7919) mod 2000 visits each of the 2000 positions
        // exactly once, in a scattered order, as i runs from 0 to 1999.
        const double at = start + (end - start) * ((i * 7919) % 2000) / 2000.0;
        QElapsedTimer r;
        r.start();
        // Only placeCursor is timed; no replot is forced between moves.
        w.placeCursor(at);
        readout.push_back(r.nsecsElapsed() / 1e6);
    }
    printSeries("cursor readout per move (six labels)", readout, ReadoutGoalMs);
    // The fixture is given No as its answer before the window closes.
    fx.ui.answers = {Ui::No};
    w.close();
    return 0;
}
