#pragma once

#include <QColor>
#include <QString>

// A value in fixed notation with the given decimals. A value that rounds to
// zero is written without a minus sign, so a meter resting at zero never
// shows "-0.0".
QString fixedValueText(double value, int decimals);

// Where a reading lies against the scale of the instrument that shows it.
enum class ScaleSide { Inside, Above, Below };
ScaleSide scaleSideOf(double reading, double minimum, double maximum);

// A needle or pointer stops at the end of its scale, but the number beside it
// is always the reading: a reading beyond the scale gets an arrow pointing the
// way it left ("4.5 A ▲") and is drawn in the alarm colour.
QString beyondScaleText(const QString &text, ScaleSide side);
QColor beyondScaleColour();
