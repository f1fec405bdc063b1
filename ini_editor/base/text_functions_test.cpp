/*
 * Pins down the edge cases of ShortText and the text functions: the 255-character limit, texts of
 * blanks only, and 1-based positions.
 */
#include "base/text_functions.h"

#include <gtest/gtest.h>

#include "base/short_text.h"

namespace ormiva {
namespace {

TEST(ShortText, KeepsFirst255Characters) {
  ShortText text(std::string(300, 'x'));
  EXPECT_EQ(text.size(), 255u);
  text = ShortText(std::string(250, 'a'));
  text += "bcdefghij";
  EXPECT_EQ(text.size(), 255u);
  // Of the nine characters added to 250, the first five fit.
  EXPECT_EQ(text.view().substr(250), "bcdef");
  text += 'z';
  EXPECT_EQ(text.size(), 255u);
}

TEST(TextFunctions, UpperCaseChangesOnlyAsciiLetters) {
  EXPECT_EQ(upperCase("abz AZ09;\xe4"), "ABZ AZ09;\xe4");
}

TEST(TextFunctions, Trims) {
  struct Case {
    const char* text;
    const char* right;
    const char* left;
    const char* both;
  };
  // In the blank-only cases trimRight leaves nothing, while trimLeft and trimBoth keep the last
  // character.
  for (auto c : {Case{"", "", "", ""}, Case{"   ", "", " ", " "}, Case{" \t", "", "\t", "\t"},
                 Case{" a b \t", " a b", "a b \t", "a b"}, Case{"x", "x", "x", "x"}}) {
    EXPECT_EQ(trimRight(c.text), c.right) << '"' << c.text << '"';
    EXPECT_EQ(trimLeft(c.text), c.left) << '"' << c.text << '"';
    EXPECT_EQ(trimBoth(c.text), c.both) << '"' << c.text << '"';
  }
}

TEST(TextFunctions, CopyRangeIsOneBasedAndInclusive) {
  EXPECT_EQ(copyRange("abcdef", 2, 4), "bcd");
  EXPECT_EQ(copyRange("abcdef", 4, 3), "");
  EXPECT_EQ(copyRange("abcdef", 5, 99), "ef");
}

TEST(TextFunctions, ScanWordDoesNotSkipBlanks) {
  const std::string line = "IFENV  ADMIN +[s]k=v";
  int position = 1;
  EXPECT_EQ(scanWord(line, position), "IFENV");
  // "IFENV" takes 1 to 5 and the blank at 6 is passed, so 7 is the second blank and the next word
  // is empty.
  EXPECT_EQ(position, 7);
  EXPECT_EQ(scanWord(line, position), "");
  EXPECT_EQ(position, 8);
  EXPECT_EQ(scanWord(line, position), "ADMIN");
  EXPECT_EQ(scanWord(line, position), "+[s]k=v");
  EXPECT_EQ(position, static_cast<int>(line.size()) + 2);
  // Scanning on from beyond the end is allowed and gives an empty word.
  EXPECT_EQ(scanWord(line, position), "");
}

}  // namespace
}  // namespace ormiva
