/*
 * Creates a help button with the style's standard help icon and a window-wide F1 shortcut, both
 * calling open, and adds the button to the given row.
 */
#include "gui/edit/helpbutton.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

QPushButton *addHelpButton(QWidget *window, QBoxLayout *row, const std::function<void()> &open)
{
    auto *b =
        new QPushButton(window->style()->standardIcon(QStyle::SP_DialogHelpButton), QStringLiteral("&Help"), window);
    b->setObjectName(QStringLiteral("HelpButton"));
    b->setToolTip(QStringLiteral("Get Help!"));
    // Keeps Enter from pressing Help when it holds the focus.
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, window, open);
    auto *key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window, open);
    row->addWidget(b);
    return b;
}
