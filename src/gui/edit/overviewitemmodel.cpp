/*
 * A two-level read-only tree model over ParameterOverview::groups(), which it reads on every call
 * and never copies. An index's internal id gives its level: 0 for a group row, and group number +
 * 1 for a parameter row under that group. index, parent, rowCount and data all decode that id.
 * reload resets views after the row set changes, and refreshTexts only repaints when the same rows
 * got new texts.
 */
#include "gui/edit/overviewitemmodel.h"

#include "edit/parameteroverview.h"

#include <QBrush>
#include <QFont>
#include <QPalette>

namespace {

// Group rows carry no parent; a parameter row carries its group's row + 1.
constexpr quintptr GroupLevel = 0;

// Drops trailing spaces only: "Speed   " becomes "Speed", while leading spaces and tabs stay.
QString withoutPadding(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

} // namespace

OverviewItemModel::OverviewItemModel(const ParameterOverview &overview, QObject *parent)
    : QAbstractItemModel(parent), m_overview(overview)
{}

void OverviewItemModel::reload()
{
    // Nothing happens between the two calls because the model holds no copy. Views simply query
    // the overview again.
    beginResetModel();
    endResetModel();
}

void OverviewItemModel::refreshTexts()
{
    const int groups = rowCount();
    if (groups == 0)
        return;
    // Top-level rows first. Child rows need one signal per group, because a dataChanged range must
    // share a single parent.
    emit dataChanged(index(0, 0), index(groups - 1, ColumnCount - 1));
    for (int g = 0; g < groups; ++g) {
        const QModelIndex parent = index(g, 0);
        const int rows = rowCount(parent);
        if (rows > 0)
            emit dataChanged(index(0, 0, parent), index(rows - 1, ColumnCount - 1, parent));
    }
}

QString OverviewItemModel::columnCaption(int column)
{
    switch (column) {
    case Title: return QStringLiteral("Parameter");
    case Setting: return QStringLiteral("Program Setting");
    case DriveSetting: return QStringLiteral("Drive Setting");
    case Extension: return QStringLiteral("Unit");
    case Description: return QStringLiteral("Info (Program)");
    case Description2: return QStringLiteral("Info (Drive)");
    case Prmnum: return QStringLiteral("PRMNUM");
    default: return {};
    }
}

bool OverviewItemModel::isGroup(const QModelIndex &index) const
{
    return index.isValid() && index.internalId() == GroupLevel;
}

int OverviewItemModel::entryAt(const QModelIndex &index) const
{
    if (!index.isValid() || isGroup(index))
        return 0;
    const auto &groups = m_overview.groups();
    // Internal id 3 stands for group 2.
    const int g = int(index.internalId() - 1);
    // Bounds are checked again in case an index outlived a rebuild of the overview.
    if (g < 0 || g >= groups.size() || index.row() >= groups[g].rows.size())
        return 0;
    return groups[g].rows[index.row()].entry;
}

QModelIndex OverviewItemModel::indexOfEntry(int entry) const
{
    const auto &groups = m_overview.groups();
    // Linear search that returns the first match, or an invalid index when no row has that entry.
    for (int g = 0; g < groups.size(); ++g)
        for (int r = 0; r < groups[g].rows.size(); ++r)
            if (groups[g].rows[r].entry == entry)
                return index(r, 0, index(g, 0));
    return {};
}

QModelIndex OverviewItemModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= ColumnCount)
        return {};
    const auto &groups = m_overview.groups();
    if (!parent.isValid())
        return row < groups.size() ? createIndex(row, column, GroupLevel) : QModelIndex();
    // Only group rows have children. A parameter row as parent yields no index.
    if (!isGroup(parent) || parent.row() >= groups.size() || row >= groups[parent.row()].rows.size())
        return {};
    // Row 5 under group row 2 is stored with id 3.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex OverviewItemModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || isGroup(child))
        return {};
    // The parent is always reported in column 0, matching rowCount's column check.
    return createIndex(int(child.internalId() - 1), 0, GroupLevel);
}

int OverviewItemModel::rowCount(const QModelIndex &parent) const
{
    const auto &groups = m_overview.groups();
    if (!parent.isValid())
        return int(groups.size());
    // Children are counted only under a group's first column, as Qt's tree views expect.
    if (parent.column() != 0 || !isGroup(parent) || parent.row() >= groups.size())
        return 0;
    return int(groups[parent.row()].rows.size());
}

int OverviewItemModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant OverviewItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const auto &groups = m_overview.groups();
    if (isGroup(index)) {
        if (index.row() >= groups.size())
            return {};
        const OverviewGroup &g = groups[index.row()];
        switch (role) {
        case Qt::DisplayRole: return index.column() == Title ? g.pageName : QVariant();
        case Qt::ToolTipRole:
            // For example "Motor (1 parameter)" or "Motor (3 parameters)".
            return QStringLiteral("%1 (%2 %3)")
                .arg(g.pageName)
                .arg(g.rows.size())
                .arg(g.rows.size() == 1 ? QStringLiteral("parameter") : QStringLiteral("parameters"));
        case Qt::FontRole: {
            QFont f;
            f.setBold(true);
            return f;
        }
        case Qt::BackgroundRole: return QBrush(QColor(0xe3, 0xea, 0xf3));
        case Qt::ForegroundRole: return QBrush(QColor(0x1f, 0x3a, 0x5a));
        case EntryRole: return 0;
        default: return {};
        }
    }
    // Decodes the group from the id, as entryAt does, with the same bounds guard.
    const int g = int(index.internalId() - 1);
    if (g < 0 || g >= groups.size() || index.row() >= groups[g].rows.size())
        return {};
    const OverviewRow &r = groups[g].rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    // The tooltip repeats the cell's text, so truncated cells can be read in full.
    case Qt::ToolTipRole:
        switch (index.column()) {
        case Title: return withoutPadding(r.title);
        case Setting: return r.setting;
        case DriveSetting: return r.driveSetting;
        case Extension: return r.unit;
        case Description: return r.info;
        case Description2: return r.info2;
        case Prmnum: return QString::number(r.entry);
        default: return {};
        }
    case Qt::TextAlignmentRole:
        // Both setting columns align right, matching their headers in headerData.
        if (index.column() == Setting || index.column() == DriveSetting)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // In a comparison the drive's differing value stands out.
        if (index.column() == DriveSetting && m_overview.kind() == OverviewKind::Differences)
            return QBrush(QColor(0xb0, 0x30, 0x20));
        return {};
    case EntryRole: return r.entry;
    default: return {};
    }
}

QVariant OverviewItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return columnCaption(section);
    if (role == Qt::TextAlignmentRole && (section == Setting || section == DriveSetting))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags OverviewItemModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // ItemIsEditable is never set, so views cannot edit the cells.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
