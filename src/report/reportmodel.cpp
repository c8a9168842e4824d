/*
 * Holds one report's layout and data: three bands of objects, the columns and the rows. Every
 * named object, band or column, is entered in one name table that records where it lives, so all
 * the setters by name resolve through that table. Objects and columns are only appended, never
 * removed, so the recorded indices stay valid. Rows store their cells in column order, sized to
 * the column count, and values arrive by field name and are placed through columnOfField.
 */
#include "report/reportmodel.h"

namespace {

// The enum values Title, PageHeader and PageFooter become 0, 1 and 2, the positions in the
// three-entry band array.
int bandIndex(ReportBandKind band)
{
    return static_cast<int>(band);
}

} // namespace

const QString ReportModel::PrintDateToken = QStringLiteral("[PrintDate#]");

ReportModel::ReportModel() : m_pageSize(QPageSize::Letter), m_margins(10.0, 10.0, 10.0, 10.0)
{}

QPageSize ReportModel::localePageSize(const QLocale &locale)
{
    // A locale that measures in US units takes Letter whatever its territory.
    if (locale.measurementSystem() == QLocale::ImperialUSSystem)
        return QPageSize(QPageSize::Letter);
    switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::Philippines:
    case QLocale::PuertoRico: return QPageSize(QPageSize::Letter);
    default: return QPageSize(QPageSize::A4);
    }
}

QString ReportModel::dateTimeText(const QDateTime &at)
{
    // The user's own short date and time, the same on every report.
    const QLocale locale;
    // Uses the default QLocale, so every page and every export of one run formats the time alike.
    return locale.toString(at.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(at.time(), QLocale::ShortFormat);
}

ReportModel ReportModel::stamped(const QDateTime &at) const
{
    // The model itself keeps the token, so each output can be stamped again with its own time.
    ReportModel copy = *this;
    const QString text = dateTimeText(at);
    for (Band &band : copy.m_bands)
        for (ReportObject &o : band.objects)
            if (o.kind == ReportObjectKind::Text && o.text.contains(PrintDateToken))
                o.text.replace(PrintDateToken, text);
    return copy;
}

QSizeF ReportModel::pageSizeMm() const
{
    return m_pageSize.size(QPageSize::Millimeter);
}

qreal ReportModel::contentWidthMm() const
{
    // Letter is 215.9 mm wide, so the default 10 mm margins leave 195.9 mm; A4 leaves 190 mm.
    return pageSizeMm().width() - m_margins.left() - m_margins.right();
}

qreal ReportModel::bandHeight(ReportBandKind band) const
{
    return m_bands[bandIndex(band)].height;
}

void ReportModel::setBandHeight(ReportBandKind band, qreal millimetres)
{
    // Negative heights are clamped to zero.
    m_bands[bandIndex(band)].height = qMax<qreal>(0.0, millimetres);
}

bool ReportModel::addObject(ReportBandKind band, const ReportObject &object)
{
    // Band and column objects share one name table, so a name used by a column caption blocks a
    // band object too; unnamed objects are always accepted but cannot be reached by name.
    if (!object.name.isEmpty() && m_names.contains(object.name))
        return false;
    Band &b = m_bands[bandIndex(band)];
    if (!object.name.isEmpty())
        m_names.insert(object.name, Location{bandIndex(band), int(b.objects.size()), false});
    b.objects.append(object);
    return true;
}

const QList<ReportObject> &ReportModel::objects(ReportBandKind band) const
{
    return m_bands[bandIndex(band)].objects;
}

bool ReportModel::hasObject(const QString &name) const
{
    return m_names.contains(name);
}

ReportObject *ReportModel::findObject(const QString &name)
{
    const auto it = m_names.constFind(name);
    // Column names have band -1 and yield null here, so setPicture and setFillColour fail for
    // them.
    if (it == m_names.constEnd() || it->band < 0)
        return nullptr;
    return &m_bands[it->band].objects[it->index];
}

const ReportObject *ReportModel::object(const QString &name) const
{
    // Reuses the non-const lookup; the pointer is valid while the band's object list is unchanged.
    return const_cast<ReportModel *>(this)->findObject(name);
}

bool ReportModel::setText(const QString &name, const QString &text)
{
    const auto it = m_names.constFind(name);
    if (it == m_names.constEnd())
        return false;
    if (it->band < 0) {
        // A column caption name sets the caption text.
        if (!it->caption)
            return false; // a field object shows row values, not a text of its own
        m_columns[it->index].caption = text;
        return true;
    }
    m_bands[it->band].objects[it->index].text = text;
    return true;
}

QString ReportModel::text(const QString &name) const
{
    const auto it = m_names.constFind(name);
    if (it == m_names.constEnd())
        return {};
    if (it->band < 0)
        return it->caption ? m_columns.at(it->index).caption : QString();
    return m_bands[it->band].objects.at(it->index).text;
}

bool ReportModel::setPicture(const QString &name, const QImage &picture)
{
    ReportObject *o = findObject(name);
    if (!o || o->kind != ReportObjectKind::Picture)
        return false;
    o->picture = picture;
    return true;
}

bool ReportModel::setFillColour(const QString &name, const QColor &colour)
{
    ReportObject *o = findObject(name);
    if (!o)
        return false;
    o->fill = colour;
    return true;
}

bool ReportModel::setVisible(const QString &name, bool visible)
{
    const auto it = m_names.constFind(name);
    if (it == m_names.constEnd())
        return false;
    if (it->band < 0) {
        ReportColumn &c = m_columns[it->index];
        // The caption name hides only the caption; the field object name hides the whole column.
        if (it->caption)
            c.captionVisible = visible;
        else
            c.visible = visible;
        return true;
    }
    m_bands[it->band].objects[it->index].visible = visible;
    return true;
}

bool ReportModel::isVisible(const QString &name) const
{
    const auto it = m_names.constFind(name);
    if (it == m_names.constEnd())
        return false;
    if (it->band < 0) {
        const ReportColumn &c = m_columns.at(it->index);
        // A caption counts as hidden when its column is hidden, even if the caption flag is set.
        return it->caption ? c.visible && c.captionVisible : c.visible;
    }
    return m_bands[it->band].objects.at(it->index).visible;
}

bool ReportModel::addColumn(const ReportColumn &column)
{
    // Fields must be non-empty and unique, because rows address their cells by field name.
    if (column.field.isEmpty() || columnOfField(column.field) >= 0)
        return false;
    for (const QString &name : {column.captionObject, column.fieldObject}) {
        if (!name.isEmpty() && m_names.contains(name))
            return false;
    }
    // Caption and field object need two different names, since one name maps to one location.
    if (!column.captionObject.isEmpty() && column.captionObject == column.fieldObject)
        return false;
    const int index = int(m_columns.size());
    if (!column.captionObject.isEmpty())
        m_names.insert(column.captionObject, Location{-1, index, true});
    if (!column.fieldObject.isEmpty())
        m_names.insert(column.fieldObject, Location{-1, index, false});
    m_columns.append(column);
    // Existing rows get an empty cell so that each row keeps one cell per column.
    for (Row &row : m_rows)
        row.cells.append(QString());
    return true;
}

QList<int> ReportModel::visibleColumns() const
{
    QList<int> shown;
    // Indices are returned in column order, ready for layouts that skip hidden columns.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).visible)
            shown.append(i);
    }
    return shown;
}

int ReportModel::columnOfField(const QString &field) const
{
    // A linear scan, so each value lookup costs one pass over the columns.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).field == field)
            return i;
    }
    return -1;
}

void ReportModel::clearRows()
{
    m_rows.clear();
}

void ReportModel::reserveRows(int count)
{
    m_rows.reserve(count);
}

void ReportModel::setCell(Row &row, const QString &field, const QString &value) const
{
    const int column = columnOfField(field);
    // Fields without a column are dropped silently.
    if (column >= 0)
        row.cells[column] = value;
}

void ReportModel::addRow(ReportRowKind kind, std::initializer_list<std::pair<QString, QString>> values)
{
    Row row;
    row.kind = kind;
    // Fields the values leave out stay empty strings.
    row.cells.resize(m_columns.size());
    // A field given twice keeps the last value.
    for (const auto &[field, value] : values)
        setCell(row, field, value);
    m_rows.append(std::move(row));
}

void ReportModel::addRow(ReportRowKind kind, const QHash<QString, QString> &values)
{
    Row row;
    row.kind = kind;
    row.cells.resize(m_columns.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        setCell(row, it.key(), it.value());
    m_rows.append(std::move(row));
}

QString ReportModel::value(int row, const QString &field) const
{
    const int column = columnOfField(field);
    // An unknown field or a row out of range gives an empty string rather than failing.
    if (row < 0 || row >= m_rows.size() || column < 0)
        return {};
    return m_rows.at(row).cells.at(column);
}

QString ReportModel::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return {};
    return m_rows.at(row).cells.at(column);
}

QString ReportModel::shownText(const QString &text)
{
    qsizetype end = text.size();
    // Only trailing whitespace goes: "Ab  " becomes "Ab", "   " becomes empty, and leading blanks
    // are kept.
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return end == text.size() ? text : text.left(end);
}

QString ReportModel::cellText(int row, int column) const
{
    return shownText(cell(row, column));
}
