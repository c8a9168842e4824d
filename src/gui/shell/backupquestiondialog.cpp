/*
 * Asks whether to back up the parameters before continuing, showing an icon, a bold question, an
 * explanation and Yes and No buttons. Yes accepts the dialog and No rejects it. execute turns the
 * modal result into a bool, so closing with Escape or the title bar counts as no.
 */
#include "gui/shell/backupquestiondialog.h"
#include "gui/widgets/svgiconengine.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BackupQuestionDialog::BackupQuestionDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TBackupView"));
    setWindowTitle(QStringLiteral("Backup Parameters"));
    setModal(true);

    auto *picture = new QLabel(this);
    // Uses the theme's hard-disk icon when the desktop has one, else the bundled SVG, at 48 by 48.
    picture->setPixmap(
        QIcon::fromTheme(QStringLiteral("drive-harddisk"), SvgIconEngine::icon(QStringLiteral(":/icons/backup.svg")))
            .pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);

    questionLabel =
        new QLabel(QStringLiteral("Would you like to make a backup copy of the Parameters before continuing?"), this);
    questionLabel->setObjectName(QStringLiteral("QuestionLabel"));
    questionLabel->setWordWrap(true);
    QFont bold = questionLabel->font();
    bold.setBold(true);
    // The question is bold and one tenth larger than the label's normal font, setting it apart
    // from the explanation below.
    bold.setPointSizeF(bold.pointSizeF() * 1.1);
    questionLabel->setFont(bold);
    infoLabel = new QLabel(QStringLiteral("A backup can help you recover parameters in case of system failure"), this);
    infoLabel->setObjectName(QStringLiteral("InfoLabel"));
    infoLabel->setWordWrap(true);

    yesBtn = new QPushButton(QStringLiteral("&Yes"), this);
    yesBtn->setObjectName(QStringLiteral("YesBtn"));
    // As the default button, Yes is pressed by Enter.
    yesBtn->setDefault(true);
    noBtn = new QPushButton(QStringLiteral("&No"), this);
    noBtn->setObjectName(QStringLiteral("NoBtn"));
    connect(yesBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(noBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *texts = new QVBoxLayout;
    texts->addWidget(questionLabel);
    texts->addWidget(infoLabel);
    texts->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(picture);
    body->addSpacing(8);
    // The stretch factor hands all the width beyond the picture to the texts.
    body->addLayout(texts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yesBtn);
    buttons->addWidget(noBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The minimum width keeps the wrapped question from breaking into many short lines.
    setMinimumWidth(420);
}

bool BackupQuestionDialog::execute()
{
    return exec() == QDialog::Accepted;
}
