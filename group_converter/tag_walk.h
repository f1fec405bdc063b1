#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tavlin {

/// An item tag met by the walk: its kind, its slot and where its data begins in the image.
struct GroupTag {
  std::uint16_t id = 0;        ///< kWorkingDirTag, kHotKeyTag or kRunMinimizedTag
  std::uint16_t item = 0;      ///< slot number, empty slots counted
  std::size_t dataOffset = 0;  ///< first byte after the tag head
};

/// Item tags of `image` in file order, walking from `groupSize` + 10 past the start tag. The
/// walk ends at the end tag, at a head that is not wholly in the image, at a size below 6, or
/// where the next tag would lie past offset 65535; other kinds are passed over by their size.
std::vector<GroupTag> walkTags(std::span<const std::uint8_t> image, std::uint16_t groupSize);

}  // namespace tavlin
