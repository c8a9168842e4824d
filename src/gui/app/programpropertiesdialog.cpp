/*
 * Builds the "Program Properties" tab window over a settings store and keeps the store, the
 * program's settings and the parameter database in step. Each showing runs prepareToShow, which
 * first copies the in-memory L1 and L9 into the store and then fills every control from the store.
 * While it fills, m_filling keeps the toggle handlers from raising notes. Accepting writes every
 * check box, the L24 radio choice and the node count to the store, syncs it, reloads the program
 * settings from it and passes advancedParameters to the database. The page buttons step only
 * through visible tabs, so the hidden layout page is skipped.
 */
#include "gui/app/programpropertiesdialog.h"

#include "app/programstate.h"
#include "core/programsettings.h"
#include "core/ui.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const char *const kStartupQuestionsNote = "Uncheck the welcome screen option for the startup questions to work!";
const char *const kVisualSetupNote = "Please uncheck the welcome screen option for this option to work!";
const char *const kStandardChangedQuestion =
    "Standard software setup has been changed, to activate this function select drive model. Proceed?";

// What each option does, shown as the hint of its check box.
const char *hint(const QString &code)
{
    // The table is built once, on the first call. A code with no entry, such as one with no check
    // box, yields an empty hint, so its box gets an empty tooltip.
    static const QHash<QString, const char *> hints = {
        {QStringLiteral("L1"), "Work independently of the drive's firmware revision"},
        {QStringLiteral("L2"), "Ask before parameter values are written to the drive"},
        {QStringLiteral("L3"), "Identify the drive, or scan the network, as soon as the link is online"},
        {QStringLiteral("L4"), "Show the welcome screen when the program starts"},
        {QStringLiteral("L5"), "Ask whether a drive is connected when the program starts without the welcome screen"},
        {QStringLiteral("L6"), "Open the visual setup when the program starts without the welcome screen"},
        {QStringLiteral("L7"), "Open the parameter overview after all parameters have been read from the drive"},
        {QStringLiteral("L8"), "Open the project information after a file has been loaded"},
        {QStringLiteral("L9"), "Select firmware 1 instead of 0 while standard software is on"},
        {QStringLiteral("L10"), "Show the list menu"},
        {QStringLiteral("L11"), "Show the event log"},
        {QStringLiteral("L12"), "Show the scan results after an automatic drive scan"},
        {QStringLiteral("L13"), "Open the parameter overview after a settings file has been loaded"},
        {QStringLiteral("L14"), "Send the heartbeat to the drive"},
        {QStringLiteral("L15"), "Make advanced parameters available"},
        {QStringLiteral("L16"), "Ask before the keypad starts the drive"},
        {QStringLiteral("L17"), "Ask before the keypad stops or resets the drive"},
        {QStringLiteral("L19"), "Ask before the keypad changes the reference"},
        {QStringLiteral("L20"), "Ask before a parameter value is changed in the program"},
        {QStringLiteral("L21"), "Offer to return to remote control when the keypad closes under PC control"},
        {QStringLiteral("L22"), "Skip a parameter that fails while reading all parameters, without asking"},
        {QStringLiteral("L23"), "Ask before the keypad changes the direction"},
        {QStringLiteral("L26"), "Offer a backup of the drive's parameters after going online"},
        {QStringLiteral("L27"), "Check every value against its limits while reading from the drive"},
        {QStringLiteral("L28"), "Warn before the keypad is activated"},
        {QStringLiteral("L60"), "Look for a newer program version when the program starts"},
    };
    return hints.value(code, "");
}

// The QVBoxLayout is installed on the page itself, which is how addCheck and the later addStretch
// calls find it through page->layout(). It must therefore run before any addCheck on that page.
QVBoxLayout *makePageLayout(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(8);
    return layout;
}

} // namespace

// Tabs are added in the order of the Page enum (drive 0, startup 1, edit 2, keypad 3, layout 4),
// because setTabVisible(PageLayout) and prepareToShow's fallback to PageDrive address them by
// index.
ProgramPropertiesDialog::ProgramPropertiesDialog(ProgramState &state, QSettings &store, Ui &ui, QWidget *parent)
    : QDialog(parent), m_state(state), m_store(store), m_ui(ui)
{
    setObjectName(QStringLiteral("PSetup"));
    setWindowTitle(QStringLiteral("Program Properties"));

    pageControl = new QTabWidget(this);
    pageControl->setObjectName(QStringLiteral("PageControl"));
    // All page tabs in view: the window grows to them instead of scrolling.
    pageControl->setUsesScrollButtons(false);

    // "Drive Software / Network": L9, L14, L15, L24 with its partner and NSC
    // exist but are not shown; their stored values go through this window.
    auto *drive = new QWidget;
    auto *driveLayout = makePageLayout(drive);
    addCheck(drive, "L1");
    // A hidden box is still entered in m_checks, so prepareToShow fills it and accepting writes it
    // like any visible one; this keeps its stored value passing through the window.
    addCheck(drive, "L9")->hide();
    addCheck(drive, "L3");
    addCheck(drive, "L27");
    addCheck(drive, "L14")->hide();
    addCheck(drive, "L15")->hide();
    // The two radios share the drive page as parent, so Qt makes them mutually exclusive. Only the
    // 50 Hz button's state is stored, as L24 true; the 60 Hz button is always its opposite.
    motor50HzRadio = new QRadioButton(QStringLiteral("220V/440V (50Hz Motor)"), drive);
    motor50HzRadio->setObjectName(QStringLiteral("L24"));
    motor60HzRadio = new QRadioButton(QStringLiteral("230V/460V (60Hz Motor)"), drive);
    motor60HzRadio->setObjectName(QStringLiteral("L24Partner"));
    motor50HzRadio->hide();
    motor60HzRadio->hide();
    driveLayout->addWidget(motor50HzRadio);
    driveLayout->addWidget(motor60HzRadio);
    auto *nodesLabel = new QLabel(QStringLiteral("Maximum Number of Nodes to Scan:"), drive);
    nodesEdit = new QLineEdit(drive);
    nodesEdit->setObjectName(QStringLiteral("NSC"));
    // At most six characters; the validator below admits digits, '-' and '.', so a text like "1.5"
    // can still reach onNodesEditFinished.
    nodesEdit->setMaxLength(6);
    // Digits, sign and point only; the value is settled when the field is left.
    nodesEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), nodesEdit));
    nodesLabel->setBuddy(nodesEdit);
    nodesLabel->hide();
    nodesEdit->hide();
    auto *nodesRow = new QHBoxLayout;
    nodesRow->addWidget(nodesLabel);
    nodesRow->addWidget(nodesEdit);
    nodesRow->addStretch();
    driveLayout->addLayout(nodesRow);
    driveLayout->addStretch();
    pageControl->addTab(drive, QStringLiteral("Drive Software / Network"));

    auto *startup = new QWidget;
    makePageLayout(startup);
    for (const char *code : {"L4", "L5", "L6", "L26", "L60"})
        addCheck(startup, code);
    static_cast<QVBoxLayout *>(startup->layout())->addStretch();
    pageControl->addTab(startup, QStringLiteral("Program Startup"));

    auto *edit = new QWidget;
    makePageLayout(edit);
    for (const char *code : {"L7", "L8", "L13", "L2", "L20", "L12", "L22"})
        addCheck(edit, code);
    static_cast<QVBoxLayout *>(edit->layout())->addStretch();
    pageControl->addTab(edit, QStringLiteral("Parameter Edit/Overview"));

    auto *keypad = new QWidget;
    makePageLayout(keypad);
    for (const char *code : {"L17", "L21", "L19", "L23", "L16", "L28"})
        addCheck(keypad, code);
    static_cast<QVBoxLayout *>(keypad->layout())->addStretch();
    pageControl->addTab(keypad, QStringLiteral("Keypad Control"));

    auto *layoutPage = new QWidget;
    makePageLayout(layoutPage);
    for (const char *code : {"L11", "L10"})
        addCheck(layoutPage, code);
    static_cast<QVBoxLayout *>(layoutPage->layout())->addStretch();
    pageControl->addTab(layoutPage, QStringLiteral("Program Layout"));
    // The fifth tab added is PageLayout. Hiding it keeps its L11 and L10 boxes in m_checks, so
    // their stored values still pass through prepareToShow and accepting.
    pageControl->setTabVisible(PageLayout, false);

    helpBtn = new QPushButton(QStringLiteral("&Help"), this);
    helpBtn->setToolTip(QStringLiteral("Open the help for the program properties"));
    prevPageBtn = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Page"), this);
    prevPageBtn->setToolTip(QStringLiteral("Previous page"));
    nextPageBtn = new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("P&age"), this);
    nextPageBtn->setToolTip(QStringLiteral("Next page"));
    acceptBtn = new QPushButton(QStringLiteral("&Accept"), this);
    acceptBtn->setToolTip(QStringLiteral("Store the options and close"));
    acceptBtn->setDefault(true);
    cancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelBtn->setToolTip(QStringLiteral("Close without storing"));
    // Every button loses autoDefault first and Accept alone gets it back, so Return never presses
    // Help, Cancel or a page button just because it has focus.
    for (QPushButton *b : {helpBtn, prevPageBtn, nextPageBtn, acceptBtn, cancelBtn})
        b->setAutoDefault(false);
    acceptBtn->setAutoDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(helpBtn);
    buttons->addSpacing(12);
    buttons->addWidget(prevPageBtn);
    buttons->addWidget(nextPageBtn);
    buttons->addStretch();
    buttons->addWidget(acceptBtn);
    buttons->addWidget(cancelBtn);

    auto *main = new QVBoxLayout(this);
    main->addWidget(pageControl);
    main->addLayout(buttons);

    // These lookups run only after every addCheck, since check() returns nullptr for a code not
    // yet registered.
    connect(check(QStringLiteral("L1")), &QCheckBox::toggled, this, &ProgramPropertiesDialog::standardSoftwareToggled);
    connect(check(QStringLiteral("L5")), &QCheckBox::toggled, this, &ProgramPropertiesDialog::startupQuestionsToggled);
    connect(check(QStringLiteral("L6")), &QCheckBox::toggled, this, &ProgramPropertiesDialog::visualSetupToggled);
    connect(nodesEdit, &QLineEdit::editingFinished, this, &ProgramPropertiesDialog::onNodesEditFinished);
    connect(acceptBtn, &QPushButton::clicked, this, &ProgramPropertiesDialog::onAcceptClicked);
    connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpBtn, &QPushButton::clicked, this, [this] { emit helpRequested(QStringLiteral("Program_Setup")); });
    connect(nextPageBtn, &QPushButton::clicked, this, &ProgramPropertiesDialog::nextPage);
    connect(prevPageBtn, &QPushButton::clicked, this, &ProgramPropertiesDialog::previousPage);
}

// Looks up the option's caption in ProgramSettings, which must know the code (asserted), and names
// the box by its code so it can be found by objectName. The box is appended to the page's layout
// and registered in m_checks under that code; registering a code twice would replace the earlier
// entry.
QCheckBox *ProgramPropertiesDialog::addCheck(QWidget *page, const char *code)
{
    const QString key = QLatin1String(code);
    const ProgramSettings::Option *option = ProgramSettings::findOption(key);
    Q_ASSERT(option);
    auto *box = new QCheckBox(QLatin1String(option->caption), page);
    box->setObjectName(key);
    box->setToolTip(QLatin1String(hint(key)));
    static_cast<QVBoxLayout *>(page->layout())->addWidget(box);
    m_checks.insert(key, box);
    return box;
}

// Filling runs before the base class shows the window, so it never appears with the previous
// values.
void ProgramPropertiesDialog::showEvent(QShowEvent *event)
{
    prepareToShow();
    QDialog::showEvent(event);
}

void ProgramPropertiesDialog::prepareToShow()
{
    // Files loaded since the last accept may have switched these in memory:
    // the window starts from the program's actual state.
    for (const QString &code : {QStringLiteral("L1"), QStringLiteral("L9")}) {
        // The value held in the program's settings is taken as a bool, and only a differing store
        // entry is rewritten.
        const bool inMemory = m_state.settings.value(code);
        if (ProgramSettings::readOption(m_store, code) != inMemory)
            ProgramSettings::writeOption(m_store, code, inMemory);
    }

    // setChecked below emits toggled for every box that changes, and the note handlers test
    // m_filling to stay silent during this fill.
    m_filling = true;
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it)
        it.value()->setChecked(ProgramSettings::readOption(m_store, it.key()));
    const bool motor50 = ProgramSettings::readOption(m_store, QStringLiteral("L24"));
    motor50HzRadio->setChecked(motor50);
    motor60HzRadio->setChecked(!motor50);
    const bool standard = check(QStringLiteral("L1"))->isChecked();
    // L9 is enabled only while L1 is on; the same rule is applied on each user toggle by
    // standardSoftwareToggled.
    check(QStringLiteral("L9"))->setEnabled(standard);
    // Kept so that onAcceptClicked can tell whether "standard software" changed during this
    // showing.
    m_standardAtShow = standard;
    nodesEdit->setText(QString::number(ProgramSettings::readNodesToScan(m_store)));
    // If the remembered tab is hidden, the window reopens on the drive page instead.
    if (!pageControl->isTabVisible(pageControl->currentIndex()))
        pageControl->setCurrentIndex(PageDrive);
    m_filling = false;
}

void ProgramPropertiesDialog::standardSoftwareToggled(bool on)
{
    check(QStringLiteral("L9"))->setEnabled(on);
}

void ProgramPropertiesDialog::startupQuestionsToggled(bool on)
{
    // The note appears only when the user turns the option on while the welcome screen option (L4)
    // is checked, never while prepareToShow is filling.
    if (on && !m_filling && check(QStringLiteral("L4"))->isChecked())
        m_ui.inform(MessageId::StartupQuestionsNote, QString::fromLatin1(kStartupQuestionsNote));
}

void ProgramPropertiesDialog::visualSetupToggled(bool on)
{
    if (on && !m_filling && check(QStringLiteral("L4"))->isChecked())
        m_ui.inform(MessageId::VisualSetupNote, QString::fromLatin1(kVisualSetupNote));
}

// Runs when the field loses focus or Return is pressed.
void ProgramPropertiesDialog::onNodesEditFinished()
{
    const QString text = nodesEdit->text().trimmed();
    // An empty field is set to "1" rather than left blank.
    if (text.isEmpty()) {
        nodesEdit->setText(QStringLiteral("1"));
        return;
    }
    bool ok = false;
    // A whole number the clamp would change is replaced by the clamped value, so the field shows
    // what accepting will store; a number already in range is left as typed.
    const int n = text.toInt(&ok);
    // A text that is no whole number ("1.5", "-") stays as typed; accepting
    // then leaves the stored value alone.
    if (ok && n != ProgramSettings::clampNodesToScan(n))
        nodesEdit->setText(QString::number(ProgramSettings::clampNodesToScan(n)));
}

// The order matters: the store is written and synced first, because m_state.settings.load reads
// the options back from the store, and the database is told about advanced parameters only after
// that reload.
void ProgramPropertiesDialog::onAcceptClicked()
{
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it)
        ProgramSettings::writeOption(m_store, it.key(), it.value()->isChecked());
    // L24 is written from the 50 Hz button alone; its partner carries no stored value of its own.
    ProgramSettings::writeOption(m_store, QStringLiteral("L24"), motor50HzRadio->isChecked());
    bool ok = false;
    // Parsed again here, since the field may still hold a text that editingFinished did not
    // settle.
    const int nodes = nodesEdit->text().trimmed().toInt(&ok);
    if (ok)
        ProgramSettings::writeNodesToScan(m_store, ProgramSettings::clampNodesToScan(nodes));
    // The store is flushed before load reads it back.
    m_store.sync();

    m_state.settings.load(m_store);
    m_state.db.setAdvancedParameters(m_state.settings.advancedParameters);

    // m_standardAtShow is the L1 state when the window was filled. driveSelectionRequested is
    // emitted only on a change and a Yes answer, and always before accept() closes the window.
    if (m_state.settings.standardSoftware != m_standardAtShow &&
        m_ui.ask(MessageId::StandardChangedQuestion, Ui::Warning, QString::fromLatin1(kStandardChangedQuestion),
                 Ui::Yes | Ui::No) == Ui::Yes)
        emit driveSelectionRequested();
    accept();
}

void ProgramPropertiesDialog::nextPage()
{
    stepPage(1);
}

void ProgramPropertiesDialog::previousPage()
{
    stepPage(-1);
}

// Walks at most count steps in the given direction, wrapping, and stops at the first visible tab.
// Adding count keeps the left operand non-negative for direction -1. With five tabs and the layout
// tab hidden: forward from 3 gives 4 (hidden), then (4+1+5)%5 = 0, the drive page; backward from 0
// gives (0-1+5)%5 = 4 (hidden), then 3. If no tab is visible, the current one is left unchanged.
void ProgramPropertiesDialog::stepPage(int direction)
{
    const int count = pageControl->count();
    int index = pageControl->currentIndex();
    for (int step = 0; step < count; ++step) {
        index = (index + direction + count) % count;
        if (pageControl->isTabVisible(index)) {
            pageControl->setCurrentIndex(index);
            return;
        }
    }
}
