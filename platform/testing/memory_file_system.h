#pragma once
// Files held in memory, for tests.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/memory_file.h"

namespace platform::testing {

/// Files held in memory by name (a "/" in a name makes folders of its first parts); names in
/// `readOnly` can't be opened for writing, and with `readOnlyFolder` no name can be added,
/// renamed or removed (EACCES). No name is a link; a hard link is a copy (the programs never
/// write a file through a second name). Each folder has a lock, which another run may hold
/// (`lockedElsewhere`).
class MemoryFileSystem : public FileSystem {
 public:
  std::map<std::string, std::string> files;  ///< content by name
  std::set<std::string> folders;             ///< names that are folders besides those of `files`
  std::map<std::string, bool> readOnly;      ///< names that can't be opened for writing
  bool readOnlyFolder = false;               ///< no name can be added, renamed or removed
  std::size_t chunk = static_cast<std::size_t>(-1);  ///< most bytes one read gives
  bool hardLinks = true;  ///< false: link fails with EPERM (as FAT through FUSE)
  /// Folders ("" for the current one) whose lock another run holds: tryTake fails with
  /// EWOULDBLOCK, for the first `busyTries` tries (-1: always).
  std::set<std::string> lockedElsewhere;
  int busyTries = -1;
  std::set<std::string> locked;  ///< folders whose lock a lock of this file system holds now
  int lockTakes = 0;             ///< how often a lock was taken

  std::unique_ptr<ReadableFile> openRead(const std::string& name) override {
    if (folders.count(name))
      return noFile(EISDIR);
    auto found = files.find(name);
    if (found == files.end())
      return noFile(ENOENT);
    return std::make_unique<ChunkedFile>(std::make_shared<const std::string>(found->second), chunk);
  }
  std::unique_ptr<WritableFile> create(const std::string& name) override {
    if (folders.count(name))
      return noFile(EISDIR);
    if (readOnly.count(name) || (readOnlyFolder && !files.count(name)))
      return noFile(EACCES);
    files[name].clear();
    return std::make_unique<Writer>(*this, name);
  }
  std::unique_ptr<WritableFile> createNew(const std::string& name) override {
    if (taken(name))
      return noFile(EEXIST);
    return create(name);
  }
  bool canOpenReadWrite(const std::string& name) override {
    if (!files.count(name))
      return failWith(folders.count(name) ? EISDIR : ENOENT);
    return !readOnly.count(name) || failWith(EACCES);
  }
  bool remove(const std::string& name) override {
    if (!files.count(name))
      return failWith(ENOENT);
    if (readOnlyFolder)
      return failWith(EACCES);
    files.erase(name);
    return true;
  }
  bool renameNoReplace(const std::string& from, const std::string& to) override {
    if (taken(to))
      return failWith(EEXIST);
    if (!files.count(from))
      return failWith(ENOENT);
    return move(from, to);
  }
  bool renameReplacing(const std::string& from, const std::string& to) override {
    if (!files.count(from))
      return failWith(ENOENT);
    if (folders.count(to))
      return failWith(EISDIR);
    return move(from, to);
  }
  /// A name is there as a file, a folder, or a folder that some file's name runs through ("a"
  /// for "a/b.txt"); "." is always there.
  bool exists(const std::string& name) override { return kindOf(name) != FileKind::Missing; }
  FileKind kindOf(const std::string& name) override {
    if (files.count(name))
      return FileKind::Regular;
    if (folders.count(name) || withoutDotSlash(name) == "." || listFolder(name).has_value())
      return FileKind::Folder;
    return FileKind::Missing;
  }
  /// The first part after `folder` of every file's and folder's name inside it; "x" and "./x"
  /// are both in ".".
  std::optional<std::vector<std::string>> listFolder(const std::string& folder) override {
    std::string prefix(withoutDotSlash(folder));
    if (prefix == ".") {
      prefix.clear();
    } else if (!prefix.ends_with('/')) {
      prefix += '/';
    }
    std::set<std::string> names;
    auto add = [&](const std::string& name) {
      std::string_view inside = withoutDotSlash(name);
      if (!inside.starts_with(prefix))
        return;
      inside.remove_prefix(prefix.size());
      if (!inside.empty() && inside[0] != '/')
        names.emplace(inside.substr(0, inside.find('/')));
    };
    for (const auto& entry : files)
      add(entry.first);
    for (const std::string& name : folders)
      add(name);
    if (names.empty() && !prefix.empty() && !folders.count(folder)) {
      errno = ENOENT;
      return std::nullopt;
    }
    return std::vector<std::string>(names.begin(), names.end());
  }
  FileTarget lookUp(const std::string& name) override { return {name, kindOf(name)}; }
  bool link(const std::string& from, const std::string& to) override {
    if (!hardLinks)
      return failWith(EPERM);
    if (!files.count(from))
      return failWith(ENOENT);
    if (taken(to))
      return failWith(EEXIST);
    if (readOnlyFolder)
      return failWith(EACCES);
    files[to] = files[from];
    return true;
  }
  std::unique_ptr<FolderLock> folderLock(const std::string& name) override {
    std::string folder(withoutDotSlash(name));
    folder.resize(folder.find('/') == std::string::npos ? 0 : folder.rfind('/'));
    return std::make_unique<Lock>(*this, folder);
  }
  bool copyAttributes(const std::string& from, const std::string& to) override {
    if (!files.count(from) || !files.count(to))
      return failWith(ENOENT);
    return true;
  }
  bool syncFolder(const std::string&) override { return true; }

 private:
  /// True when `name` is a file or a folder already.
  bool taken(const std::string& name) const { return files.count(name) || folders.count(name); }
  /// Null, with errno set to `error`: a file that could not be opened.
  static std::nullptr_t noFile(int error) {
    errno = error;
    return nullptr;
  }
  static bool failWith(int error) {
    errno = error;
    return false;
  }
  static std::string_view withoutDotSlash(std::string_view name) {
    while (name.starts_with("./"))
      name.remove_prefix(2);
    return name;
  }
  bool move(const std::string& from, const std::string& to) {
    if (readOnlyFolder)
      return failWith(EACCES);
    std::string content = std::move(files[from]);
    files.erase(from);
    files[to] = std::move(content);
    return true;
  }

  /// The lock of one folder: taken while no other lock of it is.
  class Lock : public FolderLock {
   public:
    Lock(MemoryFileSystem& owner, std::string folder) : owner_(owner), folder_(std::move(folder)) {}
    ~Lock() override {
      if (taken_)
        owner_.locked.erase(folder_);
    }
    const std::string& key() const override { return folder_; }
    bool tryTake() override {
      if (owner_.lockedElsewhere.count(folder_) && owner_.busyTries != 0) {
        if (owner_.busyTries > 0)
          --owner_.busyTries;
        return failWith(EWOULDBLOCK);
      }
      if (owner_.locked.count(folder_))
        return failWith(EWOULDBLOCK);
      owner_.locked.insert(folder_);
      ++owner_.lockTakes;
      taken_ = true;
      return true;
    }

   private:
    MemoryFileSystem& owner_;
    std::string folder_;
    bool taken_ = false;
  };

  /// A file's content as it was when opened, read at most `chunk` bytes at a time.
  class ChunkedFile : public MemoryFile {
   public:
    ChunkedFile(std::shared_ptr<const std::string> content, std::size_t chunk)
        : MemoryFile(std::move(content)), chunk_(chunk) {}
    long read(char* buffer, std::size_t size) override {
      return MemoryFile::read(buffer, std::min(size, chunk_));
    }

   private:
    std::size_t chunk_;
  };

  /// Appends to the content of its name, looked up on each write, so that a rename elsewhere
  /// can't leave it dangling (a file renamed while open is written under its old name).
  class Writer : public WritableFile {
   public:
    Writer(MemoryFileSystem& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
    bool write(const char* data, std::size_t size) override {
      owner_.files[name_].append(data, size);
      return true;
    }
    bool sync() override { return true; }
    bool close() override { return true; }

   private:
    MemoryFileSystem& owner_;
    std::string name_;
  };
};

}  // namespace platform::testing
