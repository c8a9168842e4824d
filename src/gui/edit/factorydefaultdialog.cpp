/*
 * Offers one radio button per scope from FactoryDefaultReset::scopes, each with the scope's code
 * as its button id. Each showing starts cancelled with the all-parameters scope checked. Accept
 * records the checked id and clears the cancelled flag, so code() reports the choice. Frame close,
 * Escape and Cancel leave the flag set, and code() gives 0. ask wraps this in a modal run on the
 * stack.
 */
#include "gui/edit/factorydefaultdialog.h"

#include "edit/factorydefaultreset.h"
#include "gui/edit/helpbutton.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FactoryDefaultDialog::FactoryDefaultDialog(QWidget *parent) : QDialog(parent), m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("TINITMODE"));
    setWindowTitle(FactoryDefaultReset::WindowCaption);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(16, 14, 16, 12);
    auto *intro = new QLabel(QStringLiteral("The connected drive resets the chosen parameters to their factory "
                                            "values. The program's settings are not changed: read the drive "
                                            "afterwards to see the new values in the program."),
                             this);
    intro->setObjectName(QStringLiteral("IntroLabel"));
    intro->setWordWrap(true);
    v->addWidget(intro);
    auto *box = new QGroupBox(QStringLiteral("Parameters to reset"), this);
    auto *bv = new QVBoxLayout(box);
    for (const FactoryDefaultReset::Scope &scope : FactoryDefaultReset::scopes()) {
        auto *b = new QRadioButton(scope.caption, box);
        b->setObjectName(scope.name);
        // Button id equals the scope's code, so checkedId is the code itself.
        m_group->addButton(b, scope.code);
        bv->addWidget(b);
    }
    v->addWidget(box);
    auto *h = new QHBoxLayout;
    // Help only emits a signal. ask connects it when a help opener is given.
    addHelpButton(this, h, [this] { emit helpRequested(HelpTopic); });
    h->addStretch(1);
    auto *accept = new QPushButton(QStringLiteral("&Accept"), this);
    accept->setObjectName(QStringLiteral("acceptButton"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    accept->setDefault(true);
    h->addWidget(accept);
    h->addWidget(cancel);
    v->addLayout(h);
    connect(accept, &QPushButton::clicked, this, &FactoryDefaultDialog::onAcceptClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(380);
}

void FactoryDefaultDialog::showEvent(QShowEvent *event)
{
    // Resetting on each show keeps an earlier run's choice or acceptance from carrying over.
    m_cancelled = true;
    // When no scope has the AllParameters code, no button starts checked.
    if (QAbstractButton *first = m_group->button(FactoryDefaultReset::AllParameters))
        first->setChecked(true);
    QDialog::showEvent(event);
}

void FactoryDefaultDialog::onAcceptClicked()
{
    m_code = quint16(m_group->checkedId());
    m_cancelled = false;
    accept();
}

quint16 FactoryDefaultDialog::ask(QWidget *parent, const std::function<void(const QString &)> &help)
{
    FactoryDefaultDialog window(parent);
    // The window is the connection's context, so the connection ends with the window.
    if (help)
        connect(&window, &FactoryDefaultDialog::helpRequested, &window, help);
    window.exec();
    // Read after exec returns while the stack object still exists. A cancelled run gives 0.
    return window.code();
}
