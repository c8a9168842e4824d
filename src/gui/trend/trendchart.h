#pragma once

#include "trend/trendfile.h"
#include "trend/trendplot.h"

#include <QColor>
#include <QVector>

#include <array>

#include <qcustomplot.h>

class TrendChannels;
struct TrendSettings;

// The recorder's strip chart ("OSC1"): six channel lines against the clock,
// drawn from the recorder's samples through the plot rules (percent or real
// values, breaks where samples were not taken), its look from the display
// settings, the interaction modes, the measurement cursor and the two trend
// cursors A and B. It holds no samples of its own beyond what it draws.
class TrendChart : public QCustomPlot {
    Q_OBJECT
public:
    enum class Mode { Plot, Cursor, Scroll, Zoom, Markers };
    enum class Marker { A, B };

    TrendChart(const TrendChannels &channels, const TrendSettings &settings, QWidget *parent = nullptr);

    // ---- look
    // Colour, line width, shown or hidden, in the legend or not: channel n as the settings and channel say.
    void applyChannelLook(int n);
    void applyGrid();
    void applyAxisFormat();
    void setLegendShown(bool on);
    // The Y axis as the settings ask, widened where automatic scaling lets the samples in.
    void fitYAxis();
    void setYTitle(bool realValues);

    // ---- samples
    // Draws all samples anew.
    void setSamples(const QVector<TrendSample> &points);
    // Adds the newest value of channel n (the last sample); automatic scaling widens the axis.
    void appendValue(const QVector<TrendSample> &points, int n);
    void clearSamples();
    // Some drawn line reaches above the Y axis (real values).
    bool valuesAboveAxis() const;

    // ---- time window
    void setTimeWindow(double start, double seconds);
    double windowStart() const { return xAxis->range().lower; }
    void zoomTime(double factor, double time);
    void panTime(double seconds);

    // ---- modes and cursors
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    // The measurement cursor on channel n at `time` (a sample's time); hidden when `shown` is false.
    void showCursor(double time, int channel, bool shown);
    void hideCursor();
    void setCursorColour(const QColor &colour);
    // A trend cursor's line at `time`; hidden when `shown` is false.
    void showMarker(Marker marker, double time, bool shown);
    bool markerShown(Marker marker) const;
    // Drawn for paper: laid out at half the size and drawn at twice the resolution.
    QImage picture(int width, int height);

private:
    const TrendChannels &m_channels;
    const TrendSettings &m_settings;
    Mode m_mode = Mode::Plot;
    QCPItemStraightLine *m_cursorLine = nullptr;
    QCPItemTracer *m_cursorTracer = nullptr;
    std::array<QCPItemStraightLine *, 2> m_markers{};
    std::array<QCPItemText *, 2> m_markerLabels{};
    // Samples further apart than this are drawn with a break between them;
    // worked out again as the chart's samples grow.
    double m_gapThreshold = 0;
    qsizetype m_gapPoints = 0;
};
