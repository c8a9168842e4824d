/*
 * Edits the trend sample rate n (one in n samples is stored) in a box of at most four characters
 * whose key presses pass through an event filter. takeText parses the box with TrendSampleRate and
 * writes the number back. Accept and leaving the box also apply atLeastOne, while Enter keeps the
 * parsed value as it is. Cancel and Escape restore the value given to setValue.
 */
#include "gui/trend/sampleratedialog.h"

#include "trend/trendtiming.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SampleRateDialog::SampleRateDialog(QWidget *parent) : QDialog(parent), m_edit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("TSMP"));
    setWindowTitle(QStringLiteral("Sample Rate"));
    m_edit->setObjectName(QStringLiteral("SAMPLER"));
    m_edit->setMaxLength(4);
    m_edit->setToolTip(QStringLiteral("1 out of n Samples is stored"));
    m_edit->setText(QStringLiteral("10"));
    // Sends the box's key presses to eventFilter, which limits typing and handles Enter and Escape
    // itself.
    m_edit->installEventFilter(this);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Sample Rate:"), this));
    row->addWidget(m_edit);
    auto *example =
        new QLabel(QStringLiteral("Example: Sample rate set to 4 means that 1 out of 4 samples is stored."), this);
    example->setWordWrap(true);
    auto *acceptButton = new QPushButton(QStringLiteral("&Accept"), this);
    acceptButton->setObjectName(QStringLiteral("CtrlOK"));
    // Neither button is default or auto-default, so Enter in the box does not close the dialog.
    acceptButton->setDefault(false);
    acceptButton->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CANCEL"));
    cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(acceptButton);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(example);
    layout->addLayout(buttons);

    connect(acceptButton, &QPushButton::clicked, this, [this] {
        takeText(true);
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &SampleRateDialog::onCancelClicked);
    connect(m_edit, &QLineEdit::editingFinished, this, [this] { takeText(true); });
}

void SampleRateDialog::setValue(quint16 value)
{
    // m_remembered is set only here, so Cancel goes back to the value of the last setValue, or to
    // 10 if setValue was never called.
    m_value = TrendSampleRate::atLeastOne(value);
    m_remembered = m_value;
    m_edit->setText(QString::number(m_value));
}

void SampleRateDialog::takeText(bool leaving)
{
    m_value = TrendSampleRate::valueOfText(m_edit->text());
    // atLeastOne is applied only when leaving, so after Enter a parsed 0 stays 0 in the box until
    // Accept or focus leaves the box.
    if (leaving)
        m_value = TrendSampleRate::atLeastOne(m_value);
    m_edit->setText(QString::number(m_value));
}

void SampleRateDialog::onCancelClicked()
{
    // Escape also ends here, so after a cancel value() returns the remembered value rather than
    // the typed one.
    m_value = TrendSampleRate::atLeastOne(m_remembered);
    m_edit->setText(QString::number(m_value));
    reject();
}

bool SampleRateDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            takeText(false);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            onCancelClicked();
            return true;
        }
        // Editing and cursor keys reach the box unchanged.
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
            key->key() == Qt::Key_Tab || key->key() == Qt::Key_Delete)
            return false;
        const QString t = key->text();
        // A single typed character gets through only if TrendSampleRate accepts it.
        if (t.size() == 1 && TrendSampleRate::acceptsCharacter(t[0]))
            return false;
        return true; // every other key is swallowed
    }
    return QDialog::eventFilter(watched, event);
}
