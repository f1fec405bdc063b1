#pragma once
#include <cstdint>

#include "conditions/requester.h"

namespace ormiva {

/// What the program knows about the requester; one per run, owned by the membership answer.
struct RequesterState {
  bool netwareAvailable = false;        ///< decided once at start-up; false: nothing is sent
  bool vlmPresent = false;              ///< requests go through VLM; cleared for the shell path
  FarAddress vlmEntry;                  ///< VLM's entry point; null when absent
  std::uint16_t currentConnection = 0;  ///< VLM handle or shell connection ID every request uses
};

}  // namespace ormiva
