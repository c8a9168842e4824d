/*
 * Shows and edits one channel's fixed maximum and on/off state for either the monitor panel or the
 * trend recorder, reading both from SignalScaling when built. Finishing an edit in the field
 * normalises its text through SignalScaling. Accepting normalises once more, then hands the text
 * and the box state to SignalScaling::accept before the window closes. edit builds the window on
 * the stack and runs it modally.
 */
#include "gui/monitor/signalscalingdialog.h"

#include "gui/widgets/windowplacement.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

SignalScalingDialog::SignalScalingDialog(SignalScaling &scaling, SignalScaling::User user, int channel, QWidget *parent)
    : QDialog(parent), m_scaling(scaling), m_user(user), m_channel(channel)
{
    setObjectName(QStringLiteral("TSCALE"));
    setWindowTitle(SignalScaling::caption(user, channel));
    // Wide enough for the caption: "Monitor Signal 1 Scaling" is read whole.
    setMinimumWidth(WindowPlacement::titleWidth(windowTitle()));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    auto *label = new QLabel(QStringLiteral("Maximum:"));
    m_field = new QLineEdit;
    m_field->setObjectName(QStringLiteral("MaxL"));
    m_field->setMaxLength(SignalScaling::FieldLength);
    m_field->setToolTip(QStringLiteral("Enter maximum value to scale meter."));
    // Only digits and the decimal point may be typed.
    m_field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), m_field));
    m_field->setText(SignalScaling::fieldText(scaling.maximum(user, channel)));
    label->setBuddy(m_field);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_field, 0, 1);
    // Only the trend recorder's window says that the maximum stands for 100%.
    if (user == SignalScaling::User::Trend)
        grid->addWidget(new QLabel(QStringLiteral("Equals 100%")), 0, 2);
    m_box = new QCheckBox(QStringLiteral("Activate scaling"));
    m_box->setObjectName(QStringLiteral("CB1"));
    m_box->setChecked(scaling.isOn(user, channel));
    grid->addWidget(m_box, 1, 1, 1, 2);
    layout->addLayout(grid);

    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("&Accept"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    // Enter in the field completes the number; it does not close the window.
    ok->setAutoDefault(false);
    // The loop also clears Cancel, so Enter presses neither button.
    for (QAbstractButton *b : buttons->buttons())
        if (auto *p = qobject_cast<QPushButton *>(b))
            p->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &SignalScalingDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // editingFinished fires on Enter or when focus leaves, so the field shows the normalised form
    // before Accept is pressed.
    connect(m_field, &QLineEdit::editingFinished, this, &SignalScalingDialog::normalise);
    // Fixed to its hint size, the window cannot be resized.
    setFixedSize(sizeHint());
}

void SignalScalingDialog::normalise()
{
    const QString text = SignalScaling::normalisedFieldText(m_field->text());
    if (text != m_field->text())
        m_field->setText(text);
}

void SignalScalingDialog::accept()
{
    // Normalised again here, so the stored text does not depend on editingFinished having fired
    // first.
    normalise();
    m_scaling.accept(m_user, m_channel, m_field->text(), m_box->isChecked());
    QDialog::accept();
}

bool SignalScalingDialog::edit(SignalScaling &scaling, SignalScaling::User user, int channel, QWidget *parent)
{
    SignalScalingDialog dialog(scaling, user, channel, parent);
    // The window lives only for this call. Only Accept gives true; Cancel or closing gives false.
    return dialog.exec() == QDialog::Accepted;
}
