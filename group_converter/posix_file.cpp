/*
 * Puts buffered reading and writing on raw descriptors behind std::streambuf, so that standard
 * streams can run on top of them. Input is refilled by underflow, which readUpTo also uses to
 * gather whole blocks. Output collects in the buffer until flushBuffer hands it to writeOut, the
 * one place that calls write. The first failed read or write stays in error_ and stops later ones.
 * A writer has to call close() to learn of a failure, as the destructor neither flushes nor
 * reports.
 */
#include "posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace tavlin {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

InputFile::InputFile(const std::string& name) : buffer_(kBufferSize) {
  do {
    fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd_ < 0 && errno == EINTR);
  // A folder is no file to read, as DOS would not open it either.
  struct stat info;
  if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    // Set after the close, which may itself change errno, so the caller finds why isOpen() is
    // false.
    errno = EISDIR;
  }
}

InputFile::~InputFile() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

InputFile::int_type InputFile::underflow() {
  if (gptr() < egptr()) {
    return traits_type::to_int_type(*gptr());
  }
  if (fd_ < 0 || error_ != 0) {
    return traits_type::eof();
  }
  ssize_t count = 0;
  do {
    count = ::read(fd_, buffer_.data(), buffer_.size());
  } while (count < 0 && errno == EINTR);
  if (count <= 0) {
    if (count < 0) {
      error_ = errno;
    }
    return traits_type::eof();
  }
  setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
  return traits_type::to_int_type(*gptr());
}

std::vector<std::uint8_t> InputFile::readUpTo(std::size_t limit) {
  std::vector<std::uint8_t> bytes;
  // underflow fills the buffer but consumes nothing; gbump below does that. With full 65536-byte
  // reads, a limit of 100000 takes 65536 bytes, then 34464, and the rest stays buffered for the
  // next call.
  while (bytes.size() < limit && !traits_type::eq_int_type(underflow(), traits_type::eof())) {
    const std::size_t take =
        std::min(limit - bytes.size(), static_cast<std::size_t>(egptr() - gptr()));
    bytes.insert(bytes.end(), gptr(), gptr() + take);
    gbump(static_cast<int>(take));
  }
  return bytes;
}

OutputFile::OutputFile(const std::string& name) : buffer_(kBufferSize) {
  do {
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

bool OutputFile::writeOut(const char* data, std::size_t count) {
  while (count > 0 && error_ == 0) {
    const ssize_t written = ::write(fd_, data, count);
    if (written < 0) {
      if (errno != EINTR) {
        error_ = errno;
      }
      continue;
    }
    if (written == 0) {
      error_ = EIO;  // a device that takes nothing would keep the loop going for ever
      break;
    }
    data += written;
    count -= static_cast<std::size_t>(written);
  }
  return error_ == 0;
}

bool OutputFile::flushBuffer() {
  const bool written = writeOut(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  // The buffer is emptied even when the write failed; error_ then makes later flushes fail too.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return written;
}

OutputFile::int_type OutputFile::overflow(int_type c) {
  if (fd_ < 0 || !flushBuffer()) {
    return traits_type::eof();
  }
  // The flush has left room for one character. An eof in c asks for the flush alone, and not_eof
  // turns it into a success value.
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize OutputFile::xsputn(const char* data, std::streamsize count) {
  if (count > epptr() - pptr()) {
    if (fd_ < 0 || !flushBuffer()) {
      return 0;
    }
    // With 65000 bytes buffered, 1000 more do not fit the 536 left, so the buffer is flushed and
    // they are copied in; 70000 bytes would be written directly. Flushing first keeps the bytes in
    // order.
    if (static_cast<std::size_t>(count) >= buffer_.size()) {
      return writeOut(data, static_cast<std::size_t>(count)) ? count : 0;
    }
  }
  std::copy(data, data + count, pptr());
  pbump(static_cast<int>(count));
  return count;
}

int OutputFile::sync() {
  return fd_ >= 0 && flushBuffer() ? 0 : -1;
}

bool OutputFile::writeAll(std::span<const std::uint8_t> bytes) {
  return fd_ >= 0 && flushBuffer() &&
         writeOut(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool OutputFile::close() {
  if (fd_ < 0) {
    return false;
  }
  // The result can be ignored, because error_ keeps a failure for the return below.
  flushBuffer();
  if (::close(fd_) != 0 && error_ == 0 && errno != EINTR) {
    error_ = errno;
  }
  // Keeps the destructor from closing the same number again, which may by then belong to another
  // file.
  fd_ = -1;
  return error_ == 0;
}

bool renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // Other errors, such as EEXIST for a taken target, are final.
  if (errno != EINVAL && errno != ENOSYS) {
    return false;
  }
  // A file system without the no-replace rename: a hard link also refuses an existing target.
  if (::link(from.c_str(), to.c_str()) != 0) {
    return false;
  }
  // Both names on one file would let the new group, written over the old name, empty the backup.
  if (::unlink(from.c_str()) != 0) {
    const int error = errno;
    ::unlink(to.c_str());
    errno = error;
    return false;
  }
  return true;
}

bool isFolder(const std::string& name) {
  struct stat info;
  return ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace tavlin
