#include "gui/app/programpropertiesdialog.h"

#include "core/programsettings.h"
#include "app/programstate.h"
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
const char *Hint(const QString &code)
{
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

QVBoxLayout *MakePageLayout(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(8);
    return layout;
}

} // namespace

ProgramPropertiesDialog::ProgramPropertiesDialog(ProgramState &state, QSettings &store, Ui &ui, QWidget *parent)
    : QDialog(parent), m_state(state), m_store(store), m_ui(ui)
{
    setObjectName(QStringLiteral("PSetup"));
    setWindowTitle(QStringLiteral("Program Properties"));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // All page tabs in view: the window grows to them instead of scrolling.
    PageControl->setUsesScrollButtons(false);

    // "Drive Software / Network": L9, L14, L15, L24 with its partner and NSC
    // exist but are not shown; their stored values go through this window.
    auto *drive = new QWidget;
    auto *driveLayout = MakePageLayout(drive);
    AddCheck(drive, "L1");
    AddCheck(drive, "L9")->hide();
    AddCheck(drive, "L3");
    AddCheck(drive, "L27");
    AddCheck(drive, "L14")->hide();
    AddCheck(drive, "L15")->hide();
    Motor50HzRadio = new QRadioButton(QStringLiteral("220V/440V (50Hz Motor)"), drive);
    Motor50HzRadio->setObjectName(QStringLiteral("L24"));
    Motor60HzRadio = new QRadioButton(QStringLiteral("230V/460V (60Hz Motor)"), drive);
    Motor60HzRadio->setObjectName(QStringLiteral("L24Partner"));
    Motor50HzRadio->hide();
    Motor60HzRadio->hide();
    driveLayout->addWidget(Motor50HzRadio);
    driveLayout->addWidget(Motor60HzRadio);
    auto *nodesLabel = new QLabel(QStringLiteral("Maximum Number of Nodes to Scan:"), drive);
    NodesEdit = new QLineEdit(drive);
    NodesEdit->setObjectName(QStringLiteral("NSC"));
    NodesEdit->setMaxLength(6);
    // Digits, sign and point only; the value is settled when the field is left.
    NodesEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), NodesEdit));
    nodesLabel->setBuddy(NodesEdit);
    nodesLabel->hide();
    NodesEdit->hide();
    auto *nodesRow = new QHBoxLayout;
    nodesRow->addWidget(nodesLabel);
    nodesRow->addWidget(NodesEdit);
    nodesRow->addStretch();
    driveLayout->addLayout(nodesRow);
    driveLayout->addStretch();
    PageControl->addTab(drive, QStringLiteral("Drive Software / Network"));

    auto *startup = new QWidget;
    MakePageLayout(startup);
    for (const char *code : {"L4", "L5", "L6", "L26", "L60"})
        AddCheck(startup, code);
    static_cast<QVBoxLayout *>(startup->layout())->addStretch();
    PageControl->addTab(startup, QStringLiteral("Program Startup"));

    auto *edit = new QWidget;
    MakePageLayout(edit);
    for (const char *code : {"L7", "L8", "L13", "L2", "L20", "L12", "L22"})
        AddCheck(edit, code);
    static_cast<QVBoxLayout *>(edit->layout())->addStretch();
    PageControl->addTab(edit, QStringLiteral("Parameter Edit/Overview"));

    auto *keypad = new QWidget;
    MakePageLayout(keypad);
    for (const char *code : {"L17", "L21", "L19", "L23", "L16", "L28"})
        AddCheck(keypad, code);
    static_cast<QVBoxLayout *>(keypad->layout())->addStretch();
    PageControl->addTab(keypad, QStringLiteral("Keypad Control"));

    auto *layoutPage = new QWidget;
    MakePageLayout(layoutPage);
    for (const char *code : {"L11", "L10"})
        AddCheck(layoutPage, code);
    static_cast<QVBoxLayout *>(layoutPage->layout())->addStretch();
    PageControl->addTab(layoutPage, QStringLiteral("Program Layout"));
    PageControl->setTabVisible(PageLayout, false);

    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    HelpBtn->setToolTip(QStringLiteral("Open the help for the program properties"));
    PrevPageBtn = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Page"), this);
    PrevPageBtn->setToolTip(QStringLiteral("Previous page"));
    NextPageBtn = new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("P&age"), this);
    NextPageBtn->setToolTip(QStringLiteral("Next page"));
    AcceptBtn = new QPushButton(QStringLiteral("&Accept"), this);
    AcceptBtn->setToolTip(QStringLiteral("Store the options and close"));
    AcceptBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelBtn->setToolTip(QStringLiteral("Close without storing"));
    for (QPushButton *b : {HelpBtn, PrevPageBtn, NextPageBtn, AcceptBtn, CancelBtn})
        b->setAutoDefault(false);
    AcceptBtn->setAutoDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(HelpBtn);
    buttons->addSpacing(12);
    buttons->addWidget(PrevPageBtn);
    buttons->addWidget(NextPageBtn);
    buttons->addStretch();
    buttons->addWidget(AcceptBtn);
    buttons->addWidget(CancelBtn);

    auto *main = new QVBoxLayout(this);
    main->addWidget(PageControl);
    main->addLayout(buttons);

    connect(Check(QStringLiteral("L1")), &QCheckBox::toggled, this, &ProgramPropertiesDialog::StandardSoftwareToggled);
    connect(Check(QStringLiteral("L5")), &QCheckBox::toggled, this, &ProgramPropertiesDialog::StartupQuestionsToggled);
    connect(Check(QStringLiteral("L6")), &QCheckBox::toggled, this, &ProgramPropertiesDialog::VisualSetupToggled);
    connect(NodesEdit, &QLineEdit::editingFinished, this, &ProgramPropertiesDialog::NodesEditExit);
    connect(AcceptBtn, &QPushButton::clicked, this, &ProgramPropertiesDialog::AcceptClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { emit helpRequested(QStringLiteral("Program_Setup")); });
    connect(NextPageBtn, &QPushButton::clicked, this, &ProgramPropertiesDialog::NextPage);
    connect(PrevPageBtn, &QPushButton::clicked, this, &ProgramPropertiesDialog::PreviousPage);
}

QCheckBox *ProgramPropertiesDialog::AddCheck(QWidget *page, const char *code)
{
    const QString key = QLatin1String(code);
    const ProgramSettings::Option *option = ProgramSettings::FindOption(key);
    Q_ASSERT(option);
    auto *box = new QCheckBox(QLatin1String(option->Caption), page);
    box->setObjectName(key);
    box->setToolTip(QLatin1String(Hint(key)));
    static_cast<QVBoxLayout *>(page->layout())->addWidget(box);
    m_checks.insert(key, box);
    return box;
}

void ProgramPropertiesDialog::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void ProgramPropertiesDialog::FormShow()
{
    // Files loaded since the last accept may have switched these in memory:
    // the window starts from the program's actual state.
    for (const QString code : {QStringLiteral("L1"), QStringLiteral("L9")}) {
        const bool inMemory = m_state.Settings.Value(code);
        if (ProgramSettings::ReadOption(m_store, code) != inMemory)
            ProgramSettings::WriteOption(m_store, code, inMemory);
    }

    m_filling = true;
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it)
        it.value()->setChecked(ProgramSettings::ReadOption(m_store, it.key()));
    const bool motor50 = ProgramSettings::ReadOption(m_store, QStringLiteral("L24"));
    Motor50HzRadio->setChecked(motor50);
    Motor60HzRadio->setChecked(!motor50);
    const bool standard = Check(QStringLiteral("L1"))->isChecked();
    Check(QStringLiteral("L9"))->setEnabled(standard);
    m_standardAtShow = standard;
    NodesEdit->setText(QString::number(ProgramSettings::ReadNodesToScan(m_store)));
    if (!PageControl->isTabVisible(PageControl->currentIndex()))
        PageControl->setCurrentIndex(PageDrive);
    m_filling = false;
}

void ProgramPropertiesDialog::StandardSoftwareToggled(bool on)
{
    Check(QStringLiteral("L9"))->setEnabled(on);
}

void ProgramPropertiesDialog::StartupQuestionsToggled(bool on)
{
    if (on && !m_filling && Check(QStringLiteral("L4"))->isChecked())
        m_ui.inform(QString::fromLatin1(kStartupQuestionsNote));
}

void ProgramPropertiesDialog::VisualSetupToggled(bool on)
{
    if (on && !m_filling && Check(QStringLiteral("L4"))->isChecked())
        m_ui.inform(QString::fromLatin1(kVisualSetupNote));
}

void ProgramPropertiesDialog::NodesEditExit()
{
    const QString text = NodesEdit->text().trimmed();
    if (text.isEmpty()) {
        NodesEdit->setText(QStringLiteral("1"));
        return;
    }
    bool ok = false;
    const int n = text.toInt(&ok);
    // A text that is no whole number ("1.5", "-") stays as typed; accepting
    // then leaves the stored value alone.
    if (ok && n != ProgramSettings::ClampNodesToScan(n))
        NodesEdit->setText(QString::number(ProgramSettings::ClampNodesToScan(n)));
}

void ProgramPropertiesDialog::AcceptClick()
{
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it)
        ProgramSettings::WriteOption(m_store, it.key(), it.value()->isChecked());
    ProgramSettings::WriteOption(m_store, QStringLiteral("L24"), Motor50HzRadio->isChecked());
    bool ok = false;
    const int nodes = NodesEdit->text().trimmed().toInt(&ok);
    if (ok)
        ProgramSettings::WriteNodesToScan(m_store, ProgramSettings::ClampNodesToScan(nodes));
    m_store.sync();

    m_state.Settings.Load(m_store);
    m_state.Db.AdvancedParameters = m_state.Settings.AdvancedParameters;

    if (m_state.Settings.StandardSoftware != m_standardAtShow
        && m_ui.ask(Ui::Warning, QString::fromLatin1(kStandardChangedQuestion), Ui::Yes | Ui::No) == Ui::Yes)
        emit driveSelectionRequested();
    accept();
}

void ProgramPropertiesDialog::NextPage()
{
    StepPage(1);
}

void ProgramPropertiesDialog::PreviousPage()
{
    StepPage(-1);
}

void ProgramPropertiesDialog::StepPage(int direction)
{
    const int count = PageControl->count();
    int index = PageControl->currentIndex();
    for (int step = 0; step < count; ++step) {
        index = (index + direction + count) % count;
        if (PageControl->isTabVisible(index)) {
            PageControl->setCurrentIndex(index);
            return;
        }
    }
}
