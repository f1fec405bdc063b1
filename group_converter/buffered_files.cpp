/*
 * Moves bytes between std::streambuf callers and host files through 64 KiB buffers. A read refills
 * the buffer in underflow, which readUpTo also calls to take whole stretches at once; on the write
 * side, single bytes, blocks, sync and close go through flushBuffer to writeOut. The first errno
 * stays in error_, after which the host file is neither read nor written again, so checking the
 * result of close is enough to learn of an earlier failed write.
 */
#include "buffered_files.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace tavlin {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

// file_ is declared before error_, so the open has just run when errno is copied; swapping the two
// members would read a stale value.
InputFile::InputFile(platform::FileSystem& files, const std::string& name)
    : file_(files.openRead(name)), error_(file_ ? 0 : errno), buffer_(kBufferSize) {}

InputFile::int_type InputFile::underflow() {
  if (gptr() < egptr()) {
    return traits_type::to_int_type(*gptr());
  }
  if (file_ == nullptr || error_ != 0) {
    return traits_type::eof();
  }
  const long count = file_->read(buffer_.data(), buffer_.size());
  if (count <= 0) {
    error_ = count < 0 ? errno : 0;
    return traits_type::eof();
  }
  setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
  return traits_type::to_int_type(*gptr());
}

std::vector<std::uint8_t> InputFile::readUpTo(std::size_t limit) {
  std::vector<std::uint8_t> bytes;
  while (bytes.size() < limit && !traits_type::eq_int_type(underflow(), traits_type::eof())) {
    const std::size_t take =
        std::min(limit - bytes.size(), static_cast<std::size_t>(egptr() - gptr()));
    bytes.insert(bytes.end(), gptr(), gptr() + take);
    gbump(static_cast<int>(take));
  }
  return bytes;
}

OutputFile::OutputFile(std::unique_ptr<platform::WritableFile> file) : OutputFile(file.get()) {
  owned_ = std::move(file);
}

OutputFile::OutputFile(platform::WritableFile* file) : file_(file), buffer_(kBufferSize) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool OutputFile::writeOut(const char* data, std::size_t count) {
  if (error_ == 0 && count > 0 && !file_->write(data, count)) {
    error_ = errno;
  }
  return error_ == 0;
}

bool OutputFile::flushBuffer() {
  const bool written = writeOut(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  // The buffer is emptied even after a failed write; those bytes are dropped and error_ holds the
  // reason.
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
  return traits_type::not_eof(c);
}

std::streamsize OutputFile::xsputn(const char* data, std::streamsize count) {
  if (count > epptr() - pptr()) {
    if (file_ == nullptr || !flushBuffer()) {
      return 0;
    }
    // The flush above already passed on the earlier bytes, so a block of 65536 bytes or more can
    // bypass the buffer without changing the order.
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
  if (!file_->sync() && error_ == 0) {
    error_ = errno;
  }
  return error_ == 0;
}

bool OutputFile::close() {
  if (file_ == nullptr) {
    return false;
  }
  // The result can be ignored because a failed write leaves error_ set, and the file must be
  // closed in either case.
  flushBuffer();
  if (!file_->close() && error_ == 0) {
    error_ = errno;
  }
  file_ = nullptr;
  owned_.reset();
  return error_ == 0;
}

}  // namespace tavlin
