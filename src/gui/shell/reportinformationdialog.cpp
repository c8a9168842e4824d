#include "gui/shell/reportinformationdialog.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ReportInformationDialog::ReportInformationDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TUserInformation2"));
    setWindowTitle(QStringLiteral("Report Information"));
    setModal(true);

    USERBLOCK = new QPlainTextEdit(this);
    USERBLOCK->setObjectName(QStringLiteral("USERBLOCK"));
    USERBLOCK->setLineWrapMode(QPlainTextEdit::NoWrap);
    USERBLOCK->setTabChangesFocus(true);
    USERBLOCK->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(USERBLOCK->font());
    USERBLOCK->setMinimumSize(metrics.horizontalAdvance(QString(60, QLatin1Char('M'))), metrics.lineSpacing() * 10);

    InfoLabel = new QLabel(QStringLiteral("&Information"), this);
    InfoLabel->setBuddy(USERBLOCK);

    AcceptBtn = new QPushButton(QStringLiteral("&Accept"), this);
    AcceptBtn->setObjectName(QStringLiteral("AcceptBtn"));
    AcceptBtn->setToolTip(QStringLiteral("Accept user information"));
    AcceptBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CloseBtn = new QPushButton(QStringLiteral("&Close"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->hide();
    connect(AcceptBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AcceptBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(CloseBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(InfoLabel);
    layout->addWidget(USERBLOCK, 1);
    layout->addLayout(buttons);
}

void ReportInformationDialog::Execute(QStringList &lines)
{
    USERBLOCK->setPlainText(lines.join(QLatin1Char('\n')));
    exec();
    QString text = USERBLOCK->toPlainText();
    lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}
