// Times the start-up build of the built-in lists and one activation that loads a
// flash file, the two table operations an engineer waits for.

#include "files/flashfile.h"
#include "files/tableactivation.h"
#include "params/parameterdatabase.h"
#include "scriptedui.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

// A flash file that redefines every numeric entry on the pages flash files may touch.
QByteArray flashFileFor(const ParameterDatabase &db)
{
    QByteArray text = "[FLASH NO.]\r\n4865\r\n[FLASH NAME]\r\nBenchmark firmware\r\n[FLASH PARAMETERS]\r\n";
    // Entries are numbered from 1 to count() inclusive, so the loop visits each one once.
    for (int n = 1; n <= db.count(); ++n) {
        const ParameterDefinition &e = db.entry(n);
        if (e.editType != EditType::Numeric || !QStringLiteral("ABCDEFHLOP").contains(e.pageId[0]))
            continue;
        // The current value is looked up under ControlMode::VF and then written in the same text
        // form the entry uses for its minimum and maximum.
        const QString v = formatValue(e, db.values().value(n, ControlMode::VF));
        // %5 appears four times, so the current value fills four columns in a row before the
        // minimum (%6), maximum (%7) and register and scale.
        text += QStringLiteral("%1,%2,%3,%4,%5,%5,%5,%5,%6,%7,%8,V,V,V,V,0,,1\r\n")
                    .arg(entryId(e), e.name, e.unit)
                    .arg(e.Register)
                    .arg(v, formatValue(e, e.min), formatValue(e, e.max))
                    .arg(e.scale)
                    .toLatin1();
    }
    return text;
}

// Takes the samples by value, so sorting leaves the caller's vector untouched; with 50 runs it
// picks index 25, the upper of the two middle values, then converts nanoseconds to milliseconds.
double medianMs(QVector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    return ns[ns.size() / 2] / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    constexpr int runs = 50;

    QVector<qint64> build;
    for (int i = 0; i < runs; ++i) {
        // A fresh database on each run makes every sample a full build rather than a repeat on
        // filled tables.
        ParameterDatabase db;
        QElapsedTimer t;
        t.start();
        if (!db.buildAll()) {
            out << "BuildAll failed: " << db.buildError() << Qt::endl;
            return 1;
        }
        build.append(t.nsecsElapsed());
    }

    QTemporaryDir dir;
    ParameterDatabase db;
    db.buildAll();
    // The file name carries the same number as the header and the selected firmware, 4865.
    QFile file(dir.filePath(QStringLiteral("4865.KDF")));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    const QByteArray flash = flashFileFor(db);
    file.write(flash);
    file.close();
    db.setFlashDirectory(dir.path());
    db.addFirmware(db.firmwares().size() + 1, 4865, QStringLiteral("04865 Firmware"));
    db.selectFirmware(4865);
    db.setSelectedKvaCode(0x60010);

    ScriptedUi ui;
    QVector<qint64> refillOnly, activate;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        // The refill is timed on its own first, so the activation figure can be set beside it.
        db.refillAll();
        refillOnly.append(t.nsecsElapsed());
        t.restart();
        if (!activateParameterTable(db, ui)) {
            out << "activation failed: " << ui.texts().join(QLatin1Char('\n')) << Qt::endl;
            return 1;
        }
        activate.append(t.nsecsElapsed());
    }
    // Five header lines plus one line per entry written by flashFileFor.
    const int lines = flash.count('\n');
    out << QStringLiteral("BuildAll (294 entries, 36 lists, 37 signals): median %1 ms over %2 runs\n")
               .arg(medianMs(build), 0, 'f', 3)
               .arg(runs);
    out << QStringLiteral("RefillAll alone:                             median %1 ms\n")
               .arg(medianMs(refillOnly), 0, 'f', 3);
    out << QStringLiteral("RefillAll + flash file (%1 lines):          median %2 ms\n")
               .arg(lines)
               .arg(medianMs(activate), 0, 'f', 3);
    return 0;
}
