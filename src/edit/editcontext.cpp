#include "edit/editcontext.h"

#include "drive/discoverywindows.h"
#include "drive/parametertransfer.h"
#include "link/commsettings.h"
#include "link/modbuslink.h"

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
    return {db, *link, settings, network, selection, transfer, ui, discoveryWindows()};
}

DiscoveryWindows &EditContext::discoveryWindows() const
{
    return windows ? *windows : DiscoveryWindows::none();
}
