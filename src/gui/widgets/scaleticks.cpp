/*
 * Chooses the tick values for a stretch of scale. forRange derives a round major step from the
 * range and the allowed count. It then lists the multiples of that step and of its minor step
 * inside the stretch, and records the decimals the labels need. Minor ticks that fall on a major
 * are left out.
 */
#include "gui/widgets/scaleticks.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Decimals needed to write multiples of step exactly (0.25 needs 2, 50 none).
int decimalsFor(double step)
{
    for (int d = 0; d < 6; ++d) {
        const double scaled = step * std::pow(10.0, d);
        // A relative tolerance lets a step that carries floating-point error still count as
        // written with d decimals.
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled))
            return d;
    }
    return 6;
}

} // namespace

ScaleTicks ScaleTicks::forRange(double low, double high, int maxMajorCount)
{
    ScaleTicks ticks;
    if (!std::isfinite(low) || !std::isfinite(high))
        return ticks;
    if (high < low)
        std::swap(low, high);
    const double range = high - low;
    if (range <= 0.0) {
        ticks.m_majors = {low};
        return ticks;
    }

    // Example: 0..37 with maxMajorCount 5 gives rough 7.4 and magnitude 1. The first factor that
    // reaches 7.4 is 10, so majors fall at 0, 10, 20, 30 and minors every 2.
    const double rough = range / std::max(1, maxMajorCount);
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    struct Step {
        double factor;
        int minorDivisions;
    };
    static constexpr Step steps[] = {{1.0, 5}, {2.0, 4}, {2.5, 5}, {5.0, 5}, {10.0, 5}};
    Step chosen = steps[4];
    for (const Step &s : steps) {
        if (s.factor * magnitude >= rough * (1.0 - 1e-9)) {
            chosen = s;
            break;
        }
    }
    const double step = chosen.factor * magnitude;
    const double minorStep = step / chosen.minorDivisions;
    const double eps = step * 1e-9;

    ticks.m_majorStep = step;
    ticks.m_labelDecimals = decimalsFor(step);
    for (double k = std::ceil((low - eps) / step);; ++k) {
        const double v = k * step;
        if (v > high + eps)
            break;
        // k * step can come out as -0 or a tiny residue near zero; both are stored as 0.
        ticks.m_majors.append(std::abs(v) < eps ? 0.0 : v);
    }
    for (double k = std::ceil((low - eps) / minorStep);; ++k) {
        const double v = k * minorStep;
        if (v > high + eps)
            break;
        const double inMajor = v / step;
        if (std::abs(inMajor - std::round(inMajor)) > 1e-6)
            ticks.m_minors.append(v);
    }
    return ticks;
}

QString ScaleTicks::label(double value) const
{
    if (std::abs(value) < m_majorStep * 1e-9)
        value = 0.0;
    return QString::number(value, 'f', m_labelDecimals);
}
