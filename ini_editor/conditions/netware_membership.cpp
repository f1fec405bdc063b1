#include "conditions/netware_membership.h"

#include "conditions/membership_query.h"
#include "conditions/netware_startup.h"
#include "conditions/requester_none.h"

namespace ormiva {

void NetwareMembership::checkNetwareAvailable(Console& console) {
  requester_ = source_(console);
  state_ = {};
  ormiva::checkNetwareAvailable(*requester_, state_);
}

bool NetwareMembership::isGroupMember(const ShortText& group, Console& console,
                                      const Options& options) {
  NoNetwareRequester none;
  return ormiva::isGroupMember(requester_ ? *requester_ : none, state_, group, console, options);
}

}  // namespace ormiva
