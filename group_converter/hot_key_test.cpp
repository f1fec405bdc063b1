/*
 * Checks hotKeyCode against two tables, one of texts with their exact codes and one of texts that
 * must give nullopt.
 */
#include "hot_key.h"

#include <gtest/gtest.h>

namespace tavlin {
namespace {

TEST(HotKeyCode, ModifiersInAnyOrderAndCaseThenALetterDigitOrFunctionKey) {
  struct Case {
    const char* text;
    std::uint16_t code;
  };
  // The first code is 0x0200 | 0x0400 | 0x44 = 0x0644.
  for (auto [text, code] : {Case{"Ctrl+Alt+D", 0x0644},
                            {"alt+CTRL+d", 0x0644},
                            {"Shift+F5", 0x0174},
                            {"Ctrl+Shift+Alt+F12", 0x077B},
                            {"F1", 0x0070},
                            {"q", 0x0051},
                            {"Ctrl+5", 0x0235},
                            {"Alt+0", 0x0430}}) {
    EXPECT_EQ(hotKeyCode(text), code) << text;
  }
}

TEST(HotKeyCode, AnyOtherTextIsNone) {
  // "D+Ctrl" fails because D is looked up as a modifier, "Ctrl + D" because the space stays in the
  // name.
  for (const char* text : {"", "Ctrl+", "+D", "Ctrl++D", "Ctrl+Ctrl+D", "Ctrl+DD", "Ctrl + D",
                           "Win+D", "F0", "F01", "F13", "Shift+F1x", "D+Ctrl", "Ctrl+é"}) {
    EXPECT_EQ(hotKeyCode(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace tavlin
