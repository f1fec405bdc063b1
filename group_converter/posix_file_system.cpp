#include "posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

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

  int sync() override { return ::fsync(fd_) == 0 ? 0 : errno; }

  int close() override {
    const int result = ::close(fd_);
    fd_ = -1;
    // After an interrupted close the descriptor is gone all the same.
    return result != 0 && errno != EINTR ? errno : 0;
  }

 private:
  int fd_;  ///< -1 once closed
};

/// The folder part of `name` with its closing "/", or "" for the current folder.
std::string folderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

FileKind kindOf(mode_t mode) {
  if (S_ISREG(mode)) {
    return FileKind::Regular;
  }
  return S_ISDIR(mode) ? FileKind::Folder : FileKind::Other;
}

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

FileTarget PosixFileSystem::lookUp(const std::string& name) {
  constexpr int kMostLinks = 40;  // as many as the kernel follows
  FileTarget target{name};
  for (int links = 0;; ++links) {
    struct stat info;
    if (::lstat(target.path.c_str(), &info) != 0) {
      // A name whose folder is missing or no folder is simply not there.
      if (errno != ENOENT && errno != ENOTDIR) {
        target.error = errno;
      }
      return target;
    }
    if (!S_ISLNK(info.st_mode)) {
      target.kind = kindOf(info.st_mode);
      return target;
    }
    if (links == kMostLinks) {
      target.error = ELOOP;
      return target;
    }
    // Some file systems give a link no size; room for a path of 4096 bytes does for those.
    std::string link(std::max<std::size_t>(static_cast<std::size_t>(info.st_size), 4096) + 1, '\0');
    const ssize_t length = ::readlink(target.path.c_str(), link.data(), link.size());
    if (length < 0 || static_cast<std::size_t>(length) >= link.size()) {
      target.error = length < 0 ? errno : EIO;  // the link changed while it was read
      return target;
    }
    link.resize(static_cast<std::size_t>(length));
    target.path = link.starts_with('/') ? link : folderOf(target.path) + link;
  }
}

NewFile PosixFileSystem::createTemporary(const std::string& beside) {
  std::string name = beside + ".XXXXXX";
  int fd = -1;
  do {
    fd = ::mkostemp(name.data(), O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return {};
  }
  auto file = std::make_unique<PosixFile>(fd);
  // mkostemp makes the file private; a new file gets the mode an ordinary create would give it.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, 0666 & ~mask) != 0) {
    const int error = errno;
    file.reset();
    ::unlink(name.c_str());
    errno = error;
    return {};
  }
  return {std::move(file), name};
}

bool PosixFileSystem::copyAttributes(const std::string& from, const std::string& to) {
  struct stat info;
  if (::stat(from.c_str(), &info) != 0) {
    return false;
  }
  if (::chown(to.c_str(), info.st_uid, info.st_gid) != 0) {
    if (errno != EPERM) {
      return false;
    }
    // Only root may give a file away; the group can still be kept where the user is in it.
    if (::chown(to.c_str(), static_cast<uid_t>(-1), info.st_gid) != 0 && errno != EPERM) {
      return false;
    }
  }
  return ::chmod(to.c_str(), info.st_mode & 0777) == 0;
}

bool PosixFileSystem::replace(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFileSystem::remove(const std::string& name) {
  return ::unlink(name.c_str()) == 0;
}

bool PosixFileSystem::syncFolder(const std::string& name) {
  const std::string folder = folderOf(name);
  const int fd = openRetrying(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}

std::unique_ptr<File> openStandardOutput() {
  return std::make_unique<PosixFile>(STDOUT_FILENO);
}

}  // namespace tavlin
