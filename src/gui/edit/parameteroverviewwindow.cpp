/*
 * Shows a ParameterOverview as a tree of parameter groups and rows, with tabs for exporting and
 * mailing its report and a bottom panel of project, program and drive details. buildRows and
 * showOverview ask the overview to build its rows for a request, reload the item model and fill
 * the labels; showOverview then runs the window modally. Selecting a row selects its parameter in
 * the overview. Editing goes through the editParameter callback, after which a short single-shot
 * timer rebuilds the rows only if the shared context's overviewNeedsRebuild flag was set. Preview,
 * print, export and mail are handed to ReportActions, which builds the report on demand through
 * report().
 */
#include "gui/edit/parameteroverviewwindow.h"

#include "gui/widgets/windowplacement.h"

#include "edit/editcontext.h"
#include "edit/parameterreport.h"
#include "files/projectinfo.h"
#include "gui/edit/editicons.h"
#include "gui/edit/helpbutton.h"
#include "gui/edit/overviewitemmodel.h"
#include "gui/report/reportactions.h"
#include "platform/runtimefolder.h"
#include "report/reportmailer.h"
#include "report/reportmodel.h"

#include "core/ui.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

// Default text for the mail page's subject field.
const QString ParameterOverviewWindow::MailSubject = QStringLiteral("KD PROJECT Parameters");

namespace {

// Incremental search only among the group rows, as the grid's master level has it.
class GroupSearchTreeView : public QTreeView {
public:
    using QTreeView::QTreeView;

    // Keys typed within the application's keyboard input interval build up one prefix; after a
    // pause the prefix restarts with the new key. The first top-level row whose column 0 text
    // starts with the prefix, ignoring case, becomes current. For example, typing m then o quickly
    // searches mo. Without a match the current row is unchanged.
    void keyboardSearch(const QString &search) override
    {
        if (!model())
            return;
        m_typed = (m_clock.isValid() && m_clock.elapsed() < QApplication::keyboardInputInterval()) ? m_typed + search
                                                                                                   : search;
        m_clock.start();
        // Only top-level rows are searched; child parameter rows are never matched.
        for (int row = 0; row < model()->rowCount(); ++row) {
            const QModelIndex group = model()->index(row, 0);
            if (group.data().toString().startsWith(m_typed, Qt::CaseInsensitive)) {
                setCurrentIndex(group);
                scrollTo(group);
                return;
            }
        }
    }

private:
    QString m_typed;
    QElapsedTimer m_clock;
};

// Bold, mouse-selectable label for one value in the bottom panel, given an object name.
QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Description of a report format for the export page's labels and tooltips; a value not listed
// yields an empty string.
QString formatDescription(ReportFormat format)
{
    switch (format) {
    case ReportFormat::Pdf: return QStringLiteral("PDF document");
    case ReportFormat::Xlsx: return QStringLiteral("Excel workbook (.xlsx)");
    case ReportFormat::Rtf: return QStringLiteral("Rich text for word processors");
    case ReportFormat::Html: return QStringLiteral("Web page");
    case ReportFormat::Jpeg: return QStringLiteral("JPEG image per page");
    case ReportFormat::Gif: return QStringLiteral("GIF image per page");
    case ReportFormat::Bmp: return QStringLiteral("Bitmap image per page");
    case ReportFormat::Tiff: return QStringLiteral("TIFF image per page");
    }
    return {};
}

} // namespace

// The item model reads the overview directly. ReportActions receives a file base name, a callback
// that builds a new report whenever it needs one, and the private runtime folder.
ParameterOverviewWindow::ParameterOverviewWindow(ParameterOverview &overview, EditContext &context, QSettings &store,
                                                 QWidget *parent)
    : QDialog(parent), m_overview(overview), m_context(context), m_store(store),
      m_model(new OverviewItemModel(overview, this)),
      m_reports(new ReportActions(
          this, ParameterReportLayout::fileBaseName(), [this] { return report(); }, privateRuntimeFolder())),
      m_rebuildTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("TPRMVIEW1"));
    setWindowTitle(ParameterOverview::WindowCaption);
    setSizeGripEnabled(true);
    m_model->setObjectName(QStringLiteral("overviewModel"));
    m_rebuildTimer->setObjectName(QStringLiteral("Timer1"));
    // A single-shot 10 ms timer, started after each edit, so rebuildAfterEdit runs once control is
    // back in the event loop.
    m_rebuildTimer->setSingleShot(true);
    m_rebuildTimer->setInterval(10);
    connect(m_rebuildTimer, &QTimer::timeout, this, &ParameterOverviewWindow::rebuildAfterEdit);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(4);
    auto *bar = new QMenuBar(this);
    buildMenu(bar);
    layout->setMenuBar(bar);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pageControl"));
    m_tabs->setDocumentMode(true);
    // Tab order matters: the menu's Export and E-Mail actions select indices 1 and 2, and
    // showOverview selects 0.
    m_tabs->addTab(buildGridPage(), editIcon("viewall"), QStringLiteral("Parameters"));
    m_tabs->addTab(buildExportPage(), editIcon("export"), QStringLiteral("Export"));
    m_tabs->addTab(buildMailPage(), editIcon("mail"), QStringLiteral("E-Mail"));
    layout->addWidget(m_tabs, 1);
    layout->addWidget(buildBottomPanel());

    // These connections must follow buildMailPage, which creates m_mailStatus. Status texts go
    // straight to that label, and failures appear as a warning.
    connect(m_reports, &ReportActions::mailStatusChanged, m_mailStatus, &QLabel::setText);
    connect(m_reports, &ReportActions::mailFailed, this,
            [this](const QString &message) { m_context.ui.warn(MessageId::MailFailed, message); });
    resize(1120, 700);
}

ParameterOverviewWindow::~ParameterOverviewWindow() = default;

void ParameterOverviewWindow::buildMenu(QMenuBar *bar)
{
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(editIcon("preview"), QStringLiteral("Print preview"), this,
                    &ParameterOverviewWindow::onPreviewClicked);
    file->addAction(editIcon("print"), QStringLiteral("Print..."), this, &ParameterOverviewWindow::onPrintClicked);
    file->addSeparator();
    file->addAction(editIcon("export"), QStringLiteral("Export"), this, [this] { m_tabs->setCurrentIndex(1); });
    file->addAction(editIcon("mail"), QStringLiteral("E-Mail"), this, [this] { m_tabs->setCurrentIndex(2); });
    file->addSeparator();
    // Exit rejects the dialog, which passes through done() and stores the editor choice.
    file->addAction(QStringLiteral("Exit"), this, &QDialog::reject);
}

QWidget *ParameterOverviewWindow::buildGridPage()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(8, 8, 8, 4);

    auto *top = new QHBoxLayout;
    m_heading = new QLabel(page);
    m_heading->setObjectName(QStringLiteral("headingLabel"));
    QFont hf = m_heading->font();
    hf.setPointSizeF(hf.pointSizeF() * 1.25);
    hf.setBold(true);
    m_heading->setFont(hf);
    top->addWidget(m_heading, 1);

    auto *choice = new QGroupBox(QStringLiteral("Edit with"), page);
    auto *ch = new QHBoxLayout(choice);
    ch->setContentsMargins(8, 2, 8, 2);
    // S1 and S2 choose the editor that edit() opens; showEvent loads their state and done() stores
    // it.
    m_single = new QRadioButton(QStringLiteral("Single Parameter"), choice);
    m_single->setObjectName(QStringLiteral("S1"));
    m_group = new QRadioButton(QStringLiteral("Parameter Group"), choice);
    m_group->setObjectName(QStringLiteral("S2"));
    ch->addWidget(m_single);
    ch->addWidget(m_group);
    top->addWidget(choice);
    m_edit = new QPushButton(editIcon("edit"), QStringLiteral("Edit Parameter"), page);
    m_edit->setObjectName(QStringLiteral("editParameterButton"));
    m_edit->setAutoDefault(false);
    connect(m_edit, &QPushButton::clicked, this, &ParameterOverviewWindow::onEditParameterClicked);
    top->addWidget(m_edit);
    // The help topic follows the overview's kind.
    addHelpButton(this, top, [this] { emit helpRequested(ParameterOverview::helpTopic(m_overview.kind())); });
    auto tool = [page](const char *icon, const QString &hint) {
        auto *b = new QToolButton(page);
        b->setIcon(editIcon(icon));
        b->setIconSize(QSize(22, 22));
        b->setToolTip(hint);
        b->setAutoRaise(true);
        return b;
    };
    QToolButton *preview = tool("preview", QStringLiteral("Print preview"));
    connect(preview, &QToolButton::clicked, this, &ParameterOverviewWindow::onPreviewClicked);
    QToolButton *print = tool("print", QStringLiteral("Print..."));
    connect(print, &QToolButton::clicked, this, &ParameterOverviewWindow::onPrintClicked);
    top->addWidget(preview);
    top->addWidget(print);
    v->addLayout(top);

    // The tree uses the group-prefix search above; m_grid holds it as a plain QTreeView.
    auto *grid = new GroupSearchTreeView(page);
    m_grid = grid;
    m_grid->setObjectName(QStringLiteral("PRMGRID"));
    m_grid->setModel(m_model);
    m_grid->setUniformRowHeights(true);
    m_grid->setAlternatingRowColors(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setExpandsOnDoubleClick(true);
    m_grid->setAllColumnsShowFocus(true);
    m_grid->header()->setStretchLastSection(true);
    m_grid->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The Prmnum column carries the parameter number used for selection and stays hidden;
    // arrangeColumns hides it again.
    m_grid->setColumnHidden(OverviewItemModel::Prmnum, true);
    // The filter handles Enter and Return on the grid.
    m_grid->installEventFilter(this);
    // Clicks and current-row changes, such as those made with the arrow keys, both select the
    // parameter; a double-click opens the editor.
    connect(m_grid, &QTreeView::clicked, this, &ParameterOverviewWindow::onRowClicked);
    connect(m_grid, &QTreeView::doubleClicked, this, &ParameterOverviewWindow::onRowActivated);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { onRowClicked(current); });
    v->addWidget(m_grid, 1);

    m_footer = new QLabel(ParameterOverview::FooterText, page);
    m_footer->setObjectName(QStringLiteral("footerLabel"));
    v->addWidget(m_footer);
    return page;
}

QWidget *ParameterOverviewWindow::buildExportPage()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(16, 16, 16, 16);
    auto *intro = new QLabel(QStringLiteral("Export the parameter report to a file. The save dialog proposes the name "
                                            "\"KD PROJECT Parameters\"."),
                             page);
    intro->setWordWrap(true);
    v->addWidget(intro);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    int i = 0;
    // Buttons fill the grid in columns of four: format i goes to row i % 4 and column (i / 4) * 2,
    // with its description to the right. For example, the fifth format (i = 4) lands in row 0,
    // columns 2 and 3.
    for (ReportFormat format : allReportFormats()) {
        auto *b = new QPushButton(editIcon("export"), reportFormatCaption(format), page);
        b->setObjectName(QStringLiteral("export") + reportFormatCaption(format));
        b->setMinimumWidth(96);
        b->setAutoDefault(false);
        b->setToolTip(QStringLiteral("Export to ") + formatDescription(format));
        connect(b, &QPushButton::clicked, this, [this, format] { onExportClicked(format); });
        grid->addWidget(b, i % 4, (i / 4) * 2);
        grid->addWidget(new QLabel(formatDescription(format), page), i % 4, (i / 4) * 2 + 1);
        ++i;
    }
    // Column 3, the second description column, takes the spare width.
    grid->setColumnStretch(3, 1);
    v->addLayout(grid);
    v->addStretch(1);
    return page;
}

QWidget *ParameterOverviewWindow::buildMailPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    form->setContentsMargins(16, 16, 16, 16);
    m_mailTo = new QLineEdit(page);
    m_mailTo->setObjectName(QStringLiteral("mailToEdit"));
    m_mailTo->setPlaceholderText(QStringLiteral("name@example.com"));
    form->addRow(QStringLiteral("To:"), m_mailTo);
    // The subject starts as MailSubject, and the user can change it before sending.
    m_mailSubjectEdit = new QLineEdit(MailSubject, page);
    m_mailSubjectEdit->setObjectName(QStringLiteral("mailSubjectEdit"));
    form->addRow(QStringLiteral("Subject:"), m_mailSubjectEdit);
    m_mailMessage = new QPlainTextEdit(page);
    m_mailMessage->setObjectName(QStringLiteral("mailMessageEdit"));
    m_mailMessage->setPlaceholderText(QStringLiteral("The parameter report is attached as a PDF document."));
    form->addRow(QStringLiteral("Message:"), m_mailMessage);
    auto *row = new QHBoxLayout;
    auto *send = new QPushButton(editIcon("mail"), QStringLiteral("Send"), page);
    send->setObjectName(QStringLiteral("mailSendButton"));
    send->setAutoDefault(false);
    connect(send, &QPushButton::clicked, this, &ParameterOverviewWindow::onSendMailClicked);
    row->addWidget(send);
    // Starts with the mailer's idle text; later texts arrive through
    // ReportActions::mailStatusChanged.
    m_mailStatus = new QLabel(ReportMailer::idleStatus(), page);
    m_mailStatus->setObjectName(QStringLiteral("mailStatusLabel"));
    row->addWidget(m_mailStatus, 1);
    form->addRow(QString(), row);
    return page;
}

QWidget *ParameterOverviewWindow::buildBottomPanel()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("bottomPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *h = new QHBoxLayout(panel);
    h->setContentsMargins(10, 6, 10, 6);
    h->setSpacing(18);

    auto *project = new QFormLayout;
    project->setContentsMargins(0, 0, 0, 0);
    m_project = valueLabel(panel, "projectLabel");
    project->addRow(QStringLiteral("Project:"), m_project);
    m_wait = new QLabel(ParameterOverview::PleaseWait, panel);
    m_wait->setObjectName(QStringLiteral("waitLabel"));
    m_wait->setStyleSheet(QStringLiteral("color: #b03020; font-weight: bold;"));
    // Hidden until edit() shows it while an editor opens; showEvent hides it again.
    m_wait->hide();
    project->addRow(QString(), m_wait);
    h->addLayout(project, 1);

    auto *program = new QGroupBox(QStringLiteral("Program"), panel);
    auto *pf = new QFormLayout(program);
    m_programModel = valueLabel(program, "programModelLabel");
    m_programFirmware = valueLabel(program, "programFirmwareLabel");
    pf->addRow(QStringLiteral("Drive type:"), m_programModel);
    pf->addRow(QStringLiteral("Firmware:"), m_programFirmware);
    h->addWidget(program);

    // fillLabels shows this box only when the overview reports a drive comparison.
    auto *comparison = new QGroupBox(QStringLiteral("Drive Comparison"), panel);
    m_comparison = comparison;
    comparison->setObjectName(QStringLiteral("driveComparisonPanel"));
    auto *df = new QFormLayout(comparison);
    m_driveModel = valueLabel(comparison, "driveModelLabel");
    m_driveFirmware = valueLabel(comparison, "driveFirmwareLabel");
    df->addRow(QStringLiteral("Drive type:"), m_driveModel);
    df->addRow(QStringLiteral("Firmware:"), m_driveFirmware);
    h->addWidget(comparison);
    return panel;
}

// ---- building and showing

bool ParameterOverviewWindow::buildRows(const OverviewRequest &request)
{
    // Builds the overview rows for the request under a wait cursor. The model is reloaded and the
    // labels filled even when build returns false; the result returned is build's.
    setWindowTitle(ParameterOverview::caption(request.kind));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool shown = m_overview.build(request);
    QApplication::restoreOverrideCursor();
    showRows(true);
    fillLabels();
    return shown;
}

// Builds the rows and labels without opening the window.
bool ParameterOverviewWindow::buildOnly(const OverviewRequest &request)
{
    return buildRows(request);
}

// Returns false without showing anything when the build fails. Otherwise it selects the Parameters
// tab, runs the window modally and returns true, whatever the dialog's result.
bool ParameterOverviewWindow::showOverview(const OverviewRequest &request)
{
    if (!buildRows(request))
        return false;
    m_tabs->setCurrentIndex(0);
    // Opened from the terminal view, it stays in front of it.
    const WindowPlacement::BorrowedOwner owner(this);
    exec();
    return true;
}

void ParameterOverviewWindow::showRows(bool rowsChanged)
{
    // With rowsChanged the model is reloaded, spans and expansion are reapplied and the columns
    // arranged again; without it only the texts are refreshed.
    if (rowsChanged) {
        m_model->reload();
        // A group row's page name runs across the columns.
        for (int row = 0; row < m_model->rowCount(); ++row)
            m_grid->setFirstColumnSpanned(row, QModelIndex(), true);
        // Short lists open expanded; the full list shows its groups.
        if (m_overview.kind() != OverviewKind::Program)
            m_grid->expandAll();
        arrangeColumns();
    } else {
        m_model->refreshTexts();
    }
}

// The drive setting and second description columns are shown only for the Differences kind. Widths
// come from font metrics: the title column fits 22 M characters plus 40 pixels, and the
// description column is 30 x characters wide in a comparison and 44 otherwise.
void ParameterOverviewWindow::arrangeColumns()
{
    const bool comparison = m_overview.kind() == OverviewKind::Differences;
    m_grid->setColumnHidden(OverviewItemModel::DriveSetting, !comparison);
    m_grid->setColumnHidden(OverviewItemModel::Description2, !comparison);
    m_grid->setColumnHidden(OverviewItemModel::Prmnum, true);
    const QFontMetrics fm = m_grid->fontMetrics();
    m_grid->setColumnWidth(OverviewItemModel::Title, fm.horizontalAdvance(QLatin1Char('M')) * 22 + 40);
    m_grid->setColumnWidth(OverviewItemModel::Setting, fm.horizontalAdvance(QStringLiteral("Program Setting")) + 24);
    m_grid->setColumnWidth(OverviewItemModel::DriveSetting, fm.horizontalAdvance(QStringLiteral("Drive Setting")) + 24);
    m_grid->setColumnWidth(OverviewItemModel::Extension, fm.horizontalAdvance(QStringLiteral("mOhm")) + 28);
    m_grid->setColumnWidth(OverviewItemModel::Description, comparison ? fm.horizontalAdvance(QLatin1Char('x')) * 30
                                                                      : fm.horizontalAdvance(QLatin1Char('x')) * 44);
}

void ParameterOverviewWindow::fillLabels()
{
    m_heading->setText(ParameterOverview::caption(m_overview.kind()));
    // The project name is trimmed of surrounding spaces.
    m_project->setText(m_context.project.projectName.trimmed());
    m_programModel->setText(m_overview.programModelText());
    m_programFirmware->setText(m_overview.programFirmwareText());
    m_comparison->setVisible(m_overview.driveComparisonShown());
    m_driveModel->setText(m_overview.driveModelText());
    m_driveFirmware->setText(m_overview.driveFirmwareText());
}

// Hides the wait label, refreshes the labels and takes the main window's geometry when it is
// visible, else keeps the size within the screen's available area.
void ParameterOverviewWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_wait->hide();
    fillLabels();
    // As large as the main window, within the screen.
    if (QWidget *main = parentWidget() ? parentWidget()->window() : nullptr; main && main->isVisible())
        setGeometry(main->geometry());
    else if (const QScreen *s = screen())
        resize(size().boundedTo(s->availableSize()));
    // The radio buttons show the stored editor choice each time the window appears.
    const bool single = ParameterOverview::singleEditorChosen(m_store);
    m_single->setChecked(single);
    m_group->setChecked(!single);
    m_grid->setFocus();
}

// Every close, whether accept, reject, Exit or Escape, passes through here: the radio choice is
// stored and the overview's selection cleared before the dialog closes.
void ParameterOverviewWindow::done(int result)
{
    ParameterOverview::storeEditorChoice(m_store, m_single->isChecked());
    m_overview.clearSelection();
    QDialog::done(result);
}

// ---- selecting and editing

void ParameterOverviewWindow::onRowClicked(const QModelIndex &index)
{
    // "Edit Parameter" acts on the highlighted row only: a group header, or
    // no row at all, selects no parameter.
    if (!index.isValid() || m_model->isGroup(index)) {
        m_overview.clearSelection();
        return;
    }
    // The parameter number is read from the hidden Prmnum column of the same row under the same
    // parent, whichever column was clicked.
    m_overview.selectPrmnum(m_model->index(index.row(), OverviewItemModel::Prmnum, index.parent()).data().toString());
}

// Used for a double-click or Enter on a parameter row: it selects the row, then opens the editor
// when a parameter greater than 0 is selected. Group rows are ignored here.
void ParameterOverviewWindow::onRowActivated(const QModelIndex &index)
{
    if (!index.isValid() || m_model->isGroup(index))
        return;
    onRowClicked(index);
    // With byButton false, the single editor opens without highlighting.
    if (m_overview.selectedParameter() > 0)
        edit(m_overview.selectedParameter(), false);
}

void ParameterOverviewWindow::onEditParameterClicked()
{
    // With no parameter selected, the user is told to select one instead.
    if (m_overview.selectedParameter() <= 0) {
        m_context.ui.inform(MessageId::SelectParameter, ParameterOverview::SelectParameter);
        return;
    }
    edit(m_overview.selectedParameter(), true);
}

// Clears the rebuild flag first, so only what happens during this edit can set it. The editor
// opens through editParameter when that is set, and the timer then schedules rebuildAfterEdit.
void ParameterOverviewWindow::edit(int entry, bool byButton)
{
    m_context.overviewNeedsRebuild = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_wait->show();
    // repaint draws the wait label at once, before the editor is opened.
    m_wait->repaint();
    const bool single = m_single->isChecked();
    QApplication::restoreOverrideCursor();
    if (editParameter)
        // The single editor highlights only when opened by the button; the group editor always.
        editParameter(entry, single, single ? byButton : true);
    m_wait->hide();
    m_rebuildTimer->start();
}

// Does nothing unless the flag was set during the edit. Otherwise it remembers the current row's
// entry and rebuilds; the model is reloaded only when the rebuild was not done in place, and the
// same entry is selected again if it is still listed.
void ParameterOverviewWindow::rebuildAfterEdit()
{
    m_rebuildTimer->stop();
    if (!m_context.overviewNeedsRebuild)
        return;
    m_context.overviewNeedsRebuild = false;
    const int current = m_model->entryAt(m_grid->currentIndex());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool inPlace = m_overview.rebuild();
    QApplication::restoreOverrideCursor();
    showRows(!inPlace);
    fillLabels();
    const QModelIndex again = m_model->indexOfEntry(current);
    if (again.isValid()) {
        m_grid->setCurrentIndex(again);
        m_grid->scrollTo(again);
    }
}

bool ParameterOverviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter or Return toggles a group row's expansion, or activates a parameter row; the key
        // is consumed in both cases.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QModelIndex index = m_grid->currentIndex();
            if (m_model->isGroup(index))
                m_grid->setExpanded(index, !m_grid->isExpanded(index));
            else
                onRowActivated(index);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the report

ReportModel ParameterOverviewWindow::report() const
{
    // A new report model each time it is called, built from the overview and the project.
    return ParameterReport::create(m_overview, m_context.project);
}

void ParameterOverviewWindow::onPreviewClicked()
{
    m_reports->preview();
}

void ParameterOverviewWindow::onPrintClicked()
{
    m_reports->print();
}

void ParameterOverviewWindow::onExportClicked(ReportFormat format)
{
    // Export errors end the export without a dialog; nothing is opened
    // afterwards. The main window's status bar says what became of it.
    const ReportExportResult result = m_reports->exportAs(format);
    // On success, one file is named outright, while several files give the count and the first
    // name. A failure with an empty error text shows no message.
    if (result.ok && !result.files.isEmpty())
        m_context.say(result.files.size() == 1
                          ? QStringLiteral("Report exported to %1").arg(QDir::toNativeSeparators(result.files.first()))
                          : QStringLiteral("Report exported to %1 files, the first %2")
                                .arg(result.files.size())
                                .arg(QDir::toNativeSeparators(result.files.first())));
    else if (!result.ok && !result.error.isEmpty())
        m_context.say(QStringLiteral("Report not exported: %1").arg(result.error));
}

void ParameterOverviewWindow::onSendMailClicked()
{
    // Sends with the fields' current texts; progress and failure come back through the
    // ReportActions signals connected in the constructor.
    m_reports->mail(m_mailTo->text(), m_mailSubjectEdit->text(), m_mailMessage->toPlainText());
}
