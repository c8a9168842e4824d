#pragma once

#include <QAbstractButton>
#include <QColor>

// One screw terminal of the drawn terminal strip: a block with its screw,
// the group's colour mark and the terminal's name below.
class TerminalButton : public QAbstractButton {
    Q_OBJECT
public:
    TerminalButton(const QString &caption, const QColor &accent, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QColor m_accent;
    bool m_hover = false;
};
