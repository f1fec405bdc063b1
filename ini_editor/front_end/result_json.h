#pragma once
#include <string>

#include "front_end/collecting_console.h"

namespace ormiva {

/// The JSON object of --json for a run that collected `result` and ended with `exitCode`, on one
/// line with its line end: exit_code, changed, pairs, messages and error.
std::string resultJson(const RunResult& result, int exitCode);

}  // namespace ormiva
