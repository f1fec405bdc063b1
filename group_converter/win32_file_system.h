#pragma once
#include <string>
#include <string_view>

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
};

/// `text` (UTF-16) as UTF-8.
std::string utf8FromWide(std::wstring_view text);

}  // namespace tavlin
