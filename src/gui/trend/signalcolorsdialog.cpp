/*
 * Shows one row per trace channel, each with a colour swatch and a Change button that both open
 * the chooser for that channel. change stores the picked colour in m_colours, repaints the swatch
 * and emits colourChanged at once, so listeners see each pick before Accept or Cancel closes the
 * dialog. setColours loads all channels and repaints them.
 */
#include "gui/trend/signalcolorsdialog.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SignalColorsDialog::SignalColorsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TSIGCOLOR"));
    setWindowTitle(QStringLiteral("Signal Colors"));
    // The chooser is a replaceable function. By default it opens QColorDialog, which returns an
    // invalid colour when cancelled, and change then keeps the old colour.
    chooseColour = [this](const QColor &initial, const QString &title) {
        return QColorDialog::getColor(initial, this, title);
    };
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    for (int n = 0; n < ChannelCount; ++n) {
        const QString d = QString::number(n + 1);
        auto *label = new QLabel(QStringLiteral("Signal %1:").arg(d), this);
        auto *swatch = new QPushButton(this);
        // Object names number the channels from 1, so channel 0's swatch is SIGCOLOR1.
        swatch->setObjectName(QStringLiteral("SIGCOLOR") + d);
        swatch->setToolTip(QStringLiteral("Click here to change trace color"));
        swatch->setFixedSize(48, 22);
        swatch->setAutoDefault(false);
        swatch->setFlat(true);
        auto *changeButton = new QPushButton(QStringLiteral("Change"), this);
        changeButton->setObjectName(QStringLiteral("changeButton") + d);
        changeButton->setAutoDefault(false);
        m_swatches[size_t(n)] = swatch;
        grid->addWidget(label, n, 0);
        grid->addWidget(swatch, n, 1);
        grid->addWidget(changeButton, n, 2);
        connect(swatch, &QPushButton::clicked, this, [this, n] { change(n); });
        connect(changeButton, &QPushButton::clicked, this, [this, n] { change(n); });
        // Painting here gives every swatch a colour before setColours is called: black while the
        // stored colour is invalid.
        paintSwatch(n);
    }
    auto *accept = new QPushButton(QStringLiteral("&Accept"), this);
    accept->setObjectName(QStringLiteral("acceptButton"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    accept->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The dialog is fixed at the size its layout asks for.
    setFixedSize(sizeHint());
}

void SignalColorsDialog::setColours(const std::array<QColor, ChannelCount> &colours)
{
    m_colours = colours;
    for (int n = 0; n < ChannelCount; ++n)
        paintSwatch(n);
}

void SignalColorsDialog::change(int n)
{
    // An out-of-range channel or an unset chooser does nothing.
    if (n < 0 || n >= ChannelCount || !chooseColour)
        return;
    const QColor c = chooseColour(m_colours[size_t(n)], QStringLiteral("Signal %1").arg(n + 1));
    if (!c.isValid())
        return;
    m_colours[size_t(n)] = c;
    paintSwatch(n);
    emit colourChanged(n, c);
}

void SignalColorsDialog::paintSwatch(int n)
{
    // An invalid colour is drawn black; otherwise the swatch's background is the colour's #rrggbb
    // name, so red gives #ff0000.
    const QColor c = m_colours[size_t(n)].isValid() ? m_colours[size_t(n)] : QColor(Qt::black);
    m_swatches[size_t(n)]->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: 1px solid #404040; }").arg(c.name()));
}
