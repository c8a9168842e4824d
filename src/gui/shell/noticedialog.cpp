/*
 * A modal information dialog with the style's information icon, a word-wrapped label whose text
 * can be selected, and a Close button that accepts. execute puts new text in the same label on
 * every call, resizes the dialog to fit and runs it modally. This is what lets one instance be
 * reused.
 */
#include "gui/shell/noticedialog.h"

#include "app/shellstate.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

NoticeDialog::NoticeDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TShowMessageBB"));
    setWindowTitle(ShellState::ApplicationTitle);
    setModal(true);

    auto *icon = new QLabel(this);
    // The icon's size comes from the style's message-box metric, so it matches the platform's
    // message boxes.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);

    messageLabel = new QLabel(this);
    messageLabel->setObjectName(QStringLiteral("MessageLabel"));
    messageLabel->setWordWrap(true);
    messageLabel->setMinimumWidth(320);
    messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    closeBtn = new QPushButton(QStringLiteral("&Close"), this);
    closeBtn->setObjectName(QStringLiteral("CloseBtn"));
    closeBtn->setToolTip(QStringLiteral("Close user information screen"));
    closeBtn->setDefault(true);
    connect(closeBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto *body = new QHBoxLayout;
    body->addWidget(icon);
    body->addWidget(messageLabel, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

void NoticeDialog::execute(const QString &text)
{
    // The program's texts break lines with a carriage return.
    messageLabel->setText(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // The dialog is resized on every call so a reused dialog fits the new text rather than the
    // previous one.
    adjustSize();
    exec();
}
