/*
 * Converts a drive address to its three-digit node text and back: 7 gives "Node 007".
 */
#include "poll/pollnodes.h"

namespace PollNodes {

QString nodeText(int address)
{
    return QStringLiteral("Node %1").arg(address, 3, 10, QLatin1Char('0'));
}

int addressOfNodeText(const QString &text)
{
    bool ok = false;
    // Characters 5 to 7, counted from zero, hold the three digits; a text that is too short or not
    // a number gives 0.
    const int a = text.mid(5, 3).toInt(&ok, 10);
    return ok ? a : 0;
}

} // namespace PollNodes
