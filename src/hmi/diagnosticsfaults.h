#pragma once

#include <QString>

// The drive's fault codes with their mnemonics and descriptions, as the
// diagnostics window, its report and kdctl show them.
struct DiagnosticsFault {
    QString mnemonic;
    QString description;
    bool known = false;
};

namespace DiagnosticsFaults {
// Codes the table has no entry for keep their number in the description, so
// that a fault of newer firmware is still told apart: "---" and
// "Error (fault code 150)".
DiagnosticsFault fault(int code);
QString mnemonic(int code);
QString description(int code);
// A fault log record: "-" for an empty record (code 0), else the description.
QString recordText(int code);
// The active fault as one line: mnemonic, a space and description.
QString activeText(int code);
} // namespace DiagnosticsFaults
