#pragma once
#include <memory>
#include <span>
#include <string>

#include "file_system.h"
#include "group_decompiler.h"

namespace tavlin {

/// What main does on every host: runs tavlin on `args` (without the program name) with files in
/// `files` and the date from `clock`, writing its messages to `standardOutput`; gives the exit
/// code, kExitCannotWriteConsole for a completed run whose messages could not be written.
int runAsProcess(std::span<const std::string> args, FileSystem& files, const Clock& clock,
                 std::unique_ptr<File> standardOutput);

}  // namespace tavlin
