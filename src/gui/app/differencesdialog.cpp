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
    SummaryLabel = new QLabel(this);
    Grid = new QTableWidget(0, 6, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QStringLiteral("Id"), QStringLiteral("Code"), QStringLiteral("Name"),
                                     QStringLiteral("Program"), QStringLiteral("Drive"), QStringLiteral("Unit")});
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setAlternatingRowColors(true);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    CloseBtn = new QPushButton(QStringLiteral("&Close"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setDefault(true);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SummaryLabel, 1);
    buttons->addWidget(CloseBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Grid, 1);
    layout->addLayout(buttons);
    resize(760, 480);
}

void DifferencesDialog::Fill(const QString &caption, const QList<QStringList> &rows)
{
    setWindowTitle(caption);
    Grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 6; ++c) {
            auto *item = new QTableWidgetItem(rows[r].value(c));
            if (c == 3 || c == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid->setItem(r, c, item);
        }
    Grid->resizeColumnsToContents();
    for (int c : {3, 4})
        Grid->setColumnWidth(c, qMax(Grid->columnWidth(c), 90));
    Grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    SummaryLabel->setText(rows.size() == 1 ? QStringLiteral("1 parameter differs.")
                                           : QStringLiteral("%1 parameters differ.").arg(rows.size()));
}

void DifferencesDialog::Execute(const QString &caption, const QList<QStringList> &rows)
{
    Fill(caption, rows);
    exec();
}
