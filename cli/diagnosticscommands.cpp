/*
 * Runs kdctl faults and kdctl status. Each command opens one Modbus link through openSession,
 * reads drive registers into a DiagnosticsValues, and prints them decoded. Usage errors give
 * status 2. Any failure after the link is open goes through Session::fail, which names the line's
 * reason and how far the reads got, closes the link and gives status 1. faults reads the active
 * fault, the status word and the log. With --clear, it sends the reset sequence and then reads
 * everything again. status reads every entry in three ranges before it prints anything.
 */
#include "cliui.h"
#include "commands.h"
#include "linkoptions.h"
#include "linkwatch.h"

#include "drive/uiretrypolicy.h"
#include "hmi/diagnosticsfaults.h"
#include "hmi/diagnosticsvalues.h"
#include "link/modbuslink.h"
#include "params/parameterdatabase.h"
#include "protocol/driveregisters.h"

#include <QTextStream>

#include <memory>

const char *const kFaultsHelp =
    "  Prints the drive's active fault and its fault log of eight records, one line each:\n"
    "  the code, the mnemonic and the description (\"-\" for an empty record). A code this\n"
    "  program does not know is printed with its number as \"--- Error (fault code N)\".\n"
    "    --clear                      reset the active fault first, as the keypad's Reset key\n"
    "                                 does: fault reset, then the command word 14 (ready, no\n"
    "                                 run). The fault log stays; the drive keeps its history.\n" KD_LINK_OPTIONS_HELP
    "  Exit status 0 when everything was read; 1 when the link failed (said with how many\n"
    "  registers were read and whether the reset was sent), or when a fault is still active\n"
    "  after --clear.\n";

const char *const kStatusHelp = "  Reads the words the diagnostics window reads and prints them decoded: the status,\n"
                                "  drive status and extended status words as lamps (ON/OFF), the drive and motor\n"
                                "  signals with their units, the logic inputs, relays and logic outputs, the analog\n"
                                "  inputs and outputs in percent, the drive's counters (trips, power-on hours,\n"
                                "  running hours, starts; \"not available\" for a counter the drive does not have)\n"
                                "  and the active fault.\n" KD_LINK_OPTIONS_HELP
                                "  Exit status 0 when everything was read, 1 when the link failed (said with how\n"
                                "  many status words were read; nothing is printed then).\n";

namespace {

using V = DiagnosticsValues;

constexpr quint16 FaultResetBit = 0x0080;
constexpr quint16 ReadyNotRunning = 0x000E;

// Members are built in declaration order, so ui exists before policy binds to it. link is
// destroyed after watch, which refers to it.
struct Session {
    QString command;
    LinkOptions options;
    CliUi ui;
    UiRetryPolicy policy{ui};
    ParameterDatabase db;
    std::unique_ptr<ModbusLink> link;
    std::unique_ptr<LinkWatch> watch;

    // Says why the command stopped and what it had done; exit status 1.
    int fail(const QString &what)
    {
        // Only valid after openSession returned 0, because watch and link are null until then.
        err() << "kdctl " << command << ": " << failureLine(watch->reason(), what) << Qt::endl;
        link->closeLink();
        return 1;
    }
};

// Parses the line options, leaving the command's own in rest; opens the link.
int openSession(const QString &command, const QStringList &args, const QStringList &flags, Session *s,
                QStringList *given)
{
    s->command = command;
    QStringList rest;
    if (!parseLinkOptions(command, args, &s->options, &rest))
        return 2;
    // Each remaining argument must be one of the command's flags; a repeated flag is appended to
    // given once per occurrence.
    for (const QString &a : rest) {
        if (!flags.contains(a)) {
            err() << "kdctl " << command << ": unknown argument " << a << Qt::endl;
            return 2;
        }
        *given << a;
    }
    if (!finishLinkOptions(command, &s->options))
        return 2;
    // The parameter database is built before the link is created, because the link receives a
    // pointer to it.
    if (!s->db.buildAll()) {
        err() << "kdctl " << command << ": " << s->db.buildError() << Qt::endl;
        return 1;
    }
    s->link = std::make_unique<ModbusLink>(s->options.settings, s->policy, &s->db);
    s->watch = std::make_unique<LinkWatch>(*s->link, s->options);
    s->link->openLink();
    // The open result is read from online() after openLink; the text explaining the failure comes
    // from the watch.
    if (!s->link->online()) {
        err() << "kdctl " << command << ": " << s->watch->openFailure() << Qt::endl;
        return 1;
    }
    return 0;
}

// Reads the entries first..last into values, counting them in *read; false
// at the first failure.
bool readEntries(ModbusLink &link, V *values, int first, int last, int *read)
{
    // Both bounds are inclusive. *read counts only successful reads, and it is not reset here, so
    // consecutive calls keep adding to the same count. A failure leaves the later entries unset.
    for (int e = first; e <= last; ++e) {
        const RegisterRead r = link.readRegister(V::registerOf(e));
        if (!r)
            return false;
        values->setWord(e, r.value);
        ++*read;
    }
    return true;
}

QString faultLine(int code)
{
    // A zero code is an empty log record and is printed as "-".
    if (code == 0)
        return QStringLiteral("-");
    return QString::number(code) + QLatin1Char(' ') + DiagnosticsFaults::activeText(code);
}

void printFaults(const V &v)
{
    // The active fault is always printed as a number with its text, even when it is 0, unlike the
    // log records.
    out() << "Active fault:      " << v.activeFault() << ' ' << DiagnosticsFaults::activeText(v.activeFault()) << "\n";
    out() << "Active/Last Fault: " << faultLine(v.lastFault()) << "\n";
    for (int n = 1; n <= V::FaultRecordCount; ++n)
        out() << "Fault Record " << n << ":    " << faultLine(v.faultRecord(n)) << "\n";
}

// The active fault, the status word and the fault log.
constexpr int FaultRegisterCount = 2 + V::EntryCount - V::LastFaultEntry + 1;

// *read is reset to 0 here, so a second call after the reset counts from the start. The three
// ranges add up to FaultRegisterCount. The && stops at the first range that fails.
bool readFaults(ModbusLink &link, V *v, int *read)
{
    *read = 0;
    return readEntries(link, v, V::ActiveFaultEntry, V::ActiveFaultEntry, read) &&
           readEntries(link, v, V::StatusWordEntry, V::StatusWordEntry, read) &&
           readEntries(link, v, V::LastFaultEntry, V::EntryCount, read);
}

QString faultRegistersRead(int read)
{
    return QStringLiteral("%1 of %2 fault registers read").arg(read).arg(FaultRegisterCount);
}

QString onOff(bool on)
{
    return on ? QStringLiteral("ON") : QStringLiteral("OFF");
}

QString hex(quint16 w)
{
    // Pads to four hex digits; for example, 0x80 prints as "0x0080".
    return QStringLiteral("0x%1").arg(w, 4, 16, QLatin1Char('0'));
}

} // namespace

int runFaults(const QStringList &args)
{
    Session s;
    QStringList given;
    if (const int rc = openSession(QStringLiteral("faults"), args, {QStringLiteral("--clear")}, &s, &given))
        return rc;
    ModbusLink &link = *s.link;
    V v;
    int read = 0;
    if (!readFaults(link, &v, &read))
        return s.fail(faultRegistersRead(read) + QStringLiteral("; nothing was printed"));
    int rc = 0;
    if (given.contains(QLatin1String("--clear"))) {
        // The reset is sent when either the fault flag is set or the active code is nonzero; only
        // when both are clear is nothing sent.
        if (!v.faultActive() && v.activeFault() == 0) {
            out() << "No active fault to reset.\n";
        } else {
            // The current command word is read first, and the reset bit is ORed into it, so its
            // other bits are sent unchanged alongside the reset.
            const RegisterRead command = link.readRegister(DriveRegister::CommandWord);
            if (!command || !link.writeRegister(DriveRegister::CommandWord, command.value | FaultResetBit))
                return s.fail(QStringLiteral("the fault reset was not sent"));
            // 0x000E is the command word 14 (ready, no run) that the help promises after the
            // reset.
            if (!link.writeRegister(DriveRegister::CommandWord, ReadyNotRunning))
                return s.fail(QStringLiteral("the fault reset was sent, but the command word was not set back to %1 "
                                             "(ready, no run)")
                                  .arg(ReadyNotRunning));
            if (!readFaults(link, &v, &read))
                return s.fail(QStringLiteral("the fault reset was sent; reading the faults again, ") +
                              faultRegistersRead(read));
            // A fault that survives the reset gives status 1, but the faults are still printed
            // below.
            if (v.faultActive()) {
                err() << "kdctl faults: the fault is still active after the reset" << Qt::endl;
                rc = 1;
            } else {
                out() << "Fault reset.\n";
            }
        }
    }
    printFaults(v);
    link.closeLink();
    return rc;
}

int runStatus(const QStringList &args)
{
    Session s;
    QStringList given;
    if (const int rc = openSession(QStringLiteral("status"), args, {}, &s, &given))
        return rc;
    ModbusLink &link = *s.link;
    V v;
    int read = 0;
    // read is captured by reference, so the message gives the count reached at the moment of
    // failure.
    auto failed = [&] {
        return s.fail(QStringLiteral("%1 of %2 status words read; nothing was printed").arg(read).arg(V::EntryCount));
    };
    // Entries run from 1 up to just before the counters; the counters are read separately below
    // because they can be missing.
    if (!readEntries(link, &v, 1, V::FirstCounterEntry - 1, &read))
        return failed();
    // The counters: a drive without them answers exception 2, and they are
    // printed as not available; any other failure ends the command.
    for (int e = V::FirstCounterEntry; e < V::FirstAnalogInputEntry; ++e) {
        // The quiet read lets exception 2 mark a counter as missing. A missing counter still adds
        // to read, so a later failure's count includes it.
        const RegisterRead r = link.readRegisterQuiet(V::registerOf(e));
        if (r)
            v.setWord(e, r.value);
        else if (link.lastExceptionCode() == 2)
            v.setEntryMissing(e);
        else
            return failed();
        ++read;
    }
    if (!readEntries(link, &v, V::FirstAnalogInputEntry, V::EntryCount, &read))
        return failed();
    // Every read has finished before the first line of output, so a failed read prints nothing to
    // standard output.
    link.closeLink();

    using L = V::Lamp;
    using S = V::Signal;
    out() << "Status word (3201):          " << hex(v.word(V::StatusWordEntry)) << "\n";
    out() << "Drive status (3250):         " << hex(v.word(V::DriveStatusEntry)) << "\n";
    out() << "Extended status word (3206): " << hex(v.word(V::ExtendedStatusEntry)) << "\n";
    out() << "\nStatus\n";
    for (int n = 0; n < V::LampCount; ++n)
        out() << "  " << QString(V::lampCaption(L(n)) + QLatin1Char(':')).leftJustified(24) << onOff(v.lamp(L(n)))
              << "\n";
    auto signal = [&v](S sig) { out() << "  " << V::caption(sig).leftJustified(24) << v.valueWithUnit(sig) << "\n"; };
    out() << "\nDrive Signals\n";
    for (S sig : {S::FrequencyReference, S::OutputFrequency, S::HmiFrequencyReference, S::HmiTorqueReference,
                  S::MainsVoltage, S::DriveThermal, S::Energy})
        signal(sig);
    out() << "\nMotor\n";
    for (S sig : {S::MotorCurrent, S::MotorVoltage, S::MotorTorque, S::MotorSpeed, S::MotorThermal, S::MotorPower})
        signal(sig);
    out() << "\nI/O Status\n";
    out() << "  Logic Inputs:           " << v.logicInputsText() << "\n";
    out() << "  Relay Outputs:          " << v.relaysText() << "\n";
    out() << "  Logic Outputs:          " << v.logicOutputsText() << "\n";
    for (int n = 1; n <= V::AnalogInputCount; ++n)
        out() << "  " << QStringLiteral("AI%1:").arg(n).leftJustified(24) << v.analogInputText(n) << "\n";
    for (int n = 1; n <= V::AnalogOutputCount; ++n)
        out() << "  " << QStringLiteral("AO%1:").arg(n).leftJustified(24) << v.analogOutputText(n) << "\n";
    out() << "\nCounters\n";
    for (int n = 0; n < V::CounterCount; ++n) {
        const auto c = V::Counter(n);
        out() << "  " << V::counterCaption(c).leftJustified(24) << v.counterReportText(c);
        // Only a counter marked missing during the read gets the register note.
        if (v.counterState(c) == V::CounterState::NotAvailable)
            out() << " (the drive has no register " << V::counterRegister(c) << ")";
        out() << "\n";
    }
    out() << "\nActive fault:           " << v.activeFault() << ' ' << DiagnosticsFaults::activeText(v.activeFault())
          << "\n";
    return 0;
}
