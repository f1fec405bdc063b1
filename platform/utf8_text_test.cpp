#include "platform/utf8_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

/// The runs of `text` as "u:..." (UTF-8) and "b:..." (other bytes).
std::vector<std::string> runsOf(std::string_view text) {
  std::vector<std::string> shown;
  for (const TextRun& run : textRuns(text))
    shown.push_back((run.utf8 ? "u:" : "b:") + std::string(run.bytes));
  return shown;
}

TEST(TextRuns, UtfEightCharactersApartFromTheOtherBytes) {
  using Runs = std::vector<std::string>;
  EXPECT_EQ(runsOf(""), Runs{});
  EXPECT_EQ(runsOf("Can't find <J\xC3\xBCrgen.TXT>"), Runs{"u:Can't find <J\xC3\xBCrgen.TXT>"});
  EXPECT_EQ(runsOf("Replacing <caf\xE9> in <J\xC3\xBCrgen.TXT>"),
            (Runs{"u:Replacing <caf", "b:\xE9", "u:> in <J\xC3\xBCrgen.TXT>"}));
  // A cut-off character, a stray continuation byte, an overlong form, a surrogate.
  EXPECT_EQ(runsOf("a\xC3"), (Runs{"u:a", "b:\xC3"}));
  EXPECT_EQ(runsOf("\x80\x81"
                   "b"),
            (Runs{"b:\x80\x81", "u:b"}));
  EXPECT_EQ(runsOf("\xC0\xAF"), (Runs{"b:\xC0\xAF"}));
  EXPECT_EQ(runsOf("\xED\xA0\x80z"), (Runs{"b:\xED\xA0\x80", "u:z"}));
  EXPECT_EQ(runsOf("\xE2\x82\xAC\xFC"), (Runs{"u:\xE2\x82\xAC", "b:\xFC"}));
}

}  // namespace
}  // namespace platform
