#pragma once
#include "platform/program_exit.h"

namespace tavlin {

// A run ends by throwing platform's ProgramExit with one of these codes.
using platform::endProgram;
using platform::ProgramExit;

/// Exit codes of a tavlin run.
enum ExitCode : int {
  kExitCompleted = 0,    ///< the conversion completed
  kExitOutOfMemory = 1,  ///< creating ran out of memory, or the group does not fit 65535 bytes
  kExitCannotCreateGroup = 2,  ///< the GRP file cannot be backed up, created or written
  kExitUsage = 3,              ///< the usage line was shown
  kExitCannotOpenInput = 4,    ///< the GRP or GRI file to read cannot be opened or read
  kExitNotAGroup = 5,          ///< the GRP file is too short for a header or lacks its magic
  kExitCannotWriteInfo = 6,    ///< the GRI file cannot be created or written
  kExitBadText = 7,  ///< a GRI line refused by --strict, or a text its code page cannot hold
  kExitCannotWriteConsole = 8,  ///< the conversion completed, but standard output failed
  kExitBusy = 9,  ///< another run held the output file's lock for the whole wait: nothing changed
};

}  // namespace tavlin
