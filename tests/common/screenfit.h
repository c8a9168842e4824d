// Whether a window can be used on a laptop screen: sized to the room such a
// screen leaves it, every visible button lies inside the window and inside
// every parent that would clip it, or inside a scroll area that brings it into
// view.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QSize>
#include <QStringList>
#include <QWidget>

namespace ScreenFit {

// The room a maximised window has on a 1024x768 and on a 1366x768 screen:
// the screen less the title bar, borders and a task bar.
inline const QSize Small(1016, 700);
inline const QSize Wide(1358, 700);

// Buttons that the user could not reach with the window at its current size
// (by object name, or text when it has none).
inline QStringList unreachableButtons(QWidget *window)
{
    QStringList hidden;
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        if (!b->isVisibleTo(window))
            continue;
        // A button on a page that is not shown (another tab, a closed menu) is
        // reached by switching to it: only its own page must fit.
        bool onHiddenPage = false;
        for (QWidget *p = b->parentWidget(); p && p != window; p = p->parentWidget())
            if (!p->isVisible()) {
                onHiddenPage = true;
                break;
            }
        if (onHiddenPage || !b->isVisible())
            continue;
        bool reachable = true;
        QRect r(b->mapTo(window, QPoint(0, 0)), b->size());
        for (QWidget *p = b->parentWidget(); p; p = p->parentWidget()) {
            // Scrolling brings anything inside a scroll area's contents into view.
            if (qobject_cast<QAbstractScrollArea *>(p) && p != window) {
                r = QRect(p->mapTo(window, QPoint(0, 0)), p->size());
                continue;
            }
            const QRect area(p == window ? QPoint(0, 0) : p->mapTo(window, QPoint(0, 0)), p->size());
            if (!area.contains(r)) {
                reachable = false;
                break;
            }
            if (p == window)
                break;
        }
        if (!reachable)
            hidden << (b->objectName().isEmpty() ? b->text() : b->objectName());
    }
    return hidden;
}

// Resizes the window to the room and says whether it took that size (its
// minimum size allows it) and whether every button can be reached.
inline QStringList unusableAt(QWidget *window, QSize room)
{
    if (const QScreen *screen = window->screen())
        window->move(screen->availableGeometry().topLeft());
    window->resize(room);
    QApplication::processEvents();
    QStringList problems;
    if (window->width() > room.width() || window->height() > room.height())
        problems << QStringLiteral("window is %1x%2, wider or taller than %3x%4")
                        .arg(window->width())
                        .arg(window->height())
                        .arg(room.width())
                        .arg(room.height());
    problems << unreachableButtons(window);
    return problems;
}

// With KD_SHOTS naming a folder, the whole screen as the user sees it (run
// under Xvfb with a screen of the size to look at).
inline void shootScreen(const QString &name)
{
    const QString folder = qEnvironmentVariable("KD_SHOTS");
    if (folder.isEmpty() || !QGuiApplication::primaryScreen())
        return;
    QApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name));
}

} // namespace ScreenFit
