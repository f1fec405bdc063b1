#pragma once
// The GRP and GRI files read and written through a buffer, as streams, over the host's files.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tavlin {

/// A file opened for reading, read through a buffer; a failed read ends the data, and its errno
/// is kept for error().
class InputFile : public std::streambuf {
 public:
  /// Opens `name` in `files`; isOpen() tells whether that worked.
  InputFile(platform::FileSystem& files, const std::string& name);

  /// True when the file was opened.
  bool isOpen() const { return file_ != nullptr; }
  /// errno of the failed open or of the first failed read, or 0.
  int error() const { return error_; }
  /// Reads on from the current position until the end of the file or `limit` bytes.
  std::vector<std::uint8_t> readUpTo(std::size_t limit);

 protected:
  /// Refills the buffer; eof at the end of the file and after a failed read.
  int_type underflow() override;

 private:
  std::unique_ptr<platform::ReadableFile> file_;  ///< nullptr when not open
  int error_ = 0;                                 ///< errno of the failed open or first read
  std::vector<char> buffer_;                      ///< what was read ahead
};

/// A file open for writing, written through a buffer.
class OutputFile : public std::streambuf {
 public:
  /// Writes to `file`, which it owns and which may be nullptr (then isOpen() is false).
  explicit OutputFile(std::unique_ptr<platform::WritableFile> file);
  /// Writes to `file`, which someone else owns and which may be nullptr; it must stay until
  /// close().
  explicit OutputFile(platform::WritableFile* file);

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
  /// Writes all `count` bytes; false (error_ set) on failure.
  bool writeOut(const char* data, std::size_t count);
  /// Writes out and empties the buffer; false when the write failed.
  bool flushBuffer();

  std::unique_ptr<platform::WritableFile> owned_;  ///< the file when this stream owns it
  platform::WritableFile* file_;                   ///< nullptr when not open or closed
  int error_ = 0;             ///< errno of the first failed write, flush or close
  std::vector<char> buffer_;  ///< bytes not yet written
};

}  // namespace tavlin
