#pragma once

#include <QByteArray>
#include <QString>

// --verbose: every request and reply in hexadecimal with a timestamp, on
// standard error (standard output carries the control channel).
namespace SimLog {
void setVerbose(bool on);
bool verbose();
void frame(const QString &link, const char *direction, const QByteArray &bytes, const QString &note = QString());
void note(const QString &text); // always shown, on standard error
} // namespace SimLog
