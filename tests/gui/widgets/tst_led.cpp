/*
 * Tests the Led widget through its setters, the litChanged signal, its child QTimer and grabbed
 * pixels. The lit state is expected to depend on on and blinking together: blinking only matters
 * while on, and each change of the visible state emits litChanged once. The timer checks rely on
 * the Led having a QTimer child that findChild can reach, which runs only while the lamp is both
 * on and blinking.
 */
#include "gui/widgets/led.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestLed : public QObject {
    Q_OBJECT

private slots:
    void litState_data();
    void litState();
    void blinkingAlternates();
    void noTimerWhenSteadyOrOff();
    void rendersLitAndDark();
};

void TestLed::litState_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("blinking");
    QTest::addColumn<bool>("lit");

    QTest::newRow("off") << false << false << false;
    QTest::newRow("on") << true << false << true;
    // Blinking alone lights nothing while the lamp is off, so no signal is expected.
    QTest::newRow("off and blinking") << false << true << false;
    // A blink starts in its lit half, so switching on shows at once.
    QTest::newRow("on and blinking") << true << true << true;
}

void TestLed::litState()
{
    QFETCH(bool, on);
    QFETCH(bool, blinking);
    QFETCH(bool, lit);

    Led led;
    QSignalSpy changes(&led, &Led::litChanged);
    led.setBlinking(blinking);
    led.setOn(on);
    QCOMPARE(led.isLit(), lit);
    // The spy is attached before either setter, so it counts emissions from both calls; only the
    // final lit outcome decides whether one emission is expected.
    QCOMPARE(changes.size(), lit ? 1 : 0);
}

void TestLed::blinkingAlternates()
{
    Led led;
    led.setBlinkInterval(60);
    led.setOn(true);
    // Spying only after setOn keeps the first lit emission out of the record, so index 0 is the
    // first step into the dark half.
    QSignalSpy changes(&led, &Led::litChanged);
    led.setBlinking(true);
    QVERIFY(led.isLit());
    // QTRY_VERIFY keeps running the event loop until its timeout, so with a 60 ms interval four
    // toggles arrive after about 240 ms.
    QTRY_VERIFY(changes.size() >= 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(changes.at(i).at(0).toBool(), i % 2 == 1); // dark, lit, dark, lit

    // Stopping the blink leaves the lamp steadily lit, whatever half it was in.
    QTRY_VERIFY(!led.isLit());
    // Waiting for the dark half first makes this check meaningful, because stopping during a lit
    // half would not show that setBlinking(false) relights the lamp.
    led.setBlinking(false);
    QVERIFY(led.isLit());
    QCOMPARE(changes.last().at(0).toBool(), true);

    // Switching off mid-blink darkens it for good.
    led.setBlinking(true);
    led.setOn(false);
    QVERIFY(!led.isLit());
}

void TestLed::noTimerWhenSteadyOrOff()
{
    Led led;
    auto *timer = led.findChild<QTimer *>();
    QVERIFY(timer);
    QVERIFY(!timer->isActive());
    led.setBlinking(true);
    QVERIFY(!timer->isActive()); // off: nothing to blink
    led.setOn(true);
    QVERIFY(timer->isActive());
    // 500 is the default interval, since this Led never had one set.
    QCOMPARE(timer->interval(), 500);
    led.setBlinkInterval(10);
    // 10 is below the minimum, so both the stored interval and the running timer are raised to
    // MinimumBlinkInterval.
    QCOMPARE(led.blinkInterval(), Led::MinimumBlinkInterval);
    QCOMPARE(timer->interval(), Led::MinimumBlinkInterval);
    led.setBlinking(false);
    QVERIFY(!timer->isActive());
    led.setBlinking(true);
    led.setOn(false);
    QVERIFY(!timer->isActive());
}

void TestLed::rendersLitAndDark()
{
    Led led(QStringLiteral("Fault"), QColor(0xff, 0x00, 0x00));
    led.resize(led.sizeHint());
    QVERIFY(led.sizeHint().width() > led.sizeHint().height()); // room for the caption
    // The test assumes the lamp sits at the left in a square as high as the widget, so its centre
    // is half the height across and down.
    const QPoint centre(led.height() / 2, led.height() / 2);
    // Sample beside the highlight, in the body of the lamp.
    const QPoint body = centre + QPoint(led.height() / 5, led.height() / 5);
    const QColor dark = led.grab().toImage().pixelColor(body);
    led.setOn(true);
    const QColor lit = led.grab().toImage().pixelColor(body);
    QVERIFY2(lit.red() > 0xe0 && lit.green() < 0x40, qPrintable(lit.name()));
    // QColor::value is the HSV brightness, so an unlit lamp must stay dim even in its own colour.
    QVERIFY2(dark.value() < 0xa0, qPrintable(dark.name()));
    led.setEnabled(false);
    const QColor disabled = led.grab().toImage().pixelColor(body);
    // Equal red, green and blue channels mean a grey, so a disabled lamp must lose its colour.
    QVERIFY2(disabled.red() == disabled.green() && disabled.green() == disabled.blue(), qPrintable(disabled.name()));
}

QTEST_MAIN(TestLed)
#include "tst_led.moc"
