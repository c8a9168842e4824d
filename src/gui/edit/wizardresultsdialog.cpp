/*
 * Builds the window shown after the quick setup. It has a bold prompt, one command-link button for
 * each entry of QuickSetup::resultLinks(), and a row with a help button and Close. Each button's
 * click handler passes its action to the run callback given to the constructor, so the window
 * stays open between actions. Only Close accepts the dialog. Two helpers map each action to a
 * picture name and an object name.
 */
#include "gui/edit/wizardresultsdialog.h"

#include "edit/parametereditor.h"
#include "gui/edit/editicons.h"
#include "gui/edit/helpbutton.h"

#include <QCommandLinkButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char *pictureOf(QuickSetup::ResultAction action)
{
    switch (action) {
    case QuickSetup::ResultAction::ViewAll: return "viewall";
    case QuickSetup::ResultAction::ViewModified: return "modified";
    case QuickSetup::ResultAction::PrintAll: return "print";
    case QuickSetup::ResultAction::Save: return "save";
    }
    // Reached only if the action holds a value outside the four cases; it then falls back to the
    // view-all picture, as linkName falls back to the view-all link name.
    return "viewall";
}

const char *linkName(QuickSetup::ResultAction action)
{
    switch (action) {
    case QuickSetup::ResultAction::ViewAll: return "viewAllLink";
    case QuickSetup::ResultAction::ViewModified: return "viewModifiedLink";
    case QuickSetup::ResultAction::PrintAll: return "printAllLink";
    case QuickSetup::ResultAction::Save: return "saveLink";
    }
    return "viewAllLink";
}

} // namespace

WizardResultsDialog::WizardResultsDialog(std::function<void(QuickSetup::ResultAction)> run, QWidget *parent)
    : QDialog(parent), m_run(std::move(run))
{
    setObjectName(QStringLiteral("TWizardView"));
    setWindowTitle(QuickSetup::ResultsCaption);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(16, 14, 16, 12);
    auto *intro = new QLabel(QStringLiteral("Click icon to activate function"), this);
    QFont f = intro->font();
    f.setBold(true);
    intro->setFont(f);
    v->addWidget(intro);
    for (const QuickSetup::ResultLink &l : QuickSetup::resultLinks()) {
        auto *b = new QCommandLinkButton(l.text, l.hint, this);
        b->setObjectName(QLatin1String(linkName(l.action)));
        b->setIcon(editIcon(pictureOf(l.action)));
        b->setIconSize(QSize(32, 32));
        b->setToolTip(l.hint);
        // Without this, a link button could become the default and take the Enter key from the
        // dialog's Close button.
        b->setAutoDefault(false);
        // Copied so that each handler keeps its own action after the loop ends, instead of
        // referring to the loop element.
        const QuickSetup::ResultAction action = l.action;
        connect(b, &QCommandLinkButton::clicked, this, [this, action] {
            // An empty run callback leaves the links clickable but without effect.
            if (m_run)
                m_run(action);
        });
        v->addWidget(b);
    }
    auto *h = new QHBoxLayout;
    addHelpButton(this, h, [this] { emit helpRequested(ParameterEditor::helpTopic(EditorKind::Wizard)); });
    h->addStretch(1);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    h->addWidget(close);
    v->addLayout(h);
    setMinimumWidth(460);
}
