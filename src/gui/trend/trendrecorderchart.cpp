// The recorder window's binding of its chart: the chart bar, the settings
// controls, the chart modes, the measurement cursor and playback.

#include "core/ui.h"
#include "gui/trend/signalcolorsdialog.h"
#include "gui/trend/trendcursorpanel.h"
#include "gui/trend/trendrecorderwindow.h"
#include "params/parameterdefinition.h"
#include "trend/trendkeys.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTimer>

#include <qcustomplot.h>

#include <cmath>

namespace {

// The time base span is in days; resetView multiplies by this to get the seconds of the chart's
// keys.
constexpr double SecondsPerDay = 86400.0;

// The swatch shows the colour as its background; QColor::name gives the #rrggbb form.
QString swatchStyle(const QColor &c)
{
    return QStringLiteral("background:%1; border:1px solid black;").arg(c.name());
}

} // namespace

QWidget *TrendRecorderWindow::buildChartBar(QWidget *page)
{
    auto *bar = new QWidget(page);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    // Each mode button's id is int(ChartMode), which lets idClicked turn into a mode and
    // setChartMode find the button to check.
    m_modeButtons = new QButtonGroup(this);
    const struct {
        const char *text, *name;
        ChartMode mode;
        const char *tip;
    } modes[] = {
        {"Normal", "NormalModeOn1", ChartMode::Plot, "Click here to activate cursor, right button to hide cursor"},
        {"Cursor", "CursorModeOn1", ChartMode::Cursor, "CURSOR MODE: Click right mouse button to hide cursor"},
        {"Scroll", "ScrollModeOn1", ChartMode::Scroll, "Hold left mouse button down to scroll"},
        {"Zoom", "ZoomModeOn1", ChartMode::Zoom, "Hold right mouse button down to draw zoom box"},
        {"A/B", "CursorABMode", ChartMode::Markers, "Trend cursors A and B: time between them, differences and means"},
    };
    for (const auto &m : modes) {
        auto *b = new QPushButton(QLatin1String(m.text), bar);
        b->setObjectName(QLatin1String(m.name));
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setToolTip(QLatin1String(m.tip));
        // As wide as the word needs: five modes and the view buttons share a 1024 pixel row.
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 18);
        m_modeButtons->addButton(b, int(m.mode));
        h->addWidget(b);
    }
    // Plot is checked to match the chart's starting mode.
    m_modeButtons->button(int(ChartMode::Plot))->setChecked(true);
    connect(m_modeButtons, &QButtonGroup::idClicked, this, [this](int id) { setChartMode(ChartMode(id)); });
    h->addSpacing(10);
    h->addWidget(new QLabel(QStringLiteral("Cursor signal:"), bar));
    m_timeSelect = new QComboBox(bar);
    m_timeSelect->setObjectName(QStringLiteral("TimeSelect"));
    // The combo's index is the channel index, 0 to 5, shown as 1 to 6.
    m_timeSelect->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                            QStringLiteral("5"), QStringLiteral("6")});
    connect(m_timeSelect, &QComboBox::currentIndexChanged, this, [this](int n) {
        // An index of -1 (no item selected) is ignored.
        if (n >= 0)
            setCursorChannel(n);
    });
    h->addWidget(m_timeSelect);
    m_cursorSwatch = new QLabel(bar);
    m_cursorSwatch->setObjectName(QStringLiteral("CSRCLR"));
    m_cursorSwatch->setFixedSize(18, 18);
    m_cursorSwatch->setToolTip(QStringLiteral("Cursor color"));
    m_cursorSwatch->setStyleSheet(swatchStyle(m_cursorColour));
    m_cursorSwatch->setCursor(Qt::PointingHandCursor);
    // Clicks on the swatch are caught in eventFilter, which opens the colour chooser.
    m_cursorSwatch->installEventFilter(this);
    h->addWidget(m_cursorSwatch);
    h->addSpacing(10);
    m_resetView = new QPushButton(QStringLiteral("Reset view"), bar);
    m_resetView->setObjectName(QStringLiteral("ResetView"));
    m_resetView->setToolTip(QStringLiteral("Back to the whole time window"));
    m_resetView->setAutoDefault(false);
    connect(m_resetView, &QPushButton::clicked, this, &TrendRecorderWindow::resetView);
    h->addWidget(m_resetView);
    m_fitView = new QPushButton(QStringLiteral("Fit whole recording"), bar);
    m_fitView->setObjectName(QStringLiteral("FitView"));
    m_fitView->setToolTip(QStringLiteral("Show every sample of the recording"));
    m_fitView->setAutoDefault(false);
    connect(m_fitView, &QPushButton::clicked, this, &TrendRecorderWindow::fitWholeRecording);
    h->addWidget(m_fitView);
    m_hintLabel = new QLabel(bar);
    m_hintLabel->setObjectName(QStringLiteral("ModeHint"));
    m_hintLabel->setStyleSheet(QStringLiteral("color:#2f4a6d;"));
    // The mode's hint takes the room left over; it never widens the window.
    m_hintLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_hintLabel->setMinimumWidth(40);
    m_hintLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    h->addWidget(m_hintLabel, 1);
    m_timeDisplay = new QLabel(QStringLiteral("-"), bar);
    m_timeDisplay->setObjectName(QStringLiteral("Timedisplay"));
    m_dateDisplay = new QLabel(bar);
    m_dateDisplay->setObjectName(QStringLiteral("Datedisplay"));
    h->addSpacing(10);
    h->addWidget(m_dateDisplay);
    h->addWidget(m_timeDisplay);
    return bar;
}

// ------------------------------------------------------------ settings

void TrendRecorderWindow::applySettings()
{
    const TrendSettings &s = m_recorder.settings;
    // m_filling is raised while the controls are set, so their change handlers (such as
    // onRealValuesToggled) ignore the settings being loaded.
    m_filling = true;
    m_legendBox->setChecked(s.legend);
    m_legendAction->setChecked(s.legend);
    m_ampmBox->setChecked(s.ampm);
    m_grid->setCurrentIndex(s.grid);
    m_yRange->setCurrentIndex(s.yScale);
    m_autoBox->setChecked(s.autoY);
    m_maxBox->setChecked(s.maxY);
    m_minBox->setChecked(s.minY);
    m_realBox->setChecked(s.realValues);
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n)
        m_rows[size_t(n)].width->setCurrentIndex(s.lineWidth[size_t(n)]);
    m_filling = false;
    m_chart->legend->setVisible(s.legend);
    m_chart->applyGrid();
    m_chart->applyAxisFormat();
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n)
        m_chart->applyChannelLook(n);
    refreshSwatches();
    m_chart->setYTitle(s.realValues);
    m_chart->fitYAxis();
    // The signal scaling window's stored maxima; the fixed scale itself starts off.
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n)
        m_recorder.setFixedScale(n, TrendSettings::fixedMaximum(m_store, n), m_recorder.fixedScaleOn(n));
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::storeSettings()
{
    m_recorder.settings.store(m_store);
}

void TrendRecorderWindow::refreshGraphs()
{
    // All graphs are rebuilt from the recorder's samples before the Y axis is checked against
    // them.
    m_chart->setSamples(m_recorder.points());
    TrendSettings &s = m_recorder.settings;
    // A recording in real values that does not fit the axis turns automatic scaling on.
    if (s.realValues && !s.autoY && m_recorder.playbackLoaded() && m_chart->valuesAboveAxis()) {
        s.autoY = s.maxY = s.minY = true;
        m_filling = true;
        m_autoBox->setChecked(true);
        m_maxBox->setChecked(true);
        m_minBox->setChecked(true);
        m_filling = false;
    }
    m_chart->fitYAxis();
    m_dirty = true;
}

void TrendRecorderWindow::refreshSwatches()
{
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n)
        m_rows[size_t(n)].swatch->setStyleSheet(swatchStyle(m_recorder.settings.channelColour(n)));
}

void TrendRecorderWindow::onRealValuesToggled(bool on)
{
    // Ignored while the controls are being filled or before the settings are loaded, so only a
    // user's change asks the question.
    if (m_filling || !m_settingsLoaded)
        return;
    const Ui::Button b =
        m_recorder.ui().ask(MessageId::TrendSwitchReadout, Ui::Warning, TrendText::SwitchReadout, Ui::Yes | Ui::No);
    // On anything but Yes the box goes back under m_filling, which stops this handler from asking
    // again for the reverted state.
    if (b != Ui::Yes) {
        m_filling = true;
        m_realBox->setChecked(!on);
        m_filling = false;
        return;
    }
    m_recorder.settings.realValues = on;
    // The readout mode changes the meaning of every drawn value, so the chart is cleared.
    clearCommand();
}

void TrendRecorderWindow::setLegendShown(bool on)
{
    m_recorder.settings.legend = on;
    m_filling = true;
    m_legendBox->setChecked(on);
    m_legendAction->setChecked(on);
    m_filling = false;
    m_chart->setLegendShown(on);
}

void TrendRecorderWindow::setChannelColour(int n, const QColor &colour)
{
    // An out-of-range channel or an invalid colour, such as a chooser that was cancelled, changes
    // nothing.
    if (n < 0 || n >= TrendRecorder::ChannelCount || !colour.isValid())
        return;
    // The colour is kept as a number in the settings and stored at once, then the line and the
    // swatches are redrawn.
    const unsigned number = TrendSettings::colourNumber(colour);
    m_recorder.settings.colours[size_t(n)] = number;
    TrendSettings::storeColour(m_store, n, number);
    m_chart->applyChannelLook(n);
    refreshSwatches();
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::editSignalColors()
{
    std::array<QColor, SignalColorsDialog::ChannelCount> colours;
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n)
        colours[size_t(n)] = m_recorder.settings.channelColour(n);
    // The dialog starts from the colours in force; it is modal, so nothing else changes until it
    // closes.
    m_colorsDialog->setColours(colours);
    m_colorsDialog->exec();
}

void TrendRecorderWindow::setFixedScale(int n, double maximum, bool on)
{
    m_recorder.setFixedScale(n, maximum, on);
}

void TrendRecorderWindow::onScaleChannelClicked(int channel)
{
    emit scaleChannelRequested(channel);
}

// ------------------------------------------------------------ chart modes and cursor

QString TrendRecorderWindow::chartHint() const
{
    switch (m_chart->mode()) {
    case ChartMode::Plot: return TrendText::HintDraw;
    case ChartMode::Cursor: return TrendText::HintCursor;
    case ChartMode::Scroll: return TrendText::HintScroll;
    case ChartMode::Zoom: return TrendText::HintZoom;
    case ChartMode::Markers: return TrendText::HintMarkers;
    }
    return {};
}

void TrendRecorderWindow::setChartMode(ChartMode mode)
{
    // Modes cannot change while the demo runs.
    if (m_recorder.demoRunning())
        return;
    // Checks the matching button too, for mode changes that come from code such as the right click
    // in chartMousePress.
    if (QAbstractButton *b = m_modeButtons->button(int(mode)))
        b->setChecked(true);
    m_chart->setMode(mode);
    // The cursor's position is kept in every mode but drawn only in Cursor mode, so returning to
    // Cursor mode shows it on the same sample.
    const bool cursor = mode == ChartMode::Cursor;
    if (m_cursorPoint >= 0)
        m_chart->showCursor(m_cursorTime, m_cursorChannel, cursor);
    else
        m_chart->hideCursor();
    if (!cursor) {
        // Without the cursor the labels show the live values again.
        for (int n = 0; n < TrendRecorder::ChannelCount; ++n)
            if (m_recorder.channel(n).hasSignal && !m_recorder.playbackLoaded())
                m_rows[size_t(n)].value->setText(m_recorder.valueLabel(n));
    } else if (m_cursorPoint < 0 && !m_recorder.points().isEmpty()) {
        // The first entry into Cursor mode with samples present puts the cursor on the sample
        // nearest the middle of the time window.
        placeCursor(m_chart->xAxis->range().center());
    }
    // The chart takes the focus so that the arrow keys reach eventFilter, which moves the trend
    // cursors.
    if (mode == ChartMode::Markers)
        m_chart->setFocus();
    updateMarkers();
    m_hintLabel->setText(chartHint());
    m_chart->setToolTip(chartHint());
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::setCursorChannel(int n)
{
    // Out-of-range channels are clamped; 9 becomes 5 and -1 becomes 0.
    m_cursorChannel = qBound(0, n, TrendRecorder::ChannelCount - 1);
    // The combo is set only when it differs, so its currentIndexChanged signal does not call back
    // here with the same channel.
    if (m_timeSelect->currentIndex() != m_cursorChannel)
        m_timeSelect->setCurrentIndex(m_cursorChannel);
    if (m_cursorPoint >= 0)
        m_chart->showCursor(m_cursorTime, m_cursorChannel, m_chart->mode() == ChartMode::Cursor);
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::placeCursor(double time)
{
    const QVector<TrendSample> &points = m_recorder.points();
    // pointAt returns a negative index when no sample fits, for example on an empty chart; the
    // cursor then stays where it was.
    const int at = TrendPlot::pointAt(points, time);
    if (at < 0)
        return;
    m_cursorPoint = at;
    // The cursor snaps to the sample's own time rather than the clicked time, so the line, the
    // tracer and the readout agree.
    m_cursorTime = points[at].time;
    m_chart->showCursor(m_cursorTime, m_cursorChannel, m_chart->mode() == ChartMode::Cursor);
    updateReadout();
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::updateReadout()
{
    if (m_cursorPoint < 0)
        return;
    // The labels as they stand are passed in, so cursorReadout can fall back on them.
    QStringList previous;
    for (const Row &r : m_rows)
        previous << r.value->text();
    const QStringList labels = TrendPlot::cursorReadout(m_recorder.points(), m_cursorPoint, m_recorder.plotChannels(),
                                                        m_recorder.settings.realValues, previous);
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n)
        m_rows[size_t(n)].value->setText(labels.value(n));
}

void TrendRecorderWindow::chartMousePress(QMouseEvent *event)
{
    // Ignored while the recorder's loop is active.
    if (m_recorder.loopActive())
        return;
    // In A/B mode the left and right buttons belong to the trend cursors and go no further.
    if (markerMouse(event))
        return;
    if (event->button() == Qt::MiddleButton) {
        // The middle button starts a pan from this pixel, stored as a dynamic property on the
        // chart that chartMouseMove reads.
        m_chart->setProperty("panFrom", event->position().x());
        return;
    }
    // In Zoom and Scroll modes QCustomPlot handles the press itself, for the zoom box or the drag.
    if (m_chart->mode() == ChartMode::Zoom || m_chart->mode() == ChartMode::Scroll)
        return;
    if (event->button() == Qt::RightButton) {
        // The right button drops back to Plot mode, which hides the cursor line while keeping its
        // position.
        setChartMode(ChartMode::Plot);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // The left button switches to Cursor mode first, so the cursor placed next is drawn.
        if (m_chart->mode() != ChartMode::Cursor)
            setChartMode(ChartMode::Cursor);
        placeCursor(m_chart->xAxis->pixelToCoord(event->position().x()));
    }
}

void TrendRecorderWindow::chartMouseMove(QMouseEvent *event)
{
    if (m_recorder.loopActive())
        return;
    if (event->buttons() & Qt::MiddleButton) {
        // Dragging with the middle button moves the time axis in every mode.
        const double from = m_chart->property("panFrom").toDouble();
        const double x = event->position().x();
        // Pans by the time between the previous and the current pixel; dragging 50 pixels to the
        // right gives a negative amount and moves the window back in time, so the lines follow the
        // mouse.
        panTime(m_chart->xAxis->pixelToCoord(from) - m_chart->xAxis->pixelToCoord(x));
        // The start moves to the current pixel, so each move pans only by its own distance.
        m_chart->setProperty("panFrom", x);
        return;
    }
    if (m_chart->mode() == ChartMode::Cursor && (event->buttons() & Qt::LeftButton))
        placeCursor(m_chart->xAxis->pixelToCoord(event->position().x()));
    markerMouse(event);
}

bool TrendRecorderWindow::markerMouse(QMouseEvent *event)
{
    // A/B mode: the left button places or drags cursor A, the right button cursor B.
    if (m_chart->mode() != ChartMode::Markers)
        return false;
    // A press names its button through button(), while a move only reports the buttons held
    // through buttons(); with both held, cursor A wins.
    const Qt::MouseButtons buttons = event->type() == QEvent::MouseMove ? event->buttons() : event->button();
    const double time = m_chart->xAxis->pixelToCoord(event->position().x());
    if (buttons & Qt::LeftButton)
        placeMarker(Marker::A, time);
    else if (buttons & Qt::RightButton)
        placeMarker(Marker::B, time);
    else
        return false;
    return true;
}

void TrendRecorderWindow::placeMarker(Marker marker, double time)
{
    // The trend cursor snaps to the nearest sample's index; with no sample found it stays where it
    // was.
    const int at = TrendPlot::pointAt(m_recorder.points(), time);
    if (at < 0)
        return;
    m_markerPoints[size_t(marker)] = at;
    updateMarkers();
}

void TrendRecorderWindow::moveMarker(Marker marker, int steps)
{
    const int count = int(m_recorder.points().size());
    int &at = m_markerPoints[size_t(marker)];
    // A cursor not yet placed (-1) is not moved by the keys.
    if (count == 0 || at < 0)
        return;
    // Clamped to the samples; cursor A on sample 0 moved one step left stays on 0.
    at = qBound(0, at + steps, count - 1);
    updateMarkers();
}

TrendPlot::TrendCursorSpan TrendRecorderWindow::markerSpan() const
{
    return TrendPlot::cursorSpan(m_recorder.points(), m_markerPoints[0], m_markerPoints[1], m_recorder.plotChannels());
}

void TrendRecorderWindow::clearMarkers()
{
    // -1 means not placed; updateMarkers then hides both lines and the panel shows placeholders.
    m_markerPoints = {-1, -1};
    updateMarkers();
}

void TrendRecorderWindow::updateMarkers()
{
    const QVector<TrendSample> &points = m_recorder.points();
    bool placed = false;
    for (int m = 0; m < 2; ++m) {
        const int at = m_markerPoints[size_t(m)];
        // The index is checked against the current samples, so a cursor whose sample has been
        // cleared is hidden rather than read out of range.
        const bool shown = at >= 0 && at < points.size();
        m_chart->showMarker(Marker(m), shown ? points[at].time : 0, shown);
        placed = placed || shown;
    }
    // The panel shows while either cursor is placed or the A/B mode is active.
    m_cursorPanel->setVisible(placed || m_chart->mode() == ChartMode::Markers);
    std::array<QString, TrendChannelCount> names;
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n)
        names[size_t(n)] = m_recorder.channel(n).name;
    m_cursorPanel->showSpan(markerSpan(), m_recorder.plotChannels(), names);
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::zoomTime(double factor, double time)
{
    m_chart->zoomTime(factor, time);
}

void TrendRecorderWindow::panTime(double seconds)
{
    m_chart->panTime(seconds);
}

void TrendRecorderWindow::rememberWindow(double start)
{
    m_rememberedStart = start;
    m_rememberedSet = true;
}

void TrendRecorderWindow::resetView()
{
    // Span of the time base in seconds; a span of 0.5 day gives 43200 s.
    const double span = m_recorder.timeBase.span() * SecondsPerDay;
    // A loaded recording shows its playback window; otherwise the remembered start with the time
    // base's span; with neither, only the Y axis is fitted again.
    if (m_playback.loaded())
        m_chart->xAxis->setRange(m_playback.left(), m_playback.right());
    else if (m_rememberedSet)
        m_chart->xAxis->setRange(m_rememberedStart, m_rememberedStart + span);
    m_chart->fitYAxis();
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::clearCommand()
{
    const TrendSettings &s = m_recorder.settings;
    m_chart->setYTitle(s.realValues);
    // In percent mode the Y axis returns to the fixed scale before the samples go.
    if (!s.realValues)
        m_chart->yAxis->setRange(s.yMinimum(), TrendSettings::YMaximum);
    // Automatic playback is stopped first, so no clock tick moves a window over the cleared chart.
    if (m_playback.automatic())
        toggleAutomatic();
    m_recorder.clearChart();
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n)
        m_rows[size_t(n)].value->setText(QString::number(n + 1) + QStringLiteral(": "));
    m_chart->hideCursor();
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::copyToClipboard()
{
    // The chart as it stands on screen, at the widget's size, goes to the clipboard as a pixmap.
    QGuiApplication::clipboard()->setPixmap(m_chart->toPixmap());
}

// ------------------------------------------------------------ playback

void TrendRecorderWindow::showPlaybackWindow()
{
    // The chart shows the playback window and the bar follows it.
    m_chart->xAxis->setRange(m_playback.left(), m_playback.right());
    m_playbackBar->showPosition(m_playback);
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

void TrendRecorderWindow::onPlaybackButton(TrendPlaybackBar::Button button)
{
    switch (button) {
    case TrendPlaybackBar::Button::FastReverse: playbackCommand(&TrendPlayback::fastReverse); break;
    case TrendPlaybackBar::Button::Reverse: playbackCommand(&TrendPlayback::reverse); break;
    case TrendPlaybackBar::Button::Forward: playbackCommand(&TrendPlayback::forward); break;
    case TrendPlaybackBar::Button::FastForward: playbackCommand(&TrendPlayback::fastForward); break;
    case TrendPlaybackBar::Button::Home:
        // Home during automatic playback stops it instead of jumping to the start.
        if (m_playback.automatic())
            toggleAutomatic();
        else
            playbackCommand(&TrendPlayback::home);
        break;
    case TrendPlaybackBar::Button::Automatic: toggleAutomatic(); break;
    }
}

void TrendRecorderWindow::fitWholeRecording()
{
    const QVector<TrendSample> &points = m_recorder.points();
    if (points.isEmpty())
        return;
    double first = points.first().time;
    double last = points.last().time;
    // A single sample, or samples with one time, get one second of width so the range is not
    // empty.
    if (last <= first)
        last = first + 1;
    // A little room at both ends, so the first and last samples are not on the frame.
    const double margin = (last - first) * 0.01;
    m_chart->xAxis->setRange(first - margin, last + margin);
    m_chart->fitYAxis();
    m_chart->replot(QCustomPlot::rpQueuedReplot);
}

// Runs one of TrendPlayback's step methods through a member pointer, then shows the new window;
// nothing happens without a loaded recording or while the loop is active.
void TrendRecorderWindow::playbackCommand(void (TrendPlayback::*step)())
{
    if (!m_playback.loaded() || m_recorder.loopActive())
        return;
    (m_playback.*step)();
    showPlaybackWindow();
}

void TrendRecorderWindow::toggleAutomatic()
{
    m_playback.toggleAutomatic();
    // The window's clock runs at the playback's interval, so the tick rate follows automatic
    // playback being on or off.
    m_clock->setInterval(m_playback.interval());
    updatePlaybackControls();
}

void TrendRecorderWindow::updatePlaybackControls()
{
    const bool running = m_recorder.running() || m_recorder.loopActive();
    const bool automatic = m_playback.automatic();
    m_playbackBar->showState(m_playback, running);
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n) {
        const bool has = m_recorder.channel(n).hasSignal;
        // During automatic playback the value labels and the channel switches are disabled; the
        // switches are also disabled while the recorder runs.
        m_rows[size_t(n)].value->setEnabled(has && !automatic);
        m_rows[size_t(n)].on->setEnabled(has && !automatic && !running);
    }
}

void TrendRecorderWindow::clockTick()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_timeDisplay->setText(now.toString(m_recorder.settings.clockFormat()));
    m_dateDisplay->setText(now.toString(QStringLiteral("MM/dd/yyyy")));
    if (!m_recorder.loopActive()) {
        // The mode hint is refreshed on each tick except while the loop is active.
        m_hintLabel->setText(chartHint());
        m_chart->setToolTip(chartHint());
    }
    if (!m_playback.automatic())
        return;
    bool signalsOn = false;
    for (int n = 0; n < TrendRecorder::ChannelCount; ++n) {
        const TrendChannel &c = m_recorder.channel(n);
        // Playback needs at least one channel that has a signal chosen (choice above 0) and is
        // switched on.
        signalsOn = signalsOn || (c.choice > 0 && c.on);
    }
    switch (m_playback.tick(signalsOn)) {
    case TrendPlayback::Tick::Moved: showPlaybackWindow(); break;
    case TrendPlayback::Tick::Ended: // automatic playback ended at the recording's end
        m_clock->setInterval(m_playback.interval());
        updatePlaybackControls();
        break;
    case TrendPlayback::Tick::NoSignals:
        // The clock is stopped while the warning is open, so no tick runs under the modal message,
        // and it is started again afterwards.
        m_clock->stop();
        m_recorder.ui().ask(MessageId::TrendNoPlaybackSignals, Ui::Warning, TrendText::NoPlaybackSignals, Ui::Ok);
        m_clock->start(m_playback.interval());
        updatePlaybackControls();
        break;
    case TrendPlayback::Tick::Idle: break;
    }
}

bool TrendRecorderWindow::eventFilter(QObject *watched, QEvent *event)
{
    // In A/B mode the left and right arrows move a trend cursor one sample; other keys go on to
    // the base filter.
    if (watched == m_chart && event->type() == QEvent::KeyPress && m_chart->mode() == ChartMode::Markers) {
        // The arrow keys move cursor A by one sample, with Shift cursor B.
        auto *key = static_cast<QKeyEvent *>(event);
        const int step = key->key() == Qt::Key_Left ? -1 : key->key() == Qt::Key_Right ? 1 : 0;
        if (step != 0) {
            moveMarker(key->modifiers() & Qt::ShiftModifier ? Marker::B : Marker::A, step);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_cursorSwatch) {
            // A press on the cursor swatch opens the chooser; only a valid colour changes the
            // cursor's swatch and pen.
            const QColor c = chooseColour(m_cursorColour, QStringLiteral("Cursor"));
            if (c.isValid()) {
                m_cursorColour = c;
                m_cursorSwatch->setStyleSheet(swatchStyle(c));
                m_chart->setCursorColour(c);
            }
            return true;
        }
        for (int n = 0; n < TrendRecorder::ChannelCount; ++n) {
            if (watched == m_rows[size_t(n)].swatch) {
                // setChannelColour ignores an invalid colour, so cancelling the chooser leaves the
                // channel as it was.
                setChannelColour(
                    n, chooseColour(m_recorder.settings.channelColour(n), QStringLiteral("Signal %1").arg(n + 1)));
                return true;
            }
        }
    }
    // Everything not handled here goes to the dialog's own filter.
    return QDialog::eventFilter(watched, event);
}
