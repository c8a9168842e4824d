#pragma once

#include "params/flashstate.h"

#include <QString>

class ParameterDatabase;
class QIODevice;
class Ui;

// Reads flash files into the parameter database and writes the empty skeleton.
class FlashFileLoader {
public:
    FlashFileLoader(ParameterDatabase &db, Ui &ui) : m_db(db), m_ui(ui) {}

    // Read and verify the file; with apply, overwrite matching entries and take
    // over its settings. True only when the whole file was read without error
    // and the firmware number and flash name were present.
    bool loadFlashFile(const QString &fileName, bool apply);
    // The same from an open device (closed at the end); fileName starts the messages.
    bool loadFlashFile(QIODevice &device, const QString &fileName, bool apply);

    // Set from outside (the window's Cancel) to stop a running load.
    void requestAbort() { m_abort = true; }

    static QString fileNameFor(const QString &directory, int firmwareNumber);
    static bool writeFlashSkeleton(const QString &directory, int firmwareNumber, Ui &ui);

private:
    // Every load starts from the defaults of the serial reference settings.
    void resetSerialReference();

    ParameterDatabase &m_db;
    Ui &m_ui;
    bool m_abort = false;
};
