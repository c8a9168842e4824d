#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

// A dark panel with seven-segment digits, right aligned. A decimal point
// takes no digit place of its own, as on an instrument. A number that does
// not fit first loses decimals; when it still does not fit, or a text is too
// long, every digit shows a dash.
class SevenSegmentDisplay : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(int digitCount READ digitCount WRITE setDigitCount)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(QColor digitColour READ digitColour WRITE setDigitColour)

public:
    static constexpr int MaxDigits = 20;
    static constexpr int MaxDecimals = 6;

    explicit SevenSegmentDisplay(QWidget *parent = nullptr);

    // The text as shown, without the blank places on the left.
    QString text() const;
    bool isOverflow() const { return m_overflow; }
    int digitCount() const { return m_digitCount; }
    int decimals() const { return m_decimals; }
    QColor digitColour() const { return m_digitColour; }

    void setDigitCount(int count);
    // Decimals of the numbers given to setValue.
    void setDecimals(int decimals);
    void setDigitColour(const QColor &colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Segment bits (a..g as bits 0..6) the display uses for a character;
    // characters without a seven-segment form give 0.
    static quint8 segmentsFor(QChar character);

public slots:
    void setValue(double value);
    // Digits, signs and the letters that seven segments can form; a "."
    // lights the point of the place before it.
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Place {
        quint8 segments = 0;
        bool point = false;
        QChar character;
    };
    static QList<Place> placesFor(const QString &text);
    void refresh();
    void show(const QString &text);
    void showOverflow();

    QString m_shown;
    QList<Place> m_places;
    bool m_overflow = false;
    // The source of what is shown: a number (formatted with decimals) or a text.
    bool m_showsNumber = true;
    double m_value = 0.0;
    QString m_sourceText;
    int m_digitCount = 6;
    int m_decimals = 0;
    QColor m_digitColour = QColor(0x00, 0xff, 0x00);
};
