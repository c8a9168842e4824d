/*
 * Runs the simulator's text commands against a ModbusSlave. execute splits a line on whitespace
 * and dispatches on the lower-cased first word. It checks the word count and each number's range,
 * then looks up the station through the slave before it acts on the drive, the slave or the
 * slave's fault injector. Every path returns one answer line: "OK", "VALUE n" or an "ERR" text.
 * help also fills the extra lines, and quit only sets a flag that the caller acts on.
 */
#include "controlchannel.h"

#include <QRegularExpression>

// Writes the value only on success, so a caller's prior value stays on a failed parse. Surrounding
// blanks are trimmed and the prefix is case-insensitive: "0X1F" gives 31, "-0x10" gives -16 and
// "-5" is read as decimal. A bare "0x" fails because nothing follows it.
bool parseNumber(const QString &text, qint64 *value)
{
    bool ok = false;
    const QString t = text.trimmed();
    qint64 v = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("-0x"), Qt::CaseInsensitive))
        v = -t.mid(3).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    if (ok)
        *value = v;
    return ok;
}

// Each line pairs a syntax with its meaning; execute hands these lines back unchanged for "help".
QStringList ControlChannel::helpText()
{
    return {
        QStringLiteral("get STATION REG                 read a register (VALUE n)"),
        QStringLiteral(
            "set STATION REG VALUE           write a register, limits bypassed; a computed register is held"),
        QStringLiteral("release STATION [REG]           let held registers follow the simulation again"),
        QStringLiteral("trip STATION CODE               trip a fault: the motor coasts, the fault log records it"),
        QStringLiteral("clear STATION                   clear the active fault"),
        QStringLiteral("inputs STATION BITS             logic inputs LI1..LI14 = bits 0..13"),
        QStringLiteral(
            "model STATION CODE              KvaCode or catalogue code; the station restarts at its defaults"),
        QStringLiteral("firmware STATION WORD           firmware version word (register 3303)"),
        QStringLiteral("counters STATION on|off         off: a drive without counters (7101-7105 answer exception 2)"),
        QStringLiteral("fault noreply|badcrc|wrongstation|short|garbage [N|always] [at STATION]"),
        QStringLiteral("fault exception CODE [N|always] reply with this exception code"),
        QStringLiteral("fault delay MS [N|always]       reply MS milliseconds late (also: fault echo-late MS)"),
        QStringLiteral("  ... at STATION                 only requests to that station"),
        QStringLiteral("  ... after N                    only once N more requests were answered"),
        QStringLiteral("fault off                       clear all injected faults"),
        QStringLiteral("requests                        requests received with a good CRC (VALUE n)"),
        QStringLiteral("stores STATION                  store commands received (VALUE n)"),
        QStringLiteral("help                            this text"),
        QStringLiteral("quit                            end kdsim"),
        QStringLiteral("Numbers are decimal or 0x hexadecimal; N defaults to 1."),
    };
}

// The address range 1..247 is checked before the lookup, so a malformed address and an absent
// station get different errors. Both failures return null with the error filled in.
SimDrive *ControlChannel::stationArg(const QString &text, QString *error)
{
    qint64 s = 0;
    if (!parseNumber(text, &s) || s < 1 || s > 247) {
        *error = QStringLiteral("ERR bad station '%1'").arg(text);
        return nullptr;
    }
    SimDrive *d = m_slave.driveAt(static_cast<int>(s));
    if (!d)
        *error = QStringLiteral("ERR no station %1").arg(s);
    return d;
}

QString ControlChannel::execute(const QString &line, QStringList *lines, bool *quit)
{
    // The static pattern is compiled once. Skipping empty parts keeps leading or repeated blanks
    // from making empty words.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList w = line.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (w.isEmpty())
        return QStringLiteral("ERR empty command");
    const QString cmd = w.first().toLower();
    // One time sample is taken for the whole command, so every drive call it makes sees the same
    // moment.
    const double now = m_slave.secondsNow();
    QString error;
    // Rejects a missing word as well as a value out of lo..hi. When i is past the end, w.value(i)
    // gives an empty string, so the message quotes ''.
    auto number = [&](int i, qint64 lo, qint64 hi, const char *what, qint64 *out) {
        if (i >= w.size() || !parseNumber(w[i], out) || *out < lo || *out > hi) {
            error = QStringLiteral("ERR bad %1 '%2'").arg(QLatin1String(what), w.value(i));
            return false;
        }
        return true;
    };
    // The count includes the command word: "get 1 3303" is three words.
    auto argc = [&](int n) {
        if (w.size() != n) {
            error = QStringLiteral("ERR usage: see help");
            return false;
        }
        return true;
    };

    if (cmd == QLatin1String("help")) {
        *lines = helpText();
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("quit") || cmd == QLatin1String("exit")) {
        *quit = true;
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("requests"))
        return QStringLiteral("VALUE %1").arg(m_slave.requests());
    if (cmd == QLatin1String("get") || cmd == QLatin1String("set")) {
        const bool set = cmd == QLatin1String("set");
        qint64 reg = 0, value = 0;
        // get takes STATION REG; set also takes VALUE.
        if (!argc(set ? 4 : 3))
            return error;
        SimDrive *d = stationArg(w[1], &error);
        // The value accepts a signed or an unsigned 16-bit range and is masked to 16 bits below,
        // so -1 is stored as 0xFFFF.
        if (!d || !number(2, 0, 65535, "register", &reg) || (set && !number(3, -32768, 65535, "value", &value)))
            return error;
        if (set) {
            // forceSet reporting false is taken to mean that the station has no such register.
            if (!d->forceSet(static_cast<quint16>(reg), static_cast<quint16>(value & 0xFFFF), now))
                return QStringLiteral("ERR station %1 has no register %2").arg(d->station()).arg(reg);
            return QStringLiteral("OK");
        }
        quint16 v = 0;
        // Any read status other than Ok is reported as a missing register.
        if (d->read(static_cast<quint16>(reg), &v, now) != SimDrive::Ok)
            return QStringLiteral("ERR station %1 has no register %2").arg(d->station()).arg(reg);
        return QStringLiteral("VALUE %1").arg(v);
    }
    if (cmd == QLatin1String("release")) {
        if (w.size() != 2 && w.size() != 3)
            return QStringLiteral("ERR usage: release STATION [REG]");
        SimDrive *d = stationArg(w[1], &error);
        if (!d)
            return error;
        // Two words release every held register; three words release just the one given.
        if (w.size() == 2) {
            d->releaseAll();
        } else {
            qint64 reg = 0;
            if (!number(2, 0, 65535, "register", &reg))
                return error;
            d->release(static_cast<quint16>(reg));
        }
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("trip") || cmd == QLatin1String("inputs")) {
        qint64 v = 0;
        if (!argc(3))
            return error;
        SimDrive *d = stationArg(w[1], &error);
        if (!d)
            return error;
        if (cmd == QLatin1String("trip")) {
            // Fault codes run 1..255. Input bits are limited to 0x3FFF, the 14 bits LI1..LI14.
            if (!number(2, 1, 255, "fault code", &v))
                return error;
            d->trip(static_cast<int>(v), now);
        } else {
            if (!number(2, 0, 0x3FFF, "input bits", &v))
                return error;
            d->setInputs(static_cast<quint16>(v), now);
        }
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("clear")) {
        if (!argc(2))
            return error;
        SimDrive *d = stationArg(w[1], &error);
        if (!d)
            return error;
        d->clearFault(now);
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("stores")) {
        if (!argc(2))
            return error;
        SimDrive *d = stationArg(w[1], &error);
        if (!d)
            return error;
        return QStringLiteral("VALUE %1").arg(d->storeCount());
    }
    if (cmd == QLatin1String("model")) {
        if (!argc(3))
            return error;
        SimDrive *d = stationArg(w[1], &error);
        if (!d)
            return error;
        quint32 code = 0;
        // The model is resolved by the catalogue, and the change goes through the slave by station
        // number rather than through the drive pointer.
        if (!m_slave.catalogue().parseModel(w[2], &code))
            return QStringLiteral("ERR unknown model '%1'").arg(w[2]);
        m_slave.setModel(d->station(), code);
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("firmware")) {
        qint64 v = 0;
        if (!argc(3))
            return error;
        SimDrive *d = stationArg(w[1], &error);
        if (!d || !number(2, 0, 0xFFFF, "firmware word", &v))
            return error;
        m_slave.setFirmware(d->station(), static_cast<quint16>(v));
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("counters")) {
        if (!argc(3))
            return error;
        SimDrive *d = stationArg(w[1], &error);
        if (!d)
            return error;
        // "on" and "off" are matched case-insensitively; any other word is a usage error.
        const QString state = w[2].toLower();
        if (state != QLatin1String("on") && state != QLatin1String("off"))
            return QStringLiteral("ERR usage: counters STATION on|off");
        d->setCountersPresent(state == QLatin1String("on"));
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("fault")) {
        if (w.size() < 2)
            return QStringLiteral("ERR usage: fault KIND [PARAMETER] [N|always]");
        const QString kind = w[1].toLower();
        // "fault off" clears every armed fault and ignores any words after it.
        if (kind == QLatin1String("off")) {
            m_slave.faults().clear();
            return QStringLiteral("OK");
        }
        // "echo-late" is an alias that arms the same Delay kind as "delay".
        static const QHash<QString, FaultInjector::Kind> kinds = {
            {QStringLiteral("noreply"), FaultInjector::NoReply},
            {QStringLiteral("badcrc"), FaultInjector::BadCrc},
            {QStringLiteral("wrongstation"), FaultInjector::WrongStation},
            {QStringLiteral("short"), FaultInjector::Short},
            {QStringLiteral("exception"), FaultInjector::Exception},
            {QStringLiteral("delay"), FaultInjector::Delay},
            {QStringLiteral("echo-late"), FaultInjector::Delay},
            {QStringLiteral("garbage"), FaultInjector::Garbage}};
        const auto it = kinds.constFind(kind);
        if (it == kinds.constEnd())
            return QStringLiteral("ERR unknown fault '%1'").arg(w[1]);
        // "at STATION": the fault applies to that station alone; "after N": it
        // starts once N more requests it applies to were answered.
        qint64 station = 0, after = 0;
        QStringList words = w;
        // Trailing modifiers are peeled off in pairs from the end while at least four words
        // remain. For "fault noreply 3 at 2 after 5", "after 5" goes first, then "at 2", leaving
        // "fault noreply 3" with a count of 3. Because the peeling runs from the end, a modifier
        // further left in the line overrides a repeated one to its right.
        while (words.size() >= 4) {
            const QString key = words[words.size() - 2].toLower();
            if (key == QLatin1String("at")) {
                if (!stationArg(words.last(), &error))
                    return error;
                // stationArg has already proved that the word parses and names an existing
                // station, so this parse succeeds.
                parseNumber(words.last(), &station);
            } else if (key == QLatin1String("after")) {
                if (!parseNumber(words.last(), &after) || after < 0 || after > 1000000)
                    return QStringLiteral("ERR bad request count '%1'").arg(words.last());
            } else {
                // Any other word stops the peeling; if it is not a count, the leftover check below
                // rejects the line.
                break;
            }
            words.resize(words.size() - 2);
        }
        int next = 2;
        qint64 parameter = 0;
        // Only exception and delay take a parameter, read from word 2; the count, if any, follows
        // it.
        if (*it == FaultInjector::Exception) {
            if (!number(next++, 1, 255, "exception code", &parameter))
                return error;
        } else if (*it == FaultInjector::Delay) {
            if (!number(next++, 0, 600000, "delay", &parameter))
                return error;
        }
        qint64 count = 1;
        // The count is optional, and "always" gives -1. For example, "fault delay 200 always" arms
        // a delay of 200 with a count of -1.
        if (next < words.size()) {
            if (words[next].compare(QLatin1String("always"), Qt::CaseInsensitive) == 0)
                count = -1;
            else if (!number(next, 1, 1000000, "count", &count))
                return error;
            ++next;
        }
        // Any word still left over means the line did not fit the syntax.
        if (next != words.size())
            return QStringLiteral("ERR usage: fault KIND [PARAMETER] [N|always]");
        // A station or after of 0 means that the modifier was not given.
        m_slave.faults().arm(*it, static_cast<int>(count), static_cast<int>(parameter), static_cast<int>(station),
                             static_cast<int>(after));
        return QStringLiteral("OK");
    }
    // The command word is quoted as typed, not lower-cased.
    return QStringLiteral("ERR unknown command '%1' (try help)").arg(w.first());
}
