#pragma once

#include <QString>

// The serial reference settings that a flash file may set.
struct SerialReference {
    QString unit = QStringLiteral("Hz");
    int max = 400;
    int min = 0;
    int step = 100;
    int s = 0;
    int r = 1;
    bool autoInitMode = false;
    bool rangeGiven = false; // maximum, minimum and step given and valid
    bool srGiven = false;    // S and R given
    bool unitGiven = false;
};

// What a flash file leaves behind besides the entries it overwrites.
struct FlashState {
    int number = 0;
    QString name;
    QString caseTitle1 = QStringLiteral("CASE Parameters P1");
    QString caseTitle2 = QStringLiteral("CASE Parameters P2");
    SerialReference serial;
};
