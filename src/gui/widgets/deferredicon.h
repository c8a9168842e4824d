#pragma once

#include <QIconEngine>
#include <QProxyStyle>

#include <functional>
#include <memory>
#include <optional>

// An icon made by a function the first time it is drawn or measured. Qt's
// widgets ask the style for some icons in their constructors (the menu bar's
// and the tool bars' extension buttons) although they are seldom shown; made
// at once, those load every image plugin at start-up.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make);

    // A QIcon on this engine.
    static QIcon icon(std::function<QIcon()> make);
    // Whether the icon has been made yet.
    bool isMade() const { return m_shared->icon.has_value(); }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;
    // Not null before it is made: whoever asks for one of these icons expects
    // to get one, and asking must not make it.
    bool isNull() override;

private:
    struct Shared {
        std::function<QIcon()> make;
        std::optional<QIcon> icon;
    };
    const QIcon &made();

    // Shared by the copies QIcon makes, so that the icon is made once.
    std::shared_ptr<Shared> m_shared;
};

// The style the program runs with: its base style's look, with the extension
// buttons' icons made when first drawn.
class DeferredIconStyle : public QProxyStyle {
public:
    // Over the base style, which it takes (as QProxyStyle does).
    explicit DeferredIconStyle(QStyle *base);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
