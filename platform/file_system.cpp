#include "platform/file_system.h"

#include <cerrno>
#include <cstring>

namespace platform {

bool FileSystem::link(const std::string& /*from*/, const std::string& /*to*/) {
  errno = ENOTSUP;
  return false;
}

std::unique_ptr<FolderLock> FileSystem::folderLock(const std::string& /*name*/) {
  errno = ENOTSUP;
  return nullptr;
}

std::string reasonText(int error) {
  return std::strerror(error);
}

}  // namespace platform
