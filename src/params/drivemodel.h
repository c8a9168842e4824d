#pragma once

#include <QString>

struct DriveModel {
    quint8 Index = 0;    // 1-based position in the model list
    quint32 KvaCode = 0; // high word: voltage class, low word: size code
    QString Name;        // short name, a blank and ModelText(KvaCode)
};

struct FirmwareVersion {
    quint8 Index = 0;    // 1-based position in the firmware list
    quint16 Number = 0;  // 0 = standard software
    QString Name;
};

// The values of the selected model that feed size-dependent limits and defaults.
struct DriveSizeValues {
    float In = 0, Imot = 0, Umot = 0, Nmot = 0, Pmot = 0, Ubrake = 0, Uunder = 0, Umin = 0, Umax = 0;
    QString ShortName;
};

QString ModelText(quint32 kvaCode);
QString CatalogueCode(quint32 kvaCode);
// 0 for a text that is not 7 characters; class 255 for an unknown prefix; size -1 (0xFFFF) for an unknown suffix.
quint32 ParseCatalogueCode(const QString &text);
QString FirmwareText(quint16 number);
// Accepts a KvaCode (decimal or 0x hex) or a catalogue code; false when neither.
bool ParseModelArgument(const QString &text, quint32 *kvaCode);
