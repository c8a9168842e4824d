#pragma once

#include <QString>

// The serial reference settings that a flash file may set.
struct SerialReference {
    QString Unit = QStringLiteral("Hz");
    int Max = 400;
    int Min = 0;
    int Step = 100;
    int S = 0;
    int R = 1;
    bool AutoInitMode = false;
    bool RangeGiven = false; // maximum, minimum and step given and valid
    bool SRGiven = false;    // S and R given
    bool UnitGiven = false;
};

// What a flash file leaves behind besides the entries it overwrites.
struct FlashState {
    int Number = 0;
    QString Name;
    QString CaseTitle1 = QStringLiteral("CASE Parameters P1");
    QString CaseTitle2 = QStringLiteral("CASE Parameters P2");
    SerialReference Serial;
};
