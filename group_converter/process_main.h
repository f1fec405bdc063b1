#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "group_decompiler.h"
#include "platform/file_system.h"
#include "tavlin_driver.h"

namespace tavlin {

/// What main does on every host: runs tavlin on `args` (without the program name) with files in
/// `files`, the date from `clock` and the variables of `environment`, writing its messages to
/// `standardOutput`; gives the exit code, kExitCannotWriteConsole for a completed run whose
/// messages could not be written.
int runAsProcess(std::span<const std::string> args, platform::FileSystem& files, const Clock& clock,
                 const RunEnvironment& environment,
                 std::unique_ptr<platform::WritableFile> standardOutput);

}  // namespace tavlin
