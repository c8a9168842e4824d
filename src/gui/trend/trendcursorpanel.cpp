/*
 * Shows the trend cursors' times in a label and, in a three-column table, the difference and mean
 * of each shown channel between cursors A and B. showSpan rebuilds the table from scratch on each
 * call, with one row per shown channel, and an invalid span falls back to clear's placeholders.
 */
#include "gui/trend/trendcursorpanel.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Turns seconds since the epoch into rounded milliseconds and prints local time without the date;
// 12.3456 s becomes 12346 ms.
QString clockText(double time)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(time * 1000))).toString(QStringLiteral("hh:mm:ss.zzz"));
}

} // namespace

TrendCursorPanel::TrendCursorPanel(QWidget *parent)
    : QGroupBox(QStringLiteral("Cursors A/B"), parent), m_times(new QLabel(this)), m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("CursorPanel"));
    m_times->setObjectName(QStringLiteral("CursorTimes"));
    m_times->setWordWrap(true);
    m_table->setObjectName(QStringLiteral("CursorTable"));
    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Signal"), QStringLiteral("B-A"), QStringLiteral("Mean")});
    m_table->verticalHeader()->setVisible(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_times);
    layout->addWidget(m_table, 1);
    setFixedWidth(290);
    // Starts with the placeholder text and an empty table, the same as an invalid span.
    clear();
}

void TrendCursorPanel::clear()
{
    m_times->setText(QStringLiteral("A: -\nB: -\nB-A: -"));
    m_table->setRowCount(0);
}

void TrendCursorPanel::showSpan(const TrendPlot::TrendCursorSpan &span,
                                const std::array<TrendPlotChannel, TrendChannelCount> &channels,
                                const std::array<QString, TrendChannelCount> &names)
{
    if (!span.valid) {
        clear();
        return;
    }
    m_times->setText(QStringLiteral("A: %1\nB: %2\nB-A: %3")
                         .arg(clockText(span.timeA), clockText(span.timeB), TrendPlot::spanTimeText(span.seconds)));
    // All rows are dropped and rebuilt, so rows appear only for channels whose span entry is shown
    // and the row index need not equal the channel.
    m_table->setRowCount(0);
    for (int n = 0; n < TrendChannelCount; ++n) {
        const TrendPlot::TrendCursorChannel &c = span.channels[size_t(n)];
        if (!c.shown)
            continue;
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        const TrendPlotChannel &p = channels[size_t(n)];
        // The number is the channel's (n + 1), not the row's, because hidden channels leave no
        // row; the tooltip holds the full name for a narrow column.
        auto *name = new QTableWidgetItem(QStringLiteral("%1: %2").arg(n + 1).arg(names[size_t(n)]));
        name->setToolTip(names[size_t(n)]);
        m_table->setItem(row, 0, name);
        // The difference and the mean are formatted through the channel's plot rules; c.valid is
        // passed so that spanValueText decides the text when no value could be taken.
        auto *difference = new QTableWidgetItem(TrendPlot::spanValueText(c.difference, c.valid, p));
        difference->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(row, 1, difference);
        auto *mean = new QTableWidgetItem(TrendPlot::spanValueText(c.mean, c.valid, p));
        mean->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(row, 2, mean);
    }
    m_table->resizeRowsToContents();
}
