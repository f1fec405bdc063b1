#include "conditions/condition.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/text_functions.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

using Variables = std::map<std::string, std::string>;

struct Case {
  const char* line;
  const char* rest;
  const char* output = "";
  Variables variables = {};
  bool silent = false;
  bool verbose = false;
};

/// Evaluates `c.line` as a CMD line of a pair whose INI file is T.INI.
void expectCase(const Case& c) {
  testing::FakePlatform platform;
  platform.environment.variables = c.variables;
  platform.membership.groups["STAFF"] = true;
  platform.runtime.options.silent = c.silent;
  platform.runtime.options.verbose = c.verbose;
  const ShortText iniName("T.INI");
  ShortText line(c.line);
  evaluateCondition(platform.runtime, line, &iniName);
  EXPECT_EQ(line.str(), c.rest) << c.line;
  EXPECT_EQ(platform.console.output, c.output) << c.line;
}

TEST(EvaluateCondition, ComparesWordsExactly) {
  const Case cases[] = {
      {"IFENV ABC ABC +[s]k=v", "+[s]k=v"},
      {"IFENV abc ABC +[s]k=v", ""},
      {"IFNENV abc ABC +[s]k=v", "+[s]k=v"},
      {"IFENV AB ABC +[s]k=v", ""},
      // Two blanks in a row give an empty first word (an unset %USER% leaves them).
      {"IFENV  ADMIN +[s]k=v", ""},
      {"IFNENV  ADMIN +[s]k=v", "+[s]k=v"},
      {"IFENV   +[s]k=v", "+[s]k=v"},
      // A value with a blank is two words after expansion: A is compared with B.
      {"IFENV A B B +[s]k=v", ""},
      // A blank too many is kept in front of the rest.
      {"IFENV A A  +[s]k=v", " +[s]k=v"},
      // Arguments that end the line leave nothing either way.
      {"IFENV A A", ""},
      {"IFNENV A", ""},
      {"IFENV A\tA\t+[s]k=v", "+[s]k=v"},
  };
  for (const Case& c : cases)
    expectCase(c);
}

TEST(EvaluateCondition, TestsEnvironmentVariablesUpperCased) {
  const Variables vars = {{"PATH", "C:\\DOS"}, {"windir", "C:\\WINDOWS"}, {"EMPTY", ""}};
  const Case cases[] = {
      {"IFEXISTENV PATH +[s]k=v", "+[s]k=v", "", vars},
      {"IFEXISTENV path +[s]k=v", "+[s]k=v", "", vars},
      {"IFNEXISTENV path +[s]k=v", "", "", vars},
      // Stored in lower case: never found.
      {"IFEXISTENV windir +[s]k=v", "", "", vars},
      {"IFNEXISTENV windir +[s]k=v", "+[s]k=v", "", vars},
      {"IFEXISTENV EMPTY +[s]k=v", "", "", vars},
      {"IFNEXISTENV NOWIN C:\\WIN\\WIN.INI C:\\CMD\\WIN.CMD", "C:\\WIN\\WIN.INI C:\\CMD\\WIN.CMD",
       "", vars},
      {"IFEXISTENV PATH", "", "", vars},
      {"IFNEXISTENV  +[s]k=v", "+[s]k=v", "", vars},
  };
  for (const Case& c : cases)
    expectCase(c);
}

TEST(EvaluateCondition, AsksMembershipAndReportsItWhenVerbose) {
  const Case cases[] = {
      {"IFMEMBER STAFF +[s]k=v", "+[s]k=v"},
      {"IFMEMBER STAFF +[s]k=v", "+[s]k=v", "User IS member of group <STAFF>\n", {}, true, true},
      {"IFMEMBER staff +[s]k=v", "", "User is NOT member of group <staff>\n", {}, false, true},
      {"IFMEMBER staff +[s]k=v", ""},
      {"IFNMEMBER staff +[s]k=v", "+[s]k=v", "", {}, false, true},
      {"IFNMEMBER STAFF +[s]k=v", "", "", {}, false, true},
  };
  for (const Case& c : cases)
    expectCase(c);

  // Every line asks again; nothing is remembered.
  testing::FakePlatform platform;
  for (int i = 0; i < 2; ++i) {
    ShortText line("IFNMEMBER STAFF +[s]k=v");
    evaluateCondition(platform.runtime, line, nullptr);
  }
  EXPECT_EQ(platform.membership.queries, 2);
}

TEST(EvaluateCondition, LeavesUnknownKeywordsAlone) {
  const Case cases[] = {
      {"IFX +[s]k=v", "IFX +[s]k=v", "Unknown IF... command\n"},
      {"IFX +[s]k=v", "IFX +[s]k=v", "", {}, true},
      {"IfMember STAFF +[s]k=v", "IfMember STAFF +[s]k=v", "Unknown IF... command\n"},
      {"IFMEMBER: STAFF +[s]k=v", "IFMEMBER: STAFF +[s]k=v", "Unknown IF... command\n"},
      {"IFENVX A A +[s]k=v", "IFENVX A A +[s]k=v", "Unknown IF... command\n"},
      {"INI.INI A.CMD", "INI.INI A.CMD", "Unknown IF... command\n"},
  };
  for (const Case& c : cases)
    expectCase(c);
}

TEST(EvaluateCondition, KeyTestsConsumeOneWordAndDecideOppositely) {
  // Whatever the INI files hold, exactly one keyword of each pair passes the rest on.
  struct Pair {
    const char* rest;       // what follows "IFEXISTKEY " and "IFNEXISTKEY "
    const char* afterWord;  // the rest when the condition holds
    bool icmLine;
  };
  const Pair pairs[] = {
      {"[s]k +[s]k=v", "+[s]k=v", false},
      {"k +[s]k=v", "+[s]k=v", false},
      {"[s]missing +[s]k=v", "+[s]k=v", false},
      {"[s]k A.INI A.CMD", "A.INI A.CMD", true},
      {"[s]k NONE.INI A.CMD", "NONE.INI A.CMD", true},
  };
  for (const Pair& p : pairs) {
    std::string results[2];
    for (int negated = 0; negated < 2; ++negated) {
      testing::FakePlatform platform;
      platform.files.files["T.INI"] = "[s]\r\nk=v\r\n";
      platform.files.files["A.INI"] = "[s]\r\nk=v\r\n";
      const ShortText iniName("T.INI");
      ShortText line = ShortText(negated ? "IFNEXISTKEY " : "IFEXISTKEY ") + p.rest;
      evaluateCondition(platform.runtime, line, p.icmLine ? nullptr : &iniName);
      results[negated] = line.str();
      EXPECT_EQ(platform.console.output, "") << line.str();
    }
    EXPECT_TRUE(results[0] == p.afterWord ? results[1].empty()
                                          : results[1] == p.afterWord && results[0].empty())
        << p.rest << ": \"" << results[0] << "\" / \"" << results[1] << "\"";
  }
}

TEST(EvaluateCondition, KeyTestsLookAtTheIniFileOfThePair) {
  struct Case {
    const char* line;
    const char* rest;
    bool icmLine;
  };
  const Case cases[] = {
      {"IFEXISTKEY [windows]LOAD +[s]k=v", "+[s]k=v", false},
      {"IFEXISTKEY load +[s]k=v", "+[s]k=v", false},
      {"IFEXISTKEY font1 +[s]k=v", "+[s]k=v", false},
      {"IFEXISTKEY [Fonts]Load +[s]k=v", "", false},
      {"IFNEXISTKEY [Fonts]Load +[s]k=v", "+[s]k=v", false},
      // A commented key line does not count.
      {"IFEXISTKEY Run +[s]k=v", "", false},
      {"IFNEXISTKEY Run +[s]k=v", "+[s]k=v", false},
      // An ICM line names its INI file right after the prefix; that name stays in the line.
      {"IFEXISTKEY [Fonts]Font1 T.INI A.CMD", "T.INI A.CMD", true},
      {"IFEXISTKEY [Fonts]Font1 OTHER.INI A.CMD", "", true},
      {"IFNEXISTKEY [Fonts]Font1 OTHER.INI A.CMD", "OTHER.INI A.CMD", true},
  };
  for (const Case& c : cases) {
    testing::FakePlatform platform;
    platform.files.files["T.INI"] =
        "[Windows]\r\nLoad=clock.exe\r\n;Run=notepad.exe\r\n[Fonts]\r\nFont1 = Helv\r\n";
    const ShortText iniName("T.INI");
    ShortText line(c.line);
    evaluateCondition(platform.runtime, line, c.icmLine ? nullptr : &iniName);
    EXPECT_EQ(line.str(), c.rest) << c.line;
    EXPECT_EQ(platform.console.output, "") << c.line;
  }
}

TEST(ConditionTextStart, FindsWhatAHoldingConditionLeavesWithoutEvaluatingIt) {
  // Each condition holds here, so evaluateCondition must leave the same text.
  for (const char* line :
       {"IFMEMBER STAFF \"My Files/WIN.INI\" A.CMD", "IFNMEMBER NOBODY A.INI A.CMD",
        "IFENV A A B.INI", "IFNENV  ADMIN \"C D.INI\"", "IFEXISTENV PATH X.INI Y.CMD",
        "IFNEXISTENV NOWIN", "IFNEXISTKEY [s]k NONE.INI A.CMD", "IFEXISTKEY [s]k T.INI  A.CMD",
        "IFX A.INI A.CMD", "INI.INI A.CMD"}) {
    testing::FakePlatform platform;
    platform.membership.groups["STAFF"] = true;
    platform.environment.variables["PATH"] = "/bin";
    platform.files.files["T.INI"] = "[s]\r\nk=v\r\n";
    platform.runtime.options.silent = true;
    ShortText evaluated(line);
    evaluateCondition(platform.runtime, evaluated, nullptr);
    const std::string_view text = line;
    EXPECT_EQ(copyRange(text, conditionTextStart(text), static_cast<int>(text.size())),
              evaluated.view())
        << line;
  }
}

}  // namespace
}  // namespace ormiva
