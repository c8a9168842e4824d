#include "gui/app/projectinformationdialog.h"

#include "files/projectinfo.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ProjectInformationDialog::ProjectInformationDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TUserInformation"));
    setWindowTitle(QStringLiteral("Project Information"));
    setModal(true);

    projectName = new QLineEdit(this);
    projectName->setObjectName(QStringLiteral("ProjectName"));
    projectName->setMaxLength(ProjectInfo::MaxNameLength);
    username = new QLineEdit(this);
    username->setObjectName(QStringLiteral("username"));
    username->setMaxLength(ProjectInfo::MaxNameLength);

    // One memo line is one information line: no wrapping, a fixed pitch, and
    // room for the 80 characters a line may have.
    memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo"));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setTabChangesFocus(true);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(memo->font());
    memo->setMinimumWidth(metrics.horizontalAdvance(QString(ProjectInfo::MaxLineLength, QLatin1Char('M'))) + 32);
    memo->setMinimumHeight(metrics.lineSpacing() * 12 + 12);

    auto *form = new QFormLayout;
    auto *projectLabel = new QLabel(QStringLiteral("&Project name:"), this);
    projectLabel->setBuddy(projectName);
    auto *userLabel = new QLabel(QStringLiteral("&User name:"), this);
    userLabel->setBuddy(username);
    form->addRow(projectLabel, projectName);
    form->addRow(userLabel, username);

    auto *infoLabel = new QLabel(QStringLiteral("&Information:"), this);
    infoLabel->setBuddy(memo);

    acceptB = new QPushButton(QStringLiteral("&Accept"), this);
    acceptB->setObjectName(QStringLiteral("AcceptB"));
    acceptB->setDefault(true);
    cancelB = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelB->setObjectName(QStringLiteral("CancelB"));
    closeB = new QPushButton(QStringLiteral("&Close"), this);
    closeB->setObjectName(QStringLiteral("CloseB"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(acceptB, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancelB, QDialogButtonBox::RejectRole);
    buttons->addButton(closeB, QDialogButtonBox::RejectRole);
    // The buttons are wired here, not through the box's roles, so that each
    // records its own outcome.
    connect(acceptB, &QPushButton::clicked, this, &ProjectInformationDialog::onAcceptClicked);
    connect(cancelB, &QPushButton::clicked, this, &ProjectInformationDialog::onCancelClicked);
    connect(closeB, &QPushButton::clicked, this, &ProjectInformationDialog::onCancelClicked);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(infoLabel);
    layout->addWidget(memo, 1);
    layout->addWidget(buttons);

    loadFrom(ProjectInfo(), false);
}

void ProjectInformationDialog::loadFrom(const ProjectInfo &info, bool viewOnly)
{
    m_accepted = false;
    projectName->setText(info.projectName);
    username->setText(info.userName);
    memo->setPlainText(info.lines.join(QLatin1Char('\n')));
    projectName->setReadOnly(viewOnly);
    username->setReadOnly(viewOnly);
    memo->setReadOnly(viewOnly);
    acceptB->setVisible(!viewOnly);
    cancelB->setVisible(!viewOnly);
    closeB->setVisible(viewOnly);
    (viewOnly ? closeB : acceptB)->setDefault(true);
    (viewOnly ? acceptB : closeB)->setDefault(false);
    projectName->setFocus();
}

void ProjectInformationDialog::storeTo(ProjectInfo &info) const
{
    info.setProjectName(projectName->text());
    info.setUserName(username->text());
    info.setLines(ProjectInfo::linesOfText(memo->toPlainText()));
}

bool ProjectInformationDialog::execute(ProjectInfo &info, bool viewOnly)
{
    loadFrom(info, viewOnly);
    exec();
    if (m_accepted)
        storeTo(info);
    return m_accepted;
}

void ProjectInformationDialog::onAcceptClicked()
{
    m_accepted = true;
    accept();
}

void ProjectInformationDialog::onCancelClicked()
{
    m_accepted = false;
    reject();
}
