#pragma once

#include <QColor>

// A coloured stretch of a meter's scale. A band starts where the band before
// it ends (the first one at the scale's minimum) and ends at `end`, so a list
// of bands is described by its end values alone, as the monitor computes them.
struct ColourBand {
    double end = 0.0;
    QColor colour;

    friend bool operator==(const ColourBand &a, const ColourBand &b) { return a.end == b.end && a.colour == b.colour; }
};
