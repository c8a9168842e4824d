/*
 * Holds the diagnostics window's fixed user-visible strings. They are inline constants in a
 * header, so every file that includes it shares one `QString` per name and needs no separate
 * definition.
 */
#pragma once

#include <QString>

// The diagnostics window's fixed texts: captions, messages and status lines.
namespace DiagnosticsText {
inline const QString WindowTitle = QStringLiteral("Status and Fault Diagnoses");
inline const QString CaptionOnline = QStringLiteral("KD Series Drive Status : ONLINE");
inline const QString CaptionOffline = QStringLiteral("KD Series Drive Status : OFFLINE");
inline const QString NoNetwork = QStringLiteral("No Network");
// A single string in which a carriage return separates the two sentences. It is shown exactly as
// written.
inline const QString Offline = QStringLiteral(
    "You are currently OFFLINE, in order to view status real-time you must first estabilish communication with the "
    "unit.\rSelect the \"Go Online\" option from the main window to establish communication.");
inline const QString ScanFirst = QStringLiteral("Please scan network first !");
inline const QString ScanQuestion = QStringLiteral("Network has not been scanned !, would you like to scan it now ?");
inline const QString CommFailed = QStringLiteral("Communication failed no Status Report Available");
inline const QString LinkOnline = QStringLiteral("ONLINE");
inline const QString LinkOffline = QStringLiteral("OFFLINE");
// Each status text starts with a space that is part of the string, so callers add nothing in front
// of the words.
inline const QString StatusDemo = QStringLiteral(" STATUS: DEMO RUNNING");
inline const QString StatusActive = QStringLiteral(" STATUS: ACTIVE");
// The idle form adds the hint to press start. `StatusOff` below is the same status without the
// hint.
inline const QString StatusIdle =
    QStringLiteral(" STATUS: OFF (Click start button to activate real-time status and diagnostics)");
inline const QString StatusOff = QStringLiteral(" STATUS: OFF");
inline const QString ReportDemo = QStringLiteral("DEMO MODE");
inline const QString HelpTopic = QStringLiteral("Diagnostics_Panel");
} // namespace DiagnosticsText
