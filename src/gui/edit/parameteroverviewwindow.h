#pragma once

#include "edit/parameteroverview.h"
#include "report/reportformat.h"

#include <QDialog>

#include <functional>

class OverviewItemModel;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSettings;
class QTabWidget;
class QTimer;
class QTreeView;
class ReportActions;
class ReportModel;
struct EditContext;

// "Parameter Overview" (TPRMVIEW1): the two-level grid of the overview's
// rows, the editor choice, the report's preview, print, export and e-mail.
// Created once and reused; every build comes from ParameterOverview.
class ParameterOverviewWindow : public QDialog {
    Q_OBJECT
public:
    static const QString MailSubject; // the e-mail's proposed subject

    ParameterOverviewWindow(ParameterOverview &overview, EditContext &context, QSettings &store,
                            QWidget *parent = nullptr);
    ~ParameterOverviewWindow() override;

    // Opens the chosen editor for a parameter, modally: (list position,
    // single-parameter editor, highlighted). Set by the owner.
    std::function<void(int entry, bool single, bool highlight)> editParameter;

    // Caption, build, and the modal window unless there is nothing to show.
    // False when nothing was shown.
    bool showOverview(const OverviewRequest &request);
    // Caption and build without showing the window (for a report only).
    bool buildOnly(const OverviewRequest &request);

    // The report of the last build.
    ReportModel report() const;
    // Preview, print, export and e-mail of the report.
    ReportActions &reportActions() { return *m_reports; }

    // ---- the window's actions (also the menu's)
    void onEditParameterClicked();
    void onPreviewClicked();
    void onPrintClicked();
    void onExportClicked(ReportFormat format);
    void onSendMailClicked();
    // The 10 ms timer after an editor closed: the rebuild when a value was stored.
    void rebuildAfterEdit();

signals:
    // The window's help topic, to be opened by the main window's help.
    void helpRequested(const QString &topic);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildGridPage();
    QWidget *buildExportPage();
    QWidget *buildMailPage();
    QWidget *buildBottomPanel();
    void buildMenu(QMenuBar *bar);
    bool buildRows(const OverviewRequest &request);
    void showRows(bool rowsChanged);
    void fillLabels();
    void arrangeColumns();
    void onRowClicked(const QModelIndex &index);
    void onRowActivated(const QModelIndex &index);
    void edit(int entry, bool byButton);

    ParameterOverview &m_overview;
    EditContext &m_context;
    QSettings &m_store;
    OverviewItemModel *m_model;
    ReportActions *m_reports;

    QTabWidget *m_tabs = nullptr;
    QTreeView *m_grid = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_footer = nullptr;
    QRadioButton *m_single = nullptr;
    QRadioButton *m_group = nullptr;
    QPushButton *m_edit = nullptr;
    QLabel *m_wait = nullptr;
    QLabel *m_project = nullptr;
    QLabel *m_programModel = nullptr;
    QLabel *m_programFirmware = nullptr;
    QWidget *m_comparison = nullptr;
    QLabel *m_driveModel = nullptr;
    QLabel *m_driveFirmware = nullptr;
    QLineEdit *m_mailTo = nullptr;
    QLineEdit *m_mailSubjectEdit = nullptr;
    QPlainTextEdit *m_mailMessage = nullptr;
    QLabel *m_mailStatus = nullptr;
    QTimer *m_rebuildTimer;
};
