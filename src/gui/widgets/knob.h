#pragma once

#include <QWidget>

// A round knob over a 270 degree scale with its caption above and the value
// below. Read-only by default, as a display of a controller setting; when
// made writable the user turns it by dragging, and it reports the movement
// and the release.
class Knob : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(QString label READ label WRITE setLabel)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

public:
    static constexpr int MaxDecimals = 6;

    explicit Knob(QWidget *parent = nullptr);

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    // A maximum below the minimum leaves the minimum as the only value.
    void setRange(double minimum, double maximum);
    void setMinimum(double minimum);
    void setMaximum(double maximum);
    // Where the pointer stands: the reading held inside the range.
    double value() const { return m_value; }
    // The last value given, as it was given: the readout shows it.
    double reading() const { return m_reading; }
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    QString label() const { return m_label; }
    void setLabel(const QString &label);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    bool isDragging() const { return m_dragging; }

    // The reading with its decimals; drawn with an arrow when it lies beyond the scale.
    QString valueText() const;
    // Angle of value in degrees, counter-clockwise from three o'clock.
    double angleFor(double value) const;
    QPointF knobCentre() const;
    double knobRadius() const;
    // The value a drag to pos gives; positions in the gap at the bottom go to the nearer end.
    double valueAt(const QPointF &pos) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // The pointer holds values outside the range at its nearest end; the
    // readout shows them as they are. NaN is ignored.
    void setValue(double value);

signals:
    void valueChanged(double value);
    // The user turned the knob to value.
    void moved(double value);
    // The user let go of the knob at value.
    void released(double value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double unit() const;
    void applyRange(double minimum, double maximum);
    void moveTo(const QPointF &pos);

    double m_minimum = 0.0;
    double m_maximum = 100.0;
    double m_value = 0.0;
    double m_reading = 0.0;
    int m_decimals = 0;
    QString m_label;
    bool m_readOnly = true;
    bool m_dragging = false;
};
