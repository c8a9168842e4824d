/*
 * Builds and runs the modal dialog that reports a communication failure and asks whether to retry,
 * abort or ignore it. execute creates the dialog on the stack, prepare sets the text and whether
 * Ignore is enabled, and exec runs it. Each button, and Escape, goes through choose, which stores
 * the choice and ends the dialog. The stored choice is reset to NoButton by prepare and again on
 * every show, so a window closed by its frame reports NoButton.
 */
#include "gui/link/commerrordialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CommErrorDialog::CommErrorDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TERRFORM"));
    setWindowTitle(QStringLiteral("Error Detected"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    headerBand = new QLabel(QStringLiteral("Communication Error"), this);
    headerBand->setObjectName(QStringLiteral("HeaderBand"));
    headerBand->setAlignment(Qt::AlignCenter);
    headerBand->setAutoFillBackground(true);
    QPalette band = headerBand->palette();
    band.setColor(QPalette::Window, QColor(Qt::red));
    band.setColor(QPalette::WindowText, QColor(Qt::white));
    headerBand->setPalette(band);
    QFont bandFont = headerBand->font();
    bandFont.setBold(true);
    bandFont.setPointSizeF(bandFont.pointSizeF() * 1.4);
    headerBand->setFont(bandFont);
    headerBand->setMinimumHeight(40);

    errorText = new QLabel(this);
    errorText->setObjectName(QStringLiteral("ErrorText"));
    errorText->setAlignment(Qt::AlignCenter);
    errorText->setWordWrap(true);
    // Plain text format shows any markup characters in the failure text literally instead of as
    // rich text.
    errorText->setTextFormat(Qt::PlainText);
    errorText->setMinimumWidth(360);
    errorText->setMargin(12);

    retryBtn = new QPushButton(QStringLiteral("&Retry"), this);
    retryBtn->setToolTip(QStringLiteral("Send command again"));
    abortBtn = new QPushButton(QStringLiteral("&Abort"), this);
    abortBtn->setToolTip(QStringLiteral("Abort transmission"));
    ignoreBtn = new QPushButton(QStringLiteral("&Ignore"), this);
    ignoreBtn->setToolTip(QStringLiteral("Ignore error and continue"));
    // No button is auto-default, so Enter presses only Retry, made the default just below.
    for (QPushButton *b : {retryBtn, abortBtn, ignoreBtn}) {
        b->setAutoDefault(false);
        b->setStatusTip(b->toolTip());
    }
    retryBtn->setDefault(true);
    connect(retryBtn, &QPushButton::clicked, this, [this] { choose(Ui::Retry); });
    connect(abortBtn, &QPushButton::clicked, this, [this] { choose(Ui::Abort); });
    connect(ignoreBtn, &QPushButton::clicked, this, [this] { choose(Ui::Ignore); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(retryBtn);
    buttons->addWidget(abortBtn);
    buttons->addWidget(ignoreBtn);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(headerBand);
    layout->addWidget(errorText, 1);
    layout->addLayout(buttons);
}

void CommErrorDialog::prepare(const QString &text, bool ignorable)
{
    // The drive's texts break lines with a bare carriage return.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // CRLF pairs are turned into one newline first, then any lone CR; in the other order "a\r\nb"
    // would get two line breaks.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    errorText->setText(shown);
    ignoreBtn->setEnabled(ignorable);
    m_choice = Ui::NoButton;
}

void CommErrorDialog::choose(Ui::Button choice)
{
    m_choice = choice;
    // Abort ends the dialog as Rejected, Retry and Ignore as Accepted; callers tell the three
    // apart through choice().
    done(choice == Ui::Abort ? QDialog::Rejected : QDialog::Accepted);
}

void CommErrorDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape is recorded as Abort instead of QDialog's plain reject, which would leave the choice
    // at NoButton.
    if (event->key() == Qt::Key_Escape) {
        choose(Ui::Abort);
        return;
    }
    QDialog::keyPressEvent(event);
}

void CommErrorDialog::showEvent(QShowEvent *event)
{
    // Reset on each show so a dialog shown again does not report its previous choice.
    m_choice = Ui::NoButton;
    QDialog::showEvent(event);
    retryBtn->setFocus();
}

Ui::Button CommErrorDialog::execute(QWidget *parent, const QString &text, bool ignorable)
{
    CommErrorDialog form(parent);
    form.prepare(text, ignorable);
    form.exec();
    return form.choice();
}
