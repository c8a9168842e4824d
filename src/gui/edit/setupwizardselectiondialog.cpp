/*
 * A modal choice between offline and online quick setup, with a Help button and Cancel. The static
 * ask() builds a new dialog on the stack, connects its help signal, runs it and returns the choice
 * it recorded. showEvent() sets the choice back to Cancel on each show, so closing by Escape or
 * the window frame yields Cancel. Each button records its own choice and ends the dialog.
 */
#include "gui/edit/setupwizardselectiondialog.h"

#include "edit/parametereditor.h"
#include "gui/edit/editicons.h"
#include "gui/edit/helpbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SetupWizardSelectionDialog::SetupWizardSelectionDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TQSetupSelection"));
    setWindowTitle(QuickSetup::SelectionCaption);
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(18, 18, 18, 14);
    h->setSpacing(18);
    auto *picture = new QLabel(this);
    picture->setPixmap(editIcon("wizard").pixmap(72, 72));
    picture->setAlignment(Qt::AlignTop);
    h->addWidget(picture);

    auto *v = new QVBoxLayout;
    auto *title = new QLabel(QuickSetup::SelectionTitle, this);
    QFont f = title->font();
    // The title is 1.35 times the label's usual size, so a 9-point font becomes about 12.2 points.
    f.setPointSizeF(f.pointSizeF() * 1.35);
    f.setBold(true);
    title->setFont(f);
    v->addWidget(title);
    const QStringList &texts = QuickSetup::selectionTexts();
    for (int i = 0; i < texts.size(); ++i) {
        auto *l = new QLabel(texts[i], this);
        l->setWordWrap(true);
        // Texts from the third on are bold, and the spacing added after the second sets the first
        // two apart from them.
        if (i >= 2) {
            QFont bf = l->font();
            bf.setBold(true);
            l->setFont(bf);
        }
        v->addWidget(l);
        if (i == 1)
            v->addSpacing(6);
    }
    v->addStretch(1);
    auto *buttons = new QHBoxLayout;
    addHelpButton(this, buttons, [this] { emit helpRequested(ParameterEditor::helpTopic(EditorKind::Wizard)); });
    buttons->addStretch(1);
    m_offline = new QPushButton(QStringLiteral("O&ffline"), this);
    m_online = new QPushButton(QStringLiteral("&Online"), this);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_offline->setObjectName(QStringLiteral("offlineButton"));
    m_online->setObjectName(QStringLiteral("onlineButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton *b : {m_offline, m_online, m_cancel}) {
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    // Online is the default, so Enter picks online setup.
    m_online->setDefault(true);
    connect(m_offline, &QPushButton::clicked, this, [this] { choose(QuickSetup::Choice::Offline); });
    connect(m_online, &QPushButton::clicked, this, [this] { choose(QuickSetup::Choice::Online); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { choose(QuickSetup::Choice::Cancel); });
    v->addLayout(buttons);
    h->addLayout(v, 1);
    setMinimumWidth(560);
}

void SetupWizardSelectionDialog::showEvent(QShowEvent *event)
{
    m_choice = QuickSetup::Choice::Cancel;
    QDialog::showEvent(event);
}

void SetupWizardSelectionDialog::choose(QuickSetup::Choice choice)
{
    m_choice = choice;
    // Cancel rejects and the other choices accept, so exec()'s result agrees with the recorded
    // choice.
    if (choice == QuickSetup::Choice::Cancel)
        reject();
    else
        accept();
}

QuickSetup::Choice SetupWizardSelectionDialog::ask(QWidget *parent, const std::function<void(const QString &)> &help)
{
    SetupWizardSelectionDialog window(parent);
    if (help)
        connect(&window, &SetupWizardSelectionDialog::helpRequested, &window, help);
    window.exec();
    // The choice is read after exec() returns, while the window still exists on the stack.
    return window.choice();
}
