#pragma once
#include "base/options.h"

namespace ormiva {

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
};

}  // namespace ormiva
