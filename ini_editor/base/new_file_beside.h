#pragma once
#include <memory>
#include <string>

#include "base/file_system.h"

namespace ormiva {

/// A new file written under a name of its own, to take another file's place once it is complete.
struct NewFileBeside {
  std::unique_ptr<WritableFile> file;  ///< null when it could not be created (errno set)
  std::string name;
};

/// Creates a new empty file beside `target`: `target` + ".ormiva-new", or with a number after it
/// when that name is taken (a file left by a run that was killed). In the same folder, so a rename
/// puts it in place; and never a name that a run takes for an INI file or its backup.
NewFileBeside createNewFileBeside(FileSystem& files, const std::string& target);

/// How many names createNewFileBeside tries for one target.
inline constexpr int kNewFileBesideNames = 100;

/// The name that createNewFileBeside tries at attempt `attempt` (0 to kNewFileBesideNames - 1):
/// a later run looks for exactly these to tell a file left by a killed run.
std::string newFileBesideName(const std::string& target, int attempt);

}  // namespace ormiva
