/*
 * Reads a whole file into a string, and replaces a file by writing a new one beside it and
 * renaming that over the old name. A caller can tell a missing file, read as an empty string, from
 * a failed read. Nothing touches the old file before the rename, so a failure at an earlier step
 * leaves its contents as they were.
 */
#include "host/shell_env_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace ormiva {
namespace {

/// Writes all of `data` to `fd`, retrying short writes.
bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<std::string> PosixShellEnvFiles::read(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT)
      return std::string();
    return std::nullopt;
  }
  std::string contents;
  char buffer[8192];
  for (;;) {
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR)
        continue;
      ::close(fd);
      return std::nullopt;
    }
    if (count == 0)
      break;
    contents.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fd);
  return contents;
}

std::unique_ptr<ShellEnvFiles> makeHostShellEnvFiles() {
  return std::make_unique<PosixShellEnvFiles>();
}

bool PosixShellEnvFiles::replace(const std::string& path, std::string_view contents) {
  // The new file sits beside the old one, so the rename stays within one file system.
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = path + ".new" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // EEXIST means the name is taken, so the next number is tried; any other error ends the
    // replacement with nothing to remove.
    if (fd < 0 && errno != EEXIST)
      return false;
  }
  if (fd < 0)
    return false;
  // Keep the permissions of the file being replaced.
  struct stat old;
  bool ok = true;
  // Without an old file, the new one keeps 0666 less the umask.
  if (::stat(path.c_str(), &old) == 0)
    ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  ok = ok && writeAll(fd, contents) && ::fsync(fd) == 0;
  // The close stands in front of the && so that the descriptor is released even when an earlier
  // step failed.
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok)
    ::unlink(temporary.c_str());
  return ok;
}

}  // namespace ormiva
