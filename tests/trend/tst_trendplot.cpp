// The chart's rules: percent and real values, the value texts, the cursor
// readout over a recording loaded from a fixture, and playback stepping.

#include "params/parameterdefinition.h"
#include "trend/trendplot.h"
#include "trend/trendpretrigger.h"
#include "trend/trendtiming.h"
#include "trendfixture.h"

#include <QtTest>

#include <cmath>

namespace {
QString fixture(const QString &name)
{
    return QStringLiteral(KD_TEST_DATA "/trend/") + name;
}
} // namespace

class TestTrendPlot : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;

private slots:
    // Cursors A and B on a small recording: the time between them, and per
    // channel the difference B-A and the mean of the samples between them.
    void cursorSpanOnASmallRecording()
    {
        const double nan = std::nan("");
        const double t0 = 1700000000.0;
        QVector<TrendSample> points;
        const double frequency[] = {10, 20, 30, 40, 50};
        const double current[] = {4, nan, 8, 2, 6};
        for (int i = 0; i < 5; ++i) {
            TrendSample s;
            s.time = t0 + 0.25 * i;
            s.values.fill(nan);
            s.values[0] = frequency[i];
            s.values[1] = current[i];
            s.values[2] = 1;
            points.append(s);
        }
        std::array<TrendPlotChannel, TrendChannelCount> channels;
        channels[0] = {true, true, 60, 0, 10, false, QStringLiteral("Hz")};
        channels[1] = {true, true, 20, 0, 10, false, QStringLiteral("A")};
        channels[2] = {false, true, 1, 0, 1, true, QString()}; // not ticked

        const TrendPlot::TrendCursorSpan span = TrendPlot::cursorSpan(points, 1, 4, channels);
        QVERIFY(span.valid);
        QCOMPARE(span.seconds, 0.75);
        QCOMPARE(span.channels[0].difference, 30.0);
        QCOMPARE(span.channels[0].mean, 35.0); // (20 + 30 + 40 + 50) / 4
        QCOMPARE(span.channels[0].samples, 4);
        // No current at A: no difference, the mean of the three it has.
        QVERIFY(!span.channels[1].valid);
        QCOMPARE(span.channels[1].samples, 3);
        QVERIFY(!span.channels[2].shown);
        QVERIFY(!span.channels[3].shown);

        // B before A: the difference and time turn negative, the mean is the same.
        const TrendPlot::TrendCursorSpan back = TrendPlot::cursorSpan(points, 4, 0, channels);
        QCOMPARE(back.seconds, -1.0);
        QCOMPARE(back.channels[1].difference, -2.0); // 4 at B, 6 at A
        QCOMPARE(back.channels[1].mean, 5.0);        // (4 + 8 + 2 + 6) / 4
        QCOMPARE(back.channels[0].mean, 30.0);

        QCOMPARE(TrendPlot::spanTimeText(span.seconds), QStringLiteral("0.750 s"));
        QCOMPARE(TrendPlot::spanValueText(30, true, channels[0]), QStringLiteral("30.0 Hz"));
        QCOMPARE(TrendPlot::spanValueText(0, false, channels[1]), QStringLiteral("-"));
        const std::array<QString, TrendChannelCount> names{QStringLiteral("Output Frequency"),
                                                           QStringLiteral("Motor Current")};
        const QStringList lines = TrendPlot::spanLines(back, channels, names);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith(QStringLiteral("B-A -1.000 s")));
        QCOMPARE(lines[1], QStringLiteral("1: Output Frequency   B-A -40.0 Hz   mean 30.0 Hz"));
        QCOMPARE(lines[2], QStringLiteral("2: Motor Current   B-A -2.0 A   mean 5.0 A"));
        // A cursor off the recording: nothing measured.
        QVERIFY(!TrendPlot::cursorSpan(points, -1, 2, channels).valid);
        QVERIFY(TrendPlot::spanLines(TrendPlot::cursorSpan(points, 0, 9, channels), channels, names).isEmpty());
    }

    void edgeCrossingAndPreTriggerLines()
    {
        TrendTrigger rise;
        rise.level = 10;
        QVERIFY(rise.crosses(9.9, 10));
        QVERIFY(!rise.crosses(10, 12)); // already at the level: no edge
        QVERIFY(!rise.crosses(12, 8));
        TrendTrigger fall = rise;
        fall.fallEdge = true;
        QVERIFY(fall.crosses(10.1, 10));
        QVERIFY(!fall.crosses(10, 5));
        QVERIFY(!fall.crosses(5, 12));

        // Lines every 0.25 s from 100.0 on; the edge at 102.1 with 1 s before it.
        TrendPreTrigger pre(1.0);
        for (int i = 0; i <= 8; ++i) {
            TrendPreTrigger::Line line;
            line.at = 100.0 + 0.25 * i;
            line.values[0] = i;
            pre.keep(line);
        }
        QCOMPARE(pre.size(), 5); // 101.0 .. 102.0: older ones were dropped
        const QVector<TrendPreTrigger::Line> kept = pre.release(102.1);
        QCOMPARE(kept.size(), 4); // 101.25, 101.5, 101.75, 102.0
        QCOMPARE(kept.first().values[0], 5.0);
        QCOMPARE(kept.last().values[0], 8.0);
        QCOMPARE(pre.size(), 0);
        TrendPreTrigger none(0);
        TrendPreTrigger::Line line;
        line.at = 5;
        none.keep(line);
        QVERIFY(none.release(5.5).isEmpty());
    }

    void initTestCase() { DriveFixture::isolateSettings(m_settings.path()); }

    void chartValues_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("full");
        QTest::addColumn<double>("zero");
        QTest::addColumn<bool>("real");
        QTest::addColumn<double>("chart");
        QTest::addColumn<double>("back");
        QTest::newRow("symmetric range rounds") << 30.04 << 200.0 << -200.0 << false << 15.0 << 30.0;
        QTest::newRow("range from zero does not") << 30.04 << 200.0 << 0.0 << false << 15.02 << 30.04;
        QTest::newRow("zero never subtracted") << 150.0 << 200.0 << 100.0 << false << 150.0 << 150.0;
        QTest::newRow("symmetric zero full scale") << 5.0 << 0.0 << 0.0 << false << 0.0 << 0.0;
        QTest::newRow("equal scales") << 5.0 << 50.0 << 50.0 << false << 0.0 << 0.0;
        QTest::newRow("negative symmetric") << -7.0 << 20.0 << -20.0 << false << -35.0 << -7.0;
        QTest::newRow("real values as they are") << 30.04 << 200.0 << -200.0 << true << 30.04 << 30.04;
    }
    void chartValues()
    {
        QFETCH(double, value);
        QFETCH(double, full);
        QFETCH(double, zero);
        QFETCH(bool, real);
        QFETCH(double, chart);
        QFETCH(double, back);
        const double v = TrendPlot::chartValue(value, full, zero, real);
        QVERIFY2(qAbs(v - chart) < 1e-9, qPrintable(QString::number(v)));
        QVERIFY(qAbs(TrendPlot::actualValue(v, full, zero, real) - back) < 1e-9);
    }

    void valueTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("bit");
        QTest::addColumn<QString>("live");
        QTest::addColumn<QString>("cursor");
        QTest::newRow("scale 81.92") << 12.5 << 81.92 << false << "12.50"
                                     << "12.50000000";
        QTest::newRow("scale 100") << 12.5 << 100.0 << false << "12.50"
                                   << "12.50";
        QTest::newRow("scale 1") << 12.5 << 1.0 << false << "13"
                                 << "13";
        QTest::newRow("scale 10") << 12.24 << 10.0 << false << "12.2"
                                  << "12.2";
        QTest::newRow("scale 1000") << 1.2345 << 1000.0 << false << "1.234"
                                    << "1.23";
        QTest::newRow("scale 10000") << 1.23456 << 10000.0 << false << "1.2346"
                                     << "1.23";
        QTest::newRow("bit closed") << 1.0 << 1.0 << true << "Closed"
                                    << "Closed";
        QTest::newRow("bit open") << 0.0 << 1.0 << true << "Open"
                                  << "Open";
        QTest::newRow("live cut to ten") << 123456789.5 << 100.0 << false << "123456789."
                                         << "123456789.50";
    }
    void valueTexts()
    {
        QFETCH(double, value);
        QFETCH(double, scale);
        QFETCH(bool, bit);
        QFETCH(QString, live);
        QFETCH(QString, cursor);
        QCOMPARE(TrendPlot::liveText(value, scale, bit), live);
        QCOMPARE(TrendPlot::cursorText(value, scale, bit), cursor);
    }

    void pointAtFindsTheNearest()
    {
        QVector<TrendSample> points(4);
        for (int i = 0; i < 4; ++i)
            points[i].time = 100 + i;
        QCOMPARE(TrendPlot::pointAt({}, 5), -1);
        QCOMPARE(TrendPlot::pointAt(points, 50), 0);
        QCOMPARE(TrendPlot::pointAt(points, 101.4), 1);
        QCOMPARE(TrendPlot::pointAt(points, 101.6), 2);
        QCOMPARE(TrendPlot::pointAt(points, 999), 3);
    }

    // The recording: output frequency 10..19 Hz on 0..60 Hz, motor current
    // 3.01..12.01 A on the symmetric -20..20 A (whole percent), a point every 100 ms.
    void cursorReadoutOfARecording_data()
    {
        QTest::addColumn<bool>("real");
        QTest::addColumn<int>("point");
        QTest::addColumn<double>("chart1");
        QTest::addColumn<double>("chart2");
        QTest::addColumn<QString>("label1");
        QTest::addColumn<QString>("label2");
        QTest::newRow("percent, first") << false << 0 << 100 * 10 / 60.0 << 15.0 << "1: 10.0 Hz"
                                        << "2: 3.0 A";
        QTest::newRow("percent, fifth") << false << 4 << 100 * 14 / 60.0 << 35.0 << "1: 14.0 Hz"
                                        << "2: 7.0 A";
        QTest::newRow("real, fifth") << true << 4 << 14.0 << 7.01 << "1: 14.0 Hz"
                                     << "2: 7.0 A";
        QTest::newRow("real, last") << true << 9 << 19.0 << 12.01 << "1: 19.0 Hz"
                                    << "2: 12.0 A";
    }
    void cursorReadoutOfARecording()
    {
        QFETCH(bool, real);
        QFETCH(int, point);
        QFETCH(double, chart1);
        QFETCH(double, chart2);
        QFETCH(QString, label1);
        QFETCH(QString, label2);
        TrendFixture fx;
        QVERIFY(fx.startOffline());
        TrendRecorder &r = *fx.recorder;
        r.setPlaybackOnly(true);
        r.settings.realValues = real;
        QVERIFY(r.openRecording(fixture(QStringLiteral("plot.KDO")), false));
        QCOMPARE(r.points().size(), 10);
        QVERIFY(qAbs(r.points()[1].time - r.points()[0].time - 0.1) < 1e-6);
        // The definitions' scale (10) gives the readout one decimal.
        QCOMPARE(r.definition(0)->scale, 10.0f);
        QCOMPARE(r.definition(1)->scale, 10.0f);
        QVERIFY(qAbs(r.chartValue(0, r.points()[point].values[0]) - chart1) < 1e-9);
        QVERIFY(qAbs(r.chartValue(1, r.points()[point].values[1]) - chart2) < 1e-9);

        auto channels = r.plotChannels();
        const int at = TrendPlot::pointAt(r.points(), r.points()[point].time + 0.02);
        QCOMPARE(at, point);
        QStringList labels = TrendPlot::cursorReadout(r.points(), at, channels, real);
        QCOMPARE(labels, (QStringList{label1, label2, "3: -", "4: -", "5: -", "6: -"}));
        // An unticked channel reads "-".
        channels[1].on = false;
        labels = TrendPlot::cursorReadout(r.points(), at, channels, real);
        QCOMPARE(labels[1], QStringLiteral("2: -"));
    }

    // The readout is the recorded value, not the chart's whole percent.
    void cursorReadoutIsTheRecordedValue()
    {
        QVector<TrendSample> points(1);
        points[0].values = {-9.30, 3.3, 0, 0, 0, 0};
        std::array<TrendPlotChannel, TrendChannelCount> channels{};
        channels[0] = {true, true, 200, -200, 10, false, QStringLiteral("%")};
        channels[1] = {true, true, 20, -20, 10, false, QStringLiteral("A")};
        for (bool real : {false, true}) {
            const QStringList labels = TrendPlot::cursorReadout(points, 0, channels, real);
            QCOMPARE(labels[0], QStringLiteral("1: -9.3 %"));
            QCOMPARE(labels[1], QStringLiteral("2: 3.3 A"));
        }
    }

    // A step longer than the usual one by far is a break: one sample not
    // taken, or the wait for the trigger.
    void gapsBetweenSamples()
    {
        QVector<TrendSample> points;
        double t = 1000;
        for (int i = 0; i < 40; ++i) {
            if (i == 20)
                t += 0.5; // one cycle that failed: it waited for the reply time-out
            if (i == 30)
                t += 5; // the trigger awaited
            points.append(TrendSample{t, {}});
            t += 0.1 + (i % 3) * 0.05; // cycles vary, up to one and a half times the usual step
        }
        const double threshold = TrendPlot::gapThreshold(points);
        QVERIFY(threshold > 0.4 && threshold < 0.5);
        QStringList gaps;
        for (int i = 1; i < points.size(); ++i)
            if (TrendPlot::isGap(points[i - 1].time, points[i].time, threshold))
                gaps << QString::number(i);
        QCOMPARE(gaps, (QStringList{"20", "30"}));
        QCOMPARE(TrendPlot::gapThreshold({}), 0.0);
        // Fast samples on a busy PC: steps of 10 to 30 ms are no break; a
        // cycle that waited for the shortest reply time-out is.
        QVector<TrendSample> fast;
        t = 1000;
        for (int i = 0; i < 100; ++i) {
            fast.append(TrendSample{t, {}});
            t += i == 50 ? 0.11 : 0.01 + (i % 5 == 0 ? 0.02 : 0);
        }
        const double fastThreshold = TrendPlot::gapThreshold(fast);
        gaps.clear();
        for (int i = 1; i < fast.size(); ++i)
            if (TrendPlot::isGap(fast[i - 1].time, fast[i].time, fastThreshold))
                gaps << QString::number(i);
        QCOMPARE(gaps, QStringList{"51"});
        QVERIFY(!TrendPlot::isGap(0, 100, 0)); // too few samples: no breaks
    }

    // The bar's position follows the window; a window's worth of lines.
    void playbackPosition()
    {
        TrendPlayback p;
        p.load(100, 200, 1000, 10);
        QCOMPARE(p.position(), 1);
        QCOMPARE(p.linesPerWindow(), 100);
        p.setPosition(500);
        QCOMPARE(p.position(), 500);
        p.fastForward();
        QCOMPARE(p.position(), 510);
        p.home();
        QCOMPARE(p.position(), 1);
    }

    void fixedScaleReplacesTheFullScale()
    {
        TrendFixture fx;
        QVERIFY(fx.startOffline());
        TrendRecorder &r = *fx.recorder;
        QCOMPARE(r.fixedMaximum(0), 100.0);
        r.setFixedScale(0, 50, true);
        const ScalePair own{60, 0};
        QCOMPARE(r.channels().plotScale(0, own).full, 50.0);
        QCOMPARE(r.channels().plotScale(0, own).zero, 0.0);
        const ScalePair symmetric{20, -20};
        QCOMPARE(r.channels().plotScale(0, symmetric).zero, -50.0);
        r.setFixedScale(0, 50, false);
        QCOMPARE(r.channels().plotScale(0, own).full, 60.0);
        QCOMPARE(r.channels().plotScale(1, own).full, 60.0);
    }

    void playbackSteps()
    {
        TrendPlayback p;
        p.fastForward(); // nothing loaded: nothing moves
        QCOMPARE(p.left(), 0.0);
        p.load(1000, 1010, 100, 3);
        QCOMPARE(p.left(), 1000.0);
        QCOMPARE(p.interval(), 250);
        // The bar: p lines of (end - start) / count into the recording.
        p.setPosition(50);
        QCOMPARE(p.left(), 1005.0);
        p.fastForward();
        QCOMPARE(p.left(), 1006.0);
        p.forward();
        QVERIFY(qAbs(p.left() - 1006.1) < 1e-9);
        p.reverse();
        QVERIFY(qAbs(p.left() - 1006.0) < 1e-9);
        p.fastReverse();
        QVERIFY(qAbs(p.left() - 1005.0) < 1e-9);
        // At the end: the right edge past the recording's end, nothing moves.
        p.setPosition(100);
        QCOMPARE(p.right(), 1013.0);
        p.fastForward();
        p.forward();
        QCOMPARE(p.left(), 1010.0);
        // At the start: reverse does nothing.
        p.home();
        QCOMPARE(p.left(), 1000.0);
        p.fastReverse();
        p.reverse();
        QCOMPARE(p.left(), 1000.0);
    }

    void automaticPlayback()
    {
        TrendPlayback p;
        p.toggleAutomatic(); // nothing loaded
        QVERIFY(!p.automatic());
        p.load(1000, 1001, 10, 0.75);
        p.setSpeed(20);
        p.toggleAutomatic();
        QVERIFY(p.automatic());
        QCOMPARE(p.interval(), 25);
        p.setSpeed(1);
        QCOMPARE(p.interval(), 500);
        p.setSpeed(99);
        QCOMPARE(p.speed(), 20);
        // A tenth of a second per tick until the right edge passes the end.
        QCOMPARE(p.tick(true), TrendPlayback::Tick::Moved);
        QVERIFY(qAbs(p.left() - 1000.1) < 1e-9);
        QCOMPARE(p.tick(true), TrendPlayback::Tick::Moved);
        QCOMPARE(p.tick(true), TrendPlayback::Tick::Moved);
        QVERIFY(qAbs(p.right() - 1001.05) < 1e-9);
        QCOMPARE(p.tick(true), TrendPlayback::Tick::Ended);
        QVERIFY(!p.automatic());
        QCOMPARE(p.interval(), 250);
        QCOMPARE(p.tick(true), TrendPlayback::Tick::Idle);
        // Home during automatic playback only ends it; the window stays.
        p.toggleAutomatic();
        const double left = p.left();
        p.home();
        QVERIFY(!p.automatic());
        QCOMPARE(p.left(), left);
        p.home();
        QCOMPARE(p.left(), 1000.0);
        // No ticked signal: automatic playback ends.
        p.toggleAutomatic();
        QCOMPARE(p.tick(false), TrendPlayback::Tick::NoSignals);
        QVERIFY(!p.automatic());
    }
};

QTEST_MAIN(TestTrendPlot)
#include "tst_trendplot.moc"
