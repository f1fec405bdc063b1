#pragma once
// Test helper: an in-memory file system whose calls can be made to fail, one by one or all alike.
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

/// One call that reached the fake file system or one of its files.
struct FileCall {
  /// The kinds of call, named as the host's own.
  enum Kind { Open, Read, Write, Close, Fsync, Rename, Unlink, Stat, Chmod, Exists, ListFolder };
  Kind kind;
  std::string name;  ///< the file's name (for a rename, the old name)
  int index;         ///< 1 for the first call of the run, 2 for the next, ...
};

/// How the call numbered `failAt` fails.
enum class Failure {
  Error,           ///< the call fails with `failError`
  ShortWrite,      ///< a write takes half of what it is given (no failure at all)
  NothingWritten,  ///< a write takes nothing and reports no error
};

/// Files held in memory by name (a "/" in a name makes folders of its first parts); every call
/// is logged.
class FakeFileSystem : public FileSystem {
 public:
  std::map<std::string, std::string> files;  ///< content by name
  std::set<std::string> folders;             ///< names that are folders
  std::size_t chunk = 4096;                  ///< most bytes one read or write moves
  int readError = 0;                         ///< errno of every read after the first, or 0
  int writeError = 0;                        ///< errno of every write, or 0
  int closeError = 0;                        ///< errno of every close, or 0
  bool readOnlyFolder = false;               ///< names cannot be added, renamed or removed (EACCES)
  std::size_t diskSpace = static_cast<std::size_t>(-1);  ///< bytes all writes may still add
  int failAt = 0;                                        ///< index of the call that fails, or 0
  Failure failure = Failure::Error;                      ///< how it fails
  int failError = EIO;                                   ///< errno of a failing call
  std::vector<FileCall> log;                             ///< every call, in order

  std::unique_ptr<File> openForReading(const std::string& name) override {
    if (fails(FileCall::Open, name) || !has(name, ENOENT)) {
      return nullptr;
    }
    return std::make_unique<FakeFile>(*this, name, false);
  }
  std::unique_ptr<File> createForWriting(const std::string& name) override {
    if (fails(FileCall::Open, name) || !isFree(name, true)) {
      return nullptr;
    }
    files[name].clear();
    return std::make_unique<FakeFile>(*this, name, true);
  }
  bool renameNoReplace(const std::string& from, const std::string& to) override {
    if (fails(FileCall::Rename, from) || !has(from, ENOENT)) {
      return false;
    }
    if (files.contains(to) || folders.contains(to)) {
      return failWith(EEXIST);
    }
    if (readOnlyFolder) {
      return failWith(EACCES);
    }
    moveFile(from, to);
    return true;
  }
  bool isFolder(const std::string& name) override {
    return !fails(FileCall::Stat, name) && folders.contains(name);
  }
  FileTarget lookUp(const std::string& name) override {
    if (fails(FileCall::Stat, name)) {
      return {name, FileKind::Missing, failError};
    }
    if (folders.contains(name)) {
      return {name, FileKind::Folder};
    }
    return {name, files.contains(name) ? FileKind::Regular : FileKind::Missing};
  }
  NewFile createTemporary(const std::string& beside) override {
    const std::string name = beside + ".tmp" + std::to_string(++temporaries_);
    if (fails(FileCall::Open, name) || !isFree(name, false)) {
      return {};
    }
    if (readOnlyFolder) {
      failWith(EACCES);
      return {};
    }
    files[name].clear();
    return {std::make_unique<FakeFile>(*this, name, true), name};
  }
  bool copyAttributes(const std::string& from, const std::string& to) override {
    return !fails(FileCall::Chmod, to) && has(from, ENOENT) && has(to, ENOENT);
  }
  bool replace(const std::string& from, const std::string& to) override {
    if (fails(FileCall::Rename, from) || !has(from, ENOENT)) {
      return false;
    }
    if (readOnlyFolder || folders.contains(to)) {
      return failWith(readOnlyFolder ? EACCES : EISDIR);
    }
    moveFile(from, to);
    return true;
  }
  bool remove(const std::string& name) override {
    if (fails(FileCall::Unlink, name) || !has(name, ENOENT)) {
      return false;
    }
    if (readOnlyFolder) {
      return failWith(EACCES);
    }
    files.erase(name);
    return true;
  }
  bool syncFolder(const std::string& name) override { return !fails(FileCall::Fsync, name); }
  /// A file, a folder in `folders`, or the folder part of a file's name ("a" for "a/b.grp").
  bool exists(const std::string& name) override {
    return !fails(FileCall::Exists, name) &&
           (files.contains(name) || folders.contains(name) || namesIn(name).has_value());
  }
  std::optional<std::vector<std::string>> listFolder(const std::string& folder) override {
    if (fails(FileCall::ListFolder, folder)) {
      return std::nullopt;
    }
    return namesIn(folder);
  }

 private:
  /// An open file: reads from or appends to the content in the map, looked up by name on each
  /// call so that renames elsewhere cannot leave it dangling.
  class FakeFile : public File {
   public:
    FakeFile(FakeFileSystem& owner, std::string name, bool writing)
        : owner_(owner), name_(std::move(name)), writing_(writing) {}
    FileIo read(std::span<char> buffer) override {
      if (owner_.fails(FileCall::Read, name_) || (reads_++ > 0 && owner_.readError != 0)) {
        return {0, owner_.readError != 0 ? owner_.readError : owner_.failError};
      }
      const std::string& content = owner_.files[name_];
      const std::size_t count = std::min({buffer.size(), owner_.chunk, content.size() - position_});
      std::copy_n(content.begin() + static_cast<std::ptrdiff_t>(position_), count, buffer.begin());
      position_ += count;
      return {count, 0};
    }
    FileIo write(std::span<const char> bytes) override {
      std::size_t count = std::min(bytes.size(), owner_.chunk);
      if (owner_.fails(FileCall::Write, name_)) {
        if (owner_.failure == Failure::Error) {
          return {0, owner_.failError};
        }
        count = owner_.failure == Failure::ShortWrite ? (count + 1) / 2 : 0;
      }
      if (!writing_ || owner_.writeError != 0) {
        return {0, writing_ ? owner_.writeError : EBADF};
      }
      if (count > 0 && owner_.diskSpace == 0) {
        return {0, ENOSPC};
      }
      count = std::min(count, owner_.diskSpace);
      owner_.diskSpace -= count;
      owner_.files[name_].append(bytes.data(), count);
      return {count, 0};
    }
    int close() override {
      return owner_.fails(FileCall::Close, name_) ? owner_.failError : owner_.closeError;
    }
    int sync() override { return owner_.fails(FileCall::Fsync, name_) ? owner_.failError : 0; }

   private:
    FakeFileSystem& owner_;
    std::string name_;
    bool writing_;
    std::size_t position_ = 0;
    int reads_ = 0;
  };

  /// Logs a call; true (errno set) when it is the one to fail.
  bool fails(FileCall::Kind kind, const std::string& name) {
    log.push_back({kind, name, static_cast<int>(log.size()) + 1});
    if (log.back().index != failAt || (kind != FileCall::Write && failure != Failure::Error)) {
      return false;
    }
    errno = failError;
    return true;
  }
  bool failWith(int error) {
    errno = error;
    return false;
  }
  /// True when `name` is a file; false with errno `error` when not.
  bool has(const std::string& name, int error) {
    return files.contains(name) && !folders.contains(name) ? true : failWith(error);
  }
  /// True when `name` may be created: no folder, and no file unless `replacing` one.
  bool isFree(const std::string& name, bool replacing) {
    if (folders.contains(name)) {
      return failWith(EISDIR);
    }
    return replacing || !files.contains(name) ? true : failWith(EEXIST);
  }
  /// The first part after `folder` and "/" of every file's and folder's name; "." holds the
  /// names without a "/".
  std::optional<std::vector<std::string>> namesIn(const std::string& folder) const {
    const std::string prefix = folder == "." ? "" : folder + "/";
    std::set<std::string> names;
    auto add = [&](const std::string& name) {
      if (name.starts_with(prefix) && name.size() > prefix.size() && name[prefix.size()] != '/') {
        names.insert(name.substr(prefix.size(), name.find('/', prefix.size()) - prefix.size()));
      }
    };
    for (const auto& [name, content] : files) {
      add(name);
    }
    for (const std::string& name : folders) {
      add(name);
    }
    if (names.empty() && folder != ".") {
      return std::nullopt;
    }
    return std::vector<std::string>(names.begin(), names.end());
  }
  void moveFile(const std::string& from, const std::string& to) {
    files[to] = std::move(files[from]);
    files.erase(from);
  }

  int temporaries_ = 0;  ///< temporary files made so far
};

}  // namespace tavlin::test
