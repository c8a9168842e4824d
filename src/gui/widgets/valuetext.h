#pragma once

#include <QString>

// A value in fixed notation with the given decimals. A value that rounds to
// zero is written without a minus sign, so a meter resting at zero never
// shows "-0.0".
QString fixedValueText(double value, int decimals);
