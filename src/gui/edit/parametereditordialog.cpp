/*
 * Builds and runs the modal window for a ParameterEditor of any of its three kinds (group, single
 * and wizard). The editor owns the pages, the rows and every rule, and this dialog mirrors them
 * into tabs of row widgets and passes user input back to it. buildControls must run before the
 * window is shown, because it creates one scrollable tab per editor page. After that, refreshRows
 * copies each row's text, enabled state, items and limits into the widgets, and showPage selects
 * either the editor's current page or the final step panel. m_refreshing is set around every
 * programmatic widget update, so signals those updates fire are not sent back to the editor as
 * user edits.
 */
#include "gui/edit/parametereditordialog.h"

#include "gui/widgets/windowplacement.h"

#include "core/ui.h"
#include "edit/editcontext.h"
#include "edit/parametereditor.h"
#include "edit/quicksetup.h"
#include "gui/edit/editicons.h"
#include "gui/edit/helpbutton.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Text colour for the label of a highlighted row, applied through the label's palette in
// buildPage.
const QColor HighlightColour(0xc0, 0x1f, 0x1f);
// Muted style shared by each row's limits label and the notes of the final step options.
const QString LimitsStyle = QStringLiteral("color: #5b6f86;");

} // namespace

// Lays out an optional wizard banner, a stack holding the tab pages and the final step panel, a
// note line and the button bar; the pages themselves are added later by buildControls.
ParameterEditorDialog::ParameterEditorDialog(ParameterEditor &editor, EditContext &context, QWidget *parent)
    : QDialog(parent), m_editor(editor), m_context(context)
{
    // The window's object name follows the editor kind.
    setObjectName(ParameterEditor::formName(editor.kind()));
    setWindowTitle(ParameterEditor::Caption);
    setSizeGripEnabled(true);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(10, 10, 10, 10);

    // Only the wizard gets a picture and a step banner; m_banner stays null for the other kinds,
    // and showPage checks for that.
    if (editor.kind() == EditorKind::Wizard) {
        auto *head = new QHBoxLayout;
        auto *picture = new QLabel(this);
        picture->setPixmap(editIcon("wizard").pixmap(48, 48));
        head->addWidget(picture);
        m_banner = new QLabel(this);
        m_banner->setObjectName(QStringLiteral("stepLabel"));
        QFont f = m_banner->font();
        // The banner uses 1.3 times the default point size, in bold.
        f.setPointSizeF(f.pointSizeF() * 1.3);
        f.setBold(true);
        m_banner->setFont(f);
        head->addWidget(m_banner, 1);
        v->addLayout(head);
    }

    m_stack = new QStackedWidget(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pageControl"));
    // The wizard moves between pages only with its step buttons, so its tab bar is hidden while
    // the tabs still hold the pages.
    m_tabs->tabBar()->setVisible(editor.kind() != EditorKind::Wizard);
    // A tab chosen by the user becomes the editor's current page. Index changes made while
    // rebuilding or by showPage are skipped through m_refreshing, and -1 (no tabs left) is
    // ignored.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (!m_refreshing && index >= 0)
            m_editor.setCurrentPage(index);
    });
    m_stack->addWidget(m_tabs);

    // The step editor's final step.
    m_finalStep = new QWidget(this);
    m_finalStep->setObjectName(QStringLiteral("finalStepPanel"));
    auto *fv = new QVBoxLayout(m_finalStep);
    auto *title = new QLabel(QStringLiteral("Final Step"), m_finalStep);
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.4);
    tf.setBold(true);
    title->setFont(tf);
    fv->addWidget(title);
    fv->addWidget(new QLabel(QStringLiteral("Please select option"), m_finalStep));
    fv->addWidget(new QLabel(QStringLiteral("Click Go button in one of the options."), m_finalStep));
    // Adds one boxed option to the final step: a bold headline, a muted note and a Go! button. The
    // button is named so button() can find it, and it joins m_buttons so refreshRows can disable
    // it while the editor is transmitting.
    auto option = [this, fv](const QString &caption, const QString &text, const QString &note, const char *name,
                             const QString &hint, void (ParameterEditorDialog::*slot)()) {
        auto *box = new QGroupBox(caption, m_finalStep);
        auto *h = new QHBoxLayout(box);
        auto *texts = new QVBoxLayout;
        auto *headline = new QLabel(text, box);
        QFont f = headline->font();
        f.setBold(true);
        headline->setFont(f);
        texts->addWidget(headline);
        auto *small = new QLabel(note, box);
        small->setStyleSheet(LimitsStyle);
        texts->addWidget(small);
        h->addLayout(texts, 1);
        auto *go = new QPushButton(QStringLiteral("Go!"), box);
        go->setObjectName(QLatin1String(name));
        go->setToolTip(hint);
        // Not an auto-default button, so having focus does not make it the target of Enter.
        go->setAutoDefault(false);
        go->setMinimumWidth(90);
        connect(go, &QPushButton::clicked, this, slot);
        m_buttons << go;
        h->addWidget(go);
        fv->addWidget(box);
    };
    // GO1 leads to QuickSetup::transferToDrive and GO2 to transferToProgram, through onGo1Clicked
    // and onGo2Clicked.
    option(QStringLiteral("Option 1"), QStringLiteral("Transfer Wizard Parameters to the drive"),
           QStringLiteral("Requires drive to be connected to this computer."), "GO1",
           QStringLiteral("Transfer and write parameters to the drive"), &ParameterEditorDialog::onGo1Clicked);
    option(QStringLiteral("Option 2"), QStringLiteral("Transfer Wizard Parameters to Main Program Memory"),
           QStringLiteral("Parameters are saved for later use when a drive is connected."), "GO2",
           QStringLiteral("Transfer parameters and save parameters to disk"), &ParameterEditorDialog::onGo2Clicked);
    fv->addStretch(1);
    // Stack index 0 holds the tabs and index 1 the final step; showPage switches between them.
    m_stack->addWidget(m_finalStep);
    v->addWidget(m_stack, 1);

    // Note line for messages from the editor and from the key filter; it is cleared when the user
    // types or the pages are rebuilt.
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("noteLabel"));
    m_note->setStyleSheet(QStringLiteral("color: #b03020;"));
    m_note->setWordWrap(true);
    v->addWidget(m_note);

    buildButtons();
    v->addWidget(m_buttonBar);
    // Every change the editor reports refreshes the widgets from it; the destructor clears this
    // callback because it captures this.
    m_editor.changed = [this] { refreshRows(); };
    // Starting size only; showEvent sizes the window again from its size source.
    resize(860, 600);
}

ParameterEditorDialog::~ParameterEditorDialog()
{
    // Clears the callback, so the editor no longer calls refreshRows on this dialog once the
    // dialog is gone.
    m_editor.changed = nullptr;
}

// Creates a bar button, connects it to slot and records it in m_buttons, which button() and
// refreshRows search; the button is returned so callers can add an icon.
QPushButton *ParameterEditorDialog::addButton(const QString &text, const char *name,
                                              void (ParameterEditorDialog::*slot)())
{
    auto *b = new QPushButton(text, m_buttonBar);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    m_buttons << b;
    m_buttonBar->layout()->addWidget(b);
    return b;
}

// The bar depends on the editor kind: group gets transmit and page navigation, wizard gets step
// navigation and single gets neither. Help, Print, OK and Cancel follow the stretch in every kind.
void ParameterEditorDialog::buildButtons()
{
    m_buttonBar = new QWidget(this);
    auto *h = new QHBoxLayout(m_buttonBar);
    h->setContentsMargins(0, 0, 0, 0);
    switch (m_editor.kind()) {
    case EditorKind::Group:
        addButton(QStringLiteral("Transmit Group"), "transmitGroupButton",
                  &ParameterEditorDialog::onTransmitGroupClicked)
            ->setIcon(editIcon("transmit"));
        addButton(QStringLiteral("Transmit Page"), "transmitPageButton", &ParameterEditorDialog::onTransmitPageClicked)
            ->setIcon(editIcon("transmit"));
        h->addSpacing(12);
        addButton(QStringLiteral("First page"), "firstPageButton", &ParameterEditorDialog::onFirstPageClicked);
        // The ampersand makes V the mnemonic key.
        addButton(QStringLiteral("Pre&v. page"), "previousPageButton", &ParameterEditorDialog::onPreviousPageClicked);
        addButton(QStringLiteral("Next page"), "nextPageButton", &ParameterEditorDialog::onNextPageClicked);
        addButton(QStringLiteral("Last page"), "lastPageButton", &ParameterEditorDialog::onLastPageClicked);
        break;
    case EditorKind::Wizard:
        addButton(QStringLiteral("Back Step"), "backStepButton", &ParameterEditorDialog::onBackStepClicked);
        addButton(QStringLiteral("Next Step"), "nextStepButton", &ParameterEditorDialog::onNextStepClicked);
        break;
    case EditorKind::Single: break;
    }
    h->addStretch(1);
    // The help button is kept in m_buttons as well; its callback emits helpRequested with the
    // topic for this editor kind.
    m_buttons << addHelpButton(this, qobject_cast<QBoxLayout *>(m_buttonBar->layout()),
                               [this] { emit helpRequested(ParameterEditor::helpTopic(m_editor.kind())); });
    addButton(QStringLiteral("Print"), "printButton", &ParameterEditorDialog::onPrintClicked)
        ->setIcon(editIcon("print"));
    addButton(QStringLiteral("&Ok"), "F3OK", &ParameterEditorDialog::onOkClicked);
    addButton(QStringLiteral("&Cancel"), "ESCCANCEL", &ParameterEditorDialog::onCancelClicked);
}

// Linear search by objectName over the bar and final step buttons. It returns nullptr when nothing
// matches, for example nextStepButton outside the wizard.
QPushButton *ParameterEditorDialog::button(const QString &objectName) const
{
    for (QPushButton *b : m_buttons)
        if (b->objectName() == objectName)
            return b;
    return nullptr;
}

// ---- the pages

void ParameterEditorDialog::buildControls(int page)
{
    // m_refreshing stays set while the tabs are torn down and added again, so currentChanged from
    // removeTab and addTab does not reach the editor.
    m_refreshing = true;
    // Removes and deletes the tab pages one at a time, because removeTab alone does not delete the
    // page widget.
    while (m_tabs->count() > 0) {
        QWidget *w = m_tabs->widget(0);
        m_tabs->removeTab(0);
        delete w;
    }
    // The row records point at widgets that were just deleted, so they are dropped before the
    // rebuild.
    m_rows.clear();
    m_note->clear();
    const auto &pages = m_editor.pages();
    for (int p = 0; p < pages.size(); ++p) {
        QWidget *w = buildPage(p);
        m_tabs->addTab(w, pages[p].caption);
    }
    m_refreshing = false;
    // A non-negative argument wins; otherwise the editor's highlighted page is used if it has one
    // (>= 0); otherwise page 0. For example, buildControls() with highlightPage() == 2 opens on
    // the third tab.
    if (page < 0)
        page = m_editor.highlightPage() >= 0 ? m_editor.highlightPage() : 0;
    // The editor is told first; refreshRows then fills the widgets and, through showPage, selects
    // the matching tab.
    m_editor.setCurrentPage(page);
    refreshRows();
}

// Builds one page as a scrollable grid: column 0 transmit button, 1 label, 2 value control, 3
// unit, 4 limits, and column 5 takes the spare width. Every row is appended to m_rows with its
// page and row index, whatever its control, so refreshRows and the key filter can map widgets back
// to editor rows.
QWidget *ParameterEditorDialog::buildPage(int p)
{
    const EditorPage &page = m_editor.pages()[p];
    auto *scroll = new QScrollArea(m_tabs);
    scroll->setObjectName(page.name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *box = new QWidget(scroll);
    auto *grid = new QGridLayout(box);
    // The single editor gets a top margin of 20 instead of 8.
    grid->setContentsMargins(8, m_editor.kind() == EditorKind::Single ? 20 : 8, 8, 8);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    const QFontMetrics fm = fontMetrics();
    for (int r = 0; r < page.rows.size(); ++r) {
        const EditorRow &row = page.rows[r];
        RowWidgets w;
        w.page = p;
        w.row = r;
        w.transmit = new QToolButton(box);
        // Object names carry the row's entry number after a fixed prefix.
        w.transmit->setObjectName(QStringLiteral("transmitButton%1").arg(row.entry));
        w.transmit->setIcon(editIcon("transmit"));
        w.transmit->setIconSize(QSize(18, 18));
        w.transmit->setFixedSize(25, 25);
        w.transmit->setToolTip(QStringLiteral("Transmit this parameter to the drive"));
        // Page and row are captured by value, so the handler is tied to this position until the
        // next buildControls replaces the widgets.
        connect(w.transmit, &QToolButton::clicked, this, [this, p, r] { onTransmitClicked(p, r); });
        grid->addWidget(w.transmit, r, 0);

        w.label = new QLabel(row.label, box);
        w.label->setObjectName(QStringLiteral("parameterLabel%1").arg(row.entry));
        if (row.highlighted) {
            QPalette pal = w.label->palette();
            pal.setColor(QPalette::WindowText, HighlightColour);
            w.label->setPalette(pal);
            // Highlighted rows are red in every kind, and bold as well in the group editor.
            if (m_editor.kind() == EditorKind::Group) {
                QFont f = w.label->font();
                f.setBold(true);
                w.label->setFont(f);
            }
        }
        grid->addWidget(w.label, r, 1);

        switch (row.control) {
        case EditorRow::Control::Edit:
            w.edit = new QLineEdit(box);
            w.edit->setObjectName(row.controlName);
            // Wide enough for a value like -00000.00, plus 16 pixels.
            w.edit->setFixedWidth(fm.horizontalAdvance(QStringLiteral("-00000.00")) + 16);
            w.edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The event filter screens typed characters and the row's length limit before the edit
            // receives them.
            w.edit->installEventFilter(this);
            // textEdited fires only for user edits, so setText from refreshRows does not feed
            // back; the old note is cleared as soon as the user types.
            connect(w.edit, &QLineEdit::textEdited, this, [this, p, r](const QString &text) {
                m_editor.setText(p, r, text);
                m_note->clear();
            });
            // Ignored during a refresh. Otherwise the editor handles leaving the field, its note
            // for the row is shown, and every row is refreshed from the editor.
            connect(w.edit, &QLineEdit::editingFinished, this, [this, p, r] {
                if (m_refreshing)
                    return;
                m_editor.leaveEdit(p, r);
                showNote(m_editor.row(p, r).note);
                refreshRows();
            });
            grid->addWidget(w.edit, r, 2, Qt::AlignLeft);
            w.unit = new QLabel(box);
            w.unit->setObjectName(row.unitName);
            // The unit label is wide enough for mOhm.
            w.unit->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("mOhm")) + 4);
            grid->addWidget(w.unit, r, 3);
            w.limits = new QLabel(box);
            w.limits->setStyleSheet(LimitsStyle);
            grid->addWidget(w.limits, r, 4);
            break;
        case EditorRow::Control::List:
            w.list = new QComboBox(box);
            w.list->setObjectName(row.controlName);
            w.list->setMinimumWidth(257);
            w.list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            w.list->installEventFilter(this);
            // activated fires only for a user choice, not for setCurrentIndex in refreshRows.
            connect(w.list, &QComboBox::activated, this, [this, p, r](int index) {
                m_editor.selectItem(p, r, index);
                refreshRows();
            });
            // The list spans columns 2 to 4, covering the unit and limits columns.
            grid->addWidget(w.list, r, 2, 1, 3, Qt::AlignLeft);
            break;
        // A row without a control keeps only its transmit button and label; edit and list stay
        // null, which refreshRows checks.
        case EditorRow::Control::None: break;
        }
        m_rows << w;
    }
    grid->setColumnStretch(5, 1);
    // A stretch row after the last row keeps the rows packed at the top.
    grid->setRowStretch(int(page.rows.size()), 1);
    scroll->setWidget(box);
    return scroll;
}

// Copies the editor's state into every recorded row. Line text is set only when it differs, and
// list items are replaced only when they differ, so unchanged widgets are left as they are.
void ParameterEditorDialog::refreshRows()
{
    m_refreshing = true;
    const bool busy = m_editor.transmitting();
    for (const RowWidgets &w : std::as_const(m_rows)) {
        const EditorRow &row = m_editor.row(w.page, w.row);
        // While the editor is transmitting, every row's transmit button is disabled.
        w.transmit->setEnabled(!busy);
        if (w.edit) {
            if (w.edit->text() != row.text)
                w.edit->setText(row.text);
            w.edit->setEnabled(row.enabled);
            // Without a hint, the tooltip falls back to limits and unit: limitsText 0..100 with
            // unitText rpm gives 0..100 rpm.
            w.edit->setToolTip(row.hint.isEmpty() ? row.limitsText + QLatin1Char(' ') + row.unitText : row.hint);
            w.unit->setText(row.unitText);
            // Limits are shown only for enabled rows, with .. replaced by a spaced en dash, so
            // 0..100 becomes (0 – 100).
            w.limits->setText(
                row.enabled ? QStringLiteral("(%1)").arg(
                                  QString(row.limitsText).replace(QStringLiteral(".."), QStringLiteral(" \u2013 ")))
                            : QString());
        }
        if (w.list) {
            QStringList items;
            for (int i = 0; i < w.list->count(); ++i)
                items << w.list->itemText(i);
            // The list is refilled only when its items differ from the row's; the current index is
            // set either way.
            if (items != row.items) {
                w.list->clear();
                w.list->addItems(row.items);
            }
            w.list->setCurrentIndex(row.current);
            w.list->setEnabled(row.enabled);
            // At least one visible item is kept, even when dropRows is zero or negative.
            w.list->setMaxVisibleItems(qMax(1, row.dropRows));
            w.list->setToolTip(row.hint);
        }
    }
    // Buttons are matched by name prefix; the final step's GO1 and GO2 start with GO, so they are
    // disabled while transmitting.
    for (QPushButton *b : std::as_const(m_buttons))
        if (b->objectName().startsWith(QLatin1String("Transmit")) || b->objectName().startsWith(QLatin1String("GO")))
            b->setEnabled(!busy);
    m_refreshing = false;
    // Every refresh ends by reselecting the editor's current page.
    showPage();
}

// Mirrors the editor's current page into the tabs, or shows the final step panel, then updates the
// banner and the step buttons.
void ParameterEditorDialog::showPage()
{
    m_refreshing = true;
    // The guard keeps setCurrentIndex from echoing back to the editor, and the bounds check skips
    // a page that has no tab.
    if (m_editor.currentPage() < m_tabs->count())
        m_tabs->setCurrentIndex(m_editor.currentPage());
    m_refreshing = false;
    const bool final = m_editor.finalStepShown();
    m_stack->setCurrentWidget(final ? m_finalStep : static_cast<QWidget *>(m_tabs));
    if (m_banner) {
        const int count = int(m_editor.pages().size());
        // The banner reads Quick Setup on the final step. Otherwise the step number is 1-based, so
        // page 0 of 4 reads step 1 of 4 followed by that page's caption.
        m_banner->setText(final ? QStringLiteral("Quick Setup")
                                : QStringLiteral("Quick Setup: step %1 of %2 \u2013%3")
                                      .arg(m_editor.currentPage() + 1)
                                      .arg(count)
                                      .arg(count > 0 ? m_editor.pages()[m_editor.currentPage()].caption : QString()));
    }
    // Next Step is disabled on the final step, while Back Step is enabled there and on any page
    // after the first. Outside the wizard these buttons do not exist and button() returns nullptr.
    if (QPushButton *b = button(QStringLiteral("nextStepButton")))
        b->setEnabled(!final);
    if (QPushButton *b = button(QStringLiteral("backStepButton")))
        b->setEnabled(final || m_editor.currentPage() > 0);
}

void ParameterEditorDialog::showNote(const QString &text)
{
    m_note->setText(text);
}

// Screens key presses for the row edits and lists that installed this filter; every other event
// goes to the base filter.
bool ParameterEditorDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    // A key counts as typed when its first character is printable and Ctrl is not held, so
    // navigation keys and shortcuts such as Ctrl+C pass.
    const bool typed = !text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier);
    if (auto *combo = qobject_cast<QComboBox *>(watched)) {
        (void)combo;
        // Lists swallow typed keys, which blocks type-to-select; arrows and other keys still reach
        // them.
        return typed; // list boxes take no typed keys
    }
    if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
        if (!typed)
            return false;
        // Characters the editor refuses are swallowed and explained in the note line.
        if (!ParameterEditor::acceptsKey(text.at(0))) {
            showNote(QStringLiteral("Only digits, \".\" and \"-\" can be typed."));
            return true;
        }
        // Finds this edit's row to read its maxLength, where 0 or less means no limit. At the
        // limit with no selection the key is swallowed; with a selection it passes because it
        // replaces the selection. For example, with limit 5 and text 12345, typing 6 is refused.
        for (const RowWidgets &w : std::as_const(m_rows)) {
            if (w.edit != edit)
                continue;
            const int limit = m_editor.row(w.page, w.row).maxLength;
            if (limit > 0 && edit->text().size() >= limit && !edit->hasSelectedText()) {
                showNote(QStringLiteral("At most %1 characters can be typed.").arg(limit));
                return true;
            }
        }
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

// Sizes the window as it appears. The reference is the window set by setSizeSource, or else the
// parent's top-level window.
void ParameterEditorDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setWindowTitle(ParameterEditor::Caption);
    QWidget *source = m_sizeSource ? m_sizeSource : (parentWidget() ? parentWidget()->window() : nullptr);
    // The single editor takes the source's width capped at 900 (900 without a source) and a fixed
    // height of 230. Other kinds copy the source's geometry when it is visible, else only its
    // size; with no source, the constructor's size stays.
    if (m_editor.kind() == EditorKind::Single) {
        // One row: a compact window near its caller.
        resize(qMin(900, source ? source->width() : 900), 230);
    } else if (source && source->isVisible()) {
        setGeometry(source->geometry());
    } else if (source) {
        resize(source->size());
    }
    // Title bar and borders included: the buttons at the bottom stay on the screen.
    WindowPlacement::fitToScreen(this, source);
    // Brought to the front and activated once placed.
    raise();
    activateWindow();
}

// Selects the page before the modal loop starts. Returns true only when the dialog ends through
// accept(), that is, OK accepted by the editor or a successful Go.
bool ParameterEditorDialog::execute()
{
    showPage();
    // Held for the whole exec() call and released when execute returns.
    const WindowPlacement::BorrowedOwner owner(this);
    return exec() == QDialog::Accepted;
}

// ---- the buttons

void ParameterEditorDialog::onOkClicked()
{
    // The editor decides whether the values can be accepted; on false the dialog stays open.
    if (m_editor.accept())
        accept();
}

void ParameterEditorDialog::onCancelClicked()
{
    reject();
}

void ParameterEditorDialog::onTransmitClicked(int page, int row)
{
    // Rows are refreshed afterwards, so the transmit buttons follow the editor's busy state.
    m_editor.transmitParameter(page, row);
    refreshRows();
}

void ParameterEditorDialog::onTransmitPageClicked()
{
    m_editor.transmitPage();
    refreshRows();
    update();
}

void ParameterEditorDialog::onTransmitGroupClicked()
{
    m_editor.transmitGroup();
    refreshRows();
    update();
}

void ParameterEditorDialog::onFirstPageClicked()
{
    // Navigation changes only the editor's page; showPage then moves the tabs to match it.
    m_editor.firstPage();
    showPage();
}

void ParameterEditorDialog::onPreviousPageClicked()
{
    m_editor.previousPage();
    showPage();
}

void ParameterEditorDialog::onNextPageClicked()
{
    m_editor.nextPage();
    showPage();
}

void ParameterEditorDialog::onLastPageClicked()
{
    m_editor.lastPage();
    showPage();
}

void ParameterEditorDialog::onNextStepClicked()
{
    // showPage reads finalStepShown afterwards, so the editor decides whether the final step panel
    // replaces the tabs.
    m_editor.nextStep();
    showPage();
}

void ParameterEditorDialog::onBackStepClicked()
{
    m_editor.backStep();
    showPage();
}

void ParameterEditorDialog::onGo1Clicked()
{
    // Without a QuickSetup, Go does nothing; the dialog closes as accepted only when the transfer
    // reports success.
    if (m_quickSetup && m_quickSetup->transferToDrive())
        accept();
}

void ParameterEditorDialog::onGo2Clicked()
{
    if (m_quickSetup && m_quickSetup->transferToProgram())
        accept();
}

void ParameterEditorDialog::onPrintClicked()
{
    // The window as it looks, scaled onto the page.
    const QPixmap image = grab();
    // The image was grabbed before the print dialog opened, so that dialog does not appear in it.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter;
    // If the printer cannot be opened, a warning is shown and nothing is printed.
    if (!painter.begin(&printer)) {
        m_context.ui.warn(MessageId::PrinterUnavailable, ParameterEditor::PrinterUnavailable);
        return;
    }
    const QRect page = painter.viewport();
    QSize size = image.size();
    // The image is scaled to fit the page while keeping its aspect ratio. For example, an 860x600
    // grab on a 4800x6000 page becomes 4800x3348, placed at the page's top left.
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    // The window is set in image pixels, so drawing at 0,0 maps the whole grab onto the scaled
    // viewport.
    painter.setWindow(image.rect());
    painter.drawPixmap(0, 0, image);
    painter.end();
}
