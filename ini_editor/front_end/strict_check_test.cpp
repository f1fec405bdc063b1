#include "front_end/strict_check.h"

#include <gtest/gtest.h>

#include <string>

#include "base/program_exit.h"
#include "front_end/arguments.h"
#include "front_end/batch.h"
#include "front_end/cmd_reader.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

/// "<file> line N: what" of the first refused line, or "" when every line passes.
std::string describe(const std::optional<StrictProblem>& problem) {
  return problem ? problem->fileName + " line " + std::to_string(problem->lineNumber) + ": " +
                       problem->what
                 : "";
}

void setVariables(testing::FakePlatform& platform) {
  platform.environment.variables = {
      {"EMPTY", ""}, {"A", "A"}, {"PATH", "/bin"}, {"LONG", std::string(250, 'x')}};
}

TEST(CheckCmdFile, RefusesWhatTheReaderWouldDropCutOrOnlyWarnAbout) {
  struct Case {
    std::string line;
    const char* problem;  // "" when the line passes
  };
  const Case cases[] = {
      {"s[boot]shell=X", "unknown command <s>"},
      {" +[s]k=v", "blank at the start of the line"},
      {"\t;indented comment", "blank at the start of the line"},
      {"\xEF\xBB\xBF+[s]k=v", "byte-order mark at the start of the line"},
      {"+386Enh]device=x.386", "no [ after the command <+>"},
      {"-", "no [ after the command <->"},
      {"+[s]", "Ignoring CMD ADD, No key-name to add...."},
      {"*[s]k", "Ignoring CMD ADU, No value to add...."},
      {"<[s]k", "Ignoring CMD SKY, No value to remove...."},
      {"IFMEMBR STAFF +[s]k=v", "unknown condition <IFMEMBR>"},
      {"Include +[s]k=v", "unknown command <I>"},
      {"I", "unknown command <I>"},
      {"IFENV A A", "no command after the condition"},
      {"IFENV A A  +[s]k=v", "blank at the start of the line"},
      {"IFENV A A ?+[s]k=v", "unknown command <?>"},
      {"IFENV A A IFENV A A +[s]k=v", "unknown command <I>"},
      {"?", "no command"},
      {"+[s]k=%UNSET%", "environment variable <UNSET> is not set"},
      // Expansion comes before the condition: its variable is missing whatever the outcome.
      {"IFENV %UNSET% x +[s]k=v", "environment variable <UNSET> is not set"},
      {"+[s]k=" + std::string(250, 'v'), "line longer than 255 characters"},
      {"+[s]k=%LONG%", "line longer than 255 characters after expansion"},
      // Not refused.
      {"; %UNSET% is only mentioned", ""},
      {"", ""},
      {"   ", ""},
      {"+[s]k=%EMPTY%", ""},
      {"IFENV A B s[lower]case=ignored", ""},
      {"?IFENV %A% A +[s]k=v", ""},
      {"IFEXISTENV PATH -[s]", ""},
      {"r[]=x", ""},
      {"~[s]", ""},
      {"+[s]k=" + std::string(249, 'v'), ""},
  };
  for (const Case& c : cases) {
    testing::FakePlatform platform;
    setVariables(platform);
    platform.files.files["A.CMD"] = "+[s]first=1\r\n" + c.line + "\r\n+[s]last=1\r\n";
    const std::string expected = *c.problem ? std::string("A.CMD line 2: ") + c.problem : "";
    EXPECT_EQ(describe(checkCmdFile(platform.runtime, "A.CMD", "W.INI")), expected) << c.line;
  }
}

TEST(CheckBatch, ChecksTheIcmLinesAndTheCmdFileOfEveryPairThatWillRun) {
  struct Case {
    std::string icm;
    const char* problem;
  };
  const Case cases[] = {
      // A pair name that begins with "I" is a pair; a false condition skips a broken CMD file.
      {"; pairs\r\nI.INI GOOD.CMD\r\nIFMEMBER OTHERS W.INI MISSING.CMD\r\n", ""},
      {"W.INI GOOD.CMD\r\nIFNMEMBER STAFF W.INI BAD.CMD\r\nW.INI BAD.CMD\r\n",
       "BAD.CMD line 2: unknown command <s>"},
      {"W.INI GOOD.CMD extra words\r\nIFMEMBR STAFF W.INI GOOD.CMD\r\n",
       "L.ICM line 2: unknown condition <IFMEMBR>"},
      {" W.INI GOOD.CMD\r\n", "L.ICM line 1: blank at the start of the line"},
      {"W.INI\r\n", "L.ICM line 1: a pair line needs an INI-file and a CMD-file name"},
      {"IFMEMBER STAFF\r\n", "L.ICM line 1: a pair line needs an INI-file and a CMD-file name"},
      {"W.INI %UNSET%.CMD\r\n", "L.ICM line 1: environment variable <UNSET> is not set"},
  };
  for (const Case& c : cases) {
    testing::FakePlatform platform;
    platform.membership.groups = {{"STAFF", true}};
    platform.files.files = {
        {"L.ICM", c.icm}, {"GOOD.CMD", "+[s]k=v\r\n"}, {"BAD.CMD", "+[s]k=v\r\ns[s]k=v\r\n"}};
    EXPECT_EQ(describe(checkBatch(platform.runtime, "L.ICM")), c.problem) << c.icm;
  }
}

/// Runs checkBeforeRun on pair W.INI A.CMD; gives the exit code, or -1 when the run may go on.
int checkPair(testing::FakePlatform& platform, const std::string& cmdText) {
  platform.files.files = {{"W.INI", "[s]\r\n"}};
  if (!cmdText.empty())
    platform.files.files["A.CMD"] = cmdText;
  try {
    checkBeforeRun(platform.runtime, FileNames{"W.INI", "A.CMD"});
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  }
  return -1;
}

TEST(CheckBeforeRun, PrintsOnlyTheVerdictAndLeavesTheMessagesToTheRun) {
  {
    // A clean file: the warnings and progress lines of the check are not printed.
    testing::FakePlatform platform;
    setVariables(platform);
    platform.runtime.options.verbose = true;
    EXPECT_EQ(checkPair(platform, "; %UNSET%\r\n+[s]k=%A%\r\n"), -1);
    EXPECT_EQ(platform.console.output, "");
  }
  {
    testing::FakePlatform platform;
    EXPECT_EQ(checkPair(platform, "+[s]k=v\r\nIFX +[s]k=v\r\n"), 1);
    EXPECT_EQ(platform.console.output, "**** ERROR **** <A.CMD> line 2: unknown condition <IFX>\n");
    EXPECT_EQ(platform.console.pauses, 1);
  }
  {
    testing::FakePlatform platform;
    platform.runtime.options.silent = true;
    EXPECT_EQ(checkPair(platform, "IFX +[s]k=v\r\n"), 1);
    EXPECT_EQ(platform.console.output, "");
    EXPECT_EQ(platform.console.pauses, 0);
  }
  {
    // The check ends the run another way: what it printed up to there explains it.
    testing::FakePlatform platform;
    EXPECT_EQ(checkPair(platform, ""), 1);
    EXPECT_EQ(platform.console.output, "**** ERROR **** Can't open CMDFile <A.CMD>\n");
    EXPECT_EQ(platform.console.pauses, 1);
  }
}

}  // namespace
}  // namespace ormiva
