// The strip chart: its time window and title, points merged closer than a
// hundred-thousandth of the span, scrolling past the right edge with the old
// points dropped, the value range and the line colours.
#include "gui/widgets/stripchart.h"

#include <QtTest>

class TestStripChart : public QObject {
    Q_OBJECT
private slots:
    void windowAndTitle()
    {
        StripChart c(2);
        QCOMPARE(c.lineCount(), 2);
        c.setTimeWindow(1000, 60, QStringLiteral("Time Span: 1 min"));
        QCOMPARE(c.xAxis->range().lower, 1000.0);
        QCOMPARE(c.xAxis->range().upper, 1060.0);
        QCOMPARE(c.timeTitle(), QStringLiteral("Time Span: 1 min"));
        c.setValueRange(-50, 50);
        QCOMPARE(c.valueRange().lower, -50.0);
        c.setValueRange(5, 5); // an empty range still shows a scale
        QCOMPARE(c.valueRange().upper, 6.0);
        c.setLineColour(1, QColor(0xff, 0, 0));
        QCOMPARE(c.lineColour(1), QColor(0xff, 0, 0));
        QCOMPARE(c.lineColour(5), QColor());
    }

    void mergesAndScrolls()
    {
        StripChart c(1);
        c.setTimeWindow(0, 100, QString());
        c.addPoint(0, 1.0, 5);
        c.addPoint(0, 1.0005, 7); // closer than 100 / 100000 s: replaces the last point
        QCOMPARE(c.pointCount(0), 1);
        QCOMPARE((c.graph(0)->data()->end() - 1)->value, 7.0);
        for (int i = 2; i <= 100; ++i)
            c.addPoint(0, i, i);
        QCOMPARE(c.pointCount(0), 100);
        QCOMPARE(c.xAxis->range().upper, 100.0); // still inside the window
        c.addPoint(0, 150, 1);                   // past the right edge: the window follows
        QCOMPARE(c.xAxis->range().upper, 150.0);
        QCOMPARE(c.xAxis->range().lower, 50.0);
        QCOMPARE(c.graph(0)->data()->begin()->key, 50.0); // older points are gone
        c.addPoint(3, 151, 1);                            // no such line: ignored
        c.clearPoints();
        QCOMPARE(c.pointCount(0), 0);
    }

    void boundedOverManySpans()
    {
        StripChart c(1);
        c.setTimeWindow(0, 10, QString());
        for (int i = 0; i < 500000; ++i)
            c.addPoint(0, i * 0.0001, 1); // ten spans at the merge interval
        QVERIFY(c.pointCount(0) <= StripChart::MaxPointsPerSpan + 1);
    }
};

QTEST_MAIN(TestStripChart)
#include "tst_stripchart.moc"
