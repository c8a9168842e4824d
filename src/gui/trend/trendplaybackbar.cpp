/*
 * Shows a TrendPlayback in three controls and turns user actions into signals: the six buttons
 * emit buttonClicked, the position slider emits positionChosen, and the speed slider forwards its
 * value as speedChanged. showState sets the slider's range, steps and which controls are enabled,
 * while showPosition only moves the handle. Both set the slider from code under m_filling, so
 * those changes are not reported back as the user's choice.
 */
#include "gui/trend/trendplaybackbar.h"

#include "trend/trendplot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

TrendPlaybackBar::TrendPlaybackBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlaybackBar"));
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(QStringLiteral("Playback:"), this));
    // The table's order must follow the Button enum, because each click emits Button(i) and
    // showState finds Home by its enum index.
    const struct {
        const char *text, *name, *tip;
    } buttons[] = {
        {"<<", "FASTREVERSE", "Back 1 s"},     {"<", "REVNORMAL", "Back 0.1 s"},
        {">", "FWDNORMAL", "Forward 0.1 s"},   {">>", "FASTFORWARD", "Forward 1 s"},
        {"Home", "HOME", "Back to the start"}, {"Auto", "AUTOMATIC", "Automatic playback"},
    };
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        auto *b = new QPushButton(QLatin1String(buttons[i].text), this);
        b->setObjectName(QLatin1String(buttons[i].name));
        b->setToolTip(QLatin1String(buttons[i].tip));
        b->setAutoDefault(false);
        b->setFixedWidth(48);
        m_buttons[i] = b;
        h->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { emit buttonClicked(Button(i)); });
    }

    m_bar = new QSlider(Qt::Horizontal, this);
    m_bar->setObjectName(QStringLiteral("PLAYBACKBAR"));
    // An empty 0 to 0 range until a recording is loaded.
    m_bar->setRange(0, 0);
    m_bar->setToolTip(QStringLiteral("Position in the recording"));
    connect(m_bar, &QSlider::valueChanged, this, [this](int p) {
        // Moves made by showState or showPosition happen under m_filling and are not reported as
        // the user's choice.
        if (m_filling)
            return;
        m_position->setText(QString::number(p));
        emit positionChosen(p);
    });
    h->addWidget(m_bar, 1);
    m_position = new QLabel(QStringLiteral("0"), this);
    m_position->setObjectName(QStringLiteral("PlaybackPosition"));
    m_position->setMinimumWidth(50);
    h->addWidget(m_position);
    h->addWidget(new QLabel(QStringLiteral("Speed:"), this));
    m_speed = new QSlider(Qt::Horizontal, this);
    m_speed->setObjectName(QStringLiteral("Speedbar"));
    m_speed->setRange(TrendPlayback::MinimumSpeed, TrendPlayback::MaximumSpeed);
    m_speed->setValue(TrendPlayback::DefaultSpeed);
    m_speed->setToolTip(QStringLiteral("Playback Speed"));
    m_speed->setFixedWidth(110);
    connect(m_speed, &QSlider::valueChanged, this, &TrendPlaybackBar::speedChanged);
    h->addWidget(m_speed);
}

int TrendPlaybackBar::speed() const
{
    return m_speed->value();
}

void TrendPlaybackBar::showPosition(const TrendPlayback &playback)
{
    // The bar shows where the window stands, however it got there.
    if (!playback.loaded())
        return;
    if (m_bar->value() != playback.position()) {
        m_filling = true;
        m_bar->setValue(playback.position());
        m_filling = false;
    }
    m_position->setText(QString::number(playback.position()));
    // A click beside the handle moves half a window, a step the chart shows.
    m_bar->setPageStep(qMax(1, playback.linesPerWindow() / 2));
    // A single step is a tenth of the page step; 200 lines per window give a page of 100 and a
    // single step of 10, and fewer than 20 lines give 1.
    m_bar->setSingleStep(qMax(1, playback.linesPerWindow() / 20));
}

void TrendPlaybackBar::showState(const TrendPlayback &playback, bool running)
{
    // Controls count as usable only with a recording loaded and the recorder not running.
    const bool loaded = playback.loaded() && !running;
    const bool automatic = playback.automatic();
    // The range is reset only when the line count or the lower bound changed, so a repeated call
    // keeps the handle where it is; the handle goes back to 1 while the label shows the line
    // count.
    if (playback.loaded() && (m_bar->maximum() != playback.lineCount() || m_bar->minimum() != 1)) {
        m_filling = true;
        m_bar->setRange(1, qMax(1, playback.lineCount()));
        m_bar->setValue(1);
        // A click beside the handle moves half a window, a step the chart shows.
        m_bar->setPageStep(qMax(1, playback.linesPerWindow() / 2));
        m_bar->setSingleStep(qMax(1, playback.linesPerWindow() / 20));
        m_filling = false;
        m_position->setText(QString::number(playback.lineCount()));
    } else if (!playback.loaded() && m_bar->maximum() != 0) {
        m_filling = true;
        m_bar->setRange(0, 0);
        m_filling = false;
        m_position->setText(QStringLiteral("0"));
    }
    // During automatic playback the bar and the buttons are disabled, so only Home (re-enabled
    // below) and the speed stay usable.
    m_bar->setEnabled(loaded && !automatic);
    m_speed->setEnabled(loaded);
    for (QPushButton *b : m_buttons)
        b->setEnabled(loaded && !automatic);
    m_buttons[size_t(Button::Home)]->setEnabled(loaded); // HOME ends automatic playback
}
