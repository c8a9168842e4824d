#pragma once

#include "trend/trendfile.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QSettings;

// The recorder's display settings as they are kept between runs: legend,
// clock, grid, Y axis, automatic scaling, real values, the channel colours
// and line widths, and the custom scaling of each channel. Values read from
// the store are brought into range; the colours are stored at each change,
// the rest when the window closes.
struct TrendSettings {
    static constexpr int GridStyleCount = 6; // "Solid" .. "Dash Dot Dot", "None"
    static constexpr int GridNone = 5;
    static constexpr int YRangeCount = 2;    // "0 - 120%", "-120% to 120%"
    static constexpr int LineWidthCount = 4; // "1X" .. "4X"
    static constexpr int DefaultLineWidth = 1;
    static constexpr int UnitLength = 3;
    static constexpr double ScalingLimit = 2000;

    bool legend = false;
    bool ampm = true;
    int grid = 0;
    int yScale = 0;
    bool autoY = true;
    bool maxY = true;
    bool minY = true;
    bool realValues = false;
    std::array<unsigned, TrendChannelCount> colours = defaultColours();
    std::array<int, TrendChannelCount> lineWidth{1, 1, 1, 1, 1, 1};
    std::array<QString, TrendChannelCount> scaleMin;
    std::array<QString, TrendChannelCount> scaleMax;
    std::array<bool, TrendChannelCount> scaleActive{};
    std::array<QString, TrendChannelCount> units;

    TrendSettings();

    static std::array<unsigned, TrendChannelCount> defaultColours();
    static QStringList gridItems();
    static QStringList yRangeItems();
    static QStringList lineWidthItems();

    // Reads every value (a missing one is its default; one out of range its
    // fallback, and a bad Y range is stored back corrected).
    static TrendSettings restore(QSettings &store);
    // Writes everything but the colours.
    void store(QSettings &store) const;
    // Writes one channel's colour at once.
    static void storeColour(QSettings &store, int n, unsigned colour);

    // The line width in pixels of a width item: 2 x item + 2.
    static int linePixels(int item) { return 2 * item + 2; }
    // Y axis range of the percent display.
    double yMinimum() const { return yScale == 1 ? -120 : 0; }
    static constexpr double YMaximum = 120;
    // Date-time label format of the time axis, and of the clock.
    QString axisTimeFormat() const;
    QString clockFormat() const;

    // Colours as kept in the store: 0x00BBGGRR.
    static QColor colour(unsigned bgr);
    static unsigned colourNumber(const QColor &colour);
    QColor channelColour(int n) const { return colour(colours[size_t(n)]); }

    // Leaving a custom scaling field: the field's new text, or nothing (and
    // the text stays) when the minimum would exceed the maximum.
    static std::optional<QString> leaveScalingMinimum(const QString &minimum, const QString &maximum);
    static std::optional<QString> leaveScalingMaximum(const QString &minimum, const QString &maximum);

    // The stored fixed maximum of trend channel n (the signal scaling window's
    // value), 100 when none is stored or it does not read.
    static double fixedMaximum(QSettings &store, int n);
};
