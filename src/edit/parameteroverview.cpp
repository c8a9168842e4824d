/*
 * Builds the overview window's rows from the parameter database. build walks list positions 1 to
 * count and keeps entries that isListable and the kind's filter accept. fillRow gives each kept
 * entry its texts, and consecutive kept rows that share a pageId are grouped. complete gives the
 * kind's notice when no group was built, and rebuild repeats or refreshes the work with the stored
 * request. m_request, m_groups and the flags are shared state, so build must run before rebuild,
 * the report or the drive labels mean anything.
 */
#include "edit/parameteroverview.h"

#include "core/programsettings.h"
#include "core/ui.h"
#include "edit/parametersearch.h"
#include "params/builtintable.h"
#include "params/drivemodel.h"
#include "params/parameterdatabase.h"

#include <QSettings>

const QString ParameterOverview::WindowCaption = QStringLiteral("Parameter Overview");
const QString ParameterOverview::ListNotPresent = QStringLiteral("Parameter List not present!");
const QString ParameterOverview::NoSearchResults =
    QStringLiteral("No parameters found that match the entered search criteria!");
const QString ParameterOverview::NoDifferences =
    QStringLiteral("There are no differenced between the drive and the program settings.");
const QString ParameterOverview::NoModified =
    QStringLiteral("No parameters were modified from the default program setting.");
const QString ParameterOverview::FooterText =
    QStringLiteral("Click '+' sign to expand parameter groups, double click parameter to edit.");
const QString ParameterOverview::SettingDisabled = QStringLiteral("PARAMETER SETTING DISABLED : ");
const QString ParameterOverview::SettingNotFound = QStringLiteral("PARAMETER SETTING NOT FOUND IN LIST : ");
const QString ParameterOverview::SelectParameter = QStringLiteral("Please select parameter.");
const QString ParameterOverview::PleaseWait = QStringLiteral("Please wait....");
const QString ParameterOverview::EditorChoiceKey = QStringLiteral("SETUP/PRG/OVERVIEW");

namespace {

// "21-3 NO. 3": the page letters, the number within the page twice.
QString entryReference(const ParameterDefinition &e)
{
    const QString number = QString::number(e.indexInPage);
    return e.pageId + QLatin1Char('-') + number + QStringLiteral(" NO. ") + number;
}

bool inSoftwareSet(const ParameterDatabase &db, const ParameterDefinition &e)
{
    // An index below 0 or above 255 puts no entry in the software set, and test is then never
    // called.
    return db.softwareIndex() >= 0 && db.softwareIndex() <= 255 && e.softwareSet.test(size_t(db.softwareIndex()));
}

} // namespace

ParameterOverview::ParameterOverview(const ParameterDatabase &db, Ui &ui) : m_db(db), m_ui(ui)
{}

QString ParameterOverview::caption(OverviewKind kind)
{
    switch (kind) {
    case OverviewKind::Program: return QStringLiteral("Active Parameters: Program Memory");
    case OverviewKind::Differences:
        return QStringLiteral("Differences between KD Series Drive Parameters and Program Parameters");
    case OverviewKind::Modified: return QStringLiteral("Modified Parameters: Program Memory");
    case OverviewKind::Search: return QStringLiteral("Search results");
    }
    // Reached only for a value that is none of the four enumerators.
    return WindowCaption;
}

QString ParameterOverview::helpTopic(OverviewKind kind)
{
    switch (kind) {
    case OverviewKind::Modified: return QStringLiteral("Modified_Parameters");
    case OverviewKind::Search: return QStringLiteral("Search_for_Parameters");
    default: return QStringLiteral("Parameter_Overview");
    }
}

QString ParameterOverview::valueText(double value, double scale)
{
    // Any scale not listed below keeps 2 decimals. For example, scale 10 with value 3.14159 gives
    // "3.1".
    int decimals = 2;
    if (scale == 10000)
        decimals = 4;
    else if (scale == 1000)
        decimals = 3;
    else if (scale == 100)
        decimals = 2;
    else if (scale == 10)
        decimals = 1;
    else if (scale == 1)
        decimals = 0;
    QString text = QString::number(value, 'f', decimals);
    // A zero is always written as positive zero.
    if (text.startsWith(QLatin1Char('-')) &&
        text.count(QLatin1Char('0')) + text.count(QLatin1Char('.')) == text.size() - 1)
        text.remove(0, 1);
    // Texts longer than 10 characters lose their tail, including the digits of large values.
    return text.left(10);
}

QString ParameterOverview::referenceText(const ParameterDatabase &db, double value)
{
    // The value is rounded and masked to 16 bits so that it compares with Register + 1 taken as
    // quint16.
    const quint16 wanted = quint16(roundToInt(static_cast<long double>(value)) & 0xFFFF);
    const ParameterDefinition *found = nullptr;
    // There is no break, so when several entries match, the last one in the table wins.
    for (const ParameterDefinition &e : db.table())
        if (quint16(e.Register + 1) == wanted && e.enabledInMode[modeIndex(db.activeMode())] != 0 &&
            inSoftwareSet(db, e))
            found = &e;
    if (!found)
        return QStringLiteral("None");
    // Two page letters, the in-page number padded to two digits, and a blank, cut to 5 characters.
    // pageId "21" with indexInPage 3 gives "2103 ".
    return (found->pageId.left(2) + QString::number(found->indexInPage).rightJustified(2, QLatin1Char('0')) +
            QLatin1Char(' '))
        .left(5);
}

QString ParameterOverview::firmwareLabel(quint16 number)
{
    return (number == 0 ? QStringLiteral("Standard") : firmwareText(number)).left(FirmwareTextLength);
}

bool ParameterOverview::isListable(const ParameterDatabase &db, const ParameterDefinition &e)
{
    // An entry must be enabled in the active mode, writable, have view bit 1 set and be in the
    // software set.
    if (e.enabledInMode[modeIndex(db.activeMode())] == 0 || e.readOnly != 0 || !e.viewSet.test(1) ||
        !inSoftwareSet(db, e))
        return false;
    // Level 0 is always listed and a positive level only with advanced parameters. A negative
    // level is never listed.
    return e.accessLevel == 0 || (e.accessLevel > 0 && db.advancedParameters());
}

bool ParameterOverview::passesKindFilter(int n) const
{
    const ParameterValues &values = m_db.values();
    // Both filters compare the float values exactly, with no tolerance.
    const float program = values.value(n, m_db.activeMode());
    switch (m_request.kind) {
    case OverviewKind::Differences: return values.incoming(n) != program;
    case OverviewKind::Modified: return program != values.activeDefault(n);
    default: return true;
    }
}

bool ParameterOverview::optionText(const ParameterDefinition &e, double value, QString *text)
{
    // The value is rounded to the nearest integer code. Every item with that code is visited. A
    // disabled one warns and is skipped, and the last enabled one sets the text.
    const int code = int(roundToInt(static_cast<long double>(value)));
    bool found = false;
    for (const OptionItem &item : e.options.items) {
        if (item.value() != code)
            continue;
        if (item.enabledInMode[modeIndex(m_db.activeMode())] == 0) {
            m_ui.warn(MessageId::ParameterSettingDisabled, SettingDisabled + entryReference(e));
            continue;
        }
        found = true;
        *text = item.text.left(OptionTextLength);
    }
    // A code whose only match is disabled gives both the disabled warning and this one.
    if (!found)
        m_ui.warn(MessageId::ParameterNotFoundInList, SettingNotFound + entryReference(e));
    return found;
}

bool ParameterOverview::fillRow(int n, OverviewRow &row)
{
    const ParameterDefinition &e = m_db.entry(n);
    const double program = m_db.values().value(n, m_db.activeMode());
    const double drive = m_db.values().incoming(n);
    row.entry = e.sequenceNo;
    row.title = e.name.leftJustified(TitleWidth, QLatin1Char(' '), false);
    row.info.clear();
    row.info2.clear();
    switch (e.editType) {
    case EditType::List:
        // A list row shows its raw code with 0 decimals and the option text in info and info2.
        row.setting = valueText(program, 1);
        row.driveSetting = valueText(drive, 1);
        row.unit = QStringLiteral("-");
        // Short-circuiting means the drive value is looked up only after the program value found
        // an option. Either failure ends the whole build.
        if (!optionText(e, program, &row.info) || !optionText(e, drive, &row.info2))
            return false;
        row.searchText = row.title + row.info;
        break;
    case EditType::Reference:
        row.setting = referenceText(m_db, program);
        row.driveSetting = referenceText(m_db, drive);
        row.unit = QStringLiteral("-");
        row.searchText = row.title + row.setting;
        break;
    default:
        row.setting = valueText(program, e.scale);
        row.driveSetting = valueText(drive, e.scale);
        row.unit = e.unit;
        row.searchText = row.title + row.setting + QLatin1Char(' ') + row.unit;
        break;
    }
    return true;
}

bool ParameterOverview::build(const OverviewRequest &request)
{
    // m_built is set even when the database is empty, so a later rebuild tries the build again.
    m_request = request;
    m_built = true;
    m_groups.clear();
    m_selected = -1;
    m_nothingToShow = false;
    m_stopped = false;
    if (m_db.count() == 0) {
        m_ui.warn(MessageId::ListNotPresent, ListNotPresent);
        m_nothingToShow = true;
        return false;
    }
    const QStringList terms = ParameterSearch::terms(request.searchText);
    // List positions are 1-based and count itself is included.
    for (int n = 1; n <= m_db.count(); ++n) {
        const ParameterDefinition &e = m_db.entry(n);
        if (!isListable(m_db, e) || !passesKindFilter(n))
            continue;
        OverviewRow row;
        if (!fillRow(n, row)) {
            // The window shows what was built up to this parameter.
            m_stopped = true;
            break;
        }
        // The search match runs after fillRow. An unmatched option therefore stops a search build
        // even on a row the search would drop.
        if (request.kind == OverviewKind::Search && !ParameterSearch::matches(terms, row.searchText))
            continue;
        // A new group starts only when pageId differs from the previous kept row's. Entries of one
        // page separated by another page's would form two groups.
        if (m_groups.isEmpty() || m_groups.constLast().pageId != e.pageId)
            m_groups.append({e.pageId, pageTitle(e.pageId), {}});
        m_groups.last().rows.append(row);
    }
    // A stopped build skips complete, so it returns true even with no groups.
    if (!m_stopped)
        complete();
    return !m_nothingToShow;
}

void ParameterOverview::complete()
{
    if (!m_groups.isEmpty())
        return;
    switch (m_request.kind) {
    case OverviewKind::Search: m_ui.showNotice(NoSearchResults); break;
    case OverviewKind::Differences: m_ui.showNotice(NoDifferences); break;
    case OverviewKind::Modified: m_ui.showNotice(NoModified); break;
    // An empty Program overview gives no notice and still counts as something to show.
    case OverviewKind::Program: return;
    }
    m_nothingToShow = true;
}

bool ParameterOverview::rebuild()
{
    if (!m_built)
        return false;
    // An edit can change which entries pass these filters, so the rows are built anew. False
    // reports that the old rows were replaced.
    if (m_request.kind == OverviewKind::Differences || m_request.kind == OverviewKind::Modified) {
        build(m_request);
        return false;
    }
    // Rows are refreshed in place, and positions outside 1..count are skipped. A fillRow failure
    // leaves the remaining rows unrefreshed but still returns true.
    for (OverviewGroup &group : m_groups)
        for (OverviewRow &row : group.rows)
            if (row.entry >= 1 && row.entry <= m_db.count() && !fillRow(row.entry, row))
                return true;
    return true;
}

int ParameterOverview::parameterCount() const
{
    int n = 0;
    for (const OverviewGroup &g : m_groups)
        n += int(g.rows.size());
    return n;
}

const OverviewRow *ParameterOverview::rowForEntry(int entry) const
{
    for (const OverviewGroup &g : m_groups)
        for (const OverviewRow &r : g.rows)
            if (r.entry == entry)
                return &r;
    return nullptr;
}

QVector<OverviewReportRow> ParameterOverview::reportRows() const
{
    QVector<OverviewReportRow> rows;
    // One header per group plus every parameter row.
    rows.reserve(parameterCount() + int(m_groups.size()));
    for (const OverviewGroup &g : m_groups) {
        OverviewReportRow header;
        header.groupHeader = true;
        header.title = QStringLiteral("[ ") + g.pageName + QStringLiteral(" ]");
        header.value = QStringLiteral("*** GROUP ***");
        rows.append(header);
        for (const OverviewRow &r : g.rows)
            rows.append({false, r.title, r.setting, r.driveSetting, r.unit, r.info, r.info2});
    }
    return rows;
}

void ParameterOverview::selectPrmnum(const QString &text)
{
    bool ok = false;
    // " 12 " selects 12. "0", "-3" and "abc" select nothing.
    const int n = text.trimmed().toInt(&ok);
    m_selected = ok && n > 0 ? n : -1;
}

QString ParameterOverview::programModelText() const
{
    return modelText(m_db.selectedKvaCode());
}

QString ParameterOverview::programFirmwareText() const
{
    return firmwareLabel(m_db.selectedFirmware());
}

QString ParameterOverview::driveModelText() const
{
    return modelText(m_request.driveKvaCode);
}

QString ParameterOverview::driveFirmwareText() const
{
    return firmwareLabel(m_request.driveFirmware);
}

bool ParameterOverview::singleEditorChosen(QSettings &store)
{
    // A missing key reads as an empty text and so chooses the single editor. Only "0" or "false"
    // in any case chooses the other editor.
    const QString text = store.value(EditorChoiceKey).toString().trimmed();
    if (text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return true;
}

void ParameterOverview::storeEditorChoice(QSettings &store, bool single)
{
    // Written as "1" or "0", both of which singleEditorChosen reads back as written.
    store.setValue(EditorChoiceKey, single ? QStringLiteral("1") : QStringLiteral("0"));
}
