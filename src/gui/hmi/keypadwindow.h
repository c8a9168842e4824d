#pragma once

#include <QDialog>

#include <array>
#include <functional>

class KeypadController;
class Knob;
class Led;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class SevenSegmentDisplay;

// The keypad (TOPERATOR): the drive's operator panel on the PC. Shown modally
// from the main window, or beside a polling window that opens it. Every rule
// is in KeypadController; this binds the controls to it. Esc and F8 are the
// Stop key wherever the focus is.
class KeypadWindow : public QDialog {
    Q_OBJECT
public:
    explicit KeypadWindow(KeypadController &keypad, QWidget *parent = nullptr);
    ~KeypadWindow() override;

    static const QString ReferenceUnit; // "rpm": the unit of the reference field

    // Help topics open through this.
    std::function<void(const QString &topic)> help;

    // Opens the keypad and shows it modally until it closes.
    int execute();
    // Opens the keypad and shows it without blocking, in front of `owner`
    // (the polling window that asked for it, or the main window).
    void showBeside(QWidget *owner);

    KeypadController &keypad() { return m_keypad; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void refresh();
    void prepare();
    void blink();
    void finish();

    KeypadController &m_keypad;
    QWidget *m_home;
    QLabel *m_state, *m_title, *m_unit, *m_warning, *m_maxFrequency, *m_frequencyUnit, *m_referenceUnit;
    QLabel *m_stopWaiting, *m_releaseWait;
    SevenSegmentDisplay *m_main;
    std::array<QComboBox *, 5> m_monitorBoxes{};
    std::array<QLabel *, 4> m_lines{};
    Led *m_forward, *m_reverse, *m_runLamp, *m_fault, *m_commandLamp, *m_referenceLamp;
    QPushButton *m_run, *m_stop, *m_direction, *m_on, *m_off, *m_close, *m_up, *m_down, *m_help;
    Knob *m_knob;
    QLineEdit *m_reference;
    QComboBox *m_nodes;
    QAction *m_startAction, *m_stopControlAction, *m_scanAction, *m_treeAction, *m_stopAction;
    QTimer *m_blinkTimer;
    bool m_blinkOn = true;
    bool m_refreshing = false;
};
