#include "kept_icons.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "group_format.h"
#include "group_layout.h"

namespace tavlin {
namespace {

/// Images whose every byte is `fill`, in the sizes of a 16-colour 32×32 icon.
ItemIcon iconFilledWith(std::uint8_t fill) {
  return {std::vector<std::uint8_t>(12, fill), std::vector<std::uint8_t>(128, fill),
          std::vector<std::uint8_t>(512, fill)};
}

GroupItem itemWith(const char* title, std::optional<std::string> iconFile, std::int16_t index,
                   ItemIcon icon = {}) {
  GroupItem item;
  item.title = title;
  item.command = "x.exe";
  item.iconFile = std::move(iconFile);
  item.iconIndex = index;
  item.icon = std::move(icon);
  return item;
}

/// Fill byte of the images an item was given; 0 for none.
std::uint8_t fillOf(const GroupItem& item) {
  return item.icon.size() == 0 ? 0 : item.icon.xorImage.front();
}

std::vector<std::uint8_t> oldGroup() {
  GroupInfo old;
  old.displayInfo = {32, 0, 32, 0, 1, 4, 0, 0};
  old.items = {itemWith("A", "PROGMAN.EXE", 0, iconFilledWith(1)),
               itemWith("B", "progman.exe", 0, iconFilledWith(2)),
               itemWith("C", "MORICONS.DLL", 5, iconFilledWith(3)),
               itemWith("D", std::nullopt, 0, iconFilledWith(4)), itemWith("E", "X.EXE", 0)};
  return layOutGroupWithIcons(old).value().bytes;
}

TEST(KeptIcons, EachItemTakesTheFirstOldItemNotYetTakenWithItsIconFileAndNumber) {
  struct Case {
    const char* what;
    std::optional<std::string> iconFile;
    std::int16_t index;
    std::uint8_t fill;
  };
  // One new group, items in this order: each case sees the old items the earlier ones left.
  const Case cases[] = {
      {"letter case ignored", "Progman.exe", 0, 1},
      {"the first is taken, the next one matches", "PROGMAN.EXE", 0, 2},
      {"both taken", "PROGMAN.EXE", 0, 0},
      {"another icon number", "MORICONS.DLL", 4, 0},
      {"no icon file matches no icon file", std::nullopt, 0, 4},
      {"an empty name is not the same as none", "", 0, 0},
      {"the match has no images", "X.EXE", 0, 0},
      {"an old item later in the group", "MORICONS.DLL", 5, 3},
  };
  GroupInfo group;
  for (const Case& c : cases) {
    group.items.push_back(itemWith(c.what, c.iconFile, c.index));
  }
  keepOldIcons(group, oldGroup());
  for (std::size_t i = 0; i < group.items.size(); ++i) {
    EXPECT_EQ(fillOf(group.items[i]), cases[i].fill) << cases[i].what;
  }
  EXPECT_EQ(group.items[0].icon.header.size(), 12u);
  EXPECT_EQ(group.items[0].icon.andMask.size(), 128u);
  EXPECT_EQ(group.displayInfo, (std::array<std::uint8_t, 8>{32, 0, 32, 0, 1, 4, 0, 0}));
}

TEST(KeptIcons, ImagesReachingPastTheEndOfTheOldFileAreNone) {
  std::vector<std::uint8_t> old = oldGroup();
  // Item A's XOR image is said to begin 100 bytes before the end of the file, with 512 bytes.
  const std::uint16_t recordA = wordAt(old, kGroupHeaderSize);
  putWord(old, recordA + 16, static_cast<std::uint16_t>(old.size() - 100));
  GroupInfo group;
  group.items = {itemWith("A", "PROGMAN.EXE", 0), itemWith("B", "PROGMAN.EXE", 0)};
  keepOldIcons(group, old);
  EXPECT_EQ(fillOf(group.items[0]), 0);  // A matched, but holds nothing readable
  EXPECT_EQ(fillOf(group.items[1]), 2);
}

}  // namespace
}  // namespace tavlin
