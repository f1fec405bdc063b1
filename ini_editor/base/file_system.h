#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ormiva {

/// A file open for reading.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  /// Reads up to `size` bytes; gives the count (0 at the end of the file), or -1 with errno set.
  virtual long read(char* buffer, std::size_t size) = 0;
  /// Closes the file; false with errno set when that fails.
  virtual bool close() = 0;
};

/// A file open for writing.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  /// Writes all `size` bytes; false with errno set when that fails (also when the system keeps
  /// writing nothing).
  virtual bool write(const char* data, std::size_t size) = 0;
  /// Flushes what was written to the disk (fsync), so it survives a power cut; false with errno
  /// set when that fails.
  virtual bool sync() = 0;
  /// Closes the file; false with errno set when that fails (data may then be lost).
  virtual bool close() = 0;
};

/// Files as ormiva sees them. Abstract so tests can make any step fail.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// Opens `name` for reading; null with errno set on failure.
  virtual std::unique_ptr<ReadableFile> openRead(const std::string& name) = 0;
  /// Creates `name` empty (replacing a file of that name) for writing; null with errno set.
  virtual std::unique_ptr<WritableFile> create(const std::string& name) = 0;
  /// True when `name` can be opened for reading and writing.
  virtual bool canOpenReadWrite(const std::string& name) = 0;
  /// Deletes `name`; false with errno set on failure.
  virtual bool remove(const std::string& name) = 0;
  /// Renames `from` to `to`, never replacing an existing `to`; false with errno set on failure.
  virtual bool renameNoReplace(const std::string& from, const std::string& to) = 0;
  /// True when `name` is there at all (a file, a folder, anything), whether or not it can be
  /// opened; a link counts as what it leads to, so a dangling link is not there.
  virtual bool exists(const std::string& name) = 0;
  /// The names in folder `folder` ("." and ".." left out), in no particular order; nothing when
  /// the folder can't be read. DOS names are looked up in it ignoring letter case.
  virtual std::optional<std::vector<std::string>> listFolder(const std::string& folder) = 0;

  /// Creates `name` empty for writing only when no file of that name is there (O_EXCL); null with
  /// errno set on failure (EEXIST when the name is taken).
  virtual std::unique_ptr<WritableFile> createNew(const std::string& name) = 0;
  /// Renames `from` to `to`, replacing an existing file `to` in one step; false with errno set.
  virtual bool renameReplacing(const std::string& from, const std::string& to) = 0;
  /// Gives file `to` the permission bits (read, write and execute of owner, group and others) of
  /// file `from`, and its owner and group where the process may set them (a refusal of those is
  /// no failure); false with errno set when `from` can't be looked at or the bits can't be set.
  virtual bool copyAttributes(const std::string& from, const std::string& to) = 0;
  /// Flushes the folder that holds file `name` to the disk, so the renames and new files in it
  /// survive a power cut; false with errno set when that fails.
  virtual bool syncFolder(const std::string& name) = 0;
  /// The file that `name` stands for: a symbolic link is followed, through every further link,
  /// to its final target, which need not exist. `name` itself when it is no link, or when it
  /// can't be followed (the next operation on it then reports why).
  virtual std::string finalTarget(const std::string& name) = 0;
  /// The directory part that names the current folder, as the host writes it.
  virtual std::string_view currentFolder() const { return "./"; }
};

}  // namespace ormiva
