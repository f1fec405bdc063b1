#pragma once
// The host's files on Windows hosts.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace platform {

/// The host's files, through Win32 calls on UTF-16 names (Windows builds only). The Win32 calls
/// follow links themselves, and a rename renames the link (few Windows users have any), so a
/// name is its own final target.
class Win32FileSystem : public FileSystem {
 public:
  std::unique_ptr<ReadableFile> openRead(const std::string& name) override;
  std::unique_ptr<WritableFile> create(const std::string& name) override;
  std::unique_ptr<WritableFile> createNew(const std::string& name) override;
  bool canOpenReadWrite(const std::string& name) override;
  /// DeleteFileW: a read-only file is not deleted, as on DOS.
  bool remove(const std::string& name) override;
  bool renameNoReplace(const std::string& from, const std::string& to) override;
  /// MoveFileExW with MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH; a read-only `to` is
  /// refused (EACCES).
  bool renameReplacing(const std::string& from, const std::string& to) override;
  bool exists(const std::string& name) override;
  /// Devices such as CON or NUL are FileKind::Other.
  FileKind kindOf(const std::string& name) override;
  std::optional<std::vector<std::string>> listFolder(const std::string& folder) override;
  FileTarget lookUp(const std::string& name) override;
  /// The hidden, system and archive attributes (not read-only).
  bool copyAttributes(const std::string& from, const std::string& to) override;
  /// CreateHardLinkW; FAT's refusal is ENOTSUP. A file held open by another program that may not
  /// be deleted is refused (EACCES): it could not be replaced.
  bool link(const std::string& from, const std::string& to) override;
  /// A named mutex (Local\folder-lock-<hash of the folder's full path in upper case>).
  std::unique_ptr<FolderLock> folderLock(const std::string& name) override;
  /// Nothing to do on Windows: true.
  bool syncFolder(const std::string& name) override;
  std::string_view currentFolder() const override;
  char separator() const override { return '\\'; }
};

}  // namespace platform
