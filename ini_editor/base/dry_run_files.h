#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/file_system.h"

namespace ormiva {

/// The files of a dry run: reads the real files, and keeps every file created, written, renamed
/// or deleted in memory instead, so that later steps of the run see the changes and the disk
/// never does. Steps that change only the disk's state (flushing, attributes) succeed at once.
class DryRunFileSystem : public platform::FileSystem {
 public:
  /// Over the real files `real`.
  explicit DryRunFileSystem(platform::FileSystem& real);

  std::unique_ptr<platform::ReadableFile> openRead(const std::string& name) override;
  std::unique_ptr<platform::WritableFile> create(const std::string& name) override;
  bool canOpenReadWrite(const std::string& name) override;
  bool remove(const std::string& name) override;
  bool renameNoReplace(const std::string& from, const std::string& to) override;
  std::unique_ptr<platform::WritableFile> createNew(const std::string& name) override;
  bool renameReplacing(const std::string& from, const std::string& to) override;
  bool copyAttributes(const std::string& from, const std::string& to) override;
  bool syncFolder(const std::string& name) override;
  /// A file the run wrote or deleted is its own target; any other name is looked up on the disk.
  platform::FileTarget lookUp(const std::string& name) override;
  /// True when `name` is there, in memory or on the disk.
  bool exists(const std::string& name) override;
  /// What `name` is, in memory or on the disk.
  platform::FileKind kindOf(const std::string& name) override;
  /// The folder's names on the disk, with the files the run made or deleted there in memory.
  std::optional<std::vector<std::string>> listFolder(const std::string& folder) override;
  /// The real files' spelling of the current folder, so the dry run's messages are the real ones.
  std::string_view currentFolder() const override { return real_.currentFolder(); }
  char separator() const override { return real_.separator(); }

 private:
  /// Moves `from` to `to` in memory; false with errno set when `from` can't be read.
  bool move(const std::string& from, const std::string& to);

  platform::FileSystem& real_;
  /// The files the run changed, by name: their contents, or null for a deleted file.
  std::map<std::string, std::shared_ptr<std::string>> changed_;
};

}  // namespace ormiva
