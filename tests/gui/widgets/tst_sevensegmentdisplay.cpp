/*
 * Tests how SevenSegmentDisplay formats numbers and plain text into a fixed number of digit
 * places, when it reports overflow, which segments each character lights, and how it paints. A
 * decimal point attaches to the digit before it and takes no place of its own. When a value does
 * not fit, decimals are dropped first; if the whole part still does not fit, the display shows one
 * dash per place and reports overflow. Changing the decimals or the digit count reformats the
 * stored value.
 */
#include "gui/widgets/sevensegmentdisplay.h"

#include <QImage>
#include <QTest>

#include <limits>

namespace {

// Only exact matches count, so blended edge pixels are left out and the counts compare areas only
// roughly.
int pixelsOf(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestSevenSegmentDisplay : public QObject {
    Q_OBJECT

private slots:
    void valueText_data();
    void valueText();
    void plainText_data();
    void plainText();
    void decimalsAndDigitsRefit();
    void segmentsOfCharacters_data();
    void segmentsOfCharacters();
    void litSegmentsUseDigitColour();
};

void TestSevenSegmentDisplay::valueText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("overflow");

    QTest::newRow("one decimal") << 31.5 << 1 << 6 << "31.5" << false;
    // 1234.5 has five digits and the point rides on the 4, so five places are enough.
    QTest::newRow("point takes no place") << 1234.5 << 1 << 5 << "1234.5" << false;
    QTest::newRow("negative with two decimals") << -12.25 << 2 << 6 << "-12.25" << false;
    QTest::newRow("rounded to decimals") << 2.349 << 2 << 6 << "2.35" << false;
    QTest::newRow("padded decimals") << 60.0 << 1 << 4 << "60.0" << false;
    QTest::newRow("no decimals") << 460.0 << 0 << 6 << "460" << false;
    QTest::newRow("tiny negative is zero") << -0.04 << 1 << 6 << "0.0" << false;
    // 12345.67 at two decimals needs seven places; one decimal fits into six, giving 12345.7.
    QTest::newRow("decimals dropped to fit") << 12345.67 << 2 << 6 << "12345.7" << false;
    // Even one decimal would need seven places, so the value is rounded to a whole number, 123457,
    // which fills six.
    QTest::newRow("all decimals dropped") << 123456.7 << 1 << 6 << "123457" << false;
    QTest::newRow("too many digits") << 1234567.0 << 0 << 6 << "------" << true;
    // With its sign, -99999 needs six places, one more than five, so it overflows.
    QTest::newRow("sign needs a place") << -99999.0 << 0 << 5 << "-----" << true;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 1 << 4 << "----" << true;
    // 999999 exactly fills six places and is shown rather than treated as overflow.
    QTest::newRow("blank state of the keypad") << 999999.0 << 0 << 6 << "999999" << false;
}

void TestSevenSegmentDisplay::valueText()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(int, digits);
    QFETCH(QString, text);
    QFETCH(bool, overflow);

    SevenSegmentDisplay display;
    display.setDigitCount(digits);
    display.setDecimals(decimals);
    display.setValue(value);
    QCOMPARE(display.text(), text);
    QCOMPARE(display.isOverflow(), overflow);
}

void TestSevenSegmentDisplay::plainText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("overflow");

    QTest::newRow("state letters") << "rdY" << 4 << "rdY" << false;
    QTest::newRow("points attach to digits") << "1.2.3." << 3 << "1.2.3." << false;
    QTest::newRow("leading point takes a place") << ".5" << 2 << ".5" << false;
    // Only one point can attach to a digit, so the second point needs a place of its own: 1,
    // point, point, 2 need three places and only two are given.
    QTest::newRow("second point takes a place") << "1..2" << 2 << "--" << true;
    QTest::newRow("too long") << "FAULT!" << 4 << "----" << true;
    // Spaces are kept as blank places and count towards the digit count.
    QTest::newRow("blank places kept") << " 5 " << 3 << " 5 " << false;
}

void TestSevenSegmentDisplay::plainText()
{
    QFETCH(QString, input);
    QFETCH(int, digits);
    QFETCH(QString, text);
    QFETCH(bool, overflow);

    SevenSegmentDisplay display;
    display.setDigitCount(digits);
    display.setText(input);
    QCOMPARE(display.text(), text);
    QCOMPARE(display.isOverflow(), overflow);
}

void TestSevenSegmentDisplay::decimalsAndDigitsRefit()
{
    SevenSegmentDisplay display;
    display.setDigitCount(4);
    display.setDecimals(2);
    display.setValue(12.345);
    QCOMPARE(display.text(), "12.35");
    display.setDecimals(1);
    // The stored 12.345 is rounded again, giving 12.3; rounding the shown 12.35 would have given
    // 12.4.
    QCOMPARE(display.text(), "12.3");
    display.setDigitCount(2);
    // Two places cannot hold a decimal as well, so 12.3 is shown as the whole number 12.
    QCOMPARE(display.text(), "12");
    display.setDigitCount(1);
    // One place cannot hold 12 at all, so the display overflows to a single dash.
    QVERIFY(display.isOverflow());
    QCOMPARE(display.text(), "-");
    // NaN leaves the display as it was.
    display.setDigitCount(6);
    display.setValue(std::numeric_limits<double>::quiet_NaN());
    // Returning to six places refits the stored value as 12.3, and the NaN after it leaves that
    // text unchanged.
    QCOMPARE(display.text(), "12.3");
    // Limits of the properties.
    display.setDigitCount(0);
    // The digit count is clamped to 1..MaxDigits, and decimals below zero become 0.
    QCOMPARE(display.digitCount(), 1);
    display.setDigitCount(99);
    QCOMPARE(display.digitCount(), SevenSegmentDisplay::MaxDigits);
    display.setDecimals(-2);
    QCOMPARE(display.decimals(), 0);
}

void TestSevenSegmentDisplay::segmentsOfCharacters_data()
{
    QTest::addColumn<QChar>("character");
    QTest::addColumn<int>("segments");

    // Bits a..g are 0..6: a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle.
    QTest::newRow("8") << QChar('8') << 0x7f;
    QTest::newRow("1") << QChar('1') << 0x06;
    QTest::newRow("0") << QChar('0') << 0x3f;
    QTest::newRow("7") << QChar('7') << 0x07;
    QTest::newRow("minus") << QChar('-') << 0x40;
    QTest::newRow("blank") << QChar(' ') << 0x00;
    QTest::newRow("r") << QChar('r') << 0x50;
    QTest::newRow("d") << QChar('d') << 0x5e;
    QTest::newRow("Y") << QChar('Y') << 0x6e;
    QTest::newRow("F") << QChar('F') << 0x71;
    QTest::newRow("no form for K") << QChar('K') << 0x00;
}

void TestSevenSegmentDisplay::segmentsOfCharacters()
{
    QFETCH(QChar, character);
    QFETCH(int, segments);
    // segmentsFor is static, so no widget is needed; a character with no form, such as K, lights
    // no segments.
    QCOMPARE(int(SevenSegmentDisplay::segmentsFor(character)), segments);
}

void TestSevenSegmentDisplay::litSegmentsUseDigitColour()
{
    SevenSegmentDisplay display;
    display.resize(60, 80);
    display.setDigitCount(1);
    const QColor red(0xff, 0x00, 0x00);
    display.setDigitColour(red);

    display.setText("8");
    const int eight = pixelsOf(display.grab().toImage(), red);
    display.setText("1");
    const int one = pixelsOf(display.grab().toImage(), red);
    display.setText(" ");
    const int blank = pixelsOf(display.grab().toImage(), red);
    QCOMPARE(blank, 0);
    // With one place at a fixed size, the red area grows with the lit segments; 8 lights every
    // segment and 1 far fewer, so eight must be more than twice one.
    QVERIFY2(one > 0 && eight > 2 * one, qPrintable(QString("8: %1, 1: %2").arg(eight).arg(one)));

    display.setText("8");
    // Changing only the colour must repaint the same segments in blue and leave no red pixels.
    display.setDigitColour(QColor(0x00, 0x00, 0xff));
    QCOMPARE(pixelsOf(display.grab().toImage(), red), 0);
    QVERIFY(pixelsOf(display.grab().toImage(), QColor(0x00, 0x00, 0xff)) > 0);
}

QTEST_MAIN(TestSevenSegmentDisplay)
#include "tst_sevensegmentdisplay.moc"
