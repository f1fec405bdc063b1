#include "group_format.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace tavlin {
namespace {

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
    if (entry.path().extension() != ".GRP") {
      continue;
    }
    const std::string bytes = test::readBytes(entry.path());
    const std::vector<std::uint8_t> image(bytes.begin(), bytes.end());
    EXPECT_EQ(groupChecksum(image), wordAt(image, 4)) << entry.path();
  }
}

TEST(StoredText, StopsAtZeroLineFeedEndOfImageOr254Characters) {
  const std::string longText(300, 'x');
  struct Case {
    const char* what;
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

TEST(GroupMagic, MustMatchEveryByteInCase) {
  EXPECT_TRUE(hasGroupMagic(bytesOf({'P', 'M', 'C', 'C', 0})));
  for (const auto& bad : {bytesOf({'P', 'M', 'C', 'c'}), bytesOf({'p', 'M', 'C', 'C'}),
                          bytesOf({'P', 'M', 'C'}), bytesOf({'X', 'M', 'C', 'C'})}) {
    EXPECT_FALSE(hasGroupMagic(bad));
  }
}

}  // namespace
}  // namespace tavlin
