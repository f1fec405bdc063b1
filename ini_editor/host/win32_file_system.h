/*
 * Declares the file system that ormiva uses on Windows, an implementation of FileSystem that adds
 * no fields of its own. An open that fails gives a null pointer, and the other operations report
 * failure through their results.
 */
#pragma once
// The host's files on Windows hosts.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"

namespace ormiva {

/// The host's files, through Win32 calls on UTF-16 names (Windows builds only).
class Win32FileSystem : public FileSystem {
 public:
  std::unique_ptr<ReadableFile> openRead(const std::string& name) override;
  std::unique_ptr<WritableFile> create(const std::string& name) override;
  bool canOpenReadWrite(const std::string& name) override;
  bool remove(const std::string& name) override;
  bool renameNoReplace(const std::string& from, const std::string& to) override;
  bool exists(const std::string& name) override;
  // An empty folder gives an empty vector; nullopt means the listing failed or was cut short.
  std::optional<std::vector<std::string>> listFolder(const std::string& folder) override;
  std::unique_ptr<WritableFile> createNew(const std::string& name) override;
  bool renameReplacing(const std::string& from, const std::string& to) override;
  bool copyAttributes(const std::string& from, const std::string& to) override;
  bool syncFolder(const std::string& name) override;
  std::string finalTarget(const std::string& name) override;
  std::string_view currentFolder() const override;
};

}  // namespace ormiva
