#include "tag_walk.h"

#include "group_format.h"

namespace tavlin {

std::vector<GroupTag> walkTags(std::span<const std::uint8_t> image, std::uint16_t groupSize) {
  std::vector<GroupTag> tags;
  // Every step moves on by at least a head and no position passes 65535, so the walk ends
  // after at most 65536 / 6 steps whatever the file holds.
  std::size_t position = std::size_t{groupSize} + kStartTagSize;
  while (position <= kMaxGroupSize && position + kTagHeadSize <= image.size()) {
    const std::uint16_t id = wordAt(image, position);
    const std::uint16_t item = wordAt(image, position + 2);
    const std::uint16_t size = wordAt(image, position + 4);
    if (id == kEndTag) {
      break;
    }
    if (id == kWorkingDirTag || id == kHotKeyTag || id == kRunMinimizedTag) {
      tags.push_back({id, item, position + kTagHeadSize});
    }
    if (size < kTagHeadSize) {
      break;
    }
    position += size;
  }
  return tags;
}

}  // namespace tavlin
