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
};

/// The files of the host, as the conversions use them; tests substitute their own.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// Opens `name` for reading; nullptr when it cannot be opened or is a folder.
  virtual std::unique_ptr<File> openForReading(const std::string& name) = 0;
  /// Creates `name` for writing, emptying any file of that name; nullptr when that fails.
  virtual std::unique_ptr<File> createForWriting(const std::string& name) = 0;
  /// Renames `from` to `to` unless a file named `to` exists; false when not renamed.
  virtual bool renameNoReplace(const std::string& from, const std::string& to) = 0;
  /// True when `name` names a folder (or a link to one).
  virtual bool isFolder(const std::string& name) = 0;
  /// True when anything is there under `name` (a link counts as what it leads to).
  virtual bool exists(const std::string& name) = 0;
  /// The names in folder `folder` without "." and "..", in any order; nothing when it can't be
  /// read. DOS names are looked up in it ignoring letter case.
  virtual std::optional<std::vector<std::string>> listFolder(const std::string& folder) = 0;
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

  /// True when the file was created and is not closed yet.
  bool isOpen() const { return file_ != nullptr; }
  /// errno of the first failed write or close, or 0.
  int error() const { return error_; }
  /// Writes what is buffered, then `bytes` in one write; false when anything failed.
  bool writeAll(std::span<const std::uint8_t> bytes);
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
  int error_ = 0;               ///< errno of the first failed write or close
  std::vector<char> buffer_;    ///< bytes not yet written
};

}  // namespace tavlin
