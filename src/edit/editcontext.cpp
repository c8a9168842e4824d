/*
 * Builds the edit context from the program-wide state and answers the link-dependent questions.
 * Being online needs a link that itself reports online. Unset discovery windows fall back to
 * DiscoveryWindows::none().
 */
#include "edit/editcontext.h"

#include "app/programstate.h"
#include "drive/discoverywindows.h"
#include "drive/parametertransfer.h"
#include "link/commsettings.h"
#include "link/modbuslink.h"

EditContext EditContext::of(ProgramState &state, Ui &ui)
{
    // The rebuild flag starts false and report is left empty, so say() does nothing until a caller
    // sets report.
    return {state.db,
            state.settings,
            state.comm,
            state.transfer,
            state.network,
            state.selection,
            state.project,
            state.shell.modified,
            ui,
            state.link.get(),
            false,
            {},
            state.discoveryWindows};
}

bool EditContext::online() const
{
    return link && link->online();
}

bool EditContext::networkMode() const
{
    return comm.isNetwork();
}

ParameterTransfer EditContext::parameterTransfer() const
{
    // The link is dereferenced here, so callers must have checked that one is present.
    return {db, *link, settings, network, selection, transfer, ui, discoveryWindows()};
}

DiscoveryWindows &EditContext::discoveryWindows() const
{
    return windows ? *windows : DiscoveryWindows::none();
}
