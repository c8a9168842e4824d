#pragma once

#include <QList>
#include <QString>

// The node lists of the polling windows: "Node 003" is the drive at address 3.
namespace PollNodes {

QString nodeText(int address);
// The address in a node text's characters 6 to 8, or 0.
int addressOfNodeText(const QString &text);

// The addresses the last scan found, lowest first; `table` is the node table
// (anything with NodeCount and node(a).present).
template<class NodeTable> QList<int> presentAddresses(const NodeTable &table)
{
    QList<int> list;
    for (int a = 1; a <= NodeTable::NodeCount; ++a)
        if (table.node(a).present)
            list << a;
    return list;
}

} // namespace PollNodes
