#pragma once

// The layout of the diagnostics window's one-page status report: title with
// date and time, project and user, the seventeen lamp states, the drive and
// motor signals, the analog signals, the inputs and outputs, the active fault
// with two fault records, the online state, the drive's counters, the project information and the
// footer. The window fills it by the object names used here.

#include "report/reportmodel.h"

class StatusReportLayout {
public:
    static constexpr int LampCount = 17;
    static constexpr int DriveSignalCount = 7;
    static constexpr int MotorSignalCount = 6;
    static constexpr int CounterCount = 4; // trips, power-on hours, running hours, starts

    static ReportModel create();
    static QString title() { return QStringLiteral("Status Report"); }
    // The export's proposed file name and the e-mail attachment's name, without extension.
    static QString fileBaseName() { return QStringLiteral("KD PROJECT Status"); }
    static QString footerLine() { return QStringLiteral("KD Series Orvex Software"); }

    // "LBL1" .. "LBL17", "VAL1" .. "VAL7", "MOT1" .. "MOT6".
    static QString lampObject(int n) { return QStringLiteral("LBL%1").arg(n); }
    static QString driveSignalObject(int n) { return QStringLiteral("VAL%1").arg(n); }
    static QString motorSignalObject(int n) { return QStringLiteral("MOT%1").arg(n); }
    // "CNT1" .. "CNT4".
    static QString counterObject(int n) { return QStringLiteral("CNT%1").arg(n); }
    // The captions printed beside them, in the same order.
    static const QStringList &lampCaptions();
    static const QStringList &driveSignalCaptions();
    static const QStringList &motorSignalCaptions();
    static const QStringList &counterCaptions();
};
