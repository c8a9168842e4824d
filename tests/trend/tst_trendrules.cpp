// The recorder's rules without a drive: which signals it offers, the
// conversion of raw values by signal kind, the scale pair, the time base,
// the sample rate and the trigger level.

#include "params/parameterdatabase.h"
#include "poll/signallist.h"
#include "trend/trendconversion.h"
#include "trend/trendtiming.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Exercises the recorder's rules without a drive: which signals SignalList offers, how
// convertTrendValue and trendSampleValue turn a raw 16-bit word into a value by signal kind, the
// scale pair from trendScalePair, and the timing helpers TrendTimeBase, TrendSampleRate and
// TrendTrigger. Data-driven slots pair a _data table with a check, so each row is one case. Signal
// definitions come either from a built ParameterDatabase or from the local helper, so kind, scale
// and range can be varied one at a time.
class TestTrendRules : public QObject {
    Q_OBJECT

    static SignalDefinition signal(int kind, float scale, float min = 0, float max = 100)
    {
        SignalDefinition d;
        d.kind = quint8(kind);
        d.scale = scale;
        d.min = min;
        d.max = max;
        d.sequenceNo = 7;
        return d;
    }

private slots:
    void signalListOffersRecordableKinds()
    {
        ParameterDatabase db;
        // The database must be built before the list can be rebuilt from it.
        QVERIFY(db.buildAll());
        SignalList list(SignalList::Filter::Trend);
        // A new list always needs a rebuild; after one it reports none until the database changes,
        // as the software index change below shows.
        QVERIFY(list.needsRebuild(db));
        list.rebuild(db);
        QVERIFY(!list.needsRebuild(db));
        // Entry 0 is the "NOT USED" placeholder, ahead of the real signals.
        QCOMPARE(list.names().value(0), QStringLiteral("NOT USED"));
        QVERIFY(list.names().contains(QStringLiteral("Motor Current")));
        // Kind 32 is the last offered kind and 33 the first refused one, matching the k >= 33
        // border in the kindsOffered table.
        QVERIFY(list.names().contains(QStringLiteral("Logic Input LI13")));  // kind 32
        QVERIFY(!list.names().contains(QStringLiteral("Logic Input LI14"))); // kind 33
        // Each entry, the placeholder included, maps back to a table row whose kind passes the
        // trend filter and whose name matches, so names and positions stay in step.
        for (int i = 0; i < list.size(); ++i) {
            const SignalDefinition &d = db.signalTable()[list.signalPosition(i)];
            QVERIFY(SignalList::kindOffered(SignalList::Filter::Trend, d.kind));
            QCOMPARE(d.name, list.names()[i]);
        }
        // Asking one past the last entry gives -1 rather than a table position.
        QCOMPARE(list.signalPosition(list.size()), -1);
        // Another software index builds anew.
        db.setSoftwareIndex(db.softwareIndex() + 1);
        QVERIFY(list.needsRebuild(db));
    }

    void kindsOffered_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("offered");
        // Covers kinds 0 to 36: refused are 1, 2, 5, 11 to 19 and every kind from 33 up, so kind
        // 10 is offered and kind 11 is not.
        for (int k = 0; k <= 36; ++k) {
            const bool offered = !(k == 1 || k == 2 || k == 5 || (k >= 11 && k <= 19) || k >= 33);
            QTest::addRow("kind %d", k) << k << offered;
        }
    }
    void kindsOffered()
    {
        QFETCH(int, kind);
        QFETCH(bool, offered);
        QCOMPARE(SignalList::kindOffered(SignalList::Filter::Trend, kind), offered);
    }

    void disabledOrOtherPageIsNotOffered()
    {
        ParameterDatabase db;
        QVERIFY(db.buildAll());
        // Row 1 qualifies as built; each check below starts again from that row and changes one
        // field, so a refusal is caused by that field alone.
        SignalDefinition d = db.signalTable()[1];
        QVERIFY(SignalList::qualifies(SignalList::Filter::Trend, db, d));
        // Turning the signal off for the active mode is enough to drop it.
        d.enabledInMode[modeIndex(db.activeMode())] = 0;
        QVERIFY(!SignalList::qualifies(SignalList::Filter::Trend, db, d));
        d = db.signalTable()[1];
        d.pageId = QStringLiteral("U2");
        QVERIFY(!SignalList::qualifies(SignalList::Filter::Trend, db, d));
        d = db.signalTable()[1];
        // An empty software set also drops it.
        d.softwareSet.reset();
        QVERIFY(!SignalList::qualifies(SignalList::Filter::Trend, db, d));
    }

    void conversion_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<float>("scale");
        QTest::addColumn<float>("min");
        QTest::addColumn<int>("raw");
        QTest::addColumn<double>("expected");
        // Worked rows: 123 over scale 10 gives 12.3; with Min below zero 0xFFF6 is read as signed
        // -10, so -1.0; with Min 0 it is read unsigned as 65526, so 6552.6.
        QTest::addRow("plain unsigned") << 0 << 10.f << 0.f << 123 << 12.3;
        QTest::addRow("plain signed, Min < 0") << 0 << 10.f << -200.f << 0xFFF6 << -1.0;
        QTest::addRow("plain high word, Min 0") << 0 << 10.f << 0.f << 0xFFF6 << 6552.6;
        // 8192 over scale 81.92 gives 100.
        QTest::addRow("plain analogue input") << 0 << 81.92f << 0.f << 8192 << 100.0;
        QTest::addRow("current") << 3 << 10.f << 0.f << 205 << 20.5;
        QTest::addRow("frequency") << 4 << 10.f << -1600.f << 600 << 60.0;
        // A frequency signal keeps only the magnitude, so signed -10 over 10 gives 1.0 instead of
        // -1.0.
        QTest::addRow("frequency negative: magnitude") << 4 << 10.f << -1600.f << 0xFFF6 << 1.0;
        QTest::addRow("voltage") << 6 << 1.f << 0.f << 400 << 400.0;
        // Raw 4096 with the 20 passed as the last argument gives 10.0.
        QTest::addRow("kind 7 of rated current") << 7 << 1.f << 0.f << 4096 << 10.0;
        QTest::addRow("kind 7 signed") << 7 << 10.f << -100.f << 0xFFF6 << -1.0;
        QTest::addRow("kind 8") << 8 << 100.f << 0.f << 550 << 5.5;
        // 30 against the base's maxFrequency of 60 gives 0.5.
        QTest::addRow("kind 9 over maximum frequency") << 9 << 1.f << 0.f << 30 << 0.5;
        // 4096 is half of 8192, so 50 percent.
        QTest::addRow("kind 10 percent of 8192") << 10 << 1.f << 0.f << 4096 << 50.0;
    }
    void conversion()
    {
        QFETCH(int, kind);
        QFETCH(float, scale);
        QFETCH(float, min);
        QFETCH(int, raw);
        QFETCH(double, expected);
        SignalDefinition d = signal(kind, scale, min);
        ChannelBase base;
        // Only the kind 9 row depends on this maximum frequency.
        base.maxFrequency = 60;
        ParameterValues values;
        values.resize(1);
        // The same base, mode VF and 20 are passed for every row; only the definition and the raw
        // word vary.
        const TrendConversion c = convertTrendValue(d, values, 1, quint16(raw), base, ControlMode::VF, 20.f);
        QVERIFY(c.ok);
        // The value went through the signal's 32-bit slot.
        QCOMPARE(c.value, double(float(expected)));
        // The conversion also writes its result into values for the mode passed.
        QCOMPARE(values.value(1, ControlMode::VF), float(expected));
    }

    void bitSignals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("raw");
        QTest::addColumn<double>("expected");
        // Kind 20 reads bit 0, 22 bit 2, 23 bit 3 and 32 bit 12, so kind k tests bit k - 20 and
        // yields 1.0 or 0.0.
        QTest::addRow("bit 2 set") << 22 << 0x0004 << 1.0;
        QTest::addRow("bit 3 clear") << 23 << 0x0004 << 0.0;
        QTest::addRow("bit 0") << 20 << 0x0001 << 1.0;
        QTest::addRow("bit 12") << 32 << 0x1000 << 1.0;
    }
    void bitSignals()
    {
        QFETCH(int, kind);
        QFETCH(int, raw);
        QFETCH(double, expected);
        SignalDefinition d = signal(kind, 1, 0, 255);
        ParameterValues values;
        values.resize(1);
        // Bit kinds go through trendSampleValue, with an empty base and 0 as the last argument.
        const TrendConversion c = trendSampleValue(d, values, 1, quint16(raw), ChannelBase(), ControlMode::VF, 0);
        QVERIFY(c.ok);
        QCOMPARE(c.value, expected);
    }

    void kindOneIsTheStoredValue()
    {
        // Kind 1 ignores the raw word (999 here) and returns the value stored for the mode passed;
        // its scale of 0 is not refused.
        SignalDefinition d = signal(1, 0);
        ParameterValues values;
        values.resize(1);
        values.setValue(1, ControlMode::PG, 4.5f);
        const TrendConversion c = convertTrendValue(d, values, 1, 999, ChannelBase(), ControlMode::PG, 0);
        QVERIFY(c.ok);
        QCOMPARE(c.value, 4.5);
    }

    void scaleZeroIsATableError()
    {
        // For plain kind 0 a scale of 0 makes the conversion fail with ok false.
        SignalDefinition d = signal(0, 0);
        ParameterValues values;
        values.resize(1);
        QVERIFY(!convertTrendValue(d, values, 1, 5, ChannelBase(), ControlMode::VF, 0).ok);
    }

    void scalePairs_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("full");
        QTest::addColumn<double>("zero");
        // With range -200 to 200, plain and kind 9 take the signal's own range; current, frequency
        // and voltage follow the base's rated current, maximum frequency and motor voltage with
        // zero at 0; kind 7 gives 50 and kind 8 gives 11; a bit kind always spans 0 to 1.
        QTest::addRow("plain") << 0 << 200.0 << -200.0;
        QTest::addRow("current") << 3 << 20.5 << 0.0;
        QTest::addRow("frequency") << 4 << 50.0 << 0.0;
        QTest::addRow("voltage") << 6 << 400.0 << 0.0;
        QTest::addRow("kind 7") << 7 << 50.0 << 0.0;
        QTest::addRow("kind 8") << 8 << 11.0 << 0.0;
        QTest::addRow("kind 9") << 9 << 200.0 << -200.0;
        QTest::addRow("bit") << 25 << 1.0 << 0.0;
    }
    void scalePairs()
    {
        QFETCH(int, kind);
        QFETCH(double, full);
        QFETCH(double, zero);
        // Scale 10 and range -200 to 200 are the same for every row, so only the kind picks the
        // pair.
        const SignalDefinition d = signal(kind, 10, -200, 200);
        ChannelBase base;
        base.ratedCurrent = 20.5f;
        base.maxFrequency = 50;
        base.motorVoltage = 400;
        const ScalePair p = trendScalePair(d, base);
        QCOMPARE(p.full, full);
        QCOMPARE(p.zero, zero);
    }

    void timeBase_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("knob");
        QTest::addColumn<double>("span");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("minimum");
        // Index 1 is the 20 s item and the knob is a percentage: 20 s at 50 shows "10.00 s", span
        // 20 × 0.000011574 × 50/100 = 0.00011574.
        QTest::addRow("20 s at 50") << 1 << 50 << 0.00011574 << "10.00 s"
                                    << "0.20";
        QTest::addRow("20 s at 100") << 1 << 100 << 0.00023148 << "20.00 s"
                                     << "0.20";
        QTest::addRow("20 s at 1") << 1 << 1 << 0.0000023148 << "0.20 s"
                                   << "0.20";
        // The minimum label is the item's value divided by 100 in its own unit: 20 s gives "0.20",
        // 1 min gives "0.01", 24 hrs gives "0.24".
        QTest::addRow("1 min at 50") << 3 << 50 << 0.00034722 << "0.50 min"
                                     << "0.01";
        QTest::addRow("24 hrs at 100") << 19 << 100 << 0.9999936 << "24.00 hr"
                                       << "0.24";
        // Index 20 is past the 20 items: both labels are empty, while span still returns a value.
        QTest::addRow("outside the list") << 20 << 50 << 0.000034722 << ""
                                          << "";
    }
    void timeBase()
    {
        QFETCH(int, index);
        QFETCH(int, knob);
        QFETCH(double, span);
        QFETCH(QString, label);
        QFETCH(QString, minimum);
        TrendTimeBase t;
        t.index = index;
        t.knob = knob;
        QCOMPARE(t.span(), span);
        QCOMPARE(t.spanLabel(), label);
        QCOMPARE(t.minimumLabel(), minimum);
    }

    void timeBaseItems()
    {
        const QStringList items = TrendTimeBase::items();
        QCOMPARE(items.size(), 20);
        QCOMPARE(items.first(), QStringLiteral("10 s"));
        QCOMPARE(items.last(), QStringLiteral("24 hrs"));
        // Each base value is the item's seconds times 0.000011574.
        QCOMPARE(TrendTimeBase::baseValue(8), 600 * 0.000011574);
    }

    void storedTimeBase_data()
    {
        QTest::addColumn<QVariant>("index");
        QTest::addColumn<QVariant>("knob");
        QTest::addColumn<int>("restoredIndex");
        QTest::addColumn<int>("restoredKnob");
        QTest::addColumn<QString>("storedIndex");
        QTest::addColumn<QString>("storedKnob");
        // With nothing stored, index 1 and knob 50 are the defaults and nothing is written.
        QTest::addRow("none stored") << QVariant() << QVariant() << 1 << 50 << ""
                                     << "";
        QTest::addRow("valid") << QVariant("7") << QVariant("80") << 7 << 80 << "7"
                               << "80";
        // An index beyond the list falls back to 1 and that 1 is written back.
        QTest::addRow("index out of range") << QVariant("25") << QVariant("80") << 1 << 80 << "1"
                                            << "80";
        // A knob outside 1 to 100 sets both values back to 1 and 50, yet only the knob is written
        // back; the stored index keeps its old text.
        QTest::addRow("knob out of range") << QVariant("7") << QVariant("0") << 1 << 50 << "7"
                                           << "50";
        QTest::addRow("knob above 100") << QVariant("3") << QVariant("101") << 1 << 50 << "3"
                                        << "50";
    }
    void storedTimeBase()
    {
        QFETCH(QVariant, index);
        QFETCH(QVariant, knob);
        QFETCH(int, restoredIndex);
        QFETCH(int, restoredKnob);
        QFETCH(QString, storedIndex);
        QFETCH(QString, storedKnob);
        // Each row gets its own file in a new temporary directory, so rows never see each other's
        // keys.
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        if (index.isValid())
            store.setValue(QStringLiteral("OSC/SETTINGS/OSC/TIMEBASE"), index);
        if (knob.isValid())
            store.setValue(QStringLiteral("OSC/SETTINGS/OSC/TIMEBASE_KNB"), knob);
        const TrendTimeBase t = TrendTimeBase::restore(store);
        QCOMPARE(t.index, restoredIndex);
        QCOMPARE(t.knob, restoredKnob);
        QCOMPARE(store.value(QStringLiteral("OSC/SETTINGS/OSC/TIMEBASE")).toString(), storedIndex);
        QCOMPARE(store.value(QStringLiteral("OSC/SETTINGS/OSC/TIMEBASE_KNB")).toString(), storedKnob);
        // Whatever restore did, a stored index and knob must read back unchanged.
        TrendTimeBase changed;
        changed.index = 12;
        changed.knob = 33;
        changed.store(store);
        const TrendTimeBase back = TrendTimeBase::restore(store);
        QCOMPARE(back.index, 12);
        QCOMPARE(back.knob, 33);
    }

    void sampleRates()
    {
        QCOMPARE(TrendSampleRate::items(), (QStringList{"1", "5", "10", "15", "20", "Custom"}));
        const quint16 expected[] = {1, 5, 10, 15, 20};
        // Items 0 to 4 are fixed rates; the second argument only counts for the Custom item.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(TrendSampleRate::rateOfItem(i, 33), expected[i]);
        QCOMPARE(TrendSampleRate::rateOfItem(TrendSampleRate::CustomItem, 33), quint16(33));
        QCOMPARE(TrendSampleRate::valueOfText(QStringLiteral("25")), quint16(25));
        // Text is read as a 16-bit number, so "-1" wraps to 65535 and empty text gives 0;
        // atLeastOne then raises 0 to 1.
        QCOMPARE(TrendSampleRate::valueOfText(QStringLiteral("-1")), quint16(65535));
        QCOMPARE(TrendSampleRate::valueOfText(QStringLiteral("")), quint16(0));
        QCOMPARE(TrendSampleRate::atLeastOne(0), quint16(1));
        // Letters and a decimal point are refused, so only whole numbers can be typed.
        QVERIFY(!TrendSampleRate::acceptsCharacter(QLatin1Char('a')));
        QVERIFY(!TrendSampleRate::acceptsCharacter(QLatin1Char('.')));
    }

    void triggerLevel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("level");
        QTest::addColumn<QString>("rewritten");
        QTest::addRow("whole") << "10" << 10.0 << "10.00";
        QTest::addRow("negative") << "-2.5" << -2.5 << "-2.50";
        // Text that does not parse, empty text included, gives level 0, and every level is written
        // back with two decimals.
        QTest::addRow("not a number") << "1.2.3" << 0.0 << "0.00";
        QTest::addRow("empty") << "" << 0.0 << "0.00";
    }
    void triggerLevel()
    {
        QFETCH(QString, text);
        QFETCH(double, level);
        QFETCH(QString, rewritten);
        QCOMPARE(TrendTrigger::levelOfText(text), level);
        QCOMPARE(TrendTrigger::levelText(TrendTrigger::levelOfText(text)), rewritten);
    }

    void triggerGate()
    {
        TrendTrigger rise;
        rise.level = 10;
        // A rising trigger meets values at or above the level and a falling one values at or below
        // it, so the level itself meets both.
        QVERIFY(rise.meets(10));
        QVERIFY(rise.meets(12));
        QVERIFY(!rise.meets(9.99));
        TrendTrigger fall = rise;
        fall.fallEdge = true;
        QVERIFY(fall.meets(10));
        QVERIFY(fall.meets(3));
        QVERIFY(!fall.meets(10.01));
        // The trigger offers 7 channel choices and two edges.
        QCOMPARE(TrendTrigger::channelItems().size(), 7);
        QCOMPARE(TrendTrigger::edgeItems(), (QStringList{"Rise", "Fall"}));
    }
};

QTEST_GUILESS_MAIN(TestTrendRules)
#include "tst_trendrules.moc"
