/*
 * Runs the reg command: it parses a get or set request for one register together with the shared
 * link options, builds the parameter database, opens the link, does one read or write and turns
 * the outcome into an exit status. Status 2 marks a usage error found before anything is opened, 1
 * a database, link or transfer failure, and 0 success. The LinkWatch on the link gives the text
 * for a failed open and the reason tied to the register, and both are printed on standard error.
 */
#include "cliui.h"
#include "commands.h"
#include "linkoptions.h"
#include "linkwatch.h"

#include "drive/uiretrypolicy.h"
#include "link/modbuslink.h"
#include "params/parameterdatabase.h"

#include <QTextStream>

const char *const kRegHelp =
    "  Reads or writes one drive register over the link, to check a line before anything else.\n"
    "    reg get REGISTER             read one holding register and print its value\n"
    "    reg set REGISTER VALUE       write one holding register\n"
    "  REGISTER and VALUE are decimal or 0x hexadecimal (0..65535).\n" KD_LINK_OPTIONS_HELP
    "  Prints the value (get) or nothing (set); on failure the link's message and the reason\n"
    "  on standard error (\"the drive has no register 9001\" when the drive reports that it\n"
    "  has no such register). Exit status 0 only on success.\n";

namespace {

// Takes decimal, or hexadecimal after a 0x or 0X prefix. For example "0x1F" gives 31, "65536"
// fails the range check, and a bare "0x" fails because toUInt on an empty string reports failure.
// *out is written only on success.
bool parseWord(const QString &text, quint16 *out)
{
    bool ok = false;
    const uint v =
        text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16) : text.toUInt(&ok, 10);
    if (!ok || v > 0xFFFF)
        return false;
    *out = static_cast<quint16>(v);
    return true;
}

} // namespace

int runReg(const QStringList &argsIn)
{
    QStringList positional;
    LinkOptions options;
    if (!parseLinkOptions(QStringLiteral("reg"), argsIn, &options, &positional))
        return 2;
    // parseLinkOptions leaves the words it does not know in positional, so a leftover -- argument
    // is refused here and never taken as a register.
    for (const QString &a : positional) {
        if (a.startsWith(QLatin1String("--"))) {
            err() << "kdctl reg: unknown option " << a << Qt::endl;
            return 2;
        }
    }
    CommSettings &s = options.settings;

    const bool get = !positional.isEmpty() && positional.first() == QLatin1String("get");
    const bool set = !positional.isEmpty() && positional.first() == QLatin1String("set");
    // get needs exactly two words and set needs three. For example 'reg get 5 6' has size 3
    // against the expected 2 and is refused.
    if ((!get && !set) || positional.size() != (get ? 2 : 3)) {
        err() << "kdctl reg: use 'reg get REGISTER' or 'reg set REGISTER VALUE' (see kdctl help reg)" << Qt::endl;
        return 2;
    }
    quint16 reg = 0, value = 0;
    // VALUE is parsed only for set, and the short-circuit means positional[2], which a get does
    // not have, is never touched.
    if (!parseWord(positional[1], &reg) || (set && !parseWord(positional[2], &value))) {
        err() << "kdctl reg: registers and values are 0..65535, decimal or 0x hexadecimal" << Qt::endl;
        return 2;
    }
    if (!finishLinkOptions(QStringLiteral("reg"), &options))
        return 2;

    CliUi ui;
    ParameterDatabase db; // names parameters in the drive's exception messages
    if (!db.buildAll()) {
        err() << "kdctl reg: " << db.buildError() << Qt::endl;
        return 1;
    }
    UiRetryPolicy policy(ui);
    ModbusLink link(s, policy, &db);
    // The watch is built before openLink so that openFailure() can describe a link that does not
    // come online.
    const LinkWatch watch(link, options);
    link.openLink();
    if (!link.online()) {
        err() << "kdctl reg: " << watch.openFailure() << Qt::endl;
        return 1;
    }
    QString failure;
    if (get) {
        const RegisterRead r = link.readRegister(reg);
        // On a get, a missing register keeps the watch's reason and adds '; nothing was read'. Any
        // other failure goes through failureLine with a general sentence.
        if (r.success)
            out() << r.value << "\n";
        else if (link.lastFault() == LinkFault::RegisterMissing)
            failure = watch.reason(reg) + QStringLiteral("; nothing was read");
        else
            failure = failureLine(watch.reason(reg), QStringLiteral("register %1 was not read").arg(reg));
    } else if (!link.writeRegister(reg, value)) {
        failure = failureLine(watch.reason(reg), QStringLiteral("register %1 was not written").arg(reg));
    } else if (link.lastFault() == LinkFault::RegisterMissing) {
        // The link takes this answer as done (a transfer goes on without the
        // register); a single write asked for exactly that register.
        failure = watch.reason(reg) + QStringLiteral("; nothing was written");
    }
    // Every path that got past a successful open closes the link before a failure is printed.
    link.closeLink();
    if (failure.isEmpty())
        return 0;
    err() << "kdctl reg: " << failure << Qt::endl;
    return 1;
}
