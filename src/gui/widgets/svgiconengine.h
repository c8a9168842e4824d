#pragma once

#include <QIconEngine>

#include <memory>

class QSvgRenderer;

// An icon drawn from an SVG file that reads the file only when the icon is first
// painted: the main window makes some fifty command icons at start-up, most of
// which only a menu opened later shows. Disabled and selected looks come from the
// style, as for any other icon.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(const QString &path);

    // A QIcon on this engine.
    static QIcon icon(const QString &path);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;
    bool isNull() override;

    // The file and, once read, its renderer; one per file while any icon uses it.
    struct Source;

private:
    SvgIconEngine(const SvgIconEngine &) = default;
    QSvgRenderer *renderer() const;

    std::shared_ptr<Source> m_source;
};
