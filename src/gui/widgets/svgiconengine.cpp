#include "gui/widgets/svgiconengine.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

struct SvgIconEngine::Source {
    QString path;
    std::unique_ptr<QSvgRenderer> renderer;
};

namespace {

// The sources alive, by path: every icon of one file reads it once, however
// many actions, windows or painters ask for it.
QHash<QString, std::weak_ptr<SvgIconEngine::Source>> &liveSources()
{
    static QHash<QString, std::weak_ptr<SvgIconEngine::Source>> sources;
    return sources;
}

} // namespace

SvgIconEngine::SvgIconEngine(const QString &path)
{
    std::weak_ptr<Source> &known = liveSources()[path];
    m_source = known.lock();
    if (!m_source) {
        m_source = std::make_shared<Source>();
        m_source->path = path;
        known = m_source;
    }
}

QIcon SvgIconEngine::icon(const QString &path)
{
    return QIcon(new SvgIconEngine(path));
}

QSvgRenderer *SvgIconEngine::renderer() const
{
    if (!m_source->renderer)
        m_source->renderer = std::make_unique<QSvgRenderer>(m_source->path);
    return m_source->renderer.get();
}

QSize SvgIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    return size;
}

QPixmap SvgIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap SvgIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale)
{
    const QSize pixels = size * scale;
    if (pixels.isEmpty())
        return {};
    // The scale is part of the key: 16 at 2 and 32 at 1 are the same pixels on
    // screens of different density.
    const QString cacheKey = QStringLiteral("kdsvg:%1:%2x%3@%4:%5")
                                 .arg(m_source->path)
                                 .arg(pixels.width())
                                 .arg(pixels.height())
                                 .arg(scale)
                                 .arg(int(mode));
    QPixmap pm;
    if (QPixmapCache::find(cacheKey, &pm))
        return pm;
    QSvgRenderer *svg = renderer();
    if (!svg->isValid())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        // Drawn whole in the middle of the square, however its own proportions are.
        QSizeF drawn = svg->defaultSize().isEmpty() ? QSizeF(pixels) : QSizeF(svg->defaultSize());
        drawn.scale(QSizeF(pixels), Qt::KeepAspectRatio);
        svg->render(
            &p, QRectF(QPointF((pixels.width() - drawn.width()) / 2, (pixels.height() - drawn.height()) / 2), drawn));
    }
    pm = QPixmap::fromImage(std::move(image));
    if (mode == QIcon::Disabled || mode == QIcon::Selected) {
        if (const QStyle *style =
                qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::style() : nullptr) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pm = style->generatedIconPixmap(mode, pm, &option);
        }
    }
    pm.setDevicePixelRatio(scale);
    QPixmapCache::insert(cacheKey, pm);
    return pm;
}

void SvgIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
}

QIconEngine *SvgIconEngine::clone() const
{
    return new SvgIconEngine(*this);
}

QString SvgIconEngine::key() const
{
    return QStringLiteral("KdSvgIconEngine");
}

bool SvgIconEngine::isNull()
{
    // Before the first paint, telling needs no parse: a file that is there is
    // drawn (or, if broken, left blank). After it, what was read tells.
    if (m_source->renderer)
        return !m_source->renderer->isValid();
    return !QFile::exists(m_source->path);
}
