/*
 * A modal editor for free text lines. It uses a fixed-width font, does not wrap lines, and is at
 * least sixty 'M's wide and ten lines tall. execute loads the lines joined with newlines, runs the
 * dialog, and writes the memo's lines back whichever way it was closed; the result of exec is not
 * looked at. Accept accepts and Cancel rejects, and the Close button is hidden.
 */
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

    userblock = new QPlainTextEdit(this);
    userblock->setObjectName(QStringLiteral("USERBLOCK"));
    userblock->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves the focus to the buttons instead of typing a tab into the memo.
    userblock->setTabChangesFocus(true);
    userblock->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(userblock->font());
    // The minimum width is the advance of sixty 'M's in the fixed font, and the minimum height is
    // ten line spacings.
    userblock->setMinimumSize(metrics.horizontalAdvance(QString(60, QLatin1Char('M'))), metrics.lineSpacing() * 10);

    infoLabel = new QLabel(QStringLiteral("&Information"), this);
    infoLabel->setBuddy(userblock);

    acceptBtn = new QPushButton(QStringLiteral("&Accept"), this);
    acceptBtn->setObjectName(QStringLiteral("AcceptBtn"));
    acceptBtn->setToolTip(QStringLiteral("Accept user information"));
    acceptBtn->setDefault(true);
    cancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    closeBtn = new QPushButton(QStringLiteral("&Close"), this);
    closeBtn->setObjectName(QStringLiteral("CloseBtn"));
    closeBtn->hide();
    connect(acceptBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(closeBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(acceptBtn);
    buttons->addWidget(cancelBtn);
    buttons->addWidget(closeBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(infoLabel);
    layout->addWidget(userblock, 1);
    layout->addLayout(buttons);
}

void ReportInformationDialog::execute(QStringList &lines)
{
    userblock->setPlainText(lines.join(QLatin1Char('\n')));
    exec();
    QString text = userblock->toPlainText();
    // An empty memo gives an empty list rather than the one empty line that split would return.
    lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}
