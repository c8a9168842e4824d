#include "gui/shell/welcomedialog.h"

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

const QStringList WelcomeDialog::SearchWords = {
    QStringLiteral("%"),         QStringLiteral("A."),         QStringLiteral("Acceleration"), QStringLiteral("Bias"),
    QStringLiteral("Control"),   QStringLiteral("Current"),    QStringLiteral("Deceleration"), QStringLiteral("Detection"),
    QStringLiteral("Display"),   QStringLiteral("Fault"),      QStringLiteral("Frequency"),    QStringLiteral("Gain"),
    QStringLiteral("Hz"),        QStringLiteral("Input"),      QStringLiteral("Limit"),        QStringLiteral("Mode"),
    QStringLiteral("Motor"),     QStringLiteral("Offset"),     QStringLiteral("Output"),       QStringLiteral("PID"),
    QStringLiteral("Preset"),    QStringLiteral("Reference"),  QStringLiteral("Run"),          QStringLiteral("Torque"),
    QStringLiteral("V."),        QStringLiteral("V/f"),
};
const QString WelcomeDialog::NotAvailable = QStringLiteral("Not available yet");

namespace {

struct ChoiceText {
    int Choice;
    const char *Title;
    const char *Text;
    const char *Hint;
    const char *Icon;
};

const ChoiceText kChoices[] = {
    {WelcomeGoOnline, "Go Online",
     "Click here to go ONLINE with the drive that is currently connected to this computer.",
     "Setup communication with the drive.", "online"},
    {WelcomeNewProject, "New Project",
     "Start a new project, specify user, project name and configure drive parameters online as well as offline.",
     "Start a new project", "new"},
    {WelcomeOpenProject, "Open Project",
     "Open a previously saved project and download, modify or view parameters.", "Open a project", "open"},
    {WelcomeQuickSetup, "Quick Setup",
     "Use this feature to quickly setup the most important drive application parameters.", "Quick setup wizard",
     "quick"},
    {WelcomeVisualSetup, "Visual Setup: User Terminal Configuration",
     "Visual representation of the user terminal connections. ", "Visual setup", "visual"},
    {WelcomeRecoverDrive, "Recover Drive",
     "Open a drive parameter backup file and transmit parameter settings to the drive.", "Recover drive",
     "recover"},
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
    int i = 0;
    for (const ChoiceText &c : kChoices) {
        auto *card = new QFrame(this);
        card->setFrameShape(QFrame::StyledPanel);
        card->setObjectName(QStringLiteral("Card%1").arg(c.Choice));

        auto *picture = new QToolButton(card);
        picture->setObjectName(QStringLiteral("Picture%1").arg(c.Choice));
        picture->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(c.Icon))));
        picture->setIconSize(QSize(56, 56));
        picture->setAutoRaise(true);
        picture->setToolTip(QStringLiteral("Click here to activate"));
        picture->setCursor(Qt::PointingHandCursor);

        auto *title = new QLabel(QString::fromLatin1(c.Title), card);
        QFont bold = title->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.1);
        title->setFont(bold);
        title->setWordWrap(true);
        auto *text = new QLabel(QString::fromLatin1(c.Text), card);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setMinimumWidth(230);

        auto *button = new QPushButton(QString::fromLatin1(c.Title).section(QLatin1Char(':'), 0, 0), card);
        button->setObjectName(QStringLiteral("Button%1").arg(c.Choice));
        button->setToolTip(QString::fromLatin1(c.Hint));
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

        const int choice = c.Choice;
        connect(picture, &QToolButton::clicked, this, [this, choice] { Choose(choice); });
        connect(button, &QPushButton::clicked, this, [this, choice] { Choose(choice); });
        m_pictures.insert(choice, picture);
        m_buttons.insert(choice, button);
        m_hints.insert(choice, QString::fromLatin1(c.Hint));
        m_available.insert(choice, true);
        grid->addWidget(card, i / 2, i % 2);
        ++i;
    }

    FindLabel = new QLabel(QStringLiteral("Find Parameter(s):"), this);
    SearchBox = new QComboBox(this);
    SearchBox->setObjectName(QStringLiteral("SearchBox"));
    SearchBox->setEditable(true);
    SearchBox->setInsertPolicy(QComboBox::NoInsert);
    SearchBox->addItems(SearchWords);
    SearchBox->setToolTip(QStringLiteral("Enter text then press enter or search button"));
    SearchBox->setMinimumWidth(220);
    FindLabel->setBuddy(SearchBox);
    FindBtn = new QToolButton(this);
    FindBtn->setObjectName(QStringLiteral("FindBtn"));
    FindBtn->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"), QIcon(QStringLiteral(":/icons/search.svg"))));
    FindBtn->setToolTip(QStringLiteral("Click here to find parameter(s)"));
    connect(FindBtn, &QToolButton::clicked, this, [this] { Choose(WelcomeSearch); });
    connect(SearchBox->lineEdit(), &QLineEdit::returnPressed, this, [this] { Choose(WelcomeSearch); });
    m_hints.insert(WelcomeSearch, FindBtn->toolTip());
    m_available.insert(WelcomeSearch, true);

    ShowWelcomeCheck = new QCheckBox(QStringLiteral("Show welcome screen"), this);
    ShowWelcomeCheck->setObjectName(QStringLiteral("ShowWelcomeCheck"));
    ShowWelcomeCheck->setToolTip(QStringLiteral("Uncheck to bypass welcome screen during startup"));
    CloseBtn = new QPushButton(QStringLiteral("&Close"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setToolTip(QStringLiteral("Close welcome screen"));
    CloseBtn->setAutoDefault(false);
    connect(CloseBtn, &QPushButton::clicked, this, [this] { Choose(WelcomeNone); });

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(FindLabel);
    bottom->addWidget(SearchBox);
    bottom->addWidget(FindBtn);
    bottom->addStretch();
    bottom->addWidget(ShowWelcomeCheck);
    bottom->addSpacing(12);
    bottom->addWidget(CloseBtn);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(heading);
    layout->addSpacing(8);
    layout->addLayout(grid, 1);
    layout->addSpacing(8);
    layout->addLayout(bottom);
}

void WelcomeDialog::SetAvailable(int choice, bool available)
{
    m_available.insert(choice, available);
    const QString hint = available ? m_hints.value(choice) : NotAvailable;
    if (choice == WelcomeSearch) {
        FindBtn->setEnabled(available);
        FindBtn->setToolTip(hint);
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

bool WelcomeDialog::Available(int choice) const
{
    return m_available.value(choice, false);
}

void WelcomeDialog::Choose(int choice)
{
    if (choice != WelcomeNone && !Available(choice))
        return;
    m_choice = choice;
    accept();
}

void WelcomeDialog::showEvent(QShowEvent *event)
{
    m_choice = WelcomeNone;
    QDialog::showEvent(event);
}

int WelcomeDialog::Execute(bool firstRun, QString &searchText, bool &showAgain)
{
    m_choice = WelcomeNone;
    ShowWelcomeCheck->setChecked(true);
    FindLabel->setVisible(!firstRun);
    SearchBox->setVisible(!firstRun);
    FindBtn->setVisible(!firstRun);
    if (!firstRun)
        SearchBox->setEditText(searchText);
    exec();
    if (!firstRun)
        searchText = SearchBox->currentText();
    showAgain = ShowWelcomeCheck->isChecked();
    return m_choice;
}
