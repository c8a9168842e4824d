// The trend recorder: samples per second of six channels at 19200 baud against
// paced kdsim, as a ratio to the wire-time limit; and writing and reading a
// trend file of the largest size the format holds (100000 data lines), with
// the reader's memory against the samples' own size.

#include "drivefixture.h"
#include "trend/trendfile.h"
#include "trend/trendrecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <malloc.h>

namespace {

constexpr double kBaud = 19200;
constexpr double kBitsPerChar = 11;
constexpr double kTurnaroundMs = 2;

double charsMs(double chars)
{
    return chars * kBitsPerChar / kBaud * 1000.0;
}

// Heap in use, small blocks and mmap'd ones alike (large vectors are mmap'd).
size_t heapInUse()
{
    // glibc's mallinfo2: uordblks is the bytes allocated in the heap arenas and hblkhd the bytes
    // in mmap'd blocks; their sum covers both kinds.
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

int sampling(const QString &tempDir)
{
    DriveFixture fx;
    if (!fx.start({"--pace", "--baud", "19200"})) {
        std::printf("kdsim did not start\n");
        return 1;
    }
    fx.state.comm.responseDelayMs = 10;
    ProgramState &s = fx.state;
    // The recorder samples through the fixture's own link and scheduler, so it uses the same paced
    // kdsim.
    TrendContext c{s.db, s.comm, s.network, s.project, fx.ui, s.link.get(), s.scheduler.get(), nullptr, tempDir};
    TrendRecorder r(c);
    r.prepare();
    const QStringList names = {"Output Frequency", "Motor Current",    "Output Torque",
                               "Motor Voltage",    "Analog Input AI1", "Logic Input LI1"};
    for (int n = 0; n < 6; ++n)
        r.setChoice(n, int(r.signalList().names().indexOf(names[n])));
    r.recordingOn();
    int cycles = 0;
    QElapsedTimer clock;
    // The count goes up on every completed cycle; the timer starts only when the first cycle ends.
    QObject::connect(&r, &TrendRecorder::cycleCompleted, [&] {
        if (++cycles == 1)
            clock.start(); // from the end of the first cycle: base values and start-up excluded
    });
    QEventLoop loop;
    QObject::connect(&r, &TrendRecorder::loopFinished, &loop, &QEventLoop::quit);
    if (!r.start()) {
        std::printf("the recorder did not start\n");
        return 1;
    }
    // The recorder is stopped after 8 s; its loopFinished signal then ends the event loop.
    QTimer::singleShot(8000, &r, [&r] { r.stop(); });
    loop.exec();
    // For example, 300 cycles give 298 measured cycles, which is 1788 reads of six channels.
    const int measured = cycles - 2; // the first starts the clock, the last is the stop's
    const double ms = clock.nsecsElapsed() / 1e6;
    const int reads = measured * 6;
    // The same per-read wire-time limit as a single read: ≈ 14.60 ms, or about 68.5 samples/s.
    const double readLimit = charsMs(8 + 7) + 2 * charsMs(3.5) + kTurnaroundMs;
    const double perRead = ms / reads;
    std::printf("six channels at 19200 baud: %d cycles (%d reads) in %.0f ms = %.1f samples/s, %.2f ms per read;\n"
                "  wire-time limit %.2f ms per read (%.1f samples/s); ratio %.3f; %d data lines written\n",
                measured, reads, ms, reads * 1000.0 / ms, perRead, readLimit, 1000.0 / readLimit, perRead / readLimit,
                r.samplesWritten());
    return 0;
}

int fileSize(const QString &dir)
{
    const QString path = dir + QStringLiteral("/big.KDO");
    TrendFileHeader h;
    h.catalogueCode = QStringLiteral("M300P37");
    h.signalIndexes = {2, 3, 5, 4, 8, 15};
    TrendFileScaling s;
    s.selected.fill(true);
    s.full = {60, 20, 200, 480, 100, 1};
    // The file is written at the largest line count the writer allows.
    const int lines = TrendFileWriter::MaxDataLines;
    QElapsedTimer clock;
    clock.start();
    {
        TrendFileWriter w;
        if (!w.writeHeader(path, h, QStringLiteral("12/13/26")))
            return 1;
        const QTime t0(0, 0);
        for (int i = 0; i < lines; ++i) {
            // The first channel climbs 0 to 59.9 in steps of 0.1 every ten lines and repeats every
            // 600 lines; the last one alternates 0 and 1.
            const TrendValues v = {i % 600 / 10.0, 12.3, -45.6, 400, 99.9, double(i & 1)};
            // Lines are 100 ms apart from midnight, so 100000 lines span 10000 s, which is within
            // one day; any line the writer does not report as Written stops the benchmark with 1.
            if (w.writeLine(v, t0.addMSecs(i * 100), s) != TrendFileWriter::LineResult::Written)
                return 1;
        }
        // Closed inside the scope so the file is complete before its write time is taken and
        // before it is read.
        w.close();
    }
    const double writeMs = clock.nsecsElapsed() / 1e6;

    ScriptedUi ui;
    TrendFileReader reader(ui);
    TrendFileData data;
    QVector<TrendSample> samples;
    // Measured after the reader, data and sample vector exist but are still empty, so the
    // difference covers what the two passes allocate.
    const size_t before = heapInUse();
    clock.restart();
    // The first pass fills the file data; the second loads the samples and runs only if the first
    // succeeded.
    const bool first = reader.readTrendFile(path, &data);
    const double firstMs = clock.nsecsElapsed() / 1e6;
    clock.restart();
    const bool second = first && reader.loadTrendFile(path, data, &samples);
    const double secondMs = clock.nsecsElapsed() / 1e6;
    const size_t after = heapInUse();
    // 56 bytes per sample (a time and six doubles): 100000 samples give 5.6 MB.
    const double samplesBytes = double(samples.size()) * (8 + 6 * 8); // a time and six values
    std::printf("trend file of %d data lines (%lld bytes): write %.0f ms; read %s: first pass %.0f ms, second pass "
                "%.0f ms, together %.0f ms\n",
                lines, qint64(QFileInfo(path).size()), writeMs, second ? "ok" : "FAILED", firstMs, secondMs,
                firstMs + secondMs);
    std::printf("  reader's memory after loading %.2f MB for %.2f MB of samples: ratio %.2f\n",
                double(after - before) / 1e6, samplesBytes / 1e6, double(after - before) / samplesBytes);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir settingsDir;
    DriveFixture::isolateSettings(settingsDir.path());
    QTemporaryDir temp;
    // The file test runs first; a non-zero result ends the program before sampling starts.
    if (const int rc = fileSize(temp.path()))
        return rc;
    return sampling(temp.path());
}
