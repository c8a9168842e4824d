// The stale-reply soak at scale: a million reads (or the count given) with late
// replies and keep-alives injected; prints the wrong and failed reads. With
// "slow" after the count, slow periods too (several replies in a row 1.5 to 10
// reply time-outs late, at random).
#include "stalesoak.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    LinkFixture f;
    if (!StaleSoak::prepare(f)) {
        std::printf("kdsim did not start\n");
        return 0;
    }
    StaleSoak soak;
    soak.slowPeriods = argc > 2 && QByteArray(argv[2]) == "slow";
    QElapsedTimer clock;
    clock.start();
    // In slices, so that the progress shows on a long run.
    const int slice = 100000;
    for (int done = 0; done < count; done += slice) {
        soak.run(f, qMin(slice, count - done));
        std::printf("%d reads, %d slow periods, %d late replies, %d keep-alives: %d wrong, %d failed (%.0f s)\n",
                    soak.reads, soak.slow, soak.late, soak.keepAlives, soak.wrong, soak.failed,
                    clock.elapsed() / 1000.0);
        std::fflush(stdout);
    }
    return 0;
}
