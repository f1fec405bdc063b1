#include "rewrite/rewrite_replace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_file.h"

namespace ormiva {
namespace {

/// A rule as the CMD reader stores it: "r" upper-cases its search text.
ReplaceEntry rule(const char* section, const char* search, const char* replacement,
                  bool caseSensitive = false) {
  return {section, search, replacement, caseSensitive};
}

/// `line` right-trimmed and changed by `replaces` in the upper-case `section`; false when the
/// line would grow past kMaxIniLineLength.
bool applyReplaceRules(std::string& line, std::string_view section, const ReplaceList& replaces) {
  ReplaceRules rules(replaces);
  rules.enterSection(section);
  return rules.apply(line);
}

/// Rules given in CMD-file order.
std::string replaced(std::string line, const char* section, std::vector<ReplaceEntry> rules) {
  ReplaceList list{std::move(rules)};
  EXPECT_TRUE(applyReplaceRules(line, section, list));
  return line;
}

TEST(ReplaceRules, ReplaceEveryOccurrenceLeftToRight) {
  struct Case {
    std::string line;
    const char* section;
    std::vector<ReplaceEntry> rules;
    std::string result;
  };
  const std::vector<Case> cases = {
      // The inserted text is not searched again.
      {"old old", "[S]", {rule("[]", "OLD", "older")}, "older older"},
      // "r" finds any letter case and inserts the replacement as written; the rest keeps its case.
      {"Path=C:\\Dos;c:\\dos\\x",
       "[S]",
       {rule("[S]", "C:\\DOS", "D:\\Bin")},
       "Path=D:\\Bin;D:\\Bin\\x"},
      // "R" is exact.
      {"Dos DOS dos", "[S]", {rule("[]", "DOS", "x", true)}, "Dos x dos"},
      {"abcabc", "[S]", {rule("[]", "bc", "X", true)}, "aXaX"},
      // A search text longer than the line, or than what is left of it, is not found.
      {"abc", "[S]", {rule("[]", "ABCD", "x"), rule("[]", "abcd", "x", true)}, "abc"},
      {"abab", "[S]", {rule("[]", "ABA", "x")}, "xb"},
      // The last rule of the CMD file acts first: a becomes b and stays b.
      {"a", "[S]", {rule("[]", "A", "b"), rule("[]", "B", "c")}, "b"},
      // Rules of another section leave the line alone; "[]" takes in lines before any header.
      {"k=old", "[T]", {rule("[S]", "OLD", "new")}, "k=old"},
      {"k=old", "", {rule("[]", "OLD", "new")}, "k=new"},
      // Trailing blanks go first, whether or not a rule acts.
      {"k=v  \t", "[S]", {}, "k=v"},
      {"k=old ", "[S]", {rule("[]", "OLD ", "x")}, "k=old"},
      // An empty search text is never found.
      {"abc", "[S]", {rule("[]", "", "x")}, "abc"},
      // Lines over 255 characters are neither cut nor searched short of their end.
      {std::string(300, 'x') + "old",
       "[S]",
       {rule("[]", "OLD", "new")},
       std::string(300, 'x') + "new"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(replaced(c.line, c.section, c.rules), c.result) << c.line;
}

TEST(ReplaceRules, HeaderLineIsInTheSectionItOpens) {
  const std::vector<ReplaceEntry> rules = {rule("[OLD]", "OLD", "New")};
  EXPECT_EQ(replaced("[Old]", "[PREVIOUS]", rules), "[New]");
  EXPECT_EQ(replaced(";[Old]", "[PREVIOUS]", rules), ";[New]");
  // Once renamed, the section's lines are in [NEW], where the rule no longer acts.
  EXPECT_EQ(replaced("Old=1", "[NEW]", rules), "Old=1");
  EXPECT_EQ(replaced("Old=1", "[OLD]", rules), "New=1");
  // "[" alone is no header for the rules: the line is in the current section.
  EXPECT_EQ(replaced("[", "[OLD]", {rule("[OLD]", "[", "<")}), "<");
}

TEST(ReplaceRules, RefusesToGrowALinePastTheCap) {
  // Each rule doubles the line; twenty of them pass 1 MiB.
  ReplaceList list;
  for (int i = 0; i < 10000; ++i)
    list.entries.push_back(rule("[]", "X", "xx"));
  ReplaceRules rules(list);
  std::string line = "x";
  rules.enterSection("[S]");
  EXPECT_FALSE(rules.apply(line));
  EXPECT_LE(line.size(), kMaxIniLineLength);
  EXPECT_GT(line.size(), kMaxIniLineLength / 2);

  const std::string full = std::string(kMaxIniLineLength - 1, 'a') + 'x';
  std::string same = full;
  EXPECT_TRUE(applyReplaceRules(same, "[S]", {{rule("[]", "X", "y")}}));  // a full line may stay
  EXPECT_EQ(same.back(), 'y');
  std::string longer = full;
  EXPECT_FALSE(applyReplaceRules(longer, "[S]", {{rule("[]", "X", "yz")}}));
}

}  // namespace
}  // namespace ormiva
