// The parameter transfers through a drive that is slower than the reply
// time-out for a while (replies 1.5, 3 and 10 time-outs late, one, two or three
// in a row, or every reply) on a serial line with and without an echoing
// adapter and on MODBUS/TCP: read-all, compare, write-all and the transmit of
// one parameter. Each either ends with the drive's values (the drive holds the
// program's) or fails and says so; never a wrong value.
#include "drive/parametertransfer.h"
#include "drivefixture.h"
#include "params/parameterdefinition.h"

#include <QtTest>

namespace {

enum Path { ReadAll, Compare, WriteAll, Transmit };
enum Line { Rtu, RtuEcho, Tcp };

QVector<int> transferList(ProgramState &state, Ui &ui, bool write)
{
    ParameterTransfer t = state.parameterTransfer(ui);
    ParameterTransfer::Filter f = write
                                      ? ParameterTransfer::Filter{ParameterTransfer::WriteAllFirst,
                                                                  ParameterTransfer::WriteAllSecond,
                                                                  0,
                                                                  state.db.activeMode(),
                                                                  true,
                                                                  false}
                                      : ParameterTransfer::Filter{ParameterTransfer::ReadAllFirst,
                                                                  ParameterTransfer::ReadAllSecond, 0, ControlMode::VF};
    QVector<int> list;
    t.buildList(f, &list);
    return list;
}

// A value inside the limits that differs from v (another option for lists).
float otherValue(const ParameterDefinition &e, float v)
{
    if (e.isList()) {
        for (const OptionItem &item : e.options.items)
            if (item.value() != int(v) && item.enabledInMode[modeIndex(ControlMode::VF)])
                return float(item.value());
        return v;
    }
    const float step = 1.0f / e.scale;
    if (v + step <= e.max)
        return v + step;
    return v - step >= e.min ? v - step : v;
}

} // namespace

class TestSlowPaths : public QObject {
    Q_OBJECT
    QTemporaryDir m_settingsDir;

    bool start(DriveFixture &fx, int line)
    {
        QStringList args;
        if (line == RtuEcho)
            args << QStringLiteral("--echo");
        if (line == Tcp)
            args << QStringLiteral("--tcp") << QStringLiteral("127.0.0.1:0");
        if (!fx.sim.start(args) || !fx.state.db.buildAll())
            return false;
        fx.state.db.setFlashDirectory(fx.flashDir.path());
        fx.state.settings.showScanResults = false;
        CommSettings &c = fx.state.comm;
        c.responseDelayMs = 10; // the program's default: a 100 ms reply time-out
        c.transmissionDelayMs = 0;
        c.echoBack = line == RtuEcho;
        if (line == Tcp) {
            c.medium = CommSettings::ModbusTcp;
            c.registerOffset = -1;
            c.ipAddress = fx.sim.tcpHost();
            c.tcpPort = fx.sim.tcpPort();
        } else {
            c.portName = fx.sim.ptyPath();
        }
        fx.state.createLink(fx.ui);
        fx.state.link->openLink();
        return fx.state.link->online();
    }

private slots:
    void initTestCase() { DriveFixture::isolateSettings(m_settingsDir.path()); }

    void slowDrive_data()
    {
        QTest::addColumn<int>("path");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("lateTenths");
        QTest::addColumn<int>("run");
        const char *paths[] = {"read-all", "compare", "write-all", "transmit"};
        const char *lines[] = {"rtu", "echo", "tcp"};
        for (int path : {ReadAll, Compare, WriteAll, Transmit})
            for (int line : {Rtu, RtuEcho, Tcp})
                for (int late : {15, 30, 100})
                    // Compare reads as read-all does and a transmit writes as write-all
                    // does: their rows run on the plain serial line.
                    if (line == Rtu || path == ReadAll || path == WriteAll)
                        for (int run : {1, 2, 3, 0})
                            QTest::addRow("%s %s %d.%dx %s", paths[path], lines[line], late / 10, late % 10,
                                          run ? qPrintable(QString::number(run)) : "every")
                                << path << line << late << run;
    }

    void slowDrive()
    {
        QFETCH(int, path);
        QFETCH(int, line);
        QFETCH(int, lateTenths);
        QFETCH(int, run);
        DriveFixture fx;
        QVERIFY(start(fx, line));
        ProgramState &state = fx.state;
        const QVector<int> readList = transferList(state, fx.ui, false);
        const QVector<int> writeList = transferList(state, fx.ui, true);
        QVERIFY(readList.size() > 50);

        // The drive holds values the program does not know yet (read-all) or
        // the program's own (compare); write-all and transmit change the program's.
        for (int i = 0; i < readList.size(); i += 3) {
            const ParameterDefinition &e = state.db.entry(readList[i]);
            if (path == ReadAll)
                QVERIFY(fx.set(1, e.Register,
                               encodeNumber(e, otherValue(e, state.db.values().value(readList[i], ControlMode::VF)))));
        }
        if (path == Compare) {
            // The program first takes the drive's values: the comparison must find none differ.
            ParameterTransfer clean = state.parameterTransfer(fx.ui);
            QVERIFY(clean.readAll(ControlMode::VF));
            for (int n : readList)
                state.db.values().setValue(n, ControlMode::VF, state.db.values().incoming(n));
            QVERIFY(clean.differences().isEmpty());
        }
        if (path == WriteAll || path == Transmit)
            for (int n : writeList)
                state.db.values().setValue(n, ControlMode::VF,
                                           otherValue(state.db.entry(n), state.db.values().value(n, ControlMode::VF)));

        const int lateMs = state.comm.replyTimeoutMs() * lateTenths / 10;
        const QString kind = line == RtuEcho ? QStringLiteral("echo-late") : QStringLiteral("delay");
        const QString fault = QStringLiteral("fault %1 %2 %3")
                                  .arg(kind)
                                  .arg(lateMs)
                                  .arg(run ? QString::number(run) : QStringLiteral("always"));
        // The slow period begins a few parameters into the transfer; with every
        // reply late it lasts for ten parameters, then the drive is quick again.
        bool armed = false;
        fx.ui.barHook = [&](int position) {
            if (position == 4 && !armed)
                armed = fx.sim.command(fault).startsWith(QLatin1String("OK"));
            if (position == 14 && run == 0)
                fx.sim.command(QStringLiteral("fault off"));
        };
        ParameterTransfer t = state.parameterTransfer(fx.ui);
        bool ok = false;
        int transmitted = -1;
        switch (path) {
        case ReadAll: ok = t.readAll(ControlMode::VF); break;
        case Compare: ok = t.compareWithDrive(); break;
        case WriteAll: ok = t.writeAll(WriteAllKind::All); break;
        case Transmit:
            armed = fx.sim.command(fault).startsWith(QLatin1String("OK"));
            transmitted = writeList[writeList.size() / 2];
            ok = t.writeOne(transmitted);
            break;
        }
        QVERIFY(armed);
        QVERIFY(fx.sim.command(QStringLiteral("fault off")).startsWith(QLatin1String("OK")));
        if (!ok) {
            // A failure is said: the link's dialog or the transfer's own message.
            QVERIFY2(!fx.ui.commErrors.isEmpty() || !fx.ui.messages.isEmpty(), "a failed transfer went unsaid");
            return;
        }
        if (run == 1 && lateTenths <= 30 && line != Tcp)
            QVERIFY(fx.ui.commErrors.isEmpty()); // one late reply is served by the retry
        switch (path) {
        case ReadAll:
            for (int n : readList) {
                const ParameterDefinition &e = state.db.entry(n);
                QCOMPARE(int(encodeNumber(e, state.db.values().incoming(n))), fx.get(1, e.Register));
            }
            break;
        case Compare: QVERIFY2(t.differences().isEmpty(), "the drive holds the program's values"); break;
        case WriteAll:
            for (int n : writeList) {
                const ParameterDefinition &e = state.db.entry(n);
                if (std::count_if(writeList.begin(), writeList.end(),
                                  [&](int m) { return state.db.entry(m).Register == e.Register; }) == 1)
                    QCOMPARE(fx.get(1, e.Register), int(encodeValue(e, state.db.values(), n, ControlMode::VF)));
            }
            break;
        case Transmit: {
            const ParameterDefinition &e = state.db.entry(transmitted);
            QCOMPARE(fx.get(1, e.Register), int(encodeValue(e, state.db.values(), transmitted, ControlMode::VF)));
            break;
        }
        }
    }
};

QTEST_MAIN(TestSlowPaths)
#include "tst_slowpaths.moc"
