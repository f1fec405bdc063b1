/*
 * Supplies the FileSystem defaults for hosts without links or locks, plus error text and path
 * splitting.
 */
#include "platform/file_system.h"

#include <cerrno>
#include <cstring>

namespace platform {

bool FileSystem::link(const std::string& /*from*/, const std::string& /*to*/) {
  // makesNoHardLinks accepts ENOTSUP, so putInPlaceKeeping falls back to renaming.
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

std::string folderPart(std::string_view path) {
  // Either separator counts: "d/x.cfg" gives "d/".
  const std::size_t separator = path.find_last_of("/\\");
  return std::string(separator == std::string_view::npos ? "" : path.substr(0, separator + 1));
}

}  // namespace platform
