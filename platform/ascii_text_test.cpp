#include "platform/ascii_text.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(AsciiText, EqualsIgnoringCaseFoldsOnlyAsciiLetters) {
  EXPECT_TRUE(equalsIgnoringCase("Device", "DEVICE"));
  EXPECT_FALSE(equalsIgnoringCase("Device", "Devic"));
  EXPECT_FALSE(equalsIgnoringCase("[", "{"));  // '[' + 32 is '{', not a letter
  EXPECT_FALSE(equalsIgnoringCase("@", "`"));
  EXPECT_FALSE(equalsIgnoringCase("\xe4", "\xc4"));
  EXPECT_TRUE(equalsIgnoringCase("", ""));
}

}  // namespace
}  // namespace platform
