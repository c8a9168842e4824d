#pragma once

#include "trend/trendplot.h"

#include <QGroupBox>

#include <array>

class QLabel;
class QTableWidget;

// "Cursors A/B" beside the recorder's chart: the times of the two trend
// cursors and the time between them, and for each shown signal its
// difference (B-A) and its mean between the cursors.
class TrendCursorPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TrendCursorPanel(QWidget *parent = nullptr);

    void showSpan(const TrendPlot::TrendCursorSpan &span,
                  const std::array<TrendPlotChannel, TrendChannelCount> &channels,
                  const std::array<QString, TrendChannelCount> &names);
    void clear();

private:
    QLabel *m_times;
    QTableWidget *m_table;
};
