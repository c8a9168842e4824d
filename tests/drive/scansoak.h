#pragma once

// The scan soak: a network of drives scanned again and again while some of
// their replies come late (after the reply time-out, before a second one has
// passed); every scan must find exactly the drives on the line, each with its
// own model, status and firmware. Shared by the test (a few scans) and the
// benchmark (many, on a full network).

#include "drivefixture.h"

#include "drive/drivediscovery.h"
#include "protocol/driveregisters.h"

#include <QRandomGenerator>

#include <cstdio>

struct ScanSoak {
    QList<int> stations;
    int scans = 0;
    int late = 0;
    int phantoms = 0;    // a node found where no drive is
    int missed = 0;      // a drive not found
    int wrongValues = 0; // a node found with another drive's model, status or firmware
    bool injected = true;
    ScanObserver *observer = nullptr; // also told of each address (a stopwatch)

    // Each station gets its own firmware word, so a reply taken from the
    // wrong station or register shows.
    static quint16 firmwareOf(int station) { return quint16(0x1200 + station % 0x100); }

    bool start(DriveFixture &fx, const QList<int> &onLine, const QStringList &extraArgs = {})
    {
        stations = onLine;
        QStringList ids;
        QStringList args = extraArgs;
        for (int s : onLine) {
            ids << QString::number(s);
            args << QStringLiteral("--firmware") << QStringLiteral("%1=0x%2").arg(s).arg(firmwareOf(s), 0, 16);
        }
        args << QStringLiteral("--stations") << ids.join(QLatin1Char(','));
        return fx.start(args);
    }

    // One scan of addresses 1..nodes. Before an address is probed, a late
    // reply is armed with the given chance: the next reply on the line (from
    // whichever drive answers next) comes between 1.1 and 1.9 time-outs late,
    // so that it lands in the window of the retry or of the next request.
    void scan(DriveFixture &fx, int nodes, double lateChance, QRandomGenerator &random)
    {
        struct Injector : ScanObserver {
            DriveFixture *fx;
            ScanSoak *soak;
            QRandomGenerator *random;
            double chance;
            void scanAddress(int a) override
            {
                if (soak->observer)
                    soak->observer->scanAddress(a);
                if (random->generateDouble() >= chance)
                    return;
                const int t = fx->state.comm.replyTimeoutMs();
                const int ms = t + t / 10 + int(random->bounded(t * 8 / 10));
                soak->injected &= fx->sim.command(QStringLiteral("fault delay %1 1").arg(ms)).startsWith("OK");
                ++soak->late;
            }
        } injector;
        injector.fx = &fx;
        injector.soak = this;
        injector.random = &random;
        injector.chance = lateChance;

        fx.state.settings.nodesToScan = nodes;
        NetworkState &net = fx.state.network;
        NetworkScan scan(fx.state.db, *fx.state.link, fx.state.settings, net, fx.ui);
        scan.run(&injector);
        fx.sim.command(QStringLiteral("fault off"));
        ++scans;

        for (int a = 1; a <= nodes; ++a) {
            const bool onLine = stations.contains(a);
            const NodeEntry &e = net.node(a);
            if (e.present && !onLine) {
                ++phantoms;
                std::fprintf(stderr, "scan %d: phantom node %d\n", scans, a);
            } else if (!e.present && onLine) {
                ++missed;
                std::fprintf(stderr, "scan %d: drive %d not found\n", scans, a);
            } else if (e.present) {
                const quint16 status = quint16(fx.get(a, DriveRegister::StatusWord));
                const quint32 code = quint32(fx.get(a, DriveRegister::DriveTypeLow)) +
                                     quint32(fx.get(a, DriveRegister::DriveTypeHigh)) * 65536u;
                const DriveModel *model = fx.state.db.findModel(code);
                const QString name = model ? model->name.left(NetworkState::ModelNameLength) : QString();
                if (e.firmware != firmwareOf(a) || e.status != status || e.modelName != name) {
                    ++wrongValues;
                    std::fprintf(stderr, "scan %d: node %d firmware %04x status %04x model '%s'\n", scans, a,
                                 e.firmware, e.status, qPrintable(e.modelName));
                }
            }
        }
    }
};
