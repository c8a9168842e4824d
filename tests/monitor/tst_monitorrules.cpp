// The monitor panel's rules without a drive: the signal list, conversion by
// signal kind, colour bands and ranges, the stored meter settings with their
// repairs, the fixed scales, and monitor files with every refusal.

#include "drivefixture.h"
#include "monitor/metersettings.h"
#include "monitor/monitorconversion.h"
#include "monitor/monitorfile.h"
#include "monitor/monitorkeys.h"
#include "monitor/signalscaling.h"
#include "params/parameterdatabase.h"
#include "poll/signallist.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Checks the monitor panel's rules without a drive; every test that uses QSettings works in the
// temporary folder that initTestCase installs.
class TestMonitorRules : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;

    // Builds a signal definition with only kind, scale and range set, so each conversion row
    // varies just the columns that pick its rule; the kind is narrowed to quint8.
    static SignalDefinition signal(int kind, float scale, float min = 0, float max = 100)
    {
        SignalDefinition d;
        d.kind = quint8(kind);
        d.scale = scale;
        d.min = min;
        d.max = max;
        return d;
    }

    // One call of the file reader's message callback, kept in order so a test can compare every
    // text, its kind and its buttons.
    struct Report {
        MessageId id;
        int kind;
        QString text;
        int buttons;
    };

    // Four channels whose line layout the refusal tests edit by position: signal indexes 2, 3, 0
    // and 12, where index 0 goes with the "NOT USED" title, and meter types 0, 4, 3 and 1.
    static MonitorFileData sampleData()
    {
        MonitorFileData d;
        d.signalTitles = {QStringLiteral("Output Frequency"), QStringLiteral("Motor Current"),
                          QStringLiteral("NOT USED"), QStringLiteral("Output Torque")};
        d.nodeTexts = {QStringLiteral("No Network"), QStringLiteral("No Network"), QStringLiteral("No Network"),
                       QStringLiteral("No Network")};
        d.signalIndexes = {2, 3, 0, 12};
        d.meterTypes = {0, 4, 3, 1};
        d.catalogueCode = QStringLiteral("N4007P5");
        d.firmwareNumber = 4611;
        return d;
    }

    // Turns text lines into Latin-1 bytes so readLines sees what a file on disk would give,
    // without writing one.
    static QList<QByteArray> toBytes(const QStringList &lines)
    {
        QList<QByteArray> out;
        for (const QString &l : lines)
            out << l.toLatin1();
        return out;
    }

private slots:
    // Must run before any test builds a QSettings, so that clear() and the stored keys only touch
    // the temporary folder.
    void initTestCase() { DriveFixture::isolateSettings(m_settings.path()); }

    // A new list needs building; once built, position 0 is "NOT USED" and every listed signal has
    // a kind the Monitor filter offers, so bit signals such as logic inputs are left out.
    void signalListOffersConvertibleAnalogueSignals()
    {
        ParameterDatabase db;
        QVERIFY(db.buildAll());
        SignalList list(SignalList::Filter::Monitor);
        QVERIFY(list.needsRebuild(db));
        list.rebuild(db);
        QVERIFY(!list.needsRebuild(db));
        QCOMPARE(list.names().value(0), QStringLiteral("NOT USED"));
        QCOMPARE(list.names().value(2), QStringLiteral("Output Frequency"));
        QCOMPARE(list.names().value(3), QStringLiteral("Motor Current"));
        QVERIFY(!list.names().contains(QStringLiteral("Logic Input LI1"))); // a bit, page U0
        for (int i = 0; i < list.size(); ++i)
            QVERIFY(
                SignalList::kindOffered(SignalList::Filter::Monitor, db.signalTable()[list.signalPosition(i)].kind));
        // One past the last position gives -1 rather than a signal position.
        QCOMPARE(list.signalPosition(list.size()), -1);
        // Only another firmware builds anew.
        db.setSoftwareIndex(db.softwareIndex() + 1);
        // A new software index alone keeps the built list.
        QVERIFY(!list.needsRebuild(db));
        db.setSelectedFirmware(quint16(db.selectedFirmware() + 1));
        QVERIFY(list.needsRebuild(db));
    }

    // Worked rows: frequency raw 321 at scale 10 gives 32.1. A negative min reads the raw word as
    // signed, so 65036 is -500 and gives -50.0, which a frequency shows as 50.0. The same 65486 is
    // -5.0 with min -200 but 6548.6 with min 0. Scale 81.92 turns 4096 into 50.00 with two
    // decimals, and scales 1000 and 10000 give three and four decimals. Percent of 8192 turns 2048
    // into 25.0, and the rated-current share turns 4096 into 4 with the rated current at 8.0.
    void conversion_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<float>("scale");
        QTest::addColumn<float>("min");
        QTest::addColumn<int>("raw");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("maximum");
        // References: maximum frequency 50.0 Hz, motor voltage 400 V; rated current 8.0 A.
        QTest::addRow("frequency") << 4 << 10.f << -1600.f << 321 << 32.1 << "32.1" << 50.0;
        QTest::addRow("negative frequency shown positive") << 4 << 10.f << -1600.f << 65036 << 50.0 << "50.0" << 50.0;
        QTest::addRow("plain negative") << 0 << 10.f << -200.f << 65486 << -5.0 << "-5.0" << 100.0;
        QTest::addRow("plain unsigned") << 0 << 10.f << 0.f << 65486 << 6548.6 << "6548.6" << 100.0;
        QTest::addRow("current") << 3 << 10.f << 0.f << 123 << 12.3 << "12.3" << 100.0;
        QTest::addRow("voltage") << 6 << 1.f << 0.f << 398 << 398.0 << "398" << 400.0;
        QTest::addRow("scale 81.92") << 0 << 81.92f << 0.f << 4096 << 50.0 << "50.00" << 100.0;
        QTest::addRow("scale 1000") << 0 << 1000.f << 0.f << 1234 << 1.234 << "1.234" << 100.0;
        QTest::addRow("scale 10000") << 0 << 10000.f << 0.f << 12345 << 1.2345 << "1.2345" << 100.0;
        QTest::addRow("rated current share") << 7 << 1.f << 0.f << 4096 << 4.0 << "4" << 100.0;
        QTest::addRow("per maximum frequency") << 9 << 1.f << 0.f << 500 << 10.0 << "10.0" << 100.0;
        QTest::addRow("percent of 8192") << 10 << 1.f << 0.f << 2048 << 25.0 << "25.0" << 100.0;
    }

    // Every row uses a signal range of 0..100, references of 50 Hz and 400 V and a rated current
    // of 8.0, so the expected maximum is 50 for frequency, 400 for voltage and the signal's own
    // 100 elsewhere.
    void conversion()
    {
        QFETCH(int, kind);
        QFETCH(float, scale);
        QFETCH(float, min);
        QFETCH(int, raw);
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(double, maximum);
        SignalDefinition d = signal(kind, scale, min, 100);
        MonitorReferences ref;
        ref.maxFrequency = 50;
        ref.motorVoltage = 400;
        ConvertedReading r;
        ParameterValues values;
        values.resize(1);
        // Position 1 names the value slot that receives the converted reading under the PG mode,
        // which the last check reads back.
        QCOMPARE(convertMonitorValue(d, values, 1, quint16(raw), ref, ControlMode::PG, 8.0f, &r), ConversionStatus::Ok);
        QVERIFY(r.valid);
        // The value is compared within 1e-5 because the float scale and the double result differ
        // in their last digits.
        QVERIFY(qAbs(r.value - value) < 1e-5);
        QCOMPARE(r.text, text);
        QCOMPARE(r.maximum, maximum);
        QCOMPARE(values.value(1, ControlMode::PG), float(r.value)); // kept in the signal's value slot
    }

    // A zero scale is a table error that leaves the reading invalid, kind 21 gives no reading at
    // all, and kind 12 at the full raw word 65535 still converts and shows 63999.0.
    void conversionRefusals()
    {
        SignalDefinition zero = signal(0, 0);
        ConvertedReading r;
        ParameterValues values;
        values.resize(1);
        QCOMPARE(convertMonitorValue(zero, values, 1, 5, {}, ControlMode::VF, 1, &r), ConversionStatus::TableError);
        QVERIFY(!r.valid);
        SignalDefinition bit = signal(21, 1);
        QCOMPARE(convertMonitorValue(bit, values, 1, 5, {}, ControlMode::VF, 1, &r), ConversionStatus::NoReading);
        SignalDefinition big = signal(12, 1);
        QCOMPARE(convertMonitorValue(big, values, 1, 65535, {}, ControlMode::VF, 1, &r), ConversionStatus::Ok);
        QCOMPARE(r.text, QStringLiteral("63999.0"));
    }

    // A range from zero gets three bands that end at 80, 90 and 100 % of it: 48, 54 and 60 for
    // 0..60. A range around zero mirrors them into five bands: red up to -180, yellow up to -160,
    // green up to 160, then 180 and 200, which are 90 % and 100 % of 200.
    void colourBands()
    {
        const QList<MonitorBand> three = monitorBands(0, 60);
        QCOMPARE(three.size(), 3);
        QCOMPARE(three[0].end, 48.0);
        QCOMPARE(three[1].end, 54.0);
        QCOMPARE(three[2].end, 60.0);
        QCOMPARE(three[0].colour, BandColour::Green);
        QCOMPARE(three[2].colour, BandColour::Red);
        const QList<MonitorBand> five = monitorBands(-200, 200);
        QCOMPARE(five.size(), 5);
        QCOMPARE(five[0].end, -180.0);
        QCOMPARE(five[1].end, -160.0);
        QCOMPARE(five[2].end, 160.0);
        QCOMPARE(five[3].end, 180.0);
        QCOMPARE(five[4].end, 200.0);
        QCOMPARE(five[0].colour, BandColour::Red);
        QCOMPARE(five[1].colour, BandColour::Yellow);
        QCOMPARE(five[2].colour, BandColour::Green);
    }

    // With the fixed scale on, a bipolar reading gets -50..50 and a unipolar one gets 0..50; with
    // it off, the reading keeps its own -200. The LED bar shows 30 of 60 as 50 %, and a zero
    // maximum gives 0 rather than a division by zero.
    void fixedScaleRange()
    {
        ConvertedReading bipolar;
        bipolar.minimum = -200;
        bipolar.maximum = 200;
        QCOMPARE(monitorRange(bipolar, true, 50).minimum, -50.0);
        QCOMPARE(monitorRange(bipolar, true, 50).maximum, 50.0);
        QCOMPARE(monitorRange(bipolar, false, 50).minimum, -200.0);
        ConvertedReading unipolar;
        unipolar.maximum = 60;
        QCOMPARE(monitorRange(unipolar, true, 50).minimum, 0.0);
        QCOMPARE(monitorRange(unipolar, true, 50).maximum, 50.0);
        QCOMPARE(ledBarPercent(30, 60), 50.0);
        QCOMPARE(ledBarPercent(30, 0), 0.0);
    }

    // Time span 0 is one second, or 1/86400 = 0.000011574 days; span 10 is a minute, span 20 is
    // about 3600 seconds and span 26, the last one, is 24 hours.
    void timeSpans()
    {
        QCOMPARE(MonitorTimeSpan::text(0), QStringLiteral("1 sec"));
        QCOMPARE(MonitorTimeSpan::text(10), QStringLiteral("1 min"));
        QCOMPARE(MonitorTimeSpan::text(26), QStringLiteral("24 hrs"));
        QCOMPARE(MonitorTimeSpan::days(0), 0.000011574);
        QVERIFY(qAbs(MonitorTimeSpan::days(26) - 0.99999) < 1e-5);
        QVERIFY(qAbs(MonitorTimeSpan::seconds(20) - 3600) < 0.05);
        QCOMPARE(MonitorColour::led(4), 0x00FF00u);
        QCOMPARE(MonitorColour::chart(0), 0x000000u);
        QCOMPARE(MonitorColour::chart(9), 0x000000u);
    }

    // Each row stores one bad value that loading must overwrite: meter types 7 and -1 become 0,
    // LED colour 9 and chart colour 5 become the highest colour 4, time spans 40 and 27 become the
    // highest span 26, and text that is no number becomes the default span 2.
    void meterSettingsRepairs_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("repaired");
        QTest::addRow("meter type above") << "MONITORMTR1"
                                          << "7"
                                          << "0";
        QTest::addRow("meter type below") << "MONITORMTR2"
                                          << "-1"
                                          << "0";
        QTest::addRow("led colour above") << "MONITORLEDC3"
                                          << "9"
                                          << "4";
        QTest::addRow("chart colour above") << "MONITORSIGC4"
                                            << "5"
                                            << "4";
        QTest::addRow("time span above") << "MONITORTB1"
                                         << "40"
                                         << "26";
        QTest::addRow("pi time span above") << "MONITORTB5"
                                            << "27"
                                            << "26";
        QTest::addRow("no number") << "MONITORTB2"
                                   << "abc"
                                   << "2";
    }

    // All four meters and the PI span are loaded, so whichever key the row names gets read. The
    // check then reads the store itself, which shows that loading writes the repaired value back.
    void meterSettingsRepairs()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, repaired);
        QSettings store;
        store.clear();
        store.setValue(MonitorKeys::SettingsGroup + '/' + key, stored);
        MeterSettings settings(store);
        for (int n = 1; n <= 4; ++n)
            settings.load(n);
        settings.loadPiTimeSpan();
        QCOMPARE(store.value(MonitorKeys::SettingsGroup + '/' + key).toString(), repaired);
    }

    // An empty store gives the default selection, with a time span of 2 and a PI span of 4, and
    // loading these writes no keys. Storing meter 3 writes the four fields under keys ending in 3,
    // in the order type, LED colour, chart colour, time span.
    void meterSettingsDefaultsAndStore()
    {
        QSettings store;
        store.clear();
        MeterSettings settings(store);
        QCOMPARE(settings.load(1), MeterSelection{});
        QCOMPARE(settings.load(1).timeSpan, 2);
        QCOMPARE(settings.loadPiTimeSpan(), 4);
        QVERIFY(!store.contains(MonitorKeys::SettingsGroup + "/MONITORMTR1")); // defaults are not written
        settings.store(3, {3, 1, 2, 26});
        QCOMPARE(store.value(MonitorKeys::SettingsGroup + "/MONITORMTR3").toString(), QStringLiteral("3"));
        QCOMPARE(store.value(MonitorKeys::SettingsGroup + "/MONITORLEDC3").toString(), QStringLiteral("1"));
        QCOMPARE(store.value(MonitorKeys::SettingsGroup + "/MONITORSIGC3").toString(), QStringLiteral("2"));
        QCOMPARE(store.value(MonitorKeys::SettingsGroup + "/MONITORTB3").toString(), QStringLiteral("26"));
        QCOMPARE(settings.load(3), (MeterSelection{3, 1, 2, 26}));
    }

    // Typed text is clamped and shown with two decimals: 5000 becomes the ceiling 2000.00, zero
    // and empty text become 1.00, and 12.345 rounds to 12.35.
    void scalingField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addRow("above") << "5000"
                               << "2000.00";
        QTest::addRow("zero") << "0"
                              << "1.00";
        QTest::addRow("empty") << ""
                               << "1.00";
        QTest::addRow("inside") << "50"
                                << "50.00";
        QTest::addRow("decimals") << "12.345"
                                  << "12.35";
    }

    void scalingField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(SignalScaling::normalisedFieldText(typed), shown);
    }

    // Scaling is kept per user and signal number. It starts at 100 and off; accepting text stores
    // the value and switches it on, while text that is no number is refused and leaves 100.
    void scalingStoredPerUserAndOffAtStart()
    {
        QSettings store;
        store.clear();
        {
            // The scope ends this instance before the stored keys are read and a second instance
            // is built from the same store.
            SignalScaling s(store);
            QCOMPARE(s.maximum(SignalScaling::User::Monitor, 2), 100.0);
            QVERIFY(!s.isOn(SignalScaling::User::Monitor, 2));
            QVERIFY(s.accept(SignalScaling::User::Monitor, 2, QStringLiteral("50.00"), true));
            QVERIFY(s.accept(SignalScaling::User::Trend, 6, QStringLiteral("750.00"), true));
            QCOMPARE(s.maximum(SignalScaling::User::Monitor, 2), 50.0);
            QVERIFY(s.isOn(SignalScaling::User::Monitor, 2));
            QVERIFY(!s.accept(SignalScaling::User::Monitor, 3, QStringLiteral("x"), true));
            QCOMPARE(s.maximum(SignalScaling::User::Monitor, 3), 100.0);
        }
        QCOMPARE(store.value(MonitorKeys::ScaleGroup + "/MSCALE2").toString(), QStringLiteral("50.00"));
        QCOMPARE(store.value(MonitorKeys::ScaleGroup + "/OSCALE6").toString(), QStringLiteral("750.00"));
        // A stored value that is no number must read back as the default 100 after the restart.
        store.setValue(MonitorKeys::ScaleGroup + "/MSCALE4", QStringLiteral("junk"));
        SignalScaling restarted(store);
        QCOMPARE(restarted.maximum(SignalScaling::User::Monitor, 2), 50.0);
        // After the restart the stored maximum is kept but the scaling is off again.
        QVERIFY(!restarted.isOn(SignalScaling::User::Monitor, 2));
        QCOMPARE(restarted.maximum(SignalScaling::User::Trend, 6), 750.0);
        QCOMPARE(restarted.maximum(SignalScaling::User::Monitor, 4), 100.0);
        QCOMPARE(SignalScaling::caption(SignalScaling::User::Monitor, 2), QStringLiteral("Monitor Signal 2 Scaling"));
        QCOMPARE(SignalScaling::caption(SignalScaling::User::Trend, 5),
                 QStringLiteral("Oscilloscope Signal 5 Scaling"));
    }

    // The sample gives 34 lines, and the date text is copied as it is. Signal indexes are
    // right-aligned in two characters ("S1= 2", "S4=12"), and each "No Network" node is written as
    // 0.
    void fileLayoutAndRoundTrip()
    {
        const MonitorFileData d = sampleData();
        const QStringList lines = monitorFileLines(d, QStringLiteral("13/12/2026"));
        QCOMPARE(lines.size(), 34);
        QCOMPARE(lines[0], QStringLiteral("[FILE INFO]"));
        QCOMPARE(lines[2], QStringLiteral("FILE TYPE  : KD SERIES ORVEX FILE 0.02.00"));
        QCOMPARE(lines[3], QStringLiteral("DATE       : 13/12/2026"));
        QCOMPARE(lines[5], QStringLiteral("Signal 1 : Output Frequency"));
        QCOMPARE(lines[13], QStringLiteral("Node 4 : No Network"));
        QCOMPARE(lines[15], QStringLiteral("[DRIVE TYPE]"));
        QCOMPARE(lines[17], QStringLiteral("N4007P5"));
        QCOMPARE(lines[21], QStringLiteral("4611"));
        QCOMPARE(lines[25], QStringLiteral("S1= 2;S2= 3;S3= 0;S4=12;"));
        QCOMPARE(lines[29], QStringLiteral("N1= 0;N2= 0;N3= 0;N4= 0;"));
        QCOMPARE(lines[33], QStringLiteral("M1= 0;M2= 4;M3= 3;M4= 1;"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.KDM"));
        QVERIFY(writeMonitorFile(path, d));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The written file uses CRLF line ends, and an empty line follows the header.
        QVERIFY(bytes.startsWith("[FILE INFO]\r\n\r\nFILE TYPE"));
        QVERIFY(bytes.endsWith("M1= 0;M2= 4;M3= 3;M4= 1;\r\n"));
        QList<Report> reports;
        MonitorFileReader reader([&](MessageId id, int kind, const QString &t, int b) {
            reports.append({id, kind, t, b});
        });
        MonitorFileContent c;
        // Reading the file back reports nothing and restores the indexes, the meter types and the
        // firmware number.
        QVERIFY(reader.read(path, &c));
        QVERIFY(reports.isEmpty());
        QCOMPARE(c.signalIndexes, d.signalIndexes);
        QCOMPARE(c.meterTypes, d.meterTypes);
        QVERIFY(c.hasMeterTypes);
        QCOMPARE(c.firmwareNumber, 4611);
    }

    // Line numbers are 0-based positions in the sample layout: 15 is the drive-type header, 17 the
    // catalogue code, 21 the firmware number, 25 the signal line and 33 the meter line. Faults in
    // one line are confirmations that name the 1-based line (25 becomes 26); missing or bad blocks
    // are errors. An unknown catalogue code or firmware number aborts the read, and a cleared file
    // reports the drive type first.
    void fileRefusals_data()
    {
        QTest::addColumn<QStringList>("edits"); // "n=text" replaces line n (0-based), "-n" removes it
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("kind");
        QTest::addRow("signals before flash number")
            << QStringList{"19=", "20=", "21="}
            << QStringList{"Flash number Information must be set before parameter section !, file transfer aborted !",
                           " Timebase Information must be before osc.data !",
                           " Signal Information must be before osc.data !"}
            << int(Ui::Error);
        QTest::addRow("signals before both")
            << QStringList{"15=", "17=", "19=", "21="}
            << QStringList{"Flash number Information must be set before parameter section !, file transfer aborted !",
                           "Drive Type Information must be set before parameter section !, file transfer aborted !",
                           " Timebase Information must be before osc.data !",
                           " Signal Information must be before osc.data !"}
            << int(Ui::Error);
        QTest::addRow("signal index of 100") << QStringList{"25=S1=100;S2= 3;S3= 0;S4=12;"}
                                             << QStringList{"Error in line : 26 !"} << int(Ui::Confirmation);
        QTest::addRow("junk signal line") << QStringList{"25=S1= x;S2= 3;S3= 0;S4=12;"}
                                          << QStringList{"Error in line : 26 !"} << int(Ui::Confirmation);
        QTest::addRow("wrong letter meter line") << QStringList{"33=X1= 0;M2= 4;M3= 3;M4= 1;"}
                                                 << QStringList{"Error in line : 34 !"} << int(Ui::Confirmation);
        QTest::addRow("drive type line") << QStringList{"17=ZZ9999Q"}
                                         << QStringList{"DRIVE TYPE line Error, file transfer aborted !"}
                                         << int(Ui::Error);
        QTest::addRow("flash line") << QStringList{"21=1234567"}
                                    << QStringList{"FLASH NO. line Error, file transfer aborted !"} << int(Ui::Error);
        QTest::addRow("no drive type") << QStringList{"15=", "17=", "23=", "25="}
                                       << QStringList{"DRIVE TYPE INFORMATION MISSING !"} << int(Ui::Error);
        QTest::addRow("no signals") << QStringList{"23=", "25="} << QStringList{" SIGNAL INFORMATION MISSING !"}
                                    << int(Ui::Error);
        QTest::addRow("empty file") << QStringList{"*"} << QStringList{"DRIVE TYPE INFORMATION MISSING !"}
                                    << int(Ui::Error);
    }

    // The content is pre-filled with 9s to prove that a refused file stores none of its signal
    // indexes. Every report must carry the row's kind, and the texts must arrive in the row's
    // order.
    void fileRefusals()
    {
        QFETCH(QStringList, edits);
        QFETCH(QStringList, texts);
        QFETCH(int, kind);
        QStringList lines = monitorFileLines(sampleData(), QStringLiteral("today"));
        for (const QString &e : edits) {
            // "*" clears the whole file instead of editing one line.
            if (e == QLatin1String("*")) {
                lines.clear();
                continue;
            }
            const int eq = int(e.indexOf('='));
            lines[e.left(eq).toInt()] = e.mid(eq + 1);
        }
        QList<Report> reports;
        MonitorFileReader reader([&](MessageId id, int k, const QString &t, int b) { reports.append({id, k, t, b}); });
        MonitorFileContent c;
        c.signalIndexes = {9, 9, 9, 9};
        QVERIFY(!reader.readLines(toBytes(lines), &c));
        QCOMPARE(c.signalIndexes, (std::array<int, 4>{9, 9, 9, 9})); // nothing taken
        QStringList seen;
        for (const Report &r : reports) {
            seen << r.text;
            QCOMPARE(r.kind, kind);
        }
        QCOMPARE(seen, texts);
        if (kind == Ui::Confirmation)
            QCOMPARE(reports.first().buttons, int(Ui::Ok | Ui::Cancel));
    }

    void fileReadingTolerates()
    {
        QStringList lines = monitorFileLines(sampleData(), QStringLiteral("today"));
        lines[15] = QStringLiteral("   [drive type]  "); // any case, surrounding blanks
        lines[33] = QString();                           // no meter line
        lines[31] = QString();
        lines.insert(0, QStringLiteral("stray line before any header"));
        QList<Report> reports;
        MonitorFileReader reader([&](MessageId id, int k, const QString &t, int b) { reports.append({id, k, t, b}); });
        MonitorFileContent c;
        QVERIFY(reader.readLines(toBytes(lines), &c));
        QVERIFY(reports.isEmpty());
        QVERIFY(!c.hasMeterTypes);
        QCOMPARE(c.signalIndexes, (std::array<int, 4>{2, 3, 0, 12}));
    }

    // A path that cannot be opened gives one warning, made of "FILE ERROR!", a carriage return,
    // the path and ": missing", and read returns false.
    void unreadableFile()
    {
        QList<Report> reports;
        MonitorFileReader reader([&](MessageId id, int k, const QString &t, int b) { reports.append({id, k, t, b}); });
        QVERIFY(!reader.read(QStringLiteral("/nonexistent/dir/x.KDM"), nullptr));
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].text, QStringLiteral("FILE ERROR!\r/nonexistent/dir/x.KDM: missing"));
        QCOMPARE(reports[0].kind, int(Ui::Warning));
    }
};

QTEST_MAIN(TestMonitorRules)
#include "tst_monitorrules.moc"
