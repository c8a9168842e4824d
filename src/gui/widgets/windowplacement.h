#pragma once

// Where the program's windows go: inside the screen they open on, and in
// front of the window they were opened from.

#include <QApplication>
#include <QFontMetrics>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace WindowPlacement {

// The title bar and borders a window manager adds around a window that has
// not been decorated yet (it learns its real frame once shown).
inline QMargins frameMargins(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    if (window->isVisible() && frame != inner)
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    return QMargins(8, 32, 8, 8);
}

// The room a window's inside may take on the screen it opens on.
inline QSize room(const QWidget *window, const QWidget *over = nullptr)
{
    const QScreen *screen = (over ? over : window)->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return window->size();
    const QMargins m = frameMargins(window);
    return screen->availableGeometry().size() - QSize(m.left() + m.right(), m.top() + m.bottom());
}

// Shrinks a top-level window to the screen's available area (title bar and
// borders included) and moves it inside that area once it has a place.
inline void fitToScreen(QWidget *window, const QWidget *over = nullptr)
{
    const QScreen *screen = (over ? over : window)->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins m = frameMargins(window);
    const QSize inside = window->size().boundedTo(room(window, over)).expandedTo(window->minimumSize());
    if (inside != window->size())
        window->resize(inside);
    // A window not yet placed is centred by the toolkit when shown.
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Moved))
        return;
    QPoint at = window->pos(); // the frame's corner
    const int w = inside.width() + m.left() + m.right();
    const int h = inside.height() + m.top() + m.bottom();
    at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() + 1 - w)));
    at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() + 1 - h)));
    if (at != window->pos())
        window->move(at);
}

// The width a window needs for its title bar to show `title` whole: the
// text in the title bar's bold face, the window's icon and its buttons.
inline int titleWidth(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + 150;
}

// A window made once and kept, opened over another modal window (the
// terminal view, a polling window): while it is open it is that window's
// child, so that the window manager keeps both in front of the main window;
// afterwards it goes back to its own parent.
class BorrowedOwner {
public:
    explicit BorrowedOwner(QWidget *window) : m_window(window), m_home(window->parentWidget())
    {
        QWidget *owner = QApplication::activeModalWidget();
        if (!owner || owner == window || !owner->isVisible() || owner == m_home)
            return;
        window->setParent(owner, window->windowFlags());
        m_borrowed = true;
    }
    ~BorrowedOwner()
    {
        if (m_borrowed && m_window && m_window->parentWidget() != m_home)
            m_window->setParent(m_home, m_window->windowFlags());
    }
    BorrowedOwner(const BorrowedOwner &) = delete;
    BorrowedOwner &operator=(const BorrowedOwner &) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_home;
    bool m_borrowed = false;
};

} // namespace WindowPlacement
