#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "file_system.h"

namespace tavlin {

/// The files of a Windows host: Win32 calls on UTF-16 names, every file in binary.
class Win32FileSystem : public FileSystem {
 public:
  /// Opens with CreateFileW; a folder is refused as DOS would refuse it.
  std::unique_ptr<File> openForReading(const std::string& name) override;
  /// Creates with CreateFileW, emptying an existing file.
  std::unique_ptr<File> createForWriting(const std::string& name) override;
  /// MoveFileExW without MOVEFILE_REPLACE_EXISTING, so an existing target is refused.
  bool renameNoReplace(const std::string& from, const std::string& to) override;
  /// GetFileAttributesW, which also takes a name ending in "\".
  bool isFolder(const std::string& name) override;
  /// GetFileAttributesW.
  bool exists(const std::string& name) override;
  /// FindFirstFileW and FindNextFileW.
  std::optional<std::vector<std::string>> listFolder(const std::string& folder) override;
  /// The name itself (the Win32 calls follow links); devices such as CON are FileKind::Other.
  FileTarget lookUp(const std::string& name) override;
  /// CREATE_NEW on `beside` with a six-letter suffix.
  NewFile createTemporary(const std::string& beside) override;
  /// The hidden, system and archive attributes (not read-only).
  bool copyAttributes(const std::string& from, const std::string& to) override;
  /// MoveFileExW with MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH; a read-only `to` is
  /// refused (EACCES).
  bool replace(const std::string& from, const std::string& to) override;
  /// DeleteFileW: a read-only file is not deleted.
  bool remove(const std::string& name) override;
  /// Nothing to do on Windows: true.
  bool syncFolder(const std::string& name) override;
};

/// Standard output as a file, so that a failed console write can be seen; each "\n" is written
/// as the host's CR LF.
std::unique_ptr<File> openStandardOutput();

/// `text` (UTF-16) as UTF-8.
std::string utf8FromWide(std::wstring_view text);

}  // namespace tavlin
