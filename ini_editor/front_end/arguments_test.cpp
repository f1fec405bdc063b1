/*
 * Runs parseCommandLine over tables of argument lists and compares the options, names, console
 * output and pauses it leaves. Each list goes through parse, which gives it a fresh fake console
 * and fresh results, so no case sees what an earlier one left. Accepted lists must print nothing,
 * and refused ones must put their reason on the first output line. The later tests follow long
 * options and check what stays set when reading stops midway.
 */
#include "front_end/arguments.h"

#include <gtest/gtest.h>

#include "testing/test_fakes.h"

namespace ormiva {
namespace {

using Args = std::vector<std::string>;

// What one call leaves behind, copied out because the fake console ends with parse.
struct Parsed {
  bool accepted;
  Options options;
  FileNames names;
  std::string output;
  int pauses;
};

Parsed parse(const Args& args) {
  testing::FakeConsole console;
  // The empty braces give every member a defined start, so a value read after a refusal was either
  // set by the parser or is the default.
  Parsed parsed{};
  parsed.accepted = parseCommandLine(console, args, parsed.options, parsed.names);
  parsed.output = console.output;
  parsed.pauses = console.pauses;
  return parsed;
}

// Without a newline, find gives npos and substr returns the whole text, so empty output compares
// as "".
std::string firstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

TEST(ParseCommandLine, AcceptsPairsAndBatchesWithSwitchesInAnyCase) {
  struct Case {
    Args args;
    bool silent, createMissing, verbose, batchMode;
    const char* first;
    const char* second;
  };
  // Switches may stand before, between or after the names. In {"/v", "--", "-a.ini", "/s"} the
  // "--" turns both later words into names, so silent stays false. In {"/c", "--", "--"} the first
  // "--" ends the switches and the second is the ICM file's name.
  const Case cases[] = {
      {{"win.ini", "a.cmd"}, false, false, false, false, "win.ini", "a.cmd"},
      {{"/v", "-N", "/s", "Win.Ini", "A.Cmd"}, true, true, true, false, "Win.Ini", "A.Cmd"},
      {{"win.ini", "-v", "a.cmd", "/S"}, true, false, true, false, "win.ini", "a.cmd"},
      {{"/c", "login.icm"}, false, false, false, true, "login.icm", ""},
      {{"login.icm", "-C", "-n"}, false, true, false, true, "login.icm", ""},
      // Absolute paths are names; "--" lets a name look like a switch.
      {{"/etc/win.ini", "/tmp/a.cmd"}, false, false, false, false, "/etc/win.ini", "/tmp/a.cmd"},
      {{"/v", "--", "-a.ini", "/s"}, false, false, true, false, "-a.ini", "/s"},
      {{"/c", "--", "--"}, false, false, false, true, "--", ""},
      // An empty argument is no word of the command line.
      {{"", "a.ini", "", "a.cmd"}, false, false, false, false, "a.ini", "a.cmd"},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
    // The rows share the same expectation lines, so the printed argument list tells which row
    // failed.
    std::string label = ::testing::PrintToString(c.args);
    EXPECT_TRUE(p.accepted) << label;
    EXPECT_EQ(p.output, "") << label;
    EXPECT_EQ(p.options.silent, c.silent) << label;
    EXPECT_EQ(p.options.createMissing, c.createMissing) << label;
    EXPECT_EQ(p.options.verbose, c.verbose) << label;
    EXPECT_EQ(p.options.batchMode, c.batchMode) << label;
    EXPECT_EQ(p.names.firstFileName.str(), c.first) << label;
    EXPECT_EQ(p.names.secondFileName.str(), c.second) << label;
  }
}

TEST(ParseCommandLine, RefusesWithTheReasonLineAndTheHelp) {
  struct Case {
    Args args;
    const char* reason;
  };
  // The two /C wordings depend on what comes last. In {"a.icm", "/c", "b"} a second name arrives
  // with batch mode already on, while in {"a", "b", "/c"} the switch arrives after two names.
  const Case cases[] = {
      {{}, "Not enough parameters"},
      {{"win.ini"}, "Not enough parameters"},
      {{"/c"}, "Not enough parameters"},
      {{"/v", "/s", "/n"}, "Not enough parameters"},
      {{"/verbose", "a", "b"}, "Invalid parameter found /verbose"},
      {{"a", "b", "-Xy"}, "Invalid parameter found -Xy"},
      {{"-"}, "Invalid parameter found -"},
      {{"/"}, "Invalid parameter found /"},
      {{"-/etc/x"}, "Invalid parameter found -/etc/x"},
      {{"/?"}, "Help requested"},
      {{"a", "b", "-h"}, "Help requested"},
      {{"/S", "/H"}, "Help requested"},
      {{"a", "b", "c"}, "Too much parameters c"},
      {{"/c", "a.icm", "b"}, "The /C command needs only one file-argument"},
      {{"a.icm", "/c", "b"}, "The /C command needs only one file-argument"},
      {{"a", "b", "/c"}, "/C command needs only one file-parameter"},
      // The first stopping argument decides; nothing after it is looked at.
      {{"/x", "/?"}, "Invalid parameter found /x"},
      {{"a", "b", "c", "/x"}, "Too much parameters c"},
      // Long options: an unknown one is refused as an unknown switch is.
      {{"--xyz", "a", "b"}, "Invalid parameter found --xyz"},
      {{"a", "b", "--dry-runs"}, "Invalid parameter found --dry-runs"},
      {{"--get=x", "a", "b"}, "Invalid parameter found --get=x"},
      {{"--get", "win.ini", "load"}, "Invalid parameter found load"},
      {{"--get", "win.ini", "[windows]"}, "Invalid parameter found [windows]"},
      {{"--get", "/c", "a.icm"}, "--get reads one INI-file, it can't be used with /C"},
      {{"--get", "win.ini"}, "Not enough parameters"},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
    std::string label = ::testing::PrintToString(c.args);
    EXPECT_FALSE(p.accepted) << label;
    // Just the reason is compared, so the help text below it can change without touching this
    // table.
    EXPECT_EQ(firstLine(p.output), c.reason) << label;
    EXPECT_EQ(p.pauses, 4) << label;
  }
}

TEST(ParseCommandLine, LongOptionsInAnyCaseUpToALoneDoubleDash) {
  // The switches surround the two names and mix their letter case, so the test also shows that a
  // name does not end the switches.
  Parsed p = parse({"--Dry-Run", "a", "--DIFF", "--skip-unchanged", "b", "--strict", "/v"});
  EXPECT_TRUE(p.accepted);
  EXPECT_TRUE(p.options.dryRun && p.options.diff && p.options.skipUnchanged && p.options.strict);
  EXPECT_TRUE(p.options.verbose);
  EXPECT_FALSE(p.options.get || p.options.help || p.options.version);

  // Empty brackets are a valid section part as long as a key follows; "[windows]" without a key is
  // refused in the table above.
  p = parse({"--get", "win.ini", "[]top"});
  EXPECT_TRUE(p.accepted && p.options.get);
  EXPECT_EQ(p.names.secondFileName.str(), "[]top");

  // After the lone "--", "a" is already the first name, "--strict" becomes the second and "--help"
  // is one too many. The strict option therefore stays off.
  p = parse({"a", "--", "--strict", "--help"});
  EXPECT_FALSE(p.accepted);  // after a lone "--" long options are names too
  EXPECT_EQ(firstLine(p.output), "Too much parameters --help");
  EXPECT_FALSE(p.options.strict);
}

TEST(ParseCommandLine, HelpAndVersionEndTheCommandLineAtOnce) {
  // The second list goes on with an unknown switch and three names, which would be refused if they
  // were read.
  for (const Args& args : {Args{"--help"}, Args{"/s", "--HELP", "/x", "a", "b", "c"}}) {
    Parsed p = parse(args);
    EXPECT_TRUE(p.accepted && p.options.help);
    EXPECT_EQ(p.output, "");  // the run prints the help, without pauses
  }
  // The first of the two wins, so the help option stays off.
  Parsed p = parse({"--Version", "--help"});
  EXPECT_TRUE(p.accepted && p.options.version);
  EXPECT_FALSE(p.options.help);
  // An invalid switch that comes earlier still refuses the line, as reading stops before --version
  // is reached.
  p = parse({"/x", "--version"});
  EXPECT_FALSE(p.accepted);
}

TEST(ParseCommandLine, SwitchesBeforeTheStopKeepTheirEffect) {
  // "/x" stops the reading. "/s" and "/v" have been stored by then, while "/n" and "/c" behind it
  // are not reached.
  Parsed p = parse({"/s", "/v", "/x", "/n", "/c"});
  EXPECT_FALSE(p.accepted);
  EXPECT_TRUE(p.options.silent);
  EXPECT_TRUE(p.options.verbose);
  EXPECT_FALSE(p.options.createMissing);
  EXPECT_FALSE(p.options.batchMode);
}

}  // namespace
}  // namespace ormiva
