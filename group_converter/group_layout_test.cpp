/*
 * Builds small groups in memory, lays them out as GRP images and checks the bytes that come back.
 * The images are read through the header and record decoders, or by fixed offsets where the place
 * of a field is itself under test. Expected offsets follow from the layout order: a 34-byte
 * header, one 2-byte slot per item, the group title, then a 24-byte record and its texts for each
 * item, icon images and tags. The later cases push the size to the 65535-byte limit from both
 * sides.
 */
#include "group_layout.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "group_format.h"
#include "testing/tavlin_run.h"

namespace tavlin {
namespace {

GroupItem itemNamed(const std::string& title, const std::string& command) {
  GroupItem item;
  item.title = title;
  item.command = command;
  return item;
}

// The items carry no icon file, tag or icon images, and both corners stay 0, so the image ends
// with the last text and the default rectangle applies. Titles differ in length: "T9" takes 3
// bytes with its zero, "T10" takes 4.
GroupInfo groupOf(std::size_t count) {
  GroupInfo group;
  for (std::size_t i = 0; i < count; ++i) {
    group.items.push_back(itemNamed(test::concat({"T", std::to_string(i)}), "c.exe"));
  }
  return group;
}

std::string textAt(const std::vector<std::uint8_t>& image, std::uint16_t offset) {
  return storedText(image, offset);
}

TEST(GroupLayout, EmptyGroupHasOneEmptySlotAndNoTagArea) {
  GroupInfo group;
  group.title = "StartUp";
  group.normalLeft = 3;
  const std::vector<std::uint8_t> image = layOutGroup(group).value();
  const GroupHeader header = decodeGroupHeader(image);
  EXPECT_TRUE(hasGroupMagic(image));
  EXPECT_EQ(header.itemCount, 1);
  // The slot is reserved as zeros and filled in only by the loop over items, which has nothing to
  // do here.
  EXPECT_EQ(wordAt(image, 34), 0);
  EXPECT_EQ(header.nameOffset, 36);
  EXPECT_EQ(textAt(image, 36), "StartUp");
  // Title, its zero and the filler byte; the file ends at groupSize.
  EXPECT_EQ(image.size(), 36u + 7 + 2);
  // groupSize is taken before the tag area is appended, so it equals the file size only in an
  // image without tags.
  EXPECT_EQ(header.groupSize, image.size());
  // The default rectangle needs at least one item.
  EXPECT_EQ(header.normalLeft, 3);
  EXPECT_EQ(header.normalRight, 0);
  EXPECT_EQ(header.normalBottom, 0);
  EXPECT_EQ(header.showCommand, 1);
  EXPECT_EQ(header.minimizedX, 21);
  EXPECT_EQ(header.minimizedY, 14);
  // The bytes are unsigned, so their sum is 0 only when all eight are 0.
  EXPECT_EQ(std::accumulate(image.begin() + 24, image.begin() + 32, 0), 0);
}

TEST(GroupLayout, DefaultRectangleFollowsTheItemCount) {
  struct Case {
    std::size_t items;
    std::uint16_t right;
    std::uint16_t bottom;
  };
  // The height uses integer division, so it steps up at a full multiple of 8: 7 items give 93 * (0
  // + 1) = 93, while 8 give 93 * (1 + 1) = 186. The width grows by 80 per item and stays at 640
  // from 8 items on.
  for (auto [items, right, bottom] : {Case{1, 80, 93},
                                      {5, 400, 93},
                                      {7, 560, 93},
                                      {8, 640, 186},
                                      {12, 640, 186},
                                      {15, 640, 186},
                                      {16, 640, 279}}) {
    const GroupHeader header = decodeGroupHeader(layOutGroup(groupOf(items)).value());
    EXPECT_EQ(header.normalRight, right) << items;
    EXPECT_EQ(header.normalBottom, bottom) << items;
  }
  // Either corner given keeps both as they are.
  GroupInfo onlyRight = groupOf(5);
  onlyRight.normalRight = 5;
  GroupInfo onlyBottom = groupOf(5);
  onlyBottom.normalBottom = 7;
  const GroupHeader right = decodeGroupHeader(layOutGroup(onlyRight).value());
  const GroupHeader bottom = decodeGroupHeader(layOutGroup(onlyBottom).value());
  EXPECT_EQ(right.normalRight, 5);
  EXPECT_EQ(right.normalBottom, 0);
  EXPECT_EQ(bottom.normalRight, 0);
  EXPECT_EQ(bottom.normalBottom, 7);
}

TEST(GroupLayout, EveryTextOffsetPointsAtItsOwnText) {
  GroupInfo group;
  group.title = "G";
  GroupItem noCommand;  // no /s and no Command key
  noCommand.title = "Untitled command";
  noCommand.iconFile = "ICON.ICO";
  GroupItem noTitle;  // /s and no IconTitle key
  noTitle.command = "run.exe";
  noTitle.iconFile = "";
  noTitle.iconX = -3;
  noTitle.iconY = 4;
  noTitle.iconIndex = 5;
  group.items = {noCommand, noTitle};
  const std::vector<std::uint8_t> image = layOutGroup(group).value();
  const GroupHeader header = decodeGroupHeader(image);
  ASSERT_EQ(header.itemCount, 2);
  // The title follows the 34-byte header and two 2-byte slots.
  EXPECT_EQ(header.nameOffset, 38);
  EXPECT_EQ(wordAt(image, 34), 38 + 2 + 1);  // title "G", its zero and the filler

  const ItemRecord first = decodeItemRecord(image, wordAt(image, 34));
  // A record's 24 bytes are reserved before its texts are appended, so the title starts right
  // behind them.
  EXPECT_EQ(first.titleOffset, wordAt(image, 34) + 24);
  EXPECT_EQ(textAt(image, first.titleOffset), "Untitled command");
  EXPECT_EQ(image[first.commandOffset], 0);  // an empty command, not the icon file name
  // The missing command still takes one zero byte: with the record at 41, the title lies at 65,
  // the command at 82 and the icon file name at 83.
  EXPECT_NE(first.commandOffset, first.iconFileOffset);
  EXPECT_EQ(textAt(image, first.iconFileOffset), "ICON.ICO");

  const ItemRecord second = decodeItemRecord(image, wordAt(image, 36));
  EXPECT_EQ(image[second.titleOffset], 0);
  EXPECT_EQ(textAt(image, second.commandOffset), "run.exe");
  EXPECT_NE(second.iconFileOffset, 0);  // an empty IconFile is an empty text, not 0
  EXPECT_EQ(image[second.iconFileOffset], 0);
  // Negative positions are stored as their 16-bit pattern, here 0xFFFD, and need the cast back to
  // signed.
  EXPECT_EQ(static_cast<std::int16_t>(second.iconX), -3);
  EXPECT_EQ(second.iconY, 4);
  EXPECT_EQ(second.iconIndex, 5);
  // These 12 bytes are the three sizes and three offsets of the icon images, which stay 0 for an
  // item without any.
  EXPECT_EQ(std::accumulate(image.begin() + wordAt(image, 36) + 6,
                            image.begin() + wordAt(image, 36) + 18, 0),
            0);

  GroupInfo noIcon = groupOf(1);
  const std::vector<std::uint8_t> plain = layOutGroup(noIcon).value();
  // Unlike a title or command, an icon file that was never given gets no text at all, and its
  // offset stays 0.
  EXPECT_EQ(decodeItemRecord(plain, wordAt(plain, 34)).iconFileOffset, 0);
}

TEST(GroupLayout, TagAreaOnlyWhenSomeItemHasATag) {
  GroupInfo group = groupOf(2);
  group.items[0].hotKey = 0;  // no hot key tag for 0
  const std::vector<std::uint8_t> untagged = layOutGroup(group).value();
  EXPECT_EQ(decodeGroupHeader(untagged).groupSize, untagged.size());

  group.items[1].hotKey = 0xFFFF;
  group.items[1].runMinimized = true;
  // An empty directory still counts as given, because the tag depends on the optional having a
  // value and not on its length.
  group.items[1].workingDir = "";
  const std::vector<std::uint8_t> image = layOutGroup(group).value();
  const std::size_t tags = decodeGroupHeader(image).groupSize;
  // Each size is a 6-byte head plus its data: 4 bytes of magic, 2 of hot key, none, the lone zero
  // of the empty directory, and none for the end tag, whose own size field says 0. Item 0 adds
  // nothing.
  ASSERT_EQ(image.size(), tags + 10 + 8 + 6 + 7 + 6);
  const std::vector<std::uint8_t> expected = {
      0x00, 0x80, 0xFF, 0xFF, 10, 0, 'P',  'M',  'C', 'C',  // start tag
      0x02, 0x81, 1,    0,    8,  0, 0xFF, 0xFF,            // hot key of item 1
      0x03, 0x81, 1,    0,    6,  0,                        // run minimized
      0x01, 0x81, 1,    0,    7,  0, 0,                     // empty working directory
      0xFF, 0xFF, 0xFF, 0xFF, 0,  0,                        // end tag
  };
  EXPECT_EQ(
      std::vector<std::uint8_t>(image.begin() + static_cast<std::ptrdiff_t>(tags), image.end()),
      expected);
  // The checksum was computed before it was stored at offset 4, so this holds only if the stored
  // value does not change what groupChecksum returns.
  EXPECT_EQ(groupChecksum(image), wordAt(image, 4));
}

TEST(GroupLayout, RefusesGroupsBeyond84ItemsOr65535Bytes) {
  EXPECT_TRUE(layOutGroup(groupOf(84)).has_value());
  EXPECT_FALSE(layOutGroup(groupOf(85)).has_value());
  GroupInfo overflowed = groupOf(3);
  // The flag alone causes the refusal, even though the three items present would fit.
  overflowed.tooManyItems = true;
  EXPECT_FALSE(layOutGroup(overflowed).has_value());

  // 84 items with 254-character title and command and a 242-character icon file name, and a
  // group title of 63 characters: 34 + 168 + 65 + 84 × (24 + 255 + 255 + 243) = 65535 bytes.
  GroupInfo full;
  for (int i = 0; i < 84; ++i) {
    GroupItem item = itemNamed(std::string(254, 't'), std::string(254, 'c'));
    item.iconFile = std::string(242, 'i');
    full.items.push_back(item);
  }
  full.title = std::string(63, 'g');
  const auto fits = layOutGroup(full);
  ASSERT_TRUE(fits.has_value());
  EXPECT_EQ(fits->size(), 65535u);
  EXPECT_EQ(groupChecksum(*fits), wordAt(*fits, 4));
  // One more character makes 65536 bytes, the smallest size that is refused.
  full.title += "g";
  EXPECT_FALSE(layOutGroup(full).has_value());
  full.title.pop_back();
  // A single tag costs 22 bytes: 10 for the start tag, 6 for this one and 6 for the end tag.
  full.items[83].runMinimized = true;  // the tag area alone pushes it over
  EXPECT_FALSE(layOutGroup(full).has_value());
}

/// Images whose every byte is `fill`: a 12-byte header, a 128-byte mask and a `xorSize` image.
ItemIcon iconOf(std::uint8_t fill, std::size_t xorSize = 512) {
  return {std::vector<std::uint8_t>(12, fill), std::vector<std::uint8_t>(128, fill),
          std::vector<std::uint8_t>(xorSize, fill)};
}

TEST(GroupLayout, IconImagesFollowTheTextsOfAllItemsInItemOrder) {
  GroupInfo group = groupOf(3);
  group.items[0].icon = iconOf(1);
  group.items[2].icon = iconOf(3);
  // The hot key gives the image a tag area, whose place after the images is checked below.
  group.items[2].hotKey = 0x0644;
  group.displayInfo = {32, 0, 32, 0, 1, 4, 0, 0};
  const LaidOutGroup laidOut = layOutGroupWithIcons(group).value();
  const std::vector<std::uint8_t>& image = laidOut.bytes;
  EXPECT_EQ(laidOut.iconsLeftOut, 0u);
  const GroupHeader header = decodeGroupHeader(image);
  EXPECT_EQ(header.displayInfo, group.displayInfo);

  // Without the images, the same records and texts: the images only come after them.
  GroupInfo plain = group;
  for (GroupItem& item : plain.items) {
    item.icon = {};
  }
  const std::vector<std::uint8_t> without = layOutGroup(plain).value();
  // The copy keeps its hot key and so its tag area, which is why the end of the texts is read from
  // groupSize and not from the file size.
  const std::size_t textsEnd = decodeGroupHeader(without).groupSize;
  EXPECT_EQ(decodeGroupHeader(without).displayInfo, (std::array<std::uint8_t, 8>{}));

  const IconImageInfo first = decodeItemRecord(image, wordAt(image, 34)).iconImage;
  const IconImageInfo none = decodeItemRecord(image, wordAt(image, 36)).iconImage;
  const IconImageInfo third = decodeItemRecord(image, wordAt(image, 38)).iconImage;
  EXPECT_EQ(first.headerOffset, textsEnd);
  EXPECT_EQ(first.andOffset, textsEnd + 12);
  EXPECT_EQ(first.xorOffset, textsEnd + 140);
  // One item's images take 12 + 128 + 512 = 652 bytes, and item 1 leaves no gap.
  EXPECT_EQ(third.headerOffset, textsEnd + 652);
  EXPECT_EQ(std::vector<std::uint16_t>({third.headerSize, third.andSize, third.xorSize}),
            std::vector<std::uint16_t>({12, 128, 512}));
  EXPECT_EQ(std::vector<std::uint16_t>({none.headerSize, none.andSize, none.xorSize,
                                        none.headerOffset, none.andOffset, none.xorOffset}),
            std::vector<std::uint16_t>(6, 0));
  EXPECT_EQ(image[third.xorOffset + 511], 3);
  EXPECT_EQ(header.groupSize, textsEnd + 2 * 652);
  EXPECT_EQ(wordAt(image, header.groupSize), kStartTag);  // the tag area follows the images
  EXPECT_EQ(groupChecksum(image), wordAt(image, 4));
}

TEST(GroupLayout, IconImagesStopAtTheFirstThatWouldPass65535Bytes) {
  GroupInfo group = groupOf(84);
  for (GroupItem& item : group.items) {
    item.icon = iconOf(7, 1024);  // 1164 bytes each: far more than 84 fit
  }
  group.items.back().icon = iconOf(9, 0);  // small enough, but after one that did not fit
  const LaidOutGroup laidOut = layOutGroupWithIcons(group).value();
  const std::vector<std::uint8_t>& image = laidOut.bytes;
  const std::size_t textsEnd = layOutGroup(groupOf(84)).value().size();
  // The texts end at 3050, which leaves 62485 bytes, room for 53 icons of 1164 bytes. The 793
  // bytes then left over would hold the last item's 140.
  const std::size_t fitting = (65535 - textsEnd) / 1164;
  // This count, 31, shows that the last item was passed over too; its XOR size is 0 either way, so
  // the loop below cannot tell.
  EXPECT_EQ(laidOut.iconsLeftOut, 84 - fitting);
  EXPECT_LE(image.size(), 65535u);
  EXPECT_GT(image.size() + 1164, 65535u);
  for (std::size_t j = 0; j < 84; ++j) {
    const IconImageInfo icon = decodeItemRecord(image, wordAt(image, 34 + 2 * j)).iconImage;
    EXPECT_EQ(icon.xorSize, j < fitting ? 1024 : 0) << j;
  }
}

}  // namespace
}  // namespace tavlin
