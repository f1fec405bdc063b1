#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <streambuf>
#include <string>
#include <vector>

namespace tavlin {

/// Outcome of one read or write: the bytes moved, or the errno of the failure.
struct FileIo {
  std::size_t count = 0;  ///< bytes read or written; a read of 0 is the end of the file
  int error = 0;          ///< errno of the failure, or 0
};

/// A file opened by a FileSystem; the destructor closes a file that is still open.
class File {
 public:
  virtual ~File() = default;
  /// Reads up to `buffer.size()` bytes from the current position.
  virtual FileIo read(std::span<char> buffer) = 0;
  /// Writes some of `bytes`, possibly fewer than all.
  virtual FileIo write(std::span<const char> bytes) = 0;
  /// Closes the file; errno of a failed close, or 0.
  virtual int close() = 0;
  /// Flushes what was written to the disk (fsync); errno of a failure, or 0.
  virtual int sync() = 0;
};

/// What a name stands for on the disk.
enum class FileKind { Missing, Regular, Folder, Other };

/// Where a file written under a name ends up.
struct FileTarget {
  std::string path;  ///< the name with its links followed to their final target
  FileKind kind =
      FileKind::Missing;  ///< what is at `path` now (Missing: nothing, or a dangling link)
  int error = 0;          ///< errno when the name could not be looked at, or 0
};

/// A new file under a name of its own.
struct NewFile {
  std::unique_ptr<File> file;  ///< nullptr when it could not be created (errno set)
  std::string name;            ///< the name it was created under
};

/// The files of the host, as the conversions use them; tests substitute their own.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// Opens `name` for reading; nullptr when it cannot be opened or is a folder.
  virtual std::unique_ptr<File> openForReading(const std::string& name) = 0;
  /// Creates `name` for writing, emptying any file of that name; nullptr when that fails.
  virtual std::unique_ptr<File> createForWriting(const std::string& name) = 0;
  /// Renames `from` to `to` unless a file named `to` exists; false (errno set, EEXIST when `to`
  /// exists) when not renamed.
  virtual bool renameNoReplace(const std::string& from, const std::string& to) = 0;
  /// True when `name` names a folder (or a link to one).
  virtual bool isFolder(const std::string& name) = 0;
  /// True when anything is there under `name` (a link counts as what it leads to).
  virtual bool exists(const std::string& name) = 0;
  /// The names in folder `folder` without "." and "..", in any order; nothing when it can't be
  /// read. DOS names are looked up in it ignoring letter case.
  virtual std::optional<std::vector<std::string>> listFolder(const std::string& folder) = 0;
  /// Follows the links of `name` to the file they end at, and tells what is there.
  virtual FileTarget lookUp(const std::string& name) = 0;
  /// Creates an empty file of a fresh name in the folder of `beside` (mode 0666 less the umask),
  /// to be renamed to `beside` once complete.
  virtual NewFile createTemporary(const std::string& beside) = 0;
  /// Gives the file `to` the permission bits of `from`, and its owner and group where the process
  /// may set them; false (errno set) when that fails.
  virtual bool copyAttributes(const std::string& from, const std::string& to) = 0;
  /// Renames `from` to `to` in one step, replacing any file named `to`; false (errno set) on
  /// failure.
  virtual bool replace(const std::string& from, const std::string& to) = 0;
  /// Deletes the file `name`; false (errno set) on failure.
  virtual bool remove(const std::string& name) = 0;
  /// Flushes the folder that holds `name` to the disk, so the renames in it last; false (errno
  /// set) on failure.
  virtual bool syncFolder(const std::string& name) = 0;
};

/// A file opened for reading, read through a buffer; a failed read ends the data, and its errno
/// is kept for error().
class InputFile : public std::streambuf {
 public:
  /// Opens `name` in `files`; isOpen() tells whether that worked.
  InputFile(FileSystem& files, const std::string& name);

  /// True when the file was opened.
  bool isOpen() const { return file_ != nullptr; }
  /// errno of the first failed read, or 0.
  int error() const { return error_; }
  /// Reads on from the current position until the end of the file or `limit` bytes.
  std::vector<std::uint8_t> readUpTo(std::size_t limit);

 protected:
  /// Refills the buffer; eof at the end of the file and after a failed read.
  int_type underflow() override;

 private:
  std::unique_ptr<File> file_;  ///< nullptr when not open
  int error_ = 0;               ///< errno of the first failed read
  std::vector<char> buffer_;    ///< what was read ahead
};

/// A file created for writing (replacing any file of that name), written through a buffer.
class OutputFile : public std::streambuf {
 public:
  /// Creates `name` in `files`; isOpen() tells whether that worked.
  OutputFile(FileSystem& files, const std::string& name);
  /// Writes to `file`, which may be nullptr (then isOpen() is false).
  explicit OutputFile(std::unique_ptr<File> file);

  /// True when the file was created and is not closed yet.
  bool isOpen() const { return file_ != nullptr; }
  /// errno of the first failed write, flush or close, or 0.
  int error() const { return error_; }
  /// Writes what is buffered, then `bytes` in one write; false when anything failed.
  bool writeAll(std::span<const std::uint8_t> bytes);
  /// Writes what is buffered and flushes the file to the disk; false when that failed.
  bool flushToDisk();
  /// Writes what is buffered and closes the file; false when any write or the close failed.
  bool close();

 protected:
  /// Writes out the full buffer, then buffers `c`; eof when the write failed.
  int_type overflow(int_type c) override;
  /// Buffers `count` bytes, writing out the buffer first when they do not fit, and writes them
  /// at once when they would fill a whole buffer; 0 on failure.
  std::streamsize xsputn(const char* data, std::streamsize count) override;
  /// Writes out the buffer; -1 on failure.
  int sync() override;

 private:
  /// Writes all `count` bytes, going on after short writes; false (error_ set) on failure.
  bool writeOut(const char* data, std::size_t count);
  /// Writes out and empties the buffer; false when the write failed.
  bool flushBuffer();

  std::unique_ptr<File> file_;  ///< nullptr when not open or closed
  int error_ = 0;               ///< errno of the first failed write, flush or close
  std::vector<char> buffer_;    ///< bytes not yet written
};

}  // namespace tavlin
