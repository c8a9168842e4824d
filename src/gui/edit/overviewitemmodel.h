#pragma once

#include <QAbstractItemModel>

class ParameterOverview;

// The two-level grid of the parameter overview: a master row per menu group,
// under it the group's parameter rows with their six texts and the hidden
// list position. Read-only; it shows what the overview built.
class OverviewItemModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { Title, Setting, DriveSetting, Extension, Description, Description2, Prmnum, ColumnCount };
    // The list position of a parameter row (0 for group rows).
    static constexpr int EntryRole = Qt::UserRole + 1;

    explicit OverviewItemModel(const ParameterOverview &overview, QObject *parent = nullptr);

    // After a build that may change the rows: everything anew.
    void reload();
    // After a rebuild in place: the same rows, new texts.
    void refreshTexts();

    static QString columnCaption(int column);
    bool isGroup(const QModelIndex &index) const;
    int entryAt(const QModelIndex &index) const;
    QModelIndex indexOfEntry(int entry) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    const ParameterOverview &m_overview;
};
