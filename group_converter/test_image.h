#pragma once
// Builds group file images byte by byte for tests, hostile ones included.
#include <cstdint>
#include <string_view>
#include <vector>

namespace tavlin::test {

/// A byte image that grows to whatever offset is written.
class TestImage {
 public:
  /// An image with the magic and the header fields a decompiler looks at; the rest is zero.
  static TestImage group(std::uint16_t itemCount, std::uint16_t groupSize,
                         std::uint16_t nameOffset) {
    TestImage image;
    image.text(0, "PMCC", false);
    image.word(6, groupSize).word(8, 1).word(22, nameOffset).word(32, itemCount);
    return image;
  }

  /// Stores a little-endian word at `offset`.
  TestImage& word(std::size_t offset, std::uint16_t value) {
    grow(offset + 2);
    bytes_[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes_[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    return *this;
  }

  /// Stores `text` at `offset`, with its zero byte unless `zero` is false.
  TestImage& text(std::size_t offset, std::string_view text, bool zero = true) {
    grow(offset + text.size() + (zero ? 1 : 0));
    for (std::size_t i = 0; i < text.size(); ++i) {
      bytes_[offset + i] = static_cast<std::uint8_t>(text[i]);
    }
    if (zero) {
      bytes_[offset + text.size()] = 0;
    }
    return *this;
  }

  /// Stores an item record: icon position and index, then the three text offsets.
  TestImage& record(std::size_t offset, std::uint16_t title, std::uint16_t command,
                    std::uint16_t iconFile, std::uint16_t x = 0, std::uint16_t y = 0,
                    std::uint16_t index = 0) {
    word(offset, x).word(offset + 2, y).word(offset + 4, index);
    return word(offset + 18, title).word(offset + 20, command).word(offset + 22, iconFile);
  }

  /// Stores a tag head at `offset`.
  TestImage& tag(std::size_t offset, std::uint16_t id, std::uint16_t item, std::uint16_t size) {
    return word(offset, id).word(offset + 2, item).word(offset + 4, size);
  }

  /// Makes the image at least `size` bytes long.
  TestImage& grow(std::size_t size) {
    if (bytes_.size() < size) {
      bytes_.resize(size, 0);
    }
    return *this;
  }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace tavlin::test
