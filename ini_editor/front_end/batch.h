#pragma once
#include <optional>

#include "base/runtime.h"
#include "base/short_text.h"
#include "front_end/strict_check.h"

namespace ormiva {

/// Reads ICM file `icmName` and edits every INI/CMD pair it names, one after the other; a pair
/// that fails ends the whole run. Ends the run with exit code 1 when the file can't be opened.
void processBatch(Runtime& runtime, const ShortText& icmName);

/// Reads ICM file `icmName` as processBatch does, and the CMD file of every pair it would edit,
/// without editing anything; gives the first line that --strict refuses, if any. Ends the run with
/// exit code 1 when a file can't be opened.
std::optional<StrictProblem> checkBatch(Runtime& runtime, const ShortText& icmName);

}  // namespace ormiva
