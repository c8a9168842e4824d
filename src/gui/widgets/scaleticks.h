#pragma once

#include <QList>
#include <QString>

// Tick positions of a meter scale on "round" steps (1, 2, 2.5 or 5 times a
// power of ten), so that labels stay short whatever range a signal brings.
class ScaleTicks {
public:
    // Ticks for the stretch low..high with at most maxMajorCount major steps.
    static ScaleTicks forRange(double low, double high, int maxMajorCount);

    QList<double> majors() const { return m_majors; }
    QList<double> minors() const { return m_minors; }
    double majorStep() const { return m_majorStep; }
    // Label text of a major tick, with just the decimals the step needs.
    QString label(double value) const;

private:
    QList<double> m_majors;
    QList<double> m_minors;
    double m_majorStep = 0.0;
    int m_labelDecimals = 0;
};
