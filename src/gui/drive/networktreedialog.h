#pragma once

#include "drive/networkstate.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Ui;

// "Network Tree": the drives found by the last scan; in selection mode the
// user presses a drive and "&Select node".
class NetworkTreeDialog : public QDialog {
    Q_OBJECT
public:
    NetworkTreeDialog(const NetworkState &network, bool selectionMode, Ui &ui, QWidget *parent = nullptr);
    int selectedNode() const { return m_selected; }

    // Mouse press on an item: the node it stands for, or none.
    void itemPressed(QTreeWidgetItem *item);
    void onNodeChosen();

private:
    Ui &m_ui;
    QTreeWidget *m_tree;
    QPushButton *m_select;
    bool m_selectionMode;
    int m_selected = -1;
};
