/*
 * Checks, one widget and action per row, that a widget repaints when an action changes what it
 * shows and stays unpainted when it does not. Each Case builds the widget in a known state and
 * applies one action. The test shows the widget beside a plain probe in one window, counts Paint
 * events with event filters, and uses a probe repaint as a marker that paints already queued have
 * been delivered. Rows cover identical values, values that round to the same text or segment
 * count, refused input, and setters whose effect is hidden by the current state.
 */
#include "gui/widgets/angulargauge.h"
#include "gui/widgets/knob.h"
#include "gui/widgets/led.h"
#include "gui/widgets/ledbar.h"
#include "gui/widgets/lineargauge.h"
#include "gui/widgets/sevensegmentdisplay.h"
#include "gui/widgets/slidingscale.h"
#include "gui/widgets/switchindicator.h"

#include <QHBoxLayout>
#include <QTest>

#include <functional>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Public so the test can read it and set it back to zero between phases.
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the paint event reach the widget, so counting never stops the
        // widget from drawing.
        return false;
    }
};

struct Case {
    const char *name;
    std::function<QWidget *()> make;    // the widget in its starting state
    std::function<void(QWidget *)> act; // what the program does to it
    bool repaints;
};

// The cast is unchecked, so each Case's act must use the same type that its make returns.
template<typename W> W *as(QWidget *w)
{
    return static_cast<W *>(w);
}

QWidget *gauge()
{
    auto *g = new AngularGauge;
    g->setRange(0, 60);
    g->setColourBands({{48, Qt::green}, {54, Qt::yellow}, {60, Qt::red}});
    g->setLabel("Hz");
    // Setting 30 gives the rows that reset or hide a maximum indicator a recorded value to act on.
    g->setValue(30);
    return g;
}

QWidget *display()
{
    auto *d = new SevenSegmentDisplay;
    d->setDecimals(1);
    d->setValue(31.5);
    return d;
}

QWidget *ledBar()
{
    auto *b = new LedBar;
    b->setPercent(50); // ten of twenty lit
    return b;
}

QWidget *lamp()
{
    return new Led(QStringLiteral("RUN"));
}

const QList<Case> &cases()
{
    // Rows expecting no paint involve nothing visible changing: 31.49 at one decimal shows as 31.5
    // again, 51 percent still lights ten of twenty segments (10.2 rounds to 10), and blinking or a
    // new on colour has no effect while the lamp or switch is off.
    static const QList<Case> list = {
        {"gauge: same value", gauge, [](QWidget *w) { as<AngularGauge>(w)->setValue(30); }, false},
        {"gauge: value beyond the end it rests at", gauge,
         [](QWidget *w) {
             // Going to 60 first parks the needle at the end; 70 then leaves the needle there but
             // changes the reading, which the row expects to repaint.
             as<AngularGauge>(w)->setValue(60);
             as<AngularGauge>(w)->setValue(70);
         },
         true},
        {"gauge: same range", gauge, [](QWidget *w) { as<AngularGauge>(w)->setRange(0, 60); }, false},
        {"gauge: same label", gauge, [](QWidget *w) { as<AngularGauge>(w)->setLabel("Hz"); }, false},
        {"gauge: same bands", gauge,
         [](QWidget *w) {
             as<AngularGauge>(w)->setColourBands({{48, Qt::green}, {54, Qt::yellow}, {60, Qt::red}});
         },
         false},
        {"gauge: new value", gauge, [](QWidget *w) { as<AngularGauge>(w)->setValue(31); }, true},
        {"gauge: hiding a shown maximum indicator", gauge,
         [](QWidget *w) { as<AngularGauge>(w)->setMaximumIndicatorVisible(false); }, true},
        {"gauge: reset of a recorded maximum", gauge, [](QWidget *w) { as<AngularGauge>(w)->resetMaximum(); }, true},
        {"gauge: reset with nothing recorded",
         [] {
             // Resetting once while building leaves nothing recorded, so the action's second reset
             // changes nothing on screen.
             QWidget *g = gauge();
             as<AngularGauge>(g)->resetMaximum();
             return g;
         },
         [](QWidget *w) { as<AngularGauge>(w)->resetMaximum(); }, false},
        {"gauge: disabled", gauge, [](QWidget *w) { w->setEnabled(false); }, true},
        {"linear: same orientation", [] { return new LinearGauge; },
         [](QWidget *w) { as<LinearGauge>(w)->setOrientation(Qt::Horizontal); }, false},
        {"sliding: same span", [] { return new SlidingScale; }, [](QWidget *w) { as<SlidingScale>(w)->setSpan(100); },
         false},
        {"sliding: refused span", [] { return new SlidingScale; }, [](QWidget *w) { as<SlidingScale>(w)->setSpan(0); },
         false},
        {"display: same value", display, [](QWidget *w) { as<SevenSegmentDisplay>(w)->setValue(31.5); }, false},
        {"display: value with the same text", display, [](QWidget *w) { as<SevenSegmentDisplay>(w)->setValue(31.49); },
         false},
        {"display: new value", display, [](QWidget *w) { as<SevenSegmentDisplay>(w)->setValue(31.6); }, true},
        {"display: same colour", display,
         [](QWidget *w) { as<SevenSegmentDisplay>(w)->setDigitColour(QColor(0, 255, 0)); }, false},
        {"led bar: same segments lit", ledBar, [](QWidget *w) { as<LedBar>(w)->setPercent(51); }, false},
        {"led bar: one more segment", ledBar, [](QWidget *w) { as<LedBar>(w)->setPercent(55); }, true},
        {"led: same state", lamp, [](QWidget *w) { as<Led>(w)->setOn(false); }, false},
        {"led: blinking while off", lamp, [](QWidget *w) { as<Led>(w)->setBlinking(true); }, false},
        {"led: on", lamp, [](QWidget *w) { as<Led>(w)->setOn(true); }, true},
        {"knob: same value", [] { return new Knob; }, [](QWidget *w) { as<Knob>(w)->setValue(0); }, false},
        {"knob: new value", [] { return new Knob; }, [](QWidget *w) { as<Knob>(w)->setValue(5); }, true},
        {"switch: same state", [] { return new SwitchIndicator; },
         [](QWidget *w) { as<SwitchIndicator>(w)->setOn(false); }, false},
        {"switch: on colour while off", [] { return new SwitchIndicator; },
         [](QWidget *w) { as<SwitchIndicator>(w)->setOnColour(Qt::blue); }, false},
        {"switch: on", [] { return new SwitchIndicator; }, [](QWidget *w) { as<SwitchIndicator>(w)->setOn(true); },
         true},
    };
    return list;
}

} // namespace

class TestRepaint : public QObject {
    Q_OBJECT

private slots:
    void repaintsOnlyOnChange_data();
    void repaintsOnlyOnChange();
};

void TestRepaint::repaintsOnlyOnChange_data()
{
    QTest::addColumn<int>("index");
    // cases() is a function-local static built once, so the indices stored as row data still point
    // at the same entries when the test runs.
    for (int i = 0; i < cases().size(); ++i)
        QTest::newRow(cases().at(i).name) << i;
}

void TestRepaint::repaintsOnlyOnChange()
{
    QFETCH(int, index);
    const Case &c = cases().at(index);

    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    QWidget *widget = c.make();
    auto *probe = new QWidget; // a neighbour whose repaint marks that pending paints are done
    probe->setMinimumSize(20, 20);
    layout->addWidget(widget);
    layout->addWidget(probe);
    window.show();
    // The window must be exposed first, or the paints from showing it could land after the
    // counters are cleared.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    PaintCounter widgetPaints;
    PaintCounter probePaints;
    widget->installEventFilter(&widgetPaints);
    probe->installEventFilter(&probePaints);
    // Waiting for the probe's own paint means the paints from showing the window have been
    // delivered before both counters are reset.
    probe->update();
    QTRY_VERIFY(probePaints.paints > 0);
    widgetPaints.paints = 0;
    probePaints.paints = 0;

    c.act(widget);
    if (c.repaints) {
        QTRY_VERIFY(widgetPaints.paints > 0);
    } else {
        // An absence of paints cannot be awaited directly, so the probe is repainted and the
        // widget's count is checked only after that paint, on the assumption that any repaint the
        // action queued would be delivered by then.
        probe->update();
        QTRY_VERIFY(probePaints.paints > 0);
        QCOMPARE(widgetPaints.paints, 0);
    }
}

QTEST_MAIN(TestRepaint)
#include "tst_repaint.moc"
