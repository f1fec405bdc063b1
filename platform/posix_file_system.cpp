#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "platform/host_files.h"
#include "platform/write_fully.h"

namespace platform {
namespace {

/// The most links followed in one name, as many as the kernel itself follows.
constexpr int kMostLinks = 40;

/// The result of `call` (a system call that gives -1 with errno set when it fails), made again
/// for as long as a signal interrupts it.
template <class Call>
auto retryingInterrupted(Call call) {
  while (true) {
    const auto result = call();
    if (result != -1 || errno != EINTR)
      return result;
  }
}

/// Closes `fd`; an interrupted close counts as done, as the descriptor is gone all the same.
bool closeDescriptor(int fd) {
  return ::close(fd) == 0 || errno == EINTR;
}

/// Closes `fd` after a failure, keeping the failure's errno.
void closeKeepingErrno(int fd) {
  const int error = errno;
  ::close(fd);
  errno = error;
}

/// An open descriptor, closed once: by close() or at the end. A borrowed one (standard output)
/// is never closed.
class Descriptor {
 public:
  Descriptor(int fd, bool owned) : fd_(fd), owned_(owned) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0 && owned_)
      ::close(fd_);
  }
  int fd() const { return fd_; }
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return !owned_ || closeDescriptor(fd);
  }

 private:
  int fd_;
  bool owned_;
};

class PosixReadableFile : public ReadableFile {
 public:
  explicit PosixReadableFile(int fd) : file_(fd, true) {}
  long read(char* buffer, std::size_t size) override {
    return static_cast<long>(retryingInterrupted([&] { return ::read(file_.fd(), buffer, size); }));
  }
  bool close() override { return file_.close(); }

 private:
  Descriptor file_;
};

class PosixWritableFile : public WritableFile {
 public:
  PosixWritableFile(int fd, bool owned) : file_(fd, owned) {}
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
  return std::make_unique<PosixWritableFile>(fd, true);
}

/// open(2), repeated when interrupted.
int openRetrying(const std::string& name, int flags) {
  return retryingInterrupted([&] { return ::open(name.c_str(), flags, 0666); });
}

/// The folder part of a POSIX path: everything in front of its last "/" ("/" for a file at the
/// root, "." when there is none).
std::string folderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

FileKind kindOfMode(mode_t mode) {
  if (S_ISREG(mode))
    return FileKind::Regular;
  return S_ISDIR(mode) ? FileKind::Folder : FileKind::Other;
}

/// True when `error` says that the file system can't hold an attribute at all (FAT through FUSE
/// answers ENOSYS): like a refusal, no failure of the copy.
bool attributeNotHeld(int error) {
  return error == EPERM || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

/// A folder's lock: flock(2) on a descriptor of the folder itself, which no run renames or
/// deletes. The kernel drops it when the descriptor goes, with the process however it ends; on
/// FUSE file systems without locks of their own the kernel keeps it locally.
class PosixFolderLock : public FolderLock {
 public:
  PosixFolderLock(int fd, std::string key) : folder_(fd, true), key_(std::move(key)) {}
  const std::string& key() const override { return key_; }
  bool tryTake() override {
    return retryingInterrupted([this] { return ::flock(folder_.fd(), LOCK_EX | LOCK_NB); }) == 0;
  }

 private:
  Descriptor folder_;
  std::string key_;
};

}  // namespace

std::unique_ptr<FileSystem> makeHostFileSystem() {
  return std::make_unique<PosixFileSystem>();
}

std::unique_ptr<WritableFile> openStandardOutput() {
  return std::make_unique<PosixWritableFile>(STDOUT_FILENO, false);
}

std::unique_ptr<ReadableFile> PosixFileSystem::openRead(const std::string& name) {
  const int fd = openRetrying(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return nullptr;
  auto file = std::make_unique<PosixReadableFile>(fd);
  // A folder is no file to read, as DOS would not open it either.
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    file.reset();
    errno = EISDIR;
    return nullptr;
  }
  return file;
}

std::unique_ptr<WritableFile> PosixFileSystem::create(const std::string& name) {
  return writableFile(openRetrying(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC));
}

std::unique_ptr<WritableFile> PosixFileSystem::createNew(const std::string& name) {
  return writableFile(openRetrying(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC));
}

bool PosixFileSystem::canOpenReadWrite(const std::string& name) {
  if (name.empty()) {
    errno = ENOENT;
    return false;
  }
  const int fd = openRetrying(name, O_RDWR | O_CLOEXEC);
  if (fd < 0)
    return false;
  ::close(fd);
  return true;
}

bool PosixFileSystem::remove(const std::string& name) {
  return ::unlink(name.c_str()) == 0;
}

bool PosixFileSystem::renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS)
    return false;
  // File systems without RENAME_NOREPLACE: a hard link refuses an existing target too.
  if (::link(from.c_str(), to.c_str()) != 0)
    return false;
  // Both names on one file would let a new file, created over the old name, empty the backup.
  if (::unlink(from.c_str()) != 0) {
    const int error = errno;
    ::unlink(to.c_str());
    errno = error;
    return false;
  }
  return true;
}

bool PosixFileSystem::link(const std::string& from, const std::string& to) {
  return ::link(from.c_str(), to.c_str()) == 0;
}

std::unique_ptr<FolderLock> PosixFileSystem::folderLock(const std::string& name) {
  const int fd = openRetrying(folderOf(name), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return nullptr;
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    closeKeepingErrno(fd);
    return nullptr;
  }
  // Device and inode: every name of the folder (a link, "." or a longer path) is one lock.
  return std::make_unique<PosixFolderLock>(
      fd, std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino));
}

bool PosixFileSystem::renameReplacing(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFileSystem::exists(const std::string& name) {
  struct stat info;
  return ::stat(name.c_str(), &info) == 0;
}

FileKind PosixFileSystem::kindOf(const std::string& name) {
  struct stat info;
  return ::stat(name.c_str(), &info) == 0 ? kindOfMode(info.st_mode) : FileKind::Missing;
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
  const int error = errno;
  ::closedir(dir);
  if (error != 0) {
    errno = error;
    return std::nullopt;
  }
  return names;
}

FileTarget PosixFileSystem::lookUp(const std::string& name) {
  FileTarget target{name};
  for (int links = 0;; ++links) {
    struct stat info;
    if (::lstat(target.path.c_str(), &info) != 0) {
      // A name whose folder is missing or no folder is simply not there.
      if (errno != ENOENT && errno != ENOTDIR)
        target.error = errno;
      return target;
    }
    if (!S_ISLNK(info.st_mode)) {
      target.kind = kindOfMode(info.st_mode);
      return target;
    }
    if (links == kMostLinks) {
      target.error = ELOOP;
      return target;
    }
    // Some file systems give a link no size; room for a path of 4096 bytes does for those.
    std::string link(std::max<std::size_t>(static_cast<std::size_t>(info.st_size), 4096) + 1, '\0');
    const ssize_t length = ::readlink(target.path.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) {
      target.error = length < 0 ? errno : EIO;  // the link changed while it was read
      return target;
    }
    link.resize(static_cast<std::size_t>(length));
    // A relative target is relative to the folder of the link.
    if (link.front() != '/' && target.path.find('/') != std::string::npos)
      link = folderOf(target.path) + "/" + link;
    target.path = std::move(link);
  }
}

bool PosixFileSystem::copyAttributes(const std::string& from, const std::string& to) {
  struct stat old;
  if (::stat(from.c_str(), &old) != 0)
    return false;
  // Owner and group first: changing them may clear permission bits. Only root may give a file
  // away; anyone may keep a group they belong to.
  if (::chown(to.c_str(), old.st_uid, old.st_gid) != 0) {
    if (!attributeNotHeld(errno))
      return false;
    if (::chown(to.c_str(), static_cast<uid_t>(-1), old.st_gid) != 0 && !attributeNotHeld(errno))
      return false;
  }
  // The new file is the process's own, so a refusal here can only be a file system without
  // permission bits.
  return ::chmod(to.c_str(), old.st_mode & 0777) == 0 || attributeNotHeld(errno);
}

bool PosixFileSystem::syncFolder(const std::string& name) {
  const int fd = openRetrying(folderOf(name), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return false;
  // Some file systems can't flush a folder and say so: there is nothing to flush.
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  closeKeepingErrno(fd);
  return synced;
}

}  // namespace platform
