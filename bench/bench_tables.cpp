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
QByteArray FlashFileFor(const ParameterDatabase &db)
{
    QByteArray text = "[FLASH NO.]\r\n4865\r\n[FLASH NAME]\r\nBenchmark firmware\r\n[FLASH PARAMETERS]\r\n";
    for (const ParameterDefinition &e : db.Table) {
        if (e.EditType != 0 || !QStringLiteral("ABCDEFHLOP").contains(e.PageId[0]))
            continue;
        const QString v = FormatValue(e, e.Values[VF]);
        text += QStringLiteral("%1,%2,%3,%4,%5,%5,%5,%5,%6,%7,%8,V,V,V,V,0,,1\r\n")
                    .arg(EntryId(e), e.Name, e.Unit)
                    .arg(e.Register)
                    .arg(v, FormatValue(e, e.Min), FormatValue(e, e.Max))
                    .arg(e.Scale)
                    .toLatin1();
    }
    return text;
}

double MedianMs(QVector<qint64> ns)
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
        ParameterDatabase db;
        QElapsedTimer t;
        t.start();
        if (!db.BuildAll()) {
            out << "BuildAll failed: " << db.BuildError << Qt::endl;
            return 1;
        }
        build.append(t.nsecsElapsed());
    }

    QTemporaryDir dir;
    ParameterDatabase db;
    db.BuildAll();
    QFile file(dir.filePath(QStringLiteral("4865.KDF")));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    const QByteArray flash = FlashFileFor(db);
    file.write(flash);
    file.close();
    db.FlashDirectory = dir.path();
    db.AddFirmware(db.Firmwares.size() + 1, 4865, QStringLiteral("04865 Firmware"));
    db.SelectFirmware(4865);
    db.SelectedKvaCode = 0x60010;

    ScriptedUi ui;
    QVector<qint64> refillOnly, activate;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        db.RefillAll();
        refillOnly.append(t.nsecsElapsed());
        t.restart();
        if (!ActivateParameterTable(db, ui)) {
            out << "activation failed: " << ui.texts().join(QLatin1Char('\n')) << Qt::endl;
            return 1;
        }
        activate.append(t.nsecsElapsed());
    }
    const int lines = flash.count('\n');
    out << QStringLiteral("BuildAll (294 entries, 36 lists, 37 signals): median %1 ms over %2 runs\n")
               .arg(MedianMs(build), 0, 'f', 3)
               .arg(runs);
    out << QStringLiteral("RefillAll alone:                             median %1 ms\n")
               .arg(MedianMs(refillOnly), 0, 'f', 3);
    out << QStringLiteral("RefillAll + flash file (%1 lines):          median %2 ms\n")
               .arg(lines)
               .arg(MedianMs(activate), 0, 'f', 3);
    return 0;
}
