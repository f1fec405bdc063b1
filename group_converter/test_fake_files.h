#pragma once
// Test helper: an in-memory file system whose reads, writes and closes can be made to fail.
#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "file_system.h"

namespace tavlin::test {

/// Files held in memory by name; a failure set here hits every file opened afterwards.
class FakeFileSystem : public FileSystem {
 public:
  std::map<std::string, std::string> files;  ///< content by name
  std::set<std::string> folders;             ///< names that are folders
  std::size_t chunk = 4096;                  ///< most bytes one read or write moves
  int readError = 0;                         ///< errno of every read after the first, or 0
  int writeError = 0;                        ///< errno of every write, or 0
  int closeError = 0;                        ///< errno of every close, or 0

  std::unique_ptr<File> openForReading(const std::string& name) override {
    if (!files.contains(name) || folders.contains(name)) {
      return nullptr;
    }
    return std::make_unique<FakeFile>(*this, files[name], false);
  }
  std::unique_ptr<File> createForWriting(const std::string& name) override {
    if (folders.contains(name)) {
      return nullptr;
    }
    files[name].clear();
    return std::make_unique<FakeFile>(*this, files[name], true);
  }
  bool renameNoReplace(const std::string& from, const std::string& to) override {
    if (!files.contains(from) || files.contains(to) || folders.contains(to)) {
      return false;
    }
    files[to] = std::move(files[from]);
    files.erase(from);
    return true;
  }
  bool isFolder(const std::string& name) override { return folders.contains(name); }
  /// A file, a folder in `folders`, or the folder part of a file's name ("a" for "a/b.grp").
  bool exists(const std::string& name) override {
    return files.contains(name) || folders.contains(name) || listFolder(name).has_value();
  }
  /// The first part after `folder` and "/" of every file's name; "." holds the names without
  /// a "/".
  std::optional<std::vector<std::string>> listFolder(const std::string& folder) override {
    const std::string prefix = folder == "." ? "" : folder + "/";
    std::set<std::string> names;
    for (const auto& [name, content] : files) {
      if (name.starts_with(prefix) && name.size() > prefix.size() && name[prefix.size()] != '/') {
        names.insert(name.substr(prefix.size(), name.find('/', prefix.size()) - prefix.size()));
      }
    }
    if (names.empty() && folder != ".") {
      return std::nullopt;
    }
    return std::vector<std::string>(names.begin(), names.end());
  }

 private:
  /// An open file: reads from or appends to the content in the map.
  class FakeFile : public File {
   public:
    FakeFile(FakeFileSystem& owner, std::string& content, bool writing)
        : owner_(owner), content_(content), writing_(writing) {}
    FileIo read(std::span<char> buffer) override {
      if (reads_++ > 0 && owner_.readError != 0) {
        return {0, owner_.readError};
      }
      const std::size_t count =
          std::min({buffer.size(), owner_.chunk, content_.size() - position_});
      std::copy_n(content_.begin() + static_cast<std::ptrdiff_t>(position_), count, buffer.begin());
      position_ += count;
      return {count, 0};
    }
    FileIo write(std::span<const char> bytes) override {
      if (!writing_ || owner_.writeError != 0) {
        return {0, writing_ ? owner_.writeError : EBADF};
      }
      const std::size_t count = std::min(bytes.size(), owner_.chunk);
      content_.append(bytes.data(), count);
      return {count, 0};
    }
    int close() override { return owner_.closeError; }

   private:
    FakeFileSystem& owner_;
    std::string& content_;
    bool writing_;
    std::size_t position_ = 0;
    int reads_ = 0;
  };
};

}  // namespace tavlin::test
