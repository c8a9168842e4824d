#pragma once

#include "monitor/metersettings.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QComboBox;
class QLabel;
class QRadioButton;
class SevenSegmentDisplay;

// "Meter Selection": the meter type, the LED display's colour, the strip
// chart's colour and time span of one monitor channel, with a sample of each
// meter to click on.
class MeterSelectionDialog : public QDialog {
    Q_OBJECT
public:
    explicit MeterSelectionDialog(QWidget *parent = nullptr);

    // Shows the channel's choice; the stored values are capped on the way in.
    void setSelection(const MeterSelection &selection);
    // What the window shows now.
    MeterSelection selection() const;

    QRadioButton *typeButton(int type) const { return m_types[size_t(type)]; }
    QWidget *sample(int type) const { return m_samples[size_t(type)]; }
    QComboBox *ledColourBox() const { return m_ledColour; }
    QComboBox *chartColourBox() const { return m_chartColour; }
    QComboBox *timeSpanBox() const { return m_timeSpan; }
    QLabel *colourDot() const { return m_dot; }

    // Runs the window for one channel: the accepted choice, or the one given
    // when cancelled.
    static MeterSelection choose(QWidget *parent, int channel, const MeterSelection &current, bool *accepted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateDot();

    std::array<QRadioButton *, MeterSelection::TypeCount> m_types{};
    std::array<QWidget *, MeterSelection::TypeCount> m_samples{};
    QButtonGroup *m_group = nullptr;
    QComboBox *m_ledColour = nullptr;
    QComboBox *m_chartColour = nullptr;
    QComboBox *m_timeSpan = nullptr;
    QLabel *m_dot = nullptr;
    SevenSegmentDisplay *m_digits = nullptr;
    int m_typeOnShow = 0;
};
