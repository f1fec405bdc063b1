/*
 * Checks walkTags on small images laid out by hand, with the tags starting where the walk takes
 * its first step. One test follows a mixed chain of tags, one runs a table of sizes and file
 * lengths that must stop the walk, and one walks a long chain. The table goes through itemsFound,
 * which cuts each tag down to its slot number so that a case can give its whole result as a short
 * list.
 */
#include "tag_walk.h"

#include <gtest/gtest.h>

#include <vector>

#include "group_format.h"
#include "test_image.h"

namespace tavlin {
namespace {

using test::TestImage;

/// Slots of the tags the walk found, in the order found.
std::vector<int> itemsFound(const TestImage& image, std::uint16_t groupSize) {
  std::vector<int> items;
  for (const GroupTag& tag : walkTags(image.bytes(), groupSize)) {
    items.push_back(tag.item);
  }
  return items;
}

constexpr std::uint16_t kGroupSize = 100;
// The walk adds a fixed 10 bytes to the group size, so its first head is read at 110.
constexpr std::size_t kFirstTag = kGroupSize + 10;

TEST(TagWalk, FindsItemTagsInFileOrderAndPassesOverOtherKindsBySize) {
  TestImage image;
  image.tag(kGroupSize, kEndTag, 0xFFFF, 0);  // the start tag is not read: taken as 10 bytes
  // The heads stand at 110, 116, 124, 133, 141 and 151, each the last one plus its size. The word
  // at 122 is data that looks like a tag id, so a search by words would report it, and the size of
  // 9 puts the next head at an odd offset.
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
  const std::vector<GroupTag> tags = walkTags(image.bytes(), kGroupSize);
  ASSERT_EQ(tags.size(), 3u);
  EXPECT_EQ(tags[0].id, kRunMinimizedTag);
  EXPECT_EQ(tags[0].item, 3);
  EXPECT_EQ(tags[1].id, kWorkingDirTag);
  EXPECT_EQ(tags[1].dataOffset, kFirstTag + 20);
  EXPECT_EQ(tags[2].id, kHotKeyTag);
  EXPECT_EQ(tags[2].item, 2);
  EXPECT_EQ(wordAt(image.bytes(), tags[2].dataOffset), 0x0641);
}

TEST(TagWalk, EndsOnEveryHostileSize) {
  struct Case {
    const char* what;
    TestImage image;
    std::uint16_t groupSize;
    std::vector<int> items;
  };
  const auto minimized = [](int item) {
    return TestImage().tag(kFirstTag, kRunMinimizedTag, static_cast<std::uint16_t>(item), 6);
  };
  // An item tag is recorded before its size is checked, so slot 1 is listed even with size 0 or
  // 65535. From 116, a step of 65500 leads to 65616, which the grown file could hold but the
  // offset limit forbids.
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
       minimized(0).tag(kFirstTag + 6, 0x4242, 1, 65500).grow(70000),
       kGroupSize,
       {0}},
      {"head cut by the end of the file", minimized(0).grow(kFirstTag + 6 + 4), kGroupSize, {0}},
      {"no tag area at all", TestImage().grow(kGroupSize), kGroupSize, {}},
      {"tag area start past offset 65535",
       TestImage().tag(65540, kRunMinimizedTag, 0, 6).grow(65600),
       65530,
       {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(itemsFound(c.image, c.groupSize), c.items) << c.what;
  }
}

TEST(TagWalk, WalksThousandsOfTagsOnce) {
  TestImage image;
  std::size_t position = kFirstTag;
  // The last tag ends at 110 + 60000 = 60110, still below the offset limit.
  for (int i = 0; i < 10000; ++i, position += 6) {
    image.tag(position, kRunMinimizedTag, static_cast<std::uint16_t>(i), 6);
  }
  image.tag(position, kEndTag, 0xFFFF, 0);
  const std::vector<GroupTag> tags = walkTags(image.bytes(), kGroupSize);
  ASSERT_EQ(tags.size(), 10000u);
  EXPECT_EQ(tags.back().item, 9999);
}

}  // namespace
}  // namespace tavlin
