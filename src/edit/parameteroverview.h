#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class ParameterDatabase;
class QSettings;
class Ui;
struct ParameterDefinition;
struct ProjectInfo;

// What an overview lists; each kind has its caption, report title and help topic.
enum class OverviewKind { Program, Differences, Modified, Search };

// The arguments of one build, kept for the rebuild after an edit. The drive's
// identity is used by the Differences kind only; the search text by the Search kind.
struct OverviewRequest {
    OverviewRequest(OverviewKind what = OverviewKind::Program, const QString &text = {}, quint32 kvaCode = 0,
                    quint16 firmware = 0)
        : kind(what), searchText(text), driveKvaCode(kvaCode), driveFirmware(firmware)
    {}

    OverviewKind kind = OverviewKind::Program;
    QString searchText;
    quint32 driveKvaCode = 0;
    quint16 driveFirmware = 0;
};

// One parameter row: the six texts of the grid and the report, and the list
// position it stands for.
struct OverviewRow {
    int entry = 0; // list position, 1-based (PRMNUM)
    QString title; // padded with blanks to 45 characters
    QString setting;
    QString driveSetting;
    QString unit;
    QString info;
    QString info2;
    QString searchText;
};

// A master row of the grid: one menu group (page) and its parameter rows.
struct OverviewGroup {
    QString pageId;
    QString pageName;
    QVector<OverviewRow> rows;
};

// A row of the report table: a group header or a parameter.
struct OverviewReportRow {
    bool groupHeader = false;
    QString title, value, value2, units, info, info2;
};

// The parameter overview: which parameters are listed for a kind, their texts,
// the group rows, the report table, the labels and the rebuild after an edit.
// Messages go through the Ui port; the window only shows what is built here.
class ParameterOverview {
public:
    static const QString WindowCaption;   // "Parameter Overview"
    static const QString ListNotPresent;  // "Parameter List not present!"
    static const QString NoSearchResults; // "No parameters found that match the entered search criteria!"
    static const QString NoDifferences;   // "There are no differenced between the drive and the program settings."
    static const QString NoModified;      // "No parameters were modified from the default program setting."
    static const QString FooterText;      // "Click '+' sign to expand parameter groups, ..."
    static const QString SettingDisabled; // "PARAMETER SETTING DISABLED : "
    static const QString SettingNotFound; // "PARAMETER SETTING NOT FOUND IN LIST : "
    static const QString SelectParameter; // "Please select parameter."
    static const QString PleaseWait;      // "Please wait...."
    static const QString EditorChoiceKey; // "SETUP/PRG/OVERVIEW"
    static constexpr int TitleWidth = 45;
    static constexpr int OptionTextLength = 55;
    static constexpr int FirmwareTextLength = 30;

    ParameterOverview(const ParameterDatabase &db, Ui &ui);

    static QString caption(OverviewKind kind);
    static QString helpTopic(OverviewKind kind);

    // Builds the rows for a kind. False when there is nothing to show (a
    // completion notice or warning was given and the window stays closed).
    bool build(const OverviewRequest &request);
    // The rebuild after an edit, with the arguments of the last build: the
    // Differences and Modified kinds anew, the Program and Search kinds in
    // place (the same rows, new texts). True when the rows were kept.
    bool rebuild();
    bool hasBuilt() const { return m_built; }
    const OverviewRequest &request() const { return m_request; }
    OverviewKind kind() const { return m_request.kind; }
    bool nothingToShow() const { return m_nothingToShow; }
    // The build stopped at a list value that no option matches.
    bool stoppedEarly() const { return m_stopped; }

    const QVector<OverviewGroup> &groups() const { return m_groups; }
    int parameterCount() const;
    const OverviewRow *rowForEntry(int entry) const;
    // The report table: a header row before every group, then its parameters.
    QVector<OverviewReportRow> reportRows() const;

    // The selected parameter: the list position of the last clicked detail
    // row, or -1. A PRMNUM text that is no integer above 0 selects nothing.
    int selectedParameter() const { return m_selected; }
    void selectParameter(int entry) { m_selected = entry > 0 ? entry : -1; }
    void selectPrmnum(const QString &text);
    void clearSelection() { m_selected = -1; }

    // The labels of the bottom panel.
    QString programModelText() const;
    QString programFirmwareText() const;
    bool driveComparisonShown() const { return m_request.kind == OverviewKind::Differences; }
    QString driveModelText() const;
    QString driveFirmwareText() const;

    // ---- the texts of the rows
    // A value with the decimals its scale gives (1 0, 10 1, 100 2, 1000 3,
    // 10000 4, any other scale 2), never "-0", at most 10 characters.
    static QString valueText(double value, double scale);
    // A parameter reference: group letters and two-digit number of the last
    // available entry whose register + 1 is the value, or "None".
    static QString referenceText(const ParameterDatabase &db, double value);
    static QString firmwareLabel(quint16 number);
    // Whether an entry can be a row at all, before the kind's filter.
    static bool isListable(const ParameterDatabase &db, const ParameterDefinition &entry);

    // ---- the editor choice of the window ("Single Parameter" when true)
    static bool singleEditorChosen(QSettings &store);
    static void storeEditorChoice(QSettings &store, bool single);

private:
    bool fillRow(int n, OverviewRow &row);
    bool optionText(const ParameterDefinition &entry, double value, QString *text);
    bool passesKindFilter(int n) const;
    void complete();

    const ParameterDatabase &m_db;
    Ui &m_ui;
    OverviewRequest m_request;
    QVector<OverviewGroup> m_groups;
    int m_selected = -1;
    bool m_built = false;
    bool m_nothingToShow = false;
    bool m_stopped = false;
};
