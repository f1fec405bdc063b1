#include "rewrite/line_keys.h"

#include <gtest/gtest.h>

namespace ormiva {
namespace {

TEST(SplitKeyValue, SplitsAtFirstEqualsAndTrims) {
  struct Case {
    const char* line;
    const char* key;
    const char* value;
  };
  for (auto [line, key, value] : {
           Case{"  Device = vtda.386", "Device", "vtda.386"},
           {"a=b=c", "a", "b=c"},
           {"DEVICE", "DEVICE", ""},
           {"=x", "", "x"},
           {" [Windows]", "[Windows]", ""},
           {"k\t=\tv w", "k", "v w"},
           {"k=", "k", ""},
       }) {
    const KeyValue parts = splitKeyValue(line);
    EXPECT_EQ(parts.key, key) << line;
    EXPECT_EQ(parts.value, value) << line;
  }
}

// The text behind the semicolon keeps its leading blanks: "; Font=Helv" gives " Font", which a
// command for "Font" does not match. The blank before "=" in ";k =v" is still trimmed.
TEST(SplitKeyValue, CommentedKeyLosesItsSemicolonOnly) {
  struct Case {
    const char* line;
    const char* key;
    const char* value;
  };
  for (auto [line, key, value] : {
           Case{";Font=Helv", "Font", "Helv"},
           {"; Font=Helv", " Font", "Helv"},
           {";;a=b", ";a", "b"},
           {";old value", "old value", ""},
           {";k =v", "k", "v"},
       }) {
    const KeyValue parts = splitCommentedKeyValue(line);
    EXPECT_EQ(parts.key, key) << line;
    EXPECT_EQ(parts.value, value) << line;
  }
}

TEST(NumberedKeys, StemAndNumber) {
  struct Case {
    const char* key;
    const char* stem;
    std::int64_t number;
  };
  for (auto [key, stem, number] : {
           Case{"Group12", "GROUP", 12},
           {"Port 3", "PORT", 3},
           {"Key\t12", "KEY", 12},
           {"Com1x", "COM1X", 0},
           {"123", "", 123},
           {"Group007", "GROUP", 7},
           {"Group", "GROUP", 0},
           {"", "", 0},
           {"Group32767", "GROUP", 32767},
           // Past 16 bits: still read, never a wrapped small or negative number.
           {"Group32768", "GROUP", 32768},
           {"Group99999999999999999999", "GROUP", kKeyNumberLimit},
       }) {
    EXPECT_EQ(keyStem(key), stem) << key;
    EXPECT_EQ(keyNumber(key), number) << key;
  }
}

}  // namespace
}  // namespace ormiva
