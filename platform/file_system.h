#pragma once
// The host's files as both programs see them: errors are errno values (see reasonText), and a
// failing call gives false, null or -1 with errno set.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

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
  /// writing nothing: EIO).
  virtual bool write(const char* data, std::size_t size) = 0;
  /// Flushes what was written to the disk (fsync), so it survives a power cut; false with errno
  /// set when that fails.
  virtual bool sync() = 0;
  /// Closes the file; false with errno set when that fails (data may then be lost).
  virtual bool close() = 0;
};

/// What a name stands for on the disk.
enum class FileKind {
  Missing,  ///< nothing, or a dangling link
  Regular,  ///< a file on a disk
  Folder,   ///< a folder
  Other,    ///< a device (such as /dev/full, CON or NUL), a pipe or a socket
};

/// What a name leads to once its links are followed.
struct FileTarget {
  std::string path;                   ///< the name with its links followed to their final target
  FileKind kind = FileKind::Missing;  ///< what is at `path` now
  int error = 0;  ///< errno when a link could not be followed or looked at (ELOOP after 40 links)
};

/// The files of a host. Abstract so tests can substitute files in memory or make any step fail.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// Opens `name` for reading; null with errno set on failure (EISDIR for a folder).
  virtual std::unique_ptr<ReadableFile> openRead(const std::string& name) = 0;
  /// Creates `name` empty (replacing a file of that name) for writing; null with errno set.
  virtual std::unique_ptr<WritableFile> create(const std::string& name) = 0;
  /// Creates `name` empty for writing only when no file of that name is there (O_EXCL); null with
  /// errno set on failure (EEXIST when the name is taken).
  virtual std::unique_ptr<WritableFile> createNew(const std::string& name) = 0;
  /// True when `name` can be opened for reading and writing.
  virtual bool canOpenReadWrite(const std::string& name) = 0;
  /// Deletes `name`; false with errno set on failure.
  virtual bool remove(const std::string& name) = 0;
  /// Renames `from` to `to`, never replacing an existing `to`; false with errno set on failure
  /// (EEXIST when `to` is there).
  virtual bool renameNoReplace(const std::string& from, const std::string& to) = 0;
  /// Renames `from` to `to`, replacing an existing file `to` in one step; false with errno set.
  virtual bool renameReplacing(const std::string& from, const std::string& to) = 0;
  /// True when `name` is there at all (a file, a folder, anything), whether or not it can be
  /// opened; a link counts as what it leads to, so a dangling link is not there.
  virtual bool exists(const std::string& name) = 0;
  /// What `name` is, a link counting as what it leads to.
  virtual FileKind kindOf(const std::string& name) = 0;
  /// The names in folder `folder` ("." and ".." left out), in no particular order; nothing when
  /// the folder can't be read whole.
  virtual std::optional<std::vector<std::string>> listFolder(const std::string& folder) = 0;
  /// Follows the links of `name`, through every further link, to their final target (which need
  /// not exist) and tells what is there. A name that is no link is its own target; a name whose
  /// folder is missing is Missing without an error.
  virtual FileTarget lookUp(const std::string& name) = 0;
  /// Gives file `to` the attributes of file `from` that a replacement keeps: on POSIX hosts the
  /// permission bits and, where the process may set them, owner and group (a refusal of those is
  /// no failure); on Windows hidden, system and archive. False with errno set when `from` can't
  /// be looked at or `to` can't be changed.
  virtual bool copyAttributes(const std::string& from, const std::string& to) = 0;
  /// Flushes the folder that holds file `name` to the disk, so the renames and new files in it
  /// survive a power cut; false with errno set when that fails. A file system that cannot flush
  /// a folder (EINVAL, ENOTSUP) has nothing to flush: true.
  virtual bool syncFolder(const std::string& name) = 0;
  /// The directory part that names the current folder, as the host writes it.
  virtual std::string_view currentFolder() const { return "./"; }
  /// The separator the host writes between folders; where it is "\", "/" separates them too.
  virtual char separator() const { return '/'; }

  /// True when `name` is a folder (or a link to one).
  bool isFolder(const std::string& name) { return kindOf(name) == FileKind::Folder; }
  /// The final target of `name` (lookUp), or as far as its links could be followed.
  std::string finalTarget(const std::string& name) { return lookUp(name).path; }
};

/// The reason for errno value `error`, as the messages of both programs print it.
std::string reasonText(int error);

}  // namespace platform
