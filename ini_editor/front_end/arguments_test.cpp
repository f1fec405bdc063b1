/*
 * Feeds argument lists to parseCommandLine through one helper and checks what comes back: the
 * verdict, the options, the two names, and what was printed, reported or paused for. Most tests
 * walk a table of cases and label each failure with its argument list. Accepted lines, refusals
 * with help screens and refusals in one error line have separate tests, because they differ in
 * which output stream is used and whether the run pauses. Each parse starts from a fresh console
 * and its own copy of the default options, so no case can affect the next.
 */
#include "front_end/arguments.h"

#include <gtest/gtest.h>

#include "testing/test_fakes.h"

namespace ormiva {
namespace {

using Args = std::vector<std::string>;

// Everything one call leaves behind, copied out of the fake console so that it outlives it.
// Options and names are kept for refused lines too, since tests also check how far the parser
// came.
struct Parsed {
  bool accepted;
  Options options;
  FileNames names;
  std::string output;
  std::string errors;
  int pauses;
};

// The defaults are copied before the call because parseCommandLine changes its options in place;
// the caller's object stays as it was. Tests of the environment pass the result of defaultOptions
// here, the others start from plain Options.
Parsed parse(const Args& args, const Options& defaults = {}) {
  testing::FakeConsole console;
  Parsed parsed{};
  parsed.options = defaults;
  parsed.accepted = parseCommandLine(console, args, parsed.options, parsed.names);
  parsed.output = console.output;
  parsed.errors = console.errors;
  parsed.pauses = console.pauses;
  return parsed;
}

// Without a line break, find gives npos and substr returns the whole text, so a one-line or empty
// output works too.
std::string firstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// The four flags of a row stand for /s, /n, /v and /c in that order, whatever order the arguments
// have. "/v", "-N", "/s" gives true, true, true, false.
TEST(ParseCommandLine, AcceptsPairsAndBatchesWithSwitchesInAnyCase) {
  struct Case {
    Args args;
    bool silent, createMissing, verbose, batchMode;
    const char* first;
    const char* second;
  };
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
  // Names are compared in their typed case, so "Win.Ini" must not come back folded, while the
  // switches around it match in either case.
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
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

// These refusals go to normal output, with the reason as the first line and the help after it.
TEST(ParseCommandLine, RefusesWithTheReasonLineAndTheHelp) {
  struct Case {
    Args args;
    const char* reason;
  };
  // The wording for a surplus name with /c depends on order: when /c comes before the second name,
  // the name is refused as a "file-argument"; when /c follows two names, the switch is refused as
  // a "file-parameter".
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
      // The DOS switches keep their help screens beside long options; "--" and no letter is
      // no long option.
      {{"--strict", "/x", "a", "b"}, "Invalid parameter found /x"},
      {{"--keep-going", "/c"}, "Not enough parameters"},
      {{"--1", "a", "b"}, "Invalid parameter found --1"},
      {{"a", "b", "---"}, "Invalid parameter found ---"},
      // Asked for, the help shows with --get too.
      {{"--get", "win.ini", "/?"}, "Help requested"},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
    std::string label = ::testing::PrintToString(c.args);
    EXPECT_FALSE(p.accepted) << label;
    // Only the reason is compared, so the text of the help screens can change without touching
    // this table.
    EXPECT_EQ(firstLine(p.output), c.reason) << label;
    EXPECT_EQ(p.errors, "") << label;
    // The four pauses belong to the help screens; a change in how the screens are split changes
    // this number.
    EXPECT_EQ(p.pauses, 4) << label;
  }
}

// The counterpart of the help-screen test: nothing on normal output and no pause, so a script
// calling the program neither reads help as a value nor waits for a key.
TEST(ParseCommandLine, RefusesLongOptionMistakesAndEveryGetMistakeInOneErrorLine) {
  struct Case {
    Args args;
    const char* error;
  };
  // In the last row /x stops the line before --get is reached, yet the answer is still the
  // one-line form. The parser therefore has to know of --get ahead of reading the switches in
  // turn.
  const Case cases[] = {
      {{"--xyz", "a", "b"}, "unknown option --xyz (ormiva --help lists them)"},
      {{"/s", "a", "b", "--Dry-Runs"}, "unknown option --Dry-Runs (ormiva --help lists them)"},
      {{"--get=x", "a", "b"}, "unknown option --get=x (ormiva --help lists them)"},
      // The first stopping argument decides, as for the DOS switches.
      {{"--xyz", "/x"}, "unknown option --xyz (ormiva --help lists them)"},
      {{"--sections", "win.ini"}, "--sections goes with --get <ini-file>"},
      // With --get anywhere, no mistake shows the help screens: its output is a script's value.
      {{"--get", "win.ini"}, "--get needs an INI-file and [section]key, [section] or --sections"},
      {{"--get"}, "--get needs an INI-file and [section]key, [section] or --sections"},
      {{"--get", "win.ini", "load"}, "--get: load is not [section]key or [section]"},
      {{"win.ini", "boot]shell", "--GET"}, "--get: boot]shell is not [section]key or [section]"},
      {{"--get", "/c", "a.icm"}, "--get reads one INI-file, it can't be used with /C"},
      {{"a.icm", "/c", "--get"}, "--get reads one INI-file, it can't be used with /C"},
      {{"--get", "win.ini", "[a]b", "c"}, "too many names for --get: c"},
      {{"--get", "win.ini", "[a]b", "--sections"},
       "--get takes [section]key or --sections, not both"},
      {{"/x", "--get", "win.ini", "[a]b"}, "unknown switch /x (ormiva --help lists them)"},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
    std::string label = ::testing::PrintToString(c.args);
    EXPECT_FALSE(p.accepted) << label;
    // The whole error text is compared, so a second line would fail the case as well.
    EXPECT_EQ(p.errors, std::string("ormiva: ") + c.error + "\n") << label;
    EXPECT_EQ(p.output, "") << label;
    EXPECT_EQ(p.pauses, 0) << label;
  }
}

// What to get travels in secondFileName, brackets included. With --sections one name is enough,
// and the option may come before --get.
TEST(ParseCommandLine, GetTakesAKeyASectionOrSections) {
  Parsed p = parse({"--get", "win.ini", "[windows]"});
  EXPECT_TRUE(p.accepted && p.options.get && !p.options.sections);
  EXPECT_EQ(p.names.secondFileName.str(), "[windows]");
  p = parse({"--sections", "/s", "win.ini", "--get"});
  EXPECT_TRUE(p.accepted && p.options.get && p.options.sections && p.options.silent);
  EXPECT_EQ(p.names.firstFileName.str(), "win.ini");
  // Joined, the two texts are empty only when both are.
  EXPECT_EQ(p.output + p.errors, "");
}

// Long options may stand before, between and after the names without taking a name's place.
TEST(ParseCommandLine, LongOptionsInAnyCaseUpToALoneDoubleDash) {
  Parsed p = parse({"--Dry-Run", "a", "--DIFF", "--skip-unchanged", "b", "--strict", "/v"});
  EXPECT_TRUE(p.accepted);
  EXPECT_TRUE(p.options.dryRun && p.options.diff && p.options.skipUnchanged && p.options.strict);
  EXPECT_TRUE(p.options.verbose);
  EXPECT_FALSE(p.options.get || p.options.help || p.options.version);

  // A section with an empty name is still a valid [section]key.
  p = parse({"--get", "win.ini", "[]top"});
  EXPECT_TRUE(p.accepted && p.options.get);
  EXPECT_EQ(p.names.secondFileName.str(), "[]top");

  // Here "a" is the first name, "--strict" the second and "--help" one too many, which is why the
  // refusal names --help.
  p = parse({"a", "--", "--strict", "--help"});
  EXPECT_FALSE(p.accepted);  // after a lone "--" long options are names too
  EXPECT_EQ(firstLine(p.output), "Too much parameters --help");
  EXPECT_FALSE(p.options.strict);

  p = parse({"--no-pause", "/c", "a.icm", "--KEEP-GOING"});
  EXPECT_TRUE(p.accepted && p.options.noPause && p.options.keepGoing && p.options.batchMode);
}

// Only the exact text "1" turns strict on from the environment; "yes" and "0" leave it off. The
// command line is applied on top: from "1", --no-strict clears it and a later --strict sets it
// again.
TEST(ParseCommandLine, StrictFromTheEnvironmentAndTheLastOfStrictAndNoStrict) {
  struct Case {
    const char* ormivaStrict;  // null: not set
    Args args;
    bool strict;
  };
  const Case cases[] = {
      {nullptr, {"a", "b"}, false},
      {"1", {"a", "b"}, true},
      {"0", {"a", "b"}, false},
      {"yes", {"a", "b"}, false},
      {"1", {"--no-strict", "a", "b"}, false},
      {"1", {"--no-strict", "a", "b", "--strict"}, true},
      {nullptr, {"--strict", "a", "b", "--No-Strict"}, false},
  };
  for (const Case& c : cases) {
    testing::FakeEnvironment environment;
    // A null pointer can't be assigned to a string, so the unset case leaves the variable out of
    // the map altogether.
    if (c.ormivaStrict)
      environment.variables["ORMIVA_STRICT"] = c.ormivaStrict;
    const Parsed p = parse(c.args, defaultOptions(environment));
    EXPECT_TRUE(p.accepted);
    EXPECT_EQ(p.options.strict, c.strict)
        << (c.ormivaStrict ? c.ormivaStrict : "unset") << " " << ::testing::PrintToString(c.args);
  }
}

// The first list holds the invalid switch /x and is still searched. The last shows that the whole
// word must match, not just its beginning.
TEST(MentionsLongOption, AnyLetterCaseBeforeALoneDoubleDash) {
  EXPECT_TRUE(mentionsLongOption({"/x", "a", "--No-Pause"}, "--NO-PAUSE"));
  EXPECT_FALSE(mentionsLongOption({"a", "--", "--no-pause"}, "--NO-PAUSE"));
  EXPECT_FALSE(mentionsLongOption({"--no-pauses"}, "--NO-PAUSE"));
}

// The second list would fail on /x and on a third name if reading went on after --HELP; being
// accepted proves that it stops there.
TEST(ParseCommandLine, HelpAndVersionEndTheCommandLineAtOnce) {
  for (const Args& args : {Args{"--help"}, Args{"/s", "--HELP", "/x", "a", "b", "c"}}) {
    Parsed p = parse(args);
    EXPECT_TRUE(p.accepted && p.options.help);
    EXPECT_EQ(p.output, "");  // the run prints the help, without pauses
  }
  // The first of the two wins: --help after --Version is never read, so its flag stays false.
  Parsed p = parse({"--Version", "--help"});
  EXPECT_TRUE(p.accepted && p.options.version);
  EXPECT_FALSE(p.options.help);
  // An earlier mistake still counts, as /x stops the line before --version is seen.
  p = parse({"/x", "--version"});
  EXPECT_FALSE(p.accepted);
}

// Options are set as each switch is read and not undone on refusal: /s and /v before the bad /x
// hold, /n and /c after it never take effect.
TEST(ParseCommandLine, SwitchesBeforeTheStopKeepTheirEffect) {
  Parsed p = parse({"/s", "/v", "/x", "/n", "/c"});
  EXPECT_FALSE(p.accepted);
  EXPECT_TRUE(p.options.silent);
  EXPECT_TRUE(p.options.verbose);
  EXPECT_FALSE(p.options.createMissing);
  EXPECT_FALSE(p.options.batchMode);
}

}  // namespace
}  // namespace ormiva
