/*
 * A frameless splash window that stays on top. Its constructor also saves the command-line
 * arguments, joined, as the startup file in the shell state and records whether that path names an
 * existing regular file. It then centres its 460 by 240 area on the primary screen's available
 * geometry. paintEvent draws a vertical gradient, a border, the icon, the title at double size, a
 * wrapped tagline, and "Loading..." with the version on the bottom line.
 */
#include "gui/shell/splashscreen.h"

#include "app/shellstate.h"
#include "core/programsettings.h"
#include "gui/widgets/svgiconengine.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QScreen>

SplashScreen::SplashScreen(ShellState &shell, const QStringList &arguments, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TLOADING"));
    setWindowTitle(ShellState::ApplicationTitle);
    shell.startupFile = ShellState::joinArguments(arguments);
    // An empty path counts as missing without checking the disk, and a directory counts as missing
    // too, since isFile is false for it.
    shell.startupFileExists = !shell.startupFile.isEmpty() && QFileInfo(shell.startupFile).isFile();
    resize(460, 240);
    // Without a primary screen the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, height());
    band.setColorAt(0, QColor(0x1d, 0x3b, 0x5c));
    band.setColorAt(1, QColor(0x10, 0x22, 0x36));
    p.fillRect(rect(), band);
    p.setPen(QColor(0x3e, 0x7c, 0xb8));
    // The rectangle is shrunk by one pixel so the right and bottom lines of the border fall inside
    // the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    SvgIconEngine::icon(QStringLiteral(":/icons/kdorvex.svg")).paint(&p, QRect(28, 40, 72, 72));

    p.setPen(Qt::white);
    QFont title = font();
    // The title uses the window's font at twice its point size, in bold.
    title.setPointSizeF(title.pointSizeF() * 2.0);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(116, 44, width() - 130, 40), Qt::AlignLeft | Qt::AlignVCenter, ShellState::ApplicationTitle);
    // The window's own font below the title: it is loaded for the main window
    // anyway, and the line wraps rather than being cut where the fonts are wider.
    p.setFont(font());
    p.setPen(QColor(0xc8, 0xd8, 0xea));
    p.drawText(QRect(116, 88, width() - 130, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Configuration and commissioning of KD Series drives"));
    p.drawText(QRect(28, height() - 48, width() - 56, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Loading..."));
    // The version uses the same rectangle as "Loading..." but is aligned right, so the two share
    // the bottom line at opposite ends.
    p.drawText(QRect(28, height() - 48, width() - 56, 20), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Version ") + ProgramSettings::ProgramVersion);
}
