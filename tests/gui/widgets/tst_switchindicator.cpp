/*
 * Checks the switch indicator's two states. The data function gives one row for off and one for
 * on. For each row, the test sets the state and finds the thumb's centre. It then reads the pixel
 * mirrored across the widget's width, which must be in the on colour only when the switch is on.
 */
#include "gui/widgets/switchindicator.h"

#include <QImage>
#include <QTest>

class TestSwitchIndicator : public QObject {
    Q_OBJECT

private slots:
    void thumbAndTrack_data();
    void thumbAndTrack();
};

void TestSwitchIndicator::thumbAndTrack_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("thumbRight");
    QTest::addColumn<bool>("trackInOnColour");

    QTest::newRow("off") << false << false << false;
    QTest::newRow("on") << true << true << true;
}

void TestSwitchIndicator::thumbAndTrack()
{
    QFETCH(bool, on);
    QFETCH(bool, thumbRight);
    QFETCH(bool, trackInOnColour);

    SwitchIndicator indicator(QStringLiteral("LOCAL"), QStringLiteral("PC"));
    indicator.resize(indicator.sizeHint());
    const QColor onColour(0x00, 0x90, 0xff);
    indicator.setOnColour(onColour);
    indicator.setOn(on);
    const QPointF thumb = indicator.thumbCentre();
    // The thumb sits right of the midpoint when on and left of it when off.
    QCOMPARE(thumb.x() > indicator.width() / 2.0, thumbRight);
    // The track shows on the side away from the thumb.
    const QPointF trackSide(indicator.width() - thumb.x(), thumb.y());
    // grab() renders the widget into a pixmap, so the painted colour is read without showing a
    // window.
    const QColor track = indicator.grab().toImage().pixelColor(trackSide.toPoint());
    QCOMPARE(track == onColour, trackInOnColour);
}

QTEST_MAIN(TestSwitchIndicator)
#include "tst_switchindicator.moc"
