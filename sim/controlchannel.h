#pragma once

// The control channel: one command per line, one answer line ("OK",
// "VALUE n" or "ERR text"); help prints its lines before the final "OK".

#include "modbusslave.h"

#include <QStringList>

class ControlChannel {
public:
    explicit ControlChannel(ModbusSlave &slave) : m_slave(slave) {}
    // Runs one command. `lines` receives lines to print before the answer.
    QString execute(const QString &line, QStringList *lines, bool *quit);
    static QStringList helpText();

private:
    SimDrive *stationArg(const QString &text, QString *error);
    ModbusSlave &m_slave;
};

// Decimal or 0x hexadecimal.
bool parseNumber(const QString &text, qint64 *value);
