/*
 * Checks how a pair line splits into its two names, with plain, quoted, empty and absent fields.
 * One table holds lines that split, the other lines whose quote stays open.
 */
#include "front_end/pair_line.h"

#include <gtest/gtest.h>

namespace ormiva {
namespace {

TEST(PairLine, SplitsTwoNamesWithQuotedOnesHoldingBlanks) {
  struct Case {
    const char* line;
    const char* ini;
    const char* cmd;
  };
  // In the line ending in `"more` the open quote comes after the CMD name, where nothing is
  // scanned any more, so it is not reported.
  for (auto [line, ini, cmd] : {
           Case{"C:\\WINDOWS\\WIN.INI \t  F:\\PUBLIC\\WIN.CMD  trailing words",
                "C:\\WINDOWS\\WIN.INI", "F:\\PUBLIC\\WIN.CMD"},
           {"\"/srv/My Files/WIN.INI\" F:\\PUBLIC\\WIN.CMD", "/srv/My Files/WIN.INI",
            "F:\\PUBLIC\\WIN.CMD"},
           {"WIN.INI \"a b.cmd\" \"more", "WIN.INI", "a b.cmd"},
           {"\"x y\"\t\"c d\"", "x y", "c d"},
           {"\"x y\"A.CMD", "x y", "A.CMD"},
           {" WIN.INI A.CMD", "", "WIN.INI"},  // the INI name begins in the first column
           {"WIN.INI", "WIN.INI", ""},
           {"\"\" A.CMD", "", "A.CMD"},
           {"WIN\"X\".INI A.CMD", "WIN\"X\".INI", "A.CMD"},  // a quote inside a name is kept
       }) {
    const PairLine pair = splitPairLine(line);
    EXPECT_FALSE(pair.unterminatedQuote) << line;
    EXPECT_EQ(pair.iniName.str(), ini) << line;
    EXPECT_EQ(pair.cmdName.str(), cmd) << line;
  }
}

TEST(PairLine, AQuoteThatNeverClosesIsReported) {
  // The quote stays open in the first name, in the second, and as the only character of the line.
  for (const char* line : {"\"/srv/My Files/WIN.INI F:\\WIN.CMD", "WIN.INI \"a b.cmd", "\""})
    EXPECT_TRUE(splitPairLine(line).unterminatedQuote) << line;
}

}  // namespace
}  // namespace ormiva
