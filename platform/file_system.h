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

/// The exclusive lock of one folder, held by the operating system for the process: dropped when
/// this object goes, and when the process ends however it ends, so a killed run never blocks the
/// next. A lock of the folder covers every file in it, with the names made beside each one.
class FolderLock {
 public:
  virtual ~FolderLock() = default;
  /// The folder's identity, the same for every name of it (a set of held locks is keyed by it).
  virtual const std::string& key() const = 0;
  /// Tries once to take the lock; false with errno set when that fails: EWOULDBLOCK while another
  /// process (or another lock object of this process) holds it.
  virtual bool tryTake() = 0;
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
  /// True when `name` can be opened for reading and writing; false with errno set when not
  /// (EISDIR for a folder).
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
  /// The names in folder `folder` ("." and ".." left out), in no particular order; nothing, with
  /// errno set, when the folder can't be read whole (ENOENT or ENOTDIR when it is not there).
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
  /// Makes `to` a second name (a hard link) of file `from`, never replacing an existing `to`;
  /// false with errno set (EEXIST when `to` is there; EPERM, ENOTSUP, EOPNOTSUPP or ENOSYS where
  /// the file system has no hard links, the default).
  virtual bool link(const std::string& from, const std::string& to);
  /// The lock of the folder that holds file `name` (not yet taken); null with errno set when there
  /// is none to take: the folder is missing or can't be opened, or the host has no locks (ENOTSUP,
  /// the default).
  virtual std::unique_ptr<FolderLock> folderLock(const std::string& name);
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

/// The folder part of host path `path`: up to its last "/" or "\\", that included ("" when it
/// has none).
std::string folderPart(std::string_view path);

}  // namespace platform
