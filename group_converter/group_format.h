#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavlin {

/// The first four bytes of every group file: ASCII PMCC.
inline constexpr std::array<std::uint8_t, 4> kGroupMagic{0x50, 0x4D, 0x43, 0x43};
/// Size of the group header; the item offset table follows it directly.
inline constexpr std::size_t kGroupHeaderSize = 34;
/// Size of an item record.
inline constexpr std::size_t kItemRecordSize = 24;
/// Size of a tag head (id, item, size).
inline constexpr std::size_t kTagHeadSize = 6;
/// Size of the start tag that opens the tag area.
inline constexpr std::size_t kStartTagSize = 10;
/// Offsets are 16 bits wide, so no group file is larger.
inline constexpr std::size_t kMaxGroupSize = 65535;
/// Most items a created group holds: 84 × 771 + 34 bytes is the last buffer within 65535.
inline constexpr std::size_t kMaxItems = 84;
/// Longest text read from a group file or taken from a GRI line.
inline constexpr std::size_t kMaxTextLength = 254;

/// Kinds of tag records in the tag area.
enum TagId : std::uint16_t {
  kStartTag = 0x8000,
  kWorkingDirTag = 0x8101,
  kHotKeyTag = 0x8102,
  kRunMinimizedTag = 0x8103,
  kEndTag = 0xFFFF,
};

/// Names of the show-window codes 0 to 9, as the Display key gives them.
inline constexpr std::array<std::string_view, 10> kShowCommandNames{
    "SW_HIDE", "SW_SHOWNORMAL", "SW_SHOWMINIMIZED",     "SW_SHOWMAXIMIZED", "SW_SHOWNOACTIVATE",
    "SW_SHOW", "SW_MINIMIZE",   "SW_SHOWMINNOACTIVATE", "SW_SHOWNA",        "SW_RESTORE",
};

/// `tagItem` of the start and end tags.
inline constexpr std::uint16_t kNoTagItem = 0xFFFF;

/// Size of the display description in the header.
inline constexpr std::size_t kDisplayInfoSize = 8;

/// The 34-byte header of a group file, as raw 16-bit words; the magic is checked apart.
struct GroupHeader {
  std::uint16_t checksum = 0;      ///< words of the whole file sum to 0 with it
  std::uint16_t groupSize = 0;     ///< offset of the tag area
  std::uint16_t showCommand = 0;   ///< show-window code of the group window (low byte)
  std::uint16_t normalLeft = 0;    ///< restored rectangle of the group window
  std::uint16_t normalTop = 0;     ///< restored rectangle: top
  std::uint16_t normalRight = 0;   ///< restored rectangle: right
  std::uint16_t normalBottom = 0;  ///< restored rectangle: bottom
  std::uint16_t minimizedX = 0;    ///< position of the group's icon when minimized
  std::uint16_t minimizedY = 0;    ///< same: y
  std::uint16_t nameOffset = 0;    ///< offset of the group title
  /// The display the stored icon images were made for; zero when no image is stored.
  std::array<std::uint8_t, kDisplayInfoSize> displayInfo{};
  std::uint16_t itemCount = 0;  ///< number of slots in the item offset table
};

/// Sizes and offsets of an item's icon images in the group file; all zero when it has none.
struct IconImageInfo {
  std::uint16_t headerSize = 0;    ///< bytes of the icon's own header
  std::uint16_t andSize = 0;       ///< bytes of the AND mask
  std::uint16_t xorSize = 0;       ///< bytes of the XOR image
  std::uint16_t headerOffset = 0;  ///< offset of the icon's header
  std::uint16_t andOffset = 0;     ///< offset of the AND mask
  std::uint16_t xorOffset = 0;     ///< offset of the XOR image
};

/// The 24-byte record of a program item.
struct ItemRecord {
  std::uint16_t iconX = 0;           ///< x of the icon in the group window
  std::uint16_t iconY = 0;           ///< y of the icon
  std::uint16_t iconIndex = 0;       ///< index of the icon in its file
  IconImageInfo iconImage;           ///< where the icon images lie; zero for none
  std::uint16_t titleOffset = 0;     ///< offset of the title text
  std::uint16_t commandOffset = 0;   ///< offset of the command line text
  std::uint16_t iconFileOffset = 0;  ///< offset of the icon file name; 0 for none
};

/// Little-endian word at `offset`; the two bytes must lie within `image`.
std::uint16_t wordAt(std::span<const std::uint8_t> image, std::size_t offset);

/// Stores `value` little-endian at `offset`; the two bytes must lie within `image`.
void putWord(std::span<std::uint8_t> image, std::size_t offset, std::uint16_t value);

/// True when `image` starts with the four magic bytes, letter case included.
bool hasGroupMagic(std::span<const std::uint8_t> image);

/// Header fields of `image`, which holds at least 34 bytes.
GroupHeader decodeGroupHeader(std::span<const std::uint8_t> image);

/// Writes the magic and `header` into the first 34 bytes of `image`.
void encodeGroupHeader(const GroupHeader& header, std::span<std::uint8_t> image);

/// Offset of the item record that slot `slot` of the item table holds; 0 for an empty slot and
/// for one that does not lie wholly within `image`.
std::uint16_t itemRecordOffset(std::span<const std::uint8_t> image, std::size_t slot);

/// Item record at `offset`; the 24 bytes must lie within `image`.
ItemRecord decodeItemRecord(std::span<const std::uint8_t> image, std::size_t offset);

/// Writes `record` at `offset`; the 24 bytes must lie within `image`.
void encodeItemRecord(const ItemRecord& record, std::span<std::uint8_t> image, std::size_t offset);

/// Text stored at `offset`: up to its zero byte or the end of `image`, at most 254 characters,
/// and ending after a line feed byte; empty when `offset` is at or past the end.
std::string storedText(std::span<const std::uint8_t> image, std::size_t offset);

/// Checksum of a whole group image: the negated sum of its first ⌊size ÷ 2⌋ little-endian words,
/// the checksum field counted as 0.
std::uint16_t groupChecksum(std::span<const std::uint8_t> image);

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
