#pragma once
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "group_decompiler.h"
#include "platform/file_system.h"

namespace tavlin {

/// The banner line: program name, version and date, with its newline.
std::string bannerLine();

/// The usage line with its newline.
std::string usageLine();

/// The --help text: banner, usage line and one line on each switch and long option.
std::string helpText();

/// The environment variables a run reads.
struct RunEnvironment {
  std::string_view dosDrives;                ///< DOS_DRIVES, "" when unset
  std::optional<std::string_view> lockWait;  ///< TAVLIN_LOCK_WAIT, nothing when unset
};

/// Runs tavlin on `args` (without the program name): banner, usage or one conversion of files
/// in `files`, whose names may begin with the drive letters that `environment.dosDrives` maps;
/// an output file another run is changing is waited for as `environment.lockWait` says
/// (platform::lockWaitSeconds). Long options (--utf8, --codepage=N, --strict, --help,
/// --version) may stand anywhere; "--" ends them. Returns after a completed conversion or the
/// help or version text; every other outcome ends the run through ProgramExit.
void runTavlin(std::span<const std::string> args, platform::FileSystem& files, const Clock& clock,
               std::ostream& console, const RunEnvironment& environment);

}  // namespace tavlin
