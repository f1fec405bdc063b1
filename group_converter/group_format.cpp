/*
 * Translates between the raw bytes of a group file and the header, item and tag structs, with each
 * 16-bit field passing through wordAt or putWord. A reader checks the magic and the length,
 * decodes the header, then takes each record's position from itemRecordOffset; the record's text
 * offsets go to storedText and the header's groupSize goes to walkTags. The two decoders and two
 * encoders do no bounds checks and rely on the caller for them. A writer stores the checksum last,
 * because it covers the other words of the image.
 */
#include "group_format.h"

#include <algorithm>

namespace tavlin {

namespace {

// Has to stay even and equal to the offset used by the header encoder and decoder: groupChecksum
// steps by two and would never hit an odd offset.
constexpr std::size_t kChecksumOffset = 4;

}  // namespace

std::uint16_t wordAt(std::span<const std::uint8_t> image, std::size_t offset) {
  return static_cast<std::uint16_t>(image[offset] | (image[offset + 1] << 8));
}

void putWord(std::span<std::uint8_t> image, std::size_t offset, std::uint16_t value) {
  image[offset] = static_cast<std::uint8_t>(value & 0xFF);
  image[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

bool hasGroupMagic(std::span<const std::uint8_t> image) {
  // The size test has to come first, since std::equal reads four bytes from the image without
  // knowing where it ends.
  return image.size() >= kGroupMagic.size() &&
         std::equal(kGroupMagic.begin(), kGroupMagic.end(), image.begin());
}

GroupHeader decodeGroupHeader(std::span<const std::uint8_t> image) {
  GroupHeader header;
  // The offsets here mirror those in encodeGroupHeader, so a change to one needs the same change
  // in the other.
  header.checksum = wordAt(image, 4);
  header.groupSize = wordAt(image, 6);
  header.showCommand = wordAt(image, 8);
  header.normalLeft = wordAt(image, 10);
  header.normalTop = wordAt(image, 12);
  header.normalRight = wordAt(image, 14);
  header.normalBottom = wordAt(image, 16);
  header.minimizedX = wordAt(image, 18);
  header.minimizedY = wordAt(image, 20);
  header.nameOffset = wordAt(image, 22);
  std::copy_n(image.begin() + 24, kDisplayInfoSize, header.displayInfo.begin());
  header.itemCount = wordAt(image, 32);
  return header;
}

void encodeGroupHeader(const GroupHeader& header, std::span<std::uint8_t> image) {
  std::copy(kGroupMagic.begin(), kGroupMagic.end(), image.begin());
  // Stores whatever checksum the struct holds. A caller building a new image has to compute
  // groupChecksum after this and put the result at offset 4.
  putWord(image, 4, header.checksum);
  putWord(image, 6, header.groupSize);
  putWord(image, 8, header.showCommand);
  putWord(image, 10, header.normalLeft);
  putWord(image, 12, header.normalTop);
  putWord(image, 14, header.normalRight);
  putWord(image, 16, header.normalBottom);
  putWord(image, 18, header.minimizedX);
  putWord(image, 20, header.minimizedY);
  putWord(image, 22, header.nameOffset);
  std::copy(header.displayInfo.begin(), header.displayInfo.end(), image.begin() + 24);
  putWord(image, 32, header.itemCount);
}

std::uint16_t itemRecordOffset(std::span<const std::uint8_t> image, std::size_t slot) {
  // Slot 2 lies at 34 + 4 = 38 and needs 40 bytes. The slot is not compared with itemCount, which
  // stays the caller's job.
  const std::size_t slotPosition = kGroupHeaderSize + 2 * slot;
  return slotPosition + 2 <= image.size() ? wordAt(image, slotPosition) : 0;
}

ItemRecord decodeItemRecord(std::span<const std::uint8_t> image, std::size_t offset) {
  ItemRecord record;
  record.iconX = wordAt(image, offset);
  record.iconY = wordAt(image, offset + 2);
  record.iconIndex = wordAt(image, offset + 4);
  // The order follows the members of IconImageInfo, three sizes and then three offsets; reordering
  // that struct would silently swap values here.
  record.iconImage = {wordAt(image, offset + 6),  wordAt(image, offset + 8),
                      wordAt(image, offset + 10), wordAt(image, offset + 12),
                      wordAt(image, offset + 14), wordAt(image, offset + 16)};
  record.titleOffset = wordAt(image, offset + 18);
  record.commandOffset = wordAt(image, offset + 20);
  record.iconFileOffset = wordAt(image, offset + 22);
  return record;
}

void encodeItemRecord(const ItemRecord& record, std::span<std::uint8_t> image, std::size_t offset) {
  putWord(image, offset, record.iconX);
  putWord(image, offset + 2, record.iconY);
  putWord(image, offset + 4, record.iconIndex);
  const IconImageInfo& icon = record.iconImage;
  putWord(image, offset + 6, icon.headerSize);
  putWord(image, offset + 8, icon.andSize);
  putWord(image, offset + 10, icon.xorSize);
  putWord(image, offset + 12, icon.headerOffset);
  putWord(image, offset + 14, icon.andOffset);
  putWord(image, offset + 16, icon.xorOffset);
  putWord(image, offset + 18, record.titleOffset);
  putWord(image, offset + 20, record.commandOffset);
  putWord(image, offset + 22, record.iconFileOffset);
}

std::string storedText(std::span<const std::uint8_t> image, std::size_t offset) {
  std::string text;
  for (std::size_t i = offset; i < image.size() && text.size() < kMaxTextLength; ++i) {
    const std::uint8_t byte = image[i];
    if (byte == 0) {
      break;
    }
    text.push_back(static_cast<char>(byte));
    // Texts are read like text lines, so a stored line feed ends the text after itself.
    if (byte == '\n') {
      break;
    }
  }
  return text;
}

std::uint16_t groupChecksum(std::span<const std::uint8_t> image) {
  std::uint16_t sum = 0;
  // Writing the test as offset + 1 leaves out an odd last byte and also keeps an empty image from
  // wrapping below zero.
  for (std::size_t offset = 0; offset + 1 < image.size(); offset += 2) {
    // Skipping the field gives the same result before and after a checksum is stored, so one
    // function serves both writing and verifying.
    if (offset != kChecksumOffset) {
      sum = static_cast<std::uint16_t>(sum + wordAt(image, offset));
    }
  }
  // Negation modulo 65536: words 1 and 2 sum to 3 and give 0xFFFD, which brings the total back to
  // 0.
  return static_cast<std::uint16_t>(0u - sum);
}

std::vector<GroupTag> walkTags(std::span<const std::uint8_t> image, std::uint16_t groupSize) {
  std::vector<GroupTag> tags;
  // Every step moves on by at least a head and no position passes 65535, so the walk ends
  // after at most 65536 / 6 steps whatever the file holds.
  std::size_t position = std::size_t{groupSize} + kStartTagSize;
  while (position <= kMaxGroupSize && position + kTagHeadSize <= image.size()) {
    const std::uint16_t id = wordAt(image, position);
    const std::uint16_t item = wordAt(image, position + 2);
    const std::uint16_t size = wordAt(image, position + 4);
    // Tested before the size, because an end tag may carry size 0.
    if (id == kEndTag) {
      break;
    }
    // The tag is recorded before its size is judged, so an item tag with size 0 is still reported
    // and the walk stops after it. Its dataOffset can equal the image size, so whoever reads the
    // data has to check the bounds.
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
