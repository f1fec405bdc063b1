#pragma once
#include <vector>

#include "base/command_list.h"
#include "base/runtime.h"
#include "base/short_text.h"
#include "front_end/strict_check.h"

namespace ormiva {

/// Reads the CMD file `cmdName` into `commands` and `replaces` (newest last); ends the run with
/// exit code 1 when the file can't be opened. `iniName` is the pair's INI file, which IFEXISTKEY
/// conditions look at.
void readCmdFile(Runtime& runtime, const ShortText& cmdName, const ShortText& iniName,
                 CommandList& commands, ReplaceList& replaces);

/// Reads the CMD file `cmdName` as readCmdFile does, without building lists, and gives every
/// line that --strict refuses, in file order. Ends the run with exit code 1 when the file can't
/// be opened.
std::vector<StrictProblem> checkCmdFile(Runtime& runtime, const ShortText& cmdName,
                                        const ShortText& iniName);

}  // namespace ormiva
