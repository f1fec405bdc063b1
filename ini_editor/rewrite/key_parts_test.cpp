#include "rewrite/key_parts.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

namespace ormiva {
namespace {

/// A line and the parts a split gives.
struct SplitCase {
  const char* line;
  const char* key;
  const char* value;
};

/// Checks that `split` takes each line of `cases` apart into its key and value.
void expectSplits(KeyValue (*split)(std::string_view), std::initializer_list<SplitCase> cases) {
  for (auto [line, key, value] : cases) {
    const KeyValue parts = split(line);
    EXPECT_EQ(parts.key, key) << line;
    EXPECT_EQ(parts.value, value) << line;
  }
}

TEST(SplitKeyValue, SplitsAtFirstEqualsAndTrims) {
  expectSplits(splitKeyValue, {{"  Device = vtda.386", "Device", "vtda.386"},
                               {"a=b=c", "a", "b=c"},
                               {"DEVICE", "DEVICE", ""},
                               {"=x", "", "x"},
                               {" [Windows]", "[Windows]", ""},
                               {"k\t=\tv w", "k", "v w"},
                               {"k=", "k", ""}});
}

TEST(SplitKeyValue, CommentedKeyLosesItsSemicolonOnly) {
  expectSplits(splitCommentedKeyValue, {{";Font=Helv", "Font", "Helv"},
                                        {"; Font=Helv", " Font", "Helv"},
                                        {";;a=b", ";a", "b"},
                                        {";old value", "old value", ""},
                                        {";k =v", "k", "v"}});
}

TEST(NumberedKeys, StemAndNumber) {
  struct Case {
    const char* key;
    const char* stem;
    const char* number;
  };
  for (auto [key, stem, number] : {
           Case{"Group12", "GROUP", "12"},
           {"Port 3", "PORT", "3"},
           {"Key\t12", "KEY", "12"},
           {"Com1x", "COM1X", ""},
           {"123", "", "123"},
           {"Group007", "GROUP", "7"},
           {"Group000", "GROUP", ""},
           {"Group", "GROUP", ""},
           {"", "", ""},
           // Read whole, however long: never a cut, wrapped or capped number.
           {"Group99999999999999999999", "GROUP", "99999999999999999999"},
       }) {
    EXPECT_EQ(keyStem(key), stem) << key;
    EXPECT_EQ(keyNumber(key), number) << key;
  }
}

TEST(NumberedKeys, NumbersOfAnyLengthCompareAndCountAsNumbers) {
  EXPECT_TRUE(numberLess("", "1"));
  EXPECT_TRUE(numberLess("9", "10"));
  EXPECT_TRUE(numberLess("999999999999", "1000000000000"));
  EXPECT_TRUE(numberLess("1000000000000", "1000000000001"));
  EXPECT_FALSE(numberLess("12", "12"));
  EXPECT_TRUE(numberLess("2", "10"));
  EXPECT_FALSE(numberLess("10", "2"));
  struct Case {
    const char* number;
    const char* next;
  };
  for (auto [number, next] : {Case{"", "1"},
                              {"1", "2"},
                              {"9", "10"},
                              {"199", "200"},
                              {"1000000000000", "1000000000001"},
                              {"99999999999999999999", "100000000000000000000"}}) {
    EXPECT_EQ(nextNumber(number), next) << number;
  }
}

TEST(NumberedKeys, FamilyNumber) {
  struct Case {
    const char* familyKey;
    const char* key;
    const char* number;  // null: no key of the family
  };
  for (auto [familyKey, key, number] : {
           Case{"PORT", "port12", "12"},
           {"PORT", "Port 3", "3"},
           {"PORT", "Port", ""},
           {"PORT", "Port1x", nullptr},
           {"PORT", "Por1", nullptr},
           {"PORT1", "Port1", "1"},    // the key itself: its own trailing digits
           {"PORT1", "Port12", "2"},   // what "Port1" plus a number writes
           {"PORT1", "Port102", "2"},  // leading zeros do not count
           {"PORT1", "Port2", nullptr},
           {"PORT1", "Port1 2", "2"},  // its stem is "Port1"
           {"", "17", "17"},
           {"", "x", nullptr},
       }) {
    const std::optional<std::string_view> found = familyNumber(familyKey, key);
    ASSERT_EQ(found.has_value(), number != nullptr) << familyKey << " " << key;
    if (number) {
      EXPECT_EQ(*found, number) << familyKey << " " << key;
    }
  }
}

}  // namespace
}  // namespace ormiva
