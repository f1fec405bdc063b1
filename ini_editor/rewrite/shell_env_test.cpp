/*
 * Checks in-place edits of a DOS environment block against hand-written bytes. Each table case
 * lays a 32-byte block into a new memory image, makes one edit, then compares the returned flag,
 * the block and the whole image, so a stray write outside the block fails as well. The lookup test
 * works on a plain byte vector and also checks how the name passed in is rewritten.
 */
#include "rewrite/shell_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/dos_memory_image.h"

namespace ormiva {
namespace {

using namespace std::string_literals;

/// A 32-byte environment block laid out in a fresh image.
struct ShellFixture {
  explicit ShellFixture(const std::string& contents) {
    // The layout has to be in the image before the block can be located in it.
    EXPECT_TRUE(layOutShell(image, adjacentShellLayout(2, true), contents));
    block = locateShellEnvironment(image);
  }
  std::string bytes() {
    auto raw = image.readBlock(block.segment, block.size);
    return std::string(raw.begin(), raw.end());
  }
  DosMemoryImage image;
  EnvironmentBlock block;
};

/// `strings` zero-terminated, then zeros up to 32 bytes.
std::string block32(const std::string& strings) {
  std::string block = strings;
  // Contents of exactly 32 bytes pass unchanged, so the case of 32 Q characters gets a block with
  // no zero in it.
  block.resize(32, '\0');
  return block;
}

TEST(SetShellVariable, EditsTheBlockInPlace) {
  const std::string ab = "A=1\0B=2\0\0"s;
  struct Case {
    const char* what;
    std::string before;
    std::string name;
    std::string value;
    bool ok;
    std::string after;  // the block's strings; empty when the block must stay as it was
  };
  // The limits include the zeros: 8 bytes of `ab`, then C=, 20 characters and a zero make 31, and
  // the final empty string takes the 32nd. Replacing A first frees its 4 bytes, hence 24.
  const Case cases[] = {
      {"20 characters fit exactly", ab, "C", std::string(20, 'x'), true,
       "A=1\0B=2\0C="s + std::string(20, 'x')},
      {"21 characters do not fit", ab, "C", std::string(21, 'x'), false, ""},
      {"same length moves to the end", ab, "A", "9", true, "B=2\0A=9\0"s},
      {"empty value removes and moves down", ab, "a", "", true, "B=2\0"s},
      {"name ending in = gets no second =", ab, "b=", "7", true, "A=1\0B=7\0"s},
      {"path replaces Path", "Path=C:\\DOS\0X=1\0\0"s, "path", "C:\\NEW", true,
       "X=1\0PATH=C:\\NEW\0"s},
      {"a longer name sharing the prefix is not the variable", "AB=1\0A=2\0\0"s, "A", "3", true,
       "AB=1\0A=3\0"s},
      {"old string's room counts: 24 characters fit", ab, "A", std::string(24, 'y'), true,
       "B=2\0A="s + std::string(24, 'y')},
      {"old string's room counts: 25 do not", ab, "A", std::string(25, 'y'), false, ""},
      {"removing a missing variable clears free space", "A=1\0\0junk"s, "Z", "", true, "A=1\0"s},
      {"value keeps its letter case", ab, "c", "MixedCase", true, "A=1\0B=2\0C=MixedCase\0"s},
      {"empty name", ab, "", "1", false, ""},
      {"no room left for the name's =", ab, std::string(255, 'N'), "", false, ""},
      {"block without a final empty string", std::string(32, 'Q'), "A", "", false, ""},
  };
  for (const Case& c : cases) {
    ShellFixture shell(c.before);
    // What the whole image must look like afterwards: only the block's 32 bytes may change.
    auto expected = shell.image.bytes();
    // A refused edit keeps the snapshot as the expectation, so it may not change a single byte.
    if (c.ok) {
      std::string after = block32(c.after);
      std::copy(after.begin(), after.end(), expected.begin() + shell.block.segment * 16);
    }
    EXPECT_EQ(setShellVariable(shell.image, shell.block, c.name, c.value), c.ok) << c.what;
    EXPECT_EQ(shell.bytes(), block32(c.ok ? c.after : c.before)) << c.what;
    EXPECT_TRUE(shell.image.bytes() == expected) << c.what;
  }
}

TEST(FindVariable, NormalisesTheNameAndIgnoresCaseInTheBlock) {
  const std::string text = "Path=C:\\\0comspec=X\0\0"s;
  std::vector<std::uint8_t> block(text.begin(), text.end());
  block.resize(32, 0);
  ShortText name = "COMSPEC";
  EXPECT_EQ(findVariable(block, name), 9);
  EXPECT_EQ(name, ShortText("COMSPEC="));
  name = "path=";
  EXPECT_EQ(findVariable(block, name), 0);
  EXPECT_EQ(name, ShortText("PATH="));
  // PAT is only a prefix of Path, so it must not match.
  name = "PAT";
  EXPECT_EQ(findVariable(block, name), -1);
  // 9 bytes for Path and 10 for comspec, zeros included; the final empty string is not counted.
  EXPECT_EQ(usedLength(block), 19u);
}

}  // namespace
}  // namespace ormiva
