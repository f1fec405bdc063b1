#include "kept_icons.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "group_format.h"
#include "platform/ascii_text.h"

namespace tavlin {

using platform::equalsIgnoringCase;

namespace {

/// An item of the old group as far as matching goes.
struct OldItem {
  std::optional<std::string> iconFile;  ///< absent when its offset is 0
  std::uint16_t iconIndex = 0;          ///< the icon's number in its file
  ItemIcon icon;                        ///< its images; empty when it has none
  bool taken = false;                   ///< already given to a new item
};

/// The `size` bytes at `offset`; nullopt when they do not lie wholly within `image`.
std::optional<std::vector<std::uint8_t>> bytesAt(std::span<const std::uint8_t> image,
                                                 std::size_t offset, std::size_t size) {
  if (offset > image.size() || size > image.size() - offset) {
    return std::nullopt;
  }
  const auto first = image.begin() + static_cast<std::ptrdiff_t>(offset);
  return std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(size));
}

/// The images a record points at; none when any of them lies past the end of the file.
ItemIcon iconOf(std::span<const std::uint8_t> image, const IconImageInfo& info) {
  auto header = bytesAt(image, info.headerOffset, info.headerSize);
  auto andMask = bytesAt(image, info.andOffset, info.andSize);
  auto xorImage = bytesAt(image, info.xorOffset, info.xorSize);
  if (!header || !andMask || !xorImage) {
    return {};
  }
  return {std::move(*header), std::move(*andMask), std::move(*xorImage)};
}

/// The readable items of the old group, in slot order, as the decompiler sees them.
std::vector<OldItem> oldItems(std::span<const std::uint8_t> image) {
  const GroupHeader header = decodeGroupHeader(image);
  std::vector<OldItem> items;
  for (std::size_t slot = 0; slot < header.itemCount; ++slot) {
    const std::uint16_t recordOffset = itemRecordOffset(image, slot);
    if (recordOffset == 0 || std::size_t{recordOffset} + kItemRecordSize > image.size()) {
      continue;
    }
    const ItemRecord record = decodeItemRecord(image, recordOffset);
    OldItem& item = items.emplace_back();
    if (record.iconFileOffset != 0) {
      item.iconFile = storedText(image, record.iconFileOffset);
    }
    item.iconIndex = record.iconIndex;
    item.icon = iconOf(image, record.iconImage);
  }
  return items;
}

bool sameIconFile(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  return a.has_value() == b.has_value() && (!a || equalsIgnoringCase(*a, *b));
}

}  // namespace

void keepOldIcons(GroupInfo& group, std::span<const std::uint8_t> oldImage) {
  std::vector<OldItem> old = oldItems(oldImage);
  for (GroupItem& item : group.items) {
    const auto match = std::ranges::find_if(old, [&item](const OldItem& candidate) {
      return !candidate.taken &&
             candidate.iconIndex == static_cast<std::uint16_t>(item.iconIndex) &&
             sameIconFile(candidate.iconFile, item.iconFile);
    });
    if (match != old.end()) {
      match->taken = true;
      item.icon = std::move(match->icon);
    }
  }
  group.displayInfo = decodeGroupHeader(oldImage).displayInfo;
}

}  // namespace tavlin
