/*
 * Checks how addCommand and addReplace turn split CMD line parts into list entries. Each test
 * walks a table of cases, calls the function under test directly with ready-made section, key and
 * value, and inspects the list and the fake console afterwards. The addCommand tests cover the
 * three ways a call can end: an entry at the head, two printed lines with no entry, or an ended
 * run. The head of a list is the last element of its vector, so the newest entry is read with
 * back().
 */
#include "front_end/cmd_entries.h"

#include <gtest/gtest.h>

#include "base/program_exit.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

// An accepted line yields one entry whose operation depends on the kind and, for some kinds, on
// whether key and value are empty. Section, key and value must arrive as they were passed, blanks
// included.
TEST(AddCommand, StoresTheOperationThatKeyAndValueSelect) {
  using K = CommandKind;
  using E = EditOperation;
  struct Case {
    CommandKind kind;
    const char* key;
    const char* value;
    EditOperation operation;
    // True for the kinds whose entry keeps a false replaceExisting from the caller; for the other
    // kinds the entry holds true although false was passed.
    bool recordsQuestionMark;
  };
  // For Delete, Comment and Uncomment an empty key selects the whole section even when a value is
  // given, so Delete with "" and "x" expects DeleteSection. DeleteNumbered looks at the value
  // instead: "k" with "" expects DeleteNumberedKeys, while "" with "v" expects
  // DeleteNumberedKeyIfValue.
  const Case cases[] = {
      {K::Add, "k", "", E::AddKey, true},
      {K::Add, "k", "v", E::AddKey, true},
      {K::AddNumbered, "k", "", E::AddNumberedKey, true},
      {K::Insert, "k", "v", E::InsertKey, true},
      {K::InsertExact, "k", "v", E::InsertKeyExact, true},
      {K::DeleteExact, "k", "v", E::DeleteKeyIfValueExact, false},
      {K::Prepend, "k", "v", E::PrependListValue, false},
      {K::Append, "k", "v", E::AppendListValue, false},
      {K::RemoveFromList, "k", "v", E::RemoveListValue, false},
      {K::SetEnvironment, "k", "v", E::SetEnvironment, false},
      {K::Delete, "", "", E::DeleteSection, false},
      {K::Delete, "", "x", E::DeleteSection, false},
      {K::Delete, "k", "", E::DeleteKey, false},
      {K::Delete, "k", "v", E::DeleteKeyIfValue, false},
      {K::DeleteNumbered, "", "", E::DeleteNumberedKeys, false},
      {K::DeleteNumbered, "k", "", E::DeleteNumberedKeys, false},
      {K::DeleteNumbered, "", "v", E::DeleteNumberedKeyIfValue, false},
      {K::Comment, "", "", E::CommentSection, false},
      {K::Comment, "k", "", E::CommentKey, false},
      {K::Comment, "k", "v", E::CommentKeyIfValue, false},
      {K::Uncomment, "", "x", E::UncommentSection, false},
      {K::Uncomment, "k", "", E::UncommentKey, false},
      {K::Uncomment, "k", "v", E::UncommentKeyIfValue, false},
  };
  for (const Case& c : cases) {
    // A fresh platform for each case keeps the console output of one case out of the check of the
    // next.
    testing::FakePlatform platform;
    platform.runtime.options.silent = true;
    CommandList commands;
    commands.entries.resize(1);  // an older entry, which must stay behind the new head
    // replaceExisting is false for every case, so a kind that ignores it can be told from one that
    // stores it. The blanks around "[S]" would show any trimming.
    addCommand(platform.runtime, c.kind, false, " [S] ", c.key, c.value, commands);
    ASSERT_EQ(commands.entries.size(), 2u) << c.key << "=" << c.value;
    const CommandEntry& head = commands.entries.back();
    EXPECT_EQ(head.operation, c.operation) << static_cast<int>(c.operation);
    // The flag is inverted here: Add with recordsQuestionMark true expects replaceExisting false,
    // while Delete with false expects true.
    EXPECT_EQ(head.replaceExisting, !c.recordsQuestionMark) << static_cast<int>(c.operation);
    EXPECT_FALSE(head.done);
    EXPECT_EQ(head.section.str(), " [S] ");
    EXPECT_EQ(head.key.str(), c.key);
    EXPECT_EQ(head.value.str(), c.value);
    EXPECT_EQ(platform.console.output, "");
  }
}

// A rejected line leaves the list empty and prints a line with the command's short name and the
// section, then one with the reason. The run goes on, so no exit is expected.
TEST(AddCommand, RejectsMissingKeyOrValueWithTwoLines) {
  using K = CommandKind;
  struct Case {
    CommandKind kind;
    const char* section;
    const char* key;
    const char* value;
    const char* loud;    // printed without silent
    bool shownInSilent;  // printed under silent too
  };
  // The section is printed exactly as given: " [s]" gives two blanks' worth of difference from
  // nothing trimmed, namely "Section : [s]" with its leading blank kept. An empty section leaves
  // nothing after the colon.
  const Case cases[] = {
      {K::Add, "[s]", "", "v", "Ignoring CMD ADD, Section :[s]\nNo key-name to add....\n", false},
      {K::Add, "", "", "", "Ignoring CMD ADD, Section :\nNo key-name to add....\n", false},
      {K::AddNumbered, "[s]", "", "", "Ignoring CMD ADN, Section :[s]\nNo key-name to add....\n",
       false},
      {K::Insert, "[s]", "k", "", "Ignoring CMD ADS, Section :[s]\nNo value to add....\n", false},
      // With both missing the key is reported.
      {K::Insert, "[s]", "", "", "Ignoring CMD ADS, Section :[s]\nNo key-name to add....\n", false},
      {K::InsertExact, "[s]", "k", "", "Ignoring CMD ADU, Section :[s]\nNo value to add....\n",
       true},
      {K::DeleteExact, " [s]", "", "v", "Ignoring CMD DEU, Section : [s]\nNo key-name to add....\n",
       true},
      {K::Prepend, "[s]", "k", "", "Ignoring CMD MKF, Section :[s]\nNo value to add....\n", true},
      {K::Append, "[s]", "k", "", "Ignoring CMD MKY, Section :[s]\nNo value to add....\n", true},
      {K::RemoveFromList, "[s]", "k", "",
       "Ignoring CMD SKY, Section :[s]\nNo value to remove....\n", true},
      {K::SetEnvironment, "[s]", "k", "",
       "Ignoring CMD SETE, Section :[s]\nNo value to remove....\n", true},
  };
  for (const Case& c : cases) {
    // Each case runs with and without silent, because only the Add, AddNumbered and Insert rows
    // expect silent to hide their two lines.
    for (bool silent : {false, true}) {
      testing::FakePlatform platform;
      platform.runtime.options.silent = silent;
      CommandList commands;
      addCommand(platform.runtime, c.kind, true, c.section, c.key, c.value, commands);
      EXPECT_TRUE(commands.empty()) << c.loud;
      // The condition groups as (!silent || shownInSilent) before the "?" picks a text. With
      // silent on, the Add row gives false || false and expects "", while the DeleteExact row
      // gives false || true and expects both lines.
      EXPECT_EQ(platform.console.output, !silent || c.shownInSilent ? c.loud : "")
          << c.loud << " silent=" << silent;
      // A rejection must not wait for the user, even when its lines are printed.
      EXPECT_EQ(platform.console.pauses, 0);
    }
  }
}

// Kinds without an entry of their own end the run through a ProgramExit exception, which lets the
// test read the exit code. Key and value are both filled in, so the kind alone causes the refusal.
TEST(AddCommand, RefusesKindsItDoesNotBuild) {
  struct Case {
    CommandKind kind;
    int code;
    const char* output;
  };
  for (const Case& c : {Case{CommandKind::None, 3, "Internal error 3\n"},
                        Case{CommandKind::Replace, 2, "Internal error 2\n"},
                        Case{CommandKind::ReplaceCaseSensitive, 2, "Internal error 2\n"}}) {
    testing::FakePlatform platform;
    CommandList commands;
    try {
      addCommand(platform.runtime, c.kind, true, "[s]", "k", "v", commands);
      // Reached only if addCommand returns. Without this the exit code check in the handler would
      // be skipped unnoticed.
      ADD_FAILURE() << c.output;
    } catch (const platform::ProgramExit& exit) {
      EXPECT_EQ(exit.code, c.code);
    }
    // Checked after the handler, so the message must have been printed before the exception left
    // addCommand, and no entry may have been added on the way.
    EXPECT_EQ(platform.console.output, c.output);
    EXPECT_TRUE(commands.empty());
  }
}

// Only trailing blanks and tabs go, and only from section and key: " Old " is stored as " Old",
// while the value " New " keeps both blanks. The section is upper-cased for both kinds, the key
// only for Replace. The last row shows that an empty search text is accepted.
TEST(AddReplace, TrimsAndUpperCasesAsTheKindSays) {
  struct Case {
    CommandKind kind;
    const char* section;
    const char* key;
    const char* value;
    const char* storedSection;
    const char* storedSearch;
    bool caseSensitive;
  };
  const Case cases[] = {
      {CommandKind::Replace, "[Windows] \t", "c:\\Old  ", " D:\\New ", "[WINDOWS]", "C:\\OLD",
       false},
      {CommandKind::ReplaceCaseSensitive, "[Windows] ", " Old ", " New ", "[WINDOWS]", " Old",
       true},
      {CommandKind::Replace, "[]", "", "", "[]", "", false},
  };
  // Shared by all cases on purpose: every new entry has to appear at the head, in front of those
  // from earlier cases.
  ReplaceList replaces;
  for (const Case& c : cases) {
    addReplace(c.kind, c.section, c.key, c.value, replaces);
    const ReplaceEntry& head = replaces.entries.back();
    EXPECT_EQ(head.section.str(), c.storedSection);
    EXPECT_EQ(head.searchText.str(), c.storedSearch);
    EXPECT_EQ(head.replacement.str(), c.value);
    EXPECT_EQ(head.caseSensitive, c.caseSensitive);
  }
  // One entry per case must remain, which shows that a later call neither replaces nor drops an
  // earlier entry.
  EXPECT_EQ(replaces.entries.size(), std::size(cases));
}

}  // namespace
}  // namespace ormiva
