#pragma once
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace ormiva {

/// Runs ormiva with `args` (the command line without the program name) on this host's console,
/// environment and files `files`; gives the exit code.
int runOnHost(const std::vector<std::string>& args, platform::FileSystem& files);

}  // namespace ormiva
