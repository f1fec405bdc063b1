#pragma once
// The host's files on POSIX hosts.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace platform {

/// The host's files, through POSIX calls (POSIX builds only).
class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<ReadableFile> openRead(const std::string& name) override;
  std::unique_ptr<WritableFile> create(const std::string& name) override;
  std::unique_ptr<WritableFile> createNew(const std::string& name) override;
  bool canOpenReadWrite(const std::string& name) override;
  bool remove(const std::string& name) override;
  /// renameat2 with RENAME_NOREPLACE, or a hard link and unlink where that is not supported.
  bool renameNoReplace(const std::string& from, const std::string& to) override;
  bool renameReplacing(const std::string& from, const std::string& to) override;
  bool exists(const std::string& name) override;
  FileKind kindOf(const std::string& name) override;
  std::optional<std::vector<std::string>> listFolder(const std::string& folder) override;
  /// lstat(2) and readlink(2) link by link, at most 40 links (ELOOP), as the kernel follows.
  FileTarget lookUp(const std::string& name) override;
  /// Owner, group and permission bits that the file system can't hold (EPERM, ENOSYS, ENOTSUP,
  /// EOPNOTSUPP) are skipped.
  bool copyAttributes(const std::string& from, const std::string& to) override;
  /// link(2).
  bool link(const std::string& from, const std::string& to) override;
  /// flock(2) on the folder, keyed by its device and inode.
  std::unique_ptr<FolderLock> folderLock(const std::string& name) override;
  bool syncFolder(const std::string& name) override;
};

}  // namespace platform
