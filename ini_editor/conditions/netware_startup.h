#pragma once
#include "conditions/requester.h"
#include "conditions/requester_state.h"

namespace ormiva {

/// Decides once, at start-up, whether NetWare can be asked anything: the IPX driver must answer,
/// and without VLM the shell must report a connection number other than 0. Sets
/// `state.netwareAvailable`.
void checkNetwareAvailable(Requester& requester, RequesterState& state);

}  // namespace ormiva
