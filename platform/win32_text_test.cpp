#include "platform/win32_text.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace platform {
namespace {

TEST(ConsoleText, UtfEightRunsAsUtfEightTheOtherBytesInTheAnsiCodePage) {
  if (::GetACP() != 1252)
    GTEST_SKIP() << "the cases are in the ANSI code page 1252";
  const struct {
    std::string text;
    std::wstring shown;
  } cases[] = {
      {"Can't find <J\xC3\xBCrgen.TXT>\n", L"Can't find <J\u00FCrgen.TXT>\r\n"},
      // A quoted line of a file in the code page, in a message naming a file in UTF-8.
      {"Replacing <User=J\xFCrgen> in <M\xC3\xBCller.TXT>\n",
       L"Replacing <User=J\u00FCrgen> in <M\u00FCller.TXT>\r\n"},
      {"50 \x80 = 50 \xE2\x82\xAC", L"50 \u20AC = 50 \u20AC"},
      {"\n\n", L"\r\n\r\n"},
      {"", L""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(consoleText(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace platform
