#include "gui/shell/backupquestiondialog.h"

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
    picture->setPixmap(QIcon::fromTheme(QStringLiteral("drive-harddisk"), QIcon(QStringLiteral(":/icons/backup.svg")))
                           .pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);

    QuestionLabel = new QLabel(QStringLiteral("Would you like to make a backup copy of the Parameters before continuing?"),
                               this);
    QuestionLabel->setObjectName(QStringLiteral("QuestionLabel"));
    QuestionLabel->setWordWrap(true);
    QFont bold = QuestionLabel->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.1);
    QuestionLabel->setFont(bold);
    InfoLabel = new QLabel(QStringLiteral("A backup can help you recover parameters in case of system failure"), this);
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    InfoLabel->setWordWrap(true);

    YesBtn = new QPushButton(QStringLiteral("&Yes"), this);
    YesBtn->setObjectName(QStringLiteral("YesBtn"));
    YesBtn->setDefault(true);
    NoBtn = new QPushButton(QStringLiteral("&No"), this);
    NoBtn->setObjectName(QStringLiteral("NoBtn"));
    connect(YesBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(NoBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *texts = new QVBoxLayout;
    texts->addWidget(QuestionLabel);
    texts->addWidget(InfoLabel);
    texts->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(picture);
    body->addSpacing(8);
    body->addLayout(texts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(YesBtn);
    buttons->addWidget(NoBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setMinimumWidth(420);
}

bool BackupQuestionDialog::Execute()
{
    return exec() == QDialog::Accepted;
}
