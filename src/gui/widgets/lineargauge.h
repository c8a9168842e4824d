#pragma once

#include "gui/widgets/meterwidget.h"

// A bar in a tube over a straight scale, horizontal or vertical, with the
// colour bands as a strip beside the tube and a triangle marking the highest
// value. The bar grows from zero when the range spans zero, else from the
// minimum.
class LinearGauge : public MeterWidget {
    Q_OBJECT
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)

public:
    explicit LinearGauge(QWidget *parent = nullptr);
    explicit LinearGauge(Qt::Orientation orientation, QWidget *parent = nullptr);

    Qt::Orientation orientation() const { return m_orientation; }
    void setOrientation(Qt::Orientation orientation);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Middle of the band strip at value, in widget coordinates.
    QPointF bandPoint(double value) const;
    // Middle of the tube at value, in widget coordinates.
    QPointF barPoint(double value) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Layout {
        double unit = 0.0;   // the size everything is measured in
        double start = 0.0;  // scale position of the minimum (x or y)
        double end = 0.0;    // scale position of the maximum
        double marker = 0.0; // across position of the maximum marker's tip
        double tube = 0.0;   // across position where the tube starts
        double band = 0.0;   // across position where the band strip starts
        double ticks = 0.0;  // across position where the ticks start
        double labels = 0.0; // across position where the tick labels start
        QRectF labelRect;    // the label text
        QRectF readoutRect;  // the value readout
    };
    Layout layout() const;
    double along(const Layout &l, double value) const;
    // A rectangle given by its stretch along the scale and across it.
    QRectF span(double along0, double along1, double across0, double across1) const;
    QPointF at(double alongPos, double acrossPos) const;

    Qt::Orientation m_orientation = Qt::Horizontal;
};
