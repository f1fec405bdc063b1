#include <string>

#include "base/environment.h"
#include "conditions/netware_membership.h"
#include "conditions/requester_none.h"
#include "host/host_platform.h"
#include "host/netware_description.h"
#include "host/netware_stand_in.h"
#include "platform/file_system.h"

namespace ormiva {

std::unique_ptr<GroupMembership> makeHostGroupMembership(Environment& environment,
                                                         platform::FileSystem& files) {
  const std::string file = environment.lookup("ORMIVA_NETWARE");
  if (file.empty()) {
    return std::make_unique<NetwareMembership>([](Console&) -> std::unique_ptr<Requester> {
      return std::make_unique<NoNetwareRequester>();
    });
  }
  // The description is read when the run starts, so a faulty one ends it before any INI file.
  return std::make_unique<NetwareMembership>(
      [file, &files](Console& console) -> std::unique_ptr<Requester> {
        return std::make_unique<NetwareStandIn>(loadNetwareDescription(files, file, console));
      });
}

}  // namespace ormiva
