#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

struct EditContext;
struct ParameterDefinition;
struct WriteScope;

// The three editors that share one mechanism: the pages of one menu group,
// a single parameter, and the steps of the quick setup wizard.
enum class EditorKind { Group, Single, Wizard };

// One row of an editor page: the transmit button, the label, and an edit (numeric),
// a list box (list) or nothing (parameter reference), with its unit label.
struct EditorRow {
    enum class Control { Edit, List, None };

    int entry = 0; // list position
    QString label;
    bool highlighted = false;
    Control control = Control::None;
    QString controlName; // "Edt_12", "Cmb_12"; in the wizard "Edit_12", "Combo_12"
    QString unitName;    // "Ext_12"; unnamed in the wizard
    int role = 0;        // the entry's dependency role, the unit label's tag
    QString unitText;
    bool enabled = false;
    QString text; // the edit's text
    QStringList items;
    int current = -1; // the list box's selected item
    QString hint;
    int maxLength = 0;  // characters that can be typed; 0 for no limit
    int dropRows = 0;   // lines of the dropped-down list
    QString limitsText; // "0.1..999.0" for numeric rows
    QString note;       // why the last value left in the edit was changed
    // The limits of an analogue input's minimum or maximum while its selector
    // holds another input type than the table's entry was last set for.
    bool ownLimits = false;
    float min = 0, max = 0;
};

struct EditorPage {
    QString name;    // "GROUP_21"
    QString caption; // " Settings: Ramp "
    QString pageId;
    QVector<EditorRow> rows;
};

// An editor's pages and rows built from the active table, the values in its
// controls, the input rules and dependencies, storing, and the transmits to
// the drive. The window binds its controls to the rows and calls these.
class ParameterEditor {
public:
    static const QString Caption;               // "KD Series Drive Parameters"
    static const QString SettingDisabled;       // "PARAMETER SETTING DISABLED : "
    static const QString NoItemInList;          // "No item in list, set enable to false! = NO : "
    static const QString MonitorParameter;      // "This is a monitor parameter and can not be changed. ..."
    static const QString NoPermission;          // "You currently do not have permission to edit/transmit ..."
    static const QString GoOnlineQuestion;      // "You are currently OFFLINE!, would you like to go ONLINE?"
    static const QString ProgramMemoryQuestion; // "Settings will now be changed in program memory!, Continue?"
    static const QString PrinterUnavailable;    // "The selected printer is currently unavailable."
    static constexpr int ControlListCapacity = 500;
    static constexpr int TypedLength = 6;

    ParameterEditor(EditorKind kind, EditContext &context);

    EditorKind kind() const { return m_kind; }
    // The window's form name ("TGroupPRM", "TGroupPRM2", "TGroupWizard") and help topic.
    static QString formName(EditorKind kind);
    static QString helpTopic(EditorKind kind);
    bool transmitsPages() const { return m_kind == EditorKind::Group; }

    // Builds the pages and rows for the parameter at this list position and
    // loads every control. False after a definition error of the table (the
    // user was told; the editor is then empty).
    bool fillControls(int entry, bool highlight);
    const QVector<EditorPage> &pages() const { return m_pages; }
    const EditorRow &row(int page, int row) const { return m_pages.at(page).rows.at(row); }
    const QStringList &controlList() const { return m_controls; }
    // The page holding the highlighted parameter, or -1.
    int highlightPage() const { return m_highlightPage; }
    // The row whose control has this name, as (page, row); false when none.
    bool findControl(const QString &name, int *page, int *row) const;

    // ---- pages and steps
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    void firstPage() { setCurrentPage(0); }
    void previousPage() { setCurrentPage(m_current - 1); }
    void nextPage() { setCurrentPage(m_current + 1); }
    void lastPage() { setCurrentPage(int(m_pages.size()) - 1); }
    // The wizard: "Next Step" after the last page shows the final step; "Back Step" returns.
    bool finalStepShown() const { return m_finalStep; }
    void nextStep();
    void backStep();

    // ---- the controls
    // Typing: digits, point, minus and backspace only.
    static bool acceptsKey(QChar c);
    // The edit's text changed; a numeric dependency role takes effect at once.
    void setText(int page, int row, const QString &text);
    // Leaving the edit: the range check writes the text back (see checkedText).
    void leaveEdit(int page, int row);
    // A list box's selection changed; its dependency role takes effect.
    void selectItem(int page, int row, int index);
    // Reloads every control from the table.
    void loadControls();
    // Stores every recorded control into the table (the program values of the active mode).
    void saveControls();

    // ---- transmits, OK
    // The row's button: this parameter to the drive.
    bool transmitParameter(int page, int row);
    // "Transmit Page" and "Transmit Group" (the group editor only).
    bool transmitPage();
    bool transmitGroup();
    bool transmitting() const { return m_transmitting; }
    // OK: false when the user declined the program-memory question (the window stays).
    bool accept();

    // ---- the number rules of the editors
    // Decimals shown when a control is loaded, and written back by the range check.
    static int displayDecimals(double scale);
    static int checkDecimals(double scale);
    static QString displayText(double value, double scale);
    // A typed text as a number (32-bit float); a text that is no well-formed
    // number counts by its longest leading number, an empty one as 0.
    static float parseNumber(const QString &text);
    // The range check of leaving an edit: the number with the check decimals,
    // the maximum above it, the minimum below it. `note` says what was changed.
    static QString checkedText(const ParameterDefinition &entry, const QString &text, QString *note = nullptr);
    // The entry with the limits the row checks against (its own while an
    // analogue input type other than the stored one is chosen).
    static ParameterDefinition limited(const EditorRow &row, const ParameterDefinition &e);

    // The controls changed other than by the user's typing (dependencies,
    // transmits starting and ending): the window shows the rows again.
    std::function<void()> changed;

private:
    EditorRow makeRow(const ParameterDefinition &e, bool highlightThis) const;
    bool loadRow(EditorRow &row);
    void storeRow(EditorRow &row);
    void shareWithSameRegister(int storedEntry);
    bool shownEnabled(const ParameterDefinition &e, bool listBox) const;
    bool editable(const ParameterDefinition &e) const;
    void applyDependency(int role, int code);
    bool transmitPages(const QString &secondChars);
    void reportPartialTransmit(const QString &firstChars, const QString &secondChars, const WriteScope &scope,
                               int planned, int written);
    void notify();

    EditorKind m_kind;
    EditContext &m_context;
    QVector<EditorPage> m_pages;
    QStringList m_controls;
    QChar m_groupLetter;
    int m_highlightEntry = 0;
    int m_highlightPage = -1;
    int m_current = 0;
    bool m_finalStep = false;
    bool m_transmitting = false;
};
