/*
 * Builds the modal start screen: six choice cards from a fixed table, a parameter search row, a
 * "Show welcome screen" check box and Close. Every card picture, card button, the find button,
 * Enter in the search box and Close lead to choose, which stores the choice and accepts the
 * dialog. execute prepares the controls, runs exec and then reads back the choice, the search text
 * and the check box. setAvailable can disable any choice between construction and execute, and
 * choose then ignores that choice; the maps keyed by choice let it reach each card's widgets and
 * hint.
 */
#include "gui/shell/welcomedialog.h"
#include "gui/widgets/svgiconengine.h"

#include "app/shellstate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// These words fill the search box's drop-down list; the box stays editable, so other text can be
// typed as well.
const QStringList WelcomeDialog::SearchWords = {
    QStringLiteral("%"),       QStringLiteral("A."),        QStringLiteral("Acceleration"), QStringLiteral("Bias"),
    QStringLiteral("Control"), QStringLiteral("Current"),   QStringLiteral("Deceleration"), QStringLiteral("Detection"),
    QStringLiteral("Display"), QStringLiteral("Fault"),     QStringLiteral("Frequency"),    QStringLiteral("Gain"),
    QStringLiteral("Hz"),      QStringLiteral("Input"),     QStringLiteral("Limit"),        QStringLiteral("Mode"),
    QStringLiteral("Motor"),   QStringLiteral("Offset"),    QStringLiteral("Output"),       QStringLiteral("PID"),
    QStringLiteral("Preset"),  QStringLiteral("Reference"), QStringLiteral("Run"),          QStringLiteral("Torque"),
    QStringLiteral("V."),      QStringLiteral("V/f"),
};
const QString WelcomeDialog::NotAvailable = QStringLiteral("Not available yet");

namespace {

// Each entry is one card: the choice id it reports, the title, the description, the tooltip for
// its button (also kept as the hint that setAvailable restores) and the icon's base name under
// :/icons/.
struct ChoiceText {
    int choice;
    const char *title;
    const char *text;
    const char *hint;
    const char *icon;
};

const ChoiceText kChoices[] = {
    {WelcomeGoOnline, "Go Online",
     "Click here to go ONLINE with the drive that is currently connected to this computer.",
     "Setup communication with the drive.", "online"},
    {WelcomeNewProject, "New Project",
     "Start a new project, specify user, project name and configure drive parameters online as well as offline.",
     "Start a new project", "new"},
    {WelcomeOpenProject, "Open Project", "Open a previously saved project and download, modify or view parameters.",
     "Open a project", "open"},
    {WelcomeQuickSetup, "Quick Setup",
     "Use this feature to quickly setup the most important drive application parameters.", "Quick setup wizard",
     "quick"},
    {WelcomeVisualSetup, "Visual Setup: User Terminal Configuration",
     "Visual representation of the user terminal connections. ", "Visual setup", "visual"},
    {WelcomeRecoverDrive, "Recover Drive",
     "Open a drive parameter backup file and transmit parameter settings to the drive.", "Recover drive", "recover"},
};

} // namespace

WelcomeDialog::WelcomeDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TWelc"));
    setWindowTitle(QStringLiteral("Welcome"));
    setModal(true);

    auto *heading = new QLabel(QStringLiteral("Welcome to the KD Series Programming Software"), this);
    heading->setObjectName(QStringLiteral("Heading"));
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    heading->setFont(big);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(14);
    // i counts the cards so that each one lands at row i/2, column i%2, giving two per row: the
    // fourth entry (i = 3) goes to row 1, column 1, and six entries fill three rows.
    int i = 0;
    for (const ChoiceText &c : kChoices) {
        auto *card = new QFrame(this);
        card->setFrameShape(QFrame::StyledPanel);
        card->setObjectName(QStringLiteral("Card%1").arg(c.choice));

        auto *picture = new QToolButton(card);
        picture->setObjectName(QStringLiteral("Picture%1").arg(c.choice));
        picture->setIcon(SvgIconEngine::icon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(c.icon))));
        picture->setIconSize(QSize(56, 56));
        picture->setAutoRaise(true);
        picture->setToolTip(QStringLiteral("Click here to activate"));
        picture->setCursor(Qt::PointingHandCursor);

        auto *title = new QLabel(QString::fromLatin1(c.title), card);
        QFont bold = title->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.1);
        title->setFont(bold);
        title->setWordWrap(true);
        auto *text = new QLabel(QString::fromLatin1(c.text), card);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setMinimumWidth(230);

        // The button shows only the part of the title before a colon: "Visual Setup: User Terminal
        // Configuration" becomes "Visual Setup", and a title without a colon is used whole.
        auto *button = new QPushButton(QString::fromLatin1(c.title).section(QLatin1Char(':'), 0, 0), card);
        button->setObjectName(QStringLiteral("Button%1").arg(c.choice));
        button->setToolTip(QString::fromLatin1(c.hint));
        // With auto-default off, no card button becomes the dialog's default, so Enter in the
        // search box runs the search.
        button->setAutoDefault(false);

        auto *texts = new QVBoxLayout;
        texts->addWidget(title);
        texts->addWidget(text, 1);
        auto *buttonRow = new QHBoxLayout;
        buttonRow->addStretch();
        buttonRow->addWidget(button);
        texts->addLayout(buttonRow);
        auto *cardLayout = new QHBoxLayout(card);
        cardLayout->addWidget(picture, 0, Qt::AlignTop);
        cardLayout->addLayout(texts, 1);

        const int choice = c.choice;
        connect(picture, &QToolButton::clicked, this, [this, choice] { choose(choice); });
        connect(button, &QPushButton::clicked, this, [this, choice] { choose(choice); });
        // These entries let setAvailable find the card's widgets and hint by choice later; every
        // card starts out available.
        m_pictures.insert(choice, picture);
        m_buttons.insert(choice, button);
        m_hints.insert(choice, QString::fromLatin1(c.hint));
        m_available.insert(choice, true);
        grid->addWidget(card, i / 2, i % 2);
        ++i;
    }

    findLabel = new QLabel(QStringLiteral("Find Parameter(s):"), this);
    searchBox = new QComboBox(this);
    searchBox->setObjectName(QStringLiteral("SearchBox"));
    searchBox->setEditable(true);
    // With NoInsert, pressing Enter does not add the typed text to the drop-down list.
    searchBox->setInsertPolicy(QComboBox::NoInsert);
    searchBox->addItems(SearchWords);
    searchBox->setToolTip(QStringLiteral("Enter text then press enter or search button"));
    searchBox->setMinimumWidth(220);
    findLabel->setBuddy(searchBox);
    findBtn = new QToolButton(this);
    findBtn->setObjectName(QStringLiteral("FindBtn"));
    findBtn->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-find"), SvgIconEngine::icon(QStringLiteral(":/icons/search.svg"))));
    findBtn->setToolTip(QStringLiteral("Click here to find parameter(s)"));
    connect(findBtn, &QToolButton::clicked, this, [this] { choose(WelcomeSearch); });
    connect(searchBox->lineEdit(), &QLineEdit::returnPressed, this, [this] { choose(WelcomeSearch); });
    // The search gets hint and availability entries like the cards, but no picture or button
    // entries; setAvailable handles it separately.
    m_hints.insert(WelcomeSearch, findBtn->toolTip());
    m_available.insert(WelcomeSearch, true);

    showWelcomeCheck = new QCheckBox(QStringLiteral("Show welcome screen"), this);
    showWelcomeCheck->setObjectName(QStringLiteral("ShowWelcomeCheck"));
    showWelcomeCheck->setToolTip(QStringLiteral("Uncheck to bypass welcome screen during startup"));
    closeBtn = new QPushButton(QStringLiteral("&Close"), this);
    closeBtn->setObjectName(QStringLiteral("CloseBtn"));
    closeBtn->setToolTip(QStringLiteral("Close welcome screen"));
    closeBtn->setAutoDefault(false);
    // Close also goes through choose, which lets WelcomeNone past the availability check, so the
    // dialog is accepted and execute returns WelcomeNone.
    connect(closeBtn, &QPushButton::clicked, this, [this] { choose(WelcomeNone); });

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(findLabel);
    bottom->addWidget(searchBox);
    bottom->addWidget(findBtn);
    bottom->addStretch();
    bottom->addWidget(showWelcomeCheck);
    bottom->addSpacing(12);
    bottom->addWidget(closeBtn);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(heading);
    layout->addSpacing(8);
    layout->addLayout(grid, 1);
    layout->addSpacing(8);
    layout->addLayout(bottom);
}

// Records the availability and swaps tooltips: a disabled control shows NotAvailable and an
// enabled one shows its hint again. For the search, only the find button is disabled; Enter in the
// box still reaches choose, which then refuses it. For a choice without a card, only the
// availability map changes.
void WelcomeDialog::setAvailable(int choice, bool available)
{
    m_available.insert(choice, available);
    const QString hint = available ? m_hints.value(choice) : NotAvailable;
    if (choice == WelcomeSearch) {
        findBtn->setEnabled(available);
        findBtn->setToolTip(hint);
        return;
    }
    if (QToolButton *p = m_pictures.value(choice)) {
        p->setEnabled(available);
        p->setToolTip(available ? QStringLiteral("Click here to activate") : NotAvailable);
    }
    if (QPushButton *b = m_buttons.value(choice)) {
        b->setEnabled(available);
        b->setToolTip(hint);
    }
}

// A choice that was never registered reads as unavailable, so choose ignores unknown ids.
bool WelcomeDialog::available(int choice) const
{
    return m_available.value(choice, false);
}

// An unavailable choice is dropped and the dialog stays open; any other choice is stored before
// accept ends exec.
void WelcomeDialog::choose(int choice)
{
    if (choice != WelcomeNone && !available(choice))
        return;
    m_choice = choice;
    accept();
}

void WelcomeDialog::showEvent(QShowEvent *event)
{
    // m_choice is reset on every show, so a choice from an earlier showing is not reported again
    // if the dialog is then closed another way, such as with Escape.
    m_choice = WelcomeNone;
    QDialog::showEvent(event);
}

int WelcomeDialog::execute(bool firstRun, QString &searchText, bool &showAgain)
{
    m_choice = WelcomeNone;
    // The box is ticked again on each call, so showAgain comes back false only if the user unticks
    // it during this showing.
    showWelcomeCheck->setChecked(true);
    findLabel->setVisible(!firstRun);
    searchBox->setVisible(!firstRun);
    findBtn->setVisible(!firstRun);
    if (!firstRun)
        searchBox->setEditText(searchText);
    exec();
    // On the first run the search controls were hidden, so searchText is left as it was.
    if (!firstRun)
        searchText = searchBox->currentText();
    showAgain = showWelcomeCheck->isChecked();
    // However exec ended, the result is m_choice: the chosen id after choose, or WelcomeNone after
    // Close or a rejection.
    return m_choice;
}
