/*
 * Renders the angular gauge, the linear gauge in both orientations and the sliding scale with
 * grab(), then reads pixel colours at points each widget reports through its own bandPoint or
 * barPoint. bandsFor supplies the colour bands every band test installs, near compares colours
 * with a per-channel tolerance, and sample reads the pixel under a point. The rendering tests set
 * range, bands and value before grabbing, so the image shows those settings.
 * angularNeedleFollowsValue draws nothing and checks only the mapping from value to angle.
 */
#include "gui/widgets/angulargauge.h"
#include "gui/widgets/lineargauge.h"
#include "gui/widgets/slidingscale.h"

#include <QImage>
#include <QTest>

#include <memory>

namespace {

const QColor Green(0x20, 0xb0, 0x40);
const QColor Yellow(0xf0, 0xc8, 0x00);
const QColor Red(0xe0, 0x20, 0x20);

// The bands the monitor draws: three for a range from zero, five for a bipolar one.
QList<ColourBand> bandsFor(double minimum, double maximum)
{
    // The test rows treat each entry's value as the upper end of its band. For 0..60 the ends are
    // 48 (green), 54 (yellow) and 60 (red), so 47 is green, 51 yellow and 57 red.
    if (minimum >= 0.0)
        return {{0.8 * (maximum - minimum), Green}, {0.9 * (maximum - minimum), Yellow}, {maximum, Red}};
    // For -200..200 the ends are -180, -160, 160, 180 and 200, so -195 is red, -175 yellow, 35
    // green, 175 yellow and 195 red.
    return {
        {0.9 * minimum, Red}, {0.8 * minimum, Yellow}, {0.8 * maximum, Green}, {0.9 * maximum, Yellow}, {maximum, Red}};
}

// Only red, green and blue are compared; alpha is ignored.
bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QColor &c)
{
    return c.name();
}

// toPoint rounds to the nearest whole pixel.
QColor sample(const QImage &image, const QPointF &at)
{
    return image.pixelColor(at.toPoint());
}

} // namespace

class TestGauges : public QObject {
    Q_OBJECT

private slots:
    void bandPlacement_data();
    void bandPlacement();
    void disabledBandsAreGrey();
    void linearBarGrowsFromZero_data();
    void linearBarGrowsFromZero();
    void slidingScaleHatchesOutsideRange();
    void angularNeedleFollowsValue();
};

void TestGauges::bandPlacement_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("at");
    QTest::addColumn<QColor>("expected");

    struct Row {
        const char *name;
        double minimum, maximum, at;
        QColor expected;
    };
    // Sample points lie between the tick marks drawn across the angular gauge's bands.
    const Row rows[] = {
        {"unipolar low", 0, 60, 11, Green},
        {"unipolar below 0.8", 0, 60, 47, Green},
        {"unipolar yellow", 0, 60, 51, Yellow},
        {"unipolar red", 0, 60, 57, Red},
        {"bipolar bottom red", -200, 200, -195, Red},
        {"bipolar lower yellow", -200, 200, -175, Yellow},
        {"bipolar middle green", -200, 200, 35, Green},
        {"bipolar upper yellow", -200, 200, 175, Yellow},
        {"bipolar top red", -200, 200, 195, Red},
    };
    // Every row runs for each of the four kinds, giving 36 rows named like "SlidingScale: unipolar
    // red".
    for (const char *kind : {"AngularGauge", "LinearGauge horizontal", "LinearGauge vertical", "SlidingScale"}) {
        for (const Row &r : rows)
            QTest::newRow(qPrintable(QString(kind) + ": " + r.name))
                << QString(kind) << r.minimum << r.maximum << r.at << r.expected;
    }
}

void TestGauges::bandPlacement()
{
    QFETCH(QString, kind);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, at);
    QFETCH(QColor, expected);

    std::unique_ptr<MeterWidget> meter;
    QPointF point;
    // Every kind is owned through the shared MeterWidget base, so the range, band and value calls
    // below are the same for all of them.
    if (kind == "AngularGauge") {
        auto *g = new AngularGauge;
        meter.reset(g);
        g->resize(220, 220);
    } else if (kind.startsWith("LinearGauge")) {
        auto *g = new LinearGauge(kind.endsWith("vertical") ? Qt::Vertical : Qt::Horizontal);
        meter.reset(g);
        g->resize(g->sizeHint() * 1.5);
    } else {
        auto *s = new SlidingScale;
        meter.reset(s);
        s->resize(s->sizeHint() * 1.5);
        s->setSpan(2.2 * (maximum - minimum)); // the whole range in view
    }
    meter->setRange(minimum, maximum);
    // The value then goes to the end away from the sample. For 0..60, a sample at 51 lies above
    // the midpoint 30, so the value becomes 0; for -200..200, a sample at -195 puts the value at
    // 200.
    meter->setColourBands(bandsFor(minimum, maximum));
    // The value away from the sampled point so neither needle nor pointer covers it.
    meter->setValue(at > (minimum + maximum) / 2 ? minimum : maximum);
    meter->resetMaximum();

    // bandPoint is called on the concrete type. The last branch serves only the SlidingScale kind,
    // the only other kind the data produces.
    if (auto *angular = qobject_cast<AngularGauge *>(meter.get()))
        point = angular->bandPoint(at);
    else if (auto *linear = qobject_cast<LinearGauge *>(meter.get()))
        point = linear->bandPoint(at);
    else
        point = qobject_cast<SlidingScale *>(meter.get())->bandPoint(at);

    const QImage image = meter->grab().toImage();
    // A band point outside the widget fails the row instead of sampling off the image.
    QVERIFY(QRectF(image.rect()).contains(point));
    const QColor actual = sample(image, point);
    QVERIFY2(near(actual, expected), qPrintable(describe(actual) + " instead of " + describe(expected)));
}

// The samples at 11, 51 and 57 fall in the green, yellow and red bands of 0..60. Each must have
// exactly equal channels, with no tolerance.
void TestGauges::disabledBandsAreGrey()
{
    AngularGauge gauge;
    gauge.resize(200, 200);
    gauge.setRange(0, 60);
    gauge.setColourBands(bandsFor(0, 60));
    gauge.setEnabled(false);
    const QImage image = gauge.grab().toImage();
    for (double at : {11.0, 51.0, 57.0}) {
        const QColor c = sample(image, gauge.bandPoint(at));
        QVERIFY2(c.red() == c.green() && c.green() == c.blue(), qPrintable(describe(c)));
    }
}

// The range is always minimum..50. With a negative minimum the bar starts at zero: a value of 20
// fills 10 but not -10, and a value of -30 fills -10 but neither 10 nor -40.
void TestGauges::linearBarGrowsFromZero_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("filledAt");
    QTest::addColumn<double>("emptyAt");

    QTest::newRow("horizontal from the minimum") << int(Qt::Horizontal) << 0.0 << 30.0 << 5.0 << 40.0;
    QTest::newRow("horizontal from zero up") << int(Qt::Horizontal) << -50.0 << 20.0 << 10.0 << -10.0;
    QTest::newRow("horizontal from zero down") << int(Qt::Horizontal) << -50.0 << -30.0 << -10.0 << 10.0;
    QTest::newRow("vertical from the minimum") << int(Qt::Vertical) << 0.0 << 30.0 << 5.0 << 40.0;
    QTest::newRow("vertical from zero down") << int(Qt::Vertical) << -50.0 << -30.0 << -10.0 << -40.0;
}

void TestGauges::linearBarGrowsFromZero()
{
    QFETCH(int, orientation);
    QFETCH(double, minimum);
    QFETCH(double, value);
    QFETCH(double, filledAt);
    QFETCH(double, emptyAt);

    LinearGauge gauge{Qt::Orientation(orientation)};
    gauge.resize(gauge.sizeHint() * 1.5);
    gauge.setRange(minimum, 50.0);
    gauge.setValue(value);
    gauge.resetMaximum();
    const QImage image = gauge.grab().toImage();
    const QColor bar(0x2a, 0x62, 0xa8);
    const QColor filled = sample(image, gauge.barPoint(filledAt));
    const QColor empty = sample(image, gauge.barPoint(emptyAt));
    QVERIFY2(near(filled, bar), qPrintable(describe(filled)));
    // With a tolerance of 40, the empty point must differ from the bar colour by more than 40 in
    // at least one channel.
    QVERIFY2(!near(empty, bar, 40), qPrintable(describe(empty)));
}

void TestGauges::slidingScaleHatchesOutsideRange()
{
    SlidingScale scale;
    scale.resize(360, 120);
    scale.setRange(0, 60);
    scale.setColourBands(bandsFor(0, 60));
    scale.setSpan(60);
    // A span of 60 centred on the value 10 gives the view -20..40.
    scale.setValue(10); // view from -20 to 40
    QVERIFY(scale.isInView(-15));
    QVERIFY(!scale.isInView(45));
    const QImage image = scale.grab().toImage();
    QVERIFY(near(sample(image, scale.bandPoint(20)), Green));
    // Below the minimum there is no band, only the hatched face.
    const QColor outside = sample(image, scale.bandPoint(-15));
    // hsvSaturation runs from 0 to 255, so below 16 means close to grey.
    QVERIFY2(outside.hsvSaturation() < 16, qPrintable(describe(outside)));
    // The scale slides: the same value moves when the value changes.
    const double before = scale.bandPoint(20).x();
    // The view becomes -15..45, so the value 20 moves left.
    scale.setValue(15);
    QVERIFY(scale.bandPoint(20).x() < before);
    QCOMPARE(scale.bandPoint(15).x(), scale.pointerX());
}

void TestGauges::angularNeedleFollowsValue()
{
    AngularGauge gauge;
    gauge.setRange(-100, 100);
    // 270 degrees clockwise from the lower left; zero of a bipolar range straight up.
    QCOMPARE(gauge.angleFor(-100), 225.0);
    // The 270 degrees over 200 units give 1.35 degrees per unit, so 0 lands at 225 - 100 × 1.35 =
    // 90.
    QCOMPARE(gauge.angleFor(0), 90.0);
    QCOMPARE(gauge.angleFor(100), -45.0);
    // Values past the maximum stop at the end angle.
    QCOMPARE(gauge.angleFor(500), -45.0);
}

QTEST_MAIN(TestGauges)
#include "tst_gauges.moc"
