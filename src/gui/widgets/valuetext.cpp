/*
 * Turns readings into display text: fixed notation without a negative zero, where a reading lies
 * against a scale, an arrow for a reading beyond it and the colour for that case.
 */
#include "gui/widgets/valuetext.h"

QString fixedValueText(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // -0.04 with one decimal gives "-0.0", only zeros and a point after the sign, so "0.0"; -0.06
    // gives "-0.1" and keeps it.
    if (text.startsWith(QLatin1Char('-'))) {
        bool allZero = true;
        for (int i = 1; i < text.size(); ++i) {
            if (text.at(i) != QLatin1Char('0') && text.at(i) != QLatin1Char('.')) {
                allZero = false;
                break;
            }
        }
        if (allZero)
            text.remove(0, 1);
    }
    return text;
}

ScaleSide scaleSideOf(double reading, double minimum, double maximum)
{
    // The ends count as inside: a reading equal to the maximum is Inside, and so is NaN, since
    // both comparisons are false.
    if (reading > maximum)
        return ScaleSide::Above;
    if (reading < minimum)
        return ScaleSide::Below;
    return ScaleSide::Inside;
}

QString beyondScaleText(const QString &text, ScaleSide side)
{
    switch (side) {
    // An up-pointing triangle above the scale, a down-pointing one below.
    case ScaleSide::Above: return text + QStringLiteral(" \u25B2");
    case ScaleSide::Below: return text + QStringLiteral(" \u25BC");
    case ScaleSide::Inside: break;
    }
    return text;
}

QColor beyondScaleColour()
{
    return QColor(0xc8, 0x00, 0x00);
}
