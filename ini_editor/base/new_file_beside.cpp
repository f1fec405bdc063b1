#include "base/new_file_beside.h"

#include <cerrno>

namespace ormiva {

NewFileBeside createNewFileBeside(FileSystem& files, const std::string& target) {
  NewFileBeside created;
  for (int attempt = 0; attempt < 100; ++attempt) {
    created.name = target + ".ormiva-new";
    if (attempt > 0)
      created.name += std::to_string(attempt);
    created.file = files.createNew(created.name);
    if (created.file || errno != EEXIST)
      break;
  }
  return created;
}

}  // namespace ormiva
