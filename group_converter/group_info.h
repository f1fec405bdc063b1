#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavlin {

/// Icon images of an item as a group file stores them; all empty when the item has none.
struct ItemIcon {
  std::vector<std::uint8_t> header;    ///< the icon's own header
  std::vector<std::uint8_t> andMask;   ///< the AND mask
  std::vector<std::uint8_t> xorImage;  ///< the XOR image

  /// Bytes the images take in a group file.
  std::size_t size() const { return header.size() + andMask.size() + xorImage.size(); }
};

/// One program item of a group read from GRI text; absent texts were never given.
struct GroupItem {
  std::int16_t iconX = 0;                 ///< IconPosX
  std::int16_t iconY = 0;                 ///< IconPosY
  std::int16_t iconIndex = 0;             ///< IconNr
  std::optional<std::string> title;       ///< section name, or IconTitle under /s
  std::optional<std::string> command;     ///< Command, or section name under /s
  std::optional<std::string> iconFile;    ///< IconFile
  std::optional<std::string> workingDir;  ///< Path
  std::uint16_t hotKey = 0;               ///< ShortCut; 0 is no hot key
  bool runMinimized = false;              ///< Minimized=1
  ItemIcon icon;                          ///< images kept from the group being replaced
};

/// A whole group read from GRI text, with the defaults of a group that names nothing.
struct GroupInfo {
  std::uint16_t showCommand = 1;  ///< Display, SW_SHOWNORMAL unless named
  std::int16_t normalLeft = 0;    ///< UpperLeftX
  std::int16_t normalTop = 0;     ///< UpperLeftY
  std::int16_t normalRight = 0;   ///< LowerRightX; 0 with LowerRightY 0 takes the default rule
  std::int16_t normalBottom = 0;  ///< LowerRightY
  std::int16_t minimizedX = 21;   ///< PosX
  std::int16_t minimizedY = 14;   ///< PosY
  std::string title;              ///< PRGName
  /// The display the kept icon images were made for; written only when an image is kept.
  std::array<std::uint8_t, 8> displayInfo{};
  std::vector<GroupItem> items;  ///< the item sections in file order, at most 84 of them
  bool tooManyItems = false;     ///< more item sections than a group holds were read
  bool notText = false;          ///< the input began with a group's magic or held a zero byte
  bool hasGroupSection = false;  ///< a "[Group Info]" line was read: the text is a GRI file
  bool looksLikeUtf8 = false;    ///< read as bytes, the text was UTF-8 beyond ASCII
};

}  // namespace tavlin
