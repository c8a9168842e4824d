#pragma once

#include <QColor>
#include <QWidget>

// A two-position switch drawn as a slider with its two position texts on
// either side; the text of the active position is dark, the other grey.
// Display only: it shows a state that the program reads, not a control.
class SwitchIndicator : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool on READ isOn WRITE setOn)
    Q_PROPERTY(QString offText READ offText WRITE setOffText)
    Q_PROPERTY(QString onText READ onText WRITE setOnText)
    Q_PROPERTY(QColor onColour READ onColour WRITE setOnColour)

public:
    explicit SwitchIndicator(QWidget *parent = nullptr);
    SwitchIndicator(const QString &offText, const QString &onText, QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    QString offText() const { return m_offText; }
    QString onText() const { return m_onText; }
    QColor onColour() const { return m_onColour; }
    void setOffText(const QString &text);
    void setOnText(const QString &text);
    void setOnColour(const QColor &colour);

    // Middle of the slider's thumb, in widget coordinates.
    QPointF thumbCentre() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setOn(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF slot() const;
    double textWidth() const;

    QString m_offText;
    QString m_onText;
    QColor m_onColour = QColor(0x10, 0xa8, 0x30);
    bool m_on = false;
};
