/*
 * Copies a DriveTreeNode tree into a QStandardItemModel by recursion, one non-editable item per
 * node.
 */
#include "gui/drive/drivetreemodel.h"

#include "drive/drivediscovery.h"
#include "drive/networkstate.h"

#include <QStandardItemModel>

namespace {

QStandardItem *makeItem(const DriveTreeNode &node)
{
    auto *item = new QStandardItem(node.text);
    item->setEditable(false);
    for (const DriveTreeNode &child : node.children)
        item->appendRow(makeItem(child));
    return item;
}

} // namespace

void fillDriveTreeModel(QStandardItemModel &model, const DriveTreeNode &tree)
{
    // Clearing first drops the previous tree, so repeated fills never stack roots.
    model.clear();
    model.appendRow(makeItem(tree.text.isEmpty() ? DriveTreeNode{DriveDiscovery::RootText, 0, true, {}} : tree));
}
