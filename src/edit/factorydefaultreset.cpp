/*
 * Runs the factory-reset command. It refuses while a transfer is busy and offers to go online when
 * offline. In network mode it lets a callback pick the drive, then asks for a scope code through
 * chooseScope. It sends that code with DriveOperations::initializeDrive. Scope codes are single
 * bits, from 1 for all parameters to 32768 for the option parameters. The caption of the sent code
 * goes into the status message.
 */
#include "edit/factorydefaultreset.h"

#include "core/ui.h"
#include "drive/driveoperations.h"
#include "drive/parametertransfer.h"
#include "edit/editcontext.h"
#include "link/modbuslink.h"

const QString FactoryDefaultReset::WindowCaption = QStringLiteral("Factory Default Settings");
const QString FactoryDefaultReset::GoOnlineQuestion =
    QStringLiteral("You are currently OFFLINE!, would you like to go ONLINE?");

const QList<FactoryDefaultReset::Scope> &FactoryDefaultReset::scopes()
{
    static const QList<Scope> list = {
        {QStringLiteral("S1"), QStringLiteral("All Parameters"), 1},
        {QStringLiteral("S2"), QStringLiteral("Drive configuration"), 2},
        {QStringLiteral("S3"), QStringLiteral("Setting menu"), 4},
        {QStringLiteral("S4"), QStringLiteral("Motor parameters"), 8},
        {QStringLiteral("S5"), QStringLiteral("Communication menu"), 16},
        {QStringLiteral("S6"), QStringLiteral("Controller inside menu"), 32},
        {QStringLiteral("S7"), QStringLiteral("Monitoring menu"), 64},
        {QStringLiteral("S8"), QStringLiteral("Display menu"), 128},
        {QStringLiteral("S9"), QStringLiteral("Communication option parameters"), 32768},
    };
    return list;
}

FactoryDefaultReset::FactoryDefaultReset(EditContext &context) : m_context(context)
{}

bool FactoryDefaultReset::run()
{
    if (m_context.transfer.busy)
        return false;
    Ui &ui = m_context.ui;
    if (!m_context.online()) {
        // Even when Yes opens the setup, the command ends here and returns false. The user runs it
        // again once online.
        if (ui.ask(MessageId::GoOnlineQuestion, Ui::Confirmation, GoOnlineQuestion, Ui::Yes | Ui::No) == Ui::Yes &&
            communicationSetup)
            communicationSetup();
        return false;
    }
    // In network mode an unset chooser counts the same as a cancelled choice.
    if (m_context.networkMode() && (!chooseNetworkTarget || !chooseNetworkTarget()))
        return false;
    // An unset chooser yields 0, which is handled like Cancel in the window.
    const quint16 code = chooseScope ? chooseScope() : 0;
    if (code == 0)
        return false;
    if (!DriveOperations(*m_context.link, ui).initializeDrive(code))
        return false;
    QString caption;
    // Finds the caption of the sent code. A code no scope holds leaves the caption empty in the
    // message.
    for (const Scope &scope : scopes())
        if (scope.code == code)
            caption = scope.caption;
    m_context.say(QStringLiteral("Drive reset to its factory values: %1. Read the drive to see them in the program.")
                      .arg(caption));
    return true;
}
