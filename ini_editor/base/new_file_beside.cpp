/*
 * Tries numbered names beside the target until one can be created exclusively, so an existing file
 * is never overwritten.
 */
#include "base/new_file_beside.h"

#include <cerrno>

namespace ormiva {

std::string newFileBesideName(const std::string& target, int attempt) {
  std::string name = target + ".ormiva-new";
  if (attempt > 0)
    name += std::to_string(attempt);
  return name;
}

NewFileBeside createNewFileBeside(FileSystem& files, const std::string& target) {
  NewFileBeside created;
  for (int attempt = 0; attempt < kNewFileBesideNames; ++attempt) {
    created.name = newFileBesideName(target, attempt);
    created.file = files.createNew(created.name);
    // Only a taken name is worth another attempt; after the last one, `file` stays null.
    if (created.file || errno != EEXIST)
      break;
  }
  return created;
}

}  // namespace ormiva
