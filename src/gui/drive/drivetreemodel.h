#pragma once

class QStandardItemModel;
struct DriveTreeNode;

// Refills the model of a drive tree selector with the tree a scan left: one
// read-only item a node, children under their parents. Before any scan the
// tree is empty and the selector offers the network's root alone.
void fillDriveTreeModel(QStandardItemModel &model, const DriveTreeNode &tree);
