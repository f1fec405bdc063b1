#pragma once
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/file_system.h"

namespace platform {

/// A text held in memory, read as a file.
class MemoryFile : public ReadableFile {
 public:
  /// Reads `content`, which it shares.
  explicit MemoryFile(std::shared_ptr<const std::string> content) : content_(std::move(content)) {}
  long read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min(size, content_->size() - position_);
    std::memcpy(buffer, content_->data() + position_, count);
    position_ += count;
    return static_cast<long>(count);
  }
  bool close() override { return true; }

 private:
  std::shared_ptr<const std::string> content_;
  std::size_t position_ = 0;
};

/// Reads the rest of `file` into `content` and closes it; false with errno set when a read or the
/// close fails.
inline bool readAll(ReadableFile& file, std::string& content) {
  char buffer[8192];
  for (long count; (count = file.read(buffer, sizeof buffer)) != 0;) {
    if (count < 0)
      return false;
    content.append(buffer, static_cast<std::size_t>(count));
  }
  return file.close();
}

}  // namespace platform
