#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QSlider;
class TrendPlayback;

// The playback bar under the recorder's chart: the six playback buttons, the
// bar over the loaded recording with the position beside it, and the speed of
// automatic playback. It shows a TrendPlayback and says what the user asked
// for; the window moves the recording.
class TrendPlaybackBar : public QWidget {
    Q_OBJECT
public:
    enum class Button { FastReverse, Reverse, Forward, FastForward, Home, Automatic };

    explicit TrendPlaybackBar(QWidget *parent = nullptr);

    // The bar's range, position and steps as the playback stands; `running`
    // (the recorder runs) disables everything.
    void showState(const TrendPlayback &playback, bool running);
    // Only the position, after the window moved.
    void showPosition(const TrendPlayback &playback);
    int speed() const;

signals:
    void buttonClicked(TrendPlaybackBar::Button button);
    void positionChosen(int position);
    void speedChanged(int speed);

private:
    std::array<QPushButton *, 6> m_buttons{};
    QSlider *m_bar = nullptr;
    QLabel *m_position = nullptr;
    QSlider *m_speed = nullptr;
    bool m_filling = false;
};
