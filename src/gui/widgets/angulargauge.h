#pragma once

#include "gui/widgets/meterwidget.h"

// A round dial with a needle sweeping 270 degrees clockwise from the lower
// left (minimum) to the lower right (maximum), colour bands on its rim, a
// readout under the hub and a triangle marking the highest value.
class AngularGauge : public MeterWidget {
    Q_OBJECT

public:
    explicit AngularGauge(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Where the band ring passes value, in widget coordinates.
    QPointF bandPoint(double value) const;
    // Angle of value on the dial in degrees, counter-clockwise from three o'clock.
    double angleFor(double value) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointF centre() const;
    double radius() const;
    QPointF polar(double angleDegrees, double distance) const;
};
