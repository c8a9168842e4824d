/*
 * Shows a snapshot of the network as a tree widget, built once from DriveDiscovery::selectionTree.
 * In selection mode, pressing an item records the station its text maps to. "&Select node" accepts
 * only once a positive station is recorded and otherwise informs the user. "&Close" accepts
 * whatever is recorded, so selectedNode can hold the last pressed station even when Close was
 * used.
 */
#include "gui/drive/networktreedialog.h"

#include "core/ui.h"
#include "drive/drivediscovery.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QTreeWidgetItem *makeItem(const DriveTreeNode &node)
{
    auto *item = new QTreeWidgetItem(QStringList{node.text});
    for (const DriveTreeNode &child : node.children)
        item->addChild(makeItem(child));
    return item;
}

} // namespace

NetworkTreeDialog::NetworkTreeDialog(const NetworkState &network, bool selectionMode, Ui &ui, QWidget *parent)
    : QDialog(parent), m_ui(ui), m_selectionMode(selectionMode)
{
    setObjectName(QStringLiteral("TNWT"));
    setWindowTitle(selectionMode ? QStringLiteral("Select Network Node") : QStringLiteral("Network Tree"));
    auto *layout = new QVBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tree"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setMinimumSize(380, 260);
    // The tree is built once here. Later changes to the network do not reach an open dialog.
    const DriveTreeNode root = DriveDiscovery::selectionTree(network);
    QTreeWidgetItem *top = makeItem(root);
    m_tree->addTopLevelItem(top);
    top->setExpanded(true);
    layout->addWidget(m_tree);
    auto *row = new QHBoxLayout;
    row->addStretch();
    m_select = new QPushButton(QStringLiteral("&Select node"), this);
    m_select->setObjectName(QStringLiteral("selectButton"));
    m_select->setToolTip(QStringLiteral("Select drive on network"));
    // Outside selection mode only Close is offered.
    m_select->setVisible(selectionMode);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setToolTip(QStringLiteral("Close network tree"));
    row->addWidget(m_select);
    row->addWidget(close);
    layout->addLayout(row);
    // The choice follows the press, not a completed click or the current item, so keyboard moves
    // do not change it.
    connect(m_tree, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem *item) { itemPressed(item); });
    connect(m_select, &QPushButton::clicked, this, &NetworkTreeDialog::onNodeChosen);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void NetworkTreeDialog::itemPressed(QTreeWidgetItem *item)
{
    // Outside selection mode presses are ignored, so m_selected stays -1.
    if (!m_selectionMode || !item)
        return;
    // A later press overwrites the earlier one. A result of zero or below counts as no node in
    // onNodeChosen.
    m_selected = DriveDiscovery::stationOfItemText(item->text(0));
}

void NetworkTreeDialog::onNodeChosen()
{
    // Both the initial -1 and any non-positive station from a pressed item keep the dialog open.
    if (m_selected <= 0) {
        m_ui.inform(MessageId::SelectNetworkNodeFirst, QStringLiteral("Please select Network node first!"));
        return;
    }
    accept();
}
