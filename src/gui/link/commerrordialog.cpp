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

    HeaderBand = new QLabel(QStringLiteral("Communication Error"), this);
    HeaderBand->setObjectName(QStringLiteral("HeaderBand"));
    HeaderBand->setAlignment(Qt::AlignCenter);
    HeaderBand->setAutoFillBackground(true);
    QPalette band = HeaderBand->palette();
    band.setColor(QPalette::Window, QColor(Qt::red));
    band.setColor(QPalette::WindowText, QColor(Qt::white));
    HeaderBand->setPalette(band);
    QFont bandFont = HeaderBand->font();
    bandFont.setBold(true);
    bandFont.setPointSizeF(bandFont.pointSizeF() * 1.4);
    HeaderBand->setFont(bandFont);
    HeaderBand->setMinimumHeight(40);

    ErrorText = new QLabel(this);
    ErrorText->setObjectName(QStringLiteral("ErrorText"));
    ErrorText->setAlignment(Qt::AlignCenter);
    ErrorText->setWordWrap(true);
    ErrorText->setTextFormat(Qt::PlainText);
    ErrorText->setMinimumWidth(360);
    ErrorText->setMargin(12);

    RetryBtn = new QPushButton(QStringLiteral("&Retry"), this);
    RetryBtn->setToolTip(QStringLiteral("Send command again"));
    AbortBtn = new QPushButton(QStringLiteral("&Abort"), this);
    AbortBtn->setToolTip(QStringLiteral("Abort transmission"));
    IgnoreBtn = new QPushButton(QStringLiteral("&Ignore"), this);
    IgnoreBtn->setToolTip(QStringLiteral("Ignore error and continue"));
    for (QPushButton *b : {RetryBtn, AbortBtn, IgnoreBtn}) {
        b->setAutoDefault(false);
        b->setStatusTip(b->toolTip());
    }
    RetryBtn->setDefault(true);
    connect(RetryBtn, &QPushButton::clicked, this, [this] { Choose(Ui::Retry); });
    connect(AbortBtn, &QPushButton::clicked, this, [this] { Choose(Ui::Abort); });
    connect(IgnoreBtn, &QPushButton::clicked, this, [this] { Choose(Ui::Ignore); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(RetryBtn);
    buttons->addWidget(AbortBtn);
    buttons->addWidget(IgnoreBtn);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(HeaderBand);
    layout->addWidget(ErrorText, 1);
    layout->addLayout(buttons);
}

void CommErrorDialog::Prepare(const QString &text, bool ignorable)
{
    // The drive's texts break lines with a bare carriage return.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ErrorText->setText(shown);
    IgnoreBtn->setEnabled(ignorable);
    m_choice = Ui::NoButton;
}

void CommErrorDialog::Choose(Ui::Button choice)
{
    m_choice = choice;
    done(choice == Ui::Abort ? QDialog::Rejected : QDialog::Accepted);
}

void CommErrorDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Choose(Ui::Abort);
        return;
    }
    QDialog::keyPressEvent(event);
}

void CommErrorDialog::showEvent(QShowEvent *event)
{
    m_choice = Ui::NoButton;
    QDialog::showEvent(event);
    RetryBtn->setFocus();
}

Ui::Button CommErrorDialog::Execute(QWidget *parent, const QString &text, bool ignorable)
{
    CommErrorDialog form(parent);
    form.Prepare(text, ignorable);
    form.exec();
    return form.Choice();
}
