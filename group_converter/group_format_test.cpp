/*
 * Tests the reading side of the group file format on small byte arrays and built images: checksum,
 * stored texts, slot table, magic and the tag walk. Most are tables of cases with a label or the
 * input in the failure message. The checksum is also compared with real sample files. The walk
 * gets the most attention, since it follows sizes taken from the file and has to end whatever they
 * say.
 */
#include "group_format.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/group_image.h"
#include "testing/tavlin_run.h"

namespace tavlin {
namespace {

using test::GroupImage;

// Takes ints so that character literals and values such as 0xFF can share a list; the cast keeps
// the low eight bits.
std::vector<std::uint8_t> bytesOf(std::initializer_list<int> values) {
  std::vector<std::uint8_t> bytes;
  for (int value : values) {
    bytes.push_back(static_cast<std::uint8_t>(value));
  }
  return bytes;
}

TEST(GroupChecksum, NegatesTheWordSumLeavingOutTheChecksumFieldAndAnOddLastByte) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> image;
    std::uint16_t checksum;
  };
  // The checksum field is the third word, bytes 4 and 5. In the first case 1 + 2 = 3 is negated to
  // 0xFFFD, and the 0xFFFF in the field adds nothing. Two words of 0x8000 sum to 65536, which is 0
  // in 16 bits.
  const Case cases[] = {
      {"checksum field counts as 0", bytesOf({1, 0, 2, 0, 0xFF, 0xFF}), 0xFFFD},
      {"odd last byte left out", bytesOf({1, 0, 2, 0, 0, 0, 7}), 0xFFFD},
      {"words after the field count", bytesOf({0, 0, 0, 0, 9, 9, 0x34, 0x12}), 0xEDCC},
      {"sum 0 stores 0", bytesOf({0, 0, 0, 0, 0, 0}), 0},
      {"sum 65536 stores 0", bytesOf({0, 0x80, 0, 0x80, 0, 0}), 0},
      {"empty image", {}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(groupChecksum(c.image), c.checksum) << c.what;
  }
}

TEST(GroupChecksum, MatchesEverySampleWrittenByProgramManager) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TAVLIN_SAMPLES)) {
    // The comparison is case-sensitive, so only names ending in upper-case ".GRP" are taken.
    if (entry.path().extension() != ".GRP") {
      continue;
    }
    const std::string bytes = test::readBytes(entry.path());
    const std::vector<std::uint8_t> image(bytes.begin(), bytes.end());
    // The stored checksum at offset 4 need not be cleared first, because the sum counts that word
    // as 0.
    EXPECT_EQ(groupChecksum(image), wordAt(image, 4)) << entry.path();
  }
}

TEST(StoredText, StopsAtZeroLineFeedEndOfImageOr254Characters) {
  const std::string longText(300, 'x');
  struct Case {
    const char* what;
    // A std::string built with an explicit length keeps the zero byte inside "ab\0cd"; a plain
    // literal would end there.
    std::string bytes;
    std::size_t offset;
    std::string text;
  };
  const Case cases[] = {
      {"zero byte ends it", std::string("ab\0cd", 5), 0, "ab"},
      {"line feed kept, then ends it", "ab\ncd", 0, "ab\n"},
      {"no zero before the end of the file", "xxabc", 2, "abc"},
      {"offset at the end", "abc", 3, ""},
      {"offset past the end", "abc", 60000, ""},
      {"cut after 254 characters", longText, 0, std::string(254, 'x')},
      {"carriage return is a plain byte", "a\rb", 0, "a\rb"},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> image(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(storedText(image, c.offset), c.text) << c.what;
  }
}

TEST(ItemRecordOffset, IsTheSlotsWordOrZeroWhereTheSlotIsNotWhollyThere) {
  // Slots 0 to 2 hold 40, 0 (empty) and 50; the table ends the 40 bytes.
  const GroupImage image = GroupImage::group(4, 0, 0).word(34, 40).word(36, 0).word(38, 50);
  struct Case {
    std::size_t size;  ///< the image cut after this many bytes
    std::size_t slot;
    std::uint16_t offset;
  };
  // Slot 2 takes bytes 38 and 39, so an image of 39 bytes holds only half of it and gives 0. Slot
  // 3 would start at 40, right at the end, although the header counts four slots.
  const Case cases[] = {{40, 0, 40}, {40, 1, 0}, {40, 2, 50},
                        {39, 2, 0},  {40, 3, 0}, {40, 60000, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(itemRecordOffset(image.image().first(c.size), c.slot), c.offset)
        << "slot " << c.slot << " of " << c.size << " bytes";
  }
}

TEST(GroupMagic, MustMatchEveryByteInCase) {
  // Bytes after the magic do not matter, but an image shorter than four bytes cannot match.
  EXPECT_TRUE(hasGroupMagic(bytesOf({'P', 'M', 'C', 'C', 0})));
  for (const auto& bad : {bytesOf({'P', 'M', 'C', 'c'}), bytesOf({'p', 'M', 'C', 'C'}),
                          bytesOf({'P', 'M', 'C'}), bytesOf({'X', 'M', 'C', 'C'})}) {
    EXPECT_FALSE(hasGroupMagic(bad));
  }
}

/// Slots of the tags the walk found, in the order found.
std::vector<int> itemsFound(const GroupImage& image, std::uint16_t groupSize) {
  std::vector<int> items;
  for (const GroupTag& tag : walkTags(image.image(), groupSize)) {
    items.push_back(tag.item);
  }
  return items;
}

constexpr std::uint16_t kGroupSize = 100;
// Tags are expected from 110 on, since the start tag takes 10 bytes.
constexpr std::size_t kFirstTag = kGroupSize + 10;

TEST(TagWalk, FindsItemTagsInFileOrderAndPassesOverOtherKindsBySize) {
  GroupImage image;
  image.tag(kGroupSize, kEndTag, 0xFFFF, 0);  // the start tag is not read: taken as 10 bytes
  // The unknown tag carries a known tag id in its data at +12. A walk that stepped over the 6-byte
  // head alone would take it for a tag; by its size of 8 it goes on at +14.
  image.tag(kFirstTag, kRunMinimizedTag, 3, 6)
      .tag(kFirstTag + 6, 0x1234, 0, 8)  // an unknown kind with two data bytes
      .word(kFirstTag + 12, kWorkingDirTag)
      .tag(kFirstTag + 14, kWorkingDirTag, 0, 9)
      .text(kFirstTag + 20, "C:")
      .tag(kFirstTag + 23, kHotKeyTag, 2, 8)
      .word(kFirstTag + 29, 0x0641)
      .tag(kFirstTag + 31, kStartTag, 1, 10)  // a start tag out of place is passed over too
      .tag(kFirstTag + 41, kEndTag, 0xFFFF, 0)
      .tag(kFirstTag + 47, kRunMinimizedTag, 9, 6);  // after the end tag: never read
  const std::vector<GroupTag> tags = walkTags(image.image(), kGroupSize);
  ASSERT_EQ(tags.size(), 3u);
  EXPECT_EQ(tags[0].id, kRunMinimizedTag);
  EXPECT_EQ(tags[0].item, 3);
  EXPECT_EQ(tags[1].id, kWorkingDirTag);
  // Data begins right after the 6-byte head: 14 + 6 = 20.
  EXPECT_EQ(tags[1].dataOffset, kFirstTag + 20);
  EXPECT_EQ(tags[2].id, kHotKeyTag);
  EXPECT_EQ(tags[2].item, 2);
  EXPECT_EQ(wordAt(image.image(), tags[2].dataOffset), 0x0641);
}

TEST(TagWalk, EndsOnEveryHostileSize) {
  struct Case {
    const char* what;
    GroupImage image;
    std::uint16_t groupSize;
    std::vector<int> items;
  };
  // Puts one good tag at 110, so the tag under test stands at 116. Finding the good one first
  // shows that the walk did reach the bad one.
  const auto minimized = [](int item) {
    return GroupImage().tag(kFirstTag, kRunMinimizedTag, static_cast<std::uint16_t>(item), 6);
  };
  // An item tag is kept before its size is judged, so sizes 0 and 65535 still yield item 1. In 16
  // bits 116 + 65535 would wrap to 115. The images of 70000 and 65600 bytes are large enough that
  // the offset limit, not the end of the image, must stop the walk.
  const Case cases[] = {
      {"size 0 would not move on",
       minimized(0).tag(kFirstTag + 6, kHotKeyTag, 1, 0),
       kGroupSize,
       {0, 1}},
      // A step of 2 would land on a run-minimized head of item 2 hidden in this tag's fields.
      {"size 2 would go backwards",
       minimized(0).tag(kFirstTag + 6, 0x4242, kRunMinimizedTag, 2).word(kFirstTag + 12, 6),
       kGroupSize,
       {0}},
      {"size 65535 would wrap to just before itself",
       minimized(0).tag(kFirstTag + 6, kRunMinimizedTag, 1, 65535),
       kGroupSize,
       {0, 1}},
      {"next tag past offset 65535",
       minimized(0).tag(kFirstTag + 6, 0x4242, 1, 65500).fit(70000),
       kGroupSize,
       {0}},
      {"head cut by the end of the file", minimized(0).fit(kFirstTag + 6 + 4), kGroupSize, {0}},
      {"no tag area at all", GroupImage().fit(kGroupSize), kGroupSize, {}},
      {"tag area start past offset 65535",
       GroupImage().tag(65540, kRunMinimizedTag, 0, 6).fit(65600),
       65530,
       {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(itemsFound(c.image, c.groupSize), c.items) << c.what;
  }
}

TEST(TagWalk, WalksThousandsOfTagsOnce) {
  GroupImage image;
  std::size_t position = kFirstTag;
  // The tags end at 110 + 10000 × 6 = 60110, still below 65535, so the offset limit does not cut
  // the walk short.
  for (int i = 0; i < 10000; ++i, position += 6) {
    image.tag(position, kRunMinimizedTag, static_cast<std::uint16_t>(i), 6);
  }
  image.tag(position, kEndTag, 0xFFFF, 0);
  const std::vector<GroupTag> tags = walkTags(image.image(), kGroupSize);
  ASSERT_EQ(tags.size(), 10000u);
  EXPECT_EQ(tags.back().item, 9999);
}

}  // namespace
}  // namespace tavlin
