#pragma once
// Test helper: builds group file images byte by byte, hostile ones included, and the expected
// bytes of created ones.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavlin::test {

/// Bytes of a group file, placed at explicit offsets (the image grows with zero bytes to hold
/// them) or appended one field after the other.
class GroupImage {
 public:
  /// An image with the magic and the header fields a decompiler looks at; the rest is zero.
  static GroupImage group(std::uint16_t itemCount, std::uint16_t groupSize,
                          std::uint16_t nameOffset) {
    GroupImage image;
    image.raw(0, "PMCC").word(6, groupSize).word(8, 1).word(22, nameOffset).word(32, itemCount);
    return image;
  }

  /// Puts the little-endian word `value` at `at`.
  GroupImage& word(std::size_t at, std::uint16_t value) {
    fit(at + 2);
    bytes_[at] = static_cast<char>(value & 0xFF);
    bytes_[at + 1] = static_cast<char>(value >> 8);
    return *this;
  }
  /// Puts `bytes` at `at` as they are.
  GroupImage& raw(std::size_t at, std::string_view bytes) {
    fit(at + bytes.size());
    // A copy, not replace(): MinGW's g++ 12 at -O3 warns, wrongly, of overlap in replace().
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
    return *this;
  }
  /// Puts `text` and its zero byte at `at`.
  GroupImage& text(std::size_t at, std::string_view text) {
    fit(at + text.size() + 1).raw(at, text);
    bytes_[at + text.size()] = '\0';
    return *this;
  }
  /// Puts a 6-byte tag head at `at`.
  GroupImage& tag(std::size_t at, std::uint16_t id, std::uint16_t item, std::uint16_t size) {
    return word(at, id).word(at + 2, item).word(at + 4, size);
  }
  /// Puts an item record at `at`: the three text offsets, then icon position and index.
  GroupImage& record(std::size_t at, std::uint16_t title, std::uint16_t command,
                     std::uint16_t iconFile, std::uint16_t x = 0, std::uint16_t y = 0,
                     std::uint16_t index = 0) {
    word(at, x).word(at + 2, y).word(at + 4, index);
    return word(at + 18, title).word(at + 20, command).word(at + 22, iconFile);
  }
  /// Makes the image at least `size` bytes long.
  GroupImage& fit(std::size_t size) {
    if (bytes_.size() < size) {
      bytes_.append(size - bytes_.size(), '\0');
    }
    return *this;
  }

  /// Appends the little-endian word `value`.
  GroupImage& addWord(std::uint16_t value) { return word(size(), value); }
  /// Appends `text` and its zero byte.
  GroupImage& addText(std::string_view text) { return this->text(size(), text); }
  /// Appends `count` zero bytes.
  GroupImage& addZeros(std::size_t count) { return fit(size() + count); }
  /// Appends `bytes` as they are.
  GroupImage& addRaw(std::string_view bytes) { return raw(size(), bytes); }
  /// Appends a 24-byte item record without icon image data.
  GroupImage& addRecord(std::uint16_t x, std::uint16_t y, std::uint16_t index, std::uint16_t title,
                        std::uint16_t command, std::uint16_t iconFile) {
    return record(size(), title, command, iconFile, x, y, index);
  }
  /// Appends a 6-byte tag head.
  GroupImage& addTag(std::uint16_t id, std::uint16_t item, std::uint16_t size) {
    return tag(this->size(), id, item, size);
  }

  /// Number of bytes so far, which is the offset of the next appended field.
  std::size_t size() const { return bytes_.size(); }
  /// The bytes as placed, checksum field untouched.
  const std::string& bytes() const { return bytes_; }
  /// The same bytes, as the decompiler takes them.
  std::span<const std::uint8_t> image() const {
    return {reinterpret_cast<const std::uint8_t*>(bytes_.data()), bytes_.size()};
  }
  /// The bytes with the checksum stored: the covered words then add up to 0.
  std::string sealed() const {
    std::uint16_t sum = 0;
    for (std::size_t at = 0; at + 1 < bytes_.size(); at += 2) {
      if (at != 4) {
        sum = static_cast<std::uint16_t>(sum + wordAt(at));
      }
    }
    GroupImage image = *this;
    image.word(4, static_cast<std::uint16_t>(0x10000 - sum));
    return image.bytes_;
  }

 private:
  std::uint16_t wordAt(std::size_t at) const {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes_[at]) |
                                      (static_cast<unsigned char>(bytes_[at + 1]) << 8));
  }

  std::string bytes_;
};

}  // namespace tavlin::test
