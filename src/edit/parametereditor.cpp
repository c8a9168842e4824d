/*
 * Models the group, single and wizard parameter editors without widgets. fillControls builds pages
 * of rows from the parameter table, and loadRow fills them with active-mode values. The window
 * edits rows through setText, leaveEdit and selectItem, and applyDependency carries an analogue
 * selector's range to its minimum and maximum rows. saveControls writes changed rows back and
 * copies them to entries sharing their register; accept and the transmits call it first. Transmits
 * mark the shared TransferState busy, stage the values, write through ParameterTransfer watched by
 * a TransferWatch, then accept the staged values.
 */
#include "edit/parametereditor.h"

#include "core/programsettings.h"
#include "core/ui.h"
#include "drive/parametertransfer.h"
#include "drive/transferwatch.h"
#include "edit/analoginputrange.h"
#include "edit/editcontext.h"
#include "params/builtintable.h"
#include "params/parameterdatabase.h"

#include <cmath>

const QString ParameterEditor::Caption = QStringLiteral("KD Series Drive Parameters");
const QString ParameterEditor::SettingDisabled = QStringLiteral("PARAMETER SETTING DISABLED : ");
const QString ParameterEditor::NoItemInList = QStringLiteral("No item in list, set enable to false! = NO : ");
const QString ParameterEditor::MonitorParameter =
    QStringLiteral("This is a monitor parameter and can not be changed.\rUse the online monitoring function in this "
                   "program to view this parameter.");
const QString ParameterEditor::NoPermission = QStringLiteral(
    "You currently do not have permission to edit/transmit parameter in the advanced parameter group.\rCheck the "
    "\"Edit/View advanced parameters\" checkbox to enable this feature.");
const QString ParameterEditor::GoOnlineQuestion =
    QStringLiteral("You are currently OFFLINE!, would you like to go ONLINE?");
const QString ParameterEditor::ProgramMemoryQuestion =
    QStringLiteral("Settings will now be changed in program memory!, Continue?");
const QString ParameterEditor::PrinterUnavailable = QStringLiteral("The selected printer is currently unavailable.");

namespace {

// Every second page letter: "Transmit Group" sends all pages of the group.
const QString AllSecondLetters = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
// At most this many parameters are named in each list of the partial-transmit warning; the rest
// are only counted.
constexpr int MaxNamedInMessage = 12;

// Formats with fixed decimals, drops the sign of a negative zero and cuts the text to 10
// characters. Example: -0.001 with 2 decimals gives "-0.00"; its zeros and point fill all but one
// character, so "0.00" is returned.
QString fixedText(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) &&
        text.count(QLatin1Char('0')) + text.count(QLatin1Char('.')) == text.size() - 1)
        text.remove(0, 1);
    return text.left(10);
}

// List items begin with their code, so the first three characters are read as a number. Items
// where they are not a number give -1, which storeRow refuses.
int codeOf(const QString &itemText)
{
    bool ok = false;
    const int code = itemText.left(3).toInt(&ok);
    return ok ? code : -1;
}

} // namespace

ParameterEditor::ParameterEditor(EditorKind kind, EditContext &context) : m_kind(kind), m_context(context)
{}

QString ParameterEditor::formName(EditorKind kind)
{
    switch (kind) {
    case EditorKind::Group: return QStringLiteral("TGroupPRM");
    case EditorKind::Single: return QStringLiteral("TGroupPRM2");
    case EditorKind::Wizard: return QStringLiteral("TGroupWizard");
    }
    return {};
}

QString ParameterEditor::helpTopic(EditorKind kind)
{
    return kind == EditorKind::Wizard ? QStringLiteral("QuickSetup") : QStringLiteral("Edit_Parameters");
}

// ---- number rules

int ParameterEditor::displayDecimals(double s)
{
    // Decimals shown for a scale: four above 1000, three at exactly 1000, two above 10, one above
    // 1, none otherwise. So scale 100 shows 2, scale 10 shows 1 and scale 1 shows none.
    if (s > 10000)
        return 4;
    if (s > 1000)
        return 4;
    if (s == 1000)
        return 3;
    if (s > 100)
        return 2;
    if (s > 10)
        return 2;
    if (s > 1)
        return 1;
    return 0;
}

int ParameterEditor::checkDecimals(double s)
{
    // Decimals a checked value keeps: exact powers of ten from 10 to 10000 map to 1 to 4, scales
    // strictly between 100 and 1000 give 2, anything else 0. Example: scale 500 gives 2, scale 5
    // gives 0.
    if (s == 10000)
        return 4;
    if (s == 1000)
        return 3;
    if (s == 100)
        return 2;
    if (s == 10)
        return 1;
    if (s > 100 && s < 1000)
        return 2;
    return 0;
}

QString ParameterEditor::displayText(double value, double scale)
{
    return fixedText(value, displayDecimals(scale));
}

// Reads the longest leading part that parses as a float, shortening one character at a time.
// "12.5x" fails whole, then "12.5" gives 12.5. Text with no numeric beginning gives 0.
float ParameterEditor::parseNumber(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    float v = t.toFloat(&ok);
    if (ok)
        return v;
    for (qsizetype length = t.size() - 1; length > 0; --length) {
        v = t.left(length).toFloat(&ok);
        if (ok)
            return v;
    }
    return 0;
}

// Clamps the parsed value to the entry's limits and formats it with checkDecimals. note gets a
// sentence when the value was clamped or the text was not a clean number, and is cleared
// otherwise. Example: limits 0..50, scale 10 and text "75" give "50.0" with an above-maximum note.
QString ParameterEditor::checkedText(const ParameterDefinition &e, const QString &text, QString *note)
{
    const int decimals = checkDecimals(e.scale);
    const float v = parseNumber(text);
    QString why;
    QString result;
    if (v > e.max) {
        result = fixedText(e.max, decimals);
        why = QStringLiteral("%1 is above the maximum; set to %2.").arg(text.trimmed(), result);
    } else if (v < e.min) {
        result = fixedText(e.min, decimals);
        why = QStringLiteral("%1 is below the minimum; set to %2.").arg(text.trimmed(), result);
    } else {
        // In range: written back with the decimals the parameter holds, so
        // that what is stored and sent is what the edit shows.
        result = fixedText(v, decimals);
        bool wellFormed = false;
        text.trimmed().toFloat(&wellFormed);
        if (!wellFormed)
            why = QStringLiteral("%1 is not a number; read as %2.").arg(text.trimmed(), result);
    }
    if (note)
        *note = why;
    return result;
}

bool ParameterEditor::acceptsKey(QChar c)
{
    // Only digits, point, minus and backspace pass; how many points or minus signs are typed is
    // not limited.
    return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('\b');
}

// ---- filling

bool ParameterEditor::shownEnabled(const ParameterDefinition &e, bool listBox) const
{
    // A parameter is shown only when it is enabled in the active mode and is not a monitor
    // parameter, except in wizard list boxes. The database's software index must also be 0 to 255
    // and set in the entry's softwareSet. An index outside that range hides every parameter.
    const ParameterDatabase &db = m_context.db;
    if (e.enabledInMode[modeIndex(db.activeMode())] == 0)
        return false;
    // The wizard's list boxes treat a monitor parameter like any other.
    if (e.readOnly != 0 && !(listBox && m_kind == EditorKind::Wizard))
        return false;
    return db.softwareIndex() >= 0 && db.softwareIndex() <= 255 && e.softwareSet.test(size_t(db.softwareIndex()));
}

bool ParameterEditor::editable(const ParameterDefinition &e) const
{
    // Access level 0 is always editable, a positive level needs the advanced-parameters option,
    // and a negative level is never editable.
    return e.accessLevel == 0 || (e.accessLevel > 0 && m_context.db.advancedParameters());
}

// Builds the fixed part of a row. Numeric entries get an edit named Edt_n (Edit_n in the wizard)
// with a limits text. List entries get a combo named Cmb_n or Combo_n. Other edit types keep
// Control::None with no name, so they are never stored.
EditorRow ParameterEditor::makeRow(const ParameterDefinition &e, bool highlightThis) const
{
    const bool wizard = m_kind == EditorKind::Wizard;
    const QString number = QString::number(e.sequenceNo);
    EditorRow row;
    row.entry = e.sequenceNo;
    row.label = e.name;
    row.highlighted = highlightThis;
    row.role = e.dependencySlot;
    row.unitText = e.unit;
    if (e.editType == EditType::Numeric) {
        row.control = EditorRow::Control::Edit;
        row.controlName = (wizard ? QStringLiteral("Edit_") : QStringLiteral("Edt_")) + number;
        // Only non-wizard rows get a unit label name. applyDependency changes the unit text only
        // of rows that have one.
        if (!wizard)
            row.unitName = QStringLiteral("Ext_") + number;
        row.maxLength = wizard ? 0 : TypedLength;
        // Example: limits 0 and 50 with scale 10 give "0.0..50.0".
        row.limitsText = displayText(e.min, e.scale) + QStringLiteral("..") + displayText(e.max, e.scale);
        if (wizard)
            row.hint = row.limitsText + QLatin1Char(' ') + e.unit;
    } else if (e.editType == EditType::List) {
        row.control = EditorRow::Control::List;
        row.controlName = (wizard ? QStringLiteral("Combo_") : QStringLiteral("Cmb_")) + number;
    }
    return row;
}

// Puts the entry's active-mode value into a row. A hidden edit shows a disabled "-". A shown list
// gets the option items enabled in the mode. It returns false only when a shown list has no
// enabled item, after an error message, leaving that row with no items.
bool ParameterEditor::loadRow(EditorRow &row)
{
    const ParameterDatabase &db = m_context.db;
    const ParameterDefinition &e = db.entry(row.entry);
    const ControlMode mode = db.activeMode();
    const double value = db.values().value(row.entry, mode);
    switch (row.control) {
    case EditorRow::Control::Edit:
        if (shownEnabled(e, false)) {
            row.enabled = editable(e);
            row.text = displayText(value, e.scale);
        } else {
            row.enabled = false;
            row.text = QStringLiteral("-");
        }
        break;
    case EditorRow::Control::List: {
        row.items.clear();
        row.current = 0;
        if (!shownEnabled(e, true)) {
            row.enabled = false;
            row.items << QStringLiteral("-");
        } else {
            row.enabled = editable(e);
            for (const OptionItem &item : e.options.items)
                if (item.enabledInMode[size_t(mode)] != 0)
                    row.items << item.text;
            if (row.items.isEmpty()) {
                m_context.ui.error(MessageId::NoItemInList, NoItemInList + QString::number(row.entry));
                return false;
            }
            // The value is turned into a code and matched against each item's leading code. If
            // nothing matches, at equals the item count.
            const int code = int(roundToInt(static_cast<long double>(value)));
            const int at = int(std::find_if(row.items.cbegin(), row.items.cend(),
                                            [code](const QString &t) { return codeOf(t) == code; }) -
                               row.items.cbegin());
            // With no match the row stays on item 0. A warning is raised only when the code is not
            // among the entry's options at all, rather than merely disabled in this mode.
            if (at < row.items.size()) {
                row.current = at;
            } else if (!e.options.find(code)) {
                m_context.ui.warn(MessageId::ParameterSettingDisabled, SettingDisabled + e.pageId.left(2) +
                                                                           QLatin1Char('-') +
                                                                           QString::number(e.indexInPage).left(3));
            }
        }
        // The drop-down shows at most 8 rows, and the hint repeats the selected item's text.
        row.dropRows = int(qMin<qsizetype>(row.items.size(), 8));
        row.hint = row.items.value(row.current);
        break;
    }
    case EditorRow::Control::None: break;
    }
    return true;
}

// Rebuilds all pages from one entry: its first page letter picks the group, and the editor kind
// picks the pages and rows. It returns false, with no pages, for an entry out of range or with a
// page id shorter than 2 characters. It also returns false when a list row fails to load.
bool ParameterEditor::fillControls(int entry, bool highlight)
{
    m_pages.clear();
    m_controls.clear();
    m_highlightPage = -1;
    m_highlightEntry = 0;
    m_current = 0;
    m_finalStep = false;
    const ParameterDatabase &db = m_context.db;
    if (entry < 1 || entry > db.count() || db.entry(entry).pageId.size() < 2)
        return false;
    const ParameterDefinition &given = db.entry(entry);
    m_groupLetter = given.pageId.at(0);
    m_highlightEntry = highlight ? entry : 0;
    const ControlMode mode = db.activeMode();
    auto available = [mode](const ParameterDefinition &e) { return e.enabledInMode[size_t(mode)] != 0; };

    // The pages, and the entries of each, by the editor's rule.
    QStringList pageIds;
    QVector<QVector<int>> rowsOfPage;
    switch (m_kind) {
    case EditorKind::Group: {
        bool began = false;
        // Group pages come from the first contiguous run of table entries with the group letter. A
        // page id is added each time it differs from the previous entry's.
        for (const ParameterDefinition &e : db.table()) {
            if (e.pageId.isEmpty() || e.pageId.at(0) != m_groupLetter) {
                if (began)
                    break;
                continue;
            }
            began = true;
            if (pageIds.isEmpty() || pageIds.constLast() != e.pageId)
                pageIds << e.pageId;
        }
        for (const QString &id : pageIds) {
            QVector<int> rows;
            for (const ParameterDefinition &e : db.table()) {
                // A page's rows are the first contiguous run of its entries that are available in
                // the mode. An entry of the page that is unavailable also ends the run.
                const bool qualifies = e.pageId == id && available(e);
                if (qualifies)
                    rows << e.sequenceNo;
                else if (!rows.isEmpty())
                    break; // after its first row, a page ends at the first entry that does not belong
            }
            rowsOfPage << rows;
        }
        break;
    }
    case EditorKind::Single: {
        pageIds << given.pageId;
        QVector<int> rows;
        for (const ParameterDefinition &e : db.table()) {
            // Only the first available entry with the given entry's page and index is shown. If
            // there is none, the single page stays empty.
            if (e.pageId == given.pageId && e.indexInPage == given.indexInPage && available(e)) {
                rows << e.sequenceNo;
                break;
            }
        }
        rowsOfPage << rows;
        break;
    }
    case EditorKind::Wizard:
        // The wizard takes every page of the group from anywhere in the table, each once, and
        // every available entry of each page, contiguous or not.
        for (const ParameterDefinition &e : db.table())
            if (!e.pageId.isEmpty() && e.pageId.at(0) == m_groupLetter && !pageIds.contains(e.pageId))
                pageIds << e.pageId;
        for (const QString &id : pageIds) {
            QVector<int> rows;
            for (const ParameterDefinition &e : db.table())
                if (e.pageId == id && available(e))
                    rows << e.sequenceNo;
            rowsOfPage << rows;
        }
        break;
    }

    for (int p = 0; p < pageIds.size(); ++p) {
        EditorPage page;
        page.pageId = pageIds[p];
        page.name = QStringLiteral("GROUP_") + page.pageId;
        page.caption = QLatin1Char(' ') + pageTitle(page.pageId) + QLatin1Char(' ');
        for (int n : rowsOfPage[p]) {
            EditorRow row = makeRow(db.entry(n), n == m_highlightEntry);
            if (!loadRow(row)) {
                m_pages.clear();
                m_controls.clear();
                m_highlightPage = -1;
                return false;
            }
            // The highlight page is the first page holding the highlighted row; it stays -1 when
            // no row is highlighted.
            if (row.highlighted && m_highlightPage < 0)
                m_highlightPage = p;
            // m_controls keeps the control names in page and row order; saveControls walks this
            // list.
            if (row.control != EditorRow::Control::None)
                m_controls << row.controlName;
            page.rows << row;
        }
        m_pages << page;
    }
    return true;
}

bool ParameterEditor::findControl(const QString &name, int *page, int *row) const
{
    // Linear search by control name where the first match wins; page and row are written only on a
    // match.
    for (int p = 0; p < m_pages.size(); ++p)
        for (int r = 0; r < m_pages[p].rows.size(); ++r)
            if (m_pages[p].rows[r].controlName == name) {
                *page = p;
                *row = r;
                return true;
            }
    return false;
}

void ParameterEditor::loadControls()
{
    // Reloads every row from the database and ignores loadRow's result here. A list with no
    // enabled item is left empty after its error message.
    for (EditorPage &page : m_pages)
        for (EditorRow &row : page.rows)
            loadRow(row);
    notify();
}

// ---- pages and steps

void ParameterEditor::setCurrentPage(int page)
{
    if (m_pages.isEmpty())
        return;
    // Clamps into range, so page 99 on 3 pages selects page 2; with no pages nothing changes.
    m_current = qBound(0, page, int(m_pages.size()) - 1);
}

void ParameterEditor::nextStep()
{
    // Past the last page the final step is entered instead of wrapping; the current page stays on
    // the last one.
    if (m_current + 1 < m_pages.size())
        setCurrentPage(m_current + 1);
    else
        m_finalStep = true;
}

void ParameterEditor::backStep()
{
    // From the final step the pages come back where they were left.
    if (m_finalStep)
        m_finalStep = false;
    else if (m_current > 0)
        setCurrentPage(m_current - 1);
}

// ---- the controls

void ParameterEditor::notify()
{
    if (changed)
        changed();
}

void ParameterEditor::setText(int page, int row, const QString &text)
{
    // Typing into a selector-role edit applies its range at once, reading the code from the first
    // ten characters. Other rows only replace their text and clear the note.
    EditorRow &r = m_pages[page].rows[row];
    r.text = text;
    r.note.clear();
    if (r.control == EditorRow::Control::Edit && DependencyRole::minimumOf(r.role) != DependencyRole::None)
        applyDependency(r.role, int(parseNumber(text.left(10))));
}

void ParameterEditor::leaveEdit(int page, int row)
{
    // Leaving an enabled edit clamps its text to the row's own limits when a dependency set them,
    // or to the entry's otherwise. The explanation is kept in note.
    EditorRow &r = m_pages[page].rows[row];
    if (r.control != EditorRow::Control::Edit || !r.enabled)
        return;
    r.text = checkedText(limited(r, m_context.db.entry(r.entry)), r.text, &r.note);
}

ParameterDefinition ParameterEditor::limited(const EditorRow &row, const ParameterDefinition &e)
{
    // Works on a copy, so the database entry keeps its limits; only ownLimits rows swap in their
    // min and max.
    ParameterDefinition d = e;
    if (row.ownLimits) {
        d.min = row.min;
        d.max = row.max;
    }
    return d;
}

void ParameterEditor::selectItem(int page, int row, int index)
{
    EditorRow &r = m_pages[page].rows[row];
    // Bad indexes and non-list rows are ignored. A valid pick updates the hint and passes the
    // item's code on, which only matters for selector roles.
    if (r.control != EditorRow::Control::List || index < 0 || index >= r.items.size())
        return;
    r.current = index;
    r.hint = r.items.at(index);
    applyDependency(r.role, codeOf(r.items.at(index)));
}

void ParameterEditor::applyDependency(int role, int code)
{
    // Carries a selector's code to the minimum and maximum rows of its input on every page. Rows
    // with a unit label take the range's unit even for an unknown code, which leaves the unit
    // empty. Only known codes give edits their own limits and limits text, and in the wizard a
    // hint. Example: code 2 on the AI1 selector limits its minimum and maximum edits to 0..20 mA.
    const int minRole = DependencyRole::minimumOf(role);
    const int maxRole = DependencyRole::maximumOf(role);
    if (minRole == DependencyRole::None)
        return;
    const AnalogInputRange range = AnalogInputRange::forCode(code);
    for (EditorPage &page : m_pages) {
        for (EditorRow &r : page.rows) {
            if (r.role != minRole && r.role != maxRole)
                continue;
            if (r.unitName.startsWith(QLatin1String("Ext_")))
                r.unitText = range.unit;
            if (!range.known || r.control != EditorRow::Control::Edit)
                continue;
            // The range the input type allows, for the hint and for the check
            // when the edit is left or stored.
            const ParameterDefinition &e = m_context.db.entry(r.entry);
            r.ownLimits = true;
            r.min = range.min;
            r.max = range.max;
            r.limitsText = displayText(range.min, e.scale) + QStringLiteral("..") + displayText(range.max, e.scale);
            if (m_kind == EditorKind::Wizard)
                r.hint = r.limitsText + QLatin1Char(' ') + range.unit;
            if (!r.controlName.startsWith(QLatin1String("Edt_")))
                continue;
            // The AI1 and AI3 minimum edits take the maximum text as well.
            r.text = (r.role == DependencyRole::Ai2Min) ? range.minText : range.maxText;
        }
    }
    notify();
}

// Writes a row back only when its value differs from the stored active-mode value. Hidden,
// non-editable, out-of-range and codeless rows are left alone. A change sets the rebuild and
// modified flags and is copied to entries sharing the register.
void ParameterEditor::storeRow(EditorRow &row)
{
    ParameterDatabase &db = m_context.db;
    if (row.entry < 1 || row.entry > db.count())
        return;
    const ParameterDefinition &e = db.entry(row.entry);
    const float value = db.values().value(row.entry, db.activeMode());
    float typed = value;
    switch (row.control) {
    case EditorRow::Control::Edit:
        if (!shownEnabled(e, false) || !editable(e))
            return;
        // The clamped text also replaces the row's text, so the window shows exactly what is
        // stored.
        row.text = checkedText(limited(row, e), row.text, nullptr);
        typed = parseNumber(row.text);
        break;
    case EditorRow::Control::List: {
        if (!shownEnabled(e, true) || !editable(e) || row.current < 0 || row.current >= row.items.size())
            return;
        const int code = codeOf(row.items.at(row.current));
        if (code < 0)
            return;
        typed = float(code);
        break;
    }
    case EditorRow::Control::None: return;
    }
    // Storing an unchanged row leaves the project-modified mark as it was.
    if (typed != value) {
        db.values().setValue(row.entry, db.activeMode(), typed);
        m_context.overviewNeedsRebuild = true;
        m_context.projectModified = true;
        shareWithSameRegister(row.entry);
    }
}

// The table repeats some parameters on several pages (the quick-start page
// holds ramp and motor entries of later pages). They are one register in the
// drive: a stored value goes to each of them, within that entry's own limits,
// so that a write-all, which leaves the quick-start page out, sends it.
void ParameterEditor::shareWithSameRegister(int storedEntry)
{
    ParameterDatabase &db = m_context.db;
    const ParameterDefinition &stored = db.entry(storedEntry);
    const ControlMode mode = db.activeMode();
    const float value = db.values().value(storedEntry, mode);
    for (int n = 1; n <= db.count(); ++n) {
        const ParameterDefinition &other = db.entry(n);
        // Only entries with the same register and the same edit type take the stored value.
        if (n == storedEntry || other.Register != stored.Register || other.editType != stored.editType)
            continue;
        float shared = value;
        // A list entry takes the value only when the code is one of its options. A numeric entry
        // takes it clamped to its own limits, so 120 becomes 100 in an entry limited to 0..100.
        // Other types take it unchanged.
        if (other.isList()) {
            if (!other.options.find(int(roundToInt(static_cast<long double>(value)))))
                continue;
        } else if (other.editType == EditType::Numeric) {
            shared = qBound(other.min, value, other.max);
        }
        if (db.values().value(n, mode) != shared) {
            db.values().setValue(n, mode, shared);
            m_context.overviewNeedsRebuild = true;
            m_context.projectModified = true;
        }
    }
}

void ParameterEditor::saveControls()
{
    // Stores rows in control order, looking each up by name. Outside the wizard, the database's
    // dependent limits are then refreshed from the stored selectors.
    for (const QString &name : std::as_const(m_controls)) {
        int p = 0, r = 0;
        if (findControl(name, &p, &r))
            storeRow(m_pages[p].rows[r]);
    }
    if (m_kind != EditorKind::Wizard)
        refreshDependentLimits(m_context.db);
}

// ---- transmits and OK

bool ParameterEditor::transmitParameter(int page, int row)
{
    // Writes one parameter. Monitor entries are refused with a message, and so are advanced
    // entries without the advanced option. It offers to go online, then stores the controls,
    // stages the database, checks the drive and writes the entry.
    if (m_transmitting || page < 0 || page >= m_pages.size() || row < 0 || row >= m_pages[page].rows.size())
        return false;
    ParameterDatabase &db = m_context.db;
    Ui &ui = m_context.ui;
    const int entry = m_pages[page].rows[row].entry;
    const ParameterDefinition &e = db.entry(entry);
    if (e.readOnly != 0) {
        ui.inform(MessageId::MonitorParameter, MonitorParameter);
        return false;
    }
    if (e.accessLevel > 0 && !db.advancedParameters()) {
        ui.inform(MessageId::NoPermission, NoPermission);
        return false;
    }
    if (!m_context.online()) {
        // After Yes the setup is opened, and the method then requires only a link; online is not
        // checked again.
        if (ui.ask(MessageId::GoOnlineQuestion, Ui::Confirmation, GoOnlineQuestion, Ui::Yes | Ui::No) != Ui::Yes)
            return false;
        ui.openCommunicationSetup();
    }
    if (!m_context.link)
        return false;
    TransferState &t = m_context.transfer;
    // The controls are stored before the values are staged: accepting the
    // staged values after the write keeps what the user typed.
    t.busy = true;
    saveControls();
    db.stageAll();
    t.abort = false;
    m_transmitting = true;
    notify();
    // The watch passes every message on, so the transfer's own stop warning is shown here, and
    // counts what was written.
    TransferWatch watch(ui, t.progress);
    ParameterTransfer transfer(db, *m_context.link, m_context.settings, m_context.network, m_context.selection, t,
                               watch, m_context.discoveryWindows());
    WriteScope scope;
    const bool sent = transfer.checkDriveBeforeWrite(true, &scope) && transfer.writeOne(entry);
    // Cleanup runs whether or not the write succeeded. It hides the progress, ends the transmit,
    // accepts the staged values and frees the transfer state, then tells the window.
    t.progress.hide();
    m_transmitting = false;
    db.acceptAll();
    t.busy = false;
    notify();
    // A parameter that may not be written now was refused with its own message.
    if (sent && watch.written() == 1)
        m_context.say((e.code.isEmpty() ? entryId(e) : e.code) + QStringLiteral(" written and stored"));
    return sent;
}

bool ParameterEditor::transmitPage()
{
    if (m_current < 0 || m_current >= m_pages.size() || m_pages[m_current].pageId.size() < 2)
        return false;
    // The current page's second character selects it within the group; page "B3" sends first
    // letter B and second character 3.
    return transmitPages(QString(m_pages[m_current].pageId.at(1)));
}

bool ParameterEditor::transmitGroup()
{
    // The full set of second characters makes writePage take every page of the group.
    return transmitPages(AllSecondLetters);
}

bool ParameterEditor::transmitPages(const QString &secondChars)
{
    TransferState &t = m_context.transfer;
    // Needs transmitsPages(), a free transfer state, a link and built pages. Unlike a single
    // transmit it does not offer to go online.
    if (!transmitsPages() || t.busy || m_transmitting || !m_context.link || m_pages.isEmpty())
        return false;
    ParameterDatabase &db = m_context.db;
    t.busy = true;
    saveControls();
    db.stageAll();
    t.abort = false;
    m_transmitting = true;
    notify();
    // The transfer's own stop warning is suppressed, because reportPartialTransmit names the
    // parameters instead.
    TransferWatch watch(m_context.ui, t.progress, TransferWatch::StopWarning::LeftToCaller);
    ParameterTransfer transfer(db, *m_context.link, m_context.settings, m_context.network, m_context.selection, t,
                               watch, m_context.discoveryWindows());
    const QString firstChars(m_groupLetter);
    bool sent = false;
    WriteScope scope;
    if (transfer.checkDriveBeforeWrite(true, &scope)) {
        sent = transfer.writePage(firstChars, secondChars, scope);
        // Runs only when the transfer started and wrote fewer than it planned. Example: planned 40
        // and written 12 name the first 12 as written and the other 28 as not written.
        if (!sent && watch.started() && watch.written() < watch.planned())
            reportPartialTransmit(firstChars, secondChars, scope, watch.planned(), watch.written());
    }
    // What the status bar says afterwards; a page with nothing to send said so itself.
    const QString where = secondChars == AllSecondLetters ? QStringLiteral("group %1").arg(firstChars)
                                                          : QStringLiteral("page %1%2").arg(firstChars, secondChars);
    // A success names the planned count, and a stop gives written of planned. A drive check that
    // failed before any progress adds nothing here.
    if (sent && watch.planned() > 0)
        m_context.say(QStringLiteral("%1 parameters of %2 written and stored").arg(watch.planned()).arg(where));
    else if (watch.started() && watch.written() < watch.planned())
        m_context.say(QStringLiteral("Transmit of %1 stopped: %2 of %3 parameters written, not stored")
                          .arg(where)
                          .arg(watch.written())
                          .arg(watch.planned()));
    t.progress.hide();
    m_transmitting = false;
    db.acceptAll();
    t.busy = false;
    notify();
    return sent;
}

// Says which parameters reached the drive before a page or group transmit stopped.
void ParameterEditor::reportPartialTransmit(const QString &firstChars, const QString &secondChars,
                                            const WriteScope &scope, int planned, int written)
{
    const ParameterDatabase &db = m_context.db;
    // Rebuilds the transfer's list to name the parameters. Whether the motor was running is not
    // known here, so the first filter whose list has the planned length is used. If neither filter
    // matches, only the counts are reported.
    ParameterTransfer transfer = m_context.parameterTransfer();
    // The transfer's own list: the one of the filter (motor stopped or running) that had this length.
    QVector<int> list;
    for (bool running : {false, true}) {
        const ParameterTransfer::Filter filter{firstChars,
                                               secondChars,
                                               1,
                                               db.activeMode(),
                                               true,
                                               running,
                                               scope.skipClassDependent,
                                               scope.skipSizeDependent};
        if (transfer.buildList(filter, &list) && list.size() == planned)
            break;
        list.clear();
    }
    // Names up to MaxNamedInMessage entries as id and code, then counts the rest: 15 entries give
    // 12 names and " and 3 more". An empty list gives "none".
    auto names = [&db](const QVector<int> &entries) {
        QStringList parts;
        for (int i = 0; i < entries.size() && i < MaxNamedInMessage; ++i)
            parts << entryId(db.entry(entries[i])) + QLatin1Char(' ') + db.entry(entries[i]).code;
        QString text = parts.join(QStringLiteral(", "));
        if (entries.size() > MaxNamedInMessage)
            text += QStringLiteral(" and %1 more").arg(entries.size() - MaxNamedInMessage);
        return entries.isEmpty() ? QStringLiteral("none") : text;
    };
    QString text = QStringLiteral("The transmit stopped after %1 of %2 parameters.").arg(written).arg(planned);
    if (!list.isEmpty()) {
        // The list is split at the stop point: the first written entries reached the drive, the
        // rest did not.
        text += QStringLiteral("\r\rWritten to the drive: ") + names(list.mid(0, written));
        text += QStringLiteral("\rNot written: ") + names(list.mid(written));
    }
    text += QStringLiteral("\r\rThe drive was not told to store them. The program keeps the values shown in the "
                           "editor.");
    m_context.ui.warn(MessageId::TransmitStoppedPartway, text);
}

bool ParameterEditor::accept()
{
    // OK needs a Yes to the program-memory question when the settings ask for it. It then stores
    // the controls and sends nothing to the drive.
    if (m_context.settings.confirmProgramParameterChange &&
        m_context.ui.ask(MessageId::ProgramMemoryQuestion, Ui::Warning, ProgramMemoryQuestion, Ui::Yes | Ui::Cancel) !=
            Ui::Yes)
        return false;
    saveControls();
    return true;
}
