#pragma once
#include <set>
#include <string>

#include "base/dos_drives.h"

namespace ormiva {

/// The switches of the command line; all false until the command line has been read.
struct Options {
  bool silent = false;         ///< /S: no banner, error messages, warnings or pauses
  bool createMissing = false;  ///< /N: a missing INI file is created
  bool verbose = false;        ///< /V: progress lines
  bool batchMode = false;      ///< /C: the first file name is an ICM file
};

/// What a run keeps of the DOS file names it meets.
struct DosNameState {
  DriveTable drives;            ///< DOS_DRIVES, read once the command line is accepted
  std::set<std::string> shown;  ///< the "Using <...> for <...>" lines printed so far (/V)
};

class Console;
class Environment;
class FileSystem;
class GroupMembership;
class InterpreterEnvironment;

/// What one run of ormiva works with: the platform edges and the option flags. The flags are set
/// only by the command line parser; everything else reads them.
struct Runtime {
  Console& console;
  Environment& environment;
  FileSystem& files;
  GroupMembership& membership;             ///< answers IFMEMBER and IFNMEMBER
  InterpreterEnvironment& shellVariables;  ///< the command interpreter's environment (S lines)
  Options options;
  DosNameState dosNames{};  ///< filled as the run goes
};

}  // namespace ormiva
