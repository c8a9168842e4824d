#pragma once

#include "hmi/terminalassignments.h"

#include <QHash>
#include <QWidget>

class QLabel;
class TerminalButton;

// The drawn drive with its terminal groups: power and motor terminals at the
// top, the control terminals on the control board below. Each terminal is a
// button; the I/O groups and "&Motor Data" have buttons of their own.
class TerminalStrip : public QWidget {
    Q_OBJECT
public:
    static const QString Note; // "Available I/O depends on installed options."

    explicit TerminalStrip(QWidget *parent = nullptr);

    // The terminal's hint; an empty text leaves the button without one.
    void setHint(TerminalKind kind, int number, const QString &text);
    // The model text drawn on the drive.
    void setModelText(const QString &text);

    // "Please wait....": the terminal view shows it while a parameter's
    // editor is being opened from a terminal.
    QLabel *waitLabel() const { return m_wait; }

signals:
    void ioTerminalClicked(TerminalKind kind, int number);
    void powerTerminalClicked(const QString &caption);
    void groupClicked(TerminalGroup group);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TerminalButton *ioButton(TerminalKind kind, int number) const;
    QWidget *group(const QString &title, TerminalGroup *searchGroup, const QList<QWidget *> &terminals,
                   const QColor &accent);
    QWidget *ioGroup(TerminalKind kind, TerminalGroup searchGroup, const QColor &accent);
    QWidget *powerGroup(const QString &title, const QStringList &captions, const QColor &accent,
                        QWidget *extra = nullptr);

    QHash<int, TerminalButton *> m_io; // by assignment slot
    QLabel *m_wait = nullptr;
    QWidget *m_board = nullptr;
    QWidget *m_powerRow = nullptr;
    QString m_model;
};
