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

void appendTagArea(ImageBuilder& image, const std::vector<GroupItem>& items) {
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
}

}  // namespace

std::optional<std::vector<std::uint8_t>> layOutGroup(const GroupInfo& group) {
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
  // check at the end, which refuses any image past 65535 bytes, keeps no cut-off offset.
  for (std::size_t j = 0; j < items.size(); ++j) {
    const GroupItem& item = items[j];
    const std::size_t recordOffset = image.size();
    putWord(image.bytes(), kGroupHeaderSize + 2 * j, static_cast<std::uint16_t>(recordOffset));
    image.appendZeros(kItemRecordSize);

    ItemRecord record;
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
    encodeItemRecord(record, image.bytes(), recordOffset);
  }
  header.groupSize = offsetOf(image);

  if (std::ranges::any_of(items, hasTags)) {
    appendTagArea(image, items);
  }
  if (image.size() > kMaxGroupSize) {
    return std::nullopt;
  }
  encodeGroupHeader(header, image.bytes());
  putWord(image.bytes(), 4, groupChecksum(image.bytes()));
  return std::move(image.bytes());
}

}  // namespace tavlin
