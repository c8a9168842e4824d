#pragma once

#include "trend/trendfile.h"

#include <QTime>
#include <QVector>

// The data lines of a recording that waits for its edge trigger: each cycle's
// line is kept until it is older than the pre-trigger time, and at the edge
// the lines of the last seconds before it go to the file, oldest first.
class TrendPreTrigger {
public:
    struct Line {
        double at = 0; // seconds since the epoch
        QTime time;    // the time the file shows
        TrendValues values{};
        TrendFileScaling scaling;
    };

    explicit TrendPreTrigger(double seconds = 0) : m_seconds(seconds) {}
    void reset(double seconds);
    double seconds() const { return m_seconds; }

    // A line before the edge; lines older than the pre-trigger time before it are dropped.
    void keep(const Line &line);
    // The edge at `at`: the lines kept from `at` minus the pre-trigger time on,
    // oldest first; nothing is kept afterwards.
    QVector<Line> release(double at);
    int size() const { return int(m_lines.size()); }

private:
    double m_seconds = 0;
    QVector<Line> m_lines;
};
