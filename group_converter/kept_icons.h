#pragma once
#include <cstdint>
#include <span>

#include "group_info.h"

namespace tavlin {

/// Gives each item of `group` the icon images of the item of the old group `oldImage` (a
/// group file whose header checks Valid) with the same icon file, compared ignoring case, and
/// the same icon index: the first such old item not yet taken, in slot order. An item without
/// such a match, or whose match holds no readable images, keeps none. The old group's display
/// description goes with the images.
void keepOldIcons(GroupInfo& group, std::span<const std::uint8_t> oldImage);

}  // namespace tavlin
