// The command icons' engine: drawn as Qt's own SVG icon draws the same file, in
// every mode, from a file read only when the icon is first painted.
#include "gui/widgets/svgiconengine.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray Drawing =
    "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32' viewBox='0 0 32 32'>"
    "<rect x='2' y='4' width='28' height='24' fill='#1f6fb2'/><circle cx='16' cy='16' r='8' fill='#f2c12e'/>"
    "<path d='M4 28 L28 4' stroke='#c0392b' stroke-width='3'/></svg>";

bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The largest difference of one colour channel between two images of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            worst = qMax(worst, qMax(qMax(qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q))),
                                     qMax(qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q)))));
        }
    return worst;
}

} // namespace

class TestSvgIconEngine : public QObject {
    Q_OBJECT
private slots:
    void drawsAsQtsOwnSvgIcon_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("side");
        QTest::newRow("normal 16") << int(QIcon::Normal) << 16;
        QTest::newRow("normal 24") << int(QIcon::Normal) << 24;
        QTest::newRow("disabled 24") << int(QIcon::Disabled) << 24;
        QTest::newRow("selected 32") << int(QIcon::Selected) << 32;
    }
    void drawsAsQtsOwnSvgIcon()
    {
        QFETCH(int, mode);
        QFETCH(int, side);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("drawing.svg"));
        QVERIFY(write(path, Drawing));
        const QIcon ours = SvgIconEngine::icon(path);
        const QIcon qts(path);
        const QImage a = ours.pixmap(QSize(side, side), QIcon::Mode(mode)).toImage();
        const QImage b = qts.pixmap(QSize(side, side), QIcon::Mode(mode)).toImage();
        QCOMPARE(a.size(), QSize(side, side));
        QCOMPARE(a.size(), b.size());
        // Not blank, and the same picture (anti-aliasing may differ by a shade).
        QVERIFY(a.pixelColor(side / 2, side / 2).alpha() > 0);
        QVERIFY2(largestDifference(a, b) <= 2, qPrintable(QString::number(largestDifference(a, b))));
    }

    // The file is read when the icon is first drawn, not when it is made.
    void fileReadWhenFirstDrawn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("later.svg"));
        const QIcon icon = SvgIconEngine::icon(path);
        QVERIFY(icon.isNull()); // nothing there yet
        QVERIFY(write(path, Drawing));
        QVERIFY(!icon.isNull());
        const QImage drawn = icon.pixmap(QSize(24, 24)).toImage();
        QCOMPARE(drawn.size(), QSize(24, 24));
        QCOMPARE(drawn.pixelColor(15, 15).rgb(), QColor(0xf2c12e).rgb()); // inside the circle, off the line
        // A copy of its own shares what was read: the file is not read again.
        QVERIFY(QFile::remove(path));
        QIcon copy = icon;
        copy.detach();
        const QImage larger = copy.pixmap(QSize(32, 32)).toImage();
        QCOMPARE(larger.size(), QSize(32, 32));
        QCOMPARE(larger.pixelColor(20, 20).rgb(), QColor(0xf2c12e).rgb());
    }

    // Icons of one file made apart (two actions, the splash and the work area's
    // mark) read it once between them.
    void oneReadForEveryIconOfAFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shared.svg"));
        QVERIFY(write(path, Drawing));
        const QIcon first = SvgIconEngine::icon(path);
        QCOMPARE(first.pixmap(QSize(24, 24)).toImage().pixelColor(15, 15).rgb(), QColor(0xf2c12e).rgb());
        QVERIFY(QFile::remove(path));
        const QIcon second = SvgIconEngine::icon(path);
        QVERIFY(!second.isNull());
        const QImage drawn = second.pixmap(QSize(40, 40)).toImage();
        QCOMPARE(drawn.size(), QSize(40, 40));
        QCOMPARE(drawn.pixelColor(25, 25).rgb(), QColor(0xf2c12e).rgb());
    }

    // The same pixels asked at two screen densities keep their own ratio.
    void densityKeptApart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dense.svg"));
        QVERIFY(write(path, Drawing));
        SvgIconEngine engine(path);
        const QPixmap doubled = engine.scaledPixmap(QSize(16, 16), QIcon::Normal, QIcon::Off, 2.0);
        const QPixmap single = engine.scaledPixmap(QSize(32, 32), QIcon::Normal, QIcon::Off, 1.0);
        QCOMPARE(doubled.devicePixelRatio(), 2.0);
        QCOMPARE(single.devicePixelRatio(), 1.0);
        QCOMPARE(single.size(), QSize(32, 32));
    }

    void brokenFileDrawsNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.svg"));
        QVERIFY(write(path, "<svg this is not"));
        const QIcon icon = SvgIconEngine::icon(path);
        QVERIFY(icon.pixmap(QSize(16, 16)).isNull());
    }
};

QTEST_MAIN(TestSvgIconEngine)
#include "tst_svgiconengine.moc"
