#pragma once

#include "gui/widgets/meterwidget.h"

// A horizontal scale that slides under a fixed pointer: the window shows a
// stretch of `span` around the value, with the colour bands along its lower
// edge; outside the range the window is hatched.
class SlidingScale : public MeterWidget {
    Q_OBJECT
    Q_PROPERTY(double span READ span WRITE setSpan)

public:
    explicit SlidingScale(QWidget *parent = nullptr);

    double span() const { return m_span; }
    // The width of the visible stretch in value units; a span that is not
    // above zero is refused and the previous one kept.
    void setSpan(double span);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Whether value lies in the visible stretch of the scale.
    bool isInView(double value) const;
    // Middle of the band strip at value, in widget coordinates (value in view).
    QPointF bandPoint(double value) const;
    // Horizontal position of the fixed pointer.
    double pointerX() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF window() const;
    double unit() const;
    double xFor(double value) const;

    double m_span = 100.0;
};
