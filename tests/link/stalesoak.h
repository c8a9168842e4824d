#pragma once

// The stale-reply soak: reads of different registers with late replies and
// keep-alive replies injected; no read may ever return another request's value.
// Shared by the test (10,000 reads) and the benchmark (a million).

#include "linkfixture.h"

#include <cstdio>

struct StaleSoak {
    // Slow periods: now and then the drive answers several replies in a row 1.5,
    // 3 or 10 reply time-outs late (a drive busy for a moment), at random.
    bool slowPeriods = false;
    quint32 seed = 1;
    int slow = 0;
    int reads = 0;
    int late = 0;
    int keepAlives = 0;
    int wrong = 0;
    int failed = 0;
    bool injected = true; // every fault kdsim was asked for was armed

    // Starts kdsim at 38400 baud and sets the registers the soak reads.
    static bool prepare(LinkFixture &f)
    {
        f.settings.baudIndex = 3; // 38400
        if (!f.start({"--baud", "38400", "--firmware", "0x1203"}, 10))
            return false;
        f.settings.transmissionDelayMs = 0;
        for (int k = 0; k < 5; ++k)
            if (!f.cmd(QStringLiteral("set 1 %1 %2").arg(Registers[k]).arg(Values[k])))
                return false;
        return true;
    }

    void run(LinkFixture &f, int count)
    {
        const int reply = f.settings.replyTimeoutMs();
        for (int i = 0; i < count; ++i, ++reads) {
            const int k = (i * 7 + i / 5) % 5;
            if (slowPeriods && next() % 400 == 0) {
                static constexpr int tenths[] = {15, 30, 100};
                const int lateMs = reply * tenths[next() % 3] / 10;
                const int inARow = 1 + int(next() % 3);
                injected &= f.cmd(QStringLiteral("fault delay %1 %2").arg(lateMs).arg(inARow));
                ++slow;
            } else if (i % 200 == 17) {
                // Late by half a time-out beyond it: it lands while the next request would wait.
                injected &= f.cmd(QStringLiteral("fault delay %1 1").arg(reply + reply / 2));
                ++late;
            } else if (i % 1000 == 500) {
                // Later than the retry: the retry's own reply queues up behind it.
                injected &= f.cmd(QStringLiteral("fault delay %1 1").arg(2 * reply + reply / 2));
                ++late;
            }
            if (i % 97 == 3) {
                f.link->sendKeepAlive(1);
                ++keepAlives;
            }
            const RegisterRead r = f.link->readRegisterQuiet(Registers[k]);
            if (!r.success)
                ++failed;
            else if (r.value != Values[k]) {
                ++wrong;
                std::fprintf(stderr, "read %d of register %d returned %d\n", i, Registers[k], r.value);
            }
        }
    }

    // A small generator of its own, so that a run can be repeated from its seed.
    quint32 next()
    {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    }

    static constexpr quint16 Registers[] = {3017, 3201, 3206, 3250, 8602};
    static constexpr quint16 Values[] = {1017, 1201, 1206, 1250, 1602};
};
