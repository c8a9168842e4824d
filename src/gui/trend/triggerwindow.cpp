/*
 * Edits a TrendTrigger in a dialog: setTrigger() fills the controls, and trigger() reads a new
 * value back from them. The kind box picks a level gate, where single shot applies, or an edge,
 * where pre-trigger seconds apply. The level field is filtered key by key and normalised through
 * TrendTrigger's text conversions.
 */
#include "gui/trend/triggerwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TriggerWindow::TriggerWindow(QWidget *parent)
    : QDialog(parent), m_channel(new QComboBox(this)), m_edge(new QComboBox(this)), m_level(new QLineEdit(this)),
      m_singleShot(new QCheckBox(QStringLiteral("Single shot"), this)), m_kind(new QComboBox(this)),
      m_pre(new QDoubleSpinBox(this))
{
    setObjectName(QStringLiteral("TTRG"));
    setWindowTitle(QStringLiteral("Triggering"));
    m_channel->setObjectName(QStringLiteral("Triggerchannel"));
    m_channel->addItems(TrendTrigger::channelItems());
    m_edge->setObjectName(QStringLiteral("Edge"));
    m_edge->addItems(TrendTrigger::edgeItems());
    m_level->setObjectName(QStringLiteral("TRIGGERLEV"));
    m_level->setMaxLength(8);
    m_level->setToolTip(QStringLiteral("Trigger level (real value)"));
    m_level->setText(QStringLiteral("0.00"));
    m_level->installEventFilter(this);
    m_singleShot->setObjectName(QStringLiteral("Singleshot"));
    m_singleShot->setToolTip(QStringLiteral("Check for single trigger"));

    m_kind->setObjectName(QStringLiteral("TriggerKind"));
    m_kind->addItems(TrendTrigger::kindItems());
    m_kind->setToolTip(QStringLiteral("Level: record while the level is met. Edge: start at the edge and keep the "
                                      "seconds before it"));
    m_pre->setObjectName(QStringLiteral("PreTrigger"));
    m_pre->setRange(0, TrendTrigger::MaxPreSeconds);
    m_pre->setDecimals(1);
    m_pre->setSingleStep(0.5);
    m_pre->setSuffix(QStringLiteral(" s"));
    m_pre->setToolTip(QStringLiteral("Seconds before the edge that the recording keeps"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Trigger type:"), m_kind);
    form->addRow(QStringLiteral("Trigger channel:"), m_channel);
    form->addRow(QStringLiteral("Edge:"), m_edge);
    form->addRow(QStringLiteral("Trigger level:"), m_level);
    form->addRow(QString(), m_singleShot);
    form->addRow(QStringLiteral("Pre-trigger:"), m_pre);
    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QStringLiteral("&Accept"), QDialogButtonBox::AcceptRole);
    // With autoDefault off, focus alone does not make either button the dialog's default.
    ok->setAutoDefault(false);
    auto *cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // The level is normalised before accept() so the field shows the value a caller reads
        // back.
        takeLevel();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_level, &QLineEdit::editingFinished, this, &TriggerWindow::takeLevel);
    connect(m_kind, &QComboBox::currentIndexChanged, this, &TriggerWindow::updateKind);
    updateKind();
}

void TriggerWindow::updateKind()
{
    // An edge fires once: single shot belongs to the level gate, the pre-trigger time to the edge.
    const bool edge = m_kind->currentIndex() == 1;
    m_singleShot->setEnabled(!edge);
    m_pre->setEnabled(edge);
}

void TriggerWindow::takeLevel()
{
    // Text to value and back, so after each take the field shows the value as TrendTrigger formats
    // it and m_levelValue holds that same value.
    m_levelValue = TrendTrigger::levelOfText(m_level->text());
    m_level->setText(TrendTrigger::levelText(m_levelValue));
}

void TriggerWindow::setTrigger(const TrendTrigger &t)
{
    // A stored channel outside the list is clamped: with six items, channel 9 selects index 5 and
    // -1 selects 0.
    m_channel->setCurrentIndex(qBound(0, t.channel, m_channel->count() - 1));
    m_edge->setCurrentIndex(t.fallEdge ? 1 : 0);
    m_levelValue = t.level;
    m_level->setText(TrendTrigger::levelText(t.level));
    m_singleShot->setChecked(t.singleShot);
    m_kind->setCurrentIndex(t.edge ? 1 : 0);
    m_pre->setValue(t.preSeconds);
    // setCurrentIndex signals only on a change, so the enabled states are set here even when the
    // kind stayed the same.
    updateKind();
}

TrendTrigger TriggerWindow::trigger() const
{
    TrendTrigger t;
    t.channel = m_channel->currentIndex();
    t.fallEdge = m_edge->currentIndex() == 1;
    t.level = TrendTrigger::levelOfText(m_level->text());
    t.edge = m_kind->currentIndex() == 1;
    // Single shot counts only for a level gate and pre-trigger seconds only for an edge, whatever
    // the disabled control still holds.
    t.singleShot = !t.edge && m_singleShot->isChecked();
    t.preSeconds = t.edge ? m_pre->value() : 0;
    return t;
}

bool TriggerWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_level && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Return and Enter normalise the level and are consumed, so they neither reach the line
        // edit nor the dialog.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            takeLevel();
            return true;
        }
        // Editing and navigation keys pass to the line edit unchanged.
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
            key->key() == Qt::Key_Tab || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Escape)
            return false;
        const QString t = key->text();
        // Any other key goes through only as one character TrendTrigger accepts; keys with no
        // text, such as Home or Up, are swallowed.
        return !(t.size() == 1 && TrendTrigger::acceptsCharacter(t[0]));
    }
    // Other watched objects and event types, key releases included, get the dialog's default
    // handling.
    return QDialog::eventFilter(watched, event);
}
