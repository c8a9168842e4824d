// Icons the style makes only when they are first drawn: the same pixels as the
// base style's, and a menu bar that never shows its extension button never
// makes its icon.
#include "gui/widgets/deferredicon.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Counts the extension icons it is asked for.
class CountingStyle : public QProxyStyle {
public:
    explicit CountingStyle(QStyle *base) : QProxyStyle(base) {}
    QIcon standardIcon(StandardPixmap sp, const QStyleOption *option, const QWidget *widget) const override
    {
        if (sp == SP_ToolBarHorizontalExtensionButton || sp == SP_ToolBarVerticalExtensionButton)
            ++extensionIcons;
        return QProxyStyle::standardIcon(sp, option, widget);
    }
    mutable int extensionIcons = 0;
};

} // namespace

class TestDeferredIcon : public QObject {
    Q_OBJECT

private slots:
    void madeOnceWhenFirstDrawn()
    {
        int made = 0;
        const QIcon icon = DeferredIconEngine::icon([&made] {
            ++made;
            QPixmap p(16, 16);
            p.fill(Qt::red);
            return QIcon(p);
        });
        QIcon copy;
        copy = icon; // QIcon copies share the engine's icon
        QVERIFY(!icon.isNull());
        QCOMPARE(made, 0);
        QCOMPARE(copy.pixmap(16, 16).toImage().pixel(3, 3), QColor(Qt::red).rgb());
        QCOMPARE(icon.actualSize(QSize(16, 16)), QSize(16, 16));
        QCOMPARE(made, 1);
    }

    void nothingMadeIsNullOnceAsked()
    {
        const QIcon icon = DeferredIconEngine::icon([] { return QIcon(); });
        QVERIFY(!icon.isNull()); // unknown until made
        QVERIFY(icon.pixmap(16, 16).isNull());
        QVERIFY(icon.isNull());
    }

    void extensionIconsAsTheBaseStyleDrawsThem()
    {
        const QString key = QApplication::style()->name();
        DeferredIconStyle style(QStyleFactory::create(key));
        const std::unique_ptr<QStyle> base(QStyleFactory::create(key));
        for (QStyle::StandardPixmap sp : {QStyle::SP_ToolBarHorizontalExtensionButton,
                                          QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_DialogOkButton}) {
            const QImage theirs = base->standardIcon(sp).pixmap(16, 16).toImage();
            QVERIFY(!theirs.isNull());
            QCOMPARE(style.standardIcon(sp).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
                     theirs.convertToFormat(QImage::Format_ARGB32));
        }
    }

    // A menu bar and a tool bar ask for their extension icons when made; the
    // base style is asked only when one is drawn.
    void extensionIconsMadeWhenDrawn()
    {
        auto *counting = new CountingStyle(QStyleFactory::create(QApplication::style()->name()));
        QApplication::setStyle(new DeferredIconStyle(counting));
        QMainWindow w;
        w.menuBar()->addMenu(QStringLiteral("&File"));
        w.addToolBar(QStringLiteral("Commands"))->addAction(QStringLiteral("Open"));
        w.resize(400, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(counting->extensionIcons, 0);
        auto *extension = w.menuBar()->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(extension);
        QVERIFY(!extension->icon().pixmap(16, 16).isNull());
        QCOMPARE(counting->extensionIcons, 1);
    }
};

QTEST_MAIN(TestDeferredIcon)
#include "tst_deferredicon.moc"
