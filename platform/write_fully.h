#pragma once
#include <cerrno>
#include <cstddef>

namespace platform {

/// Writes all `size` bytes of `data` through `writeSome`, a call like write(2) that gives the
/// count written or -1 with errno set: retries short writes and EINTR. False with errno set on
/// failure; a call that writes nothing counts as a failure (EIO), so a stuck device never makes
/// the run loop forever.
template <class WriteSome>
bool writeFully(WriteSome writeSome, const char* data, std::size_t size) {
  while (size > 0) {
    const auto count = writeSome(data, size);
    if (count < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    if (count == 0) {
      errno = EIO;
      return false;
    }
    data += count;
    size -= static_cast<std::size_t>(count);
  }
  return true;
}

}  // namespace platform
