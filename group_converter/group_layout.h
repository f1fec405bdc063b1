#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "group_info.h"

namespace tavlin {

/// Lays `group` out as a GRP image: header, item table, title, records with their texts, the
/// tag area when any item has a tag, and the checksum. nullopt when the group holds more than
/// 84 items or its image would outgrow 65535 bytes.
std::optional<std::vector<std::uint8_t>> layOutGroup(const GroupInfo& group);

}  // namespace tavlin
