#include "conditions/netware_startup.h"

#include "conditions/ncp_client.h"

namespace ormiva {

void checkNetwareAvailable(Requester& requester, RequesterState& state) {
  state.netwareAvailable = true;
  {
    NcpClient client(requester, state);
    if (!requester.detectIpx())
      state.netwareAvailable = false;
  }
  if (!state.netwareAvailable)
    return;
  NcpClient client(requester, state);
  // VLM counts as available whatever the number says; the shell alone needs a connection.
  if (client.connectionNumber() == 0 && !state.vlmPresent)
    state.netwareAvailable = false;
}

}  // namespace ormiva
