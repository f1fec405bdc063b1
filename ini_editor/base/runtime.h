#pragma once
#include <memory>
#include <set>
#include <string>

#include "platform/dos_drives.h"
#include "platform/file_system.h"
#include "platform/lock_set.h"

namespace ormiva {

/// The switches and long options of the command line; all false until the command line has been
/// read, but for what the environment turns on (ORMIVA_STRICT).
struct Options {
  bool silent = false;         ///< /S: no banner, error messages, warnings or pauses
  bool createMissing = false;  ///< /N: a missing INI file is created
  bool verbose = false;        ///< /V: progress lines
  bool batchMode = false;      ///< /C: the first file name is an ICM file
  bool help = false;           ///< --help: the help screens without pauses, then exit 0
  bool version = false;        ///< --version: the banner line alone, then exit 0
  bool dryRun = false;         ///< --dry-run: everything but the writes
  bool diff = false;           ///< --diff: a unified diff of each changed INI file
  bool skipUnchanged = false;  ///< --skip-unchanged: an unchanged INI file and its backup stay
  bool strict = false;     ///< --strict: a line the run would drop, cut or warn about is an error
  bool get = false;        ///< --get: prints the values of one key; the second name is the key
  bool sections = false;   ///< --sections (with --get): prints the section names instead
  bool noPause = false;    ///< --no-pause: the messages as usual, never a pause
  bool keepGoing = false;  ///< --keep-going: an ICM batch runs every pair after a failing one
  int codePage = 0;   ///< --utf8, --codepage=N: CMD and ICM text is UTF-8, the INI's this code page
  bool json = false;  ///< --json: one JSON object of the run's result, nothing else, no pause
};

/// What a run keeps of the DOS file names it meets.
struct DosNameState {
  platform::DriveTable drives;  ///< DOS_DRIVES, read once the command line is accepted
  std::set<std::string> shown;  ///< the "Using <...> for <...>" lines printed so far (/V)
};

class Console;
class Environment;
class GroupMembership;
class InterpreterEnvironment;

/// What one run of ormiva works with: the platform edges and the option flags. The flags are set
/// only by the command line parser and its defaults; everything else reads them.
struct Runtime {
  Console& console;
  Environment& environment;
  platform::FileSystem& files;
  GroupMembership& membership;             ///< answers IFMEMBER and IFNMEMBER
  InterpreterEnvironment& shellVariables;  ///< the command interpreter's environment (S lines)
  Options options;
  DosNameState dosNames{};  ///< filled as the run goes
  /// The folder locks the run holds, shared by every copy of the Runtime (and by the
  /// shell-environment file), so a run never waits for a lock it holds itself.
  std::shared_ptr<platform::LockSet> locks = std::make_shared<platform::LockSet>();
};

/// The same run as `runtime` (its options, the DOS names found so far, its one lock set) working
/// with another console, file system and shell environment: every Runtime made for part of a run
/// is made here, so none forgets what the run holds.
inline Runtime sameRunWith(const Runtime& runtime, Console& console, platform::FileSystem& files,
                           InterpreterEnvironment& shellVariables) {
  return Runtime{
      console,         runtime.environment, files,        runtime.membership, shellVariables,
      runtime.options, runtime.dosNames,    runtime.locks};
}

/// The same run as `runtime` saying what it says to `console` instead.
inline Runtime sameRunWith(const Runtime& runtime, Console& console) {
  return sameRunWith(runtime, console, runtime.files, runtime.shellVariables);
}

}  // namespace ormiva
