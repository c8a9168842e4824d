/*
 * Tests Knob's clamping of set values, its value text for a given number of decimals, the mapping
 * from a mouse point to a value, the signals a drag emits, and that it starts read-only and then
 * ignores the mouse. onKnob turns an angle into a widget point on the knob body. In that angle
 * convention 225 degrees (lower left) is the low end, -45 degrees (lower right) is the high end,
 * and the 270 degrees between them are swept clockwise.
 */
#include "gui/widgets/knob.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// A point at angle degrees (counter-clockwise from three o'clock) on the knob's body.
QPoint onKnob(const Knob &knob, double angle)
{
    // The y term is negated because widget y grows downward, so positive angles point up. Taking
    // 0.7 of the radius keeps the point inside the body.
    const double a = angle * M_PI / 180.0;
    const double r = knob.knobRadius() * 0.7;
    return (knob.knobCentre() + QPointF(std::cos(a) * r, -std::sin(a) * r)).toPoint();
}

} // namespace

class TestKnob : public QObject {
    Q_OBJECT

private slots:
    void valueIsHeldInRange_data();
    void valueIsHeldInRange();
    void valueText_data();
    void valueText();
    void dragPositions_data();
    void dragPositions();
    void dragReportsMovesAndRelease();
    void readOnlyIgnoresMouse();
};

void TestKnob::valueIsHeldInRange_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("input");
    QTest::addColumn<double>("expected");

    QTest::newRow("inside") << 0.0 << 100.0 << 2.5 << 2.5;
    QTest::newRow("above") << 0.0 << 100.0 << 327.67 << 100.0;
    QTest::newRow("below") << 0.0 << 100.0 << -1.0 << 0.0;
    QTest::newRow("NaN ignored") << 0.0 << 100.0 << std::numeric_limits<double>::quiet_NaN() << 0.0;
    // With the bounds reversed, an input of 3 between them comes back as the minimum, 5.
    QTest::newRow("maximum below minimum") << 5.0 << 1.0 << 3.0 << 5.0;
}

void TestKnob::valueIsHeldInRange()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, input);
    QFETCH(double, expected);

    Knob knob;
    knob.setRange(minimum, maximum);
    knob.setValue(input);
    QCOMPARE(knob.value(), expected);
}

void TestKnob::valueText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    // The controller's gain with two decimals and its integral time with one.
    QTest::newRow("P-gain") << 2.5 << 2 << "2.50";
    QTest::newRow("I-time") << 40.3 << 1 << "40.3";
    QTest::newRow("D at zero") << 0.0 << 0 << "0";
    // Nine requested decimals give six in the text.
    QTest::newRow("decimals above the limit") << 1.0 << 9 << "1.000000";
    // The pointer stops at the end of the dial; the number is the drive's.
    QTest::newRow("beyond the dial") << 327.67 << 2 << "327.67";
}

void TestKnob::valueText()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);

    Knob knob;
    knob.setDecimals(decimals);
    knob.setValue(value);
    QCOMPARE(knob.valueText(), text);
}

void TestKnob::dragPositions_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("expected");

    QTest::newRow("straight up is the middle") << 90.0 << 50.0;
    QTest::newRow("lower left end") << 225.0 << 0.0;
    QTest::newRow("lower right end") << -45.0 << 100.0;
    // 180 degrees lies 45 degrees past the low end, so the value is about 16.67.
    QTest::newRow("left") << 180.0 << 100.0 * 45.0 / 270.0;
    // The gap around the bottom splits between the ends: 260 degrees reads as 0 and 280 degrees
    // reads as 100.
    QTest::newRow("gap left of bottom") << 260.0 << 0.0;
    QTest::newRow("gap right of bottom") << 280.0 << 100.0;
}

void TestKnob::dragPositions()
{
    QFETCH(double, angle);
    QFETCH(double, expected);

    Knob knob;
    knob.resize(knob.sizeHint());
    // The tolerance of 1.5 allows for rounding the point to whole pixels.
    QVERIFY(std::abs(knob.valueAt(onKnob(knob, angle)) - expected) < 1.5);
}

void TestKnob::dragReportsMovesAndRelease()
{
    Knob knob;
    // Knob starts read-only, as readOnlyIgnoresMouse asserts, so dragging needs this call.
    knob.setReadOnly(false);
    knob.resize(knob.sizeHint());
    QSignalSpy moved(&knob, &Knob::moved);
    QSignalSpy released(&knob, &Knob::released);

    QTest::mousePress(&knob, Qt::LeftButton, {}, onKnob(knob, 90.0));
    QVERIFY(knob.isDragging());
    QVERIFY(std::abs(knob.value() - 50.0) < 1.5);
    QTest::mouseMove(&knob, onKnob(knob, 0.0));
    // Three o'clock lies 225 degrees past the low end, which gives about 83.3.
    QVERIFY(std::abs(knob.value() - 100.0 * 225.0 / 270.0) < 1.5);
    QCOMPARE(released.size(), 0);
    QTest::mouseRelease(&knob, Qt::LeftButton, {}, onKnob(knob, 0.0));
    QVERIFY(!knob.isDragging());
    // The press and the move each count as movement, so moved fires at least twice, while released
    // fires once with the final value.
    QVERIFY(moved.size() >= 2);
    QCOMPARE(released.size(), 1);
    QCOMPARE(released.first().first().toDouble(), knob.value());

    // Setting the value from the program is no user movement.
    moved.clear();
    knob.setValue(10.0);
    QCOMPARE(moved.size(), 0);
}

void TestKnob::readOnlyIgnoresMouse()
{
    Knob knob;
    QVERIFY(knob.isReadOnly());
    knob.resize(knob.sizeHint());
    knob.setValue(20.0);
    QSignalSpy released(&knob, &Knob::released);
    // A press at the top would set about 50 on an editable knob; here the value stays at 20.
    QTest::mousePress(&knob, Qt::LeftButton, {}, onKnob(knob, 90.0));
    QTest::mouseRelease(&knob, Qt::LeftButton, {}, onKnob(knob, 90.0));
    QCOMPARE(knob.value(), 20.0);
    QCOMPARE(released.size(), 0);
}

QTEST_MAIN(TestKnob)
#include "tst_knob.moc"
