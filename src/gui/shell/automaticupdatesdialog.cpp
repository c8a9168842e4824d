/*
 * Shows the first-run question about update notifications: a heading with an icon, two radio
 * buttons with yes preselected, two boxes of explanation and one Close button. execute runs the
 * dialog modally and answers yes only when Close was pressed while the yes button was checked. The
 * flag recording the press is reset on every call, so each run of the same object gives its own
 * answer.
 */
#include "gui/shell/automaticupdatesdialog.h"
#include "gui/widgets/svgiconengine.h"

#include "app/shellstate.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Each explanatory text is a word-wrapped label, so the long sentences follow the dialog's width
// instead of widening it.
QLabel *wrapped(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

AutomaticUpdatesDialog::AutomaticUpdatesDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAutoUpdateSelection"));
    setWindowTitle(QStringLiteral("Automatic Updates"));
    setModal(true);

    auto *picture = new QLabel(this);
    // Uses the desktop theme's update icon when there is one, else the bundled SVG, drawn at 48 by
    // 48.
    picture->setPixmap(QIcon::fromTheme(QStringLiteral("system-software-update"),
                                        SvgIconEngine::icon(QStringLiteral(":/icons/update.svg")))
                           .pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);
    auto *title = new QLabel(ShellState::MainCaption, this);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    title->setFont(big);

    // Both radio buttons have the group box as parent, which makes them exclusive, so exactly one
    // of them is checked from the start.
    auto *choice = new QGroupBox(this);
    yesRadio =
        new QRadioButton(QStringLiteral("Yes, I would like to enable the automatic update notification."), choice);
    yesRadio->setObjectName(QStringLiteral("YesRadio"));
    noRadio =
        new QRadioButton(QStringLiteral("No, I would like to check for updates manually. (See info below)"), choice);
    noRadio->setObjectName(QStringLiteral("NoRadio"));
    yesRadio->setChecked(true);
    auto *choiceLayout = new QVBoxLayout(choice);
    choiceLayout->addWidget(yesRadio);
    choiceLayout->addWidget(noRadio);

    auto *manual = new QGroupBox(QStringLiteral("How to check for automatic updates manually:"), this);
    auto *manualLayout = new QVBoxLayout(manual);
    manualLayout->addWidget(wrapped(
        QStringLiteral("Select \"Check for updates\" located under the help menu in the main window."), manual));
    auto *note = new QGroupBox(QStringLiteral("Important Note:"), this);
    auto *noteLayout = new QVBoxLayout(note);
    noteLayout->addWidget(wrapped(
        QStringLiteral("In order for the automatic update notification to work properly you must grant this software "
                       "access to the internet when using any type of firewall or internet security software."),
        note));

    closeBtn = new QPushButton(QStringLiteral("&Close"), this);
    closeBtn->setObjectName(QStringLiteral("CloseBtn"));
    closeBtn->setDefault(true);
    // Only this button sets the flag. Escape or the title bar's close button end exec without it.
    connect(closeBtn, &QPushButton::clicked, this, [this] {
        m_closedByButton = true;
        accept();
    });

    auto *head = new QHBoxLayout;
    head->addWidget(picture);
    head->addSpacing(8);
    auto *headTexts = new QVBoxLayout;
    headTexts->addWidget(title);
    headTexts->addWidget(wrapped(
        QStringLiteral("This software has a built-in automatic update function that can automatically notify you when "
                       "a new update becomes available for download."),
        this));
    headTexts->addWidget(wrapped(QStringLiteral("Please make your selection then click on the close button."), this));
    head->addLayout(headTexts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(choice);
    layout->addWidget(manual);
    layout->addWidget(note);
    layout->addLayout(buttons);
    // The minimum width keeps the wrapped explanations from turning into tall, narrow columns.
    setMinimumWidth(520);
}

bool AutomaticUpdatesDialog::execute()
{
    m_closedByButton = false;
    exec();
    // Worked cases: Close with yes checked gives true; Close with no checked gives false; yes
    // checked but the window closed from its title bar also gives false.
    return m_closedByButton && yesRadio->isChecked();
}
