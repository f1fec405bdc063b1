/*
 * Decides at start-up whether NetWare can be queried, and passes later membership questions on
 * with the requester and state kept from that check.
 */
#include "conditions/netware_membership.h"

#include "conditions/membership_query.h"
#include "conditions/ncp_client.h"
#include "conditions/requester_none.h"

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
  // Creating this client runs the VLM check again, so vlmPresent is fresh when it is tested below.
  NcpClient client(requester, state);
  // VLM counts as available whatever the number says; the shell alone needs a connection.
  if (client.connectionNumber() == 0 && !state.vlmPresent)
    state.netwareAvailable = false;
}

void NetwareMembership::checkNetwareAvailable(Console& console) {
  requester_ = source_(console);
  state_ = {};
  ormiva::checkNetwareAvailable(*requester_, state_);
}

bool NetwareMembership::isGroupMember(const ShortText& group, Console& console,
                                      const Options& options) {
  // Stands in while requester_ is still null, before the start-up check; state_ then still says
  // NetWare is unavailable.
  NoNetwareRequester none;
  return ormiva::isGroupMember(requester_ ? *requester_ : none, state_, group, console, options);
}

}  // namespace ormiva
