#pragma once

#include <QColor>
#include <QDialog>

#include <array>
#include <functional>

class QPushButton;

// "Signal Colors": the six channel colours, each changed with its "Change"
// button through the colour dialog. A change takes effect at once (the
// recorder applies and stores it); "&Accept" and "&Cancel" only close.
class SignalColorsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int ChannelCount = 6;

    explicit SignalColorsDialog(QWidget *parent = nullptr);

    // The swatches take these colours; called before each showing.
    void setColours(const std::array<QColor, ChannelCount> &colours);
    std::array<QColor, ChannelCount> colours() const { return m_colours; }

    // The colour dialog; the recorder passes its own.
    std::function<QColor(const QColor &initial, const QString &title)> chooseColour;

    // "Change" n: the colour dialog, then the new colour everywhere at once.
    void change(int n);

signals:
    void colourChanged(int n, const QColor &colour);

private:
    void paintSwatch(int n);

    std::array<QColor, ChannelCount> m_colours;
    std::array<QPushButton *, ChannelCount> m_swatches{};
};
