#include "group_layout.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "group_format.h"

namespace tavlin {

namespace {

/// Appends to the image; the image only ever grows, so nothing is written past its end.
class ImageBuilder {
 public:
  /// Bytes so far, which is the offset of the next one.
  std::size_t size() const { return bytes_.size(); }

  /// Appends `count` zero bytes.
  void appendZeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }

  /// Appends `bytes` as they are.
  void appendBytes(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }

  /// Appends a little-endian word.
  void appendWord(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
  }

  /// Appends `text` and its zero byte.
  void appendText(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
  }

  /// Appends a 6-byte tag head.
  void appendTagHead(std::uint16_t id, std::uint16_t item, std::uint16_t size) {
    appendWord(id);
    appendWord(item);
    appendWord(size);
  }

  /// The image, for filling in places already appended.
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

/// Offset of the current end of the image as a 16-bit word; cut off only in an image that ends
/// up past 65535 bytes, which is refused.
std::uint16_t offsetOf(const ImageBuilder& image) {
  return static_cast<std::uint16_t>(image.size());
}

bool hasTags(const GroupItem& item) {
  return item.hotKey != 0 || item.runMinimized || item.workingDir.has_value();
}

/// A group window sized to its items when the GRI file gives no lower right corner.
void applyDefaultRectangle(GroupHeader& header, std::size_t itemCount) {
  if (header.normalRight != 0 || header.normalBottom != 0 || itemCount == 0) {
    return;
  }
  header.normalRight = static_cast<std::uint16_t>(itemCount <= 8 ? 80 * itemCount : 640);
  header.normalBottom = static_cast<std::uint16_t>(93 * (itemCount / 8 + 1));
}

/// The tag area of `items`; it lies after everything else, so it depends on no offset.
std::vector<std::uint8_t> tagArea(const std::vector<GroupItem>& items) {
  ImageBuilder image;
  image.appendTagHead(kStartTag, kNoTagItem, kStartTagSize);
  image.appendBytes(kGroupMagic);
  for (std::size_t j = 0; j < items.size(); ++j) {
    const GroupItem& item = items[j];
    const auto slot = static_cast<std::uint16_t>(j);
    if (item.hotKey != 0) {
      image.appendTagHead(kHotKeyTag, slot, kTagHeadSize + 2);
      image.appendWord(item.hotKey);
    }
    if (item.runMinimized) {
      image.appendTagHead(kRunMinimizedTag, slot, kTagHeadSize);
    }
    if (item.workingDir) {
      // Texts are at most 254 characters, so the size fits its word.
      image.appendTagHead(kWorkingDirTag, slot,
                          static_cast<std::uint16_t>(kTagHeadSize + item.workingDir->size() + 1));
      image.appendText(*item.workingDir);
    }
  }
  image.appendTagHead(kEndTag, kNoTagItem, 0);
  return std::move(image.bytes());
}

/// Appends the icon images of `icon` after each other and says in `info` where they lie; the
/// caller has made sure that they end within 65535 bytes.
void appendIcon(ImageBuilder& image, const ItemIcon& icon, IconImageInfo& info) {
  info.headerSize = static_cast<std::uint16_t>(icon.header.size());
  info.andSize = static_cast<std::uint16_t>(icon.andMask.size());
  info.xorSize = static_cast<std::uint16_t>(icon.xorImage.size());
  info.headerOffset = offsetOf(image);
  image.appendBytes(icon.header);
  info.andOffset = offsetOf(image);
  image.appendBytes(icon.andMask);
  info.xorOffset = offsetOf(image);
  image.appendBytes(icon.xorImage);
}

}  // namespace

std::optional<LaidOutGroup> layOutGroupWithIcons(const GroupInfo& group) {
  const std::vector<GroupItem>& items = group.items;
  if (group.tooManyItems || items.size() > kMaxItems) {
    return std::nullopt;
  }
  GroupHeader header;
  header.showCommand = group.showCommand;
  header.normalLeft = static_cast<std::uint16_t>(group.normalLeft);
  header.normalTop = static_cast<std::uint16_t>(group.normalTop);
  header.normalRight = static_cast<std::uint16_t>(group.normalRight);
  header.normalBottom = static_cast<std::uint16_t>(group.normalBottom);
  header.minimizedX = static_cast<std::uint16_t>(group.minimizedX);
  header.minimizedY = static_cast<std::uint16_t>(group.minimizedY);
  applyDefaultRectangle(header, items.size());
  // A group without items still has one slot, holding 0.
  header.itemCount = static_cast<std::uint16_t>(items.empty() ? 1 : items.size());

  ImageBuilder image;
  image.appendZeros(kGroupHeaderSize + 2 * std::size_t{header.itemCount});
  header.nameOffset = offsetOf(image);
  image.appendText(group.title);
  image.appendZeros(1);  // filler after the group title

  // Offsets are taken as 16-bit values. Each lies before the end of the image, so the size
  // checks, which refuse any image past 65535 bytes, keep no cut-off offset.
  std::vector<ItemRecord> records(items.size());
  std::vector<std::size_t> recordOffsets(items.size());
  for (std::size_t j = 0; j < items.size(); ++j) {
    const GroupItem& item = items[j];
    recordOffsets[j] = image.size();
    putWord(image.bytes(), kGroupHeaderSize + 2 * j, static_cast<std::uint16_t>(image.size()));
    image.appendZeros(kItemRecordSize);

    ItemRecord& record = records[j];
    record.iconX = static_cast<std::uint16_t>(item.iconX);
    record.iconY = static_cast<std::uint16_t>(item.iconY);
    record.iconIndex = static_cast<std::uint16_t>(item.iconIndex);
    record.titleOffset = offsetOf(image);
    // A missing title or command is stored as an empty text, so every offset points at a text.
    image.appendText(item.title.value_or(""));
    record.commandOffset = offsetOf(image);
    image.appendText(item.command.value_or(""));
    if (item.iconFile) {
      record.iconFileOffset = offsetOf(image);
      image.appendText(*item.iconFile);
    }
  }
  const std::vector<std::uint8_t> tags =
      std::ranges::any_of(items, hasTags) ? tagArea(items) : std::vector<std::uint8_t>{};
  if (image.size() + tags.size() > kMaxGroupSize) {
    return std::nullopt;
  }

  // Icon images follow the texts of all items, in item order, as Program Manager lays them out.
  LaidOutGroup result;
  const std::size_t roomForIcons = kMaxGroupSize - image.size() - tags.size();
  std::size_t iconBytes = 0;
  for (std::size_t j = 0; j < items.size(); ++j) {
    const ItemIcon& icon = items[j].icon;
    if (icon.size() == 0) {
      continue;
    }
    if (result.iconsLeftOut == 0 && iconBytes + icon.size() <= roomForIcons) {
      iconBytes += icon.size();
      appendIcon(image, icon, records[j].iconImage);
    } else {
      ++result.iconsLeftOut;
    }
  }
  // The display description belongs to the stored images: without any it stays zero.
  if (iconBytes != 0) {
    header.displayInfo = group.displayInfo;
  }
  for (std::size_t j = 0; j < items.size(); ++j) {
    encodeItemRecord(records[j], image.bytes(), recordOffsets[j]);
  }
  header.groupSize = offsetOf(image);
  image.appendBytes(tags);

  encodeGroupHeader(header, image.bytes());
  putWord(image.bytes(), 4, groupChecksum(image.bytes()));
  result.bytes = std::move(image.bytes());
  return result;
}

std::optional<std::vector<std::uint8_t>> layOutGroup(const GroupInfo& group) {
  std::optional<LaidOutGroup> laidOut = layOutGroupWithIcons(group);
  if (!laidOut) {
    return std::nullopt;
  }
  return std::move(laidOut->bytes);
}

}  // namespace tavlin
