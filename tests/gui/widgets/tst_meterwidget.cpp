/*
 * Runs data-driven checks against all three MeterWidget subclasses, built through makeMeter, so
 * each shared behaviour is tested once per kind. The rows fix how the range and value are held:
 * the value is clamped into the range, NaN input is ignored, a reversed range collapses onto its
 * minimum, and a recorded maximum tracks the highest held value until it is reset. reading() keeps
 * the unclamped input, so the readout can show it with an arrow while the needle stays at the end
 * of the scale. Band lookup, value text, decimals and span limits are checked on single kinds.
 */
#include "gui/widgets/angulargauge.h"
#include "gui/widgets/lineargauge.h"
#include "gui/widgets/slidingscale.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Row names carry these strings as prefixes, and makeMeter turns each one back into a widget.
const QStringList MeterKinds{"AngularGauge", "LinearGauge", "SlidingScale"};

// Any name other than the first two yields a SlidingScale, so a misspelt kind would quietly test
// that class instead.
std::unique_ptr<MeterWidget> makeMeter(const QString &kind)
{
    if (kind == "AngularGauge")
        return std::make_unique<AngularGauge>();
    if (kind == "LinearGauge")
        return std::make_unique<LinearGauge>();
    return std::make_unique<SlidingScale>();
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

} // namespace

class TestMeterWidget : public QObject {
    Q_OBJECT

private slots:
    void valueIsHeldInRange_data();
    void valueIsHeldInRange();
    void maximumIndicator_data();
    void maximumIndicator();
    void bandColourAt_data();
    void bandColourAt();
    void valueText_data();
    void valueText();
    void readoutShowsTheReading_data();
    void readoutShowsTheReading();
    void decimalsAndSpanRefuseBadInput();
};

void TestMeterWidget::valueIsHeldInRange_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("input");
    QTest::addColumn<double>("expectedMinimum");
    QTest::addColumn<double>("expectedMaximum");
    QTest::addColumn<double>("expectedValue");

    // Every meter starts at 0 in 0..100 before the row's range and value are set.
    for (const QString &kind : MeterKinds) {
        // newRow returns a reference to a QTestData, which a lambda with a deduced return type
        // cannot pass on by value, so the lambda returns its address and each row dereferences it;
        // the kind prefix keeps row names unique across kinds. In the reversed row, 10..5 keeps
        // the minimum and lifts the maximum to 10, so 7 is held at 10. In the NaN range row, the
        // whole range stays at 0..100 and 50 fits inside it.
        auto row = [&](const char *name) { return &QTest::newRow(qPrintable(kind + ": " + name)); };
        *row("inside") << kind << 0.0 << 60.0 << 31.5 << 0.0 << 60.0 << 31.5;
        *row("above maximum") << kind << 0.0 << 60.0 << 75.0 << 0.0 << 60.0 << 60.0;
        *row("below minimum") << kind << 0.0 << 60.0 << -3.0 << 0.0 << 60.0 << 0.0;
        *row("bipolar negative") << kind << -50.0 << 50.0 << -20.0 << -50.0 << 50.0 << -20.0;
        *row("bipolar below") << kind << -50.0 << 50.0 << -80.0 << -50.0 << 50.0 << -50.0;
        *row("infinity") << kind << 0.0 << 60.0 << Inf << 0.0 << 60.0 << 60.0;
        *row("minus infinity") << kind << 0.0 << 60.0 << -Inf << 0.0 << 60.0 << 0.0;
        *row("NaN ignored") << kind << 0.0 << 60.0 << NaN << 0.0 << 60.0 << 0.0;
        *row("maximum below minimum") << kind << 10.0 << 5.0 << 7.0 << 10.0 << 10.0 << 10.0;
        *row("NaN range ignored") << kind << NaN << 60.0 << 50.0 << 0.0 << 100.0 << 50.0;
    }
}

void TestMeterWidget::valueIsHeldInRange()
{
    QFETCH(QString, kind);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, input);
    QFETCH(double, expectedMinimum);
    QFETCH(double, expectedMaximum);
    QFETCH(double, expectedValue);

    auto meter = makeMeter(kind);
    QCOMPARE(meter->value(), 0.0);
    meter->setRange(minimum, maximum);
    QCOMPARE(meter->minimum(), expectedMinimum);
    QCOMPARE(meter->maximum(), expectedMaximum);
    // before is read after setRange because the range alone can move the value: in the reversed
    // row the value goes from 0 to 10 here, so setting 7 leaves it at 10 and no signal is
    // expected.
    const double before = meter->value();
    QSignalSpy changed(meter.get(), &MeterWidget::valueChanged);
    meter->setValue(input);
    QCOMPARE(meter->value(), expectedValue);
    QCOMPARE(changed.size(), expectedValue != before ? 1 : 0);
    // Setting the held value again is no change.
    meter->setValue(expectedValue);
    QCOMPARE(changed.size(), expectedValue != before ? 1 : 0);
}

void TestMeterWidget::maximumIndicator_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<double>("expectedMaximum");

    // Steps: "v X" sets value X, "reset" resets the indicator, "range A B" sets the range.
    // Every meter starts in 0..100.
    for (const QString &kind : MeterKinds) {
        // Worked rows: 150 is held at 100, and the maximum records the held value, not the input.
        // After a reset, setting 40 again records 40 even though the value itself does not change.
        // -50 then -80 records -50, so recording does not start from 0. Narrowing to 0..60 pulls a
        // recorded 80 down to 60. NaN is neither held nor recorded.
        auto row = [&](const char *name) { return &QTest::newRow(qPrintable(kind + ": " + name)); };
        *row("nothing yet") << kind << QStringList{} << false << 0.0;
        *row("highest of a rise and fall") << kind << QStringList{"v 10", "v 50", "v 20"} << true << 50.0;
        *row("held at the range end") << kind << QStringList{"v 150"} << true << 100.0;
        *row("reset forgets") << kind << QStringList{"v 80", "reset"} << false << 0.0;
        *row("value after reset") << kind << QStringList{"v 80", "reset", "v 5"} << true << 5.0;
        *row("same value after reset") << kind << QStringList{"v 40", "reset", "v 40"} << true << 40.0;
        *row("negative values") << kind << QStringList{"range -100 100", "v -50", "v -80"} << true << -50.0;
        *row("narrower range pulls it in") << kind << QStringList{"v 80", "range 0 60"} << true << 60.0;
        *row("NaN is no value") << kind << QStringList{"v nan"} << false << 0.0;
    }
}

void TestMeterWidget::maximumIndicator()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, steps);
    QFETCH(bool, recorded);
    QFETCH(double, expectedMaximum);

    auto meter = makeMeter(kind);
    for (const QString &step : steps) {
        // Steps are split on single spaces, so each step must have exactly one space between
        // words.
        const QStringList words = step.split(' ');
        if (words.at(0) == "v")
            meter->setValue(words.at(1) == "nan" ? NaN : words.at(1).toDouble());
        else if (words.at(0) == "reset")
            meter->resetMaximum();
        else if (words.at(0) == "range")
            meter->setRange(words.at(1).toDouble(), words.at(2).toDouble());
        else
            QFAIL(qPrintable("unknown step " + step));
    }
    QCOMPARE(meter->hasRecordedMaximum(), recorded);
    if (recorded)
        QCOMPARE(meter->recordedMaximum(), expectedMaximum);
}

void TestMeterWidget::bandColourAt_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QColor>("expected");

    // Bands given out of order: they are sorted by their ends. The last one
    // ends before the maximum, so the top of the range has no band.
    QTest::newRow("first band from the minimum") << -50.0 << QColor(Qt::red);
    // Sorted by their ends, the bands are -45 red, -40 yellow, 40 green and 45 yellow; each band
    // covers values above the previous end up to and including its own end, so -45 is red and
    // -44.9 falls into the band ending at -40.
    QTest::newRow("end belongs to its band") << -45.0 << QColor(Qt::red);
    QTest::newRow("just after an end") << -44.9 << QColor(Qt::yellow);
    QTest::newRow("middle band") << 0.0 << QColor(Qt::green);
    QTest::newRow("upper band") << 42.0 << QColor(Qt::yellow);
    // 48 is inside the range but above the last end, 45, so no band covers it and an invalid
    // QColor is expected.
    QTest::newRow("past the last band") << 48.0 << QColor();
    // -60 is below the minimum of -50, so it gets no colour even though it lies below the first
    // band's end.
    QTest::newRow("outside the range") << -60.0 << QColor();
}

void TestMeterWidget::bandColourAt()
{
    QFETCH(double, value);
    QFETCH(QColor, expected);

    AngularGauge gauge;
    gauge.setRange(-50.0, 50.0);
    gauge.setColourBands({{45.0, Qt::yellow}, {-45.0, Qt::red}, {40.0, Qt::green}, {-40.0, Qt::yellow}});
    QCOMPARE(gauge.colourBands().first().end, -45.0);
    QCOMPARE(gauge.colourBands().last().end, 45.0);
    QCOMPARE(gauge.bandColourAt(value), expected);
}

void TestMeterWidget::valueText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("text");

    QTest::newRow("one decimal with unit") << 31.5 << 1 << "Hz"
                                           << "31.5 Hz";
    QTest::newRow("rounded to decimals") << 12.346 << 2 << "A"
                                         << "12.35 A";
    QTest::newRow("no decimals, no unit") << 460.0 << 0 << ""
                                          << "460";
    QTest::newRow("negative") << -5.0 << 1 << "%"
                              << "-5.0 %";
    // At one decimal, -0.04 rounds to a negative zero; the text is expected without the sign, so a
    // reading near zero shows no minus.
    QTest::newRow("tiny negative shows no minus") << -0.04 << 1 << "%"
                                                  << "0.0 %";
}

void TestMeterWidget::valueText()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, unit);
    QFETCH(QString, text);

    LinearGauge gauge;
    // The wide range keeps every row's value from being clamped, so the text is formatted from the
    // value as given.
    gauge.setRange(-100.0, 1000.0);
    gauge.setDecimals(decimals);
    gauge.setUnit(unit);
    gauge.setValue(value);
    QCOMPARE(gauge.valueText(), text);
}

void TestMeterWidget::readoutShowsTheReading_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("reading");
    QTest::addColumn<double>("needle");
    QTest::addColumn<QString>("readout");

    // The needle stops at the scale's end; the number is the reading, with an
    // arrow pointing the way it left the scale.
    for (const QString &kind : MeterKinds) {
        // Above the maximum the readout ends with a space and an upward triangle, and below the
        // minimum with a downward one; in the bipolar row, -2.6 leaves the needle at -2 while the
        // text still shows -2.6.
        auto row = [&](const char *name) { return &QTest::newRow(qPrintable(kind + ": " + name)); };
        *row("inside") << kind << 0.0 << 3.0 << 2.5 << 2.5 << "2.5 A";
        *row("at the end") << kind << 0.0 << 3.0 << 3.0 << 3.0 << "3.0 A";
        *row("above") << kind << 0.0 << 3.0 << 4.5 << 3.0 << QString::fromUtf8("4.5 A \u25B2");
        *row("below") << kind << 0.0 << 3.0 << -0.7 << 0.0 << QString::fromUtf8("-0.7 A \u25BC");
        *row("bipolar below") << kind << -2.0 << 2.0 << -2.6 << -2.0 << QString::fromUtf8("-2.6 A \u25BC");
    }
}

void TestMeterWidget::readoutShowsTheReading()
{
    QFETCH(QString, kind);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, reading);
    QFETCH(double, needle);
    QFETCH(QString, readout);

    auto meter = makeMeter(kind);
    meter->setDecimals(1);
    meter->setUnit("A");
    meter->setRange(minimum, maximum);
    meter->setValue(reading);
    // value() is the clamped needle position, while reading() keeps the input as it was given.
    QCOMPARE(meter->value(), needle);
    QCOMPARE(meter->reading(), reading);
    QCOMPARE(meter->readoutText(), readout);
    // A wider scale brings the needle to the reading; the mark goes.
    meter->setRange(-10.0, 10.0);
    QCOMPARE(meter->value(), reading);
    // Once the reading fits, the arrow goes and the readout is the plain value text.
    QCOMPARE(meter->readoutText(), meter->valueText());
}

void TestMeterWidget::decimalsAndSpanRefuseBadInput()
{
    SlidingScale scale;
    // Decimals are clamped: -1 becomes 0 and 12 becomes MaxDecimals.
    scale.setDecimals(-1);
    QCOMPARE(scale.decimals(), 0);
    scale.setDecimals(12);
    QCOMPARE(scale.decimals(), MeterWidget::MaxDecimals);
    // A span of zero or less is refused and leaves the previous span, 100 at first; a positive
    // span such as 120 is taken.
    scale.setSpan(0.0);
    QCOMPARE(scale.span(), 100.0);
    scale.setSpan(-20.0);
    QCOMPARE(scale.span(), 100.0);
    scale.setSpan(120.0);
    QCOMPARE(scale.span(), 120.0);
}

QTEST_MAIN(TestMeterWidget)
#include "tst_meterwidget.moc"
