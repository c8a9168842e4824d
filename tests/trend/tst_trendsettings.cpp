// The recorder's stored settings: defaults of an empty store, the fallbacks
// of values out of range, the round trip, the colours and the custom scaling
// fields' rules.

#include "trend/trendkeys.h"
#include "trend/trendsettings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Checks how TrendSettings restores from and stores into a QSettings ini file: defaults from an
// empty store, how values out of range are read and whether they are written back, the full round
// trip, colour numbers, the three-character units and the rules applied when a custom scaling
// field is left. Every test takes a new store from freshStore, so no test sees another's keys.
// Stored keys count channels from 1, while the arrays in TrendSettings count from 0, so
// SIGNAL3/CHANNELLW3 is lineWidth[2] and COLORSIG2 is colours[1].
class TestTrendSettings : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts the stores made so far, giving each one its own file name (KD1.ini, KD2.ini and so
    // on) in the shared temporary directory.
    int m_files = 0;

    std::unique_ptr<QSettings> freshStore()
    {
        return std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("KD%1.ini").arg(++m_files)),
                                           QSettings::IniFormat);
    }

private slots:
    void emptyStoreGivesTheDefaults()
    {
        auto store = freshStore();
        const TrendSettings s = TrendSettings::restore(*store);
        QVERIFY(!s.legend);
        QVERIFY(s.ampm);
        QCOMPARE(s.grid, 0);
        QCOMPARE(s.yScale, 0);
        QVERIFY(s.autoY && s.maxY && s.minY);
        QVERIFY(!s.realValues);
        // Colour numbers hold red in the low byte, so 255 is red and 16711680 (0xFF0000) is blue,
        // as the channel colours below confirm.
        QCOMPARE(s.colours, (std::array<unsigned, 6>{255, 16711680, 0, 32768, 8388736, 16776960}));
        QCOMPARE(s.channelColour(0), QColor(Qt::red));
        QCOMPARE(s.channelColour(1), QColor(Qt::blue));
        QCOMPARE(s.channelColour(3), QColor(0, 128, 0));
        QCOMPARE(s.channelColour(4), QColor(128, 0, 128));
        QCOMPARE(s.channelColour(5), QColor(0, 255, 255));
        for (int n = 0; n < 6; ++n) {
            QCOMPARE(s.lineWidth[size_t(n)], 1);
            QCOMPARE(s.scaleMin[size_t(n)], QStringLiteral("0.00"));
            QCOMPARE(s.scaleMax[size_t(n)], QStringLiteral("100.00"));
            QVERIFY(!s.scaleActive[size_t(n)]);
            QVERIFY(s.units[size_t(n)].isEmpty());
        }
        QCOMPARE(TrendSettings::linePixels(s.lineWidth[0]), 4); // "2X"
        // With Y range 0 the minimum is 0; the round trip shows Y range 1 gives -120.
        QCOMPARE(s.yMinimum(), 0.0);
        // The AM/PM flag picks a 12-hour axis format; when it is off, "HH:mm:ss.zzz" is used.
        QCOMPARE(s.axisTimeFormat(), QStringLiteral("hh:mm:ss.zzz AP"));
        // With no scaling key stored, the fixed maximum falls back to 100.
        QCOMPARE(TrendSettings::fixedMaximum(*store, 0), 100.0);
        QVERIFY(store->allKeys().isEmpty()); // nothing written by reading defaults
    }

    void storedValuesOutOfRange_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("read");
        QTest::addColumn<QString>("storedAfter");
        // Grid 0 to 5 is read as stored and anything else as 0, while the bad text stays in the
        // store.
        QTest::newRow("grid 9 is solid") << "OSC/SETTINGS/OSC/Grid"
                                         << "9" << 0 << "9";
        QTest::newRow("grid 5 is none") << "OSC/SETTINGS/OSC/Grid"
                                        << "5" << 5 << "5";
        QTest::newRow("grid -1 is solid") << "OSC/SETTINGS/OSC/Grid"
                                          << "-1" << 0 << "-1";
        QTest::newRow("y range 1") << "OSC/SETTINGS/OSC/YSCALE"
                                   << "1" << 1 << "1";
        // Y range accepts only 0 and 1; anything else is read as 0, and here the 0 is also written
        // back.
        QTest::newRow("y range 2 stored back") << "OSC/SETTINGS/OSC/YSCALE"
                                               << "2" << 0 << "0";
        QTest::newRow("y range text stored back") << "OSC/SETTINGS/OSC/YSCALE"
                                                  << "x" << 0 << "0";
        // Line width accepts 0 to 3; other values read as 0 and are left in the store.
        QTest::newRow("line width 7 is 1X") << "OSC/SETTINGS/SIGNAL3/CHANNELLW3"
                                            << "7" << 0 << "7";
        QTest::newRow("line width 3 is 4X") << "OSC/SETTINGS/SIGNAL3/CHANNELLW3"
                                            << "3" << 3 << "3";
        QTest::newRow("line width -1 is 1X") << "OSC/SETTINGS/SIGNAL3/CHANNELLW3"
                                             << "-1" << 0 << "-1";
        QTest::newRow("colour") << "OSC/SETTINGS/COLORS/COLORSIG2"
                                << "65280" << 65280 << "65280";
        // A colour must be a number below 16777216, the first value past 24 bits; otherwise
        // channel 2 keeps its default 16711680 and the stored text is left alone.
        QTest::newRow("colour not a number") << "OSC/SETTINGS/COLORS/COLORSIG2"
                                             << "green" << 16711680 << "green";
        QTest::newRow("colour too large") << "OSC/SETTINGS/COLORS/COLORSIG2"
                                          << "16777216" << 16711680 << "16777216";
    }
    void storedValuesOutOfRange()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(int, read);
        QFETCH(QString, storedAfter);
        auto store = freshStore();
        store->setValue(key, stored);
        const TrendSettings s = TrendSettings::restore(*store);
        // -99 cannot come from any branch, so a branch that fails to assign would show up.
        int value = -99;
        if (key.endsWith(QLatin1String("Grid")))
            value = s.grid;
        else if (key.endsWith(QLatin1String("YSCALE")))
            value = s.yScale;
        else if (key.contains(QLatin1String("CHANNELLW")))
            value = s.lineWidth[2];
        else
            value = int(s.colours[1]);
        QCOMPARE(value, read);
        QCOMPARE(store->value(key).toString(), storedAfter);
    }

    void everyValueRoundTrips()
    {
        auto store = freshStore();
        TrendSettings s;
        s.legend = true;
        s.ampm = false;
        s.grid = 3;
        s.yScale = 1;
        s.autoY = false;
        s.maxY = false;
        s.minY = true;
        s.realValues = true;
        // Uses every allowed line width, 0 to 3.
        s.lineWidth = {0, 1, 2, 3, 2, 1};
        for (int n = 0; n < 6; ++n) {
            s.scaleMin[size_t(n)] = QString::number(-n, 'f', 2);
            s.scaleMax[size_t(n)] = QString::number(10 * n, 'f', 2);
            s.scaleActive[size_t(n)] = n % 2 == 1;
            s.units[size_t(n)] = QStringLiteral("U%1").arg(n);
        }
        s.store(*store);
        // The colours are not written on close but at each change.
        QVERIFY(!store->contains(QStringLiteral("OSC/SETTINGS/COLORS/COLORSIG1")));
        // storeColour writes one channel at once; index 4 here is the array position read back as
        // colours[4].
        TrendSettings::storeColour(*store, 4, 123456);
        // Flushes to the file so the second QSettings opened on it reads the written values.
        store->sync();

        QSettings again(store->fileName(), QSettings::IniFormat);
        const TrendSettings r = TrendSettings::restore(again);
        QVERIFY(r.legend);
        QVERIFY(!r.ampm);
        QCOMPARE(r.grid, 3);
        QCOMPARE(r.yScale, 1);
        QCOMPARE(r.yMinimum(), -120.0);
        QVERIFY(!r.autoY && !r.maxY && r.minY);
        QVERIFY(r.realValues);
        QCOMPARE(r.lineWidth, s.lineWidth);
        QCOMPARE(r.scaleMin, s.scaleMin);
        QCOMPARE(r.scaleMax, s.scaleMax);
        QCOMPARE(r.scaleActive, s.scaleActive);
        QCOMPARE(r.units, s.units);
        QCOMPARE(r.colours[4], 123456u);
        // A colour that was never written still restores to its default.
        QCOMPARE(r.colours[0], 255u);
        QCOMPARE(r.axisTimeFormat(), QStringLiteral("HH:mm:ss.zzz"));
        // units[1] is stored under OSCALE_UNIT2 and lineWidth[3] under CHANNELLW4, since the keys
        // count from 1.
        QCOMPARE(again.value(QStringLiteral("OSC/SETTINGS/SCALE/OSCALE_UNIT2")).toString(), QStringLiteral("U1"));
        QCOMPARE(again.value(QStringLiteral("OSC/SETTINGS/SIGNAL4/CHANNELLW4")).toString(), QStringLiteral("3"));
    }

    void unitsKeepThreeCharacters()
    {
        auto store = freshStore();
        store->setValue(QStringLiteral("OSC/SETTINGS/SCALE/OSCALE_UNIT1"), QStringLiteral("rpm/s"));
        // Restore keeps only the first three characters, so "rpm/s" becomes "rpm".
        QCOMPARE(TrendSettings::restore(*store).units[0], QStringLiteral("rpm"));
    }

    void colourNumbers()
    {
        // Red goes to the low byte and blue to the high byte: (0x12, 0x34, 0x56) packs to
        // 0x563412, and colour unpacks it the same way.
        QCOMPARE(TrendSettings::colourNumber(QColor(0x12, 0x34, 0x56)), 0x563412u);
        QCOMPARE(TrendSettings::colour(0x563412u), QColor(0x12, 0x34, 0x56));
    }

    void scalingFields_data()
    {
        QTest::addColumn<bool>("maximumField");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("result"); // empty: refused, the text stays
        // Leaving a field limits the value to -2000 to 2000 and rewrites it with two decimals; a
        // minimum above the maximum, or a maximum below the minimum, returns no value, and equal
        // values are accepted.
        QTest::newRow("minimum rewritten") << false << "5"
                                           << "100.00"
                                           << "5.00";
        QTest::newRow("minimum above maximum") << false << "150"
                                               << "100.00"
                                               << "";
        QTest::newRow("minimum limited") << false << "-5000"
                                         << "100.00"
                                         << "-2000.00";
        QTest::newRow("maximum limited") << true << "0.00"
                                         << "9999"
                                         << "2000.00";
        QTest::newRow("maximum below minimum") << true << "10.00"
                                               << "5"
                                               << "";
        QTest::newRow("maximum equal to minimum") << true << "10.00"
                                                  << "10"
                                                  << "10.00";
    }
    void scalingFields()
    {
        QFETCH(bool, maximumField);
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(QString, result);
        const std::optional<QString> r = maximumField ? TrendSettings::leaveScalingMaximum(minimum, maximum)
                                                      : TrendSettings::leaveScalingMinimum(minimum, maximum);
        QCOMPARE(r.value_or(QString()), result);
        // The message text is compared word for word.
        QCOMPARE(TrendText::ScalingOrder, QStringLiteral("Minimum level exceeds maximum level!"));
    }

    void fixedMaximumOfTheScalingWindow()
    {
        auto store = freshStore();
        // fixedMaximum reads the SCL key numbered channel + 1, so channel 1 reads OSCALE2.
        store->setValue(QStringLiteral("SCL/SETTINGS/SCALE/OSCALE2"), QStringLiteral("50.00"));
        store->setValue(QStringLiteral("SCL/SETTINGS/SCALE/OSCALE3"), QStringLiteral("abc"));
        QCOMPARE(TrendSettings::fixedMaximum(*store, 1), 50.0);
        // Text that is not a number falls back to 100.
        QCOMPARE(TrendSettings::fixedMaximum(*store, 2), 100.0);
    }
};

QTEST_MAIN(TestTrendSettings)
#include "tst_trendsettings.moc"
