/*
 * Checks the two steps that a CMD line goes through: classifyCommand, with and without a condition
 * prefix, and splitCmdLine. The classifying tests also look at the line afterwards, since the
 * function edits it in place and the splitter depends on what is left. The splitting test passes
 * whole lines, command character included.
 */
#include "front_end/cmd_line.h"

#include <gtest/gtest.h>

#include "testing/test_fakes.h"

namespace ormiva {
namespace {

// The lookup is case-sensitive and looks at nothing but the first character: "S" is a command and
// "s" is not, and a leading blank, ";" or "?" gives None. A bare "-" still counts as Delete,
// because the rest of the line is not examined here.
TEST(ClassifyCommand, FirstCharacterDecidesExactly) {
  struct Case {
    const char* line;
    CommandKind kind;
  };
  const Case cases[] = {
      {"+[s]k=v", CommandKind::Add},
      {"&[s]k=v", CommandKind::Insert},
      {"*[s]k=v", CommandKind::InsertExact},
      {"![s]k=v", CommandKind::AddNumbered},
      {"-[s]k=v", CommandKind::Delete},
      {"_[s]k=v", CommandKind::DeleteExact},
      {"~[s]k=v", CommandKind::DeleteNumbered},
      {"#[s]k=v", CommandKind::Comment},
      {"@[s]k=v", CommandKind::Uncomment},
      {"/[s]k=v", CommandKind::Prepend},
      {">[s]k=v", CommandKind::Append},
      {"r[s]k=v", CommandKind::Replace},
      {"R[s]k=v", CommandKind::ReplaceCaseSensitive},
      {"<[s]k=v", CommandKind::RemoveFromList},
      {"S[s]k=v", CommandKind::SetEnvironment},
      {"s[s]k=v", CommandKind::None},
      {";+[s]k=v", CommandKind::None},
      {" +[s]k=v", CommandKind::None},
      {"?+[s]k=v", CommandKind::None},
      {"", CommandKind::None},
      {"I", CommandKind::None},
      {"-", CommandKind::Delete},
  };
  for (const Case& c : cases) {
    testing::FakePlatform platform;
    // A named copy, because classifyCommand takes the line by reference and may change it.
    ShortText line(c.line);
    EXPECT_EQ(classifyCommand(platform.runtime, line, "T.INI"), c.kind) << c.line;
    // Without a condition prefix the line must come back unchanged, even when it holds no command.
    EXPECT_EQ(line.str(), c.line);
    EXPECT_EQ(platform.console.output, "");
  }
}

// A condition that holds is cut off and the rest classified; one that fails empties the line,
// which then gives None. An unknown condition prints a message and leaves the line whole, so its
// "I" is looked up and gives None too.
TEST(ClassifyCommand, AppliesOneConditionPrefixFirst) {
  struct Case {
    const char* line;
    CommandKind kind;
    // What must be left in the line after the call, which is the text splitCmdLine would get.
    const char* rest;
    const char* output;
  };
  const Case cases[] = {
      {"IFENV A A +[s]k=v", CommandKind::Add, "+[s]k=v", ""},
      {"IFENV A B +[s]k=v", CommandKind::None, "", ""},
      // A "?" after the prefix is no command character.
      {"IFENV A A ?+[s]k=v", CommandKind::None, "?+[s]k=v", ""},
      // Prefixes do not nest.
      {"IFENV A A IFENV B B +[s]k=v", CommandKind::None, "IFENV B B +[s]k=v", ""},
      {"IFX +[s]k=v", CommandKind::None, "IFX +[s]k=v", "Unknown IF... command\n"},
  };
  for (const Case& c : cases) {
    testing::FakePlatform platform;
    ShortText line(c.line);
    EXPECT_EQ(classifyCommand(platform.runtime, line, "T.INI"), c.kind) << c.line;
    EXPECT_EQ(line.str(), c.rest) << c.line;
    EXPECT_EQ(platform.console.output, c.output) << c.line;
  }
}

// Later separators are ordinary text: "+[a]b]=c]" gives section "[a]", key "b]" and value "c]".
// Blanks inside the line survive on both sides of "=", and only those at its end are trimmed, so
// "+   " gives three empty parts.
TEST(SplitCommandLine, SplitsAtFirstBracketAndFirstEquals) {
  struct Case {
    const char* line;
    const char* section;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"+[386enh]device=F:\\user\\joe\\TEMP\\vtda.386", "[386enh]", "device",
       "F:\\user\\joe\\TEMP\\vtda.386"},
      {"+[s]k=a=b", "[s]", "k", "a=b"},
      {"+[s]k=v  \t ", "[s]", "k", "v"},
      {"+[s] k \t= v", "[s]", " k \t", " v"},
      {"+ [s]k=v", " [s]", "k", "v"},
      {"+[s]k", "[s]", "k", ""},
      {"-[s]=x", "[s]", "", "x"},
      {"+[s]", "[s]", "", ""},
      {"+[a]b]=c]", "[a]", "b]", "c]"},
      // Without "]" everything after the command character is the section.
      {"+no section=x", "no section=x", "", ""},
      {"+", "", "", ""},
      {"+   ", "", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    testing::FakeConsole console;
    const CommandParts parts = splitCmdLine(console, c.line);
    EXPECT_EQ(parts.section.str(), c.section) << c.line;
    EXPECT_EQ(parts.key.str(), c.key) << c.line;
    EXPECT_EQ(parts.value.str(), c.value) << c.line;
  }
}

}  // namespace
}  // namespace ormiva
