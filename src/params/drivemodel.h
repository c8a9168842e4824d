#pragma once

#include <QString>

struct DriveModel {
    quint8 index = 0;    // 1-based position in the model list
    quint32 kvaCode = 0; // high word: voltage class, low word: size code
    QString name;        // short name, a blank and ModelText(KvaCode)
};

struct FirmwareVersion {
    quint8 index = 0;   // 1-based position in the firmware list
    quint16 number = 0; // 0 = standard software
    QString name;
};

// The values of the selected model that feed size-dependent limits and defaults.
struct DriveSizeValues {
    float in = 0, imot = 0, umot = 0, nmot = 0, pmot = 0, ubrake = 0, uunder = 0, umin = 0, umax = 0;
    QString shortName;
};

QString modelText(quint32 kvaCode);
QString catalogueCode(quint32 kvaCode);
// 0 for a text that is not 7 characters; class 255 for an unknown prefix; size -1 (0xFFFF) for an unknown suffix.
quint32 parseCatalogueCode(const QString &text);
QString firmwareText(quint16 number);
// Accepts a KvaCode (decimal or 0x hex) or a catalogue code; false when neither.
bool parseModelArgument(const QString &text, quint32 *kvaCode);
