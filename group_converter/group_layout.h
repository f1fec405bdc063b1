#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "group_info.h"

namespace tavlin {

/// A GRP image and how many items lost their icon images to the 65535-byte limit.
struct LaidOutGroup {
  std::vector<std::uint8_t> bytes;  ///< the whole group file
  std::size_t iconsLeftOut = 0;     ///< items whose icon images did not fit
};

/// Lays `group` out as a GRP image: header, item table, title, records with their texts, the
/// items' icon images in item order, the tag area when any item has a tag, and the checksum.
/// Icon images are kept in item order up to the first that would take the image past 65535
/// bytes; that item and every later one get none. nullopt when the group holds more than 84
/// items or its image would outgrow 65535 bytes even without icon images.
std::optional<LaidOutGroup> layOutGroupWithIcons(const GroupInfo& group);

/// The bytes of layOutGroupWithIcons(`group`).
std::optional<std::vector<std::uint8_t>> layOutGroup(const GroupInfo& group);

}  // namespace tavlin
