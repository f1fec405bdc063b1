#include "host/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>
#include <vector>

#include "host/host_platform.h"
#include "host/write_fully.h"

namespace ormiva {
namespace {

/// An open descriptor, closed once: by close() or at the end.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  int fd() const { return fd_; }
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

class PosixReadableFile : public ReadableFile {
 public:
  explicit PosixReadableFile(int fd) : file_(fd) {}
  long read(char* buffer, std::size_t size) override {
    ssize_t count;
    do {
      count = ::read(file_.fd(), buffer, size);
    } while (count < 0 && errno == EINTR);
    return static_cast<long>(count);
  }
  bool close() override { return file_.close(); }

 private:
  Descriptor file_;
};

class PosixWritableFile : public WritableFile {
 public:
  explicit PosixWritableFile(int fd) : file_(fd) {}
  bool write(const char* data, std::size_t size) override {
    return writeFully(
        [this](const char* bytes, std::size_t count) { return ::write(file_.fd(), bytes, count); },
        data, size);
  }
  bool sync() override { return ::fsync(file_.fd()) == 0; }
  bool close() override { return file_.close(); }

 private:
  Descriptor file_;
};

/// A writable file for `fd`, or null when the open failed.
std::unique_ptr<WritableFile> writableFile(int fd) {
  if (fd < 0)
    return nullptr;
  return std::make_unique<PosixWritableFile>(fd);
}

/// The folder part of a POSIX path: everything in front of its last "/" ("/" for a file at the
/// root, "." when there is none).
std::string folderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

}  // namespace

std::unique_ptr<FileSystem> makeHostFileSystem() {
  return std::make_unique<PosixFileSystem>();
}

std::unique_ptr<ReadableFile> PosixFileSystem::openRead(const std::string& name) {
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return nullptr;
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return nullptr;
  }
  return std::make_unique<PosixReadableFile>(fd);
}

std::unique_ptr<WritableFile> PosixFileSystem::create(const std::string& name) {
  return writableFile(::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

std::unique_ptr<WritableFile> PosixFileSystem::createNew(const std::string& name) {
  return writableFile(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
}

bool PosixFileSystem::canOpenReadWrite(const std::string& name) {
  if (name.empty())
    return false;
  int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0)
    return false;
  ::close(fd);
  return true;
}

bool PosixFileSystem::remove(const std::string& name) {
  return ::unlink(name.c_str()) == 0;
}

bool PosixFileSystem::renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS)
    return false;
  // File systems without RENAME_NOREPLACE: a hard link refuses an existing target too.
  if (::link(from.c_str(), to.c_str()) != 0)
    return false;
  // Both names on one file would let the new INI file, created over the old name, empty the backup.
  if (::unlink(from.c_str()) != 0) {
    const int error = errno;
    ::unlink(to.c_str());
    errno = error;
    return false;
  }
  return true;
}

bool PosixFileSystem::exists(const std::string& name) {
  struct stat info;
  return ::stat(name.c_str(), &info) == 0;
}

std::optional<std::vector<std::string>> PosixFileSystem::listFolder(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr)
    return std::nullopt;
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..")
      names.emplace_back(name);
  }
  // A listing cut short could miss the one match and make a name look new.
  const bool complete = errno == 0;
  ::closedir(dir);
  if (!complete)
    return std::nullopt;
  return names;
}

bool PosixFileSystem::renameReplacing(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFileSystem::copyAttributes(const std::string& from, const std::string& to) {
  struct stat old;
  if (::stat(from.c_str(), &old) != 0)
    return false;
  // Owner and group first: changing them may clear permission bits. Only root may give a file
  // away; anyone may keep a group they belong to.
  if (::chown(to.c_str(), old.st_uid, old.st_gid) != 0) {
    if (errno != EPERM)
      return false;
    if (::chown(to.c_str(), static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM)
      return false;
  }
  return ::chmod(to.c_str(), old.st_mode & 0777) == 0;
}

bool PosixFileSystem::syncFolder(const std::string& name) {
  const int fd = ::open(folderOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return false;
  // Some file systems can't flush a folder and say so with EINVAL: there is nothing to flush.
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}

std::string PosixFileSystem::finalTarget(const std::string& name) {
  std::string current = name;
  // As many links as the system itself follows; a longer chain (a loop) is left to the next
  // operation to report.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info;
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
      return current;
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
      return current;
    std::string next(target.data(), static_cast<std::size_t>(length));
    // A relative target is relative to the folder of the link.
    if (next.front() != '/' && current.find('/') != std::string::npos)
      next = folderOf(current) + "/" + next;
    current = std::move(next);
  }
  return current;
}

}  // namespace ormiva
