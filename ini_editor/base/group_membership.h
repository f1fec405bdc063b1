#pragma once
#include "base/short_text.h"

namespace ormiva {

class Console;
struct Options;

/// The NetWare side of IFMEMBER and IFNMEMBER. Abstract so tests can answer without a network.
class GroupMembership {
 public:
  virtual ~GroupMembership() = default;
  /// Decides, once at start-up, whether NetWare can be asked anything; may end the run.
  virtual void checkNetwareAvailable(Console& console) = 0;
  /// True when the logged-in user is a member of `group` (compared exactly); prints its messages
  /// unless silent and may end the run with exit code 1.
  virtual bool isGroupMember(const ShortText& group, Console& console, const Options& options) = 0;
};

}  // namespace ormiva
