#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <streambuf>
#include <string>
#include <vector>

namespace tavlin {

/// A file opened for reading, read through a buffer; a failed read ends the data, and its errno
/// is kept for error().
class InputFile : public std::streambuf {
 public:
  /// Opens `name` for reading; isOpen() tells whether that worked.
  explicit InputFile(const std::string& name);
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  /// True when the file was opened.
  bool isOpen() const { return fd_ >= 0; }
  /// errno of the first failed read, or 0.
  int error() const { return error_; }
  /// Reads on from the current position until the end of the file or `limit` bytes.
  std::vector<std::uint8_t> readUpTo(std::size_t limit);

 protected:
  /// Refills the buffer; eof at the end of the file and after a failed read.
  int_type underflow() override;

 private:
  int fd_ = -1;               ///< -1 when not open
  int error_ = 0;             ///< errno of the first failed read
  std::vector<char> buffer_;  ///< what was read ahead
};

/// A file created for writing (replacing any file of that name), written through a buffer.
class OutputFile : public std::streambuf {
 public:
  /// Creates `name`; isOpen() tells whether that worked.
  explicit OutputFile(const std::string& name);
  /// Closes a file still open, ignoring the outcome.
  ~OutputFile() override;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  /// True when the file was created.
  bool isOpen() const { return fd_ >= 0; }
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

  int fd_ = -1;               ///< -1 when not open or closed
  int error_ = 0;             ///< errno of the first failed write or close
  std::vector<char> buffer_;  ///< bytes not yet written
};

/// Renames `from` to `to` unless a file named `to` exists; false (errno set) when not renamed.
bool renameNoReplace(const std::string& from, const std::string& to);

/// True when `name` names a folder (or a link to one).
bool isFolder(const std::string& name);

}  // namespace tavlin
