/*
 * Tests how LedBar maps a percentage to lit segments, which colour each segment has, and what it
 * paints. The percentage is expected to be clamped to 0..100, with NaN ignored, and the lit count
 * is the percentage divided by the segment width, rounded to the nearest whole with halves going
 * up. Rendering is checked by sampling each segmentCentre in a grabbed image, so the centre
 * geometry, segmentColour and the painted result must agree.
 */
#include "gui/widgets/ledbar.h"

#include <QImage>
#include <QTest>

#include <limits>

class TestLedBar : public QObject {
    Q_OBJECT

private slots:
    void litSegments_data();
    void litSegments();
    void segmentColours_data();
    void segmentColours();
    void renderedSegments_data();
    void renderedSegments();
};

void TestLedBar::litSegments_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("held");
    QTest::addColumn<int>("lit");

    // Twenty segments of five percent each.
    QTest::newRow("empty") << 0.0 << 0.0 << 0;
    // With 5 percent per segment, 2.4 is 0.48 of a segment and rounds to 0; 2.5 is exactly half a
    // segment and rounds up to 1.
    QTest::newRow("below half a segment") << 2.4 << 2.4 << 0;
    QTest::newRow("half a segment") << 2.5 << 2.5 << 1;
    QTest::newRow("half way") << 50.0 << 50.0 << 10;
    QTest::newRow("full") << 100.0 << 100.0 << 20;
    QTest::newRow("negative held at zero") << -5.0 << 0.0 << 0;
    QTest::newRow("over full held at 100") << 150.0 << 100.0 << 20;
    // NaN is not clamped; it leaves the starting value of 0 in place.
    QTest::newRow("NaN ignored") << std::numeric_limits<double>::quiet_NaN() << 0.0 << 0;
}

void TestLedBar::litSegments()
{
    QFETCH(double, percent);
    QFETCH(double, held);
    QFETCH(int, lit);

    LedBar bar;
    QCOMPARE(bar.segmentCount(), 20);
    bar.setPercent(percent);
    QCOMPARE(bar.percent(), held);
    QCOMPARE(bar.litSegmentCount(), lit);
}

void TestLedBar::segmentColours_data()
{
    QTest::addColumn<int>("segmentCount");
    QTest::addColumn<QString>("colours"); // one letter per segment: g, y, r

    // With twenty segments, segments 16 and 17 (80 to 90 percent) are yellow and the top two are
    // red; with ten, one of each; with five, only the last is yellow and none is red.
    QTest::newRow("twenty") << 20 << "ggggggggggggggggyyrr";
    QTest::newRow("ten") << 10 << "ggggggggyr";
    QTest::newRow("five") << 5 << "ggggy";
}

void TestLedBar::segmentColours()
{
    QFETCH(int, segmentCount);
    QFETCH(QString, colours);

    LedBar bar;
    bar.setSegmentCount(segmentCount);
    QString actual;
    for (int i = 0; i < segmentCount; ++i) {
        // The hue windows match colours loosely, so the exact shades can change; '?' marks any hue
        // outside the three windows so the failing position shows in the compared string.
        const int hue = bar.segmentColour(i).hsvHue();
        actual += (hue >= 90 && hue <= 150)   ? 'g'
                  : (hue >= 40 && hue <= 70)  ? 'y'
                  : (hue <= 15 || hue >= 345) ? 'r'
                                              : '?';
    }
    QCOMPARE(actual, colours);
}

void TestLedBar::renderedSegments_data()
{
    QTest::addColumn<int>("orientation");
    QTest::newRow("horizontal") << int(Qt::Horizontal);
    QTest::newRow("vertical") << int(Qt::Vertical);
}

void TestLedBar::renderedSegments()
{
    QFETCH(int, orientation);

    LedBar bar;
    bar.setOrientation(Qt::Orientation(orientation));
    bar.resize(bar.sizeHint());
    // 95 divided by 5 is exactly 19, so no rounding is involved.
    bar.setPercent(95.0); // nineteen of twenty lit
    QCOMPARE(bar.litSegmentCount(), 19);
    const QImage image = bar.grab().toImage();
    for (int i = 0; i < bar.segmentCount(); ++i) {
        // segmentCentre returns a QPointF, and toPoint rounds it to the pixel that is sampled.
        const QColor shown = image.pixelColor(bar.segmentCentre(i).toPoint());
        // Lit segments must show exactly their segmentColour; the unlit top segment must differ
        // from its colour and have an HSV value below 0xa0.
        if (i < 19)
            QCOMPARE(shown, bar.segmentColour(i));
        else
            QVERIFY2(shown != bar.segmentColour(i) && shown.value() < 0xa0, qPrintable(shown.name()));
    }
    // Vertical bars fill from the bottom.
    if (orientation == Qt::Vertical)
        QVERIFY(bar.segmentCentre(0).y() > bar.segmentCentre(1).y());
    else
        QVERIFY(bar.segmentCentre(0).x() < bar.segmentCentre(1).x());
}

QTEST_MAIN(TestLedBar)
#include "tst_ledbar.moc"
