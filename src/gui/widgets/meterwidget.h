#pragma once

#include "gui/widgets/colourband.h"
#include "gui/widgets/valuetext.h"

#include <QList>
#include <QWidget>

// What the gauges and the sliding scale share: a range, a value held inside
// it, the decimals and texts of the readout, colour bands along the scale and
// a maximum indicator that remembers the highest value since its last reset.
// The needle (value) stops at the ends of the scale; the readout always shows
// the reading itself, marked when it lies beyond the scale.
// Setters repaint only when something visible changed.
class MeterWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(double reading READ reading)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(QString label READ label WRITE setLabel)
    Q_PROPERTY(QString unit READ unit WRITE setUnit)
    Q_PROPERTY(bool maximumIndicatorVisible READ isMaximumIndicatorVisible WRITE setMaximumIndicatorVisible)

public:
    static constexpr int MaxDecimals = 6;

    explicit MeterWidget(QWidget *parent = nullptr);

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    // A maximum below the minimum leaves the minimum as the only value, as
    // Qt's sliders do; values and the recorded maximum are pulled into range.
    void setRange(double minimum, double maximum);
    void setMinimum(double minimum);
    void setMaximum(double maximum);

    // Where the needle stands: the reading held inside the range.
    double value() const { return m_value; }
    // The last value given, as it was given.
    double reading() const { return m_reading; }
    ScaleSide scaleSide() const { return scaleSideOf(m_reading, m_minimum, m_maximum); }
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    QString unit() const { return m_unit; }
    void setUnit(const QString &unit);

    QList<ColourBand> colourBands() const { return m_bands; }
    // Bands are kept in ascending order of their end values.
    void setColourBands(const QList<ColourBand> &bands);
    // Colour of the band that covers value; invalid where no band lies.
    QColor bandColourAt(double value) const;

    bool isMaximumIndicatorVisible() const { return m_maximumIndicatorVisible; }
    void setMaximumIndicatorVisible(bool visible);
    // Whether a value arrived since the last reset, and the highest one.
    bool hasRecordedMaximum() const { return m_hasRecordedMaximum; }
    double recordedMaximum() const { return m_recordedMaximum; }

    // The reading with its decimals, then the unit.
    QString valueText() const;
    // The readout as drawn: valueText, with an arrow when the reading lies
    // beyond the scale.
    QString readoutText() const;

public slots:
    // The needle holds values outside the range at its nearest end; the
    // readout shows them as they are. NaN is ignored.
    void setValue(double value);
    void resetMaximum();

signals:
    void valueChanged(double value);

protected:
    // Position of value in the range, 0 at the minimum and 1 at the maximum.
    double fraction(double value) const;
    // The colour to draw with: the disabled look is a grey of equal lightness.
    QColor drawColour(const QColor &colour) const;
    QColor textColour() const;
    // The readout's ink: the alarm colour for a reading beyond the scale.
    QColor readoutColour() const;

private:
    void applyRange(double minimum, double maximum);

    double m_minimum = 0.0;
    double m_maximum = 100.0;
    double m_value = 0.0;
    double m_reading = 0.0;
    int m_decimals = 0;
    QString m_label;
    QString m_unit;
    QList<ColourBand> m_bands;
    bool m_maximumIndicatorVisible = true;
    bool m_hasRecordedMaximum = false;
    double m_recordedMaximum = 0.0;
};
