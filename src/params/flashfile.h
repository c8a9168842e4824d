#pragma once

#include <QString>

class ParameterDatabase;
class Ui;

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

// Reads flash files into the parameter database and writes the empty skeleton.
class FlashFileLoader {
public:
    FlashFileLoader(ParameterDatabase &db, Ui &ui) : m_db(db), m_ui(ui) {}

    // Read and verify the file; with apply, overwrite matching entries and take
    // over its settings. True only when the whole file was read without error
    // and the firmware number and flash name were present.
    bool LoadFlashFile(const QString &fileName, bool apply);

    // Set from outside (the window's Cancel) to stop a running load.
    void RequestAbort() { m_abort = true; }

    static QString FileNameFor(const QString &directory, int firmwareNumber);
    static bool WriteFlashSkeleton(const QString &directory, int firmwareNumber, Ui &ui);

private:
    ParameterDatabase &m_db;
    Ui &m_ui;
    bool m_abort = false;
};
