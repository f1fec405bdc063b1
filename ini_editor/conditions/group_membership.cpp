/*
 * Supplies a group membership test for a host without a requester: it answers false to every
 * query, with a message unless silent.
 */
#include "conditions/group_membership.h"

#include "front_end/console.h"
#include "front_end/options.h"

namespace ormiva {

bool NoRequester::isGroupMember(const ShortText&, Console& console, const Options& options) {
  if (!options.silent)
    console.printLine("Netware NETX/VLM not loaded for \"MEMBER OF\"");
  return false;
}

std::unique_ptr<GroupMembership> makeHostGroupMembership(Environment&) {
  return std::make_unique<NoRequester>();
}

}  // namespace ormiva
