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

    ProjectName = new QLineEdit(this);
    ProjectName->setObjectName(QStringLiteral("ProjectName"));
    ProjectName->setMaxLength(ProjectInfo::MaxNameLength);
    username = new QLineEdit(this);
    username->setObjectName(QStringLiteral("username"));
    username->setMaxLength(ProjectInfo::MaxNameLength);

    // One memo line is one information line: no wrapping, a fixed pitch, and
    // room for the 80 characters a line may have.
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setTabChangesFocus(true);
    Memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(Memo->font());
    Memo->setMinimumWidth(metrics.horizontalAdvance(QString(ProjectInfo::MaxLineLength, QLatin1Char('M'))) + 32);
    Memo->setMinimumHeight(metrics.lineSpacing() * 12 + 12);

    auto *form = new QFormLayout;
    auto *projectLabel = new QLabel(QStringLiteral("&Project name:"), this);
    projectLabel->setBuddy(ProjectName);
    auto *userLabel = new QLabel(QStringLiteral("&User name:"), this);
    userLabel->setBuddy(username);
    form->addRow(projectLabel, ProjectName);
    form->addRow(userLabel, username);

    auto *infoLabel = new QLabel(QStringLiteral("&Information:"), this);
    infoLabel->setBuddy(Memo);

    AcceptB = new QPushButton(QStringLiteral("&Accept"), this);
    AcceptB->setObjectName(QStringLiteral("AcceptB"));
    AcceptB->setDefault(true);
    CancelB = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelB->setObjectName(QStringLiteral("CancelB"));
    CloseB = new QPushButton(QStringLiteral("&Close"), this);
    CloseB->setObjectName(QStringLiteral("CloseB"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(AcceptB, QDialogButtonBox::AcceptRole);
    buttons->addButton(CancelB, QDialogButtonBox::RejectRole);
    buttons->addButton(CloseB, QDialogButtonBox::RejectRole);
    // The buttons are wired here, not through the box's roles, so that each
    // records its own outcome.
    connect(AcceptB, &QPushButton::clicked, this, &ProjectInformationDialog::AcceptBClick);
    connect(CancelB, &QPushButton::clicked, this, &ProjectInformationDialog::CancelBClick);
    connect(CloseB, &QPushButton::clicked, this, &ProjectInformationDialog::CancelBClick);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(infoLabel);
    layout->addWidget(Memo, 1);
    layout->addWidget(buttons);

    LoadFrom(ProjectInfo(), false);
}

void ProjectInformationDialog::LoadFrom(const ProjectInfo &info, bool viewOnly)
{
    m_accepted = false;
    ProjectName->setText(info.ProjectName);
    username->setText(info.UserName);
    Memo->setPlainText(info.Lines.join(QLatin1Char('\n')));
    ProjectName->setReadOnly(viewOnly);
    username->setReadOnly(viewOnly);
    Memo->setReadOnly(viewOnly);
    AcceptB->setVisible(!viewOnly);
    CancelB->setVisible(!viewOnly);
    CloseB->setVisible(viewOnly);
    (viewOnly ? CloseB : AcceptB)->setDefault(true);
    (viewOnly ? AcceptB : CloseB)->setDefault(false);
    ProjectName->setFocus();
}

void ProjectInformationDialog::StoreTo(ProjectInfo &info) const
{
    info.SetProjectName(ProjectName->text());
    info.SetUserName(username->text());
    info.SetLines(ProjectInfo::LinesOfText(Memo->toPlainText()));
}

bool ProjectInformationDialog::Execute(ProjectInfo &info, bool viewOnly)
{
    LoadFrom(info, viewOnly);
    exec();
    if (m_accepted)
        StoreTo(info);
    return m_accepted;
}

void ProjectInformationDialog::AcceptBClick()
{
    m_accepted = true;
    accept();
}

void ProjectInformationDialog::CancelBClick()
{
    m_accepted = false;
    reject();
}
