#pragma once
#include "base/runtime.h"
#include "base/short_text.h"
#include "front_end/strict_check.h"

namespace ormiva {

/// Reads ICM file `icmName` and edits every INI/CMD pair it names, one after the other; a pair
/// that fails ends the whole run, or with --keep-going the run goes on with the next pair and
/// ends with the exit code of the first failure once every pair has run. Ends the run with exit
/// code 1 when the file can't be opened.
void processBatch(Runtime& runtime, const ShortText& icmName);

/// Reads ICM file `icmName` as processBatch does, and the CMD file of every pair it would edit,
/// without editing anything; hands `report` every line that --strict refuses, in the order the
/// run would meet them. Ends the run with exit code 1 when a file can't be opened.
void checkBatch(Runtime& runtime, const ShortText& icmName, const StrictReport& report);

}  // namespace ormiva
