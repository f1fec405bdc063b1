/*
 * Runs readCmdFile on CMD texts held in a fake file system and checks the lists, the console
 * output and the exit code. Most tests go through readText, which stores the text as T.CMD and
 * names T.INI as the pair's INI file, then compare entries in the compact form that describe
 * gives. Together they cover expansion, "?", conditions, rejected lines, long lines and a file
 * that can't be opened.
 */
#include "front_end/cmd_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "base/program_exit.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

/// A command entry reduced to what the reader decides.
std::string describe(const CommandEntry& e) {
  // The operation appears as its enum number, so reordering EditOperation changes the expected
  // strings in the tests below. A " ? " marks an entry whose replaceExisting is false: "?+[s]k=v"
  // becomes "17 ? <[s]|k|v>".
  return std::to_string(static_cast<int>(e.operation)) + (e.replaceExisting ? " " : " ? ") + "<" +
         e.section.str() + "|" + e.key.str() + "|" + e.value.str() + ">";
}

struct Read {
  CommandList commands;
  ReplaceList replaces;
  std::string output;
};

// The platform comes from the caller, so that a test can set variables or other files first and
// look at the console later.
Read readText(const std::string& cmdText, testing::FakePlatform& platform) {
  platform.files.files["T.CMD"] = cmdText;
  Read read;
  readCmdFile(platform.runtime, "T.CMD", "T.INI", read.commands, read.replaces);
  read.output = platform.console.output;
  return read;
}

// Works through the steps in their order: variables are expanded, "?" is taken off, the condition
// is applied, and then the command is read. A "?" is therefore dropped properly in front of IFENV,
// but behind it the line has no command and gives no entry. The \x1a ends the text: the line
// before it counts without a line end, and the one after it is not read.
TEST(ReadCmdFile, BuildsBothListsNewestAtTheHead) {
  testing::FakePlatform platform;
  platform.environment.variables = {{"CMD", "+"}, {"PAIR", "k2=v2"}, {"A", "A"}};
  const Read read = readText(
      "; a comment\r\n"
      "\r\n"
      "?+[s]k=v\r\n"
      "?-[s]k\r\n"        // "?" is taken off and changes nothing
      "s[s]k=v\r\n"       // lower-case s is no command
      "S[Net]User=USR\n"  // a lone LF ends a line too
      "?r[Windows]old=New\r\n"
      "IFENV A A ?+[s]dropped=1\r\n"
      "?IFENV %A% A +[s]x=1\r\n"
      "IFENV A A IFENV B B +[s]dropped=2\r\n"
      "%CMD%[t]%PAIR%  \r\n"  // expansion comes first: it can give the command and the "="
      "R[]A=B\x1a"
      "+[s]afterEof=1\r\n",
      platform);
  // In file order, with the newest entry last. The fourth comes from "?IFENV %A% A +[s]x=1", where
  // A expands to "A" and the condition holds; the fifth is built from CMD and PAIR, its trailing
  // blanks gone.
  const char* expected[] = {
      "17 ? <[s]|k|v>", "1 <[s]|k|>", "15 <[Net]|User|USR>", "17 ? <[s]|x|1>", "17 <[t]|k2|v2>",
  };
  ASSERT_EQ(read.commands.entries.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(describe(read.commands.entries[i]), expected[i]) << i;
  ASSERT_EQ(read.replaces.entries.size(), 2u);
  EXPECT_EQ(read.replaces.entries[0].section.str(), "[WINDOWS]");
  EXPECT_EQ(read.replaces.entries[0].searchText.str(), "OLD");
  EXPECT_FALSE(read.replaces.entries[0].caseSensitive);
  EXPECT_EQ(read.replaces.entries.back().searchText.str(), "A");
  EXPECT_TRUE(read.replaces.entries.back().caseSensitive);
  EXPECT_EQ(read.output, "");
}

// Of five lines only the fourth gives an entry. The unset variable expands to nothing, which
// leaves "+[s]k=", and "+" accepts an empty value where "&" does not.
TEST(ReadCmdFile, ReportsRejectedLinesAndGoesOn) {
  testing::FakePlatform platform;
  const Read read = readText(
      "+[s]\r\n"
      "&[s]k\r\n"
      "<[s]k\r\n"
      "+[s]k=%UNSET%\r\n"
      "IFX +[s]k=v\r\n",
      platform);
  // The messages follow the order of the lines, so each line is dealt with completely before the
  // next one is read.
  EXPECT_EQ(read.output,
            "Ignoring CMD ADD, Section :[s]\nNo key-name to add....\n"
            "Ignoring CMD ADS, Section :[s]\nNo value to add....\n"
            "Ignoring CMD SKY, Section :[s]\nNo value to remove....\n"
            "Warning: Environment variable <UNSET> not found\n"
            "Unknown IF... command\n");
  ASSERT_EQ(read.commands.entries.size(), 1u);
  EXPECT_EQ(describe(read.commands.entries[0]), "17 <[s]|k|>");
  EXPECT_EQ(platform.console.pauses, 0);
}

// The key k exists in T.INI, so the first condition holds and the second fails, dropping b. The
// third asks for a key that is absent and holds, and its "?" still reaches the entry.
TEST(ReadCmdFile, KeyConditionsLookAtThePairsIniFile) {
  testing::FakePlatform platform;
  platform.files.files["T.INI"] = "[s]\r\nk=v\r\n";
  const Read read = readText(
      "IFEXISTKEY [s]k +[s]a=1\r\n"
      "IFNEXISTKEY [s]k +[s]b=1\r\n"
      "?IFNEXISTKEY [s]new +[s]new=1\r\n",
      platform);
  ASSERT_EQ(read.commands.entries.size(), 2u);
  EXPECT_EQ(describe(read.commands.entries[0]), "17 <[s]|a|1>");
  EXPECT_EQ(describe(read.commands.entries[1]), "17 ? <[s]|new|1>");
}

// The second line checks that the cut-off rest of the first is skipped and not read as a line of
// its own.
TEST(ReadCmdFile, CutsLongLinesTo255Characters) {
  testing::FakePlatform platform;
  const std::string value(300, 'v');
  const Read read = readText("+[s]k=" + value + "\r\n+[s]next=1\r\n", platform);
  ASSERT_EQ(read.commands.entries.size(), 2u);
  // "+[s]k=" takes 6 of the 255 characters, which leaves 249 for the value.
  EXPECT_EQ(read.commands.entries[0].value.str(), std::string(255 - 6, 'v'));
  EXPECT_EQ(read.commands.entries[1].key.str(), "next");
}

// Silent suppresses the message and the pause, but the run ends with exit code 1 either way.
TEST(ReadCmdFile, EndsTheRunWhenTheFileCannotBeOpened) {
  for (bool silent : {false, true}) {
    testing::FakePlatform platform;
    platform.runtime.options.silent = silent;
    CommandList commands;
    ReplaceList replaces;
    try {
      readCmdFile(platform.runtime, "NO.CMD", "T.INI", commands, replaces);
      ADD_FAILURE() << "returned";
    } catch (const platform::ProgramExit& exit) {
      EXPECT_EQ(exit.code, 1);
    }
    EXPECT_EQ(platform.console.output,
              silent ? "" : "**** ERROR **** Can't open CMDFile <NO.CMD>\n");
    EXPECT_EQ(platform.console.pauses, silent ? 0 : 1);
  }
}

}  // namespace
}  // namespace ormiva
