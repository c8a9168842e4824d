#pragma once

#include "link/commsettings.h"

#include <QStringList>

#include <memory>

class LinkTraceLog;
class QFile;

// The line options every drive command of kdctl takes: serial (--port, --baud,
// --parity, --stop, --echo, --rts), MODBUS/TCP (--tcp) or MODBUS RTU over TCP
// through a gateway (--rtu-tcp), and --station,
// --response-delay, --tx-delay.
struct LinkOptions {
    CommSettings settings; // defaults of a settings store without values
    QString port;
    QString tcp;
    QString rtuTcp;
    // --trace: the file (or "-" for standard error) that gets every request and reply.
    QString tracePath;
    std::shared_ptr<QFile> traceFile;
    std::shared_ptr<LinkTraceLog> trace;
    QString line() const { return !port.isEmpty() ? port : !tcp.isEmpty() ? tcp : rtuTcp; }
};

// The help text of the line options, for the commands' own help texts.
#define KD_LINK_OPTIONS_HELP                                                                                           \
    "  The line, serial:\n"                                                                                            \
    "    --port DEVICE                serial device (a USB adapter, a virtual drive's pty)\n"                          \
    "    --baud B                     4800, 9600, 19200 or 38400; default 19200\n"                                     \
    "    --parity none|odd|even       default even\n"                                                                  \
    "    --stop 1|2                   default 1\n"                                                                     \
    "    --echo                       a two-wire adapter that echoes every request\n"                                  \
    "    --rts                        RTS control for an additional RS232 converter\n"                                 \
    "  or MODBUS/TCP:\n"                                                                                               \
    "    --tcp ADDRESS[:PORT]         the drive's IPv4 address; port 502 when none is given\n"                         \
    "  or MODBUS RTU over TCP (a serial device server or gateway passing RTU frames):\n"                               \
    "    --rtu-tcp HOST[:PORT]        the gateway's host name or address; port 502 when none\n"                        \
    "                                 is given\n"                                                                      \
    "  and:\n"                                                                                                         \
    "    --station N                  drive address 1..254; default 1 (not used on --tcp)\n"                           \
    "    --response-delay MS          5..2000, default 10; the reply time-out is ten of these\n"                       \
    "    --tx-delay MS                0..100, default 1; spent before every request\n"                                 \
    "    --trace FILE                 every request and reply with a millisecond time stamp,\n"                        \
    "                                 its bytes in hex and the judgement, and the counters\n"                          \
    "                                 per kind at the end; - for standard error\n"

extern const char *const kLinkOptionsHelp;

// Takes the line options out of args; everything else (positionals and other
// options, in order) goes to rest. False after a message on standard error.
bool parseLinkOptions(const QString &command, const QStringList &args, LinkOptions *options, QStringList *rest);
// Checks that exactly one line was given and completes the TCP or gateway settings.
bool finishLinkOptions(const QString &command, LinkOptions *options);
// A whole number lo..hi for an option, or false after a message.
bool parseOptionInt(const QString &command, const QString &option, const QString &text, int lo, int hi, int *out);
