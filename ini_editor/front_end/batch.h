#pragma once
#include "base/runtime.h"
#include "base/short_text.h"

namespace ormiva {

/// Reads ICM file `icmName` and edits every INI/CMD pair it names, one after the other; a pair
/// that fails ends the whole run. Ends the run with exit code 1 when the file can't be opened.
void processBatch(Runtime& runtime, const ShortText& icmName);

}  // namespace ormiva
