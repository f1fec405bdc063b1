#pragma once
#include <span>
#include <string>

#include "file_system.h"
#include "group_decompiler.h"

namespace tavlin {

/// What main does on every host: runs tavlin on `args` (without the program name) with files in
/// `files` and the date from `clock`, writing to standard output; gives the exit code.
int runAsProcess(std::span<const std::string> args, FileSystem& files, const Clock& clock);

}  // namespace tavlin
