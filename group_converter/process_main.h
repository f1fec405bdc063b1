#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "group_decompiler.h"
#include "platform/file_system.h"

namespace tavlin {

/// What main does on every host: runs tavlin on `args` (without the program name) with files in
/// `files`, the date from `clock` and the drive letters of `dosDrives` (DOS_DRIVES, "" when
/// unset), writing its messages to `standardOutput`; gives the exit code, kExitCannotWriteConsole
/// for a completed run whose messages could not be written.
int runAsProcess(std::span<const std::string> args, platform::FileSystem& files, const Clock& clock,
                 std::string_view dosDrives,
                 std::unique_ptr<platform::WritableFile> standardOutput);

}  // namespace tavlin
