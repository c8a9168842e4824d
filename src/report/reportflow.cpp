/*
 * Turns the band objects and columns of a ReportModel into a flowing form. For each of the title,
 * page header and page footer bands, it keeps the objects that show something, groups them top to
 * bottom into lines, and orders each line left to right. It also records the visible columns and
 * scales their widths to the content width. Lines hold pointers into the model's objects, so the
 * model must outlive the flow and must not change its objects while the flow is used.
 */
#include "report/reportflow.h"

#include <algorithm>

namespace {

// Thin boxes are rules between blocks; they carry nothing outside a page.
constexpr qreal MinBoxHeightMm = 1.0;

} // namespace

ReportFlow::ReportFlow(const ReportModel &model) : m_model(model)
{
    // Lines are stored by the band's enum value, which indexes the three-element m_lines array.
    for (ReportBandKind band : {ReportBandKind::Title, ReportBandKind::PageHeader, ReportBandKind::PageFooter}) {
        QList<const ReportObject *> objects;
        for (const ReportObject &o : model.objects(band)) {
            if (carriesContent(o))
                objects.append(&o);
        }
        // A stable sort keeps objects with equal tops in the order the layout added them.
        std::stable_sort(objects.begin(), objects.end(),
                         [](const ReportObject *a, const ReportObject *b) { return a->rect.top() < b->rect.top(); });
        QList<ReportFlowLine> &lines = m_lines[static_cast<int>(band)];
        for (const ReportObject *o : std::as_const(objects)) {
            // Objects whose top lies above the middle of a line's first object share its line.
            if (!lines.isEmpty()) {
                ReportFlowLine &last = lines.last();
                const ReportObject *first = last.objects.first();
                // The test is against the line's first object, not its tallest. If that object is
                // at 12.5 mm and 5 mm tall, its middle is 15, so an object at 13 mm joins the line
                // and one at 18 mm starts a new line.
                if (o->rect.top() < first->rect.center().y()) {
                    last.objects.append(o);
                    // The height grows to reach the lowest bottom edge among the line's objects,
                    // measured from the first object's top.
                    last.height = qMax(last.height, o->rect.bottom() - last.top);
                    continue;
                }
            }
            ReportFlowLine line;
            line.objects.append(o);
            line.top = o->rect.top();
            line.height = o->rect.height();
            lines.append(line);
        }
        // Ordering within a line happens only after every object is placed, so joining objects can
        // arrive in any horizontal order.
        for (ReportFlowLine &line : lines) {
            std::stable_sort(
                line.objects.begin(), line.objects.end(),
                [](const ReportObject *a, const ReportObject *b) { return a->rect.left() < b->rect.left(); });
        }
    }

    m_columns = model.visibleColumns();
    qreal total = 0;
    for (int c : std::as_const(m_columns))
        total += qMax<qreal>(0.1, model.columns().at(c).width);
    for (int c : std::as_const(m_columns))
        m_widths << model.contentWidthMm() * qMax<qreal>(0.1, model.columns().at(c).width) / total;
}

const QList<ReportFlowLine> &ReportFlow::lines(ReportBandKind band) const
{
    return m_lines[static_cast<int>(band)];
}

// Counts the visible columns after visibleColumn up to the first one whose cell is not empty. For
// a group row with cells "[ Page ]", "*** GROUP ***" and four empty cells, position 0 spans 1 and
// position 1 spans 5. Non-group rows always span 1.
int ReportFlow::groupSpan(int row, int visibleColumn) const
{
    if (m_model.rowKind(row) != ReportRowKind::GroupHeader)
        return 1;
    int span = 1;
    for (int k = visibleColumn + 1; k < m_columns.size(); ++k) {
        if (!m_model.cellText(row, m_columns.at(k)).isEmpty())
            break;
        ++span;
    }
    return span;
}

bool ReportFlow::hasPageTokens(const QString &text)
{
    return text.contains(QLatin1String("[Page#]")) || text.contains(QLatin1String("[TotalPages#]"));
}

// Hidden objects never count. Text counts only if its shown form is not empty, a picture only if
// it holds an image, and a box only if it has a fill colour and is at least 1 mm tall.
bool ReportFlow::carriesContent(const ReportObject &object)
{
    if (!object.visible)
        return false;
    switch (object.kind) {
    case ReportObjectKind::Text: return !ReportModel::shownText(object.text).isEmpty();
    case ReportObjectKind::Picture: return !object.picture.isNull();
    case ReportObjectKind::Box: return object.fill.isValid() && object.rect.height() >= MinBoxHeightMm;
    }
    return false;
}
