#pragma once
// A file system for tests that makes chosen operations fail, over any other file system.
#include <cerrno>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace platform::testing {

/// One call that reached the file system or one of its open files.
struct FileOperation {
  enum Kind {
    OpenRead,
    Create,
    CanOpenReadWrite,
    Remove,
    Rename,
    Read,
    Write,
    Close,
    Exists,
    ListFolder,
    CreateNew,
    Sync,
    CopyAttributes,  ///< looks at the old file (stat) and sets the new one's attributes
    SyncFolder,
    FinalTarget,  ///< follows a name's links (lstat, readlink); a failure leaves the name as it is
    KindOf,       ///< looks at what a name is (stat)
    Link,         ///< makes a second name of a file
    Lock,         ///< opens a folder's lock (taking it is the inner file system's)
  };
  Kind kind;
  std::string name;  ///< the file's name (for a rename, the old name)
  int index;         ///< 1 for the first operation of the run, 2 for the next, ...
};

/// Passes every call on to `inner` and records it; a call for which `shouldFail` says true fails
/// as the real one would (null, false or -1, errno set to `failError`). Writes past `diskSpace`
/// bytes in all write the part that fits and then fail with ENOSPC.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  std::function<bool(const FileOperation&)> shouldFail;
  int failError = EIO;  ///< the errno of a call made to fail
  std::size_t diskSpace = static_cast<std::size_t>(-1);
  /// Once a call failed, every later one fails too, so nothing after it reaches the files: the
  /// state a run killed at that call leaves (no roll back).
  bool killed = false;
  std::vector<FileOperation> log;     ///< every operation, in order
  std::vector<FileOperation> faults;  ///< the operations that were made to fail

  std::unique_ptr<ReadableFile> openRead(const std::string& name) override {
    if (fails(FileOperation::OpenRead, name))
      return nullptr;
    return wrapped<Reader>(inner_.openRead(name), name);
  }
  std::unique_ptr<WritableFile> create(const std::string& name) override {
    if (fails(FileOperation::Create, name))
      return nullptr;
    return wrapped<Writer>(inner_.create(name), name);
  }
  bool canOpenReadWrite(const std::string& name) override {
    return !fails(FileOperation::CanOpenReadWrite, name) && inner_.canOpenReadWrite(name);
  }
  bool remove(const std::string& name) override {
    return !fails(FileOperation::Remove, name) && inner_.remove(name);
  }
  bool renameNoReplace(const std::string& from, const std::string& to) override {
    return !fails(FileOperation::Rename, from) && inner_.renameNoReplace(from, to);
  }
  bool exists(const std::string& name) override {
    return !fails(FileOperation::Exists, name) && inner_.exists(name);
  }
  std::optional<std::vector<std::string>> listFolder(const std::string& folder) override {
    if (fails(FileOperation::ListFolder, folder))
      return std::nullopt;
    return inner_.listFolder(folder);
  }
  std::unique_ptr<WritableFile> createNew(const std::string& name) override {
    if (fails(FileOperation::CreateNew, name))
      return nullptr;
    return wrapped<Writer>(inner_.createNew(name), name);
  }
  bool renameReplacing(const std::string& from, const std::string& to) override {
    return !fails(FileOperation::Rename, from) && inner_.renameReplacing(from, to);
  }
  bool copyAttributes(const std::string& from, const std::string& to) override {
    return !fails(FileOperation::CopyAttributes, from) && inner_.copyAttributes(from, to);
  }
  bool syncFolder(const std::string& name) override {
    return !fails(FileOperation::SyncFolder, name) && inner_.syncFolder(name);
  }
  FileKind kindOf(const std::string& name) override {
    return fails(FileOperation::KindOf, name) ? FileKind::Missing : inner_.kindOf(name);
  }
  bool link(const std::string& from, const std::string& to) override {
    return !fails(FileOperation::Link, from) && inner_.link(from, to);
  }
  std::unique_ptr<FolderLock> folderLock(const std::string& name) override {
    if (fails(FileOperation::Lock, name))
      return nullptr;
    return inner_.folderLock(name);
  }
  FileTarget lookUp(const std::string& name) override {
    if (fails(FileOperation::FinalTarget, name))
      return {name, FileKind::Missing, failError};
    return inner_.lookUp(name);
  }

 private:
  bool fails(FileOperation::Kind kind, const std::string& name) {
    log.push_back({kind, name, static_cast<int>(log.size()) + 1});
    const bool dead = killed && !faults.empty();
    if (!dead && (!shouldFail || !shouldFail(log.back())))
      return false;
    faults.push_back(log.back());
    errno = failError;
    return true;
  }

  /// `file` (an open file of `name`) as a `Wrapper`, whose calls are recorded and can fail too;
  /// null stays null.
  template <class Wrapper, class File>
  std::unique_ptr<File> wrapped(std::unique_ptr<File> file, const std::string& name) {
    if (!file)
      return nullptr;
    return std::make_unique<Wrapper>(*this, std::move(file), name);
  }

  class Reader : public ReadableFile {
   public:
    Reader(FaultyFileSystem& owner, std::unique_ptr<ReadableFile> inner, std::string name)
        : owner_(owner), inner_(std::move(inner)), name_(std::move(name)) {}
    long read(char* buffer, std::size_t size) override {
      if (owner_.fails(FileOperation::Read, name_))
        return -1;
      return inner_->read(buffer, size);
    }
    bool close() override { return !owner_.fails(FileOperation::Close, name_) && inner_->close(); }

   private:
    FaultyFileSystem& owner_;
    std::unique_ptr<ReadableFile> inner_;
    std::string name_;
  };

  class Writer : public WritableFile {
   public:
    Writer(FaultyFileSystem& owner, std::unique_ptr<WritableFile> inner, std::string name)
        : owner_(owner), inner_(std::move(inner)), name_(std::move(name)) {}
    bool write(const char* data, std::size_t size) override {
      if (owner_.fails(FileOperation::Write, name_))
        return false;
      if (size > owner_.diskSpace) {
        inner_->write(data, owner_.diskSpace);
        owner_.diskSpace = 0;
        errno = ENOSPC;
        return false;
      }
      owner_.diskSpace -= size;
      return inner_->write(data, size);
    }
    bool sync() override { return !owner_.fails(FileOperation::Sync, name_) && inner_->sync(); }
    bool close() override { return !owner_.fails(FileOperation::Close, name_) && inner_->close(); }

   private:
    FaultyFileSystem& owner_;
    std::unique_ptr<WritableFile> inner_;
    std::string name_;
  };

  FileSystem& inner_;
};

}  // namespace platform::testing
