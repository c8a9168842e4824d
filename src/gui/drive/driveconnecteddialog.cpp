/*
 * Asks whether a drive is connected, showing a body text and a bolded note with carriage returns
 * turned into line breaks. Yes and No both end the window through accept, after storing 2 or 1 in
 * m_result; any other way of closing leaves 0.
 */
#include "gui/drive/driveconnecteddialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Every '\r' becomes '\n', so "a\r\nb" becomes "a\n\nb", with an empty line between.
QString lines(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}
} // namespace

DriveConnectedDialog::DriveConnectedDialog(const QString &text, const QString &note, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TConnectedWindow"));
    setWindowTitle(QStringLiteral("Drive Connected?"));
    auto *layout = new QVBoxLayout(this);
    auto *body = new QLabel(lines(text), this);
    body->setObjectName(QStringLiteral("BodyLabel"));
    body->setWordWrap(true);
    layout->addWidget(body);
    // Only the note is HTML-escaped, so its text shows literally after the bold prefix.
    auto *noteLabel = new QLabel(QStringLiteral("<b>Note:</b> ") + lines(note).toHtmlEscaped(), this);
    noteLabel->setObjectName(QStringLiteral("NoteLabel"));
    noteLabel->setWordWrap(true);
    layout->addWidget(noteLabel);
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *yes = new QPushButton(QStringLiteral("&Yes"), this);
    yes->setToolTip(QStringLiteral("Continue, scan drive"));
    auto *no = new QPushButton(QStringLiteral("&No"), this);
    no->setToolTip(QStringLiteral("No, continue to drive selection window"));
    row->addWidget(yes);
    row->addWidget(no);
    layout->addLayout(row);
    // Because both buttons accept, exec's return value cannot tell them apart; result() must be
    // read instead.
    connect(yes, &QPushButton::clicked, this, [this] {
        m_result = 2;
        accept();
    });
    connect(no, &QPushButton::clicked, this, [this] {
        m_result = 1;
        accept();
    });
    setMinimumWidth(440);
}
