/*
 * Both classes put a 64 KiB buffer between a stream and a File: input is refilled in underflow(),
 * and output reaches the File through writeOut(). The first errno stays in error_ and stops
 * further reads or writes, so a caller can go on writing and check once at the end. Buffered bytes
 * may fail as late as close(), so its result counts too.
 */
#include "file_system.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace tavlin {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

InputFile::InputFile(FileSystem& files, const std::string& name)
    : file_(files.openForReading(name)), buffer_(kBufferSize) {}

InputFile::int_type InputFile::underflow() {
  if (gptr() < egptr()) {
    return traits_type::to_int_type(*gptr());
  }
  if (file_ == nullptr || error_ != 0) {
    return traits_type::eof();
  }
  const FileIo read = file_->read(buffer_);
  // A count of 0 leaves error_ at 0, which is how callers tell the end of the file from a failure.
  if (read.error != 0 || read.count == 0) {
    error_ = read.error;
    return traits_type::eof();
  }
  setg(buffer_.data(), buffer_.data(), buffer_.data() + read.count);
  return traits_type::to_int_type(*gptr());
}

std::vector<std::uint8_t> InputFile::readUpTo(std::size_t limit) {
  std::vector<std::uint8_t> bytes;
  // underflow() consumes nothing while bytes are left, so what a stream read ahead is taken first.
  // With full reads and a limit of 100000, the rounds take 65536 and 34464 bytes; the rest stays
  // buffered.
  while (bytes.size() < limit && !traits_type::eq_int_type(underflow(), traits_type::eof())) {
    const std::size_t take =
        std::min(limit - bytes.size(), static_cast<std::size_t>(egptr() - gptr()));
    bytes.insert(bytes.end(), gptr(), gptr() + take);
    gbump(static_cast<int>(take));
  }
  return bytes;
}

OutputFile::OutputFile(FileSystem& files, const std::string& name)
    : OutputFile(files.createForWriting(name)) {}

OutputFile::OutputFile(std::unique_ptr<File> file) : file_(std::move(file)), buffer_(kBufferSize) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool OutputFile::writeOut(const char* data, std::size_t count) {
  while (count > 0 && error_ == 0) {
    const FileIo written = file_->write({data, count});
    if (written.error != 0) {
      error_ = written.error;
    } else if (written.count == 0) {
      error_ = EIO;  // a device that takes nothing would keep the loop going for ever
    } else {
      data += written.count;
      count -= written.count;
    }
  }
  return error_ == 0;
}

bool OutputFile::flushBuffer() {
  const bool written = writeOut(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  // The buffer is emptied even after a failure; error_ then makes each later flush fail.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return written;
}

OutputFile::int_type OutputFile::overflow(int_type c) {
  if (file_ == nullptr || !flushBuffer()) {
    return traits_type::eof();
  }
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  // For eof as `c` this is a flush only, and not_eof() keeps its success from looking like a
  // failure.
  return traits_type::not_eof(c);
}

std::streamsize OutputFile::xsputn(const char* data, std::streamsize count) {
  if (count > epptr() - pptr()) {
    if (file_ == nullptr || !flushBuffer()) {
      return 0;
    }
    // The buffer is empty here, so a smaller count is sure to fit in the copy below.
    if (static_cast<std::size_t>(count) >= buffer_.size()) {
      return writeOut(data, static_cast<std::size_t>(count)) ? count : 0;
    }
  }
  std::copy(data, data + count, pptr());
  pbump(static_cast<int>(count));
  return count;
}

int OutputFile::sync() {
  return file_ != nullptr && flushBuffer() ? 0 : -1;
}

bool OutputFile::writeAll(std::span<const std::uint8_t> bytes) {
  return file_ != nullptr && flushBuffer() &&
         writeOut(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool OutputFile::flushToDisk() {
  if (file_ == nullptr || !flushBuffer()) {
    return false;
  }
  const int error = file_->sync();
  if (error != 0 && error_ == 0) {
    error_ = error;
  }
  return error_ == 0;
}

bool OutputFile::close() {
  if (file_ == nullptr) {
    return false;
  }
  // The result can be ignored because error_ holds it; the file must be closed either way.
  flushBuffer();
  const int error = file_->close();
  if (error != 0 && error_ == 0) {
    error_ = error;
  }
  file_.reset();
  return error_ == 0;
}

}  // namespace tavlin
