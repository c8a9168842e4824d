#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The time base: the width of the chart's time window, in fractional days.
struct TrendTimeBase {
    static constexpr int DefaultIndex = 1;
    static constexpr int DefaultKnob = 50;
    static constexpr double FallbackSpan = 0.000034722;

    int index = DefaultIndex; // item of the list
    int knob = DefaultKnob;   // 1..100

    static QStringList items();
    static int itemCount();
    // The item's base value in days; FallbackSpan for an index outside the list.
    static double baseValue(int index);
    double span() const;
    // "10.00 s" for "20 s" at 50; "Time Span:" stands before it.
    QString spanLabel() const;
    // The span at knob 1 without unit, "0.20" for "20 s".
    QString minimumLabel() const;

    // Restores the stored index and knob; a value outside its range selects
    // item 1 and is stored back corrected (a bad knob also sets it to 50).
    static TrendTimeBase restore(QSettings &store);
    void store(QSettings &store) const;
};

// The sample rate: one of n triggered cycles goes to the file.
struct TrendSampleRate {
    static constexpr int CustomItem = 5;
    static QStringList items(); // "1", "5", "10", "15", "20", "Custom"
    // SampleRate of a SampleBox item; `custom` for "Custom".
    static quint16 rateOfItem(int item, quint16 custom);

    // The "Sample Rate" dialog's value of a text, as Enter takes it: the
    // whole-number value stored as an unsigned 16-bit number.
    static quint16 valueOfText(const QString &text);
    // Leaving the field, or showing the dialog: 0 becomes 1.
    static quint16 atLeastOne(quint16 value) { return value == 0 ? 1 : value; }
    // Keys the edit accepts (besides backspace and Enter).
    static bool acceptsCharacter(QChar c) { return c.isDigit() || c == QLatin1Char('-'); }
};

// The trigger: a level gate, or an edge that starts the recording and keeps
// some seconds before it.
struct TrendTrigger {
    static constexpr double MaxPreSeconds = 3600;

    int channel = 0;       // 0 "Auto", 1..6 a channel
    bool fallEdge = false; // "Fall"; else "Rise"
    double level = 0;
    bool singleShot = false;
    // Edge: the recording starts where the value passes through the level
    // (rising or falling) and keeps `preSeconds` before that; before the edge
    // the chart runs but nothing is written. Else the level gate below.
    bool edge = false;
    double preSeconds = 0;

    static QStringList channelItems(); // "Auto", "Signal 1" .. "Signal 6"
    static QStringList edgeItems();    // "Rise", "Fall"
    static QStringList kindItems();    // "Level (gate)", "Edge (pre-trigger)"
    // What the trigger panel says of it: "Auto (no trigger)", "Signal 2, Rise, level 10.00, single shot",
    // "Signal 2, Rise, level 10.00, edge, 2.0 s before".
    QString summary() const;

    // Taking the level from the field: its numeric value (the first 10
    // characters; a text that is no number gives 0), and the field's new text
    // with two decimals.
    static double levelOfText(const QString &text);
    static QString levelText(double level);
    static bool acceptsCharacter(QChar c) { return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.'); }

    // A pass is triggered while the value meets the level: at or above it
    // rising, at or below it falling. A gate, not a crossing.
    bool meets(double value) const { return fallEdge ? value <= level : value >= level; }
    // The edge: from below the level to at or above it rising, from above it
    // to at or below it falling.
    bool crosses(double previous, double value) const
    {
        return fallEdge ? previous > level && value <= level : previous < level && value >= level;
    }
};
