#pragma once
#include "base/command_list.h"
#include "base/runtime.h"
#include "base/text_file.h"

namespace ormiva {

/// Copies `oldFile` into `newFile` line by line, applying `commands` and `replaces`; `oldFile` is
/// null when the INI file is being created and only the additions are written. Sets `done` in the
/// entries as it goes.
void rewriteIni(Runtime& runtime, LineReader* oldFile, LineWriter& newFile, CommandList& commands,
                const ReplaceList& replaces);

}  // namespace ormiva
