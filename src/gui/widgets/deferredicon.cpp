/*
 * An icon engine that postpones building an icon until it is first painted, sized or listed, so a
 * costly icon is made only if it is shown. The factory and its result sit in one block held
 * through a shared pointer, so copies made by clone() share a single result, and the factory is
 * dropped after its one call. DeferredIconStyle uses it for the toolbar extension buttons alone.
 */
#include "gui/widgets/deferredicon.h"

#include <QPainter>
#include <QPointer>

DeferredIconEngine::DeferredIconEngine(std::function<QIcon()> make) : m_shared(std::make_shared<Shared>())
{
    m_shared->make = std::move(make);
}

QIcon DeferredIconEngine::icon(std::function<QIcon()> make)
{
    return QIcon(new DeferredIconEngine(std::move(make)));
}

const QIcon &DeferredIconEngine::made()
{
    if (!m_shared->icon) {
        m_shared->icon = m_shared->make ? m_shared->make() : QIcon();
        // Released after use so whatever the factory captured is freed; without a factory the icon
        // is a null QIcon.
        m_shared->make = nullptr;
    }
    return *m_shared->icon;
}

void DeferredIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    made().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap DeferredIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return made().pixmap(size, mode, state);
}

QPixmap DeferredIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    // The scale is passed on as the device pixel ratio.
    return made().pixmap(size, scale, mode, state);
}

QSize DeferredIconEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return made().actualSize(size, mode, state);
}

QList<QSize> DeferredIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return made().availableSizes(mode, state);
}

QIconEngine *DeferredIconEngine::clone() const
{
    return new DeferredIconEngine(*this);
}

QString DeferredIconEngine::key() const
{
    return QStringLiteral("DeferredIconEngine");
}

bool DeferredIconEngine::isNull()
{
    // Reports not null until the icon is made, so asking does not trigger creation.
    return isMade() && m_shared->icon->isNull();
}

DeferredIconStyle::DeferredIconStyle(QStyle *base) : QProxyStyle(base)
{}

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                      const QWidget *widget) const
{
    if (standardIcon != SP_ToolBarHorizontalExtensionButton && standardIcon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // The option and widget only say the layout direction, which is the
    // application's when the icon is made.
    return DeferredIconEngine::icon([base = QPointer<QStyle>(baseStyle()), standardIcon] {
        return base ? base->standardIcon(standardIcon) : QIcon();
    });
}
