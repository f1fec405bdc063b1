#pragma once
#include "base/short_text.h"
#include "conditions/requester.h"
#include "conditions/requester_state.h"

namespace ormiva {

class Console;
struct Options;

/// True when the logged-in user's GROUPS_I'M_IN property names `group`, compared exactly (letter
/// case included). Without NetWare prints the not-loaded message (unless silent) and answers
/// false; a user missing from the bindery or without the property ends the run with exit code 1.
bool isGroupMember(Requester& requester, RequesterState& state, const ShortText& group,
                   Console& console, const Options& options);

}  // namespace ormiva
