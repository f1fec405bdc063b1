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
};

}  // namespace tavlin
