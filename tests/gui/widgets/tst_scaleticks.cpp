/*
 * Tests ScaleTicks::forRange, which picks major tick positions for a range within a maximum count
 * and labels them. Labels carry as many decimals as the step needs, so a 2.5 step gives one
 * decimal and a 0.25 step gives two. The rows also expect ticks to stay inside the range, reversed
 * limits to be swapped, and an empty range to give a single tick. A second test checks the minor
 * ticks between majors.
 */
#include "gui/widgets/scaleticks.h"

#include <QTest>

class TestScaleTicks : public QObject {
    Q_OBJECT

private slots:
    void majorTicks_data();
    void majorTicks();
    void minorTicksLieBetweenMajors();
};

void TestScaleTicks::majorTicks_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("maxMajorCount");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("frequency 0..60") << 0.0 << 60.0 << 8 << QStringList{"0", "10", "20", "30", "40", "50", "60"};
    QTest::newRow("bipolar -200..200") << -200.0 << 200.0 << 8
                                       << QStringList{"-200", "-150", "-100", "-50", "0", "50", "100", "150", "200"};
    QTest::newRow("current 0..16.5 on 2.5 steps")
        << 0.0 << 16.5 << 8 << QStringList{"0.0", "2.5", "5.0", "7.5", "10.0", "12.5", "15.0"};
    // 460 is not a multiple of 100, so the last major tick is 400 and no tick is added at the end
    // of the range.
    QTest::newRow("voltage 0..460 ends between ticks")
        << 0.0 << 460.0 << 8 << QStringList{"0", "100", "200", "300", "400"};
    QTest::newRow("fractions 0..1") << 0.0 << 1.0 << 4 << QStringList{"0.00", "0.25", "0.50", "0.75", "1.00"};
    // 13 and 47 are not on the step, so the majors start at the first multiple of 10 inside the
    // range and stop at the last one.
    QTest::newRow("window not starting on a step") << 13.0 << 47.0 << 4 << QStringList{"20", "30", "40"};
    // 10..0 is treated as 0..10, and a limit of two majors still gives three ticks on a step of 5.
    QTest::newRow("reversed limits") << 10.0 << 0.0 << 2 << QStringList{"0", "5", "10"};
    QTest::newRow("empty range") << 5.0 << 5.0 << 8 << QStringList{"5"};
}

void TestScaleTicks::majorTicks()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, maxMajorCount);
    QFETCH(QStringList, labels);

    const ScaleTicks ticks = ScaleTicks::forRange(low, high, maxMajorCount);
    QStringList actual;
    for (double v : ticks.majors())
        actual << ticks.label(v);
    QCOMPARE(actual, labels);
}

void TestScaleTicks::minorTicksLieBetweenMajors()
{
    const ScaleTicks ticks = ScaleTicks::forRange(0.0, 60.0, 6);
    QCOMPARE(ticks.majorStep(), 10.0);
    // Five minor divisions per major step, none on a major tick.
    QCOMPARE(ticks.minors().size(), 6 * 4);
    for (double v : ticks.minors()) {
        QVERIFY2(!ticks.majors().contains(v), qPrintable(QString::number(v)));
        QVERIFY(v > 0.0 && v < 60.0);
    }
    // Minors lie a fifth of the 10 step apart, so the first one is at 2 and each interval holds
    // four of them (2, 4, 6, 8 after its major).
    QCOMPARE(ticks.minors().first(), 2.0);
}

QTEST_MAIN(TestScaleTicks)
#include "tst_scaleticks.moc"
