#include "front_end/strict_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_exit.h"
#include "front_end/arguments.h"
#include "front_end/batch.h"
#include "front_end/cmd_reader.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

/// "<file> line N: what" of each refused line, one a line; "" when every line passes.
std::string describe(const std::vector<StrictProblem>& problems) {
  std::string text;
  for (const StrictProblem& problem : problems) {
    text += problem.fileName + " line " + std::to_string(problem.lineNumber) + ": " + problem.what +
            "\n";
  }
  return text;
}

/// What checkBatch reports on `icmName`, as describe gives it.
std::string describeBatch(Runtime& runtime, const ShortText& icmName) {
  std::vector<StrictProblem> problems;
  checkBatch(runtime, icmName, [&](const StrictProblem& problem) { problems.push_back(problem); });
  return describe(problems);
}

void setVariables(testing::FakePlatform& platform) {
  // EMPTY is set to nothing, which must pass, while UNSET is absent from the map and must be
  // refused. LONG fits the limit by itself, but "+[s]k=" adds 6 characters to its 250 and makes
  // 256.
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
      // A variable is refused where it is used: in a condition's words whatever the outcome, in
      // the command only when the condition holds.
      {"IFENV %UNSET% x +[s]k=v", "environment variable <UNSET> is not set"},
      {"IFENV A %UNSET% +[s]k=v", "environment variable <UNSET> is not set"},
      {"IFEXISTENV NOPE%UNSET% +[s]k=v", "environment variable <UNSET> is not set"},
      {"IFEXISTENV PATH +[Net]Server=%UNSET%", "environment variable <UNSET> is not set"},
      {"IFEXISTENV NOPE +[Net]Server=%UNSET%", ""},
      {"?IFEXISTENV NOPE +[Net]Server=%UNSET%", ""},
      {"IFENV A B %UNSET%+[s]k=v", ""},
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
    const std::string expected = *c.problem ? std::string("A.CMD line 2: ") + c.problem + "\n" : "";
    EXPECT_EQ(describe(checkCmdFile(platform.runtime, "A.CMD", "W.INI")), expected) << c.line;
  }
}

TEST(CheckCmdFile, GivesEveryRefusedLineInFileOrder) {
  testing::FakePlatform platform;
  platform.files.files["A.CMD"] =
      "s[boot]shell=X\r\n+[s]good=1\r\n+386Enh]x=1\r\n; fine\r\n+[s]k=%UNSET%\r\n";
  EXPECT_EQ(describe(checkCmdFile(platform.runtime, "A.CMD", "W.INI")),
            "A.CMD line 1: unknown command <s>\n"
            "A.CMD line 3: no [ after the command <+>\n"
            "A.CMD line 5: environment variable <UNSET> is not set\n");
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
       "BAD.CMD line 2: unknown command <s>\n"},
      {"W.INI GOOD.CMD extra words\r\nIFMEMBR STAFF W.INI GOOD.CMD\r\n",
       "L.ICM line 2: unknown condition <IFMEMBR>\n"},
      {" W.INI GOOD.CMD\r\n", "L.ICM line 1: blank at the start of the line\n"},
      {"W.INI\r\n", "L.ICM line 1: a pair line needs an INI-file and a CMD-file name\n"},
      {"IFMEMBER STAFF\r\n", "L.ICM line 1: a pair line needs an INI-file and a CMD-file name\n"},
      // A refused pair line's CMD file is not looked into: its name may be wrong.
      {"W.INI %UNSET%BAD.CMD\r\n", "L.ICM line 1: environment variable <UNSET> is not set\n"},
      // The names of a pair whose condition fails are never used.
      {"IFNMEMBER STAFF W.INI %UNSET%BAD.CMD\r\n", ""},
      {"IFMEMBER STAFF W.INI %UNSET%GOOD.CMD\r\n",
       "L.ICM line 1: environment variable <UNSET> is not set\n"},
      {"IFMEMBER %UNSET%STAFF W.INI GOOD.CMD\r\n",
       "L.ICM line 1: environment variable <UNSET> is not set\n"},
      // Every refused line, in the order the run meets them: ICM lines between CMD files.
      {"W.INI BAD.CMD\r\nW.INI\r\nW.INI BAD.CMD\r\nW.INI TWO.CMD\r\n",
       "BAD.CMD line 2: unknown command <s>\n"
       "L.ICM line 2: a pair line needs an INI-file and a CMD-file name\n"
       "BAD.CMD line 2: unknown command <s>\n"
       "TWO.CMD line 1: unknown command <x>\n"
       "TWO.CMD line 3: no command\n"},
  };
  for (const Case& c : cases) {
    testing::FakePlatform platform;
    platform.membership.groups = {{"STAFF", true}};
    platform.files.files = {{"L.ICM", c.icm},
                            {"GOOD.CMD", "+[s]k=v\r\n"},
                            {"BAD.CMD", "+[s]k=v\r\ns[s]k=v\r\n"},
                            {"TWO.CMD", "x[s]k=v\r\n+[s]k=v\r\n?\r\n"}};
    EXPECT_EQ(describeBatch(platform.runtime, "L.ICM"), c.problem) << c.icm;
  }
}

/// Runs checkBeforeRun on `names`; gives the exit code, or -1 when the run may go on.
int check(testing::FakePlatform& platform, const FileNames& names) {
  try {
    checkBeforeRun(platform.runtime, names);
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  }
  return -1;
}

/// Runs checkBeforeRun on pair W.INI A.CMD; gives the exit code, or -1 when the run may go on.
int checkPair(testing::FakePlatform& platform, const std::string& cmdText) {
  platform.files.files = {{"W.INI", "[s]\r\n"}};
  if (!cmdText.empty())
    platform.files.files["A.CMD"] = cmdText;
  return check(platform, FileNames{"W.INI", "A.CMD"});
}

TEST(CheckBeforeRun, PrintsOnlyTheVerdictAndLeavesTheMessagesToTheRun) {
  {
    // A clean file: the warnings and progress lines of the check are not printed.
    testing::FakePlatform platform;
    setVariables(platform);
    platform.runtime.options.verbose = true;
    // The unset name stands in a comment line, which is not refused, and verbose is on, so the
    // empty output below shows that the check's own messages were held back.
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
    // Silent takes away the message and the pause, but the exit code stays 1.
    EXPECT_EQ(checkPair(platform, "IFX +[s]k=v\r\n"), 1);
    EXPECT_EQ(platform.console.output, "");
    EXPECT_EQ(platform.console.pauses, 0);
  }
  {
    // The check ends the run another way: what it printed up to there explains it.
    testing::FakePlatform platform;
    // The code is 1 here as well, so the printed text is what tells a file that can't be opened
    // from a refused line.
    EXPECT_EQ(checkPair(platform, ""), 1);
    EXPECT_EQ(platform.console.output, "**** ERROR **** Can't open CMDFile <A.CMD>\n");
    EXPECT_EQ(platform.console.pauses, 1);
  }
}

TEST(CheckBeforeRun, ListsEveryRefusedLineOfTheBatchOnceThenPausesOnce) {
  const std::string badCmd = "IFX +[s]k=v\r\n+[s]k=v\r\n-s]k\r\n";
  {
    testing::FakePlatform platform;
    platform.runtime.options.batchMode = true;
    platform.files.files = {{"L.ICM", "W.INI A.CMD\r\nW.INI\r\nW.INI A.CMD\r\n"},
                            {"W.INI", "[s]\r\n"},
                            {"A.CMD", badCmd}};
    EXPECT_EQ(check(platform, FileNames{"L.ICM", ""}), 1);
    EXPECT_EQ(
        platform.console.output,
        "**** ERROR **** <A.CMD> line 1: unknown condition <IFX>\n"
        "**** ERROR **** <A.CMD> line 3: no [ after the command <->\n"
        "**** ERROR **** <L.ICM> line 2: a pair line needs an INI-file and a CMD-file name\n");
    EXPECT_EQ(platform.console.pauses, 1);
  }
  {
    // A CMD file that can't be opened ends the check after the lines refused before it.
    testing::FakePlatform platform;
    platform.runtime.options.batchMode = true;
    platform.files.files = {
        {"L.ICM", "W.INI A.CMD\r\nW.INI GONE.CMD\r\n"}, {"W.INI", "[s]\r\n"}, {"A.CMD", badCmd}};
    EXPECT_EQ(check(platform, FileNames{"L.ICM", ""}), 1);
    EXPECT_EQ(platform.console.output,
              "**** ERROR **** <A.CMD> line 1: unknown condition <IFX>\n"
              "**** ERROR **** <A.CMD> line 3: no [ after the command <->\n"
              "**** ERROR **** Can't open CMDFile <GONE.CMD>\n");
    EXPECT_EQ(platform.console.pauses, 1);
  }
}

}  // namespace
}  // namespace ormiva
