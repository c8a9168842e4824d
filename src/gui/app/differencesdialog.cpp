/*
 * Shows parameter differences as a read-only, six-column table in a modal dialog. fill sizes the
 * grid to the rows, right-aligns the program and drive values and writes a count under the table.
 * execute fills the dialog and then blocks in exec until Close accepts it.
 */
#include "gui/app/differencesdialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

DifferencesDialog::DifferencesDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TCompareView"));
    setModal(true);
    summaryLabel = new QLabel(this);
    grid = new QTableWidget(0, 6, this);
    grid->setObjectName(QStringLiteral("Grid"));
    // fill reads each row's cells in this same order: cell 3 is the program value and cell 4 is
    // the drive value.
    grid->setHorizontalHeaderLabels({QStringLiteral("Id"), QStringLiteral("Code"), QStringLiteral("Name"),
                                     QStringLiteral("Program"), QStringLiteral("Drive"), QStringLiteral("Unit")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    closeBtn = new QPushButton(QStringLiteral("&Close"), this);
    closeBtn->setObjectName(QStringLiteral("CloseBtn"));
    closeBtn->setDefault(true);
    connect(closeBtn, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(summaryLabel, 1);
    buttons->addWidget(closeBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    resize(760, 480);
}

void DifferencesDialog::fill(const QString &caption, const QList<QStringList> &rows)
{
    setWindowTitle(caption);
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 6; ++c) {
            // value(c) gives an empty string past the end of a row, so a row with fewer than six
            // cells leaves the remaining columns blank.
            auto *item = new QTableWidgetItem(rows[r].value(c));
            if (c == 3 || c == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    grid->resizeColumnsToContents();
    // After sizing to contents, the two value columns are kept at least 90 pixels wide.
    for (int c : {3, 4})
        grid->setColumnWidth(c, qMax(grid->columnWidth(c), 90));
    grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // Only exactly one row takes the singular; an empty list reads "0 parameters differ.".
    summaryLabel->setText(rows.size() == 1 ? QStringLiteral("1 parameter differs.")
                                           : QStringLiteral("%1 parameters differ.").arg(rows.size()));
}

void DifferencesDialog::execute(const QString &caption, const QList<QStringList> &rows)
{
    fill(caption, rows);
    exec();
}
