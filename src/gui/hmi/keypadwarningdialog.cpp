/*
 * Asks for confirmation before the keypad controls a drive: a warning icon and text sit above a
 * "Hide dialog" check box and the Accept and Cancel buttons. Accept ends the dialog as accepted
 * and Cancel as rejected, so execute() is true only for Accept. The check box does not depend on
 * the answer: callers preset it with setHideDialog() and read it with hideDialog() after either
 * button.
 */
#include "gui/hmi/keypadwarningdialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

const QString KeypadWarningDialog::Caption = QStringLiteral("Warning");
const QString KeypadWarningDialog::Text =
    QStringLiteral("Make sure it is safe to control the connected drive(s) with this program. Click Accept to "
                   "continue or Cancel to go back to the previous window.");

KeypadWarningDialog::KeypadWarningDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TWarning"));
    setWindowTitle(Caption);
    setModal(true);

    auto *icon = new QLabel(this);
    // The pixmap takes the style's message-box icon size, so the icon matches standard message
    // boxes on the running platform.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    auto *text = new QLabel(Text, this);
    text->setObjectName(QStringLiteral("Label1"));
    text->setWordWrap(true);
    // With word wrap on, the label could shrink to a narrow column; the minimum width keeps the
    // warning a readable paragraph.
    text->setMinimumWidth(320);

    m_hide = new QCheckBox(QStringLiteral("Hide dialog"), this);
    m_hide->setObjectName(QStringLiteral("hideBox"));
    m_accept = new QPushButton(QStringLiteral("&Accept"), this);
    m_accept->setObjectName(QStringLiteral("acceptButton"));
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    // Going back is the safe answer: a stray Enter does not take the drive.
    m_cancel->setDefault(true);
    m_cancel->setAutoDefault(true);
    // With auto-default off, tabbing to Accept does not make it the default, so Enter still
    // answers Cancel.
    m_accept->setAutoDefault(false);
    connect(m_accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_hide);
    buttons->addStretch();
    buttons->addWidget(m_accept);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

bool KeypadWarningDialog::execute()
{
    // Esc and the window's close button also reject the dialog, so they count as Cancel.
    return exec() == QDialog::Accepted;
}

bool KeypadWarningDialog::hideDialog() const
{
    return m_hide->isChecked();
}

void KeypadWarningDialog::setHideDialog(bool hide)
{
    m_hide->setChecked(hide);
}
