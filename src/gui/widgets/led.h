#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A round lamp with an optional caption to its right. When on and blinking
// it alternates lit and dark on a timer; a lamp that is off or steady keeps
// no timer running.
class Led : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool on READ isOn WRITE setOn)
    Q_PROPERTY(QColor colour READ colour WRITE setColour)
    Q_PROPERTY(bool blinking READ isBlinking WRITE setBlinking)
    Q_PROPERTY(int blinkInterval READ blinkInterval WRITE setBlinkInterval)
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(bool lit READ isLit NOTIFY litChanged)

public:
    static constexpr int MinimumBlinkInterval = 50;

    explicit Led(QWidget *parent = nullptr);
    explicit Led(const QString &text, const QColor &colour = QColor(0x00, 0xd0, 0x00), QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    QColor colour() const { return m_colour; }
    bool isBlinking() const { return m_blinking; }
    int blinkInterval() const { return m_blinkInterval; }
    QString text() const { return m_text; }
    // Whether the lamp is drawn lit right now (on, and in the lit half of a blink).
    bool isLit() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setOn(bool on);
    void setColour(const QColor &colour);
    void setBlinking(bool blinking);
    // Milliseconds per half period, at least MinimumBlinkInterval.
    void setBlinkInterval(int milliseconds);
    void setText(const QString &text);

signals:
    void litChanged(bool lit);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onBlinkTimeout();
    // Starts or stops the timer to match the state, and reports a change of look.
    void applyState(bool wasLit);
    double lampDiameter() const;

    QTimer *m_blinkTimer;
    QColor m_colour;
    QString m_text;
    int m_blinkInterval = 500;
    bool m_on = false;
    bool m_blinking = false;
    bool m_blinkPhaseLit = true;
};
