#pragma once

#include <qcustomplot.h>

// A chart of values against the clock: a date-time axis that runs from its
// start over a time span, titled with the span's text, and one line per
// signal. A point past the right edge scrolls the window; points that leave
// it on the left are dropped, and points closer together than a
// hundred-thousandth of the span are merged, so the memory a chart holds is
// bounded whatever the sampling rate. Adding points repaints once per event
// loop turn, not once per point.
class StripChart : public QCustomPlot {
    Q_OBJECT

public:
    static constexpr int MaxPointsPerSpan = 100000;

    explicit StripChart(int lineCount = 1, QWidget *parent = nullptr);

    int lineCount() const { return graphCount(); }
    void setLineColour(int line, const QColor &colour);
    QColor lineColour(int line) const;
    void setLineName(int line, const QString &name);

    // The time window: from `start` (seconds since the epoch) over `seconds`;
    // the time axis is titled `title`.
    void setTimeWindow(double start, double seconds, const QString &title);
    double spanSeconds() const { return m_span; }
    QString timeTitle() const { return xAxis->label(); }

    void setValueRange(double minimum, double maximum);
    QCPRange valueRange() const { return yAxis->range(); }

    void addPoint(int line, double time, double value);
    void clearPoints();
    int pointCount(int line) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    double m_span = 3;
};
