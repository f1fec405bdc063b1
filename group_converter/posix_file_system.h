#pragma once
#include "file_system.h"

namespace tavlin {

/// The files of a POSIX host.
class PosixFileSystem : public FileSystem {
 public:
  /// Opens with open(2); a folder is refused as DOS would refuse it.
  std::unique_ptr<File> openForReading(const std::string& name) override;
  /// Creates with mode 0666 less the umask, truncating an existing file.
  std::unique_ptr<File> createForWriting(const std::string& name) override;
  /// renameat2 with RENAME_NOREPLACE, or a hard link and unlink where that is not supported.
  bool renameNoReplace(const std::string& from, const std::string& to) override;
  /// stat(2), following links.
  bool isFolder(const std::string& name) override;
  /// stat(2), following links.
  bool exists(const std::string& name) override;
  /// opendir(3) and readdir(3); nothing when either fails.
  std::optional<std::vector<std::string>> listFolder(const std::string& folder) override;
  /// lstat(2) and readlink(2) link by link; a name that cannot be reached is Missing.
  FileTarget lookUp(const std::string& name) override;
  /// mkostemp(3) on `beside` with a six-character suffix.
  NewFile createTemporary(const std::string& beside) override;
  /// chown(2), where allowed, then chmod(2) with the 0777 bits.
  bool copyAttributes(const std::string& from, const std::string& to) override;
  /// rename(2).
  bool replace(const std::string& from, const std::string& to) override;
  /// unlink(2).
  bool remove(const std::string& name) override;
  /// fsync(2) of the folder; a file system that cannot flush folders has nothing to flush.
  bool syncFolder(const std::string& name) override;
};

/// Standard output as a file, so that a failed console write can be seen.
std::unique_ptr<File> openStandardOutput();

}  // namespace tavlin
