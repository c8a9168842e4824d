#pragma once

#include <QColor>
#include <QWidget>

// A row (or column) of lamps showing a percentage: the lamps up to the
// percentage are lit, green in the lower part of the bar, yellow from
// yellowFrom and red from redFrom percent.
class LedBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double percent READ percent WRITE setPercent)
    Q_PROPERTY(int segmentCount READ segmentCount WRITE setSegmentCount)
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)

public:
    static constexpr int MinimumSegments = 2;
    static constexpr int MaximumSegments = 100;

    explicit LedBar(QWidget *parent = nullptr);

    double percent() const { return m_percent; }
    int segmentCount() const { return m_segmentCount; }
    Qt::Orientation orientation() const { return m_orientation; }
    double yellowFrom() const { return m_yellowFrom; }
    double redFrom() const { return m_redFrom; }

    void setSegmentCount(int count);
    void setOrientation(Qt::Orientation orientation);
    // Where the yellow and the red lamps begin, in percent of the bar.
    void setThresholds(double yellowFrom, double redFrom);

    int litSegmentCount() const;
    // The colour segment index (0 at the empty end) shows when lit.
    QColor segmentColour(int index) const;
    // Middle of a segment, in widget coordinates.
    QPointF segmentCentre(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Held in 0..100; NaN is ignored.
    void setPercent(double percent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF segmentRect(int index) const;

    double m_percent = 0.0;
    int m_segmentCount = 20;
    double m_yellowFrom = 80.0;
    double m_redFrom = 90.0;
    Qt::Orientation m_orientation = Qt::Horizontal;
};
