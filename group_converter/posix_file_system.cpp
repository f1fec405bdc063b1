#include "posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tavlin {

namespace {

/// A file descriptor; interrupted calls are repeated.
class PosixFile : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  FileIo read(std::span<char> buffer) override {
    ssize_t count = 0;
    do {
      count = ::read(fd_, buffer.data(), buffer.size());
    } while (count < 0 && errno == EINTR);
    return count < 0 ? FileIo{0, errno} : FileIo{static_cast<std::size_t>(count), 0};
  }

  FileIo write(std::span<const char> bytes) override {
    ssize_t count = 0;
    do {
      count = ::write(fd_, bytes.data(), bytes.size());
    } while (count < 0 && errno == EINTR);
    return count < 0 ? FileIo{0, errno} : FileIo{static_cast<std::size_t>(count), 0};
  }

  int close() override {
    const int result = ::close(fd_);
    fd_ = -1;
    // After an interrupted close the descriptor is gone all the same.
    return result != 0 && errno != EINTR ? errno : 0;
  }

 private:
  int fd_;  ///< -1 once closed
};

int openRetrying(const std::string& name, int flags) {
  int fd = -1;
  do {
    fd = ::open(name.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

std::unique_ptr<File> PosixFileSystem::openForReading(const std::string& name) {
  const int fd = openRetrying(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return nullptr;
  }
  auto file = std::make_unique<PosixFile>(fd);
  // A folder is no file to read, as DOS would not open it either.
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    return nullptr;
  }
  return file;
}

std::unique_ptr<File> PosixFileSystem::createForWriting(const std::string& name) {
  const int fd = openRetrying(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
  return fd < 0 ? nullptr : std::make_unique<PosixFile>(fd);
}

bool PosixFileSystem::renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    return false;
  }
  // A file system without the no-replace rename: a hard link also refuses an existing target.
  if (::link(from.c_str(), to.c_str()) != 0) {
    return false;
  }
  // Both names on one file would let the new group, written over the old name, empty the backup.
  if (::unlink(from.c_str()) != 0) {
    const int error = errno;
    ::unlink(to.c_str());
    errno = error;
    return false;
  }
  return true;
}

bool PosixFileSystem::isFolder(const std::string& name) {
  struct stat info;
  return ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PosixFileSystem::exists(const std::string& name) {
  struct stat info;
  return ::stat(name.c_str(), &info) == 0;
}

std::optional<std::vector<std::string>> PosixFileSystem::listFolder(const std::string& folder) {
  DIR* const dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    return std::nullopt;
  }
  std::vector<std::string> names;
  errno = 0;
  for (const dirent* entry = ::readdir(dir); entry != nullptr; entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") {
      names.push_back(name);
    }
  }
  // A listing cut short might lack the one match, and a new file would be made beside it.
  const bool whole = errno == 0;
  ::closedir(dir);
  return whole ? std::optional(std::move(names)) : std::nullopt;
}

}  // namespace tavlin
